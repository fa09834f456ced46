// "New / Open Game": the list's order and kinds, the commands' enabled
// states, entering folders, the projects folder's setting, renaming and
// deleting (with the open project closed first, the trash, and links never
// followed), the name checks, the tips shown while a project opens, the
// loader's use of the window, the test-play run and the first-run help.

#include "editor/shell/frm_open.h"

#include "editor/project/editor_paths.h"
#include "editor/project/editor_state.h"
#include "editor/project/translation.h"
#include "editor/shell/editor_globals.h"
#include "editor/shell/mdi_main.h"
#include "editor/shell/panel.h"
#include "editor/shell/upgrade_notice.h"
#include "editor_test_support.h"
#include "engine/base/settings.h"
#include "engine/io/ini.h"
#include "engine/load/globals.h"
#include "engine/session/logs.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidgetItem>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace tk {
namespace {

// Answers the modal dialogs that open one after another, in order.
class ModalScript {
public:
    // Adds a step that expects a dialog of the given type. Another type is recorded as a failure
    // and closed, since a modal dialog left open would block the test. The script itself is
    // returned, so that steps can be chained.
    template <typename Dialog>
    ModalScript& Then(std::function<void(Dialog*)> action) {
        state_->steps.push_back([action](QWidget* widget) {
            auto* dialog = qobject_cast<Dialog*>(widget);
            if (dialog == nullptr) {
                ADD_FAILURE() << "another dialog opened: " << widget->metaObject()->className();
                widget->close();
                return;
            }
            action(dialog);
        });
        return *this;
    }
    // Types the text and accepts, as OK would.
    ModalScript& Input(const QString& text) {
        return Then<QInputDialog>([text](QInputDialog* input) {
            input->setTextValue(text);
            input->accept();
        });
    }
    ModalScript& CancelInput() {
        return Then<QInputDialog>([](QInputDialog* input) { input->reject(); });
    }
    // Notes the box's text and presses the button.
    ModalScript& Box(QStringList& texts, QMessageBox::StandardButton button = QMessageBox::Ok) {
        // The text list is held by reference and must outlive the script. The real button is
        // clicked, so the code that opened the box sees the same result as after a user's choice;
        // the box must therefore have that button.
        return Then<QMessageBox>([&texts, button](QMessageBox* box) {
            texts << box->text();
            box->button(button)->click();
        });
    }
    // Call this before the click that opens the first dialog: the click returns only after the
    // dialogs are done.
    void Start() { Next(state_); }
    // True once each step has been used. Checking it catches a dialog that was expected but did
    // not open.
    bool Done() const { return state_->next == state_->steps.size(); }

private:
    // Held through a shared pointer, because a handler still waiting for a dialog may outlive the
    // script object.
    struct State {
        std::vector<std::function<void(QWidget*)>> steps;
        size_t next = 0;
    };
    static void Next(const std::shared_ptr<State>& state) {
        if (state->next == state->steps.size()) return;
        test::OnModal<QWidget>([state](QWidget* widget) {
            // The step is taken and the index moved on before it runs. With two steps, next is
            // already 1 while step 0 is working.
            auto step = state->steps[state->next++];
            // The next handler is armed before this step answers its dialog, because the answer
            // may lead straight to the next dialog.
            Next(state);
            step(widget);
        });
    }
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

// A 4 x 4 icon file of one 32-bit image: the left half transparent black,
// the right half opaque red.
QByteArray IconFile() {
    QByteArray bytes;
    // Numbers are written low byte first, as the icon format demands.
    auto put16 = [&bytes](int v) { bytes.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); };
    auto put32 = [&](int v) {
        put16(v & 0xFFFF);
        put16((v >> 16) & 0xFFFF);
    };
    // A header of 40 bytes, 64 bytes of pixels and a mask of 4 rows with 4 bytes each: 120 in all.
    const int imageSize = 40 + 4 * 4 * 4 + 4 * 4;
    // The file header: reserved, type 1 for an icon, one image.
    put16(0), put16(1), put16(1);
    // Width and height, then no palette and a reserved byte.
    bytes.append(char(4)).append(char(4)).append(char(0)).append(char(0));
    // One plane, 32 bits a pixel, the size of the image and its offset: 6 bytes of file header
    // plus 16 of this entry make 22.
    put16(1), put16(32), put32(imageSize), put32(22);
    // The bitmap header. Its height is 8 and not 4, because the icon format counts the pixel rows
    // and the mask rows together.
    put32(40), put32(4), put32(8), put16(1), put16(32);
    // The remaining 24 bytes of the 40-byte header, left at zero.
    for (int i = 0; i < 6; ++i) put32(0);
    // Icon rows are stored from the bottom up, but as the four are alike the order does not show.
    // Low byte first, 0xFFFF0000 is blue 0, green 0, red 255, alpha 255.
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) put32(column < 2 ? 0 : int(0xFFFF0000u));
    // A mask row has 4 bits but is padded to 4 bytes, hence 16.
    bytes.append(QByteArray(16, '\0'));  // the AND mask, every pixel shown
    return bytes;
}

// A panel with unsaved changes, so that closing the project asks first.
class DirtyPanel : public Panel {
public:
    using Panel::Panel;
    bool Dirty() const override { return true; }
};

