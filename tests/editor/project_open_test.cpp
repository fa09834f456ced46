// Projects opened into the main window: the fixture's project A shows its
// maps nested in the tree without the "Full Screen" interface, project B's
// corrupt sound leaves no project and no tree, and the generated demo game
// opens without a box, lists every map and interface it holds and saves
// its state back byte for byte, also from every settings page.

#include "editor/project/editor_paths.h"
#include "editor/project/editor_session.h"
#include "editor/project/editor_state.h"
#include "editor/project/genres.h"
#include "editor/project/project_loader.h"
#include "editor/project/project_saving.h"
#include "editor/project/project_state.h"
#include "editor/shell/editor_globals.h"
#include "editor/resources/frm_mini_chars.h"
#include "editor/resources/frm_mini_doors.h"
#include "editor/resources/frm_mini_effects.h"
#include "editor/resources/frm_mini_equipment.h"
#include "editor/resources/frm_mini_fonts.h"
#include "editor/resources/frm_mini_items.h"
#include "editor/resources/frm_mini_sounds.h"
#include "editor/resources/frm_mini_tile_sets.h"
#include "editor/shell/frm_mini_actor_templates.h"
#include "editor/shell/frm_mini_controls.h"
#include "editor/shell/frm_mini_custom_events.h"
#include "editor/shell/frm_mini_input.h"
#include "editor/shell/frm_mini_party.h"
#include "editor/shell/frm_mini_settings.h"
#include "editor/shell/frm_mini_settings_legacy.h"
#include "editor/shell/frm_mini_settings_visual.h"
#include "editor/shell/frm_mini_statistics.h"
#include "editor/shell/frm_mini_system_scripts.h"
#include "editor/shell/frm_mini_teams.h"
#include "editor/shell/frm_mini_variables.h"
#include "editor/shell/mdi_main.h"
#include "editor/shell/panel.h"
#include "editor/shell/project_tree.h"
#include "editor_test_support.h"
#include "program_support.h"
#include "engine/base/settings.h"
#include "engine/base/user_folders.h"
#include "engine/formats/game_state_file.h"
#include "engine/hooks/ports.h"
#include "engine/io/ini.h"
#include "engine/load/map_references.h"
#include "engine/render/direct3d.h"
#include "engine/session/globals.h"
#include "engine/session/logs.h"
#include "engine/world/editor_views.h"
#include "platform/gfx/opengl.h"
#include "support/project_fixture.h"
#include "support/headless_media.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace tk {
namespace {

using test::HeadlessMedia;
using test::HeadlessViews;

using test::MainLoaderWindow;

// Loads whole projects into a real main window and checks what the tree, the collected messages,
// the global state and the disk hold afterwards. Each test puts a project into a temporary folder
// and hands it to Open, which starts a session, runs LoadProject and counts the modal boxes that
// appeared. The globals the tests read are process-wide, so they are reset before and after a
// test. Files are compared through ReadAll, which gives empty bytes for a file it cannot open, so
// a backup that was not written fails against a state that has content.
Bytes ReadAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    return Bytes(bytes.begin(), bytes.end());
}

