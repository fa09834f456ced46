// The value lists of maps, interfaces and the objects on them over the
// fixture project.

#include "editor_script_editor/value_list_fixture.h"

#include "editor/map/object_captions.h"

#include <set>

namespace tk::test {
namespace {

using MapValueLists = ValueListFixture;

// Derives the tag from the text: "(Main)" loses its brackets, is lowered to "main" and gets
// quotes. A context entry whose tag follows another rule cannot be built with it.
ValueListEntry Context(const char* text, const char* icon) {
    const QString word = QString::fromLatin1(text).mid(1).chopped(1).toLower();
    return {QString::fromLatin1(text), QString::fromLatin1(icon), '"' + word + '"'};
}

// Both lists show the same captions and differ in what a pick stores: the place in the party here,
// the actor's id in the list below.
const Entries MembersByPosition{{"(0:Hero)", "", "\"P0\""}, {"(1:Sidekick)", "", "\"P1\""}};
const Entries MembersById{{"(0:Hero)", "", "\"hero\""}, {"(1:Sidekick)", "", "\"side\""}};

// The members stand between "(Party)" and "(Relate)"; the three fixed entries remain when the
// members are empty.
Entries CharacterContext(const Entries& members) {
    return Join({{Context("(Main)", "char"), Context("(Party)", "char")}, members, {Context("(Relate)", "char")}});
}

TEST_F(MapValueLists, ActorsByKindPrefix) {
    // ENUM:ACTOR stores the whole id with prefix and blanks, where the lists by kind store the
    // part after the prefix. The actor placed from a template shows its id instead of its title
    // and has the icon of that template.
    const Entries townActors{{"Bobby", "char", "\"  CHARACTER Bob \""},
                             {"Red Car", "char", "\"vehicle car\""},
                             {"guard 1", "actortemplate_1", "\"guard 1\""},
                             {"Gun", "char", "\"turret gun\""},
                             {"Crate", "char", "\"Dynamic Object crate\""},
                             {"Bare", "char", "\"Character\""},
                             {"Joined", "char", "\"Characterx\""}};
    // With showIds the stored value becomes the caption. ENUM:CHAR stores members by position
    // while ENUM:ACTOR and ENUM:MEMBER store ids, and the object list reads actors on a map but
    // fields on an interface.
    ExpectLists({
        {"ENUM:CHAR", {}, Join({CharacterContext(MembersByPosition), {{"Bobby (  CHARACTER Bob )", "char", "\"Bob\""}}})},
        {"ENUM:CHAR", {.showIds = true}, Join({CharacterContext(MembersByPosition), {{"\"Bob\"", "char", "\"Bob\""}}})},
        {"ENUM:ACTOR", {}, Join({CharacterContext(MembersById), townActors})},
        {"ENUM:VEHICLE",
         {},
         {Context("(Main)", "vehicle"), Context("(Relate)", "vehicle"), {"Red Car (vehicle car)", "vehicle", "\"car\""}}},
        {"ENUM:TURRET",
         {},
         {Context("(Main)", "turret"), Context("(Relate)", "turret"), {"Gun (turret gun)", "turret", "\"gun\""}}},
        {"ENUM:OBJECT", {}, {{"Crate (Dynamic Object crate)", "object", "\"crate\""}}},
        {"ENUM:OBJECT", {.mapIndex = HudSlot}, {{"Panel (Dynamic Object panel)", "object", "\"panel\""}}},
        {"ENUM:MEMBER", {}, MembersById},
    });
}

TEST_F(MapValueLists, PartyMembersStandForTheirPositionWhenTheProjectSaysSo) {
    // The setting changes the member and actor lists from ids to positions. The character list
    // uses positions either way, so its result matches the default one.
    GameSettings.LegacyActorPWildcard = -1;
    ExpectLists({
        {"ENUM:MEMBER", {}, MembersByPosition},
        {"ENUM:ACTOR", {.mapIndex = CaveSlot}, CharacterContext(MembersByPosition)},
        {"ENUM:CHAR", {.mapIndex = CaveSlot}, CharacterContext(MembersByPosition)},
    });
}

TEST_F(MapValueLists, AnEmptyPartyHasNoMembers) {
    // The actors on the global map stay, which shows that the party and not the map decides how
    // many members there are.
    Players[0].Party.clear();
    ExpectLists({
        {"ENUM:MEMBER", {}, {}},
        {"ENUM:CHAR", {.mapIndex = CaveSlot}, CharacterContext({})},
    });
}

// The global map holds three actors: members beyond them have nothing to
// be named by.
TEST_F(MapValueLists, MembersWithoutAnActorAreLeftOut) {
    // Members 0 to 2 find an actor and 3 and 4 do not, so three entries remain. Without a player
    // there is no party to read, and the list is empty.
    Players[0].Party.resize(5);
    ExpectLists({{"ENUM:MEMBER", {}, Join({MembersById, {{"(2:Extra)", "", "\"extra\""}}})}});
    Players.clear();
    ExpectLists({{"ENUM:MEMBER", {}, {}}});
}

TEST_F(MapValueLists, ObjectsWithAScriptingId) {
    // A missing id drops an object even if it has a title, but an id of blanks keeps it.
    // ENUM:FIELD stores the full id "Dynamic Object panel", where ENUM:OBJECT would store "panel".
    // The last row runs on the town map, which has no camera view, so the context entries stand
    // alone.
    ExpectLists({
        {"ENUM:DOOR",
         {},
         {Context("(Relate)", "door"), {"Gate (gate)", "door", "\"gate\""}, {"Spaces (  )", "door", "\"  \""}}},
        {"ENUM:DOOR",
         {.showIds = true},
         {Context("(Relate)", "door"), {"\"gate\"", "door", "\"gate\""}, {"\"  \"", "door", "\"  \""}}},
        {"ENUM:ZONE", {.editorKind = ScriptKindZone}, {Context("(This)", "zone"), {"Pond (pond)", "zone", "\"pond\""}}},
        {"ENUM:ZONE", {.editorKind = ScriptKindMap}, {{"Pond (pond)", "zone", "\"pond\""}}},
        {"ENUM:SPAWN", {}, {{"Nest (nest)", "spawn", "\"nest\""}}},
        {"ENUM:LIGHT", {}, {{"Lamp (lamp)", "light", "\"lamp\""}}},
        {"ENUM:SPEAKER", {}, {{"Horn (horn)", "sound", "\"horn\""}}},
        {"ENUM:FIELD", {}, {{"Stray (stray)", "field", "\"stray\""}}},
        {"ENUM:FIELD",
         {.editorKind = ScriptKindField, .mapIndex = HudSlot},
         {Context("(This)", "field"),
          Context("(Relate)", "field"),
          {"Panel (Dynamic Object panel)", "field", "\"Dynamic Object panel\""},
          {"View (view)", "field", "\"view\""},
          {"Label (label)", "field", "\"label\""}}},
        {"ENUM:VIEWFIELD", {.mapIndex = HudSlot}, {{"View (view)", "field", "\"view\""}}},
        {"ENUM:VIEWFIELD", {.editorKind = ScriptKindField}, {Context("(This)", "field"), Context("(Relate)", "field")}},
    });
}

TEST_F(MapValueLists, AnEmptyMapOrAMissingSlotGivesTheContextEntriesOnly) {
    // Slot 7 lies beyond the last map, and asking for it must give the same lists as the existing
    // but empty cave.
    for (const int32_t slot : {CaveSlot, 7}) {
        SCOPED_TRACE(slot);
        // The none entry comes first, even before "(This)". Lists without context entries shrink
        // to the none entry or, without the X, to nothing.
        ExpectLists({
            {"ENUM:CHARX",
             {.editorKind = ScriptKindActor, .mapIndex = slot},
             Join({{{"(None)", "char", "\"\""}, Context("(This)", "char")}, CharacterContext(MembersByPosition)})},
            {"ENUM:ACTORX",
             {.mapIndex = slot},
             Join({{{"(None)", "char", "\"\""}}, CharacterContext(MembersById)})},
            {"ENUM:VEHICLEX",
             {.mapIndex = slot},
             {{"(None)", "vehicle", "\"\""}, Context("(Main)", "vehicle"), Context("(Relate)", "vehicle")}},
            {"ENUM:TURRETX",
             {.mapIndex = slot},
             {{"(None)", "turret", "\"\""}, Context("(Main)", "turret"), Context("(Relate)", "turret")}},
            {"ENUM:OBJECTX", {.mapIndex = slot}, {{"(None)", "object", "\"\""}}},
            {"ENUM:FIELDX", {.mapIndex = slot}, {{"(None)", "field", "\"\""}}},
            {"ENUM:DOOR", {.mapIndex = slot}, {Context("(Relate)", "door")}},
            {"ENUM:LIGHT", {.mapIndex = slot}, {}},
        });
    }
}

// Which scripts see "(This)" in each object list: the kinds, and the
// numbers of the system scripts.
TEST_F(MapValueLists, TheScriptsKindDecidesItsOwnObject) {
    // Both sets are complete: a kind or number missing from them is checked to give no "(This)".
    // Adding one to the lists means adding it here.
    struct ThisCase {
        const char* keyword;
        std::set<int32_t> kinds;
        std::set<int32_t> systemScripts;
    };
    const ThisCase cases[] = {
        {"ENUM:CHAR", {ScriptKindActor, ScriptKindCustomEvent}, {2, 3, 6}},
        {"ENUM:ACTOR", {ScriptKindActor, ScriptKindCustomEvent}, {2}},
        {"ENUM:VEHICLE", {ScriptKindVehicle, ScriptKindCustomEvent}, {4, 7}},
        {"ENUM:TURRET", {ScriptKindTurret, ScriptKindCustomEvent}, {}},
        {"ENUM:OBJECT", {ScriptKindObject, ScriptKindCustomEvent}, {}},
        {"ENUM:ZONE", {ScriptKindZone, ScriptKindCustomEvent}, {}},
        {"ENUM:DOOR", {ScriptKindDoor, ScriptKindCustomEvent}, {}},
        {"ENUM:SPAWN", {ScriptKindSpawn, ScriptKindCustomEvent}, {}},
        {"ENUM:FIELD", {ScriptKindField, ScriptKindCustomEvent}, {}},
        {"ENUM:VIEWFIELD", {ScriptKindField, ScriptKindCustomEvent}, {}},
        {"ENUM:LIGHT", {}, {}},
        {"ENUM:SPEAKER", {}, {}},
        {"ENUM:MEMBER", {}, {}},
    };
    // Looks for the caption and then checks its tag as well, so an entry with the right text but
    // another stored value counts as not seen.
    const auto seesThis = [](const char* keyword, int32_t kind, int32_t eventIndex) {
        for (const ValueListEntry& entry :
             BuildList(QString::fromLatin1(keyword), {.editorKind = kind, .eventIndex = eventIndex}))
            if (entry.text == QStringLiteral("(This)")) return entry.tag == QStringLiteral("\"this\"");
        return false;
    };
    for (const ThisCase& thisCase : cases) {
        SCOPED_TRACE(thisCase.keyword);
        // Event index -1 leaves the decision to the kind alone.
        for (int32_t kind = ScriptKindZone; kind <= ScriptKindField; ++kind)
            EXPECT_EQ(seesThis(thisCase.keyword, kind, -1), thisCase.kinds.contains(kind)) << "kind " << kind;
        // The range covers the numbers in the table and others around them, so a system script
        // that gains "(This)" by mistake is noticed. For ENUM:CHAR, 2, 3 and 6 must pass and the
        // other ten must not.
        for (int32_t number = 0; number <= 12; ++number) {
            EXPECT_EQ(seesThis(thisCase.keyword, ScriptKindSystem, number), thisCase.systemScripts.contains(number))
                << "system script " << number;
            // The number belongs to system scripts only.
            EXPECT_FALSE(seesThis(thisCase.keyword, ScriptKindMap, number)) << "map script " << number;
        }
    }
}

TEST_F(MapValueLists, MapAndInterfaceFiles) {
    const Entries maps{{"Town (town)", "map", "\"town\""}, {"cave", "map", "\"cave\""}};
    const Entries interfaces{{"Screen (hud)", "interface", "\"hud\""}};
    // Built from the selected tree node's text that BuildList sets. It has no tag, so its quoted
    // text is what a pick stores.
    const ValueListEntry testMap{"\"test~Town Square\"", "map", ""};
    // The panel kind decides "(This)" for the separate map and interface lists, while
    // ENUM:MAPINTERFACE shows it with both kinds and has no "(Main)". A test script adds its map
    // behind the context entries and before the files, but adds nothing to the interface list.
    ExpectLists({
        {"ENUM:MAP", {.panelKind = 2}, Join({{Context("(This)", "map"), Context("(Main)", "map")}, maps})},
        {"ENUM:MAP", {.panelKind = 4}, Join({{Context("(Main)", "map")}, maps})},
        {"ENUM:MAP",
         {.editorKind = ScriptKindTest, .panelKind = 2},
         Join({{Context("(This)", "map"), Context("(Main)", "map"), testMap}, maps})},
        {"ENUM:INTERFACE",
         {.panelKind = 4},
         Join({{Context("(This)", "interface"), Context("(Main)", "interface")}, interfaces})},
        {"ENUM:INTERFACE", {.editorKind = ScriptKindTest, .panelKind = 2}, Join({{Context("(Main)", "interface")}, interfaces})},
        {"ENUM:INTERFACEX",
         {.panelKind = 2},
         Join({{{"(None)", "interface", "\"\""}, Context("(Main)", "interface")}, interfaces})},
        {"ENUM:MAPINTERFACE", {.panelKind = 4}, Join({{Context("(This)", "map")}, maps, interfaces})},
        {"ENUM:MAPINTERFACE",
         {.editorKind = ScriptKindTest, .panelKind = 2},
         Join({{Context("(This)", "map"), testMap}, maps, interfaces})},
        {"ENUM:MAPX", {}, {}},
    });
    EXPECT_EQ(PickedEntryValue(testMap), QStringLiteral("\"test~Town Square\""));
}

// With the option off a caption is the display text alone, never empty.
TEST_F(MapValueLists, WithoutIdsInCaptionsTheDisplayTextIsShown) {
    // SetUp turned the option on, so it is switched off after the project is built; it is read
    // when a caption is made.
    ScriptingIdDifferentName = false;
    EXPECT_EQ(FormatObjectCaption(QStringLiteral("Gate"), QStringLiteral("gate")), QStringLiteral("Gate"));
    // The ids vanish from the captions but stay in the tags, so picks store the same values as
    // with the option on.
    ExpectLists({
        {"ENUM:DOOR", {}, {Context("(Relate)", "door"), {"Gate", "door", "\"gate\""}, {"Spaces", "door", "\"  \""}}},
        {"ENUM:MAPINTERFACE",
         {},
         {Context("(This)", "map"), {"Town", "map", "\"town\""}, {"cave", "map", "\"cave\""},
          {"Screen", "interface", "\"hud\""}}},
        {"ENUM:STAT", {}, {{"Health", "stat", "\"hp\""}}},
    });
}

}  // namespace
}  // namespace tk::test
