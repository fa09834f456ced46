// The shared services in their window forms: the count question answered
// through its two boxes, a combo box filled as a resource list, the control
// arrays' rows, and the resources read again with the start page as the
// render target.

#include "editor/project/editor_addresses.h"
#include "editor/project/editor_paths.h"
#include "editor/project/resource_list_fillers.h"
#include "editor/shell/combo_list_sink.h"
#include "editor/shell/control_arrays.h"
#include "editor/shell/count_question.h"
#include "editor/shell/frm_mini_none.h"
#include "editor/shell/mdi_main.h"
#include "editor/shell/resource_reload.h"
#include "editor_test_support.h"
#include "engine/base/settings.h"
#include "engine/formats/sound_file.h"
#include "engine/io/ini.h"
#include "engine/load/globals.h"
#include "engine/load/resource_release.h"
#include "engine/model/globals.h"
#include "engine/model/resources.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTextBrowser>

#include <gtest/gtest.h>

#include <optional>

namespace tk {
namespace {

// Counts the message boxes that open while it lives, answering each Cancel.
class MessageBoxCounter {
public:
    // A modal box runs its own event loop, in which this timer keeps firing, so the box can be
    // found and closed while the code that opened it is still waiting. Other modal windows, such
    // as the input box, fail the cast and are left alone.
    MessageBoxCounter() {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                ++shown_;
                box->reject();
            }
        });
        timer_.start();
    }
    int Shown() const { return shown_; }

private:
    // The timer dies with the counter, so its callback cannot run on a destroyed object.
    QTimer timer_;
    int shown_ = 0;
};

struct Typed {
    QString label;
    QString title;
    QString proposed;
};

// Types the answer into the input box (none: Cancel) and notes what it showed.
void Answer(std::optional<QString> answer, Typed* seen) {
    // The handler runs later, when the box opens: the answer is copied into it, but seen must
    // still be alive then. The proposed value is noted before the answer overwrites it.
    test::OnModal<QInputDialog>([answer, seen](QInputDialog* box) {
        *seen = {box->labelText(), box->windowTitle(), box->textValue()};
        // No value means Cancel, whereas an empty string is typed and accepted with OK; the cases
        // below use both.
        if (!answer) {
            box->reject();
            return;
        }
        box->setTextValue(*answer);
        box->accept();
    });
}

class CountQuestion : public test::TemporaryHome {};

TEST_F(CountQuestion, FewerEntriesAreConfirmedFirst) {
    for (const bool confirm : {true, false}) {
        SCOPED_TRACE(confirm ? "OK" : "Cancel");
        Typed typed;
        QString question;
        QString questionTitle;
        // Both handlers are prepared before AskNewCount, which does not return until its boxes are
        // closed.
        Answer(QStringLiteral("3"), &typed);
        test::OnModal<QMessageBox>([&, confirm](QMessageBox* box) {
            question = box->text();
            questionTitle = box->windowTitle();
            box->button(confirm ? QMessageBox::Ok : QMessageBox::Cancel)->click();
        });
        // The count is the highest index, not the number of entries: 4 means five frames, hence
        // the proposed 5. Typing 3 deletes 5 - 3 = 2 frames and leaves a highest index of 2.
        int32_t count = 4;
        // The return value is the old count on OK and on Cancel alike; only the count argument
        // shows whether the change was made.
        EXPECT_EQ(AskNewCount(count, QStringLiteral("frames"), 1, 99, nullptr), 4);
        EXPECT_EQ(count, confirm ? 2 : 4);
        EXPECT_EQ(typed.label, QStringLiteral("Please specify new number of frames."));
        EXPECT_EQ(typed.title, QStringLiteral("New number of frames."));
        EXPECT_EQ(typed.proposed, QStringLiteral("5"));
        EXPECT_EQ(question, QStringLiteral("You decreased the number of frames.  Are you sure you wish to proceed?  "
                                           "Doing so will delete 2 frames; thus, resulting in 3 frames left."));
        EXPECT_EQ(questionTitle, QStringLiteral("New number of frames."));
    }
}

