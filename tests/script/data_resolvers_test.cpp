/*
 * Checks the lookups that turn a name in a script into an index of a game data table. The tables
 * are globals, which the tests fill by name and then search. Two tests run the same checks over
 * the list from Members, which hides the differences between the lookups behind one signature; the
 * others cover the rules of single lookups, such as empty texts, "(none)", and "this" and "relate"
 * for items.
 */
#include "script/resolver_world.h"

#include "engine/base/error.h"
#include "engine/model/resources.h"
#include "engine/script/data_resolvers.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace tk::testing {
namespace {

class DataResolvers : public ResolverWorld {
protected:
    // The looping tests call this between members, because SetUp runs once per test and not once
    // per turn of the loop.
    static void ClearTables() {
        Teams.clear();
        Statistics.clear();
        Sounds.clear();
        Items.clear();
        InputSets.clear();
        InputControls.clear();
        EquipmentAreas.clear();
        ActorTemplates.clear();
        // The sets are arrays with one table per sprite type or tile layer, so the inner tables
        // are emptied and the outer arrays stay as they are.
        for (auto& sets : SpriteSets) sets.clear();
        for (auto& sets : TileSets) sets.clear();
        Effects.clear();
    }
};

// Replaces the whole table, so a name's position in the list is the index a lookup should return.
// Fields other than Name keep the record's defaults.
template <typename Record>
void Fill(std::vector<Record>& table, const std::vector<QString>& names) {
    table.clear();
    for (const QString& name : names) {
        Record record;
        record.Name = name;
        table.push_back(std::move(record));
    }
}

// The bare-index members are wrapped with type Value and container 0.
ScriptValue Bare(int32_t index) { return {ObjectType::Value, Variant(index), 0}; }

// One lookup with what it should return: type and container are expected even when nothing is
// found, in which case the index alone becomes -1.
struct Member {
    const char* name;
    std::function<void(const std::vector<QString>&)> fill;
    std::function<ScriptValue(const QString&, bool raise)> resolve;
    ObjectType type;
    int32_t container;
    const char* notFound;  // %1 the caller's text
};

// Lookups that return a plain integer are wrapped by Bare, and those with a flag for empty texts
// have it bound to false. The sprite and tile set rows must use the same type or layer number in
// fill and resolve, here 5 and 2, or the search would look in a table that was not filled.
std::vector<Member> Members() {
    return {
        {"team", [](auto& n) { Fill(Teams, n); }, [](auto& t, bool r) { return Bare(FindTeamIndex(t, r, false)); },
         ObjectType::Value, 0, "Team \"%1\" does not exist."},
        {"statistic", [](auto& n) { Fill(Statistics, n); }, ResolveStatisticId, ObjectType::Statistic, -1,
         "Statistic \"%1\" does not exist."},
        {"sound", [](auto& n) { Fill(Sounds, n); }, [](auto& t, bool r) { return Bare(FindSoundIndex(t, r)); },
         ObjectType::Value, 0, "Sound/Music \"%1\" does not exist."},
        {"item", [](auto& n) { Fill(Items, n); }, [](auto& t, bool r) { return ResolveItemId(t, r, false); },
         ObjectType::Item, 0, "Item/Magic \"%1\" does not exist."},
        {"input set", [](auto& n) { Fill(InputSets, n); }, ResolveInputSetId, ObjectType::Input, -1,
         "Input set \"%1\" does not exist."},
        {"control", [](auto& n) { Fill(InputControls, n); }, ResolveControlId, ObjectType::Input, -1,
         "Control \"%1\" does not exist."},
        {"equipment area", [](auto& n) { Fill(EquipmentAreas, n); }, ResolveEquipmentAreaId, ObjectType::EquipmentArea,
         -1, "Area of equipment \"%1\" does not exist."},
        {"actor template", [](auto& n) { Fill(ActorTemplates, n); }, ResolveActorTemplateId, ObjectType::ActorTemplate,
         -1, "Actor template \"%1\" does not exist."},
        {"sprite", [](auto& n) { Fill(SpriteSets[5], n); },
         [](auto& t, bool r) { return Bare(FindSpriteIndex(t, 5, r)); }, ObjectType::Value, 0,
         "Sprite \"%1\" does not exist. Ensure you picked the correct sprite type."},
        {"tile set", [](auto& n) { Fill(TileSets[2], n); },
         [](auto& t, bool r) { return Bare(FindTileSetIndex(t, 2, false, r)); }, ObjectType::Value, 0,
         "Tile-set \"%1\" does not exist. Ensure you picked the correct tile-set layer."},
        {"effect", [](auto& n) { Fill(Effects, n); }, [](auto& t, bool r) { return ResolveEffectId(t, r, false); },
         ObjectType::Effect, 0, "Effect \"%1\" does not exist."},
    };
}

// Returns the raised text and checks on the way that the number is -1. A call that raises nothing
// yields "(no error)", so a test can also compare against that to show that no error came.
QString ErrorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const Error& error) {
        EXPECT_EQ(error.number, -1);
        return error.text;
    }
    return QStringLiteral("(no error)");
}

