// The project list with the editor's own loader: a project that opens takes
// the list away and fills the main window's tree; one whose load fails
// leaves no project open and gives the list its controls back.

#include "editor/shell/frm_open.h"

#include "editor/project/editor_paths.h"
#include "editor/project/editor_session.h"
#include "editor/project/editor_state.h"
#include "editor/project/project_saving.h"
#include "editor/project/project_state.h"
#include "editor/script/object_model.h"
#include "editor/shell/editor_globals.h"
#include "editor/shell/mdi_main.h"
#include "editor/shell/panel.h"
#include "editor_test_support.h"
#include "engine/base/settings.h"
#include "engine/hooks/ports.h"
#include "engine/io/ini.h"
#include "engine/load/globals.h"
#include "engine/render/direct3d.h"
#include "engine/session/globals.h"
#include "engine/session/logs.h"
#include "engine/world/editor_views.h"
#include "platform/gfx/opengl.h"
#include "support/project_fixture.h"
#include "support/headless_media.h"

#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

namespace tk {
namespace {

using test::HeadlessMedia;

// Puts a real editor session behind the project list, with headless media and views that do
// nothing, so that opening a project runs the actual loader without a screen or sound device.
class ProjectListLoad : public test::TemporaryHome {
protected:
    void SetUp() override {
        TemporaryHome::SetUp();
        // Comes after the temporary home is in place and before the share folder and settings are
        // written, so that a test starts from default globals.
        Reset();
        ASSERT_TRUE(share_.isValid());
        SetEditorShareFolder(share_.path());
        QFile model(share_.path() + QStringLiteral("/objects.xml"));
        ASSERT_TRUE(model.open(QIODevice::WriteOnly));
        model.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<node name=\"SYSTEM\" alias=\"System\"/>\n");
        // Closed here so that the text is written out before something reads the file.
        model.close();
        projects_ = test::WriteProjectsFolder(Home() + QStringLiteral("/projects"));
        const QString settings = EditorSettingsFile();
        ASSERT_TRUE(WriteIniString(settings, QStringLiteral("Editor"), QStringLiteral("Project Folder"),
                                   projects_.folder));
        // Marks the tutorial as offered, so that showing the window does not bring it up.
        ASSERT_TRUE(WriteIniString(settings, QStringLiteral("Editor"), QStringLiteral("First"), QStringLiteral("1")));
        // Chooses auto-close, which is why the window is expected to vanish after a successful
        // load.
        ASSERT_TRUE(
            WriteIniString(settings, QStringLiteral("Editor"), QStringLiteral("TipClose"), QStringLiteral("1")));
        main_ = std::make_unique<mdiMain>();
        // An empty page and callbacks that do nothing take the place of the start page and the
        // resource handling.
        main_->SetStartPage(new QWidget, [](bool) {});
        main_->Hooks().initResources = [](int32_t) {};
        main_->Hooks().terminateResources = [](int32_t) {};
        window_ = std::make_unique<frmOpen>(*main_, ProjectListHooks{}, main_.get());
        window_->show();
    }
    void TearDown() override {
        // The window is a child of the main window, and Qt deletes children with their parent. It
        // has to go first, or it would be deleted a second time through window_.
        window_.reset();
        main_.reset();
        session_.reset();
        ObjectModel.reset();
        SetEditorShareFolder({});
        Reset();
        TemporaryHome::TearDown();
    }
    static void Reset() {
        // The log is closed before the temporary home is removed.
        CloseLog();
        SessionGlobals::ResetAll();
        PortGlobals::Reset();
        ProjectStateGlobals::Reset();
        ProjectSavingGlobals::Reset();
        EditorStateGlobals::Reset();
        PopupChoiceGlobals::Reset();
        PanelFactories::Reset();
        SettingsGlobals::Reset();
        LoadGlobals::Reset();
        ProjectListFolder.clear();
    }

