// The resource update window and the Tools menu item that shows it.

#include "editor/shell/frm_update.h"

#include "editor/project/editor_paths.h"
#include "editor/project/editor_state.h"
#include "editor/project/genres.h"
#include "editor/shell/mdi_main.h"
#include "editor/shell/panel.h"
#include "editor_test_support.h"
#include "engine/base/settings.h"
#include "engine/io/atomic_file.h"
#include "engine/load/globals.h"
#include "engine/model/game_state.h"
#include "engine/model/globals.h"
#include "support/full_disk.h"
#include "support/resource_files.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>

namespace tk {
namespace {

// Short name for the helper that builds a resource file's bytes. In these tests a template made
// with 100500 is offered as an update for a project file made with 100400, and the content given
// last starts at byte 20.
const auto Resource = &test::ResourceFile;

// Lays out a share folder with templates and a project folder inside one temporary directory, and
// points the editor's globals at them. A test writes files to either side, calls Load to compare
// them, and then looks at the tree or at the project files.
class UpdateWindow : public test::TemporaryHome {
protected:
    void SetUp() override {
        test::TemporaryHome::SetUp();
        ASSERT_TRUE(root_.isValid());
        // Has to run before the folders and the genre are set, since it clears the share folder
        // along with the other globals.
        Restore();
        ASSERT_TRUE(QDir(root_.path()).mkpath(QStringLiteral("share/Template")));
        ASSERT_TRUE(QDir(root_.path()).mkpath(QStringLiteral("project")));
        SetEditorShareFolder(root_.filePath(QStringLiteral("share")));
        GameFolder = root_.filePath(QStringLiteral("project"));
        // "Base Pro" names two template folders separated by a space. The tests put their files in
        // Template/Base and Template/Pro accordingly.
        AddGenre(QStringLiteral("Test"), QStringLiteral("Test"), QStringLiteral("Base Pro"), QString(), false);
        // Selects the genre just added; the key must be the same text.
        GameSettings.GenreKey = QStringLiteral("Test");
    }
    void TearDown() override {
        Restore();
        test::TemporaryHome::TearDown();
    }
    // Used before and after each test, so that neither the genre nor the share folder set here
    // outlives it.
    static void Restore() {
        GenreGlobals::Reset();
        EditorStateGlobals::Reset();
        LoadGlobals::Reset();
        GameDataGlobals::ResetAll();
        SetEditorShareFolder(QString());
    }
        static void Write(const QString& path, const QByteArray& bytes) { test::WriteTestFile(path, bytes); }
    static QByteArray Read(const QString& path) { return test::ReadTestFile(path); }
    QString TemplatePath(const QString& name) const {
        return root_.filePath(QStringLiteral("share/Template/") + name);
    }
    // Reads GameFolder at each call, so the result follows any change a test makes to it.
    QString ProjectPath(const QString& name) const { return GameFolder + QLatin1Char('/') + name; }
    // Every node as "key|text|tag" (key and tag empty where there is none), depth first.
    static QStringList Nodes(const QTreeWidget* tree) {
        // Goes two levels deep, which is all the expected tree has: the kinds and the entries
        // below them. Children get two spaces in place of a key, which sets them apart from a
        // kind.
        QStringList nodes;
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* root = tree->topLevelItem(i);
            nodes << root->data(0, TreeNodeKeyRole).toString() + QLatin1Char('|') + root->text(0) +
                         QLatin1Char('|') + root->data(0, frmUpdate::TagRole).toString();
            for (int j = 0; j < root->childCount(); ++j)
                nodes << QStringLiteral("  |") + root->child(j)->text(0) + QLatin1Char('|') +
                             root->child(j)->data(0, frmUpdate::TagRole).toString();
        }
        return nodes;
    }

