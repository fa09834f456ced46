// The resource panel frame, driven offscreen through a small sprite panel:
// Add and the names a new record's scripting ID follows, Remove answered,
// Save with its clipboard, a failing write, and Export of the record alone.

#include "editor/resources/resource_panel_frame.h"

#include "editor/project/default_records.h"
#include "engine/base/settings.h"
#include "engine/model/resources.h"
#include "row_page_test_support.h"
#include "settings_page_test_support.h"

#include <QDir>
#include <QFile>
#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace tk {
namespace {

// Sprite sets of one category; a kind of tile sets is told apart only by
// leaving the object clipboard alone.
class KeptClipboardSprites : public SpriteSetRecords {
public:
    // A save then leaves the clearing callback uncalled, which is what the counter in the tests
    // measures.
    bool ClearsObjectClipboard() const override { return false; }
};

// The smallest working panel on the frame. Its overrides answer from plain fields and note what
// the frame asks for. The cleared counter belongs to the test and must outlive the panel, as the
// callback keeps a pointer to it.
class SpritePanel : public ResourcePanelFrame {
public:
    SpritePanel(int32_t category, int* cleared, bool keepsClipboard = false)
        : ResourcePanelFrame(keepsClipboard ? std::make_unique<KeptClipboardSprites>()
                                            : std::make_unique<SpriteSetRecords>(),
                             [cleared] { ++*cleared; }),
          category_(category) {
        // Called here and not by the base constructor, because ShownList needs category_ and
        // overrides are not in effect while the base is being built.
        Reload();
    }
    // Index from the latest FillRecord call. Tests set it back to -1 to see whether a step fills
    // the record again.
    int32_t filled = -1;
    bool walks = false;

protected:
    bool IdBoxWalksList() const override { return walks; }
    int32_t ShownList() const override { return category_; }
    void FillRecord(int32_t index) override { filled = index; }
    QString ExportFilters() const override {
        // The category number is part of the extension, and one arg call replaces both places:
        // category 11 gives "*.qc11".
        return QStringLiteral("Qel resource (*.qrs)|*.qrs|Qel sprite alone (*.qc%1)|*.qc%1").arg(category_);
    }
    // Counted from 1, so 2 is the second filter above, the sprite alone.
    int32_t ExportAloneFilter() const override { return 2; }

private:
    int32_t category_;
};

class ResourcePanelFrameTest : public test::SettingsPageTest {
protected:
    void SetUp() override {
        SettingsPageTest::SetUp();
        DefaultRecordGlobals::Reset();
        // New records start with this text as both scripting ID and display name.
        DefaultSpriteSet.Name = DefaultSpriteSet.DisplayName = QStringLiteral("Sprite");
        ASSERT_TRUE(game_.isValid());
        // Saves go to the temporary folder, which Files then lists.
        GameFolder = game_.path();
    }
    void TearDown() override {
        DefaultRecordGlobals::Reset();
        SettingsPageTest::TearDown();
    }
    // Folders are listed as well as files, sorted by name, so anything unexpected in the game
    // folder breaks a comparison.
    QStringList Files() const { return QDir(game_.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name); }