// Runs the project list in a temporary home with its own projects folder, share folder and
// settings. The loader is replaced by one that takes notes, so a test sees what would be opened
// without opening it. ProjectListFolder and the open project are globals; a test that needs them
// sets them before it calls Window.
class ProjectList : public test::TemporaryHome {
protected:
    void SetUp() override {
        TemporaryHome::SetUp();
        // Clears what an earlier test left in the globals before this one's folders and settings
        // are put in place.
        Reset();
        ASSERT_TRUE(layout_.isValid());
        SetEditorShareFolder(layout_.path());
        projects_ = Home() + QStringLiteral("/projects");
        ASSERT_TRUE(QDir().mkpath(projects_));
        ASSERT_TRUE(WriteIniString(EditorSettingsFile(), QStringLiteral("Editor"), QStringLiteral("Project Folder"),
                                   projects_));
        // The tutorial has been offered: only the first-run test wants it.
        ASSERT_TRUE(WriteIniString(EditorSettingsFile(), QStringLiteral("Editor"), QStringLiteral("First"),
                                   QStringLiteral("1")));
        main_ = std::make_unique<mdiMain>();
        // Runs when a project is closed and notes which folder was open at that time. The length
        // of closes_ is therefore the number of closes.
        main_->Hooks().terminateResources = [this](int32_t) { closes_ << GameFolder; };
        main_->Hooks().initResources = [](int32_t) {};
        // A plain green icon for the main window, so that the icon test can recognise the fallback
        // by its colour.
        QPixmap green(32, 32);
        green.fill(QColor(0, 0xC0, 0));
        main_->setWindowIcon(QIcon(green));
    }
    void TearDown() override {
        // The window is a child of the main window and must be destroyed before it, or Qt would
        // delete it and window_ would do so again.
        window_.reset();
        main_.reset();
        CloseLog();
        Reset();
        SetEditorShareFolder({});
        TemporaryHome::TearDown();
    }
    static void Reset() {
        EditorStateGlobals::Reset();
        PopupChoiceGlobals::Reset();
        PanelFactories::Reset();
        SettingsGlobals::Reset();
        LoadGlobals::Reset();
        TranslationGlobals::Reset();
        ProjectListFolder.clear();
    }