    QTemporaryDir root_;
};

TEST_F(UpdateWindow, TheTreeListsEntriesUnderTheNineKinds) {
    Write(ProjectPath(QStringLiteral("0.qso")), Resource(100400, 's', "old bell"));
    Write(TemplatePath(QStringLiteral("Base/Bell.qso")), Resource(100500, 's', "bell"));
    Write(TemplatePath(QStringLiteral("Pro/Fire.qdy")), Resource(100500, 'f', "fire"));
    Write(TemplatePath(QStringLiteral("Pro/Grass.qt0")), Resource(100500, 'g', "grass"));
    frmUpdate window;
    ASSERT_TRUE(window.Load());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Project Common Package Updater"));
    // All nine kinds appear, including those without entries. The tag of a new entry holds only
    // the template path, while that of an updated one holds the template path, a bar and the
    // project file to be replaced.
    const QStringList expected = {
        QStringLiteral("items|Items and Magic|"),
        QStringLiteral("doors|Doors|"),
        QStringLiteral("objects|Effects|"),
        QStringLiteral("  |NEW: Fire|") + TemplatePath(QStringLiteral("Pro/Fire.qdy")),
        QStringLiteral("vehicles|Vehicles|"),
        QStringLiteral("characters|Sprites|"),
        QStringLiteral("tilesets|Tile-Sets|"),
        QStringLiteral("  |NEW: Grass|") + TemplatePath(QStringLiteral("Pro/Grass.qt0")),
        QStringLiteral("turrets|Turrets/Cameras|"),
        QStringLiteral("sounds|Sounds and Music|"),
        QStringLiteral("  |Updated: Bell|") + TemplatePath(QStringLiteral("Base/Bell.qso")) + QLatin1Char('|') +
            ProjectPath(QStringLiteral("0.qso")),
        QStringLiteral("fonts|Fonts|"),
    };
    EXPECT_EQ(Nodes(window.treeResources), expected);
}

TEST_F(UpdateWindow, NothingToListShowsTheNoticeAndClosesTheWindow) {
    // An interface file is not among the kinds listed by default, so although a template exists
    // there is nothing to offer.
    Write(TemplatePath(QStringLiteral("Base/HUD.qui")), Resource(100500, 'h', "hud"));
    QString title;
    QString text;
    // Registered before Load, because Load itself shows the notice and waits for it.
    test::OnModal<QMessageBox>([&](QMessageBox* box) {
        title = box->windowTitle();
        text = box->text();
        box->accept();
    });
    frmUpdate window;
    EXPECT_FALSE(window.Load());
    EXPECT_EQ(title, QStringLiteral("Update Resources"));
    EXPECT_EQ(text, QStringLiteral("There are no new or updated resources."));
    EXPECT_EQ(window.result(), QDialog::Rejected);

    // The same template interface counts when every kind is asked for.
    frmUpdate all;
    // Has to be set before Load, which decides there what belongs in the list.
    all.IncludeAllKinds = true;
    test::ModalGuard guard;
    EXPECT_TRUE(all.Load());
    EXPECT_EQ(guard.Shown(), 0);
}

TEST_F(UpdateWindow, UpdateCopiesThenReloadsThenCloses) {
    // One project file has an update and the other template is new, so a single click covers both
    // replacing and adding.
    Write(ProjectPath(QStringLiteral("0.qso")), Resource(100400, 's', "old bell"));
    const QByteArray bell = Resource(100500, 's', "bell");
    const QByteArray fire = Resource(100500, 'f', "fire");
    Write(TemplatePath(QStringLiteral("Base/Bell.qso")), bell);
    Write(TemplatePath(QStringLiteral("Base/Fire.qdy")), fire);
    frmUpdate window;
    ASSERT_TRUE(window.Load());
    QStringList seen;
    // Reads the project files at the moment of the reload. Finding the new contents there proves
    // that copying was finished first; mid(20) skips the bytes ahead of the content.
    window.reloadResources = [&] {
        seen << QString::fromLatin1(Read(ProjectPath(QStringLiteral("0.qso"))).mid(20))
             << QString::fromLatin1(Read(ProjectPath(QStringLiteral("0.qdy"))).mid(20));
    };
    // Without this the window would be invisible from the start, and the check that it has closed
    // would prove nothing.
    window.show();
    window.buttonUpdate->click();
    EXPECT_EQ(seen, QStringList({QStringLiteral("bell"), QStringLiteral("fire")}));
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), QDialog::Accepted);
}

TEST_F(UpdateWindow, CloseCopiesNothing) {
    Write(TemplatePath(QStringLiteral("Base/Fire.qdy")), Resource(100500, 'f', "fire"));
    frmUpdate window;
    ASSERT_TRUE(window.Load());
    int reloads = 0;
    window.reloadResources = [&] { ++reloads; };
    window.show();
    window.buttonClose->click();
    EXPECT_EQ(reloads, 0);
    // The new entry would have been copied to 0.qdy, so the absence of that file shows that
    // closing the window copies nothing.
    EXPECT_FALSE(QFile::exists(ProjectPath(QStringLiteral("0.qdy"))));
}

