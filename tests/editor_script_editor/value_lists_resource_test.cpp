// The value lists of resources and game data over the fixture project.

#include "editor_script_editor/value_list_fixture.h"

#include "engine/base/shared.h"

namespace tk::test {
namespace {

using ResourceValueLists = ValueListFixture;

// An entry holds the shown text, an image name and the value text a pick yields. The context
// entries carry quoted words as their values, so the expected lists below can tell them from
// records, whose values are quoted ids.
const ValueListEntry ThisItem{"(This)", "item", "\"this\""};
const ValueListEntry RelateItem{"(Relate)", "item", "\"relate\""};
const ValueListEntry NoneItem{"(None)", "item", "\"\""};
// It has the same value as NoneItem and differs in the shown text alone. Which of the two a list
// uses is part of what the tables check: ENUM:ITEMX expects this one, ENUM:EQUIPMENT the plain
// one.
const ValueListEntry QuotedNoneItem{"\"\" (None)", "item", "\"\""};
const ValueListEntry Sword{"Sword (sword)", "item", "\"sword\""};
const ValueListEntry Potion{"potion", "item", "\"potion\""};
const ValueListEntry Fire{"Fire (fire)", "item", "\"fire\""};
const ValueListEntry Heal{"Heal (heal)", "item", "\"heal\""};

// The selector matters to the equipment rows: -1 leaves the list unfiltered, 2 narrows it to Sword
// and Fire, and 0 leaves no record at all.
ListCall Kind(int32_t kind, int32_t selector = -1) {
    return ListCall{.editorKind = kind, .selector = selector};
}

TEST_F(ResourceValueLists, ItemListsByKindWithTheirContextEntries) {
    // Each row gives a type, the call and the complete list in order. An X type puts a none entry
    // first, ahead of the context entries. ENUM:EQUIPMENT already has a none entry after (Relate),
    // so its X form shows two of them. The X form of the priced list yields nothing.
    ExpectLists({
        {"ENUM:ITEM", Kind(ScriptKindZone), {RelateItem, Sword, Potion}},
        {"ENUM:ITEM", Kind(ScriptKindItem), {ThisItem, RelateItem, Sword, Potion}},
        {"ENUM:ITEM", Kind(ScriptKindCustomEvent), {ThisItem, RelateItem, Sword, Potion}},
        {"ENUM:ITEMX", Kind(ScriptKindItem), {QuotedNoneItem, ThisItem, RelateItem, Sword, Potion}},
        {"ENUM:ITEMX", Kind(ScriptKindActor), {QuotedNoneItem, RelateItem, Sword, Potion}},
        {"ENUM:MAGIC", Kind(ScriptKindZone), {RelateItem, Fire, Heal}},
        {"ENUM:MAGICX", Kind(ScriptKindZone), {QuotedNoneItem, RelateItem, Fire, Heal}},
        {"ENUM:ITEMMAGIC", Kind(ScriptKindZone), {RelateItem, Sword, Potion, Fire, Heal}},
        {"ENUM:ITEMMAGICX", Kind(ScriptKindCustomEvent), {QuotedNoneItem, ThisItem, RelateItem, Sword, Potion, Fire, Heal}},
        {"ENUM:EQUIPMENT", Kind(ScriptKindZone, -1), {RelateItem, NoneItem, Sword, Potion, Fire, Heal}},
        {"ENUM:EQUIPMENT", Kind(ScriptKindZone, 2), {RelateItem, NoneItem, Sword, Fire}},
        {"ENUM:EQUIPMENT", Kind(ScriptKindZone, 0), {RelateItem, NoneItem}},
        {"ENUM:EQUIPMENTX", Kind(ScriptKindItem, 2), {NoneItem, ThisItem, RelateItem, NoneItem, Sword, Fire}},
        {"ENUM:ITEM_WITH_PRICESX", Kind(ScriptKindItem), {}},
    });
}

TEST_F(ResourceValueLists, OnlyItemAndCustomEventScriptsHaveAnItemOfTheirOwn) {
    // The loop walks the kinds as plain integers, so it depends on ScriptKindZone to
    // ScriptKindField being a run of consecutive values.
    for (int32_t kind = ScriptKindZone; kind <= ScriptKindField; ++kind) {
        SCOPED_TRACE(kind);
        const Entries entries = BuildList(QStringLiteral("ENUM:ITEM"), Kind(kind));
        // This has to be fatal, because the first entry is read below.
        ASSERT_FALSE(entries.empty());
        const bool own = kind == ScriptKindItem || kind == ScriptKindCustomEvent;
        EXPECT_EQ(entries[0], own ? ThisItem : RelateItem);
    }
}

TEST_F(ResourceValueLists, PricedItemsShowTheirPriceAndStandForTheirId) {
    const Entries entries = BuildList(QStringLiteral("ENUM:ITEM_WITH_PRICES"), Kind(ScriptKindItem));
    const Entries expected{ThisItem,
                           RelateItem,
                           {"Sword (sword) ($5.00)", "item", "\"sword\""},
                           {"potion (" + FormatMoney(12345) + ")", "item", "\"potion\""}};
    // 50000 shows as $5.00, so one dollar is 10000 units. The potion's 12345 units are no whole
    // number of cents, which is why its expected text above comes from FormatMoney itself.
    EXPECT_EQ(FormatMoney(50000), QStringLiteral("$5.00"));
    // A fatal check, since entries[2] is read next. The price belongs to the shown text alone: the
    // pick must still yield the bare quoted id.
    ASSERT_EQ(entries, expected);
    EXPECT_EQ(PickedEntryValue(entries[2]), QStringLiteral("\"sword\""));
}

TEST_F(ResourceValueLists, ResourceAndGameDataLists) {
    const Entries effects{{"Smoke (smoke)", "effect_0", "\"smoke\""}, {"Spark (spark)", "effect_2", "\"spark\""}};
    const Entries music{{"theme", "music", "\"theme\""},
                        {"voice", "music", "\"voice\""},
                        {"loop", "music", "\"loop\""},
                        {"tracker", "music", "\"tracker\""}};
    const Entries sounds{{"step", "sound", "\"step\""}, {"bell", "sound", "\"bell\""}};
    const Entries stats{{"Health (hp)", "stat", "\"hp\""}};
    // A team entry has no separate value; its shown text already carries the quotes.
    const Entries teams{{"\"Heroes\"", "team", ""}};
    const Entries templates{{"Soldier (soldier)", "actortemplate_0", "\"soldier\""},
                            {"Captain (captain)", "actortemplate_2", "\"captain\""}};
    // The X forms put one none entry before the same records, but its image is not uniform:
    // "object" for effects, empty for actor templates, and the list's own image for music, sounds,
    // stats and teams. ENUM:INPUTX and ENUM:CONTROLX give empty lists.
    ExpectLists({
        {"ENUM:EFFECT", {}, effects},
        {"ENUM:EFFECTX", {}, Join({{{"(None)", "object", "\"\""}}, effects})},
        {"ENUM:MUSIC", {}, music},
        {"ENUM:MUSICX", {}, Join({{{"(None)", "music", "\"\""}}, music})},
        {"ENUM:SOUND", {}, sounds},
        {"ENUM:SOUNDX", {}, Join({{{"(None)", "sound", "\"\""}}, sounds})},
        {"ENUM:STAT", {}, stats},
        {"ENUM:STATX", {}, Join({{{"(None)", "stat", "\"\""}}, stats})},
        {"ENUM:TEAM", {}, teams},
        {"ENUM:TEAMX", {}, Join({{{"(None)", "team", "\"\""}}, teams})},
        {"ENUM:INPUT", {}, {{"Keys (keys)", "input", "\"keys\""}}},
        {"ENUM:INPUTX", {}, {}},
        {"ENUM:CONTROL", {}, {{"Jump (jump)", "input", "\"jump\""}}},
        {"ENUM:CONTROLX", {}, {}},
        {"ENUM:ACTORTEMPLATE", {}, templates},
        {"ENUM:ACTORTEMPLATEX", {}, Join({{{"(None)", "", "\"\""}}, templates})},
    });
    // With an empty value the pick falls back to the shown text, quotes included.
    EXPECT_EQ(PickedEntryValue(teams[0]), QStringLiteral("\"Heroes\""));
}

TEST_F(ResourceValueLists, EmptyRecordListsLeaveTheNoneAndContextEntries) {
    Items.clear();
    // Music and sounds are both drawn from this one container, so clearing it empties ENUM:MUSIC
    // as well.
    Sounds.clear();
    ExpectLists({
        {"ENUM:ITEMX", Kind(ScriptKindZone), {QuotedNoneItem, RelateItem}},
        {"ENUM:SOUNDX", {}, {{"(None)", "sound", "\"\""}}},
        {"ENUM:MUSIC", {}, {}},
    });
}

TEST_F(ResourceValueLists, VariablesOfAMapAndOfAnActor) {
    // A damaged record naming a symbol the table never gave lists nothing.
    ObjectVariable damaged;
    // An index past the end of the symbol table has no name to show.
    damaged.Symbol = Symbols.Count() + 100;
    Maps[TownSlot].Variables.push_back(damaged);
    const ValueListEntry visits{"\"visits\""};
    const ValueListEntry mood{"\"mood\""};
    // The town still lists "visits" twice after the damaged record was added: repeated names stay,
    // nameless ones are skipped. A selector of -1 or 9, or an actor index of -1 or 99, names no
    // record and must give an empty list.
    ExpectLists({
        {"ENUM:MAPVARIABLE", ListCall{.selector = TownSlot}, {visits, visits}},
        {"ENUM:MAPVARIABLE", ListCall{.selector = CaveSlot}, {}},
        {"ENUM:MAPVARIABLE", ListCall{.selector = -1}, {}},
        {"ENUM:MAPVARIABLE", ListCall{.selector = 9}, {}},
        {"ENUM:ACTORVARIABLE", ListCall{.selector = TownSlot, .actorIndex = 0}, {mood}},
        // Its own mood, then the mood and rank its template and the
        // template's parent give.
        {"ENUM:ACTORVARIABLE", ListCall{.selector = TownSlot, .actorIndex = 2}, {mood, mood, {"\"rank\""}}},
        {"ENUM:ACTORVARIABLE", ListCall{.selector = TownSlot, .actorIndex = -1}, {}},
        {"ENUM:ACTORVARIABLE", ListCall{.selector = -1, .actorIndex = 0}, {}},
        {"ENUM:ACTORVARIABLE", ListCall{.selector = TownSlot, .actorIndex = 99}, {}},
    });
}

TEST_F(ResourceValueLists, CustomPosesOfEverySpriteSetButArmsAndSleeves) {
    // "wave" is expected twice, so poses are listed in the order found and repeats are not merged.
    const Entries poses{{"\"wave\""}, {"\"bow\""}, {"\"wave\""}};
    ExpectLists({
        {"ENUM:CHARPOSE", {}, poses},
        {"ENUM:CHARPOSEX", {}, Join({{{"(None)", "", "\"\""}}, poses})},
    });
}

TEST_F(ResourceValueLists, ListsShowTheProjectAsItIsNow) {
    EXPECT_EQ(BuildList(QStringLiteral("ENUM:STAT")).size(), 1u);
    // Record 1 was missing from the first list, which had one entry. Giving it a name is enough
    // for it to appear in the next, so a list must be built from the records on each call and not
    // kept from an earlier one.
    Statistics[1].Name = QStringLiteral("mp");
    EXPECT_EQ(BuildList(QStringLiteral("ENUM:STAT")).back(), (ValueListEntry{"Hidden (mp)", "stat", "\"mp\""}));
}

}  // namespace
}  // namespace tk::test