    void Folder(const QString& relative) { ASSERT_TRUE(QDir().mkpath(projects_ + u'/' + relative)); }
    void File(const QString& relative, const QByteArray& bytes = "x") {
        QFile file(projects_ + u'/' + relative);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << relative.toStdString();
        file.write(bytes);
    }
    // What makes a folder a project is the marker file in it; its name may be given in another
    // letter case to test that.
    void Project(const QString& name, const char* marker = "INTRO.qst") {
        Folder(name);
        File(name + u'/' + QLatin1String(marker), QByteArray(4, '\x01'));
    }
    // Writes the tips file into the share folder, where the window looks for it.
    void Tips(const QByteArray& bytes) {
        QFile file(layout_.path() + QStringLiteral("/dyk.txt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // The window with a loader that notes what it was given and how the
    // window looked.
    frmOpen& Window(ProjectListHooks hooks = {}) {
        // A test that brings its own loader keeps it; otherwise this one is put in.
        if (!hooks.loadProject)
            hooks.loadProject = [this](bool fresh, bool autoClose, ProjectLoaderWindow& window) {
                // The folder and name are copied during the call, which proves that the window set
                // both before loading.
                loads_.push_back({fresh, autoClose, GameFolder, GameName});
                // Runs inside the load, so a test can look at the window in its busy state.
                if (onLoad_) onLoad_(window);
            };
        // The new window is built before the previous one is destroyed. References from an earlier
        // call to Window are invalid afterwards.
        window_ = std::make_unique<frmOpen>(*main_, std::move(hooks), main_.get());
        return *window_;
    }
    QStringList Names() const {
        QStringList names;
        for (const ProjectEntry& entry : window_->Entries()) names << entry.name;
        return names;
    }
    QStringList ItemTexts() const {
        QStringList texts;
        for (int i = 0; i < window_->listProjects->count(); ++i) texts << window_->listProjects->item(i)->text();
        return texts;
    }
    void Select(const QString& name) {
        // An entry's place in the list of names is also its row, which the first test checks.
        const auto found = Names().indexOf(name);
        ASSERT_GE(found, 0) << name.toStdString();
        window_->listProjects->setCurrentRow(int(found));
    }
    // Open, Play, Rename, Delete.
    std::vector<bool> CommandsEnabled() const {
        return {window_->buttonOK->isEnabled(), window_->buttonTest->isEnabled(), window_->buttonRename->isEnabled(),
                window_->buttonDelete->isEnabled()};
    }
    QImage ItemPicture(const QString& name) const {
        const auto row = Names().indexOf(name);
        // Scaled to 32 by 32 and brought to one pixel format, so that single pixels can be
        // compared with exact colours.
        return window_->listProjects->item(int(row))->icon().pixmap(QSize(32, 32)).toImage().convertToFormat(
            QImage::Format_ARGB32);
    }
    QString Setting(const QString& key) const {
        // The default "(none)" tells a missing key from one that is written but empty.
        return ReadIniString(EditorSettingsFile(), QStringLiteral("Editor"), key, QStringLiteral("(none)"));
    }

    // What the window handed over at one load, with the open project as it was at that moment.
    struct Load {
        bool newFromTemplate;
        bool autoClose;
        QString folder;
        QString name;
    };

    QTemporaryDir layout_;
    QString projects_;
    std::unique_ptr<mdiMain> main_;
    std::unique_ptr<frmOpen> window_;
    std::vector<Load> loads_;
    std::function<void(ProjectLoaderWindow&)> onLoad_;
    QStringList closes_;
};

TEST_F(ProjectList, ListsTheWayUpThenFoldersThenProjectsWhateverTheMarkersCase) {
    // A and B carry the marker in different letter cases, and both must count as projects.
    Project(QStringLiteral("Sub/A"), "INTRO.QST");
    Folder(QStringLiteral("Sub/X"));
    File(QStringLiteral("Sub/X/notes.txt"));
    Project(QStringLiteral("Sub/B"), "intro.Qst");
    Folder(QStringLiteral("Sub/Y"));
    Folder(QStringLiteral("Sub/Y/Deeper"));
    Folder(QStringLiteral("Sub/Z"));
    // The marker's name with something after it is not a marker, so Z stays a plain folder.
    File(QStringLiteral("Sub/Z/intro.qst.bak"));
    // The folder shown is kept relative to the projects folder, with a leading slash. An empty
    // string is the top.
    ProjectListFolder = QStringLiteral("/Sub");
    frmOpen& window = Window();

    // The way up comes first, then folders, then projects, so X, Y and Z stand before A and B.
    EXPECT_EQ(Names(), (QStringList{"..", "X", "Y", "Z", "A", "B"}));
    EXPECT_EQ(ItemTexts(), Names()) << "item n shows entry n";
    std::vector<bool> folders;
    for (const ProjectEntry& entry : window.Entries()) folders.push_back(entry.isFolder);
    EXPECT_EQ(folders, (std::vector<bool>{true, true, true, true, false, false}));
    EXPECT_EQ(window.txtboxFolder->text(), projects_ + QStringLiteral("/Sub"));
    EXPECT_EQ(CommandsEnabled(), (std::vector<bool>{false, false, false, false})) << "nothing selected yet";

    // A folder added later goes after the last folder and before the
    // projects; a name already listed is not added twice.
    window.AddFolderEntry(QStringLiteral("W"));
    window.AddFolderEntry(QStringLiteral("X"));
    // W lands behind Z, not in alphabetical order, and X appears once.
    EXPECT_EQ(Names(), (QStringList{"..", "X", "Y", "Z", "W", "A", "B"}));
    EXPECT_EQ(ItemTexts(), Names());

    // At the top there is no way up.
    ProjectListFolder.clear();
    window.RefreshProjectList();
    // Sub holds projects but no marker of its own, so it is a folder here.
    EXPECT_EQ(Names(), (QStringList{"Sub"}));
}

TEST_F(ProjectList, TheWayUpAndPlainFoldersOfferOnlyWhatTheyCanDo) {
    Project(QStringLiteral("Sub/Game"));
    Folder(QStringLiteral("Sub/Stuff"));
    ProjectListFolder = QStringLiteral("/Sub");
    Window();
    // The way up can be entered and nothing more, a plain folder can also be renamed and deleted,
    // and a project can be played as well.
    const struct {
        const char* name;
        std::vector<bool> enabled;  // Open, Play, Rename, Delete
    } cases[] = {
        {"..", {true, false, false, false}},
        {"Stuff", {true, false, true, true}},
        {"Game", {true, true, true, true}},
    };
    for (const auto& c : cases) {
        Select(QLatin1String(c.name));
        EXPECT_EQ(CommandsEnabled(), c.enabled) << c.name;
    }
}

TEST_F(ProjectList, OpenEntersAFolderAndTheWayUpLeavesIt) {
    Folder(QStringLiteral("Sub/Inner/Deep"));
    ProjectListFolder = QStringLiteral("/Sub");
    frmOpen& window = Window();
    Select(QStringLiteral("Inner"));
    window.buttonOK->click();
    EXPECT_EQ(ProjectListFolder, QStringLiteral("/Sub/Inner"));
    EXPECT_EQ(Names(), (QStringList{"..", "Deep"}));
    // Entering a folder fills the list anew without a selection, so the commands are disabled
    // again.
    EXPECT_EQ(CommandsEnabled(), (std::vector<bool>{false, false, false, false}));
    // Two steps up: from /Sub/Inner to /Sub, then to the top, where the string is empty.
    Select(QStringLiteral(".."));
    window.buttonOK->click();
    Select(QStringLiteral(".."));
    window.buttonOK->click();
    EXPECT_EQ(ProjectListFolder, QString());
    EXPECT_EQ(Names(), (QStringList{"Sub"}));
    EXPECT_TRUE(loads_.empty()) << "folders are never loaded";
}

TEST_F(ProjectList, BrowseDefaultRemovesTheSettingAndBrowseWritesTheChosenFolder) {
    Folder(QStringLiteral("Sub"));
    const QString other = Home() + QStringLiteral("/elsewhere");
    ASSERT_TRUE(QDir().mkpath(other + QStringLiteral("/Chosen")));
    // The hook reads this through a reference, so the test can change the picker's answer between
    // two uses.
    QString picked = other;
    ProjectListHooks hooks;
    hooks.pickFolder = [&picked](QWidget*, const QString& title) {
        EXPECT_EQ(title, QStringLiteral("Select Folder"));
        return picked;
    };
    // Starts inside a folder, to show that choosing another projects folder goes back to the top.
    ProjectListFolder = QStringLiteral("/Sub");
    frmOpen& window = Window(hooks);
    // Chooses the pop-up's item, or dismisses it for -1.
    auto browse = [&window](int item) {
        // The menu blocks the click with its own event loop, so it has to be handled by a timer
        // started beforehand.
        QTimer::singleShot(20, [item] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            EXPECT_EQ(menu->objectName(), QStringLiteral("mnuFolder"));
            // Item 0 returns to the default folder and item 1 opens the picker.
            if (item >= 0) menu->actions()[item]->trigger();
            menu->close();
        });
        window.buttonBrowse->click();
    };

    browse(1);
    EXPECT_EQ(Setting(QStringLiteral("Project Folder")), other);
    EXPECT_EQ(ProjectListFolder, QString());
    EXPECT_EQ(Names(), (QStringList{"Chosen"}));

    // An empty path is the answer of a cancelled picker and must leave the setting alone.
    picked.clear();  // the picker cancelled
    browse(1);
    EXPECT_EQ(Setting(QStringLiteral("Project Folder")), other);
    // Dismissing the menu without a choice changes nothing either.
    browse(-1);
    EXPECT_EQ(Setting(QStringLiteral("Project Folder")), other);

    browse(0);
    QFile settings(EditorSettingsFile());
    // The file is searched directly, because a key set to nothing would still appear in its text.
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    EXPECT_FALSE(settings.readAll().contains("Project Folder")) << "the key is gone, not set empty";
    EXPECT_EQ(window.txtboxFolder->text(), GetProjectsFolder());
    EXPECT_NE(window.txtboxFolder->text(), other);
    EXPECT_TRUE(Names().isEmpty());
}

TEST_F(ProjectList, RenamingTheOpenProjectClosesItFirstAndAnotherLeavesItOpen) {
    Project(QStringLiteral("Open Game"));
    Project(QStringLiteral("Other"));
    GameFolder = projects_ + QStringLiteral("/Open Game");
    GameName = QStringLiteral("Open Game");
    frmOpen& window = Window();

    QStringList boxes;
    Select(QStringLiteral("Other"));
    ModalScript other;
    // Renaming asks for the name and then shows a box with the old and the new path. Other is not
    // the open project, so no close may happen.
    other.Input(QStringLiteral("Renamed Other")).Box(boxes).Start();
    window.buttonRename->click();
    EXPECT_TRUE(other.Done());
    EXPECT_TRUE(closes_.isEmpty()) << "the open project stays open";
    EXPECT_EQ(boxes,
              (QStringList{projects_ + QStringLiteral("/Other\n") + projects_ + QStringLiteral("/Renamed Other")}));
    EXPECT_TRUE(QDir(projects_ + QStringLiteral("/Renamed Other")).exists());

    Select(QStringLiteral("Open Game"));
    bool closedBeforeAsked = false;
    ModalScript open;
    open.Then<QInputDialog>([&](QInputDialog* input) {
            // Looks at the closes while the name is being asked for: the project must already be
            // closed, so that no open project loses its folder.
            closedBeforeAsked = closes_.size() == 1;
            EXPECT_EQ(input->textValue(), QStringLiteral("Open Game")) << "the old name is offered";
            input->setTextValue(QStringLiteral("New Name"));
            input->accept();
        })
        .Box(boxes)
        .Start();
    window.buttonRename->click();
    EXPECT_TRUE(open.Done());
    EXPECT_TRUE(closedBeforeAsked);
    // No panel is shown once the project is closed.
    EXPECT_EQ(PanelKind, 0);
    EXPECT_EQ(GameFolder, QString()) << "no project is open";
    EXPECT_EQ(GameName, QString());
    EXPECT_TRUE(QDir(projects_ + QStringLiteral("/New Name")).exists());
    EXPECT_FALSE(QDir(projects_ + QStringLiteral("/Open Game")).exists());
    // The list was read again after the rename, with the new names in order.
    EXPECT_EQ(Names(), (QStringList{"New Name", "Renamed Other"}));
}

TEST_F(ProjectList, AFailedRenameIsReported) {
    Project(QStringLiteral("Game"));
    frmOpen& window = Window();
    Select(QStringLiteral("Game"));
    QStringList boxes;
    ModalScript script;
    // Three dialogs are expected: the name, the box with both paths and then the box that reports
    // the failure.
    script
        .Then<QInputDialog>([this](QInputDialog* input) {
            // The folder goes away while the name is asked for.
            EXPECT_TRUE(QDir(projects_ + QStringLiteral("/Game")).removeRecursively());
            input->setTextValue(QStringLiteral("Later"));
            input->accept();
        })
        .Box(boxes)
        .Box(boxes)
        .Start();
    window.buttonRename->click();
    ASSERT_TRUE(script.Done());
    // Ends the test if a box is missing, since the second one is read next.
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_TRUE(boxes[1].startsWith(QStringLiteral("Could not rename "))) << boxes[1].toStdString();
    EXPECT_FALSE(QDir(projects_ + QStringLiteral("/Later")).exists());
}

TEST_F(ProjectList, NewFolderAsksAgainUntilTheNameIsAcceptedOrCancelled) {
    Folder(QStringLiteral("Taken"));
    frmOpen& window = Window();
    QStringList boxes;
    ModalScript script;
    // After each refused name the question must come again. "taken" collides with Taken despite
    // its letter case, "-rf" starts with a dash, and the tab counts as a special character like
    // the bar.
    script.Input(QStringLiteral("bad|name"))
        .Box(boxes)
        .Input(QStringLiteral("taken"))
        .Box(boxes)
        .Input(QStringLiteral("-rf"))
        .Box(boxes)
        .Input(QStringLiteral("tab\there"))
        .Box(boxes)
        .Input(QStringLiteral("Good One"))
        .Start();
    window.buttonFolder->click();
    // Shows that the dialogs came in exactly this order, up to the accepted name.
    ASSERT_TRUE(script.Done());
    EXPECT_EQ(boxes, (QStringList{"Invalid folder name containing special characters.", "The folder already exsists.",
                                  "The folder name cannot begin with \"-\".",
                                  "Invalid folder name containing special characters."}));
    EXPECT_TRUE(QDir(projects_ + QStringLiteral("/Good One")).exists());
    EXPECT_EQ(Names(), (QStringList{"Good One", "Taken"}));

    ModalScript cancel;
    // Cancelling after a refusal ends the questions without making a folder.
    cancel.Input(QStringLiteral("-x")).Box(boxes).CancelInput().Start();
    window.buttonFolder->click();
    EXPECT_TRUE(cancel.Done());
    // Still Taken and Good One, and nothing else.
    EXPECT_EQ(QDir(projects_).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 2);
}

TEST_F(ProjectList, ARenameAnswerIsCheckedLikeANewFolder) {
    Project(QStringLiteral("Game"));
    frmOpen& window = Window();
    Select(QStringLiteral("Game"));
    QStringList boxes;
    ModalScript script;
    // The same check as for a new folder, but the message speaks of a game name.
    script.Input(QStringLiteral("--help")).Box(boxes).CancelInput().Start();
    window.buttonRename->click();
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(boxes, (QStringList{"The game name cannot begin with \"-\"."}));
    EXPECT_TRUE(QDir(projects_ + QStringLiteral("/Game")).exists());
}

TEST_F(ProjectList, DeleteMovesToTheTrashAfterAskingAndTheOpenProjectIsClosedFirst) {
    const QString data = Home() + QStringLiteral("/data");
    const QByteArray oldData = qgetenv("XDG_DATA_HOME");
    // On Linux the trash lies under this folder, so the deleted project goes to a place inside the
    // temporary home and not to the user's own trash. The old value is put back at the end.
    qputenv("XDG_DATA_HOME", data.toUtf8());
    Project(QStringLiteral("Doomed"));
    Project(QStringLiteral("Kept"));
    GameFolder = projects_ + QStringLiteral("/Doomed");
    frmOpen& window = Window();
    QStringList boxes;

    Select(QStringLiteral("Kept"));
    ModalScript no;
    // Answers the question with No, after which the folder must remain and nothing may be closed.
    no.Box(boxes, QMessageBox::No).Start();
    window.buttonDelete->click();
    EXPECT_TRUE(no.Done());
    EXPECT_TRUE(QDir(projects_ + QStringLiteral("/Kept")).exists()) << "No keeps it";
    EXPECT_TRUE(closes_.isEmpty());

    Select(QStringLiteral("Doomed"));
    ModalScript yes;
    yes.Box(boxes, QMessageBox::Yes).Start();
    window.buttonDelete->click();
    EXPECT_TRUE(yes.Done());
    // Kept was not the open project and Doomed was, so there is one close in all.
    EXPECT_EQ(closes_.size(), 1) << "the open project was closed";
    EXPECT_FALSE(QDir(projects_ + QStringLiteral("/Doomed")).exists());
    // The project's files must be found in the trash, which tells moving from deleting.
    EXPECT_TRUE(QFile::exists(data + QStringLiteral("/Trash/files/Doomed/INTRO.qst"))) << "it is in the trash";
    EXPECT_EQ(Names(), (QStringList{"Kept"}));
    qputenv("XDG_DATA_HOME", oldData);
}

TEST_F(ProjectList, WithoutATrashDeleteAsksAgainAndNeverFollowsALink) {
    const QString outside = Home() + QStringLiteral("/outside");
    ASSERT_TRUE(QDir().mkpath(outside + QStringLiteral("/inner")));
    QFile precious(outside + QStringLiteral("/inner/precious.txt"));
    ASSERT_TRUE(precious.open(QIODevice::WriteOnly));
    precious.close();
    // A marker in the target makes Linked a project, which is why it is listed after Game and not
    // before it as a folder would be.
    QFile(outside + QStringLiteral("/INTRO.qst")).open(QIODevice::WriteOnly);
    Project(QStringLiteral("Game"));
    Folder(QStringLiteral("Game/Maps"));
    // A hidden file must be removed too, or the folder could not be emptied and deleted.
    File(QStringLiteral("Game/Maps/.hidden"));
    // Three kinds of link lie inside the project: to a folder, to a file and to nothing. Deleting
    // must remove the links themselves and leave their targets.
    ASSERT_TRUE(QFile::link(outside, projects_ + QStringLiteral("/Game/Maps/link")));
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("/inner/precious.txt"), projects_ + QStringLiteral("/Game/file")));
    // Qt's exists() follows links and answers false for this one, though the link is there and has
    // to be removed.
    ASSERT_TRUE(QFile::link(Home() + QStringLiteral("/gone"), projects_ + QStringLiteral("/Game/broken")));
    ASSERT_TRUE(QFile::link(outside, projects_ + QStringLiteral("/Linked")));
    ProjectListHooks hooks;
    QStringList trashed;
    hooks.moveToTrash = [&trashed](const QString& path) {
        trashed << path;
        // False reports that there is no trash, which leads to the second question about deleting
        // for good.
        return false;
    };
    frmOpen& window = Window(hooks);
    ASSERT_EQ(Names(), (QStringList{"Game", "Linked"}));
    QStringList boxes;