TEST_F(CountQuestion, AnswersThatRemoveNothingAskNothingMore) {
    struct Case {
        const char* what;
        std::optional<QString> answer;
        int32_t count;
        int32_t expected;
    };
    // The first case types 100, which is cut to the maximum of 99 and gives index 98, an increase
    // from 9. In the last one 0 is below the minimum of 1, and the single entry stays. The others
    // leave the count as it was.
    const Case cases[] = {
        {"above the maximum", QStringLiteral("100"), 9, 98},
        {"not a number", QStringLiteral("many"), 4, 4},
        {"empty", QString(), 4, 4},
        {"cancelled", std::nullopt, 4, 4},
        {"below the minimum", QStringLiteral("0"), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Typed typed;
        // The counter also rejects any box that does appear, so an unwanted question fails the
        // check below instead of blocking the test.
        MessageBoxCounter boxes;
        Answer(c.answer, &typed);
        int32_t count = c.count;
        EXPECT_EQ(AskNewCount(count, QStringLiteral("layers"), 1, 99, nullptr), c.count);
        EXPECT_EQ(count, c.expected);
        EXPECT_EQ(boxes.Shown(), 0);
    }
}

class ComboList : public test::TemporaryHome {
protected:
    void SetUp() override {
        TemporaryHome::SetUp();
        GameDataGlobals::ResetAll();
    }
    void TearDown() override {
        GameDataGlobals::ResetAll();
        TemporaryHome::TearDown();
    }
};

TEST_F(ComboList, FillerKeepsValuesAsItemDataAndSelectsAsTheUserWould) {
    // The list was emptied in set-up, so Fire has index 0 and Ice index 1.
    for (const char* name : {"Fire", "Ice"}) {
        Effect effect;
        effect.DisplayName = QString::fromLatin1(name);
        Effects.push_back(effect);
    }
    QComboBox combo;
    int chosen = 0;
    QObject::connect(&combo, &QComboBox::currentIndexChanged, [&chosen] { ++chosen; });
    ComboListSink sink(&combo);
    // The value -2 matches no effect and gets a (Deleted) row of its own, selected at the top.
    // That makes four rows, with Ice in row 3 but carrying 1, its index in Effects.
    FillEffectList(sink, -2, false, -1);
    ASSERT_EQ(combo.count(), 4);
    EXPECT_EQ(combo.itemText(0), QStringLiteral("(Deleted)"));
    EXPECT_EQ(combo.itemData(0).toInt(), -2);
    EXPECT_EQ(combo.itemText(3), QStringLiteral("Ice"));
    EXPECT_EQ(combo.itemData(3).toInt(), 1);
    EXPECT_EQ(combo.currentIndex(), 0);

    // The first fill may already have raised the signal, so the counter starts again.
    chosen = 0;
    // Filling again replaces the old rows. Without (Deleted) there are three, and value 1 now sits
    // in row 2, so a row number cannot stand in for the item data.
    FillEffectList(sink, 1, false, -1);
    EXPECT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.currentIndex(), 2);
    EXPECT_EQ(combo.currentData().toInt(), 1);
    // Clearing and adding rows can raise the signal as well, so no exact number is expected.
    EXPECT_GT(chosen, 0);
}

class ControlArrays : public test::TemporaryHome {};

TEST_F(ControlArrays, RowsAreStackedAndTheirChildrenPlacedLikeElementZero) {
    QWidget container;
    auto* row0 = new QWidget(&container);
    row0->setGeometry(5, 0, 200, 24);
    row0->setObjectName(QStringLiteral("picRow"));
    auto* label0 = new QLabel(QStringLiteral("Health"), row0);
    label0->setGeometry(3, 4, 60, 16);
    label0->setObjectName(QStringLiteral("lblName"));
    // Each array starts with an existing widget as element 0 and a function that makes further
    // ones.
    ControlArray rows(row0, [](QWidget* parent) { return new QWidget(parent); });
    ControlArray labels(label0, [](QWidget* parent) { return new QLabel(parent); });
    // Qt reports a child as visible only if its ancestors are, so the container is shown before
    // the rows are checked.
    container.show();

    // Rows are stacked by the height of element 0: row 2 starts at 2 * 24 = 48 and keeps x = 5.
    // Its label keeps the position it has inside row 0, since child geometry is relative to the
    // parent.
    LoadControlRow(rows, 2, &container, {&labels});
    QWidget* row2 = rows[2];
    ASSERT_NE(row2, nullptr);
    EXPECT_EQ(row2->parentWidget(), &container);
    EXPECT_EQ(row2->geometry(), QRect(5, 48, 200, 24));
    EXPECT_TRUE(row2->isVisible());
    EXPECT_EQ(row2->objectName(), QStringLiteral("picRow"));
    EXPECT_EQ(row2->property("Index").toInt(), 2);
    auto* label2 = labels.At<QLabel>(2);
    ASSERT_NE(label2, nullptr);
    EXPECT_EQ(label2->parentWidget(), row2);
    EXPECT_EQ(label2->geometry(), QRect(3, 4, 60, 16));
    EXPECT_TRUE(label2->isVisible());
    // Loading index 2 does not fill the gap before it.
    EXPECT_EQ(rows[1], nullptr);

    // An element that exists already is kept.
    LoadControlElement(labels, 2);
    EXPECT_EQ(labels[2], label2);
    // A second label under the row would mean that the existing element had been made again.
    EXPECT_EQ(row2->findChildren<QLabel*>().size(), 1);

    // The offsets are added to the position of element 0, (3, 4): 13.4 and 1.4 become (13, 1). The
    // parent is passed in, so no row 3 is needed.
    LoadControlInto(labels, 3, &container, 10.4f, -2.6f);
    ASSERT_NE(labels[3], nullptr);
    EXPECT_EQ(labels[3]->parentWidget(), &container);
    EXPECT_EQ(labels[3]->pos(), QPoint(13, 1));
    EXPECT_TRUE(labels[3]->isVisible());
}

