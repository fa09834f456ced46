// The project tree built from the map and interface entries: the fixed
// nodes in order, maps nested below the maps their parents name (in any
// case, never into a loop), no "Full Screen" node, the tree translated, the
// start page's browser back, the icon lists rebuilt and the root selected;
// a new project opens its first map.

#include "editor/shell/project_tree.h"

#include "editor/project/editor_options.h"
#include "editor/project/editor_state.h"
#include "editor/project/translation.h"
#include "editor/shell/editor_globals.h"
#include "editor/shell/mdi_main.h"
#include "editor/shell/panel.h"
#include "editor_test_support.h"
#include "engine/base/settings.h"
#include "engine/load/globals.h"
#include "engine/load/map_references.h"

#include <QTreeWidget>
#include <QTreeWidgetItem>

#include <gtest/gtest.h>

#include <memory>

namespace tk {
namespace {

// Builds the project tree from entry lists filled in by hand and reads it back, with no project on
// disk. Entry makes one map or interface: the file name has no extension, as the tree adds .qmp or
// .qui to form the node's key, and Parent.Kind is -1 without a parent name and -2 with one. A test
// fills MapEntries or InterfaceEntries, calls BuildProjectTree and looks nodes up by key. Calls to
// the window's hooks land in a shared event list, which shows their order. The entry lists,
// options and translations are global, so the fixture resets them before and after.
MapEntry Entry(const QString& fileName, const QString& displayName = {}, const QString& parent = {}) {
    MapEntry entry;
    entry.FileName = fileName;
    entry.DisplayName = displayName;
    entry.Parent.Name = parent;
    entry.Parent.Kind = parent.isEmpty() ? -1 : -2;
    return entry;
}

// Holds a main window whose start page and icon hooks write to one list instead of doing their
// work, so a test can check what the build calls and in which order.
class ProjectTree : public test::TemporaryHome {
protected:
    void SetUp() override {
        test::TemporaryHome::SetUp();
        EditorStateGlobals::Reset();
        EditorOptionGlobals::Reset();
        TranslationGlobals::Reset();
        PanelFactories::Reset();
        SettingsGlobals::Reset();
        LoadGlobals::Reset();
        main = std::make_unique<mdiMain>();
        // The callback notes whether the browser is being shown or hidden, in the same list as the
        // icon hooks below.
        main->SetStartPage(new QWidget, [this](bool visible) {
            events << (visible ? QStringLiteral("browser on") : QStringLiteral("browser off"));
        });
        MainWindowHooks& hooks = main->Hooks();
        hooks.rebuildEventIcons = [this] { events << QStringLiteral("event icons"); };
        hooks.rebuildActorTemplateIcons = [this] { events << QStringLiteral("template icons"); };
        hooks.rebuildEffectIcons = [this] { events << QStringLiteral("effect icons"); };
        // The name and the folder's last part differ on purpose, so that a root caption taken from
        // the wrong one is noticed.
        GameName = QStringLiteral("My Game");
        GameFolder = QStringLiteral("/projects/Game Folder");
    }
    void TearDown() override {
        // The hooks reach events through this fixture. As a later member, events would be
        // destroyed before main, so the window is dropped here while the list still exists.
        main.reset();
        EditorStateGlobals::Reset();
        EditorOptionGlobals::Reset();
        TranslationGlobals::Reset();
        PanelFactories::Reset();
        SettingsGlobals::Reset();
        LoadGlobals::Reset();
        test::TemporaryHome::TearDown();
    }
    // Each node as "parent/key:text" in tree order.
    QStringList Nodes() const {
        // The iterator visits a node before its children, so one flat list pins both nesting and
        // order. The root has no parent and an empty parent key, which gives "/project:My Game".
        QStringList nodes;
        for (QTreeWidgetItemIterator it(main->treeProject); *it; ++it)
            nodes << mdiMain::NodeKey((*it)->parent()) + u'/' + mdiMain::NodeKey(*it) + u':' + (*it)->text(0);
        return nodes;
    }
    // The key must be in the tree with a parent above it, since both pointers are followed
    // unchecked.
    QString ParentKey(const QString& key) const { return mdiMain::NodeKey(main->FindNode(key)->parent()); }