    Select(QStringLiteral("Game"));
    ModalScript keep;
    // Yes to the trash, then No to deleting for good.
    keep.Box(boxes, QMessageBox::Yes).Box(boxes, QMessageBox::No).Start();
    window.buttonDelete->click();
    EXPECT_TRUE(keep.Done());
    EXPECT_TRUE(QFile::exists(projects_ + QStringLiteral("/Game/INTRO.qst"))) << "No at the second question keeps it";
    // The trash was tried once, with the project's full path, before the second question.
    EXPECT_EQ(trashed, (QStringList{projects_ + QStringLiteral("/Game")}));

    Select(QStringLiteral("Game"));
    ModalScript gone;
    gone.Box(boxes, QMessageBox::Yes).Box(boxes, QMessageBox::Yes).Start();
    window.buttonDelete->click();
    EXPECT_TRUE(gone.Done());
    EXPECT_FALSE(QFileInfo::exists(projects_ + QStringLiteral("/Game")));
    // The folder is gone with its links, and the file they led to is still there.
    EXPECT_TRUE(QFile::exists(outside + QStringLiteral("/inner/precious.txt")));

    // A listed folder that is itself a link: the link goes, not its target.
    Select(QStringLiteral("Linked"));
    ModalScript link;
    link.Box(boxes, QMessageBox::Yes).Box(boxes, QMessageBox::Yes).Start();
    window.buttonDelete->click();
    EXPECT_TRUE(link.Done());
    // Looks at the link itself, whereas the two checks below look at what it pointed to.
    EXPECT_FALSE(QFileInfo(projects_ + QStringLiteral("/Linked")).isSymLink());
    EXPECT_TRUE(QFile::exists(outside + QStringLiteral("/INTRO.qst")));
    EXPECT_TRUE(QFile::exists(outside + QStringLiteral("/inner/precious.txt")));
    EXPECT_TRUE(Names().isEmpty());
    // Three deletions with two questions each. The second box of the first deletion must give the
    // reason for asking again.
    ASSERT_EQ(boxes.size(), 6);
    EXPECT_TRUE(boxes[1].contains(QStringLiteral("cannot be moved to the trash"))) << boxes[1].toStdString();
}

