/*
 * Rebuilds the main window's project tree from the global map and interface entries and a fixed
 * table. Entries are first added flat below their folder and then nested by parent name, because a
 * parent may come later in the list than its child. Nodes are found again by key, so keys carry a
 * file extension for maps and interfaces and none for the fixed nodes. After the tree come the
 * translation, the browser, the icon hooks and the selection.
 */
#include "editor/shell/project_tree.h"

#include "editor/project/editor_options.h"
#include "editor/shell/mdi_main.h"
#include "editor/shell/translate_form.h"
#include "engine/base/settings.h"
#include "engine/load/map_references.h"
#include "engine/session/logs.h"

#include <QIcon>
#include <QStyle>
#include <QTreeWidget>
#include <QTreeWidgetItem>

#include <vector>

namespace tk {

namespace {

// One row of the table. parent is the key of a node that must already be in the tree when the row
// is reached, so a folder's row stands before those of its children.
struct FixedNode {
    const char* parent;
    const char* key;
    const char* text;
    const char* image;
    const char* tag;
};

// Every project's nodes after its maps and interfaces, in order.
constexpr FixedNode FixedNodes[] = {
    {"project", "scripting", "Scripting", "folder", "scripting"},
    {"scripting", "events", "Custom Events", "events", "events"},
    {"scripting", "variables", "Variables/Switches", "variables", "variables"},
    {"project", "gameplay", "Gameplay", "folder", "gameplay"},
    {"gameplay", "scripts", "System Triggers", "scripts", "systemscripts"},
    {"gameplay", "input", "Input Triggers", "input", "input"},
    {"gameplay", "party", "Players and Party", "party", "party"},
    {"gameplay", "actors", "Actor Templates", "templates", "actors"},
    {"gameplay", "stats", "Statistics", "stats", "statistics"},
    {"gameplay", "equipment", "Areas of Equipment", "equipment", "equipment"},
    {"gameplay", "teams", "Team Alliances", "teams", "teams"},
    {"project", "settings", "Settings", "folder", "settings"},
    {"settings", "general", "General", "settings", "general"},
    {"settings", "legacy", "Legacy", "settings", "legacy"},
    {"settings", "mainmenu", "Startup Menu", "mainmenu", "mainmenu"},
    {"settings", "visual", "Visual", "visual", "visual"},
    {"settings", "controls", "Controls", "controls", "controls"},
    {"project", "resources", "Resources", "folder", "resources"},
    {"resources", "manager", "Manage and Import", "resources", "manager"},
    {"resources", "characters", "Sprites", "characters", "characters"},
    {"resources", "tilesets", "Tile-Sets", "tilesets", "tilesets"},
    {"resources", "doors", "Doors", "doors", "doors"},
    {"resources", "items", "Items and Magic", "items", "items"},
    {"resources", "objects", "Effects", "objects", "objects"},
    {"resources", "sounds", "Sounds and Music", "sounds", "sounds"},
    {"resources", "fonts", "Fonts", "fonts", "fonts"},
};

// This key decides two things: which of the two icons a node gets, and whether a fixed node is
// expanded after the build.
const QString FolderImage = QStringLiteral("folder");

// Until the editor has a picture of its own for each image key, the style's
// folder and file pictures tell folders from what they hold; made once per
// tree, which has hundreds of nodes.
struct TreeIcons {
    QIcon folder;
    QIcon file;
};

TreeIcons StyleIcons(const mdiMain& main) {
    return {main.style()->standardIcon(QStyle::SP_DirIcon), main.style()->standardIcon(QStyle::SP_FileIcon)};
}

QTreeWidgetItem* Add(mdiMain& main, const TreeIcons& icons, QTreeWidgetItem* parent, const QString& key,
                     const QString& text, const QString& image, const QString& tag) {
    QTreeWidgetItem* node = main.AddNode(parent, key, text, tag);
    // The image key is stored as well as the icon, as the icon alone only tells folders from other
    // nodes.
    node->setData(0, mdiMain::ImageRole, image);
    node->setIcon(0, image == FolderImage ? icons.folder : icons.file);
    return node;
}

// The display name, or the file name when it has none; the file name is
// added when the two differ and the option asks for it.
QString Caption(const MapEntry& entry) {
    if (entry.DisplayName.isEmpty()) return entry.FileName;
    // With the option on, display name "Cave" and file name "cave01" give "Cave (cave01)". The
    // comparison is case-sensitive, so "Town" and "town" count as different and both are shown.
    if (ScriptingIdDifferentName && entry.DisplayName != entry.FileName)
        return entry.DisplayName + QStringLiteral(" (") + entry.FileName + QLatin1Char(')');
    return entry.DisplayName;
}

// Walks up from node to the root. A node counts as within itself, which also stops Nest from
// moving a node below itself.
bool IsWithin(const QTreeWidgetItem* node, const QTreeWidgetItem* ancestor) {
    for (; node; node = node->parent())
        if (node == ancestor) return true;
    return false;
}

// Each entry's node moves below the node of the first other entry its
// parent names; a move that would put a node below itself is left out.
void Nest(mdiMain& main, const std::vector<MapEntry>& entries, const QString& extension) {
    // Needs the nodes of all entries in the tree already. If A names B as parent and B names A, A
    // moves below B first; B then stays where it is, because A is now within B.
    for (size_t i = 0; i < entries.size(); ++i) {
        const QString& parentName = entries[i].Parent.Name;
        if (parentName.isEmpty()) continue;
        for (size_t j = 0; j < entries.size(); ++j) {
            // File names are matched without regard to case. Skipping the entry itself means that
            // one naming itself as parent stays in place unless another entry has the same name.
            if (j == i || entries[j].FileName.compare(parentName, Qt::CaseInsensitive) != 0) continue;
            QTreeWidgetItem* node = main.FindNode(entries[i].FileName + extension);
            QTreeWidgetItem* parent = main.FindNode(entries[j].FileName + extension);
            if (node && parent && !IsWithin(parent, node) && node->parent()) {
                // The node has to be detached first, since addChild ignores an item that still has
                // a parent. removeChild does not delete it, and its own children move along with
                // it.
                node->parent()->removeChild(node);
                parent->addChild(node);
            }
            // Only the first matching entry is tried, even when its move was refused above.
            break;
        }
    }
}

bool IsFullScreen(const MapEntry& entry) { return entry.FileName.toLower() == QLatin1String("full screen"); }

}  // namespace

void BuildProjectTree(mdiMain& main, bool newFromTemplate) {
    WriteLog(QStringLiteral("Build project tree."));
    main.picSide->show();
    main.picSide_Resize();
    // Cleared before the tree is, because clear() deletes the items and the pointer would be left
    // dangling.
    main.ShownNode = nullptr;
    main.treeProject->clear();
    const TreeIcons icons = StyleIcons(main);

    // Collects the nodes to expand at the end. Maps and interfaces with nested children are not
    // among them.
    std::vector<QTreeWidgetItem*> folders;
    QTreeWidgetItem* root = Add(main, icons, nullptr, QStringLiteral("project"), GameName, FolderImage,
                                QStringLiteral("project"));
    QTreeWidgetItem* maps = Add(main, icons, root, QStringLiteral("maps"), QStringLiteral("Maps"), FolderImage,
                                QStringLiteral("maps"));
    folders.insert(folders.end(), {root, maps});
    for (const MapEntry& entry : MapEntries)
        Add(main, icons, maps, entry.FileName + QStringLiteral(".qmp"), Caption(entry), QStringLiteral("map"),
            QStringLiteral("map"));
    Nest(main, MapEntries, QStringLiteral(".qmp"));

    QTreeWidgetItem* interfaces = Add(main, icons, root, QStringLiteral("interfaces"), QStringLiteral("Interfaces"),
                                      FolderImage, QStringLiteral("interfaces"));
    folders.push_back(interfaces);
    for (const MapEntry& entry : InterfaceEntries) {
        // The full screen interface gets no node, so an interface that names it as parent finds
        // none in Nest and stays directly below "Interfaces".
        if (IsFullScreen(entry)) continue;
        Add(main, icons, interfaces, entry.FileName + QStringLiteral(".qui"), Caption(entry),
            QStringLiteral("interface"), QStringLiteral("interface"));
    }
    Nest(main, InterfaceEntries, QStringLiteral(".qui"));

    for (const FixedNode& fixed : FixedNodes) {
        // The parent is looked up by key among the nodes added so far: "events" finds "scripting"
        // from the row before it.
        QTreeWidgetItem* node = Add(main, icons, main.FindNode(QLatin1String(fixed.parent)), QLatin1String(fixed.key),
                                    QLatin1String(fixed.text), QLatin1String(fixed.image), QLatin1String(fixed.tag));
        if (QLatin1String(fixed.image) == FolderImage) folders.push_back(node);
    }
    for (QTreeWidgetItem* folder : folders) folder->setExpanded(true);

    main.Translate(TranslateForm);
    WriteLog(QStringLiteral("Loading browser."));
    main.ShowStartPageBrowser(true);
    WriteLog(QStringLiteral("Rebuild icons."));
    const MainWindowHooks& hooks = main.Hooks();
    // Each hook is optional and is skipped when not set.
    if (hooks.rebuildEventIcons) hooks.rebuildEventIcons();
    if (hooks.rebuildActorTemplateIcons) hooks.rebuildActorTemplateIcons();
    if (hooks.rebuildEffectIcons) hooks.rebuildEffectIcons();

    main.MarkSelected(root);
    // A project without maps keeps the root selected. The first child is taken after nesting, so
    // if the first entry was moved below the second, the second may be the one opened.
    if (newFromTemplate && maps->childCount() > 0) {
        QTreeWidgetItem* first = maps->child(0);
        main.MarkSelected(first);
        main.SelectNode(first, false);
    }
}

}  // namespace tk