    // The engine started as the editor, its files read from the project's
    // folder, then the project opened from the list.
    void Open(const QString& name) {
        // The session is rooted in the folder of the project that will be opened, so its files are
        // read from there.
        session_ = std::make_unique<EditorSession>(projects_.folder + u'/' + name);
        EditorProviders providers = session_->OwnProviders();
        // The session's own providers are kept except for views and media, which are replaced
        // before Start uses them.
        providers.views = &views_;
        providers.media = &HeadlessMedia();
        // Start answers with a list of messages, and an empty one means success. A failed
        // assertion here leaves Open, not the calling test.
        ASSERT_EQ(session_->Start(providers), std::vector<QString>{});
        // Begins with no open project, so what GameFolder holds afterwards comes from the load.
        GameFolder.clear();
        QListWidget* list = window_->listProjects;
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->text() == name) list->setCurrentRow(i);
        // Makes sure that the wanted project is the selected one before it is opened.
        ASSERT_EQ(list->currentItem()->text(), name);
        window_->buttonOK->click();
    }
    // The list window as before the load.
    void ExpectRestored() {
        // The controls that a load hides must be visible again, and the progress bar and tip
        // hidden. The window must be open, with no waiting cursor left and no project open.
        for (QWidget* control :
             {(QWidget*)window_->buttonOK, (QWidget*)window_->buttonTest, (QWidget*)window_->buttonRename,
              (QWidget*)window_->buttonDelete, (QWidget*)window_->buttonCancel, (QWidget*)window_->buttonNew,
              (QWidget*)window_->buttonFolder, (QWidget*)window_->listProjects, (QWidget*)window_->txtboxFolder,
              (QWidget*)window_->buttonBrowse})
            EXPECT_TRUE(control->isVisible()) << control->objectName().toStdString();
        EXPECT_FALSE(window_->progress->isVisible());
        EXPECT_FALSE(window_->picTip->isVisible());
        EXPECT_TRUE(window_->isVisible());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(GameFolder, QString());
    }

    // Members are destroyed from last to first, so window_ would go before main_ even without
    // TearDown.
    QTemporaryDir share_;
    test::ProjectsFolder projects_;
    NullEditorViews views_;
    std::unique_ptr<EditorSession> session_;
    std::unique_ptr<mdiMain> main_;
    std::unique_ptr<frmOpen> window_;
};

TEST_F(ProjectListLoad, ACorruptSoundNamesItsFileAndGivesTheListItsControlsBack) {
    QString text;
    // Armed before Open, since the box appears inside the click and blocks it until answered.
    test::OnModal<QMessageBox>([&text](QMessageBox* box) {
        text = box->text();
        box->accept();
    });
    Open(QStringLiteral("B"));
    // The full path must be named, so that the user can find the damaged sound.
    EXPECT_TRUE(text.contains(projects_.b + QStringLiteral("/7.qso"))) << text.toStdString();
    ExpectRestored();
}

TEST_F(ProjectListLoad, AnEmptyStateFileGivesABoxAndNoProjectOpen) {
    // Empties the state file that marks the folder as a project: A is still listed, but its load
    // has to fail.
    test::WriteFixtureFile(projects_.a + QStringLiteral("/INTRO.QST"), {});
    int boxes = 0;
    test::OnModal<QMessageBox>([&boxes](QMessageBox* box) {
        ++boxes;
        box->accept();
    });
    Open(QStringLiteral("A"));
    // One failure gives a single box, not a chain of them.
    EXPECT_EQ(boxes, 1);
    ExpectRestored();
}

TEST_F(ProjectListLoad, AProjectThatOpensTakesTheListAwayAndFillsTheTree) {
    test::ModalGuard guard;
    Open(QStringLiteral("A"));
    EXPECT_EQ(guard.Shown(), 0);
    // The window hides itself because TipClose was set to 1 in SetUp.
    EXPECT_FALSE(window_->isVisible()) << "auto-close";
    EXPECT_EQ(GameFolder, projects_.a);
    EXPECT_EQ(GameName, QStringLiteral("A"));
    QTreeWidgetItem* root = main_->FindNode(QStringLiteral("project"));
    ASSERT_NE(root, nullptr);
    EXPECT_NE(main_->FindNode(QStringLiteral("Town.qmp")), nullptr);
    // The tree is filled and its root is the selected node.
    EXPECT_EQ(main_->treeProject->currentItem(), root);
}

}  // namespace
}  // namespace tk