TEST_F(ProjectList, OpeningShowsARandomTipAndLoadsWithTheAutoCloseChoice) {
    Project(QStringLiteral("Game"));
    bool tipShownWhileLoading = false;
    // The tip area is looked at from inside the load, when the user would be reading it.
    onLoad_ = [this, &tipShownWhileLoading](ProjectLoaderWindow&) {
        tipShownWhileLoading = window_->picTip->isVisible();
    };
    // An empty file holds no tips, but a file with one line break holds one tip that is empty. The
    // info text is therefore shown for the second and not for the first. "Save often.\r\n" must
    // lose its line end.
    const struct {
        const char* what;
        const char* tips;  // null: no tips file
        const char* tipClose;
        const char* shown;
        bool infoShown;
        bool autoClose;
    } cases[] = {
        {"no tips file", nullptr, "0", "", false, false},
        {"an empty tips file", "", "0", "", false, false},
        {"one tip", "Save often.\r\n", "0", "Save often.", true, false},
        {"one empty line", "\r\n", "0", "", true, false},
        {"auto-close", "Save often.", "1", "Save often.", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the file of the previous case, so that a null entry really means no file.
        QFile::remove(layout_.path() + QStringLiteral("/dyk.txt"));
        if (c.tips) Tips(c.tips);
        WriteIniString(EditorSettingsFile(), QStringLiteral("Editor"), QStringLiteral("TipClose"),
                       QLatin1String(c.tipClose));
        loads_.clear();
        // A new window for each case, built after its tips and setting are written.
        frmOpen& window = Window();
        // Qt reports a control as visible only when its window is shown too, so the visibility
        // checks need this.
        window.show();
        Select(QStringLiteral("Game"));
        window.buttonOK->click();
        ASSERT_EQ(loads_.size(), 1u);
        EXPECT_FALSE(loads_[0].newFromTemplate);
        EXPECT_EQ(loads_[0].autoClose, c.autoClose);
        EXPECT_EQ(loads_[0].folder, projects_ + QStringLiteral("/Game"));
        EXPECT_EQ(loads_[0].name, QStringLiteral("Game"));
        EXPECT_TRUE(tipShownWhileLoading);
        EXPECT_EQ(window.txtTip->text(), QLatin1String(c.shown));
        EXPECT_EQ(window.txtInfo->isVisible(), c.infoShown);
        // With auto-close there is nothing to close by hand, so the box and the button are hidden.
        EXPECT_EQ(window.checkTipClose->isVisible(), !c.autoClose);
        EXPECT_EQ(window.buttonClose->isVisible(), !c.autoClose);
        EXPECT_EQ(window.checkTipClose->isChecked(), c.autoClose);
    }
}

TEST_F(ProjectList, CancellingTheSaveQuestionLeavesTheEditorAndTheWindowAsTheyWere) {
    // Registered before a node is selected, so that the panel then made is one with unsaved
    // changes.
    for (int32_t kind : {2, 4, 12, 16, 18, 20, 25, 26})
        PanelFactories::Register(kind, [](mdiMain&, QWidget* parent) { return new DirtyPanel(parent); });
    QTreeWidgetItem* root = main_->AddNode(nullptr, QStringLiteral("project"), QStringLiteral("Quest"),
                                           QStringLiteral("project"));
    QTreeWidgetItem* general =
        main_->AddNode(root, QStringLiteral("general"), QStringLiteral("General"), QStringLiteral("general"));
    main_->SelectNode(general, true);
    // Remembered to show later that cancelling did not change the panel.
    const int32_t shownKind = PanelKind;
    ASSERT_NE(main_->ActivePanel(), nullptr);
    Project(QStringLiteral("Game"));
    Project(QStringLiteral("Open"));
    GameFolder = projects_ + QStringLiteral("/Open");
    GameName = QStringLiteral("Open");
    frmOpen& window = Window();
    window.show();
    // Open and Play work on another project and still have to close the open one first. Rename and
    // Delete ask for that when their target is the open project itself, hence the entry "Open".
    const struct {
        const char* entry;
        QPushButton* button;
        const char* action;
    } cases[] = {
        {"Game", window.buttonOK, "closing"},
        {"Game", window.buttonTest, "playing"},
        {"Open", window.buttonRename, "renaming"},
        {"Open", window.buttonDelete, "deleting"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        Select(QLatin1String(c.entry));
        QStringList boxes;
        ModalScript script;
        // Cancel at the save question must stop the command, with no further dialog.
        script.Box(boxes, QMessageBox::Cancel).Start();
        c.button->click();
        EXPECT_TRUE(script.Done());
        ASSERT_EQ(boxes.size(), 1);
        // The question ends with the command's own word, for example " before renaming?".
        EXPECT_TRUE(boxes[0].endsWith(QStringLiteral(" before ") + QLatin1String(c.action) + u'?'))
            << boxes[0].toStdString();
        // Nothing was loaded or closed, and the open project, panel and list are as before. The
        // cases can therefore share one window.
        EXPECT_TRUE(loads_.empty());
        EXPECT_TRUE(closes_.isEmpty());
        EXPECT_EQ(GameFolder, projects_ + QStringLiteral("/Open"));
        EXPECT_EQ(GameName, QStringLiteral("Open"));
        EXPECT_EQ(PanelKind, shownKind);
        EXPECT_FALSE(window.picTip->isVisible());
        EXPECT_TRUE(window.listProjects->isVisible());
        EXPECT_EQ(Names(), (QStringList{"Game", "Open"}));
    }
}

TEST_F(ProjectList, TheAutoCloseBoxWritesItsSettingAtOnce) {
    frmOpen& window = Window();
    window.show();
    // Shown by hand, as no project is being loaded in this test.
    window.picTip->show();
    window.checkTipClose->click();
    EXPECT_EQ(Setting(QStringLiteral("TipClose")), QStringLiteral("1"));
    // The second click writes "0" and does not remove the key, which would read as "(none)".
    window.checkTipClose->click();
    EXPECT_EQ(Setting(QStringLiteral("TipClose")), QStringLiteral("0"));
}

TEST_F(ProjectList, TheLoaderDrivesTheWindowsControlsAndAFailureBringsThemBack) {
    Project(QStringLiteral("Game"));
    std::vector<bool> busyShown;
    int progressValue = -1;
    // Uses window_ and not a local reference, because the window is made after this function; by
    // the time a load runs, the pointer is set.
    onLoad_ = [&](ProjectLoaderWindow& loader) {
        // Ten controls are looked at in the busy state, then the progress bar as the eleventh.
        loader.BeginBusy();
        for (QWidget* control : {(QWidget*)window_->buttonOK, (QWidget*)window_->buttonTest,
                                 (QWidget*)window_->buttonRename, (QWidget*)window_->buttonDelete,
                                 (QWidget*)window_->buttonCancel, (QWidget*)window_->buttonNew,
                                 (QWidget*)window_->buttonFolder, (QWidget*)window_->listProjects,
                                 (QWidget*)window_->txtboxFolder, (QWidget*)window_->buttonBrowse})
            busyShown.push_back(control->isVisible());
        busyShown.push_back(window_->progress->isVisible());
        loader.SetProgress(3, 4);
        // Taken as a share of the maximum, so the test does not depend on the bar's range: 3 of 4
        // is 75 percent.
        progressValue = window_->progress->value() * 100 / window_->progress->maximum();
        QStringList boxes;
        ModalScript box;
        // Armed here, inside the load, because ShowMessage blocks until its box is answered.
        box.Box(boxes).Start();
        loader.ShowMessage(QStringLiteral("Broken"), QStringLiteral("Error"), MessageIcon::Error);
        EXPECT_EQ(boxes, (QStringList{"Broken"}));
        loader.RestoreControls();
    };
    frmOpen& window = Window();
    window.show();
    Select(QStringLiteral("Game"));
    window.buttonOK->click();
    ASSERT_EQ(loads_.size(), 1u);
    // Ten hidden controls followed by the visible bar, in the order in which they were noted.
    std::vector<bool> expected(10, false);
    expected.push_back(true);  // the progress bar
    EXPECT_EQ(busyShown, expected);
    EXPECT_EQ(progressValue, 75);
    for (QWidget* control : {(QWidget*)window.buttonOK, (QWidget*)window.buttonCancel, (QWidget*)window.listProjects,
                             (QWidget*)window.txtboxFolder, (QWidget*)window.buttonBrowse})
        EXPECT_TRUE(control->isVisible()) << control->objectName().toStdString();
    EXPECT_FALSE(window.progress->isVisible());
    EXPECT_FALSE(window.picTip->isVisible());
    // No waiting cursor may be left behind after the controls are restored.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(window.isVisible());
}

TEST_F(ProjectList, ProjectIconsAreKeyedOnTheListsBackgroundAndABadOneGivesTheMainIcon) {
    Project(QStringLiteral("Drawn"));
    // The letter case of the icon's name must not matter either.
    File(QStringLiteral("Drawn/Icon.ICO"), IconFile());
    Project(QStringLiteral("Broken"));
    // The start is a valid icon header that promises one image, but what follows is no image. The
    // length is given because the bytes contain zeros, at which a plain string would end.
    File(QStringLiteral("Broken/icon.ico"), QByteArray("\0\0\1\0\1\0garbage", 14));
    Project(QStringLiteral("Plain"));
    Folder(QStringLiteral("Folder"));
    test::ModalGuard guard;
    frmOpen& window = Window();
    // The entries below are read by index, so the order is made certain first: Broken is 1 and
    // Drawn is 2.
    ASSERT_EQ(Names(), (QStringList{"Folder", "Broken", "Drawn", "Plain"}));
    const QRgb background = window.listProjects->palette().color(QPalette::Base).rgb();
    const QRgb mainIcon = qRgb(0, 0xC0, 0);

    const QImage drawn = ItemPicture(QStringLiteral("Drawn"));
    ASSERT_EQ(drawn.size(), QSize(32, 32));
    // A pixel of the 4 by 4 icon covers 8 by 8 here, so (0, 0) lies in the transparent left half
    // and (31, 31) in the red right half.
    EXPECT_EQ(drawn.pixel(0, 0), background) << "transparent black takes the background";
    EXPECT_EQ(drawn.pixel(31, 31), qRgb(0xFF, 0, 0)) << "other pixels keep theirs";
    EXPECT_FALSE(window.Entries()[2].icon.tgPicture.empty());

    // The icon that cannot be read leaves an empty picture, and the list shows the main window's
    // green icon in its place.
    EXPECT_TRUE(window.Entries()[1].icon.tgPicture.empty());
    EXPECT_EQ(ItemPicture(QStringLiteral("Broken")).pixel(16, 16), mainIcon);
    EXPECT_EQ(ItemPicture(QStringLiteral("Plain")).pixel(16, 16), mainIcon);

    // The folder picture: its magenta becomes the background, so none is left.
    const QImage folder = ItemPicture(QStringLiteral("Folder"));
    EXPECT_EQ(folder.pixel(0, 0), background);
    bool magenta = false, other = false;
    // The whole picture is searched: no magenta pixel may be left, and at least one must differ
    // from the background, as a blank picture would also pass the first check.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            magenta = magenta || folder.pixel(x, y) == 0xFFFF00FFu;
            other = other || folder.pixel(x, y) != background;
        }
    EXPECT_FALSE(magenta);
    EXPECT_TRUE(other) << "the folder itself is drawn";
    EXPECT_EQ(guard.Shown(), 0) << "no box for a bad icon";
}

TEST_F(ProjectList, PlayRunsTheWholeGameAndOffersTheBugReportAfterACrash) {
    Project(QStringLiteral("Game"));
    Folder(QStringLiteral("Stuff"));
    const QString engine = Home() + QStringLiteral("/engine.sh");
    QFile script(engine);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > \"$HOME/played.txt\"\n"
                 "printf '[Debug]\\r\\nCrash=1\\r\\n' > \"${1}SETTINGS.INI\"\n");
    script.close();
    // A script needs the execute permission before it can be started.
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ProjectListHooks hooks;
    hooks.testPlayProgram = engine;
    std::vector<QWidget*> reports;
    hooks.bugReport = [&reports](QWidget* owner) { reports.push_back(owner); };
    GameFolder = projects_ + QStringLiteral("/Game");
    // Left over from testing a single map. It must be emptied, so that Play runs the whole game.
    WriteIniString(EditorSettingsFile(), QStringLiteral("Editor"), QStringLiteral("Test"), QStringLiteral("map"));
    frmOpen& window = Window(hooks);
    window.show();

    Select(QStringLiteral("Stuff"));
    EXPECT_FALSE(window.buttonTest->isEnabled());
    Select(QStringLiteral("Game"));
    QStringList boxes;
    ModalScript no;
    // The crash is found after the program ends, and the offer of a report is declined.
    no.Box(boxes, QMessageBox::No).Start();
    window.buttonTest->click();
    EXPECT_TRUE(no.Done());
    QFile played(Home() + QStringLiteral("/played.txt"));
    ASSERT_TRUE(played.open(QIODevice::ReadOnly));
    // One argument: the project's folder with its closing slash.
    EXPECT_EQ(QString::fromUtf8(played.readAll()), QStringLiteral("1|") + projects_ + QStringLiteral("/Game/"));
    EXPECT_EQ(Setting(QStringLiteral("Test")), QString()) << "written empty before the test";
    EXPECT_EQ(closes_.size(), 1) << "the open project is closed before playing";
    EXPECT_EQ(GameFolder, QString());
    EXPECT_EQ(boxes, (QStringList{"As the game has crashed, would you like to submit your project for diagnosis so it "
                                  "can eventually be fixed?"}));
    EXPECT_TRUE(reports.empty());
    // The window can be used again once the game has ended.
    EXPECT_TRUE(window.isEnabled());

    ModalScript yes;
    yes.Box(boxes, QMessageBox::Yes).Start();
    // The same run once more, now accepting the offer.
    window.buttonTest->click();
    EXPECT_TRUE(yes.Done());
    // One report, with this window as its owner; the declined offer added none.
    EXPECT_EQ(reports, (std::vector<QWidget*>{&window}));

    // A program that cannot be started says so.
    hooks.testPlayProgram = Home() + QStringLiteral("/missing");
    // Replaces the window, so the earlier reference must not be used from here on.
    frmOpen& missing = Window(hooks);
    Select(QStringLiteral("Game"));
    ModalScript error;
    error.Box(boxes).Start();
    missing.buttonTest->click();
    EXPECT_TRUE(error.Done());
    EXPECT_TRUE(boxes.last().startsWith(QStringLiteral("Could not start the test-play engine")));
}