// Owns the temporary folder, the two windows and the session. The session is made in Open, so
// before that call the pointer is null and the tree has not been loaded.
class ProjectOpen : public test::TemporaryHome {
protected:
    void SetUp() override {
        test::TemporaryHome::SetUp();
        ResetAll();
        ASSERT_TRUE(root.isValid());
        main = std::make_unique<mdiMain>();
        // The start page is a bare widget with a callback that does nothing, because these tests
        // do not look at when the browser is shown.
        main->SetStartPage(new QWidget, [](bool) {});
        window = std::make_unique<MainLoaderWindow>(*main);
        AddStandardGenres();
        // The path is a macro set by the build. TearDown puts the empty path back so that the
        // setting does not reach the next test.
        SetEditorShareFolder(QStringLiteral(TK_OBJECT_MODEL_FOLDER));
    }
    void TearDown() override {
        // The order matters: the loader window was built on a reference to the main window, so it
        // goes first, and the session goes last so that it still exists while both windows are
        // destroyed.
        window.reset();
        main.reset();
        session.reset();
        SetEditorShareFolder(QString());
        ResetAll();
        test::TemporaryHome::TearDown();
    }
    // Runs on both sides of a test, so neither leftovers from an earlier test nor this test's own
    // state leak through the process. A further group of globals that these tests come to touch
    // has to be reset here too.
    static void ResetAll() {
        CloseLog();
        SessionGlobals::ResetAll();
        PortGlobals::Reset();
        ProjectStateGlobals::Reset();
        ProjectSavingGlobals::Reset();
        GenreGlobals::Reset();
        EditorStateGlobals::Reset();
        PanelFactories::Reset();
    }
    // Loads the project in the given folder the way the tests need it. A failed ASSERT leaves only
    // this function, so the caller then continues with its own checks on a window that has loaded
    // nothing.
    void Open(const QString& folder) {
        session = std::make_unique<EditorSession>(folder);
        EditorProviders providers = session->OwnProviders();
        // Views and media are replaced in the session's own set of providers before Start receives
        // them, so the load runs against the headless test versions.
        providers.views = &HeadlessViews();
        providers.media = &HeadlessMedia();
        ASSERT_EQ(session->Start(providers), std::vector<QString>{});
        // The name is the last part of the path: a folder ending in /Brightwater gives the game
        // name Brightwater.
        GameName = QFileInfo(folder).fileName();
        // The guard has to exist before LoadProject, since it counts the boxes shown while it
        // lives. The count is copied out because the guard ends with this function.
        test::ModalGuard guard;
        LoadProject(false, true, *window);
        boxes = guard.Shown();
    }
    // Keys of the direct children in tree order, without grandchildren. A missing node gives a
    // marker text instead of an empty list, so expecting no children also proves that the node
    // itself is there.
    QStringList ChildKeys(const QString& key) const {
        QStringList keys;
        QTreeWidgetItem* node = main->FindNode(key);
        if (!node) return {QStringLiteral("<no node>")};
        for (int i = 0; i < node->childCount(); ++i) keys << mdiMain::NodeKey(node->child(i));
        return keys;
    }

    QTemporaryDir root;
    std::unique_ptr<mdiMain> main;
    std::unique_ptr<MainLoaderWindow> window;
    std::unique_ptr<EditorSession> session;
    // Modal boxes counted during the last Open; messages sent to the loader window are collected
    // separately in window->messages.
    int boxes = 0;
};