TEST_F(UpdateWindow, AFailedCopyShowsUpgradeErrorAndKeepsTheOldFile) {
    const QByteArray old = Resource(100400, 's', "old bell");
    Write(ProjectPath(QStringLiteral("0.qso")), old);
    Write(TemplatePath(QStringLiteral("Base/Bell.qso")), Resource(100500, 's', "bell"));
    frmUpdate window;
    ASSERT_TRUE(window.Load());
    QString title;
    QString text;
    // The error box is modal, so its answer must be ready before DoUpdate runs.
    test::OnModal<QMessageBox>([&](QMessageBox* box) {
        title = box->windowTitle();
        text = box->text();
        box->accept();
    });
    {
        // The block limits the simulated full disk to the copy; the old file is read back after it
        // has ended.
        const testing::FullDisk full(0);
        window.DoUpdate();
    }
    EXPECT_EQ(title, QStringLiteral("Upgrade Error"));
    EXPECT_EQ(text, QStringLiteral("Could not copy: ") + TemplatePath(QStringLiteral("Base/Bell.qso")) +
                        QStringLiteral("\nTo this: ") + ProjectPath(QStringLiteral("0.qso")));
    // Compares the whole file, so a copy that failed after cutting the old one short would be
    // caught.
    EXPECT_EQ(Read(ProjectPath(QStringLiteral("0.qso"))), old);
}

// Adds the main window and records its hook and opener calls in one list. The tests can then check
// the order of the calls as well as whether they happened.
class UpdateMenu : public UpdateWindow {
protected:
    void SetUp() override {
        UpdateWindow::SetUp();
        // Built after the base SetUp, so that the window finds the project folder and the genre in
        // place.
        main_ = std::make_unique<mdiMain>();
        main_->Hooks().stopAllSounds = [this] { events_ << QStringLiteral("stop sounds"); };
        main_->Hooks().playJukeSong = [this] { events_ << QStringLiteral("play song"); };
    }
    void TearDown() override {
        // The window goes before the base class resets the globals it was built on.
        main_.reset();
        UpdateWindow::TearDown();
    }
    // Left out of SetUp so that a test can first see the menu item without an opener.
    void InstallOpener() {
        MainWindowOpeners openers;
        openers.updateResources = [this](QWidget* owner) {
            // The owner passed in must be the main window; any other one leaves a different text
            // in the list and fails the comparison.
            events_ << (owner == main_.get() ? QStringLiteral("update window") : QStringLiteral("wrong owner"));
        };
        main_->SetOpeners(std::move(openers));
    }

    std::unique_ptr<mdiMain> main_;
    QStringList events_;
};

TEST_F(UpdateMenu, TheItemShowsTheWindowBetweenTheMusicStopAndItsResumption) {
    EXPECT_FALSE(main_->mnuToolsUpdate->isVisible()) << "hidden without a window to show";
    EXPECT_EQ(main_->mnuToolsUpdate->text(), QStringLiteral("&Update Resources"));
    InstallOpener();
    EXPECT_TRUE(main_->mnuToolsUpdate->isVisible());

    // With 1 the sounds are stopped before the window opens. With 0, further down, that step is
    // left out, but the song is started afterwards in both cases.
    JukeMode = 1;
    main_->mnuToolsUpdate->trigger();
    EXPECT_EQ(events_, QStringList({QStringLiteral("stop sounds"), QStringLiteral("update window"),
                                    QStringLiteral("play song")}));
    // Empties the record, so the second comparison covers only the second trigger.
    events_.clear();
    JukeMode = 0;
    main_->mnuToolsUpdate->trigger();
    EXPECT_EQ(events_, QStringList({QStringLiteral("update window"), QStringLiteral("play song")}));
}

TEST_F(UpdateMenu, TheItemNeedsAnOpenProject) {
    InstallOpener();
    GameFolder.clear();
    // The item's state is refreshed when the Tools menu is about to open. No menu is opened here,
    // so the signal is sent by hand after each change of GameFolder.
    emit main_->mnuTools->aboutToShow();
    EXPECT_FALSE(main_->mnuToolsUpdate->isEnabled());
    // Triggering a disabled action does nothing, so neither the sounds nor the opener may be
    // called.
    main_->mnuToolsUpdate->trigger();
    EXPECT_TRUE(events_.isEmpty());
    GameFolder = root_.filePath(QStringLiteral("project"));
    emit main_->mnuTools->aboutToShow();
    EXPECT_TRUE(main_->mnuToolsUpdate->isEnabled());
}

}  // namespace
}  // namespace tk
