// The options dialog: what it shows of the options in force, what OK writes
// to the settings file and in which order, the undo size box, the language
// and action lists, the quick-access events, "Default" and Cancel.

#include "editor/shell/frm_options.h"

#include "editor/project/editor_options.h"
#include "editor/project/editor_paths.h"
#include "editor/script/object_model.h"
#include "editor/script/object_model_loader.h"
#include "editor/shell/system_colors.h"
#include "editor_test_support.h"

#include "engine/base/settings.h"
#include "engine/io/ini.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFocusEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tk {
namespace {

// Turns an unsigned hex colour into the signed 32-bit number the settings file holds: 0xFF000000
// becomes -16777216.
constexpr int32_t Argb(uint32_t value) { return static_cast<int32_t>(value); }

// Covers the four cases of the quick-events list: the tests expect pnc "A" to be listed checked
// and "B" listed unchecked, while "E" and a method with no pnc are left out.
const QByteArray ModelText = R"(<?xml version="1.0" encoding="UTF-8"?>
<node name="SYSTEM" alias="System">
  <method name="Wait" alias="Wait a While" pnc="A"/>
  <method name="Print" alias="Print Text" pnc="B"/>
  <method name="Never" alias="Never Offered" pnc="E"/>
  <method name="Plain" alias="Plain"/>
</node>
)";

// Gives each test its own home and share folder and clean process-wide state. Tests usually write
// keys with Write, load them, build a dialog on Hooks, click, and then read the file with Stored
// or FileBytes. calls_ notes which hooks ran, and in which order.
class OptionsDialog : public test::TemporaryHome {
protected:
    void SetUp() override {
        // Must come first, because Home() is used for the settings path below.
        TemporaryHome::SetUp();
        ASSERT_TRUE(share_.isValid());
        // Qt keeps this path for the whole process, so it has to follow the home folder of the
        // current test.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Home() + QStringLiteral("/.config"));
        SetEditorShareFolder(share_.path());
        // The options, the settings and the object model are globals. Without these resets, values
        // loaded by one test would show up in the next one's dialog.
        EditorOptionGlobals::Reset();
        SettingsGlobals::Reset();
        ObjectModel.reset();
    }
    void TearDown() override {
        ObjectModel.reset();
        EditorOptionGlobals::Reset();
        SettingsGlobals::Reset();
        // Forgets the share folder here, because share_ deletes it from disk when the fixture is
        // destroyed.
        SetEditorShareFolder({});
        TemporaryHome::TearDown();
        // Comes after the base's TearDown, so that homePath() is read only once the temporary home
        // has been dealt with.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QDir::homePath() + QStringLiteral("/.config"));
    }

