#pragma once

// The one table of the main window's panels: for each project-tree tag the
// panel kind it shows and what switching to it, asking about it, saving it
// and unloading it involve. Every panel is listed here and nowhere else.

#include <QString>

#include <cstdint>

namespace tk {

// Where a panel keeps its unsaved flag: the Dirty property, or the public
// field of the settings pages; the resource manager's pending imports have
// a question of their own. All three are read through the panel's Dirty().
enum class UnsavedFlag { None, Dirty, Field, PendingImport };

// What unloading the panel is followed by.
enum class AfterUnload { None, RebuildEventIcons, RebuildActorTemplateIcons, RebuildEffectIcons, PlayJukeSong };

struct PanelKindInfo {
    int32_t kind = 0;
    // The project-tree tag; empty for the start page.
    const char* tag = "";
    const char* form = "frmMiniNone";
    // Resource kinds released before the previous panel is unloaded.
    int32_t releaseKinds = 0;
    // Resource kinds loaded (LoadEditorResources) after it is unloaded, and
    // whether that load unloads the previous panel first.
    int32_t loadKinds = 0;
    bool loadClosesFirst = false;
    // The sounds panel stops the music player's sounds before its release.
    bool stopsMusicFirst = false;
    UnsavedFlag unsaved = UnsavedFlag::None;
    // The save question's name of what would be saved ("the sprites").
    const char* thing = "";
    // File > Save calls the panel's Save.
    bool saves = false;
    // The panel draws with the rendering device itself: saving shows no
    // progress screen.
    bool drawsItself = false;
    // Map and Edit menus, and the View menu, visible while it is shown.
    bool mapMenus = false;
    bool viewMenu = false;
    AfterUnload afterUnload = AfterUnload::None;
};

// The kinds of the map panel.
inline constexpr int32_t MapPanelKind = 2;
inline constexpr int32_t InterfacePanelKind = 4;
inline constexpr int32_t FontsPanelKind = 20;
inline constexpr int32_t ResourceManagerKind = 25;

// The row of the tag (case as stored in the tree); null for a tag that has
// no panel of its own (the project root and the folders show the start page).
const PanelKindInfo* PanelByTag(const QString& tag);
// The row of the kind; the start page's row for 0 and for a kind no panel
// has (-1 and the unused 6 and 27).
const PanelKindInfo& PanelByKind(int32_t kind);
// Every row, the start page first, in kind order.
const PanelKindInfo* PanelRows(int32_t* count);

inline bool IsMapPanelKind(int32_t kind) { return kind == MapPanelKind || kind == InterfacePanelKind; }

}  // namespace tk