void ExpectResult(const ScriptValue& value, ObjectType type, int32_t index, int32_t container) {
    EXPECT_EQ(value.ObjectType, type);
    EXPECT_EQ(value.Value, Variant(index));
    EXPECT_EQ(value.Container, container);
}

// Case and outer spaces are ignored on both sides, in the stored name and in the text looked up.
TEST_F(DataResolvers, EveryMemberFindsTheLowestIndexOfTheNormalisedName) {
    for (const Member& member : Members()) {
        SCOPED_TRACE(member.name);
        ClearTables();
        member.fill({QStringLiteral("Other"), QStringLiteral(" Strength "), QStringLiteral("strength"),
                     QStringLiteral("Two  Words")});
        // Index 2 holds exactly this text, yet 1 wins because " Strength " normalises to the same
        // name and comes first.
        ExpectResult(member.resolve(QStringLiteral("strength"), true), member.type, 1, member.container);
        ExpectResult(member.resolve(QStringLiteral("  STRENGTH "), true), member.type, 1, member.container);
        ExpectResult(member.resolve(QStringLiteral("two  words"), true), member.type, 3, member.container);
        // Inner spaces count.
        ExpectResult(member.resolve(QStringLiteral("two words"), false), member.type, -1, member.container);
    }
}

// Normalising serves the comparison alone: the message quotes " Missing " with its spaces.
TEST_F(DataResolvers, EveryMemberRaisesItsMessageWithTheTextAsPassed) {
    for (const Member& member : Members()) {
        SCOPED_TRACE(member.name);
        ClearTables();
        member.fill({QStringLiteral("Known")});
        const QString text = QStringLiteral(" Missing ");
        EXPECT_EQ(ErrorOf([&] { member.resolve(text, true); }), QString::fromLatin1(member.notFound).arg(text));
        // Without the raise flag a miss is an ordinary result with index -1.
        ExpectResult(member.resolve(text, false), member.type, -1, member.container);
    }
}

// The flag is tested before the table. With it a blank text gives -1 even though a blank name
// exists; without it the blank text is searched like any other name and finds that entry.
TEST_F(DataResolvers, AnEmptyTextIsNoneOnlyWithTheAllowEmptyFlag) {
    Fill(Teams, {QStringLiteral("Red"), QStringLiteral("  ")});
    EXPECT_EQ(FindTeamIndex(QStringLiteral(" "), true, true), -1);
    // A null text matches the stored "  ", since both normalise to the empty name.
    EXPECT_EQ(FindTeamIndex(QString(), true, false), 1);
    Fill(Items, {QStringLiteral("Sword"), QString()});
    ExpectResult(ResolveItemId(QStringLiteral("   "), true, true), ObjectType::Item, -1, 0);
    ExpectResult(ResolveItemId(QString(), true, false), ObjectType::Item, 1, 0);
    Fill(Effects, {QString()});
    ExpectResult(ResolveEffectId(QString(), true, true), ObjectType::Effect, -1, 0);
    ExpectResult(ResolveEffectId(QString(), true, false), ObjectType::Effect, 0, 0);
    Fill(TileSets[1], {QString()});
    // The tile set lookup takes its flags in the other order: allow-empty comes before raise,
    // while teams, items and effects take raise first.
    EXPECT_EQ(FindTileSetIndex(QString(), 1, true, true), -1);
    EXPECT_EQ(FindTileSetIndex(QString(), 1, false, true), 0);
    EXPECT_EQ(ErrorOf([] { FindTeamIndex(QString(), true, false); }), QStringLiteral("(no error)"));
    // With the table empty there is no blank name left to find, so the same call now raises and
    // quotes an empty text.
    Teams.clear();
    EXPECT_EQ(ErrorOf([] { FindTeamIndex(QString(), true, false); }), QStringLiteral("Team \"\" does not exist."));
}

TEST_F(DataResolvers, NoneClearsASpriteWithoutAnError) {
    Fill(SpriteSets[3], {QStringLiteral("Hat")});
    // The raise flag is set, so -1 here means the word was accepted as "no sprite" and not that a
    // miss was passed over quietly.
    EXPECT_EQ(FindSpriteIndex(QStringLiteral("(none)"), 3, true), -1);
    EXPECT_EQ(FindSpriteIndex(QStringLiteral(" (None) "), 3, true), -1);
    EXPECT_EQ(ErrorOf([] { FindSpriteIndex(QStringLiteral("(nothing)"), 3, true); }),
              QStringLiteral("Sprite \"(nothing)\" does not exist. Ensure you picked the correct sprite type."));
    // A set that is named so is found.
    Fill(SpriteSets[3], {QStringLiteral("Hat"), QStringLiteral("(None)")});
    // The table is searched before the word gets its special meaning, so a set with that name
    // takes precedence and index 1 comes back.
    EXPECT_EQ(FindSpriteIndex(QStringLiteral("(none)"), 3, true), 1);
}