    std::unique_ptr<mdiMain> main;
    // Hook and browser calls in the order they came, over all builds of one test.
    QStringList events;
};

TEST_F(ProjectTree, TheFixedNodesFollowTheMapsAndInterfacesInOrder) {
    // Town stands before Cave, so the expected list also shows that entries keep their order and
    // are not sorted. Cave has no display name and falls back to its file name.
    MapEntries = {Entry("Town", "Town of Ash"), Entry("Cave", "")};
    InterfaceEntries = {Entry("HUD", "HUD")};
    BuildProjectTree(*main, false);
    const QStringList expected{
        "/project:My Game", "project/maps:Maps", "maps/Town.qmp:Town of Ash", "maps/Cave.qmp:Cave",
        "project/interfaces:Interfaces", "interfaces/HUD.qui:HUD", "project/scripting:Scripting",
        "scripting/events:Custom Events", "scripting/variables:Variables/Switches", "project/gameplay:Gameplay",
        "gameplay/scripts:System Triggers", "gameplay/input:Input Triggers", "gameplay/party:Players and Party",
        "gameplay/actors:Actor Templates", "gameplay/stats:Statistics", "gameplay/equipment:Areas of Equipment",
        "gameplay/teams:Team Alliances", "project/settings:Settings", "settings/general:General",
        "settings/legacy:Legacy", "settings/mainmenu:Startup Menu", "settings/visual:Visual",
        "settings/controls:Controls", "project/resources:Resources", "resources/manager:Manage and Import",
        "resources/characters:Sprites", "resources/tilesets:Tile-Sets", "resources/doors:Doors",
        "resources/items:Items and Magic", "resources/objects:Effects", "resources/sounds:Sounds and Music",
        "resources/fonts:Fonts"};
    EXPECT_EQ(Nodes(), expected);
    // Tags and pictures where they differ from the key; folders open.
    const struct {
        // Key, tag and picture are separate: Town.qmp has its own key but the tag "map", and the
        // node keyed "scripts" has the tag "systemscripts".
        const char* key;
        const char* tag;
        const char* image;
        bool expanded;
    } rows[] = {
        {"project", "project", "folder", true},     {"maps", "maps", "folder", true},
        {"Town.qmp", "map", "map", false},          {"HUD.qui", "interface", "interface", false},
        {"resources", "resources", "folder", true}, {"scripts", "systemscripts", "scripts", false},
        {"actors", "actors", "templates", false},   {"stats", "statistics", "stats", false},
        {"manager", "manager", "resources", false}, {"general", "general", "settings", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.key);
        QTreeWidgetItem* node = main->FindNode(QString::fromLatin1(row.key));
        // An ASSERT, as the lines below use the node; it ends the whole test, not just this row.
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(mdiMain::NodeTag(node), QString::fromLatin1(row.tag));
        EXPECT_EQ(node->data(0, mdiMain::ImageRole).toString(), QString::fromLatin1(row.image));
        EXPECT_EQ(node->isExpanded(), row.expanded);
        // The role above holds just the picture's name. A non-null icon shows that a picture was
        // found for it.
        EXPECT_FALSE(node->icon(0).isNull());
    }
    // Folders are told apart from what they hold.
    EXPECT_NE(main->FindNode(QStringLiteral("maps"))->icon(0).cacheKey(),
              main->FindNode(QStringLiteral("Town.qmp"))->icon(0).cacheKey());
}

TEST_F(ProjectTree, MapsNestBelowTheMapTheirParentNamesInAnyCaseButNeverIntoALoop) {
    // The parent names differ in case from the file names they mean: "TOWN" for Town and "town
    // inn" for Town Inn. The last four entries form a loop of two, a map naming itself and a
    // parent that does not exist.
    MapEntries = {Entry("Town"), Entry("Town Inn", "", "TOWN"), Entry("Cellar", "", "town inn"),
                  Entry("A", "", "B"), Entry("B", "", "A"), Entry("Self", "", "Self"), Entry("Lost", "", "Nowhere")};
    BuildProjectTree(*main, false);
    EXPECT_EQ(ParentKey("Town Inn.qmp"), QStringLiteral("Town.qmp"));
    // Nesting goes on below a map that was itself moved: Cellar sits under Town Inn, which sits
    // under Town.
    EXPECT_EQ(ParentKey("Cellar.qmp"), QStringLiteral("Town Inn.qmp"));
    // The first of two maps naming each other moves; the second stays.
    EXPECT_EQ(ParentKey("A.qmp"), QStringLiteral("B.qmp"));
    // A already lies below B by then, so moving B under A would put it below its own child.
    EXPECT_EQ(ParentKey("B.qmp"), QStringLiteral("maps"));
    EXPECT_EQ(ParentKey("Self.qmp"), QStringLiteral("maps"));
    // A parent name that matches no map leaves the map directly under "maps".
    EXPECT_EQ(ParentKey("Lost.qmp"), QStringLiteral("maps"));
}

TEST_F(ProjectTree, TheFullScreenInterfaceIsNeverListedAndKeepsItsChildrenAtTheTop) {
    // The name is matched in any case here too. Menu names the unlisted interface as its parent
    // and so stays at the top, while Sub still nests below Menu.
    InterfaceEntries = {Entry("FULL SCREEN"), Entry("Menu", "", "full screen"), Entry("Sub", "", "Menu")};
    BuildProjectTree(*main, false);
    EXPECT_EQ(main->FindNode(QStringLiteral("FULL SCREEN.qui")), nullptr);
    EXPECT_EQ(ParentKey("Menu.qui"), QStringLiteral("interfaces"));
    EXPECT_EQ(ParentKey("Sub.qui"), QStringLiteral("Menu.qui"));
    // Leaving out the node does not drop the entry: all three are still in the list after the
    // build.
    EXPECT_EQ(InterfaceEntries.size(), 3u);
}

TEST_F(ProjectTree, CaptionsShowTheFileNameWhenTheOptionAsksOrTheNameIsEmpty) {
    MapEntries = {Entry("Town", "Town of Ash"), Entry("Cave", ""), Entry("Same", "Same")};
    const struct {
        bool option;
        // With the option on, the file name follows in brackets when it differs from the display
        // name, as in "Town of Ash (Town)". Cave has just its file name and Same has two equal
        // names, so neither changes.
        QStringList captions;
    } cases[] = {{false, {"Town of Ash", "Cave", "Same"}}, {true, {"Town of Ash (Town)", "Cave", "Same"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        // The option takes effect when the tree is built, so it is set first and the tree is built
        // anew for each case.
        ScriptingIdDifferentName = c.option;
        BuildProjectTree(*main, false);
        QStringList captions;
        for (const QString key : {"Town.qmp", "Cave.qmp", "Same.qmp"}) captions << main->FindNode(key)->text(0);
        EXPECT_EQ(captions, c.captions);
    }
}

TEST_F(ProjectTree, TheTreeIsTranslatedExceptTheProjectsOwnNames) {
    // This map is called like the fixed node "maps". Their keys still differ, as the map's is
    // "maps.qmp".
    MapEntries = {Entry("maps", "maps")};
    Translations.insert(QStringLiteral("windows.mdimain.treeproject.maps"), QStringLiteral("Karten"));
    Translations.insert(QStringLiteral("windows.mdimain.treeproject.project"), QStringLiteral("Projekt"));
    // A translation keyed to the map's own node, which must not be used: the map keeps the caption
    // "maps".
    Translations.insert(QStringLiteral("windows.mdimain.treeproject.maps.qmp"), QStringLiteral("No"));
    BuildProjectTree(*main, false);
    EXPECT_EQ(main->FindNode(QStringLiteral("maps"))->text(0), QStringLiteral("Karten"));
    EXPECT_EQ(main->FindNode(QStringLiteral("project"))->text(0), QStringLiteral("My Game"))
        << "the root shows the project's name, not the folder";
    EXPECT_EQ(main->FindNode(QStringLiteral("maps.qmp"))->text(0), QStringLiteral("maps"));
}

TEST_F(ProjectTree, TheEditorIsHandedOverWithTheRootSelected) {
    MapEntries = {Entry("Town")};
    BuildProjectTree(*main, false);
    // The browser comes first, then the three icon lists. The exact list also shows that one build
    // calls each of them once.
    EXPECT_EQ(events, (QStringList{"browser on", "event icons", "template icons", "effect icons"}));
    EXPECT_EQ(main->treeProject->currentItem(), main->FindNode(QStringLiteral("project")));
    EXPECT_EQ(main->ShownNode, nullptr) << "no panel is shown for the root";
    // The window is not shown in this test, so isVisible would be false. isVisibleTo asks whether
    // the panel would appear along with the window.
    EXPECT_TRUE(main->picSide->isVisibleTo(main.get()));
    // Built again, the old nodes are gone.
    BuildProjectTree(*main, false);
    EXPECT_EQ(main->treeProject->topLevelItemCount(), 1);
    // One child, not two: the second build replaces the map's node instead of adding another.
    EXPECT_EQ(main->FindNode(QStringLiteral("maps"))->childCount(), 1);
}

TEST_F(ProjectTree, ANewProjectOpensItsFirstMapWhenItHasOne) {
    MapEntries = {Entry("Start"), Entry("Other")};
    BuildProjectTree(*main, true);
    // Start is first in the list though Other would come first by name. The pointer is good until
    // the next build, which discards the old nodes.
    QTreeWidgetItem* first = main->FindNode(QStringLiteral("Start.qmp"));
    EXPECT_EQ(main->treeProject->currentItem(), first);
    EXPECT_EQ(main->ShownNode, first);
    // Without maps a new project has nothing to open and ends like an opened one, with the root
    // selected and no node shown.
    MapEntries.clear();
    BuildProjectTree(*main, true);
    EXPECT_EQ(main->treeProject->currentItem(), main->FindNode(QStringLiteral("project")));
    EXPECT_EQ(main->ShownNode, nullptr);
}

}  // namespace
}  // namespace tk
