// Linking by identifier: the rule with and without completing, the
// references of items, tile sets, sprite sets and players, the default input
// sets and team, and the tables of a linking pass keeping the first match.

#include "engine/load/linking.h"
#include "load/load_test_support.h"

#include <gtest/gtest.h>

namespace tk::testing {
namespace {

// Exercises linking through the global lists of a project. A test gives list entries their
// identifiers with FillIds, plants references made of an index and an identifier, runs a Link
// function on one record by its position, then reads the same globals back. The effects, sounds
// and equipment areas filled in SetUp serve the item tests; other lists are filled where they are
// needed. Expected indices follow one code: zero and up is a place in the list, -1 is none, -2 is
// an identifier still unresolved.
class LinkingTest : public LoadTest {
protected:
    void SetUp() override {
        LoadTest::SetUp();
        // Effect 2 and effect 4 share an identifier: the first wins.
        FillIds(Effects, {Id(10), Id(11), Id(12), Id(13), Id(12)});
        FillIds(Sounds, {Id(20), Id(21)});
        FillIds(EquipmentAreas, {Id(30), Id(31)});
    }
};

// One row of the rule: index and id are planted in a reference, complete picks which field of the
// item carries it, and both halves are compared afterwards, since linking may rewrite either.
struct RuleCase {
    const char* what;
    int32_t index;
    UniqueId id;
    bool complete;
    int32_t wantIndex;
    UniqueId wantId;
};

// Five effects are filled, so places 0 to 4 exist. A row such as {7, Id(13)} starts outside the
// list and still ends at 3, because the identifier decides; {3, none} has only the index to go by
// and gains Id(13) when completing.
TEST_F(LinkingTest, TheRuleFindsCompletesAndLeavesSpecialIndicesAlone) {
    const RuleCase cases[] = {
        {"found by identifier, index followed", 0, Id(11), true, 1, Id(11)},
        {"stale index renumbered", 7, Id(13), true, 3, Id(13)},
        {"first of two equal identifiers", -2, Id(12), true, 2, Id(12)},
        {"none completes from the index", 3, UniqueIdNone, true, 3, Id(13)},
        {"none without completing", 3, UniqueIdNone, false, 3, UniqueIdNone},
        {"none outside the list has no record", 9, UniqueIdNone, true, -1, UniqueIdNone},
        {"unresolved none becomes none", -2, UniqueIdNone, true, -1, UniqueIdNone},
        {"unmatched stays unresolved", -2, Id(99), true, -2, Id(99)},
        {"unmatched index becomes unresolved", 1, Id(99), true, -2, Id(99)},
        {"none index untouched", -1, Id(11), true, -1, Id(11)},
        {"any index untouched", -3, Id(11), true, -3, Id(11)},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh item for each row, so that no reference linked by an earlier row is still there
        // to be compared.
        Items.assign(1, Item{});
        // The result effect is linked without completing, the use effect with it.
        Reference& reference = c.complete ? Items[0].UseEffect : Items[0].ResultEffect;
        reference = {c.index, c.id};
        LinkItem(0);
        EXPECT_EQ(reference.Index, c.wantIndex);
        EXPECT_EQ(reference.Id, c.wantId);
    }
}

// Every reference starts at -2, so an index expected below can only come from a search by
// identifier. The lists use separate identifier ranges: a search in the wrong list would find
// nothing and leave -2.
TEST_F(LinkingTest, AnItemLinksEveryReferenceIntoItsOwnList) {
    // Fills the list before the reference to Items[0] is taken; resizing it later could leave that
    // reference dangling.
    FillIds(Items, {Id(40), Id(41)});
    Item& item = Items[0];
    item.UseEffect = {-2, Id(10)};
    item.TargetEffect = {-2, Id(11)};
    item.ProjectileEffect = {-2, Id(13)};
    item.ResultEffect = {-2, Id(12)};
    item.ResultSound = {-2, Id(21)};
    item.UseSound = {-2, Id(20)};
    item.TargetSound = {-2, Id(21)};
    item.ReloadSound = {-2, Id(20)};
    // Id(99) is in no list, so this one reference must stay unresolved while its neighbours are
    // linked.
    item.EmptySound = {-2, Id(99)};
    item.EquipmentArea = {-2, Id(31)};
    // The one reference that points back into the list being linked: Id(41) is the second item.
    item.AmmunitionItem = {-2, Id(41)};
    LinkItem(0);
    EXPECT_EQ(item.UseEffect.Index, 0);
    EXPECT_EQ(item.TargetEffect.Index, 1);
    EXPECT_EQ(item.ProjectileEffect.Index, 3);
    EXPECT_EQ(item.ResultEffect.Index, 2);
    EXPECT_EQ(item.ResultSound.Index, 1);
    EXPECT_EQ(item.UseSound.Index, 0);
    EXPECT_EQ(item.TargetSound.Index, 1);
    EXPECT_EQ(item.ReloadSound.Index, 0);
    EXPECT_EQ(item.EmptySound.Index, -2);
    EXPECT_EQ(item.EquipmentArea.Index, 1);
    EXPECT_EQ(item.AmmunitionItem.Index, 1);
}

// Arms take the index found for the body and sleeves the one found for the shirt. Body Id(51) is
// at 1, so arms go from 5 to 1; shirt Id(62) is at 2, so sleeves go from 7 to 2.
TEST_F(LinkingTest, ClothingArmsFollowTheBodyAndSleevesTheShirtWithoutCompleting) {
    FillIds(SpriteSets[PartBody], {Id(50), Id(51)});
    FillIds(SpriteSets[PartShirt], {Id(60), Id(61), Id(62)});
    FillIds(SpriteSets[PartHat], {Id(70)});
    FillIds(SpriteSets[PartArms], {Id(80), Id(81)});
    Items.assign(1, Item{});
    ClothingEntry entry;
    entry.Sprites[PartBody] = -2;
    entry.SpriteIds[PartBody] = Id(51);
    entry.Sprites[PartShirt] = 0;
    entry.SpriteIds[PartShirt] = Id(62);
    entry.Sprites[PartHat] = 0;  // none identifier: kept, not completed
    entry.Sprites[PartArms] = 5;  // stale
    entry.SpriteIds[PartArms] = Id(80);
    entry.Sprites[PartSleeves] = 7;
    // The second entry keeps its defaults, to show that arms come out as none when no body was
    // chosen.
    Items[0].ClothingSprites = {entry, ClothingEntry{}};
    LinkItem(0);
    const ClothingEntry& linked = Items[0].ClothingSprites[0];
    EXPECT_EQ(linked.Sprites[PartBody], 1);
    EXPECT_EQ(linked.Sprites[PartArms], 1);
    // The arms identifier neither steers the index nor is rewritten: Id(80) belongs to arms set 0,
    // yet the index is 1.
    EXPECT_EQ(linked.SpriteIds[PartArms], Id(80));
    EXPECT_EQ(linked.Sprites[PartShirt], 2);
    EXPECT_EQ(linked.Sprites[PartSleeves], 2);
    EXPECT_EQ(linked.Sprites[PartHat], 0);
    EXPECT_EQ(linked.SpriteIds[PartHat], UniqueIdNone);
    EXPECT_EQ(Items[0].ClothingSprites[1].Sprites[PartArms], -1);
}

// Roof index 2 has no identifier and is completed with Id(3), the third floor set. The neighbour
// goes the other way, from Id(2) to index 1.
TEST_F(LinkingTest, FloorTileSetsCompleteTheirRoofsAndNeighboursOtherTypesStayAsRead) {
    FillIds(TileSets[FloorsAndWalls], {Id(1), Id(2), Id(3)});
    FillIds(TileSets[LowerObjects], {Id(4), Id(5)});
    Tile& tile = TileSets[FloorsAndWalls][0].Tiles[5];
    tile.RoofSet = 2;
    TerraformationGraphic neighbour;
    neighbour.NeighbourSet = -2;
    neighbour.NeighbourSetId = Id(2);
    TerraformationGraphic anyNeighbour;  // -1: any neighbour
    tile.TerraformationGraphics = {neighbour, anyNeighbour};
    TileSets[LowerObjects][0].Tiles[0].RoofSet = -2;
    // Id(5) is at place 1 of the lower objects, so a link would be visible; the index must still
    // be -2 afterwards.
    TileSets[LowerObjects][0].Tiles[0].RoofSetId = Id(5);
    LinkTileSet(FloorsAndWalls, 0);
    LinkTileSet(LowerObjects, 0);
    EXPECT_EQ(tile.RoofSet, 2);
    EXPECT_EQ(tile.RoofSetId, Id(3));
    EXPECT_EQ(tile.TerraformationGraphics[0].NeighbourSet, 1);
    EXPECT_EQ(tile.TerraformationGraphics[1].NeighbourSet, -1);
    EXPECT_EQ(TileSets[LowerObjects][0].Tiles[0].RoofSet, -2);
}

// The categories hold different identifiers at equal places, which exposes a lookup in the wrong
// one: hair 2 must give Id(6), where the body list would give Id(3).
TEST_F(LinkingTest, ABodyCompletesEachPartFromThatPartsOwnCategory) {
    FillIds(SpriteSets[PartBody], {Id(1), Id(2), Id(3)});
    FillIds(SpriteSets[PartHair], {Id(4), Id(5), Id(6)});
    FillIds(SpriteSets[PartFace], {Id(7)});
    FillIds(SpriteSets[PartShoes], {Id(8), Id(9)});
    SpriteSet& body = SpriteSets[PartBody][0];
    body.DefaultParts[PartHair] = 2;
    body.DefaultParts[PartFace] = -2;
    body.DefaultPartIds[PartFace] = Id(99);
    body.DefaultParts[PartShoes] = -4;  // none chosen by an old file
    // Id(9) exists at place 1 of the shoes, so -4 surviving shows that this index is left alone
    // even with an identifier that could be found.
    body.DefaultPartIds[PartShoes] = Id(9);
    SpriteSets[PartShoes][0].DefaultParts[PartHair] = 1;  // not a body: left alone
    LinkSpriteSet(PartBody, 0);
    LinkSpriteSet(PartShoes, 0);
    EXPECT_EQ(body.DefaultParts[PartHair], 2);
    EXPECT_EQ(body.DefaultPartIds[PartHair], Id(6));
    EXPECT_EQ(body.DefaultParts[PartFace], -2);
    EXPECT_EQ(body.DefaultParts[PartShoes], -4);
    EXPECT_EQ(SpriteSets[PartShoes][0].DefaultPartIds[PartHair], UniqueIdNone);
}

// Nested lists are linked entry by entry: an unknown Id(99) stays at -2 and does not keep the
// entry after it from being found.
TEST_F(LinkingTest, PlayerItemsLinkInventoryLevelsAndLearntMagicWithoutCompleting) {
    FillIds(Items, {Id(40), Id(41), Id(42)});
    Players.resize(1);
    Player& player = Players[0];
    player.Inventory = {InventoryEntry{-2, Id(42)}, InventoryEntry{1, UniqueIdNone}};
    PartyMemberRecord member;
    member.LevelMagic = {{InventoryEntry{-2, Id(41)}}, {InventoryEntry{-2, Id(99)}, InventoryEntry{-2, Id(40)}}};
    member.LearntMagic = {InventoryEntry{0, Id(42)}};
    // The party holds a copy of member, so the checks below go through player.Party.
    player.Party = {member};
    LinkPlayerItems(0);
    LinkPlayerItems(3);  // no such player: nothing happens
    EXPECT_EQ(player.Inventory[0].ItemIndex, 2);
    EXPECT_EQ(player.Inventory[1].ItemIndex, 1);
    // Index 1 is valid and would complete to Id(41); the identifier staying none shows that player
    // items are not completed.
    EXPECT_EQ(player.Inventory[1].ItemId, UniqueIdNone);
    EXPECT_EQ(player.Party[0].LevelMagic[0][0].ItemIndex, 1);
    EXPECT_EQ(player.Party[0].LevelMagic[1][0].ItemIndex, -2);
    EXPECT_EQ(player.Party[0].LevelMagic[1][1].ItemIndex, 0);
    EXPECT_EQ(player.Party[0].LearntMagic[0].ItemIndex, 2);
}

// Unlike the general rule, the index given does not matter here: -1 with Id(1) is still searched
// and gives 0, the first of two equal identifiers, and index 2 without an identifier becomes none.
TEST_F(LinkingTest, DefaultInputSetsAreFoundWhateverTheirIndexAndEnabledWhilePlaying) {
    FillIds(InputSets, {Id(1), Id(2), Id(1)});
    Players.resize(3);
    GameSettings.GameInput = {-1, Id(1)};
    GameSettings.InterfaceInput = {0, Id(2)};
    GameSettings.VehicleInput = {2, UniqueIdNone};
    GameSettings.TurretInput = {1, Id(99)};
    PlayingFlag = true;
    LinkDefaultInputSets();
    EXPECT_EQ(GameSettings.GameInput.Index, 0);
    EXPECT_EQ(GameSettings.InterfaceInput.Index, 1);
    EXPECT_EQ(GameSettings.VehicleInput.Index, -1);
    EXPECT_EQ(GameSettings.TurretInput.Index, -2);
    using Enabled = std::tuple<int32_t, int32_t, bool>;
    // One call for each of the three players, all with set 0, the game input set just linked.
    EXPECT_EQ(services.enabledSets, (std::vector<Enabled>{{0, 0, true}, {1, 0, true}, {2, 0, true}}));

    // An unknown game input set enables nothing, and nothing is enabled in the editor.
    services.enabledSets.clear();
    GameSettings.GameInput.Id = Id(99);
    LinkDefaultInputSets();
    EXPECT_EQ(GameSettings.GameInput.Index, -2);
    GameSettings.GameInput.Id = Id(2);
    // Linking itself does not depend on playing: Id(2) is still resolved to 1, only the enabling
    // is left out.
    PlayingFlag = false;
    LinkDefaultInputSets();
    EXPECT_EQ(GameSettings.GameInput.Index, 1);
    EXPECT_TRUE(services.enabledSets.empty());
}

TEST_F(LinkingTest, TheDefaultTeamAndTheFindFunctionsGiveNoneOrUnresolved) {
    FillIds(Teams, {Id(1), Id(2)});
    FillIds(ActorTemplates, {Id(3), Id(4), Id(4)});
    const std::pair<UniqueId, int32_t> teams[] = {{Id(2), 1}, {UniqueIdNone, -1}, {Id(99), -2}};
    for (const auto& [id, want] : teams) {
        // Starts from index 0 in every row, so a result of -1 or -2 shows that the old index was
        // not kept.
        GameSettings.DefaultTeam = {0, id};
        LinkDefaultTeam();
        EXPECT_EQ(GameSettings.DefaultTeam.Index, want);
    }
    EXPECT_EQ(FindActorTemplateById(Id(4)), 1);
    EXPECT_EQ(FindActorTemplateById(UniqueIdNone), -1);
    EXPECT_EQ(FindActorTemplateById(Id(99)), -2);
    // No input sets are filled in this test: an empty list gives unresolved for a real identifier,
    // not none.
    EXPECT_EQ(FindInputSetById(Id(1)), -2);
}

// Enough items in one pass that the effects get a table.
void LinkManyItems(int32_t count, const UniqueId& effect) {
    Items.assign(size_t(count), Item{});
    for (Item& item : Items) item.UseEffect = {-2, effect};
    // The pass lasts until the function returns, so two calls of this helper are two separate
    // passes.
    LinkingPass pass;
    for (int32_t i = 0; i < count; ++i) LinkItem(i);
}

// Id(12) is at 2 and 4, and a table must answer 2 just as a plain search does. Once Effects[0]
// also carries it, the next pass must answer 0.
TEST_F(LinkingTest, APassTableKeepsTheFirstMatchAndFollowsListsThatChange) {
    LinkManyItems(20, Id(12));
    for (const Item& item : Items) EXPECT_EQ(item.UseEffect.Index, 2);

    // An identifier changed in place between two passes is seen by the next.
    Effects[0].Id = Id(12);
    LinkManyItems(20, Id(12));
    for (const Item& item : Items) EXPECT_EQ(item.UseEffect.Index, 0);

    // Inside one pass: a list that grows or moves is searched anew.
    Items.assign(40, Item{});
    for (Item& item : Items) item.UseEffect = {-2, Id(77)};
    // This pass stays open to the end of the test, so the change to the effects below happens in
    // the middle of it.
    LinkingPass pass;
    for (int32_t i = 0; i < 20; ++i) LinkItem(i);
    EXPECT_EQ(Items[19].UseEffect.Index, -2);
    // Inserting at the front both lengthens the list and shifts every effect by one, so places
    // remembered from before are wrong. Id(77), unknown to the first twenty items, must be found
    // at 0 by the rest.
    Effects.insert(Effects.begin(), Effect{});
    Effects.front().Id = Id(77);
    for (int32_t i = 20; i < 40; ++i) LinkItem(i);
    EXPECT_EQ(Items[20].UseEffect.Index, 0);
    EXPECT_EQ(Items[39].UseEffect.Index, 0);
}

}  // namespace
}  // namespace tk::testing
