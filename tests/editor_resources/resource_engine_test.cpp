// The resource engine: counts, header fields and whole records of every
// kind, and the arrays kept per body sprite set and per actor template.

#include "editor/resources/module/resource_engine.h"

#include "editor/project/default_records.h"
#include "editor/resources/module/resource_kinds.h"
#include "engine/base/error.h"
#include "engine/model/game_state.h"
#include "engine/model/globals.h"
#include "engine/model/resources.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace tk {
namespace {

// Copies from a real place to the value place, so the engine hands the result back as its return
// value. The empty Variant only fills the value argument, which matters when the source is the
// value place. Destination arguments come first, then the value, then the source; swapping the
// halves would turn this read into a write.
Variant Read(int32_t kind, int32_t place, int32_t index, int32_t area) {
    return TransferResource(ValuePlace, UpperBoundIndex, AreaNone, Variant(), place, index, area, kind);
}
// The mirror of Read: the value place is the source and the addressed record the destination, so
// the value argument is what gets stored.
void Write(int32_t kind, int32_t place, int32_t index, int32_t area, const Variant& value) {
    TransferResource(place, index, area, value, ValuePlace, UpperBoundIndex, AreaNone, kind);
}
// Gives the last valid index, not the size: an empty array reads -1 and four records read 3. The
// bound is asked for with AreaRecord here, while SetUpperBound addresses it with AreaNone.
int32_t UpperBound(int32_t kind, int32_t place = 0) { return Read(kind, place, UpperBoundIndex, AreaRecord).asLong(); }
// The array ends up with upperBound + 1 records, so 2 makes three and -1 empties it.
void SetUpperBound(int32_t kind, int32_t place, int32_t upperBound) {
    Write(kind, place, UpperBoundIndex, AreaNone, Variant(upperBound));
}

// The error a call raises: its number and text; -100 when none is raised.
Error Raised(const std::function<void()>& call) {
    try {
        call();
    } catch (const Error& error) {
        return error;
    }
    // -100 is none of the numbers the tests expect (-1, 6, 9 and 13), so a call that raises
    // nothing fails the comparison instead of passing as some error.
    return Error(-100, QString());
}

// Fills the id with consecutive values, so neighbouring bytes differ and a write to the wrong byte
// shows. IdOf(10) runs from 10 in byte 0 to 25 in byte 15.
UniqueId IdOf(uint8_t first) {
    UniqueId id;
    for (size_t b = 0; b < id.bytes.size(); ++b) id.bytes[b] = static_cast<uint8_t>(first + b);
    return id;
}

// The engine works on global arrays, so both the game data and the default records are reset
// before and after each test; otherwise counts left by one test would reach the next.
class ResourceEngine : public ::testing::Test {
protected:
    void SetUp() override { ResetAll(); }
    void TearDown() override { ResetAll(); }
    static void ResetAll() {
        GameDataGlobals::Reset();
        DefaultRecordGlobals::Reset();
    }
};

TEST_F(ResourceEngine, EmptyKindsCountMinusOneAndUnhandledKindsZero) {
    for (int32_t k = 0; k < ResourceKindCount; ++k) {
        const int32_t kind = PowerOfTwo(k);
        // Every category has an array of its own, so each one is asked, not just place 0.
        for (int32_t place = 0; place < GetResourceCategoryCount(kind); ++place)
            EXPECT_EQ(UpperBound(kind, place), -1) << kind << " " << place;
    }
    Effects.resize(4);
    EXPECT_EQ(UpperBound(ResourceEffects), 3);
    // Any place of a kind without categories is its one array.
    EXPECT_EQ(UpperBound(ResourceEffects, 7), 3);
    // 32768 is the bit after the last kind, 16384. Its bound reads as 0 instead of the -1 of an
    // empty array, and still as a Long.
    const Variant count = Read(32768, 0, UpperBoundIndex, AreaRecord);
    EXPECT_EQ(count.type(), Variant::Long);
    EXPECT_EQ(count.asLong(), 0);
}

TEST_F(ResourceEngine, MoreBodiesGrowEveryPerBodyArray) {
    // Categories 0 and 9 start at the same size because a new body count resizes both. The loops
    // here skip 9 since its size is checked separately.
    SpriteSets[0].resize(2);
    SpriteSets[9].resize(2);
    for (size_t category = 1; category < SpriteSets.size(); ++category) {
        if (category == 9) continue;
        SpriteSets[category].resize(2);
        // One flag per body. The two differ, so the later check can tell kept flags from flags
        // that were filled in again.
        for (SpriteSet& set : SpriteSets[category]) set.FittingBodies = {0, 1};
    }
    Items.resize(2);
    for (Item& item : Items) {
        item.ClothingSprites.resize(2);
        // Marks the entry of body 1 with recognisable values; they must still be in entry 1 after
        // the resize.
        item.ClothingSprites[1].Sprites.fill(4);
        item.ClothingSprites[1].SpriteIds[3] = IdOf(9);
    }
    // A single 0 against two bodies: the default's flags are expected to be rebuilt as all 1, not
    // extended from what they held.
    DefaultSpriteSet.FittingBodies = {0};

    // Bound 2 means three bodies, one more than before, so each per-body array should gain one
    // element at its end.
    SetUpperBound(ResourceSpriteSets, 0, 2);

    EXPECT_EQ(SpriteSets[0].size(), 3u);
    EXPECT_EQ(SpriteSets[9].size(), 3u);
    for (size_t category = 1; category < SpriteSets.size(); ++category) {
        if (category == 9) continue;
        // {0, 1} becomes {0, 1, 1}: the old flags stay in place and the new body is taken to fit.
        for (const SpriteSet& set : SpriteSets[category])
            EXPECT_EQ(set.FittingBodies, (std::vector<uint8_t>{0, 1, 1})) << category;
    }
    for (const Item& item : Items) {
        ASSERT_EQ(item.ClothingSprites.size(), 3u);
        EXPECT_EQ(item.ClothingSprites[1].Sprites[11], 4);
        EXPECT_EQ(item.ClothingSprites[1].SpriteIds[3], IdOf(9));
        // The entry for the new body starts at -1 in every slot; 0 would be a valid sprite index.
        for (int32_t sprite : item.ClothingSprites[2].Sprites) EXPECT_EQ(sprite, -1);
    }
    EXPECT_EQ(DefaultSpriteSet.FittingBodies, (std::vector<uint8_t>{1, 1, 1}));
    ASSERT_EQ(DefaultItem.ClothingSprites.size(), 3u);
    for (const ClothingEntry& entry : DefaultItem.ClothingSprites)
        for (int32_t sprite : entry.Sprites) EXPECT_EQ(sprite, -1);

    // No bodies: nothing is kept per body.
    SetUpperBound(ResourceSpriteSets, 0, -1);
    EXPECT_TRUE(SpriteSets[9].empty());
    // The record itself outlives the bodies and only its flags go, which is why element 0 can
    // still be indexed here.
    EXPECT_TRUE(SpriteSets[3][0].FittingBodies.empty());
    EXPECT_TRUE(Items[0].ClothingSprites.empty());
    EXPECT_TRUE(DefaultItem.ClothingSprites.empty());
}

TEST_F(ResourceEngine, NewSpritesOfOtherCategoriesFitEveryBodyAndSleevesFollowShirts) {
    SpriteSets[0].resize(2);
    SpriteSets[8].resize(1);
    // Zeros in the existing record make it visible that adding a record does not refill the flags
    // of the old ones.
    SpriteSets[8][0].FittingBodies = {0, 0};
    SpriteSets[10].resize(1);
    // Holds one flag although there are two bodies, to see whether growing category 8 also brings
    // the flags of category 10 up to the body count.
    SpriteSets[10][0].FittingBodies = {0};

    // Raising category 8 from one record to two must also give category 10 its second record,
    // since the two are indexed in step.
    SetUpperBound(ResourceSpriteSets, 8, 1);

    ASSERT_EQ(SpriteSets[8].size(), 2u);
    EXPECT_EQ(SpriteSets[8][0].FittingBodies, (std::vector<uint8_t>{0, 0}));
    EXPECT_EQ(SpriteSets[8][1].FittingBodies, (std::vector<uint8_t>{1, 1}));
    ASSERT_EQ(SpriteSets[10].size(), 2u);
    // The kept 0 is followed by a filled-in 1: the short array is completed to two bodies without
    // losing its first flag.
    EXPECT_EQ(SpriteSets[10][0].FittingBodies, (std::vector<uint8_t>{0, 1}));
    EXPECT_EQ(SpriteSets[10][1].FittingBodies, (std::vector<uint8_t>{1, 1}));
    // Category 9 follows the bodies in category 0, so a change to category 8 leaves it empty.
    EXPECT_TRUE(SpriteSets[9].empty());

    // Category 2 goes from empty to one record. Its flags are sized from the two bodies, and
    // category 10 stays at two because only category 8 drives it.
    SetUpperBound(ResourceSpriteSets, 2, 0);
    EXPECT_EQ(SpriteSets[2][0].FittingBodies, (std::vector<uint8_t>{1, 1}));
    EXPECT_EQ(SpriteSets[10].size(), 2u);
}

TEST_F(ResourceEngine, TemplateCountKeepsPerTemplateFlagsSized) {
    ActorTemplates.resize(2);
    SpriteSets[0].resize(2);
    // Flags of 1 stand out from the 0 that new templates get.
    for (SpriteSet& body : SpriteSets[0]) body.AllowedTemplates = {1, 1};
    SpriteSets[1].resize(1);
    // A set outside category 0 with a flag array of its own, there to prove that the template
    // count leaves it alone.
    SpriteSets[1][0].AllowedTemplates = {1};
    DefaultSpriteSet.AllowedTemplates = {1, 1};
    DefaultZone.TemplatePasses = {1, 1};

    SetUpperBound(ResourceActorTemplates, 0, 3);
    EXPECT_EQ(ActorTemplates.size(), 4u);
    // Two templates become four and each body goes from {1, 1} to {1, 1, 0, 0}. New template flags
    // start at 0, unlike new body flags, which start at 1.
    for (const SpriteSet& body : SpriteSets[0]) EXPECT_EQ(body.AllowedTemplates, (std::vector<uint8_t>{1, 1, 0, 0}));
    // The default records are rebuilt, not extended: their former 1s are gone and all four flags
    // are 0.
    EXPECT_EQ(DefaultSpriteSet.AllowedTemplates, (std::vector<uint8_t>(4, 0)));
    EXPECT_EQ(DefaultZone.TemplatePasses, (std::vector<uint8_t>(4, 0)));
    // Only bodies keep flags per template.
    EXPECT_EQ(SpriteSets[1][0].AllowedTemplates, (std::vector<uint8_t>{1}));

    SetUpperBound(ResourceActorTemplates, 0, -1);
    EXPECT_TRUE(ActorTemplates.empty());
    for (const SpriteSet& body : SpriteSets[0]) EXPECT_TRUE(body.AllowedTemplates.empty());
    EXPECT_TRUE(DefaultSpriteSet.AllowedTemplates.empty());
    EXPECT_TRUE(DefaultZone.TemplatePasses.empty());
}

TEST_F(ResourceEngine, HeaderFieldsAreReadAndSetOneAtATime) {
    Items.resize(2);
    // Byte 7 starts as 17, so the 200 written below is a real change.
    Items[1].Id = IdOf(10);
    Items[1].Name = QStringLiteral("Sword");
    Items[1].Changed = false;

    // Each id byte has its own area, the first area plus the byte's index. The value is passed as
    // a Long and has to fit a byte.
    Write(ResourceItems, 0, 1, AreaUniqueIdFirst + 7, Variant(int32_t(200)));
    UniqueId expected = IdOf(10);
    expected.bytes[7] = 200;
    EXPECT_EQ(Items[1].Id, expected);
    // Writing a field does not raise the record's changed flag; code that wants the record saved
    // must set AreaChanged itself.
    EXPECT_FALSE(Items[1].Changed);
    EXPECT_EQ(Items[1].Name, QStringLiteral("Sword"));
    EXPECT_EQ(Items[0].Id, UniqueIdNone);

    const Variant byte = Read(ResourceItems, 0, 1, AreaUniqueIdFirst + 7);
    EXPECT_EQ(byte.type(), Variant::Byte);
    EXPECT_EQ(byte.asByte(), 200);
    // The last byte of IdOf(10), 10 + 15 = 25, untouched by the write to byte 7.
    EXPECT_EQ(Read(ResourceItems, 0, 1, AreaUniqueIdLast).asByte(), 25);
    const Variant name = Read(ResourceItems, 0, 1, AreaName);
    EXPECT_EQ(name.type(), Variant::String);
    EXPECT_EQ(name.asText(), QStringLiteral("Sword"));

    Write(ResourceItems, 0, 1, AreaChanged, Variant(true));
    EXPECT_TRUE(Items[1].Changed);
    const Variant changed = Read(ResourceItems, 0, 1, AreaChanged);
    EXPECT_EQ(changed.type(), Variant::Boolean);
    EXPECT_TRUE(changed.asBoolean());
    EXPECT_EQ(Items[1].Id, expected);

    // The game-state kinds keep no changed flag: it reads False.
    Statistics.resize(1);
    // The write is accepted without an error and has no effect, so code that treats all kinds
    // alike needs no special case for these.
    Write(ResourceStatistics, 0, 0, AreaChanged, Variant(true));
    EXPECT_FALSE(Read(ResourceStatistics, 0, 0, AreaChanged).asBoolean());
    Write(ResourceStatistics, 0, 0, AreaUniqueIdFirst, Variant(int32_t(5)));
    EXPECT_EQ(Statistics[0].Id.bytes[0], 5);

    // Fonts are addressed from -10.
    Fonts.SetUpperBound(0);
    Write(ResourceFonts, 0, -10, AreaUniqueIdFirst + 2, Variant(int32_t(7)));
    // Index -10 works for fonts, whereas an index of -2 into the items raises error 9.
    EXPECT_EQ(Fonts[-10].Id.bytes[2], 7);
}

TEST_F(ResourceEngine, CopyingARecordMakesAnIndependentCopy) {
    SpriteSets[2].resize(6);
    SpriteSets[2][3].Name = QStringLiteral("Hair");
    SpriteSets[2][3].FittingBodies = {1, 0};
    SpriteSets[2][3].Poses.resize(2);

    // The destination is named first: record 5 of category 2 receives record 3 of the same
    // category. With AreaRecord on both sides the whole record is copied and the value is not
    // used.
    TransferResource(2, 5, AreaRecord, Variant(), 2, 3, AreaRecord, ResourceSpriteSets);

    EXPECT_EQ(SpriteSets[2][5].Name, QStringLiteral("Hair"));
    EXPECT_EQ(SpriteSets[2][5].FittingBodies, (std::vector<uint8_t>{1, 0}));
    // Changes the copy's arrays and text in turn; if it shared storage with record 3, the checks
    // that follow would see the source change as well.
    SpriteSets[2][5].FittingBodies[0] = 0;
    SpriteSets[2][5].Poses.clear();
    SpriteSets[2][5].Name = QStringLiteral("Other");
    EXPECT_EQ(SpriteSets[2][3].FittingBodies, (std::vector<uint8_t>{1, 0}));
    EXPECT_EQ(SpriteSets[2][3].Poses.size(), 2u);
    EXPECT_EQ(SpriteSets[2][3].Name, QStringLiteral("Hair"));

    // Between categories too, into the destination's category.
    SpriteSets[4].resize(1);
    TransferResource(4, 0, AreaRecord, Variant(), 2, 3, AreaRecord, ResourceSpriteSets);
    EXPECT_EQ(SpriteSets[4][0].Name, QStringLiteral("Hair"));
}

TEST_F(ResourceEngine, EachTileSetTypeAndFontsHaveTheirOwnBound) {
    for (auto& sets : TileSets) sets.resize(2);
    // Clears type 1 only. The types on either side keep their two sets, so the place must select
    // one array and not all three.
    SetUpperBound(ResourceTileSets, 1, -1);
    EXPECT_EQ(TileSets[0].size(), 2u);
    EXPECT_TRUE(TileSets[1].empty());
    EXPECT_EQ(TileSets[2].size(), 2u);
    EXPECT_EQ(UpperBound(ResourceTileSets, 2), 1);

    SetUpperBound(ResourceFonts, 0, 3);
    EXPECT_EQ(Fonts.UpperBound(), 3);
    EXPECT_EQ(UpperBound(ResourceFonts), 3);
    // The program's own fonts below 0 always stay.
    Fonts[-10].Name = QStringLiteral("Own");
    // Asking for -10 leaves the bound at -1, not -10: the fonts from -10 to -1 are kept, and only
    // those from 0 up are removed.
    SetUpperBound(ResourceFonts, 0, -10);
    EXPECT_EQ(Fonts.UpperBound(), -1);
    EXPECT_EQ(Fonts[-10].Name, QStringLiteral("Own"));
    // -11 lies below the lowest font index, so it raises error 9 instead of being raised to -1 as
    // -10 was.
    const Error below = Raised([] { SetUpperBound(ResourceFonts, 0, -11); });
    EXPECT_EQ(below.number, 9);
    EXPECT_EQ(below.text, QStringLiteral("Subscript out of range"));
    EXPECT_EQ(Fonts.UpperBound(), -1);
}

// One call that must fail. The call is stored and run later inside Raised, and the label names the
// case in a failure message.
struct FailureCase {
    const char* what;
    std::function<void()> call;
    int32_t number;
    const char* text;
};

TEST_F(ResourceEngine, RefusalsAndRangeErrorsChangeNothing) {
    Items.resize(2);
    Items[0].Name = QStringLiteral("Kept");
    SpriteSets[0].resize(1);
    // Takes destination place, index and area, then source place, index and area, then the kind.
    // The inner lambda captures by value because it runs after these parameters are gone.
    const auto transfer = [](int32_t dp, int32_t di, int32_t da, int32_t sp, int32_t si, int32_t sa, int32_t kind,
                             Variant value = Variant(int32_t(1))) {
        return [=] { TransferResource(dp, di, da, value, sp, si, sa, kind); };
    };
    // Error -1 marks the engine's own refusals, told apart by their texts; 6, 9 and 13 are
    // overflow, range and type errors. In the table, index -1 with area -1 addresses the bound and
    // area 0 a whole record.
    const std::vector<FailureCase> cases = {
        {"all kinds", transfer(0, -1, -1, ValuePlace, -1, -1, AllResourceKinds), -1, "Mode is invalid."},
        {"value to a negative place", transfer(-2, 0, 2, ValuePlace, -1, -1, ResourceItems), -1,
         "Destination is invalid."},
        {"value to the value place", transfer(ValuePlace, -1, -1, ValuePlace, -1, -1, ResourceItems), -1,
         "Destination is invalid."},
        {"a record to the value place's record", transfer(ValuePlace, -1, 0, 0, 0, 3, ResourceItems), -1,
         "Destination area is invalid."},
        {"a whole record read as a value", transfer(ValuePlace, -1, -1, 0, 0, 0, ResourceItems), -1,
         "Destination feature is invalid."},
        {"a field with a negative area", transfer(0, 0, -1, ValuePlace, -1, -1, ResourceItems), -1,
         "Destination feature is invalid."},
        {"a field area that is none", transfer(0, 0, 20, ValuePlace, -1, -1, ResourceItems), -1,
         "Destination feature is invalid."},
        {"a value as a whole record", transfer(0, 0, 0, ValuePlace, -1, -1, ResourceItems), -1,
         "Destination feature is invalid."},
        {"a negative source place", transfer(ValuePlace, -1, -1, -2, 0, 3, ResourceItems), -1,
         "Source area is invalid."},
        {"a source area that is none", transfer(ValuePlace, -1, -1, 0, 0, 1, ResourceItems), -1,
         "Source area is invalid."},
        {"a field onto a whole record", transfer(0, 1, 0, 0, 0, 3, ResourceItems), -1, "Source area is invalid."},
        {"a field of a kind not handled", transfer(ValuePlace, -1, -1, 0, 0, 3, 32768), -1, "Invalid pointer."},
        {"a bound of a kind not handled", transfer(0, -1, -1, ValuePlace, -1, -1, 3), -1, "Invalid pointer."},
        {"an index above the array", transfer(ValuePlace, -1, -1, 0, 2, 3, ResourceItems), 9,
         "Subscript out of range"},
        {"an index below -1", transfer(0, -2, 2, ValuePlace, -1, -1, ResourceItems), 9, "Subscript out of range"},
        {"copy from outside", transfer(0, 0, 0, 0, 5, 0, ResourceItems), 9, "Subscript out of range"},
        {"copy to outside", transfer(0, 5, 0, 0, 0, 0, ResourceItems), 9, "Subscript out of range"},
        {"sprite category 12", transfer(ValuePlace, -1, -1, 12, -1, 0, ResourceSpriteSets), 9,
         "Subscript out of range"},
        {"tile-set type 3", transfer(3, -1, -1, ValuePlace, -1, -1, ResourceTileSets), 9, "Subscript out of range"},
        {"a byte of 256", transfer(0, 0, 4, ValuePlace, -1, -1, ResourceItems, Variant(int32_t(256))), 6, "Overflow"},
        {"a byte of -1", transfer(0, 0, 5, ValuePlace, -1, -1, ResourceItems, Variant(int32_t(-1))), 6, "Overflow"},
        {"a bound that is no number",
         transfer(0, -1, -1, ValuePlace, -1, -1, ResourceItems, Variant(QStringLiteral("many"))), 13,
         "Type mismatch"},
    };
    // The cases share one set of records with no reset between them, so the state is checked after
    // each call and a partial change is reported under the case that made it.
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Error error = Raised(c.call);
        EXPECT_EQ(error.number, c.number);
        EXPECT_EQ(error.text, QString::fromLatin1(c.text));
        EXPECT_EQ(Items.size(), 2u);
        EXPECT_EQ(Items[0].Name, QStringLiteral("Kept"));
        EXPECT_EQ(Items[0].Id, UniqueIdNone);
        EXPECT_EQ(SpriteSets[0].size(), 1u);
    }
    // A byte at the edge of its range fits.
    Write(ResourceItems, 0, 0, AreaUniqueIdLast, Variant(int32_t(255)));
    // 255 is accepted where 256 raised an overflow, and the last id area maps to byte 15.
    EXPECT_EQ(Items[0].Id.bytes[15], 255);
}

}  // namespace
}  // namespace tk
