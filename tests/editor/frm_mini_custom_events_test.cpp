// The custom events panel: showing and hiding its editing controls, adding
// and removing events and parameters, the scripting ID following a new
// event's display name, the parameter type options and boxes writing and
// reading the type text, the script editor's object model, and Save
// (renumbered files, the files past the end deleted, a failed write, the
// rebuilt object model, duplicate IDs, unchanged bytes).

#include "editor/shell/frm_mini_custom_events.h"

#include "editor/project/custom_event_types.h"
#include "editor/project/default_records.h"
#include "editor/project/editor_paths.h"
#include "editor/project/project_loader.h"
#include "editor/resources/module/graphic_actions.h"
#include "editor/script/object_model.h"
#include "editor/shell/warning_dialog.h"
#include "editor_resources/scripted_action_windows.h"
#include "engine/base/settings.h"
#include "engine/formats/custom_event_file.h"
#include "engine/language/symbol_table.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"
#include "settings_page_test_support.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace tk {
namespace {

void AnswerQuestion(QMessageBox::StandardButton answer, QString* text = nullptr) {
    // The lambda copies the pointer, not the string, so the string passed in must still exist when
    // the box opens.
    test::OnModal<QMessageBox>([=](QMessageBox* box) {
        if (text) *text = box->text();
        box->button(answer)->click();
    });
}

void AnswerWarning(bool proceed) {
    test::OnModal<frmWarning>([proceed](frmWarning* warning) { (proceed ? warning->cmdOK : warning->cmdCancel)->click(); });
}

class CustomEventsPanel : public test::SettingsPageTest {
protected:
    void SetUp() override {
        SettingsPageTest::SetUp();
        // Needed before any test copies DefaultCustomEvent, which the helpers below use as their
        // starting record.
        BuildDefaultRecords();
        ASSERT_TRUE(game_.isValid());
        GameFolder = game_.path();
        // The fixture model: it has "SYSTEM.Custom".
        SetEditorShareFolder(QStringLiteral(TK_OBJECT_MODEL_FOLDER));
        // Loads from the folder set just above, so these two calls must stay in this order.
        LoadEditorObjectModel();
    }
    void TearDown() override {
        // The panel goes first, while the object model and the project lists it works on still
        // exist.
        panel_.reset();
        ObjectModel.reset();
        SetEditorShareFolder({});
        SettingsPageTest::TearDown();
    }