TEST_F(ProjectList, TheLoadersWindowCallsReachTheNoticeAndTheStartPage) {
    QStringList events;
    auto* page = new QWidget;
    // The main window is given the page and a callback that is told when the browser part is shown
    // or hidden.
    main_->SetStartPage(page, [&events](bool visible) { events << (visible ? "browser on" : "browser off"); });
    main_->Hooks().resetDeviceToStartPage = [&events] { events << "device"; };
    main_->show();
    frmOpen& window = Window();
    // The browser has to be hidden before the device is pointed at the start page, while the page
    // itself stays visible.
    window.PrepareRenderTarget();
    EXPECT_EQ(events, (QStringList{"browser off", "device"}));
    EXPECT_TRUE(page->isVisible());

    // The notice belongs to the list window, and its OK or Cancel becomes the result, true or
    // false.
    for (const bool accept : {true, false}) {
        QWidget* owner = &window;
        test::OnModal<frmHelpNew>([accept, owner](frmHelpNew* notice) {
            EXPECT_EQ(notice->parentWidget(), owner);
            (accept ? notice->cmdOK : notice->cmdCancel)->click();
        });
        EXPECT_EQ(window.ShowWhatsNew(), accept);
    }
}

TEST_F(ProjectList, HelpForBeginnersPopsUpTheHelpMenuBelowTheButton) {
    frmOpen& window = Window();
    window.show();
    QMenu* shown = nullptr;
    // Runs inside the menu's own event loop. Closing the menu lets the click below return, and the
    // pointer stays null if no menu came up.
    QTimer::singleShot(20, [&shown] {
        shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (shown) shown->close();
    });
    window.buttonTutorial->click();
    EXPECT_EQ(shown, main_->mnuHelp);
}