// The same name has different indices in different tables, 0 and 1 here, so a search in the wrong
// one shows up as a wrong number.
TEST_F(DataResolvers, SpritesAndTileSetsAreSearchedInTheirOwnTypeOrLayer) {
    Fill(SpriteSets[0], {QStringLiteral("Body")});
    Fill(SpriteSets[11], {QStringLiteral("Cape"), QStringLiteral("Body")});
    EXPECT_EQ(FindSpriteIndex(QStringLiteral("body"), 0, true), 0);
    EXPECT_EQ(FindSpriteIndex(QStringLiteral("body"), 11, true), 1);
    EXPECT_EQ(FindSpriteIndex(QStringLiteral("cape"), 0, false), -1);
    Fill(TileSets[0], {QStringLiteral("Grass")});
    Fill(TileSets[2], {QStringLiteral("Roof"), QStringLiteral("Grass")});
    EXPECT_EQ(FindTileSetIndex(QStringLiteral("grass"), 0, false, true), 0);
    EXPECT_EQ(FindTileSetIndex(QStringLiteral("grass"), 2, false, true), 1);
    EXPECT_EQ(FindTileSetIndex(QStringLiteral("roof"), 1, false, false), -1);
}

// Type 11 and layer 2 are used in the test above; 12, 3 and -1 lie outside and must give -1
// instead of indexing past the arrays.
TEST_F(DataResolvers, ATypeOrLayerOutsideItsRangeFindsNothing) {
    Fill(SpriteSets[0], {QStringLiteral("Body")});
    EXPECT_EQ(FindSpriteIndex(QStringLiteral("body"), 12, false), -1);
    EXPECT_EQ(FindSpriteIndex(QStringLiteral("body"), -1, false), -1);
    EXPECT_EQ(FindTileSetIndex(QStringLiteral("body"), 3, false, false), -1);
}

// Both results carry the type Input and container -1, so the index is all that tells them apart: 1
// in the sets, 0 in the controls.
TEST_F(DataResolvers, AControlAndAnInputSetOfOneNameAreFoundByTheirOwnLookups) {
    Fill(InputSets, {QStringLiteral("Other"), QStringLiteral("Jump")});
    Fill(InputControls, {QStringLiteral("Jump")});
    ExpectResult(ResolveInputSetId(QStringLiteral("jump"), true), ObjectType::Input, 1, -1);
    ExpectResult(ResolveControlId(QStringLiteral("jump"), true), ObjectType::Input, 0, -1);
}

// Items with these very names exist at 0 and 1, but the two words are taken as references to the
// running script first. This is the reverse of "(none)" for sprites, where the table goes first.
TEST_F(DataResolvers, ItemThisAndRelateReadTheTopFrame) {
    Fill(Items, {QStringLiteral("This"), QStringLiteral("Relate")});
    const QString noThis = QStringLiteral("Item \"this\" cannot be used as this script does not belong to an item.");
    const QString noRelate =
        QStringLiteral("Item \"relate\" cannot be used as this script does not relate to an item.");
    // No script runs: nothing owns or is related.
    EXPECT_EQ(ErrorOf([] { ResolveItemId(QStringLiteral("this"), true, false); }), noThis);
    AddMap(QStringLiteral("Town"));
    PushFrame(0);
    // A frame exists now but has no item yet. The word is recognised after trimming and ignoring
    // case, and the message is fixed text that does not quote what the caller wrote.
    EXPECT_EQ(ErrorOf([] { ResolveItemId(QStringLiteral(" This "), true, false); }), noThis);
    EXPECT_EQ(ErrorOf([] { ResolveItemId(QStringLiteral("RELATE"), true, false); }), noRelate);
    ExpectResult(ResolveItemId(QStringLiteral("this"), false, false), ObjectType::Item, -1, 0);
    ExpectResult(ResolveItemId(QStringLiteral("relate"), false, false), ObjectType::Item, -1, 0);
    // Eight items make 7 the last valid index, so the next lookups test the upper edge from
    // inside.
    Items.resize(8);
    Frame().ThisItem = 7;
    Frame().Related[RelatedItem] = 4;
    ExpectResult(ResolveItemId(QStringLiteral("this"), true, false), ObjectType::Item, 7, 0);
    ExpectResult(ResolveItemId(QStringLiteral("relate"), true, false), ObjectType::Item, 4, 0);
    // Indices past the items (a damaged save) are none.
    Frame().ThisItem = 8;
    // With eight items, 8 is the first index outside and 30 is far outside. Both give the same
    // error as a script that has no item.
    Frame().Related[RelatedItem] = 30;
    EXPECT_EQ(ErrorOf([] { ResolveItemId(QStringLiteral("this"), true, false); }), noThis);
    EXPECT_EQ(ErrorOf([] { ResolveItemId(QStringLiteral("relate"), true, false); }), noRelate);
}

}  // namespace
}  // namespace tk::testing
