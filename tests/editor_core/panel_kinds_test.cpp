/*
 * Compares the editor's panel table, row by row, with a hand-written copy of what each tag of the
 * project tree should give, then checks that both lookups fall back properly. PanelByTag answers
 * null for a tag it does not know, while PanelByKind always hands out a row, kind 0 standing in
 * for unknown numbers. A last test dirties the global panel and jukebox state and resets it. A
 * panel added or changed in the editor needs the same edit in Table here.
 */
#include "editor/project/editor_state.h"
#include "editor/project/panel_kinds.h"

#include <gtest/gtest.h>

#include <set>

namespace tk {
namespace {

using U = UnsavedFlag;
using A = AfterUnload;

// One row of the copy, in the order the initialisers below use. stopsMusicFirst has no column,
// since the test derives it from the kind.
struct Expected {
    const char* tag;
    int32_t kind;
    const char* form;
    // Bit masks of resource sets. The load masks combine release bits seen in other rows: 263 is
    // 256 + 4 + 2 + 1, the bits of items, objects, characters and fonts.
    int32_t release;
    int32_t load;
    bool closesFirst;
    U unsaved;
    // Empty in the rows that save nothing, which are maps, interfaces and manager.
    const char* thing;
    bool saves;
    bool drawsItself;
    bool mapMenus;
    bool viewMenu;
    A after;
};

// Every tag of the project tree with all that its panel involves.
const Expected Table[] = {
    {"maps", 1, "frmMiniMaps", 0, 0, false, U::None, "", false, false, false, false, A::None},
    {"map", 2, "frmMiniMap", 0, 131007, true, U::Dirty, "opened map", true, true, true, true, A::None},
    {"interfaces", 3, "frmMiniMaps", 0, 0, false, U::None, "", false, false, false, false, A::None},
    {"interface", 4, "frmMiniMap", 0, 131007, true, U::Dirty, "opened interface", true, true, true, false, A::None},
    {"mainmenu", 5, "frmMiniSettingsMainMenu", 0, 0, false, U::Field, "startup menu settings", true, false, false,
     false, A::None},
    {"visual", 7, "frmMiniSettingsVisual", 0, 0, false, U::Field, "visual settings", true, false, false, false,
     A::None},
    {"variables", 8, "frmMiniVariables", 0, 0, false, U::Field, "the variables", true, false, false, false, A::None},
    {"systemscripts", 9, "frmMiniSystemScripts", 0, 0, false, U::Field, "the system triggers", true, false, false,
     false, A::None},
    {"input", 10, "frmMiniInput", 0, 0, false, U::Dirty, "the input triggers", true, false, false, false, A::None},
    {"events", 11, "frmMiniCustomEvents", 0, 0, false, U::Dirty, "the custom events", true, false, false, false,
     A::RebuildEventIcons},
    {"actors", 12, "frmMiniActorTemplates", 0, 263, false, U::Dirty, "the actor templates", true, false, false, false,
     A::RebuildActorTemplateIcons},
    {"controls", 13, "frmMiniControls", 0, 0, false, U::Field, "the controls", true, false, false, false, A::None},
    {"tilesets", 14, "frmMiniTileSets", 8, 0, false, U::Dirty, "tile-set settings", true, false, false, false,
     A::None},
    {"doors", 15, "frmMiniDoors", 16, 0, false, U::Dirty, "the doors", true, false, false, false, A::None},
    {"characters", 16, "frmMiniChars", 2, 0, false, U::Dirty, "the sprites", true, true, false, false, A::None},
    {"objects", 17, "frmMiniEffects", 4, 0, false, U::Dirty, "the effects", true, true, false, false,
     A::RebuildEffectIcons},
    {"sounds", 18, "frmMiniSounds", 512, 0, false, U::Dirty, "the sounds/music", true, false, false, false,
     A::PlayJukeSong},
    {"items", 19, "frmMiniItems", 256, 0, false, U::Dirty, "the items", true, false, false, false, A::None},
    {"fonts", 20, "frmMiniFonts", 1, 0, false, U::Dirty, "the fonts", true, false, false, false, A::None},
    {"party", 21, "frmMiniParty", 0, 263, false, U::Field, "the party-members", true, false, false, false, A::None},
    {"statistics", 22, "frmMiniStatistics", 8192, 0, false, U::Field, "statistics settings", true, false, false,
     false, A::None},
    {"equipment", 23, "frmMiniEquipment", 16384, 0, false, U::Field, "equipment settings", true, false, false, false,
     A::None},
    {"teams", 24, "frmMiniTeams", 0, 0, false, U::Field, "the teams", true, false, false, false, A::None},
    {"manager", 25, "frmMiniResources", 0, 0, false, U::PendingImport, "", false, false, false, false, A::None},
    {"general", 26, "frmMiniSettings", 0, 0, false, U::Field, "settings", true, false, false, false, A::None},
    {"legacy", 28, "frmMiniSettingsLegacy", 0, 0, false, U::Field, "legacy settings", true, false, false, false,
     A::None},
};

TEST(PanelKinds, EveryTagGivesItsKindPanelMasksQuestionAndMenus) {
    for (const Expected& e : Table) {
        SCOPED_TRACE(e.tag);
        const PanelKindInfo* row = PanelByTag(QLatin1String(e.tag));
        // Fatal, because the checks below read through the pointer.
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->kind, e.kind);
        EXPECT_STREQ(row->form, e.form);
        EXPECT_EQ(row->releaseKinds, e.release);
        EXPECT_EQ(row->loadKinds, e.load);
        EXPECT_EQ(row->loadClosesFirst, e.closesFirst);
        EXPECT_EQ(row->unsaved, e.unsaved);
        EXPECT_STREQ(row->thing, e.thing);
        EXPECT_EQ(row->saves, e.saves);
        EXPECT_EQ(row->drawsItself, e.drawsItself);
        EXPECT_EQ(row->mapMenus, e.mapMenus);
        EXPECT_EQ(row->viewMenu, e.viewMenu);
        EXPECT_EQ(row->afterUnload, e.after);
        // Kind 18 is the sounds panel, the one row that may have this flag set.
        EXPECT_EQ(row->stopsMusicFirst, e.kind == 18);
        // Compares addresses, so both lookups must return the same stored row and not an equal
        // copy.
        EXPECT_EQ(&PanelByKind(e.kind), row);
    }
    int32_t count = 0;
    const PanelKindInfo* rows = PanelRows(&count);
    // The extra row is kind 0, which has no tag. With 26 tags here the count must be 27, so a
    // panel added without a line in Table fails the test.
    EXPECT_EQ(count, static_cast<int32_t>(std::size(Table)) + 1);
    EXPECT_EQ(rows[0].kind, 0);
}

// Tags match exactly: a capital, a trailing space or an added digit is enough to miss.
TEST(PanelKinds, FoldersRootAndUnknownTagsShowTheStartPage) {
    for (const char* tag : {"", "project", "Map", "maps ", "resources", "fonts2"})
        EXPECT_EQ(PanelByTag(QLatin1String(tag)), nullptr) << tag;
    // 6 and 27 are gaps inside the numbering, -1 and 29 lie just outside it, and 0 is the fallback
    // row itself.
    for (int32_t kind : {-1, 0, 6, 27, 29}) {
        const PanelKindInfo& row = PanelByKind(kind);
        EXPECT_EQ(row.kind, 0) << kind;
        EXPECT_STREQ(row.form, "frmMiniNone");
        EXPECT_FALSE(row.saves);
        EXPECT_FALSE(row.drawsItself);
        EXPECT_EQ(row.unsaved, U::None);
    }
}

TEST(EditorState, ResetPutsTheProgramStartBack) {
    // Values unlike the defaults, so that a variable left out of the reset shows.
    PanelKind = 17;
    JukeMode = 2;
    JukeSong = 5;
    EditorStateGlobals::Reset();
    EXPECT_EQ(PanelKind, 0);
    EXPECT_EQ(JukeMode, 0);
    // No song is -1, not 0.
    EXPECT_EQ(JukeSong, -1);
}

}  // namespace
}  // namespace tk