TEST_F(ProjectList, TheWindowIsTranslatedWhenItLoads) {
    const QString file = layout_.path() + QStringLiteral("/de.txt");
    QFile language(file);
    ASSERT_TRUE(language.open(QIODevice::WriteOnly));
    // A line holds a key, a colon and the text. The window's title has the window's own key, and a
    // control adds its name to that.
    language.write("windows.frmOpen:Neues / Offenes Spiel\r\nwindows.frmOpen.buttonOK:Öffnen\r\n"
                   "windows.frmOpen.checkTipClose:Automatisch schließen\r\n");
    language.close();
    // Loaded before the window is made, since the texts are put in when it is built.
    LoadTranslation(file);
    frmOpen& window = Window();
    // Dropping the translation now shows that the window keeps its texts and does not look them up
    // later.
    TranslationGlobals::Reset();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Neues / Offenes Spiel"));
    EXPECT_EQ(window.buttonOK->text(), QStringLiteral("Öffnen"));
    EXPECT_EQ(window.checkTipClose->text(), QStringLiteral("Automatisch schließen"));
    EXPECT_EQ(window.buttonTest->text(), QStringLiteral("Play")) << "no translation: the designed text";
}

TEST_F(ProjectList, TheFirstShowingOffersTheTutorialOnce) {
    // Undoes the fixture's setting, so that this counts as the first run.
    ASSERT_TRUE(WriteIniString(EditorSettingsFile(), QStringLiteral("Editor"), QStringLiteral("First"),
                               QStringLiteral("0")));
    int offered = 0;
    // Counts how often the beginner's help is triggered on the main window's real menu entry.
    QObject::connect(main_->mnuHelpBeginner, &QAction::triggered, [&offered] { ++offered; });
    Window().show();
    EXPECT_EQ(offered, 1);
    EXPECT_EQ(Setting(QStringLiteral("First")), QStringLiteral("1"));
    // Showing the same window again must not repeat the offer, nor may a new window, which finds
    // the setting already at 1.
    window_->hide();
    window_->show();
    Window().show();
    EXPECT_EQ(offered, 1);
}

}  // namespace
}  // namespace tk