TEST_F(ProjectOpen, ProjectAShowsItsMapsNestedAndNoFullScreenInterface) {
    const test::ProjectsFolder projects = test::WriteProjectsFolder(root.filePath(QStringLiteral("games")));
    Open(projects.a);
    // The messages are joined into the failure text, so a load that complains shows its reason in
    // the test output.
    EXPECT_TRUE(window->messages.isEmpty()) << window->messages.join(u'\n').toStdString();
    EXPECT_EQ(ChildKeys(QStringLiteral("maps")), (QStringList{"HUD.qmp", "Old.qmp", "Town.qmp"}));
    // The inn is absent from the list under "maps" above because it hangs below its parent map,
    // and ChildKeys goes one level deep.
    EXPECT_EQ(ChildKeys(QStringLiteral("Town.qmp")), QStringList{"Town Inn.qmp"});
    EXPECT_EQ(ChildKeys(QStringLiteral("interfaces")), QStringList{});
    // A map's node is found by its file name but shows its display name, so key and caption differ
    // here.
    EXPECT_EQ(main->FindNode(QStringLiteral("Town.qmp"))->text(0), QStringLiteral("Town of Ash"));
    EXPECT_EQ(main->FindNode(QStringLiteral("Town Inn.qmp"))->text(0), QStringLiteral("The Inn"));
    EXPECT_EQ(main->FindNode(QStringLiteral("project"))->text(0), QStringLiteral("A"));
    EXPECT_EQ(main->treeProject->currentItem(), main->FindNode(QStringLiteral("project")));
    // After a successful load the "Crash" entry of the editor settings holds the folder of the
    // open project.
    EXPECT_EQ(ReadIniString(EditorSettingsFile(), QStringLiteral("Editor"), QStringLiteral("Crash"), QString()),
              projects.a);
    // The load log ends with the tree's steps.
    CloseLog();
    // The log is read after CloseLog, so its last lines are complete in the file.
    QFile log(GetGameUserFolder() + QStringLiteral("/maplog.txt"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // Lines end in CR LF, which would leave an empty string after the last one. Skipping empty
    // parts makes the last three entries real lines.
    const QStringList lines = QString::fromLatin1(log.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // With fewer than three lines the start passed to mid below would be negative.
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines.mid(lines.size() - 3), (QStringList{"Build project tree.", "Loading browser.", "Rebuild icons."}));
}

TEST_F(ProjectOpen, ProjectBsCorruptSoundLeavesNoProjectAndNoTree) {
    const test::ProjectsFolder projects = test::WriteProjectsFolder(root.filePath(QStringLiteral("games")));
    Open(projects.b);
    // An ASSERT, because the next line reads the first message.
    ASSERT_EQ(window->messages.size(), 1);
    EXPECT_TRUE(window->messages[0].contains(projects.b + QStringLiteral("/7.qso")));
    EXPECT_TRUE(window->restored);
    EXPECT_EQ(GameFolder, QString());
    EXPECT_EQ(main->treeProject->topLevelItemCount(), 0);
    // The default passed in is empty, so both a missing and an emptied entry pass. The point is
    // that a failed load does not leave the folder behind as the successful one above does.
    EXPECT_EQ(ReadIniString(EditorSettingsFile(), QStringLiteral("Editor"), QStringLiteral("Crash"), QString()),
              QString());
    EXPECT_EQ(PanelKind, 0);
}

#ifdef TK_DEMO_PROJECT
TEST_F(ProjectOpen, TheDemoGameOpensWithEveryMapAndInterfaceAndSavesItsStateUnchanged) {
    // A copy: the state is saved back into it.
    const QString folder = root.filePath(QStringLiteral("Brightwater"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QDir demo(QStringLiteral(TK_DEMO_PROJECT));
    QStringList maps, interfaces;
    // Takes the files directly in the demo folder; subfolders are not copied. The names keep their
    // own case, since they serve as node keys below.
    for (const QString& name : demo.entryList(QDir::Files)) {
        ASSERT_TRUE(QFile::copy(demo.filePath(name), folder + u'/' + name)) << name.toStdString();
        if (name.endsWith(QStringLiteral(".qmp"), Qt::CaseInsensitive)) maps << name;
        if (name.endsWith(QStringLiteral(".qui"), Qt::CaseInsensitive)) interfaces << name;
    }
    ASSERT_FALSE(maps.isEmpty());
    ASSERT_FALSE(interfaces.isEmpty());
    // Read before the project is opened, so that a change made by loading would show up as well as
    // one made by saving.
    const Bytes state = ReadAll(folder + QStringLiteral("/INTRO.qst"));
    Open(folder);
    EXPECT_EQ(boxes, 0);
    EXPECT_TRUE(window->messages.isEmpty()) << window->messages.join(u'\n').toStdString();
    for (const QString& name : maps) EXPECT_NE(main->FindNode(name), nullptr) << name.toStdString();
    // This holds as long as the demo has no interface called "Full Screen", which the tree leaves
    // out.
    for (const QString& name : interfaces) EXPECT_NE(main->FindNode(name), nullptr) << name.toStdString();
    // Finding each name does not rule out surplus entries; the equal counts do.
    EXPECT_EQ(MapEntries.size(), size_t(maps.size()));
    EXPECT_EQ(InterfaceEntries.size(), size_t(interfaces.size()));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/INTRO.qst.BAK"))) << "a current project is not rewritten";
    // Saving moves the former content to a .BAK file beside the new one. As nothing was edited,
    // both must equal the bytes read at the start.
    SaveProjectState();
    EXPECT_EQ(ReadAll(folder + QStringLiteral("/INTRO.qst")), state);
    EXPECT_EQ(ReadAll(folder + QStringLiteral("/INTRO.qst.BAK")), state);
    // Every page that writes the state or the project's own files, opened
    // on it and saved unchanged, writes the same bytes: every file of the
    // folder but the backups is as it was.
    // The general page writes icon.ico from the settings' icon in an
    // encoding of its own: that file is compared by its 32 x 32 pixels.
    const auto files = [&folder] {
        // Keyed by file name, so comparing two of these maps catches a file that was added or
        // deleted as well as one whose bytes changed.
        std::map<QString, Bytes> all;
        for (const QString& name : QDir(folder).entryList(QDir::Files))
            if (!name.endsWith(QStringLiteral(".BAK"), Qt::CaseInsensitive) && name != QStringLiteral("icon.ico"))
                all[name] = ReadAll(folder + u'/' + name);
        return all;
    };
    // Converting to one pixel format lets two icons stored at different depths compare equal when
    // their pixels match.
    const auto icon = [&folder] {
        QImage image(folder + QStringLiteral("/icon.ico"));
        return image.convertToFormat(QImage::Format_ARGB32);
    };
    const QImage shownIcon = icon();
    // An icon that cannot be read gives a null image of size 0 x 0, and two null images would
    // compare equal later on.
    ASSERT_EQ(shownIcon.size(), QSize(32, 32));
    const std::map<QString, Bytes> saved = files();
    ASSERT_TRUE(saved.contains(QStringLiteral("0.qin")));
    // Functions rather than finished panels: each page is made on its turn in the loop, and
    // records are marked as changed just before the panel that writes them exists.
    const std::vector<std::pair<const char*, std::function<Panel*()>>> pages = {
        {"legacy", [] { return new frmMiniSettingsLegacy; }},
        {"general", [] { return new frmMiniSettings; }},
        {"visual", [] { return new frmMiniSettingsVisual; }},
        {"variables", [] { return new frmMiniVariables; }},
        {"system triggers", [] { return new frmMiniSystemScripts; }},
        {"teams", [this] { return frmMiniTeams::Make(*main, nullptr); }},
        {"statistics", [this] { return frmMiniStatistics::Make(*main, nullptr); }},
        {"party", [this] { return frmMiniParty::Make(*main, nullptr, nullptr, nullptr); }},
        {"controls", [this] { return frmMiniControls::Make(*main, nullptr); }},
        // Marked dirty, the input panel rewrites its selected set.
        {"input", [this] { return frmMiniInput::Make(*main, nullptr); }},
        {"custom events", [this] { return frmMiniCustomEvents::Make(*main, nullptr); }},
        {"actor templates", [this] { return frmMiniActorTemplates::Make(*main, nullptr, nullptr, nullptr); }},
        // Every record of a resource panel marked changed: it rewrites them all.
        {"sprites",
         [this] {
             // Sprite sets are held as one list per category, hence the two loops.
             for (std::vector<SpriteSet>& list : SpriteSets)
                 for (SpriteSet& set : list) set.Changed = true;
             return frmMiniChars::Make(*main, nullptr, nullptr);
         }},
        {"tile sets",
         [this] {
             for (std::vector<TileSet>& list : TileSets)
                 for (TileSet& set : list) set.Changed = true;
             return frmMiniTileSets::Make(*main, nullptr, nullptr);
         }},
        {"effects",
         [this] {
             for (Effect& effect : Effects) effect.Changed = true;
             return frmMiniEffects::Make(*main, nullptr, nullptr);
         }},
        {"items",
         [this] {
             for (Item& item : Items) item.Changed = true;
             return frmMiniItems::Make(*main, nullptr);
         }},
        {"sounds",
         [this] {
             for (Sound& sound : Sounds) sound.Changed = true;
             return frmMiniSounds::Make(*main, nullptr);
         }},
        {"equipment areas", [this] { return frmMiniEquipment::Make(*main, nullptr); }},
        {"doors",
         [this] {
             for (DoorSet& set : DoorSets) set.Changed = true;
             return frmMiniDoors::Make(*main, nullptr);
         }},
        {"fonts",
         [this] {
             // The upper bound is itself a valid index: with a bound of 2 the fonts 0, 1 and 2 are
             // marked, and with -1 none is.
             for (int32_t k = 0; k <= Fonts.UpperBound(); ++k) Fonts[k].Changed = true;
             return frmMiniFonts::Make(*main, nullptr);
         }},
    };
    // The pages share one folder and one set of globals and are compared with the same snapshot. A
    // page that alters a file therefore usually fails the later pages too, so the first name
    // reported is the one to look at.
    for (const auto& [name, make] : pages) {
        const std::unique_ptr<Panel> page(make());
        // Nothing was edited, so the panel is marked by hand to give Save a reason to write.
        page->SetDirty(true);
        {
            // The inner block ends the guard right after Save, so it covers the save and nothing
            // of the checks that follow.
            test::ModalGuard none;
            page->Save();
            EXPECT_EQ(none.Shown(), 0) << name;
        }
        // A panel still dirty here would mean that its save did not go through, even if the files
        // look unchanged.
        EXPECT_FALSE(page->Dirty()) << name;
        EXPECT_EQ(files(), saved) << name;
        EXPECT_EQ(icon(), shownIcon) << name;
    }
}
#endif

}  // namespace
}  // namespace tk
