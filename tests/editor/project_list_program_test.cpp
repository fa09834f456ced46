// The project list in the editor program: shown over the main window when
// start-up ends and again from File > Open.

#include "editor/shell/tessark_program.h"

#include "editor/project/editor_paths.h"
#include "editor/shell/frm_new.h"
#include "editor/shell/frm_open.h"
#include "editor/shell/mdi_main.h"
#include "editor_test_support.h"
#include "program_support.h"
#include "support/project_fixture.h"
#include "engine/base/settings.h"
#include "engine/io/ini.h"
#include "engine/model/resources.h"
#include "engine/model/globals.h"
#include "engine/render/globals.h"
#include "engine/session/audio_backend.h"
#include "engine/session/globals.h"
#include "engine/session/logs.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

namespace tk {
namespace {

// Clears ProjectListFolder on both sides of each test, so that a folder one test leaves behind
// can't decide what the list shows in the next.
class ProjectListProgram : public test::ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        ProjectListFolder.clear();
    }
    // The base goes first because it destroys the program and its windows; clearing afterwards
    // also removes whatever they store on their way out.
    void TearDown() override {
        ProgramTest::TearDown();
        ProjectListFolder.clear();
    }
};

// Both ways to the list are counted through owners, which gets one entry for each list shown,
// namely its parent widget.
TEST_F(ProjectListProgram, StartUpEndsWithTheListAndFileOpenShowsItAgain) {
    // Built by hand and not with RecordedProgram, which replaces showProjectList with an empty
    // function; here the real list has to appear.
    program_ = std::make_unique<TessarkProgram>();
    int boxes = 0;
    // Set before Start, which uses these services. Messages and questions raise the same counter,
    // so zero afterwards means that start-up asked and reported nothing.
    program_->adjustServices = [&boxes](StartupServices& services) {
        services.showMessage = [&boxes](QMessageBox::Icon, const QString&, const QString&) { ++boxes; };
        services.askYesNo = [&boxes](const QString&, const QString&) {
            ++boxes;
            return false;
        };
        services.openAudio = test::LoopbackAudio;
    };
    std::vector<QWidget*> owners;
    auto answer = [&owners] {
        test::OnModal<frmOpen>([&owners](frmOpen* list) {
            owners.push_back(list->parentWidget());
            EXPECT_EQ(list->windowTitle(), QStringLiteral("New / Open Game"));
            list->buttonCancel->click();
        });
    };
    // The handler has to be waiting before the dialog opens, since a modal list holds up Start
    // until it is closed. One call answers one list, hence the second call before the menu entry
    // is triggered.
    answer();
    ASSERT_TRUE(program_->Start());
    EXPECT_EQ(boxes, 0);
    ASSERT_EQ(owners.size(), 1u) << "the list is the last step of start-up";
    EXPECT_EQ(owners[0], program_->Window());

    answer();
    ASSERT_TRUE(program_->Window()->mnuFileOpen->isVisible());
    program_->Window()->mnuFileOpen->trigger();
    // One entry from start-up and one from the menu. The assertion stops the test before owners[1]
    // is read out of range.
    ASSERT_EQ(owners.size(), 2u);
    EXPECT_EQ(owners[1], program_->Window());
}