    // The hooks of a main window: the real options loader, the object model
    // rebuilt from the settings file's overrides, each call noted.
    OptionsDialogHooks Hooks(bool projectOpen) {
        // The lambdas keep a pointer to the fixture and write to calls_, so the hooks may only be
        // used while the test is running.
        OptionsDialogHooks hooks;
        hooks.loadOptions = [this] {
            calls_.push_back("options");
            LoadEditorOptions();
        };
        hooks.loadObjectModel = [this] {
            calls_.push_back("model");
            LoadModel();
        };
        hooks.projectOpen = [projectOpen] { return projectOpen; };
        hooks.translateForm = [this](QWidget* window) {
            // Takes the first combo box named listOption and reads its count at once, so the
            // window must already hold one when this hook runs.
            calls_.push_back("translate " + window->objectName().toStdString());
            // The action lists are filled before the window is translated.
            translatedActions_ = window->findChildren<QComboBox*>(QStringLiteral("listOption")).value(0)->count();
        };
        return hooks;
    }
    // Reads the overrides from the file each time, so when it runs as a hook after OK has written,
    // the new model already reflects the new choices. It replaces the global model, which is why
    // the tests look items up by key again afterwards.
    static void LoadModel() {
        ObjectModelSources sources;
        sources.quickEventOverrides = ReadQuickEventOverrides(EditorSettingsFile());
        // Static because the sources hold only a pointer to the list; here there are no custom
        // events.
        static const std::vector<CustomEvent> none;
        sources.customEvents = &none;
        ObjectModel = BuildObjectModelFromText(ModelText, sources).model;
    }
    static void Write(const char* key, const QString& value) {
        // A failed ASSERT returns from this helper only. The test is marked as failed, but its
        // body runs on.
        ASSERT_TRUE(WriteIniString(EditorSettingsFile(), EditorOptionsSection, QString::fromLatin1(key), value));
    }
    static QString Stored(const char* key) {
        return ReadIniString(EditorSettingsFile(), EditorOptionsSection, QString::fromLatin1(key),
                             QStringLiteral("<none>"));
    }
    // Returns the raw bytes with no INI parsing, so comments, spacing and line ends count in a
    // comparison. A file that can't be opened gives "<missing>".
    static QByteArray FileBytes() {
        QFile file(EditorSettingsFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    void AddLanguageFiles() {
        ASSERT_TRUE(QDir(share_.path()).mkpath(QStringLiteral("Languages")));
        // The files stay empty, as the tests use only their names. "fr" is created before "de",
        // while the list is expected to show "de" first, so its order can't simply be that of
        // creation.
        for (const char* name : {"fr.txt", "de.txt"}) {
            QFile file(share_.path() + QStringLiteral("/Languages/") + QString::fromLatin1(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
    }
    static QStringList Items(const QComboBox* list) {
        QStringList items;
        for (int i = 0; i < list->count(); ++i) items.append(list->itemText(i));
        return items;
    }
    // Sends the event straight to the widget. sendEvent returns only after it has been handled, so
    // the caller can check the result on the next line, and no window needs to be shown or active.
    static void LoseFocus(QWidget* widget) {
        QFocusEvent event(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(widget, &event);
    }

    std::vector<std::string> calls_;
    // Stays at -1 until translateForm runs, so a dialog that never called the hook can't be
    // mistaken for one with empty lists.
    int translatedActions_ = -1;

private:
    QTemporaryDir share_;
};

TEST_F(OptionsDialog, AFreshUserSeesTheDefaults) {
    LoadEditorOptions();
    frmOptions dialog(Hooks(false));
    // ButtonColor has red in the low byte, the reverse of the stored ARGB. The keyword colour is
    // stored as 0xFF0000FF, which is blue, and is therefore expected as 0xFF0000; the red error
    // colour is expected as 0x0000FF.
    const std::vector<int32_t> shown{0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    for (size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(ButtonColor(dialog.buttonColor[i]), shown[i]) << i;
    EXPECT_EQ(ButtonColor(dialog.buttonColor[5]), 0xFFFFFF);
    EXPECT_EQ(ButtonColor(dialog.buttonColor[7]), 0xFFCCCC) << "the selected node's colour without its alpha";
    EXPECT_EQ(dialog.txtboxOption[0]->text(), QStringLiteral("20"));
    EXPECT_EQ(dialog.listOption[0]->currentText(), QStringLiteral("Edit"));
    EXPECT_EQ(dialog.listOption[1]->currentText(), QStringLiteral("Replace"));
    EXPECT_EQ(dialog.listText->currentText(), QStringLiteral("English"));
    // Only the first switch, "Map Editor Right Click Delete", is off by default.
    EXPECT_FALSE(dialog.checkOption[0]->isChecked());
    for (size_t i = 1; i < dialog.checkOption.size(); ++i) EXPECT_TRUE(dialog.checkOption[i]->isChecked()) << i;
    EXPECT_EQ(dialog.listQuickEvents->count(), 0) << "no project";
    // Building the dialog must only translate it. Loading the options is left to the caller, and
    // the model hook isn't run either.
    EXPECT_EQ(calls_, std::vector<std::string>{"translate frmOptions"});
    EXPECT_EQ(translatedActions_, 5);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Options"));
}

// LoadEditorOptions is deliberately not called, so the colours come from the state that SetUp's
// reset leaves behind.
TEST_F(OptionsDialog, BeforeTheOptionsAreLoadedTheColoursAreTheDefaults) {
    frmOptions dialog(Hooks(false));
    EXPECT_EQ(ButtonColor(dialog.buttonColor[1]), 0xFF0000);
    EXPECT_EQ(ButtonColor(dialog.buttonColor[4]), 0xFFFFFF);
    EXPECT_EQ(ButtonColor(dialog.buttonColor[12]), 0xCCCCCC);
    EXPECT_EQ(ButtonColor(dialog.buttonColor[13]), 0xA0A0A0);
}

TEST_F(OptionsDialog, OkWritesEveryDialogKeyInItsOrder) {
    LoadEditorOptions();
    LoadModel();
    frmOptions dialog(Hooks(true));
    // Drops the translate call made while the dialog was built, leaving only what OK triggers.
    calls_.clear();
    dialog.buttonOK->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The options are reloaded before the model is rebuilt.
    EXPECT_EQ(calls_, (std::vector<std::string>{"options", "model"}));

    // Pins both the values and the order of the keys, in a file that did not exist before. Colours
    // are signed decimal ARGB: -16776961 is 0xFF0000FF, an opaque blue. Overrides are empty
    // because no quick event was changed from the model's own setting.
    const QByteArray expected =
        "[Editor]\n"
        "Text Scripter Normal Text Color=-16777216\n"
        "Text Scripter Keyword Text Color=-16776961\n"
        "Text Scripter Comment Text Color=-16711936\n"
        "Text Scripter Error Text Color=-65536\n"
        "Text Scripter Background Color=-1\n"
        "Graphical Scripter Background Color 1=-1\n"
        "Graphical Scripter Node Color=-1\n"
        "Graphical Scripter Selected Node Color=-3355393\n"
        "Graphical Scripter Connection Color=-16777216\n"
        "Graphical Scripter Hot Connection Color=-65536\n"
        "Graphical Scripter Text Color=-13421773\n"
        "Graphical Scripter Selector Color=-10066177\n"
        "Graphical Scripter Background Color 2=-3355444\n"
        "Graphical Scripter Cold Connection Color=-6250336\n"
        "Map Editor Right Click Delete=0\n"
        "Test Game Enable Sound=1\n"
        "Test Game Show Controls=1\n"
        "Show Workspace=1\n"
        "Scripting ID Different Name=1\n"
        "Static Object Names=1\n"
        "Undo Redo Count=20\n"
        "Graphic Editor=\n"
        "Audio Editor=\n"
        "Language=English\n"
        "Graphic Action=1\n"
        "Audio Action=0\n"
        "Quick Event Overrides=\n";
    // Line ends are evened out, so only keys, values and order are compared.
    EXPECT_EQ(FileBytes().replace("\r\n", "\n"), expected);
}

// With no project the quick-events list is empty. OK must not take that for "no overrides" and
// wipe the stored ones, and the model hook must not run.
TEST_F(OptionsDialog, WithoutAProjectOkKeepsTheStoredOverridesAndLeavesTheModel) {
    Write("Quick Event Overrides", QStringLiteral("SYSTEM.Wait"));
    LoadEditorOptions();
    frmOptions dialog(Hooks(false));
    calls_.clear();
    dialog.buttonOK->click();
    EXPECT_EQ(calls_, std::vector<std::string>{"options"});
    EXPECT_EQ(Stored("Quick Event Overrides"), QStringLiteral("SYSTEM.Wait"));
    EXPECT_EQ(Stored("Undo Redo Count"), QStringLiteral("20"));
}

TEST_F(OptionsDialog, EachControlShowsAndWritesItsOwnKey) {
    AddLanguageFiles();
    // Every colour distinct, with an alpha that the dialog replaces by 255.
    const auto& keys = EditorOptionKeys();
    // The start and the step give every colour different bytes for red, green and blue: the first
    // is 0x12010203, the next 0x1204070A. A swapped channel or a button tied to the wrong key
    // therefore shows up.
    int32_t next = 0x10203;
    std::vector<std::pair<QString, int32_t>> colors;
    for (const EditorOptionKey& option : keys) {
        if (option.kind != EditorOptionKind::Color) continue;
        colors.emplace_back(option.key, Argb(0x12000000u) | next);
        Write(option.key.toLatin1().constData(), QString::number(colors.back().second));
        next += 0x30507;
    }
    Write("Graphic Editor", QStringLiteral("/opt/paint/bin/paint"));
    Write("Audio Editor", QStringLiteral(" /opt/sound editor "));
    Write("Graphic Action", QStringLiteral("3"));
    Write("Audio Action", QStringLiteral("4"));
    Write("Language", QStringLiteral("fr"));
    Write("Undo Redo Count", QStringLiteral("42"));
    LoadEditorOptions();

    frmOptions dialog(Hooks(false));
    for (QPushButton* button : dialog.buttonColor) {
        // Each button carries the settings key it edits in its "Tag" property, so the check
        // doesn't depend on the order of the buttons.
        const QString key = button->property("Tag").toString();
        const auto stored = std::find_if(colors.begin(), colors.end(), [&](const auto& c) { return c.first == key; });
        ASSERT_NE(stored, colors.end()) << key.toStdString();
        const uint32_t argb = static_cast<uint32_t>(stored->second);
        // Swaps red and blue and drops the alpha, to match ButtonColor: 0x12010203 becomes
        // 0x030201.
        const int32_t editorColor =
            static_cast<int32_t>(((argb >> 16) & 0xFFu) | (argb & 0xFF00u) | ((argb & 0xFFu) << 16));
        EXPECT_EQ(ButtonColor(button), editorColor) << key.toStdString();
    }
    EXPECT_EQ(dialog.txtboxOption[0]->text(), QStringLiteral("42"));
    EXPECT_EQ(dialog.txtboxOption[1]->text(), QStringLiteral("/opt/paint/bin/paint"));
    EXPECT_EQ(dialog.listOption[0]->currentText(), QStringLiteral("Preview"));
    EXPECT_EQ(dialog.listOption[1]->currentText(), QStringLiteral("Export"));
    EXPECT_EQ(dialog.listText->currentText(), QStringLiteral("fr"));

    // Typed with a space at both ends, so the check below shows that OK stores the text untrimmed
    // and that reading it back keeps the spaces.
    dialog.txtboxOption[2]->setText(QStringLiteral(" /opt/sound editor "));
    dialog.buttonOK->click();
    for (const auto& [key, argb] : colors) {
        // These two colours have no button in the dialog, so they must keep the alpha of 0x12 they
        // were written with.
        if (key == QStringLiteral("Text Scripter String Text Color") ||
            key == QStringLiteral("Text Scripter Symbol Text Color")) {
            EXPECT_EQ(Stored(key.toLatin1().constData()), QString::number(argb)) << "not the dialog's to write";
        } else {
            // A button holds no alpha, so OK writes an opaque colour: 0x12010203 is stored as
            // 0xFF010203, which is -16711165.
            EXPECT_EQ(Stored(key.toLatin1().constData()),
                      QString::number(Argb(0xFF000000u) | (argb & 0xFFFFFF)))
                << key.toStdString();
        }
    }
    EXPECT_EQ(Stored("Graphic Editor"), QStringLiteral("/opt/paint/bin/paint"));
    EXPECT_EQ(Stored("Audio Editor"), QStringLiteral(" /opt/sound editor ")) << "read back as typed";
    EXPECT_EQ(Stored("Graphic Action"), QStringLiteral("3"));
    EXPECT_EQ(Stored("Audio Action"), QStringLiteral("4"));
    EXPECT_EQ(Stored("Language"), QStringLiteral("fr"));
    EXPECT_EQ(Stored("Undo Redo Count"), QStringLiteral("42"));
}

TEST_F(OptionsDialog, EachCheckBoxShowsAndWritesItsOwnSwitch) {
    // Each key is paired with its default, in the order of dialog.checkOption, since both are read
    // with the same index below.
    const std::vector<std::pair<const char*, bool>> switches{
        {"Map Editor Right Click Delete", false}, {"Test Game Enable Sound", true},
        {"Test Game Show Controls", true},        {"Show Workspace", true},
        {"Scripting ID Different Name", true},    {"Static Object Names", true},
    };
    for (size_t flipped = 0; flipped < switches.size(); ++flipped) {
        // The previous round's OK wrote every switch to the file. Removing it leaves just the one
        // key written next, and the others fall back to their defaults.
        QFile::remove(EditorSettingsFile());
        Write(switches[flipped].first, switches[flipped].second ? QStringLiteral("0") : QStringLiteral("1"));
        LoadEditorOptions();
        frmOptions dialog(Hooks(false));
        for (size_t i = 0; i < switches.size(); ++i) {
            const bool on = i == flipped ? !switches[i].second : switches[i].second;
            EXPECT_EQ(dialog.checkOption[i]->isChecked(), on) << i << " with " << switches[flipped].first;
        }
        // Toggling the flipped box back brings all six to their defaults, which is what the file
        // must then hold. In the first round "1" is stored, the box shows checked, the toggle
        // clears it and OK writes "0".
        dialog.checkOption[flipped]->toggle();
        dialog.buttonOK->click();
        for (const auto& [key, on] : switches)
            EXPECT_EQ(Stored(key), on ? QStringLiteral("1") : QStringLiteral("0")) << key;
    }
}

TEST_F(OptionsDialog, TheUndoSizeBoxIsCheckedWhenItLosesTheFocus) {
    Write("Undo Redo Count", QStringLiteral("35"));
    LoadEditorOptions();
    frmOptions dialog(Hooks(false));
    QLineEdit* box = dialog.txtboxOption[0];
    // Values are clamped to 1 to 100, and an empty box counts as too small. Text that isn't a
    // number returns to the stored 35, and so does 99999999999: it doesn't fit in 32 bits, so it
    // is treated as unreadable and not clamped to 100.
    const std::vector<std::pair<const char*, const char*>> cases{
        {"250", "100"}, {"", "1"}, {"abc", "35"}, {"0", "1"}, {"100", "100"}, {" 7 ", "7"}, {"99999999999", "35"},
    };
    for (const auto& [typed, shown] : cases) {
        box->setText(QString::fromLatin1(typed));
        LoseFocus(box);
        EXPECT_EQ(box->text(), QString::fromLatin1(shown)) << '"' << typed << '"';
    }
    dialog.txtboxOption[1]->setText(QStringLiteral("250"));
    LoseFocus(dialog.txtboxOption[1]);
    EXPECT_EQ(dialog.txtboxOption[1]->text(), QStringLiteral("250")) << "only the undo size box is checked";

    // click() doesn't move the focus, so no focus-out event reaches the box and OK has to run the
    // check itself.
    box->setText(QStringLiteral("250"));
    dialog.buttonOK->click();
    EXPECT_EQ(Stored("Undo Redo Count"), QStringLiteral("100")) << "a pending edit is checked first";
}

TEST_F(OptionsDialog, AChangedUndoSizeClearsTheHistoryAndAnUnchangedOneKeepsIt) {
    Write("Undo Redo Count", QStringLiteral("35"));
    LoadEditorOptions();
    std::vector<bool> cleared;
    // Only loadOptions is filled in, so the dialog must also work with the other hooks left unset.
    OptionsDialogHooks hooks;
    hooks.loadOptions = [&cleared] { cleared.push_back(LoadEditorOptions().clearUndoHistory); };
    {
        frmOptions dialog(hooks);
        dialog.buttonOK->click();
    }
    {
        frmOptions dialog(hooks);
        dialog.txtboxOption[0]->setText(QStringLiteral("36"));
        dialog.buttonOK->click();
    }
    // The first dialog stores 35 again, which is no change, so the history is kept; the second
    // stores 36, which clears it.
    EXPECT_EQ(cleared, (std::vector<bool>{false, true}));
}

TEST_F(OptionsDialog, ALanguageChangeOnlyAsksForARestart) {
    AddLanguageFiles();
    LoadEditorOptions();
    std::vector<EditorOptionsNotice> notices;
    OptionsDialogHooks hooks;
    hooks.loadOptions = [&notices] { notices.push_back(LoadEditorOptions()); };
    frmOptions dialog(hooks);
    // Row 1 is "de", after the fixed entry "English".
    dialog.listText->setCurrentIndex(1);
    dialog.buttonOK->click();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_TRUE(notices[0].languageChanged);
    // The new language is recorded at once, as CurrentLanguage shows below, but its translation
    // isn't loaded into the running editor.
    EXPECT_FALSE(notices[0].loadTranslation);
    EXPECT_FALSE(notices[0].clearUndoHistory);
    EXPECT_EQ(CurrentLanguage, QStringLiteral("de"));
}

TEST_F(OptionsDialog, TheLanguageListOffersEveryLanguageFile) {
    AddLanguageFiles();
    Write("Language", QStringLiteral("de"));
    LoadEditorOptions();
    {
        frmOptions dialog(Hooks(false));
        EXPECT_EQ(Items(dialog.listText),
                  (QStringList{QStringLiteral("English"), QStringLiteral("de"), QStringLiteral("fr")}));
        EXPECT_EQ(dialog.listText->currentIndex(), 1);
    }
    Write("Language", QStringLiteral("FR"));
    // Clears the "de" loaded above, so the second load starts afresh.
    EditorOptionGlobals::Reset();
    LoadEditorOptions();
    frmOptions dialog(Hooks(false));
    // With no matching entry nothing is selected. OK must then leave the stored value alone
    // instead of writing an empty language.
    EXPECT_EQ(dialog.listText->currentIndex(), -1) << "compared letter case included";
    dialog.buttonOK->click();
    EXPECT_EQ(Stored("Language"), QStringLiteral("FR")) << "a value no entry matched is kept";
}

TEST_F(OptionsDialog, TheSoundsListNeverOffersEditingWithAlpha) {
    Write("Audio Action", QStringLiteral("2"));
    Write("Graphic Action", QStringLiteral("2"));
    LoadEditorOptions();
    frmOptions dialog(Hooks(false));
    EXPECT_EQ(Items(dialog.listOption[1]), (QStringList{QStringLiteral("Replace"), QStringLiteral("Edit"),
                                                        QStringLiteral("Preview"), QStringLiteral("Export")}));
    // The item data holds the stored number, which differs from the row: this list has no entry
    // for 2, so Preview sits in row 2 but stands for 3. Saving the row number would store the
    // wrong action.
    EXPECT_EQ(dialog.listOption[1]->itemData(2).toInt(), 3);
    EXPECT_EQ(dialog.listOption[1]->itemData(3).toInt(), 4);
    EXPECT_EQ(dialog.listOption[1]->currentIndex(), -1) << "a stored 2 selects nothing";
    EXPECT_EQ(dialog.listOption[0]->count(), 5);
    EXPECT_EQ(dialog.listOption[0]->currentText(), QStringLiteral("Edit (w/ Alpha)"));
    dialog.buttonOK->click();
    EXPECT_EQ(Stored("Audio Action"), QStringLiteral("2"));
}

TEST_F(OptionsDialog, DefaultThenCancelLeavesTheFileByteForByte) {
    // Holds what a rewrite would be likely to alter: a comment, spaces around "=", a key and a
    // section the dialog doesn't write, CRLF line ends and no line end at the close.
    const QByteArray original =
        "; mine\r\n[Editor]\r\nUndo Redo Count = 9\r\nCrash=/home/x\r\n\r\n[Warnings]\r\nKeep=1";
    {
        // The inner scope closes the file, so its content is on disk before the options are
        // loaded.
        QFile file(EditorSettingsFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(original);
    }
    LoadEditorOptions();
    frmOptions dialog(Hooks(true));
    calls_.clear();
    QString question, title;
    // Has to be set up before the click, because the click doesn't return until the message box is
    // closed.
    test::OnModal<QMessageBox>([&](QMessageBox* box) {
        question = box->text();
        title = box->windowTitle();
        box->button(QMessageBox::Cancel)->click();
    });
    dialog.buttonDefault->click();
    EXPECT_EQ(question, QStringLiteral("Are you sure you want to reset all settings back to their default values?"));
    EXPECT_EQ(title, QStringLiteral("Warning"));
    EXPECT_EQ(FileBytes(), original);
    EXPECT_TRUE(calls_.empty());
    // Refusing the question leaves the options dialog open, and the steps below go on using it.
    EXPECT_NE(dialog.result(), QDialog::Accepted);

    // A changed value makes sure that Cancel really discards an edit, not just that there was
    // nothing to write.
    dialog.txtboxOption[0]->setText(QStringLiteral("50"));
    dialog.buttonCancel->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(FileBytes(), original);
    EXPECT_TRUE(calls_.empty());
}

TEST_F(OptionsDialog, DefaultDeletesTheFileAndReloads) {
    Write("Undo Redo Count", QStringLiteral("9"));
    // Not one of the keys that OK writes, so it shows that "Default" removes the whole file and
    // not only the dialog's own settings.
    Write("Project Folder", QStringLiteral("/somewhere"));
    LoadEditorOptions();
    frmOptions dialog(Hooks(false));
    calls_.clear();
    test::OnModal<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::Ok)->click(); });
    dialog.buttonDefault->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(QFile::exists(EditorSettingsFile()));
    // Unlike OK, "Default" rebuilds the model even with no project open, since deleting the file
    // has also removed the overrides.
    EXPECT_EQ(calls_, (std::vector<std::string>{"options", "model"}));
    EXPECT_EQ(UndoRedoCount, 20);
}

TEST_F(OptionsDialog, UncheckingAQuickEventStoresItsPathAndRecheckingRemovesIt) {
    LoadEditorOptions();
    LoadModel();
    // Builds a new dialog for each step, so every step starts from what the previous OK stored and
    // from the model it rebuilt. An ASSERT that fails inside the passed function ends that
    // function only, and OK is still clicked.
    const auto open = [this](const std::function<void(QListWidget*)>& change) {
        frmOptions dialog(Hooks(true));
        QListWidget* list = dialog.listQuickEvents;
        change(list);
        dialog.buttonOK->click();
    };
    open([](QListWidget* list) {
        ASSERT_EQ(list->count(), 2) << "neither the excluded nor the unclassed node";
        EXPECT_EQ(list->item(0)->text(), ObjectModel->ItemByKey(QStringLiteral("SYSTEM.Wait"))->MAlias());
        EXPECT_EQ(list->item(0)->checkState(), Qt::Checked);
        EXPECT_EQ(list->item(1)->checkState(), Qt::Unchecked);
        list->item(0)->setCheckState(Qt::Unchecked);
    });
    // Only departures from the model's own setting are stored. Wait is "A" in the model text, so
    // unchecking it writes its path, and the rebuilt model then gives it "B".
    EXPECT_EQ(Stored("Quick Event Overrides"), QStringLiteral("SYSTEM.Wait"));
    EXPECT_EQ(ObjectModel->ItemByKey(QStringLiteral("SYSTEM.Wait"))->PNC, QStringLiteral("B")) << "rebuilt";

    open([](QListWidget* list) {
        ASSERT_EQ(list->count(), 2);
        EXPECT_EQ(list->item(0)->checkState(), Qt::Unchecked);
        list->item(0)->setCheckState(Qt::Checked);
        list->item(1)->setCheckState(Qt::Checked);
    });
    // Wait is back at its own setting and drops out, while Print, "B" in the model text, is now
    // checked and takes its place. A path in the list thus means "the opposite of the model", not
    // "unchecked".
    EXPECT_EQ(Stored("Quick Event Overrides"), QStringLiteral("SYSTEM.Print"));
    EXPECT_EQ(ObjectModel->ItemByKey(QStringLiteral("SYSTEM.Wait"))->PNC, QStringLiteral("A"));

    open([](QListWidget* list) { list->item(1)->setCheckState(Qt::Unchecked); });
    EXPECT_EQ(Stored("Quick Event Overrides"), QString());
}

TEST_F(OptionsDialog, AColourButtonTakesAChosenColourAndKeepsItsOwnOnCancel) {
    LoadEditorOptions();
    frmOptions dialog(Hooks(false));
    QPushButton* hot = dialog.buttonColor[9];
    test::OnModal<QColorDialog>([](QColorDialog* shown) {
        EXPECT_EQ(shown->currentColor(), QColor(255, 0, 0)) << "starts at the button's colour";
        shown->reject();
    });
    hot->click();
    // The rejected dialog must leave the button as it was: red, with red in the low byte.
    EXPECT_EQ(ButtonColor(hot), 0x0000FF);
    test::OnModal<QColorDialog>([](QColorDialog* shown) {
        shown->setCurrentColor(QColor(0x12, 0x34, 0x56));
        static_cast<QDialog*>(shown)->accept();
    });
    hot->click();
    // The bytes are reversed from the chosen 12 34 56, and the stored value below turns them round
    // again to 0xFF123456, now with full alpha.
    EXPECT_EQ(ButtonColor(hot), 0x563412);
    EXPECT_EQ(ButtonColor(dialog.buttonColor[8]), 0x000000) << "only that button";
    dialog.buttonOK->click();
    EXPECT_EQ(Stored("Graphical Scripter Hot Connection Color"), QString::number(Argb(0xFF123456u)));
}

TEST_F(OptionsDialog, TheBrowseButtonPutsTheChosenProgramInItsBox) {
    LoadEditorOptions();
    // The file is really created, though empty, so the file dialog finds the chosen name on disk.
    const QString program = Home() + QStringLiteral("/paint");
    {
        QFile file(program);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    frmOptions dialog(Hooks(false));
    dialog.txtboxOption[2]->setText(QStringLiteral("/kept"));
    QString title;
    test::OnModal<QFileDialog>([&](QFileDialog* shown) {
        title = shown->windowTitle();
        // In the program's own folder, whatever folder the dialog last showed.
        shown->setDirectory(Home());
        // This is the object name of the name box in Qt's own file dialog, so the test needs that
        // dialog and not the platform's native one.
        auto* edit = shown->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(edit, nullptr);
        // Clears any selected row, so that the typed name is the one the dialog returns.
        for (auto* view : shown->findChildren<QAbstractItemView*>()) view->clearSelection();
        edit->setText(program);
        // accept() is protected in QFileDialog but public in QDialog, hence the cast; the virtual
        // call still runs QFileDialog's own version.
        static_cast<QDialog*>(shown)->accept();
    });
    dialog.buttonBrowse[1]->click();
    EXPECT_EQ(title, QStringLiteral("Select Program"));
    EXPECT_EQ(dialog.txtboxOption[1]->text(), program);
    // The other program box must not change: each browse button fills the box with the same index.
    EXPECT_EQ(dialog.txtboxOption[2]->text(), QStringLiteral("/kept"));

    test::OnModal<QFileDialog>([](QFileDialog* shown) { shown->reject(); });
    dialog.buttonBrowse[2]->click();
    EXPECT_EQ(dialog.txtboxOption[2]->text(), QStringLiteral("/kept")) << "cancelling changes nothing";
    // The undo size box at index 0 has no browse button. The slot stays null to keep the indices
    // aligned, so a loop over buttonBrowse has to skip it.
    EXPECT_EQ(dialog.buttonBrowse[0], nullptr);
}

}  // namespace
}  // namespace tk