    int cleared_ = 0;
    QTemporaryDir game_;
};

TEST_F(ResourcePanelFrameTest, AddedRecordsAreSelectedAndTheirIdFollowsTheDisplayName) {
    SpritePanel panel(PartBody, &cleared_);
    ASSERT_EQ(panel.listItems->count(), 0);
    {
        // Neither adding a record nor renaming one that has not been saved may ask anything.
        test::ModalGuard none;
        panel.buttonAdd->click();
        EXPECT_EQ(panel.listItems->count(), 1);
        EXPECT_EQ(panel.listItems->currentRow(), 0);
        panel.txtboxTitle->setText(QStringLiteral("Knight"));
        panel.buttonAdd->click();
        EXPECT_EQ(none.Shown(), 0);
    }
    EXPECT_EQ(panel.listItems->currentRow(), 1);
    EXPECT_EQ(panel.filled, 1);
    // The first record has become Knight, while the second still carries the default name.
    EXPECT_EQ(panel.txtboxName->text(), QStringLiteral("Sprite"));
    EXPECT_EQ(SpriteSets[PartBody][0].Name, QStringLiteral("Knight"));
    EXPECT_EQ(SpriteSets[PartBody][0].DisplayName, QStringLiteral("Knight"));
    EXPECT_EQ(panel.listItems->item(0)->text(), QStringLiteral("Knight"));
    // Adding a body adds a record to the arms list as well, so two bodies give two arms.
    EXPECT_EQ(SpriteSets[PartArms].size(), 2u);
    EXPECT_TRUE(panel.Dirty());

    test::SaveQuietly(panel);
    EXPECT_FALSE(panel.Dirty());
    // A file is named after the record's index and category, here 0.qc0 and 1.qc0. The arms add no
    // files of their own.
    EXPECT_EQ(Files(), (QStringList{"0.qc0", "1.qc0"}));
    EXPECT_EQ(cleared_, 1);
    // Saved, the scripting ID asks before it changes; Cancel puts it back.
    panel.listItems->setCurrentRow(0);
    // The answer is prepared first, because setText opens the box and does not return until it is
    // closed.
    test::AnswerWarning(false);
    panel.txtboxName->setText(QStringLiteral("Knight2"));
    EXPECT_EQ(panel.txtboxName->text(), QStringLiteral("Knight"));
    EXPECT_EQ(SpriteSets[PartBody][0].Name, QStringLiteral("Knight"));
    EXPECT_FALSE(panel.Dirty());
    test::AnswerWarning(true);
    panel.txtboxName->setText(QStringLiteral("Knight2"));
    EXPECT_EQ(SpriteSets[PartBody][0].Name, QStringLiteral("Knight2"));
    EXPECT_TRUE(SpriteSets[PartBody][0].Changed);
    // Renaming marks the one record, so the other is not flagged for writing.
    EXPECT_FALSE(SpriteSets[PartBody][1].Changed);
}

TEST_F(ResourcePanelFrameTest, RemoveAsksAndSelectsTheRecordThatMovedIn) {
    SpritePanel panel(PartHat, &cleared_);
    for (int i = 0; i < 3; ++i) {
        panel.buttonAdd->click();
        panel.txtboxTitle->setText(QStringLiteral("Hat %1").arg(i));
    }
    // Adding made the panel dirty; cleared here, the flag below tells what Remove itself does.
    panel.SetDirty(false);
    panel.listItems->setCurrentRow(1);
    QString title;
    QString text;
    test::AnswerQuestion(QMessageBox::Cancel, &title, &text);
    panel.buttonRemove->click();
    EXPECT_EQ(title, QStringLiteral("Delete Resource"));
    EXPECT_EQ(text, QStringLiteral("Are you sure you want to delete the selected resource?"));
    EXPECT_EQ(SpriteSets[PartHat].size(), 3u);
    EXPECT_FALSE(panel.Dirty());

    test::AnswerQuestion(QMessageBox::Ok);
    panel.buttonRemove->click();
    ASSERT_EQ(panel.listItems->count(), 2);
    // The row number stays the same, but "Hat 2" has moved up from row 2 into it.
    EXPECT_EQ(panel.listItems->currentRow(), 1);
    EXPECT_EQ(panel.txtboxTitle->text(), QStringLiteral("Hat 2"));
    EXPECT_TRUE(panel.Dirty());
    EXPECT_TRUE(SpriteSets[PartHat][0].Changed);
    EXPECT_TRUE(SpriteSets[PartHat][1].Changed);

    // The last one: the list is built again, empty.
    for (int i = 0; i < 2; ++i) {
        // Each removal asks again, so each click needs its own prepared answer.
        test::AnswerQuestion(QMessageBox::Ok);
        panel.buttonRemove->click();
    }
    EXPECT_EQ(panel.listItems->count(), 0);
    EXPECT_TRUE(SpriteSets[PartHat].empty());
    EXPECT_EQ(panel.txtboxTitle->text(), QString());
    // With no record, typing in either box leaves it empty.
    panel.SetDirty(false);
    // Filling a box by code fires the same change signal as typing. With no record to take the
    // text, it is emptied again and the panel stays clean.
    for (QLineEdit* box : {panel.txtboxTitle, panel.txtboxName}) {
        box->setText(QStringLiteral("typed"));
        EXPECT_EQ(box->text(), QString());
    }
    EXPECT_FALSE(panel.Dirty());
}

TEST_F(ResourcePanelFrameTest, SaveEmptiesTheObjectClipboardUnlessTheKindKeepsIt) {
    for (bool keeps : {false, true}) {
        SCOPED_TRACE(keeps);
        // The counter belongs to the fixture and would otherwise carry over from the first turn.
        cleared_ = 0;
        SpritePanel panel(PartHat, &cleared_, keeps);
        test::SaveQuietly(panel);
        // The list is empty in both turns, so the clipboard is cleared by the save itself and not
        // by writing a record.
        EXPECT_EQ(cleared_, keeps ? 0 : 1);
    }
}

TEST_F(ResourcePanelFrameTest, AFailedWriteIsShownAndLeavesThePanelDirty) {
    SpritePanel panel(PartHat, &cleared_);
    panel.buttonAdd->click();
    panel.buttonAdd->click();
    // A folder with the name of the second record's file makes that write fail, while the first
    // record can still be written.
    ASSERT_TRUE(QDir(game_.path()).mkdir(QStringLiteral("1.qc4")));
    QString shown;
    test::NoteMessageBox(shown);
    panel.Save();
    EXPECT_FALSE(shown.isEmpty());
    EXPECT_TRUE(panel.Dirty());
    // The first record was written before the failure and has lost its mark. The second keeps its
    // marks, so another save would still include it.
    EXPECT_FALSE(SpriteSets[PartHat][0].Changed);
    EXPECT_TRUE(SpriteSets[PartHat][1].Changed);
    EXPECT_TRUE(SpriteSets[PartHat][1].IdEditable);
    EXPECT_TRUE(QFile::exists(game_.filePath(QStringLiteral("0.qc4"))));
}

TEST_F(ResourcePanelFrameTest, ExportAloneAppendsTheExtensionUnlessPresentInAnyCase) {
    struct Case {
        QString typed;
        QString written;
    };
    SpritePanel panel(PartAccessory, &cleared_);
    panel.buttonAdd->click();
    // "alone" gets the extension added. "LOUD.QC11" already has it in capitals and must not become
    // "LOUD.QC11.qc11".
    for (const Case& c : {Case{"alone", "alone.qc11"}, Case{"LOUD.QC11", "LOUD.QC11"}}) {
        SCOPED_TRACE(c.typed.toStdString());
        QString title;
        const QString typed = game_.filePath(c.typed);
        // Set up before the click, which blocks while the dialog is open. That is also why the
        // title can be captured by reference.
        test::OnModal<QFileDialog>([&title, typed](QFileDialog* dialog) {
            title = dialog->windowTitle();
            // The second filter, counted from 0 here, is the one ExportAloneFilter names as 2.
            dialog->selectNameFilter(dialog->nameFilters().at(1));
            // This is the object name of the name box in Qt's own file dialog; a native dialog has
            // no such child.
            dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(typed);
            // accept is protected in QFileDialog but public in QDialog. The call is virtual, so
            // the file dialog's version still runs.
            static_cast<QDialog*>(dialog)->accept();
        });
        panel.buttonExport->click();
        EXPECT_EQ(title, QStringLiteral("Export Sprite"));
        EXPECT_TRUE(QFile::exists(game_.filePath(c.written)));
        // One more file per turn and nothing else, so the export writes the record alone.
        EXPECT_EQ(Files().size(), c.typed == "alone" ? 1 : 2);
    }
    // Exporting marks nothing.
    EXPECT_TRUE(SpriteSets[PartAccessory][0].Changed);
    EXPECT_TRUE(SpriteSets[PartAccessory][0].IdEditable);
}

TEST_F(ResourcePanelFrameTest, TheLeftButtonShowsTheRecordAgainAndIdKeysWalkTheList) {
    SpritePanel panel(PartHat, &cleared_);
    for (int i = 0; i < 3; ++i) panel.buttonAdd->click();
    panel.listItems->setCurrentRow(0);
    // Row 0 is already current, so clicking it changes no selection. A new fill can then come only
    // from the button release.
    panel.filled = -1;
    QWidget* view = panel.listItems->viewport();
    const QPointF at = panel.listItems->visualItemRect(panel.listItems->item(0)).center();
    test::SendMouse(view, QEvent::MouseButtonRelease, at, Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(panel.filled, -1);
    test::SendMouse(view, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(panel.filled, 0);

    struct Case {
        bool walks;
        int key;
        int row;
    };
    // Starting at the middle of three rows, Return, Tab and Down lead to row 2 and Up to row 0.
    // Another key stays on row 1, and so does Down when walking is off.
    for (const Case& c : {Case{true, Qt::Key_Return, 2}, Case{true, Qt::Key_Tab, 2}, Case{true, Qt::Key_Down, 2},
                          Case{true, Qt::Key_Up, 0}, Case{true, Qt::Key_A, 1}, Case{false, Qt::Key_Down, 1}}) {
        SCOPED_TRACE(c.key);
        panel.walks = c.walks;
        panel.listItems->setCurrentRow(1);
        // The event carries no text, so even the letter key types nothing into the box. Sending it
        // straight to the box makes keyboard focus unnecessary.
        QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier);
        QApplication::sendEvent(panel.txtboxName, &press);
        EXPECT_EQ(panel.listItems->currentRow(), c.row);
    }
}

}  // namespace
}  // namespace tk