class ReloadingResources : public test::TemporaryHome {
protected:
    void SetUp() override {
        TemporaryHome::SetUp();
        GameDataGlobals::ResetAll();
        LoadGlobals::Reset();
        SettingsGlobals::Reset();
        // The folder must exist before GameFolder points to it, as the test writes its sound file
        // there.
        ASSERT_TRUE(project_.isValid());
        GameFolder = project_.path();
        ASSERT_TRUE(WriteIniString(EditorSettingsFile(), QStringLiteral("Addresses"),
                                   AddressKey(EditorAddress::Workspace), QStringLiteral("https://maker.example/")));
    }
    void TearDown() override {
        GameDataGlobals::ResetAll();
        LoadGlobals::Reset();
        SettingsGlobals::Reset();
        TemporaryHome::TearDown();
    }

    // QTemporaryDir deletes the folder when the fixture is destroyed, which is after TearDown.
    QTemporaryDir project_;
};

TEST_F(ReloadingResources, EverySetIsReadAgainBehindTheStartPage) {
    Sound sound;
    sound.Name = QStringLiteral("step.wav");
    sound.DisplayName = QStringLiteral("Step");
    Sounds = {sound};
    WriteSoundSetFile(GameFolder + QStringLiteral("/0.qso"), 0);
    // What the project holds in memory but not in its files goes.
    Sounds[0].DisplayName = QStringLiteral("Changed");
    // Memory now differs from the file in both name and number: two sounds against the single
    // saved one.
    Sounds.push_back(sound);

    mdiMain main;
    // The loader passed here does nothing, so showing the page fetches no address through it.
    auto* page = new frmMiniNone(&main, [](const QUrl&, frmMiniNone::PageReady) {});
    main.SetStartPage(page, [page](bool visible) { page->SetBrowserVisible(visible); });
    main.show();
    page->SetBrowserVisible(true);
    ASSERT_NE(page->web, nullptr);

    // The hooks write their calls into one list, so a single comparison covers order, arguments
    // and the state at each call.
    QStringList steps;
    MainWindowHooks& hooks = main.Hooks();
    // The browser's visibility is read at the moment of the device reset, when it must already be
    // hidden.
    hooks.resetDeviceToStartPage = [&] {
        steps << QStringLiteral("device, browser %1").arg(page->web->isVisible() ? "shown" : "hidden");
    };
    hooks.terminateResources = [&](int32_t kinds) { steps << QStringLiteral("release %1").arg(kinds); };
    hooks.initResources = [&](int32_t kinds) {
        steps << QStringLiteral("load %1, %2 sounds").arg(kinds).arg(Sounds.size());
    };

    ReloadResources(main);
    // The load step still counts two sounds, so the sound list is read from its file only after
    // initResources has been called. The single Step sound checked next comes from that reading.
    EXPECT_EQ(steps, (QStringList{"device, browser hidden", QStringLiteral("release %1").arg(AllResourceKinds),
                                  "load 1, 2 sounds"}));
    ASSERT_EQ(Sounds.size(), 1u);
    EXPECT_EQ(Sounds[0].DisplayName, QStringLiteral("Step"));
    // The browser was hidden for the reset and must be back once everything is loaded.
    EXPECT_TRUE(page->web->isVisible());
}

}  // namespace
}  // namespace tk