    frmMiniCustomEvents& Open(frmMiniCustomEvents::ScriptEdit edit = {}) {
        auto windows = std::make_unique<test::ScriptedActionWindows>();
        // The raw pointer is kept before ownership moves to the panel, so it is good only until
        // the panel is replaced or reset.
        windows_ = windows.get();
        panel_ = std::make_unique<frmMiniCustomEvents>(std::move(windows), std::move(edit));
        panel_->resize(800, 600);
        return *panel_;
    }
    // Events E0, E1, ... each with one parameter, written as their files.
    void SavedEvents(int32_t count) {
        for (int32_t k = 0; k < count; ++k) {
            CustomEvent event = DefaultCustomEvent;
            event.Name = event.DisplayName = QStringLiteral("E%1").arg(k);
            event.Parameters.push_back({QStringLiteral("P%1").arg(k), QStringLiteral("NUMBER")});
            // Marks the event like one that was read from disk: its ID is locked, and editing it
            // brings up the warning.
            event.IdEditable = false;
            CustomEvents.push_back(event);
            Write(k, BuildCustomEventFile(event));
        }
    }
    // Returns void because a fatal assertion needs that; on failure it leaves only this helper,
    // not the calling test.
    void Write(int32_t index, const Bytes& bytes) const {
        QFile file(game_.filePath(QStringLiteral("%1.qce").arg(index)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    }
    QByteArray Stored(int32_t index) const {
        QFile file(game_.filePath(QStringLiteral("%1.qce").arg(index)));
        // A file that cannot be opened gives an empty array, so a comparison with real contents
        // fails in the ordinary way.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static QString Type(int32_t event = 0, int32_t parameter = 0) {
        return CustomEvents[size_t(event)].Parameters[size_t(parameter)].Type;
    }
    // Gives the index of the first checked option, or -1 when none is, which is the expected
    // answer for a type no option stands for.
    static int32_t Checked(const frmMiniCustomEvents& panel) {
        for (size_t k = 0; k < panel.optArgument.size(); ++k)
            if (panel.optArgument[k]->isChecked()) return int32_t(k);
        return -1;
    }
    // One event whose parameters have the types, the panel open on its first parameter.
    frmMiniCustomEvents& OpenWithTypes(const QStringList& types) {
        // These events exist only in memory; no file is written. The parameters share the name P,
        // since the tests using this look at the types.
        CustomEvent event = DefaultCustomEvent;
        for (const QString& type : types) event.Parameters.push_back({QStringLiteral("P"), type});
        CustomEvents.push_back(event);
        return Open();
    }

    QTemporaryDir game_;
    std::unique_ptr<frmMiniCustomEvents> panel_;
    test::ScriptedActionWindows* windows_ = nullptr;
};

TEST_F(CustomEventsPanel, WithoutEventsOnlyTheSideBarShowsUntilOneIsAdded) {
    frmMiniCustomEvents& panel = Open();
    // The panel itself is not shown in these tests, so isVisible would be false for every child.
    // isVisibleTo asks whether the child would appear if the panel did.
    EXPECT_FALSE(panel.frameTriggers->isVisibleTo(&panel));
    EXPECT_FALSE(panel.frame->isVisibleTo(&panel));
    EXPECT_FALSE(panel.buttonRemove->isEnabled());
    EXPECT_FALSE(panel.buttonExport->isEnabled());
    EXPECT_TRUE(panel.buttonAdd->isEnabled());
    panel.buttonAdd->click();
    ASSERT_EQ(CustomEvents.size(), 1u);
    EXPECT_TRUE(panel.frameTriggers->isVisibleTo(&panel));
    EXPECT_TRUE(panel.frame->isVisibleTo(&panel));
    EXPECT_EQ(panel.listItems->currentRow(), 0);
    EXPECT_EQ(panel.listItems->item(0)->text(), "Event");
    EXPECT_EQ(panel.txtboxName->text(), "Event");
    EXPECT_TRUE(panel.buttonRemove->isEnabled());
    // No parameter: the parameter area is disabled, adding one is not.
    EXPECT_FALSE(panel.picParameter->isEnabled());
    EXPECT_TRUE(panel.buttonArgumentAdd->isEnabled());
    EXPECT_TRUE(panel.Dirty());
    // Two separate marks: Dirty belongs to the panel, Changed to the single event.
    EXPECT_TRUE(CustomEvents[0].Changed);
    // The fields this panel does not offer stay hidden.
    for (int32_t k : {10, 11, 12, OptionGates}) EXPECT_FALSE(panel.optArgument[size_t(k)]->isVisibleTo(&panel)) << k;
    for (QLineEdit* box : panel.txtboxGATES) EXPECT_FALSE(box->isVisibleTo(&panel));
    EXPECT_FALSE(panel.txtboxPossibilities->isVisibleTo(&panel));
    // The check in the other direction: an option that is offered must be visible, or hiding all
    // of them would pass too.
    EXPECT_TRUE(panel.optArgument[OptionBool]->isVisibleTo(&panel));
}

TEST_F(CustomEventsPanel, TheScriptingIdFollowsTheDisplayNameUntilSaved) {
    frmMiniCustomEvents& panel = Open();
    panel.buttonAdd->click();
    // The ID gets the display name with its blank replaced, so My Event becomes My_Event while the
    // list keeps the blank.
    panel.txtboxTitle->setText(QStringLiteral("My Event"));
    EXPECT_EQ(CustomEvents[0].DisplayName, "My Event");
    EXPECT_EQ(CustomEvents[0].Name, "My_Event");
    EXPECT_EQ(panel.txtboxName->text(), "My_Event");
    EXPECT_EQ(panel.listItems->item(0)->text(), "My Event");
    test::SaveQuietly(panel);
    EXPECT_FALSE(CustomEvents[0].IdEditable);
    // After Save the display name no longer drives the ID, which stays My_Event.
    panel.txtboxTitle->setText(QStringLiteral("Other Name"));
    EXPECT_EQ(CustomEvents[0].Name, "My_Event");
    // Editing the saved ID asks first; declining puts it back.
    AnswerWarning(false);
    panel.txtboxName->setText(QStringLiteral("Renamed"));
    EXPECT_EQ(CustomEvents[0].Name, "My_Event");
    EXPECT_EQ(panel.txtboxName->text(), "My_Event");
    AnswerWarning(true);
    panel.txtboxName->setText(QStringLiteral("Renamed"));
    EXPECT_EQ(CustomEvents[0].Name, "Renamed");
    // Accepting the warning makes the ID editable again, until the next Save locks it.
    EXPECT_TRUE(CustomEvents[0].IdEditable);
}

TEST_F(CustomEventsPanel, TypeOptionsAndBoxesWriteTheTypeText) {
    frmMiniCustomEvents& panel = Open();
    panel.buttonAdd->click();
    panel.buttonArgumentAdd->click();
    ASSERT_EQ(CustomEvents[0].Parameters.size(), 1u);
    EXPECT_EQ(CustomEvents[0].Parameters[0].Name, "Parameter");
    EXPECT_EQ(Type(), "TEXT");
    EXPECT_EQ(Checked(panel), OptionText);
    EXPECT_TRUE(panel.picParameter->isEnabled());
    // Choosing the option writes a complete type at once, with Yes and No as the starting texts.
    panel.optArgument[OptionBool]->click();
    EXPECT_EQ(Type(), "BOOL:Yes;No");
    // The semicolon separates the two texts in the stored type, so a typed one may not survive. It
    // and the blank each become an underscore: On; off is stored as On__off.
    panel.txtboxBOOL[0]->setText(QStringLiteral("On; off"));
    EXPECT_EQ(Type(), "BOOL:On__off;No");
    panel.txtboxBOOL[0]->clear();
    panel.txtboxBOOL[1]->clear();
    // With both texts empty the separator remains, so the type still has its two fields.
    EXPECT_EQ(Type(), "BOOL:;");
    // A bound typed into a Toggle parameter makes it a ranged number.
    panel.txtboxRANGE[0]->setText(QStringLiteral("abc"));
    panel.txtboxRANGE[1]->setText(QStringLiteral("7.50"));
    panel.txtboxRANGE[2]->setText(QStringLiteral("-3x"));
    // The option was Toggle until a bound was typed. The boxes keep the number at the front of the
    // text: abc gives 0, 7.50 gives 7.5 and -3x gives -3.
    EXPECT_EQ(Checked(panel), OptionRange);
    EXPECT_EQ(Type(), "RANGE:0;7.5;-3");
    panel.listENUM->setCurrentIndex(3);
    // activated is sent only when a user picks an entry, not by setCurrentIndex, so the test sends
    // it itself.
    emit panel.listENUM->activated(3);
    EXPECT_EQ(Checked(panel), OptionEnum);
    EXPECT_EQ(Type(), "ENUM:" + panel.EnumKeys()[3]);
    panel.optArgument[9]->click();
    // This type starts with ENUM: too but has an option button of its own, apart from the entries
    // of the list.
    EXPECT_EQ(Type(), "ENUM:DIRECTION");
    panel.txtboxArgument->setText(QStringLiteral("Hit Points"));
    EXPECT_EQ(CustomEvents[0].Parameters[0].Name, "Hit Points");
    EXPECT_EQ(panel.listParameters->item(0)->text(), "Hit Points");
    // setText does not send editingFinished. While typing, the blank in Hit Points is kept; only
    // when editing ends does it become an underscore.
    emit panel.txtboxArgument->editingFinished();
    EXPECT_EQ(CustomEvents[0].Parameters[0].Name, "Hit_Points");
}

TEST_F(CustomEventsPanel, AStoredTypeShowsItsOptionAndStaysUntilChanged) {
    const QStringList types = {"ENUM:MAPX", "ENUM:DIRECTION", "DIRECTION", "GATES:2;2;25", "ENUM:CHAR", "FOO:1"};
    frmMiniCustomEvents& panel = OpenWithTypes(types);
    struct Case {
        int32_t option;
        int32_t enumIndex;
    };
    // The position is looked up in the panel's own keys, so the test goes on working if entries
    // are added or reordered.
    const int32_t mapX = int32_t(std::find(panel.EnumKeys().begin(), panel.EnumKeys().end(), "MAPX") -
                                 panel.EnumKeys().begin());
    // One expected pair for each type above. ENUM:DIRECTION and plain DIRECTION lead to different
    // options, 9 and 3, and FOO:1 checks none.
    const Case cases[] = {{OptionEnum, mapX}, {9, 0}, {3, 0}, {OptionGates, 0}, {OptionEnum, 0}, {-1, 0}};
    for (int32_t k = 0; k < types.size(); ++k) {
        panel.listParameters->setCurrentRow(k);
        EXPECT_EQ(Checked(panel), cases[k].option) << types[k].toStdString();
        EXPECT_EQ(panel.listENUM->currentIndex(), cases[k].enumIndex) << types[k].toStdString();
        // Showing a type must not rewrite it, not even one that no option stands for.
        EXPECT_EQ(Type(0, k), types[k]);
    }
    EXPECT_TRUE(panel.listENUM->itemText(mapX).endsWith(" (with None)"));
    panel.listParameters->setCurrentRow(3);
    EXPECT_EQ(panel.txtboxGATES[2]->text(), "25");
    // The 25 belongs to the GATES boxes only; the range box shows 10 and does not take over a
    // value from another kind of type.
    EXPECT_EQ(panel.txtboxRANGE[2]->text(), "10");
    // Every parameter has been visited by now, and looking at them does not count as an edit.
    EXPECT_FALSE(panel.Dirty());
    // Picking the entry without the none choice.
    panel.listParameters->setCurrentRow(0);
    // The entry just before MAPX is the plain MAP, so picking it changes the stored type and marks
    // the panel.
    panel.listENUM->setCurrentIndex(mapX - 1);
    emit panel.listENUM->activated(mapX - 1);
    EXPECT_EQ(Type(0, 0), "ENUM:MAP");
    EXPECT_TRUE(panel.Dirty());
}

TEST_F(CustomEventsPanel, TheIconTakesOnlyA32By32Picture) {
    SavedEvents(1);
    frmMiniCustomEvents& panel = Open();
    const auto paste = [&](int size) {
        windows_->clipboard = QImage(size, size, QImage::Format_ARGB32);
        windows_->clipboard.fill(Qt::red);
        // The menu answer is set again for each paste, together with a picture of the wanted size.
        windows_->menuAnswers = {resource_action::Paste};
        test::SendMouse(panel.picImage, QEvent::MouseButtonPress, QPointF(5, 5), Qt::RightButton, Qt::RightButton);
    };
    paste(16);
    EXPECT_EQ(windows_->messages.size(), 1u);
    EXPECT_EQ(CustomEvents[0].Icon.tgKind, calvix::GraphicNone);
    EXPECT_FALSE(panel.Dirty());
    EXPECT_FALSE(CustomEvents[0].Changed);
    paste(32);
    // Still the one message from the 16 x 16 attempt; the 32 x 32 picture is taken without
    // another.
    EXPECT_EQ(windows_->messages.size(), 1u);
    EXPECT_EQ(CustomEvents[0].Icon.tgKind, calvix::GraphicPicture);
    EXPECT_TRUE(panel.Dirty());
    EXPECT_TRUE(CustomEvents[0].Changed);
}

TEST_F(CustomEventsPanel, RemovingTheOnlyParameterDisablesTheParameterArea) {
    frmMiniCustomEvents& panel = OpenWithTypes({"TEXT", "NUMBER"});
    // Declining leaves both parameters in place.
    AnswerQuestion(QMessageBox::Cancel);
    panel.buttonArgumentRemove->click();
    EXPECT_EQ(CustomEvents[0].Parameters.size(), 2u);
    QString asked;
    AnswerQuestion(QMessageBox::Ok, &asked);
    panel.buttonArgumentRemove->click();
    EXPECT_TRUE(asked.startsWith("Are you sure you want to delete the selected parameter?"));
    ASSERT_EQ(CustomEvents[0].Parameters.size(), 1u);
    // NUMBER was the second parameter. It has moved to index 0, and the selection stays on that
    // row.
    EXPECT_EQ(Type(), "NUMBER");
    EXPECT_EQ(panel.listParameters->currentRow(), 0);
    AnswerQuestion(QMessageBox::Ok);
    panel.buttonArgumentRemove->click();
    EXPECT_TRUE(CustomEvents[0].Parameters.empty());
    EXPECT_FALSE(panel.picParameter->isEnabled());
    EXPECT_TRUE(panel.buttonArgumentAdd->isEnabled());
}

TEST_F(CustomEventsPanel, TheScriptEditorKnowsTheUnsavedEventAndItsParameters) {
    bool offered = false;
    // Starts at a value the panel does not pass, so the check below also shows that the callback
    // ran.
    int32_t kind = -1;
    std::vector<ScriptVariable> parameters;
    frmMiniCustomEvents& panel = Open([&](EventScript& script, int32_t k, int32_t, QWidget*) {
        // Looked up inside the callback, because the event has not been saved and has to be known
        // while the script is being edited.
        offered = ObjectModel && ObjectModel->Exsist(QStringLiteral("SYSTEM.Custom.Event"));
        kind = k;
        parameters = script.Parameters;
        script.Text = QStringLiteral("edited");
        // Returning true accepts the edit; the text written through the reference must then be
        // found in the event.
        return true;
    });
    panel.buttonAdd->click();
    panel.buttonArgumentAdd->click();
    panel.buttonScript->click();
    EXPECT_TRUE(offered);
    EXPECT_EQ(kind, 12);
    ASSERT_EQ(parameters.size(), 1u);
    // Names are compared as interned symbols, so the expected name goes through the same
    // interning.
    EXPECT_EQ(parameters[0].Symbol, InternSymbol(u"Parameter"));
    EXPECT_EQ(CustomEvents[0].Script.Text, "edited");
}

TEST_F(CustomEventsPanel, SaveRebuildsTheObjectModelWithTheArgumentList) {
    frmMiniCustomEvents& panel = Open();
    panel.buttonAdd->click();
    panel.txtboxTitle->setText(QStringLiteral("Heal Party"));
    // No editingFinished is sent here, so the blank in B B has to be replaced by the time Save
    // builds the argument list.
    for (const char* name : {"A", "B B", "C"}) {
        panel.buttonArgumentAdd->click();
        panel.txtboxArgument->setText(QLatin1String(name));
    }
    panel.listParameters->setCurrentRow(1);
    panel.optArgument[2]->click();
    panel.listParameters->setCurrentRow(2);
    panel.optArgument[4]->click();
    test::SaveQuietly(panel);
    EXPECT_FALSE(panel.Dirty());
    EXPECT_FALSE(CustomEvents[0].Changed);
    ASSERT_NE(ObjectModel, nullptr);
    const clsObjectModelNode* node = ObjectModel->Item(QStringLiteral("SYSTEM.Custom.Heal_Party"));
    ASSERT_NE(node, nullptr);
    // The blank in a parameter's name would have split the list wrongly.
    EXPECT_EQ(node->Arguments, "A TEXT B_B NUMBER C COLOR:RGB");
    // The list is made of name and type pairs separated by blanks: six words make three arguments.
    // With B B left as typed there would be seven.
    EXPECT_EQ(node->ArgumentCount, 3);
    EXPECT_EQ(node->Alias(), "Heal Party");
    EXPECT_EQ(node->Custom, 0);
    // The node must also hang below SYSTEM.Custom, where it is keyed by its full path, and not
    // only be found by name.
    EXPECT_TRUE(ObjectModel->Item(QStringLiteral("SYSTEM.Custom"))->Children.ContainsKey("SYSTEM.Custom.Heal_Party"));
    EXPECT_EQ(panel.listParameters->item(1)->text(), "B_B");
}

TEST_F(CustomEventsPanel, RemovingAnEventRenumbersTheFilesAndDeletesEveryFilePastTheEnd) {
    SavedEvents(4);
    // Leaves a gap: files 0 to 3 and then 6. Clearing the files past the end therefore cannot stop
    // at the first missing number.
    Write(6, {1, 2, 3});
    frmMiniCustomEvents& panel = Open();
    panel.listItems->setCurrentRow(1);
    AnswerQuestion(QMessageBox::Cancel);
    panel.buttonRemove->click();
    EXPECT_EQ(CustomEvents.size(), 4u);
    QString asked;
    AnswerQuestion(QMessageBox::Ok, &asked);
    panel.buttonRemove->click();
    EXPECT_EQ(asked, "Are you sure you want to delete the selected resource?");
    ASSERT_EQ(CustomEvents.size(), 3u);
    EXPECT_EQ(panel.listItems->count(), 3);
    EXPECT_EQ(panel.listItems->currentRow(), 1);
    // E2 moved from index 2 to index 1, which stays selected, so the boxes must show it and no
    // longer the deleted E1.
    EXPECT_EQ(panel.txtboxName->text(), "E2");
    test::SaveQuietly(panel);
    // Three events leave 0 to 2; both the old file 3 and the stray file 6 are gone.
    EXPECT_EQ(QDir(game_.path()).entryList(QDir::Files, QDir::Name), (QStringList{"0.qce", "1.qce", "2.qce"}));
    const QByteArray moved = Stored(2);
    // E3 was not edited, yet its index went from 3 to 2, so file 2 has to be rewritten with it.
    EXPECT_EQ(ReadCustomEventRecord(Bytes(moved.begin(), moved.end())).Name, "E3");
    // The last one removed: the editing controls go.
    for (int k = 0; k < 3; ++k) {
        // Each removal asks its own question, so an answer is registered for each round.
        AnswerQuestion(QMessageBox::Ok);
        panel.buttonRemove->click();
    }
    EXPECT_FALSE(panel.frameTriggers->isVisibleTo(&panel));
    EXPECT_FALSE(panel.buttonRemove->isEnabled());
}

TEST_F(CustomEventsPanel, AFailedWriteIsReportedAndLeavesThePanelDirty) {
    frmMiniCustomEvents& panel = Open();
    panel.buttonAdd->click();
    const QString shown = test::FailedSaveMessage(panel, Home());
    EXPECT_FALSE(shown.isEmpty());
    EXPECT_TRUE(panel.Dirty());
    // The marks must outlast a failed write, so that the next Save takes the event again.
    EXPECT_TRUE(CustomEvents[0].Changed);
    EXPECT_TRUE(CustomEvents[0].IdEditable);
}

TEST_F(CustomEventsPanel, SharedScriptingIdsAreWarnedAboutAndSaved) {
    SavedEvents(2);
    // Differs from E0 only in case, and the warning is still expected, so IDs that differ only in
    // case count as shared.
    CustomEvents[1].Name = QStringLiteral("e0");
    // The name was changed behind the panel's back, so the mark that an edit would set is set by
    // hand.
    CustomEvents[1].Changed = true;
    frmMiniCustomEvents& panel = Open();
    QString warned;
    test::NoteMessageBox(warned);
    panel.Save();
    EXPECT_TRUE(warned.contains("e0")) << warned.toStdString();
    // The warning only informs: the panel is clean afterwards, and file 1 holds the shared ID.
    EXPECT_FALSE(panel.Dirty());
    const QByteArray stored = Stored(1);
    EXPECT_EQ(ReadCustomEventRecord(Bytes(stored.begin(), stored.end())).Name, "e0");
}

TEST_F(CustomEventsPanel, AnEventFileSavedUnchangedKeepsItsBytes) {
    CustomEvent event = DefaultCustomEvent;
    event.Name = QStringLiteral("Shout");
    event.DisplayName = QStringLiteral("Shout Loud");
    // The panel hides this field, and the GATES type below has a hidden option, so the test covers
    // values a user cannot see here.
    event.Possibilities = 3;
    event.Parameters = {{QStringLiteral("Who"), QStringLiteral("ENUM:ACTORX")},
                        {QStringLiteral("Loud"), QStringLiteral("BOOL:On__off;No")},
                        {QStringLiteral("Gates"), QStringLiteral("GATES:2;2;25")}};
    const Bytes original = BuildCustomEventFile(event);
    Write(0, original);
    // The record is read into slot 0, so the slot is made first.
    CustomEvents.resize(1);
    ReadCustomEvent(original, 0, QStringLiteral("0.qce"));
    frmMiniCustomEvents& panel = Open();
    // Each parameter is shown once, because filling the boxes is where a stored type could be
    // rewritten by accident.
    for (int32_t k = 0; k < 3; ++k) panel.listParameters->setCurrentRow(k);
    EXPECT_EQ(panel.txtboxPossibilities->text(), "3");
    EXPECT_FALSE(panel.Dirty());
    // Marked by hand so that Save writes the file. Otherwise the bytes could match merely because
    // the file was left alone.
    CustomEvents[0].Changed = true;
    test::SaveQuietly(panel);
    EXPECT_EQ(Stored(0), QByteArray(reinterpret_cast<const char*>(original.data()), qsizetype(original.size())));
}

TEST_F(CustomEventsPanel, ExportWritesTheEventAddingTheExtensionOnlyWhenMissing) {
    SavedEvents(1);
    frmMiniCustomEvents& panel = Open();
    // A separate folder, so the listing at the end holds only exported files and not the project's
    // own 0.qce.
    QTemporaryDir out;
    const std::pair<QString, QString> cases[] = {
        {out.filePath(QStringLiteral("Loud.QCE")), out.filePath(QStringLiteral("Loud.QCE"))},
        {out.filePath(QStringLiteral("plain")), out.filePath(QStringLiteral("plain.qce"))},
    };
    for (const auto& [typed, written] : cases) {
        QString title;
        test::OnModal<QFileDialog>([&title, typed](QFileDialog* dialog) {
            title = dialog->windowTitle();
            // fileNameEdit is the name box inside Qt's own file dialog; a native dialog has no
            // such child to find.
            dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(typed);
            // QFileDialog makes accept protected while QDialog has it public. The call is virtual,
            // so the file dialog's own version still runs.
            static_cast<QDialog*>(dialog)->accept();
        });
        panel.buttonExport->click();
        EXPECT_EQ(title, "Export E0");
        QFile file(written);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << written.toStdString();
        const QByteArray bytes = file.readAll();
        EXPECT_EQ(ReadCustomEventRecord(Bytes(bytes.begin(), bytes.end())).Parameters[0].Name, "P0");
    }
    // Loud.QCE did not get a second extension, so the check for an existing one ignores case; only
    // plain was extended.
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files, QDir::Name), (QStringList{"Loud.QCE", "plain.qce"}));
    // Exporting writes a copy elsewhere and leaves nothing in the project to save.
    EXPECT_FALSE(panel.Dirty());
}

}  // namespace
}  // namespace tk
