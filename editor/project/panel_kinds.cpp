/*
 * Holds the fixed table that ties a project-tree tag and a kind number to a panel's form, its save
 * question and its resource work. Row builds a base record and the small helpers wrap it: each
 * takes the record by value, changes a few fields and returns it, so their calls can nest inside
 * the table. The lookups walk the table from the top and hand out pointers or references into it,
 * which stay valid for the whole run because the table is constant and never resized.
 */
#include "editor/project/panel_kinds.h"

#include "engine/load/resource_release.h"

#include <iterator>

namespace tk {

namespace {

constexpr int32_t EditorResourceKinds = ResourceFonts | ResourceSpriteSets | ResourceEffects | ResourceItems;  // 263

PanelKindInfo Row(int32_t kind, const char* tag, const char* form, UnsavedFlag unsaved, const char* thing) {
    PanelKindInfo row;
    row.kind = kind;
    row.tag = tag;
    row.form = form;
    row.unsaved = unsaved;
    row.thing = thing;
    // Derived, not passed in: Dirty and Field give true, None and PendingImport give false. The
    // "manager" row therefore has an unsaved flag and still does not save through the menu.
    row.saves = unsaved == UnsavedFlag::Dirty || unsaved == UnsavedFlag::Field;
    return row;
}

PanelKindInfo Releasing(PanelKindInfo row, int32_t kinds) {
    // Replaces the mask instead of adding to it, so several kinds must be combined with | in one
    // call.
    row.releaseKinds = kinds;
    return row;
}

PanelKindInfo Loading(PanelKindInfo row, int32_t kinds, bool closesFirst) {
    row.loadKinds = kinds;
    row.loadClosesFirst = closesFirst;
    return row;
}

PanelKindInfo Then(PanelKindInfo row, AfterUnload after) {
    row.afterUnload = after;
    return row;
}

// The map and the interface panel share one form and load every resource kind, closing the
// previous panel first. Only the tag, the save question's wording and the View menu differ between
// them.
PanelKindInfo MapRow(int32_t kind, const char* tag, const char* thing, bool viewMenu) {
    PanelKindInfo row = Loading(Row(kind, tag, "frmMiniMap", UnsavedFlag::Dirty, thing), AllResourceKinds, true);
    row.drawsItself = true;
    row.mapMenus = true;
    row.viewMenu = viewMenu;
    return row;
}

PanelKindInfo DrawsItself(PanelKindInfo row) {
    row.drawsItself = true;
    return row;
}

PanelKindInfo StopsMusic(PanelKindInfo row) {
    row.stopsMusicFirst = true;
    return row;
}

using U = UnsavedFlag;

// The position in the table is not the kind: 6 and 27 are unused, so kind 7 sits at index 6.
// Lookups must compare the kind field. The start page has to stay first, because PanelByKind falls
// back to the first row, and a repeated tag or kind would be hidden by the earlier row.
const PanelKindInfo Rows[] = {
    Row(0, "", "frmMiniNone", U::None, ""),
    Row(1, "maps", "frmMiniMaps", U::None, ""),
    MapRow(2, "map", "opened map", true),
    Row(3, "interfaces", "frmMiniMaps", U::None, ""),
    MapRow(4, "interface", "opened interface", false),
    Row(5, "mainmenu", "frmMiniSettingsMainMenu", U::Field, "startup menu settings"),
    Row(7, "visual", "frmMiniSettingsVisual", U::Field, "visual settings"),
    Row(8, "variables", "frmMiniVariables", U::Field, "the variables"),
    Row(9, "systemscripts", "frmMiniSystemScripts", U::Field, "the system triggers"),
    Row(10, "input", "frmMiniInput", U::Dirty, "the input triggers"),
    Then(Row(11, "events", "frmMiniCustomEvents", U::Dirty, "the custom events"), AfterUnload::RebuildEventIcons),
    Then(Loading(Row(12, "actors", "frmMiniActorTemplates", U::Dirty, "the actor templates"), EditorResourceKinds,
                 false),
         AfterUnload::RebuildActorTemplateIcons),
    Row(13, "controls", "frmMiniControls", U::Field, "the controls"),
    Releasing(Row(14, "tilesets", "frmMiniTileSets", U::Dirty, "tile-set settings"), ResourceTileSets),
    Releasing(Row(15, "doors", "frmMiniDoors", U::Dirty, "the doors"), ResourceDoorSets),
    DrawsItself(Releasing(Row(16, "characters", "frmMiniChars", U::Dirty, "the sprites"), ResourceSpriteSets)),
    Then(DrawsItself(Releasing(Row(17, "objects", "frmMiniEffects", U::Dirty, "the effects"), ResourceEffects)),
         AfterUnload::RebuildEffectIcons),
    Then(StopsMusic(Releasing(Row(18, "sounds", "frmMiniSounds", U::Dirty, "the sounds/music"), ResourceSounds)),
         AfterUnload::PlayJukeSong),
    Releasing(Row(19, "items", "frmMiniItems", U::Dirty, "the items"), ResourceItems),
    Releasing(Row(20, "fonts", "frmMiniFonts", U::Dirty, "the fonts"), ResourceFonts),
    Loading(Row(21, "party", "frmMiniParty", U::Field, "the party-members"), EditorResourceKinds, false),
    Releasing(Row(22, "statistics", "frmMiniStatistics", U::Field, "statistics settings"), ResourceStatisticIcons),
    Releasing(Row(23, "equipment", "frmMiniEquipment", U::Field, "equipment settings"), ResourceEquipmentIcons),
    Row(24, "teams", "frmMiniTeams", U::Field, "the teams"),
    Row(25, "manager", "frmMiniResources", U::PendingImport, ""),
    Row(26, "general", "frmMiniSettings", U::Field, "settings"),
    Row(28, "legacy", "frmMiniSettingsLegacy", U::Field, "legacy settings"),
};

}  // namespace

const PanelKindInfo* PanelByTag(const QString& tag) {
    // Without this test an empty tag would match the start page's row, whose tag is also empty,
    // and the caller would not get null.
    if (tag.isEmpty()) return nullptr;
    for (const PanelKindInfo& row : Rows)
        if (tag == QLatin1String(row.tag)) return &row;
    return nullptr;
}

const PanelKindInfo& PanelByKind(int32_t kind) {
    for (const PanelKindInfo& row : Rows)
        if (row.kind == kind) return row;
    // Kinds such as -1, 6 and 27 end here, so the reference returned refers to a real row in every
    // case.
    return Rows[0];
}

// The count is written without a null test, so the caller must pass a valid pointer. The rows
// belong to the table and are not to be freed.
const PanelKindInfo* PanelRows(int32_t* count) {
    *count = static_cast<int32_t>(std::size(Rows));
    return Rows;
}

}  // namespace tk