// The handlers are nested in the order the windows appear: each registers the next one just before
// the click that opens that window. Registered later, the new window would stay open with nobody
// to answer it.
TEST_F(ProjectListProgram, NewFromTheListHidesItAndCancelThereShowsItAgain) {
    program_ = std::make_unique<TessarkProgram>();
    program_->adjustServices = [](StartupServices& services) {
        services.showMessage = [](QMessageBox::Icon, const QString&, const QString&) {};
        services.askYesNo = [](const QString&, const QString&) { return false; };
        services.openAudio = test::LoopbackAudio;
    };
    std::vector<QString> seen;
    // The list at start-up: New; the New Game window: Cancel; the list
    // again: Cancel.
    test::OnModal<frmOpen>([&seen](frmOpen* list) {
        seen.push_back(QStringLiteral("list"));
        test::OnModal<frmNew>([&seen, list](frmNew* dialog) {
            // FromFileMenu tells the two routes to the New Game window apart, and the recorded
            // text carries it into the final comparison.
            seen.push_back(dialog->FromFileMenu ? QStringLiteral("new from menu") : QStringLiteral("new from list"));
            EXPECT_FALSE(list->isVisible()) << "the list hid itself";
            test::OnModal<frmOpen>([&seen](frmOpen* again) {
                seen.push_back(QStringLiteral("list"));
                again->buttonCancel->click();
            });
            dialog->buttonCancel->click();
        });
        list->buttonNew->click();
    });
    ASSERT_TRUE(program_->Start());
    // The first list, the New Game window and the returned list each add one entry, so a missing,
    // extra or misplaced window changes the sequence.
    EXPECT_EQ(seen, (std::vector<QString>{"list", "new from list", "list"}));

    // From File > New its Cancel shows nothing more.
    seen.clear();
    // The list is now only recorded, not opened. If Cancel did bring it back, a second entry would
    // follow "new from menu" and the comparison would fail without a modal window blocking the
    // test.
    program_->showProjectList = [&seen] { seen.push_back(QStringLiteral("list")); };
    test::OnModal<frmNew>([&seen](frmNew* dialog) {
        seen.push_back(dialog->FromFileMenu ? QStringLiteral("new from menu") : QStringLiteral("new from list"));
        dialog->buttonCancel->click();
    });
    ASSERT_TRUE(program_->Window()->mnuFileNew->isVisible());
    program_->Window()->mnuFileNew->trigger();
    EXPECT_EQ(seen, (std::vector<QString>{"new from menu"}));
}

// Follows a project from the list into the editor. The share folder and the settings file are
// prepared before the program is created, so that start-up already finds them.
TEST_F(ProjectListProgram, TheListOpensAProjectIntoTheEditorWithItsFiles) {
    // A layout of its own: the built one's fonts and an object model.
    QTemporaryDir share;
    ASSERT_TRUE(share.isValid());
    for (const QString& name : {QStringLiteral("Node.qfo"), QStringLiteral("NodeComment.qfo")})
        ASSERT_TRUE(QFile::copy(QStringLiteral(TK_SHARE_FOLDER "/") + name, share.filePath(name)));
    QFile model(share.filePath(QStringLiteral("objects.xml")));
    ASSERT_TRUE(model.open(QIODevice::WriteOnly));
    model.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<node name=\"SYSTEM\" alias=\"System\"/>\n");
    model.close();
    // Replaces the share folder the base fixture set; its TearDown empties the setting again.
    SetEditorShareFolder(share.path());
    const test::ProjectsFolder projects = test::WriteProjectsFolder(Home() + QStringLiteral("/projects"));
    const QString settings = EditorSettingsFile();
    // Points the list at the generated projects, among them the one named A that is picked below.
    ASSERT_TRUE(WriteIniString(settings, QStringLiteral("Editor"), QStringLiteral("Project Folder"), projects.folder));
    ASSERT_TRUE(WriteIniString(settings, QStringLiteral("Editor"), QStringLiteral("TipClose"), QStringLiteral("1")));

    program_ = std::make_unique<TessarkProgram>();
    std::vector<QString> boxes;
    program_->adjustServices = [&boxes](StartupServices& services) {
        services.showMessage = [&boxes](QMessageBox::Icon, const QString&, const QString& text) {
            boxes.push_back(text);
        };
        services.askYesNo = [](const QString&, const QString&) { return false; };
        services.openAudio = test::LoopbackAudio;
    };
    bool closed = false;
    // The row is found by its text, so the order of the list doesn't matter. Without a row named A
    // the selection stays as it was, and the check of GameFolder reveals it.
    test::OnModal<frmOpen>([&closed](frmOpen* list) {
        for (int i = 0; i < list->listProjects->count(); ++i)
            if (list->listProjects->item(i)->text() == QStringLiteral("A")) list->listProjects->setCurrentRow(i);
        list->buttonOK->click();
        // Read inside the handler, while the dialog still exists. Since closed starts as false, a
        // list that never appeared fails the test too.
        closed = !list->isVisible();
    });
    ASSERT_TRUE(program_->Start());
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(closed) << "the list went once the project was open";
    EXPECT_EQ(GameFolder, projects.a);
    ASSERT_EQ(Sounds.size(), 2u) << "the sets come from the opened project's folder";
    // A node for the map file shows that the project tree was filled, not just that the folder was
    // set.
    EXPECT_NE(program_->Window()->FindNode(QStringLiteral("Town.qmp")), nullptr);
}

}  // namespace
}  // namespace tk
