// Tile-set files: golden bytes of the current layout, the round trip, the
// old layouts the reader converts, the old tables, and the rebuild of old
// terraformation pictures by the editor's and test-play engine's readers.

#include "engine/formats/tile_set_file.h"

#include "engine/formats/resource_set_file.h"
#include "resource_fixtures.h"
#include "resource_set_test_support.h"
#include "support/recording_host.h"

#include <gtest/gtest.h>

namespace tk {
namespace {

using testing::ByteBuilder;
using testing::DistinctTileSet;
using testing::ErrorOf;
using testing::Filled;
using testing::PictureOf;
using testing::RecordingImageOperations;
using testing::SameBytes;
using testing::SameLayout;

// A tile as a file of some version stores it, for the byte builder.
struct StoredTile {
    QString name;
    // Written only below 100570, where this one byte stands in for both the layer and the
    // distance; from 100570 on AppendTile ignores it and writes those two instead.
    uint8_t mode = 0;  // before 100570
    uint8_t layer = 0;
    int32_t distance = 0;
    uint8_t edge = 0;
    // In map units. Files before 100564 hold it as a byte counting steps of 16, so only multiples
    // of 16 survive there: 32 goes out as 2, while 40 would also go out as 2. From 100609 it is
    // not written at all.
    int32_t oldHeight = 0;  // before 100609
    // Before 100592 this is cut to one byte, so -7 goes out as 249. Tests that use a negative
    // distance can expect it back only from 100592 on.
    int32_t shadow = 0;
    float submersion = 0;
    struct Terraformation {
        // Empty is allowed and is stored as a count of zero, so an entry may exist without a
        // picture.
        Bytes picture;
        uint8_t style = 0;
        UniqueId neighbour{};
        uint8_t neighbourTile = 0;
    };
    std::vector<Terraformation> terraformations;
    uint8_t relocation = 0;
    int32_t duration = 100;
    std::vector<uint8_t> frames;
    UniqueId roof{};
    uint8_t roofTile = 0;
    Bytes graphic;
    int32_t width = 0, height = 0;
    UniqueId legacyId{};
    CollisionBox legacyBox;
    // This and the box go out together, from 100654; the id above is one version older, from
    // 100653.
    int32_t legacyHeight = 0;
    CollisionShape collision;
};

void AppendPicture(ByteBuilder& b, const Bytes& picture, const std::string& name) {
    // The count is written even for an empty picture, as it is how a reader knows that no bytes
    // follow.
    b.Long(int32_t(picture.size()), name + " count");
    if (!picture.empty()) b.Raw(picture, name);
}

// The tile block of version v, from the documented history of the layout.
void AppendTile(ByteBuilder& b, int32_t v, const StoredTile& t) {
    // The statements below run in the byte order of the file, and nothing in the data marks a
    // field that is left out. One gate off by a version therefore shifts every later field of the
    // tile and all tiles after it.
    b.Text(t.name, "Name");
    if (v >= 100570) {
        b.Byte(t.layer, "Layer").Long(t.distance, "Distance");
    } else {
        b.Byte(t.mode, "Mode");
    }
    if (v >= 100689) b.Byte(t.edge, "EdgeCountsAsOther");
    // Three ranges: a byte of sixteenths below 100564, a full Long from there to 100608, nothing
    // from 100609. A height of 48 is thus the byte 3 in 100563 and the Long 48 in 100564.
    if (v < 100564) {
        b.Byte(uint8_t(t.oldHeight / 16), "OldCollisionHeight");
    } else if (v < 100609) {
        b.Long(t.oldHeight, "OldCollisionHeight");
    }
    if (v >= 100592) {
        b.Long(t.shadow, "ShadowDistance");
    } else {
        b.Byte(uint8_t(t.shadow), "ShadowDistance");
    }
    b.Single(t.submersion, "Submersion");
    if (v >= 100558) {
        // Lists are stored by their last index, so two entries give 1 and an empty list gives -1.
        // The size is made signed before the subtraction, which keeps the empty case from
        // wrapping.
        b.Long(int32_t(t.terraformations.size()) - 1, "terraformation upper bound");
        for (const auto& g : t.terraformations) {
            AppendPicture(b, g.picture, "terraformation");
            b.Byte(g.style, "Style");
            // A file of 100558 has a list of pictures and styles but no neighbours yet; they join
            // each entry one version later.
            if (v >= 100559) b.Id(g.neighbour, "NeighbourSet").Byte(g.neighbourTile, "NeighbourTile");
        }
    } else if (v >= 100356) {
        // These versions have room for one picture without a style or neighbour, so entries after
        // the first are dropped. That is why tile 5 of the gate test, which has two, is expected
        // to read back one at 100356. Below 100356 the tile holds nothing here and the pictures
        // come from a table behind the tiles.
        AppendPicture(b, t.terraformations.empty() ? Bytes{} : t.terraformations[0].picture, "terraformation");
    }
    if (v >= 100446) {
        b.Byte(t.relocation, "Relocation").Long(t.duration, "AnimationDuration");
        b.Long(int32_t(t.frames.size()) - 1, "frame upper bound");
        // Before 100449 each frame takes four bytes, and the second one is filled on purpose:
        // frame 5 is stored as 0x7705. Taking the whole Long as the tile number would give 30469
        // instead of 5.
        for (uint8_t frame : t.frames) v >= 100449 ? b.Byte(frame, "frame") : b.Long(0x7700 | frame, "frame");
    }
    if (v >= 100563) b.Id(t.roof, "RoofSet").Byte(t.roofTile, "RoofTile");
    if (v >= 100448) AppendPicture(b, t.graphic, "Graphic");
    if (v >= 100591) b.Long(t.width, "GraphicWidth").Long(t.height, "GraphicHeight");
    if (v >= 100653) b.Id(t.legacyId, "LegacyObjectId");
    if (v >= 100654) {
        const CollisionBox& x = t.legacyBox;
        // The box goes out as both corners in x and y first and then the z pair, the same order as
        // the collision box below, not as x, y, z per corner.
        b.Long(x.x1).Long(x.y1).Long(x.x2).Long(x.y2).Long(x.z1).Long(x.z2).Long(t.legacyHeight, "LegacyObjectHeight");
    }
    if (v >= 100607) {
        // The shape has changed its own form since 100607, so the version is passed on and the
        // helper chooses the form. The polygon height, for one, is expected only from 100610.
        testing::ExpectShapeOfVersion(b, t.collision, v, "Collision");
    } else if (v >= 100593) {
        const CollisionShape& s = t.collision;
        // From 100593 to 100606 a shape is just its six bounds; points and polygon height in the
        // tile are not written.
        b.Long(s.x1).Long(s.y1).Long(s.x2).Long(s.y2).Long(s.z1).Long(s.z2);
    }
}

// The head of a file of version v.
ByteBuilder FileHead(int32_t v, const UniqueId& id, uint8_t flags, const Bytes& picture = {}) {
    ByteBuilder b;
    b.Long(v, "version").Id(id, "Id");
    // A fixed owner, so tests can compare it by value; files below 100494 have none.
    if (v >= 100494) b.Long(0x0BADF00D, "Owner");
    AppendPicture(b, picture, "Picture");
    b.Text(QStringLiteral("Grass"), "Name");
    // Differs from the name, so a reader that falls back to the name for older files can be told
    // from one that reads this field.
    if (v >= 100629) b.Text(QStringLiteral("Green grass"), "DisplayName");
    b.Byte(flags, "Flags");
    return b;
}

// Writes the head and the 64 tiles and stops there. Below 100446 the reader also expects an
// animation table behind the tiles, and below 100356 a terraformation table after that; the caller
// must append them, with -1 for an empty one.
ByteBuilder File(int32_t v, uint8_t flags, const std::array<StoredTile, 64>& tiles) {
    ByteBuilder b = FileHead(v, Filled(0x11), flags, {7, 7});
    for (size_t k = 0; k < tiles.size(); ++k) {
        // Puts the tile number into the names of the fields written until Pop, as the field names
        // repeat in all 64 tiles.
        b.Push("tile " + std::to_string(k));
        AppendTile(b, v, tiles[k]);
        b.Pop();
    }
    return b;
}

const UniqueId OtherSetId = Filled(0x12);
// An id that the fixture gives to none of its sets, for references whose target is absent.
const UniqueId LostSetId = testing::LostTileSetId;

// Must agree field by field with tile 5 of DistinctTileSet, because WritesTheCurrentLayout
// compares the two byte for byte. A field changed here needs the same change there, and the
// expected values in tileSetGates follow these numbers too.
StoredTile StoredDistinctTile() {
    StoredTile s;
    s.name = QStringLiteral("Edge");
    s.layer = 3;
    s.distance = 48;
    s.edge = 1;
    s.shadow = -7;
    s.submersion = 0.5f;
    // The first entry refers to a set in the list and has a picture; the second has no picture and
    // refers to a set that is not there, with 63 as the highest valid tile number.
    s.terraformations = {{{1, 2}, 1, OtherSetId, 9}, {{}, 2, LostSetId, 63}};
    s.relocation = 4;
    s.duration = 250;
    s.frames = {5, 6, 7};
    s.roof = Filled(0x11);
    s.roofTile = 12;
    s.graphic = {3, 4, 5};
    s.width = 96;
    s.height = 40;
    s.legacyId = Filled(0x44);
    s.legacyBox = {1, 2, 3, 4, 0, 6};
    s.legacyHeight = 66;
    // In order: the corner (-3, -4), the corner (5, 6), z from 0 to 20, three points, the polygon
    // height 18 and a last byte-sized setting of 1.
    s.collision = {-3, -4, 5, 6, 0, 20, {{1, 2}, {3, 4}, {5, 6}}, 18, 1};
    return s;
}

class TileSetFileTest : public testing::ResourceSetTest {
protected:
    void SetUp() override {
        // The base class prepares the shared state first; filling TileSets before it could lose
        // these two sets.
        ResourceSetTest::SetUp();
        TileSets[LowerObjects].resize(2);
        TileSets[LowerObjects][0].Id = Filled(0x11);
        TileSets[LowerObjects][1].Id = OtherSetId;
    }

    // Reads into a fresh element past the two the references name.
    const TileSet& Read(const Bytes& bytes, int32_t type = LowerObjects) {
        std::vector<TileSet>& sets = TileSets[size_t(type)];
        // Sets 0 and 1 survive the resize, so ids can still be matched against them; for a list
        // that was shorter, the gap is filled with blank sets.
        sets.resize(3);
        // Clears what an earlier Read left, since the reader may keep values the element already
        // had. The returned reference is to this same element, so a second Read changes what an
        // earlier result shows.
        sets[2] = TileSet{};
        ReadTileSet(bytes, type, 2, QStringLiteral("2.qt1"));
        return sets[2];
    }
};

TEST_F(TileSetFileTest, WritesTheCurrentLayout) {
    std::array<StoredTile, 64> tiles{};
    tiles[5] = StoredDistinctTile();
    // The current version is 100711 and the flags are 3. All tiles but the fifth index are default
    // ones, so this also covers the empty form of every list and picture.
    EXPECT_TRUE(SameLayout(BuildTileSetFile(DistinctTileSet(), LowerObjects), File(100711, 3, tiles)));
}

TEST_F(TileSetFileTest, TheCollisionBlockIs33BytesAnd8APoint) {
    // A tile without a name, terraformations, animation or graphic: an
    // empty text is four zero bytes, an empty list -1.
    TileSet set;
    // Only tile 0 gets points. Its two add 2 x 8 = 16 bytes to the file, the single 16 at the end
    // of the expected size.
    set.Tiles[0].Collision.points = {{1, 2}, {3, 4}};
    const Bytes bytes = BuildTileSetFile(set, FloorsAndWalls);
    // Version, id, owner, picture count, two empty texts and the flags byte: 37 bytes.
    const size_t head = 4 + 16 + 4 + 4 + 4 + 4 + 1;
    // The same sum for a tile, in the order of AppendTile from the name to the legacy height: 104
    // bytes. With the shape it is 137, so the file is 37 + 64 x 137 + 16 = 8821 bytes.
    const size_t beforeShape = 4 + 1 + 4 + 1 + 4 + 4 + 4 + 1 + 4 + 4 + 16 + 1 + 4 + 4 + 4 + 16 + 24 + 4;
    const size_t tileBytes = beforeShape + 33;
    EXPECT_EQ(bytes.size(), head + 64 * tileBytes + 16);
    EXPECT_EQ(Bytes(bytes.begin() + head, bytes.begin() + head + 4), Bytes(4, 0));
}

TEST_F(TileSetFileTest, ReadsBackWhatItWrites) {
    const TileSet set = DistinctTileSet();
    const Bytes bytes = BuildTileSetFile(set, LowerObjects);
    const TileSet& read = Read(bytes);
    EXPECT_EQ(read.Owner, set.Owner);
    EXPECT_EQ(read.DisplayName, set.DisplayName);
    const Tile& t = read.Tiles[5];
    EXPECT_EQ(t.TerraformationGraphics.size(), 2u);
    // A reference is read back through its id; the number beside it is expected to be -2 here,
    // whereas entries from files without a neighbour give -1.
    EXPECT_EQ(t.TerraformationGraphics[0].NeighbourSet, -2);
    EXPECT_EQ(t.TerraformationGraphics[0].NeighbourSetId, OtherSetId);
    // The id must survive even though no set in the list has it, or saving the set again would
    // lose the reference.
    EXPECT_EQ(t.TerraformationGraphics[1].NeighbourSetId, LostSetId);
    EXPECT_EQ(t.AnimationFrames, set.Tiles[5].AnimationFrames);
    EXPECT_EQ(t.RoofSetId, Filled(0x11));
    EXPECT_EQ(t.Collision, set.Tiles[5].Collision);
    EXPECT_EQ(t.LegacyObjectBox, set.Tiles[5].LegacyObjectBox);
    EXPECT_FALSE(read.Changed);
    // Writing the set again compares the fields that are not checked one by one above.
    EXPECT_TRUE(SameBytes(BuildTileSetFile(read, LowerObjects), bytes));
    // The largest tile graphic widens the map drawer's margins, never narrows them.
    EXPECT_EQ(MaxTileWidth, 96);
    EXPECT_EQ(MaxTileHeight, 40);
    Read(BuildTileSetFile(TileSet{}, LowerObjects));
    EXPECT_EQ(MaxTileWidth, 96);
}

// Version 100569: the mode byte with the shadow distance and the old
// collision height gives the layer and the 3-D distance.
TEST_F(TileSetFileTest, OldModesBecomeLayersAndDistances) {
    struct Case {
        int32_t type;
        uint8_t mode;
        int32_t shadow, height;
        uint8_t layer;
        int32_t distance;
    };
    const Case cases[] = {
        {0, 0, 20, 20, 0, 0},   {0, 1, 0, 16, 4, 0},    {0, 1, 10, 40, 2, 0},   {2, 1, 200, 0, 2, 0},
        {0, 1, 10, 0, 1, 0},    {0, 1, 40, 20, 1, 16},  {0, 1, 0, 0, 1, 0},     {0, 1, 0, 40, 1, 32},
        {0, 3, 20, 0, 2, 16},   {0, 3, 80, 0, 2, 32},   {0, 3, 40, 0, 1, 32},   {0, 3, 60, 0, 2, 16},
        {0, 3, 0, 0, 1, 32},    {2, 3, 20, 0, 3, 77},   {0, 4, 1, 1, 1, 320},   {0, 5, 0, 0, 1, 320},
        {0, 2, 9, 9, 0, 77},
    };
    for (const int32_t type : {0, 2}) {
        // Every case goes into the file for both types, so that tile k is always case k; those of
        // the other type are skipped when checking. This holds for at most 64 cases.
        std::array<StoredTile, 64> tiles{};
        for (size_t k = 0; k < std::size(cases); ++k) {
            tiles[k].mode = cases[k].mode;
            tiles[k].shadow = cases[k].shadow;
            tiles[k].oldHeight = cases[k].height;
        }
        // The list is replaced by a single set, so this test reads at index 0 and does not go
        // through Read, which would clear the 77 set below.
        TileSets[size_t(type)].assign(1, TileSet{});
        // Shows which modes leave the distance alone: mode 2, and mode 3 in a set of type 2, are
        // expected to still give 77, while the others must overwrite it.
        for (Tile& tile : TileSets[size_t(type)][0].Tiles) tile.Distance = 77;  // what the element held
        ReadTileSet(File(100569, 0, tiles).bytes(), type, 0, QStringLiteral("0.qt"));
        for (size_t k = 0; k < std::size(cases); ++k) {
            const Case& c = cases[k];
            if (c.type != type) continue;
            const Tile& tile = TileSets[size_t(type)][0].Tiles[k];
            const std::string what = "mode " + std::to_string(c.mode) + ", shadow " + std::to_string(c.shadow) +
                                     ", height " + std::to_string(c.height);
            EXPECT_EQ(tile.Layer, c.layer) << what;
            EXPECT_EQ(tile.Distance, c.distance) << what;
        }
    }
}

// Tile graphic sizes are stored from 100591: the value read's largest tile
// is none before and tile 5's from it, as the reader into the list raises
// the two maxima.
TEST_F(TileSetFileTest, TheValueReadHasTheLargestTileFromItsVersionAsTheListReadRaisesIt) {
    CurrentHost = HostProgram::Player;
    std::array<StoredTile, 64> tiles{};
    tiles[5] = StoredDistinctTile();
    for (const int32_t v : {100590, 100591}) {
        SCOPED_TRACE(v);
        // Neither 0 nor the size of tile 5, so that an untouched maximum, a cleared one and a
        // raised one all look different. They are set anew for each version because the list read
        // raises them.
        MaxTileWidth = 3;
        MaxTileHeight = 4;
        const Bytes bytes = File(v, 3, tiles).bytes();
        // Starts from a blank set, as Read does, so that the two results can be compared.
        const TileSetRead read = ReadTileSetRecord(bytes, LowerObjects, TileSet{}, QStringLiteral("2.qt1"));
        EXPECT_EQ(read.maxTileWidth, v >= 100591 ? 96 : 0);
        EXPECT_EQ(read.maxTileHeight, v >= 100591 ? 40 : 0);
        // Checked before the list read below: the value read reports its maxima in the result and
        // must not touch the global ones.
        EXPECT_EQ(MaxTileWidth, 3);
        const TileSet& set = Read(bytes);
        // Both ways of reading have to give the same set; comparing what is written from each
        // covers every stored field at once.
        EXPECT_TRUE(SameBytes(BuildTileSetFile(read.set, LowerObjects), BuildTileSetFile(set, LowerObjects)));
        EXPECT_EQ(MaxTileWidth, v >= 100591 ? 96 : 3);
        EXPECT_EQ(MaxTileHeight, v >= 100591 ? 40 : 4);
    }
}

TEST_F(TileSetFileTest, AFileOf100590TakesItsCollisionFromTheOldHeight) {
    std::array<StoredTile, 64> tiles{};
    // A different height per tile, so a height taken from the wrong tile shows up.
    for (size_t k = 0; k < 64; ++k) tiles[k].oldHeight = int32_t(k);
    tiles[3].terraformations = {{{1}, 1, Filled(0x12), 4}};
    const TileSet& read = Read(File(100590, 3, tiles).bytes());
    EXPECT_EQ(read.Owner, 0x0BADF00D);
    // No display name is stored before 100629, so the name takes its place.
    EXPECT_EQ(read.DisplayName, QStringLiteral("Grass"));
    EXPECT_EQ(read.Flags, 0);  // a set of type 1 before 100612
    for (size_t k = 0; k < 64; ++k) {
        const CollisionShape& shape = read.Tiles[k].Collision;
        // No shape is stored before 100593. It is built as a box over the full 32 by 32 tile whose
        // top and polygon height are both the old height: tile 20 gets z from 0 to 20 and a
        // polygon height of 20.
        EXPECT_EQ(shape, (CollisionShape{0, 0, 32, 32, 0, int32_t(k), {}, int32_t(k), 0})) << "tile " << k;
    }
    const TerraformationGraphic& graphic = read.Tiles[3].TerraformationGraphics.at(0);
    // Styles are taken as stored from 100571 on, so the 1 stays a 1 here, unlike in the next test.
    EXPECT_EQ(graphic.Style, 1);
    EXPECT_EQ(graphic.NeighbourSet, -2);
    EXPECT_EQ(graphic.NeighbourTile, 4);
}

TEST_F(TileSetFileTest, AFileOf100560CountsStylesOneLower) {
    std::array<StoredTile, 64> tiles{};
    tiles[8].terraformations = {{{9, 9}, 1, Filled(0x12), 4}, {{}, 0, {}, 0}};
    // Stored as the byte 2 in this version, and expected back as 2 x 16 = 32 in both the old
    // height and the top of the shape.
    tiles[8].oldHeight = 32;
    tiles[8].frames = {8, 1};
    const TileSet& read = Read(File(100560, 1, tiles).bytes(), FloorsAndWalls);
    const Tile& tile = read.Tiles[8];
    ASSERT_EQ(tile.TerraformationGraphics.size(), 2u);
    // Stored as 1 and 0; the reader adds one to each for files before 100571.
    EXPECT_EQ(tile.TerraformationGraphics[0].Style, 2);
    EXPECT_EQ(tile.TerraformationGraphics[1].Style, 1);
    EXPECT_EQ(tile.TerraformationGraphics[0].Graphic.tgPicture, (Bytes{9, 9}));
    // Roofs are stored from 100563 on, so this tile has none.
    EXPECT_EQ(tile.RoofSet, -1);
    EXPECT_EQ(tile.OldCollisionHeight, 32);
    EXPECT_EQ(tile.Collision.z2, 32);
    // A wall set of type 0 keeps its flags; before 100689 its tiles count the map's edges.
    EXPECT_EQ(read.Flags, 1);
    EXPECT_EQ(tile.EdgeCountsAsOther, 1);
    EXPECT_EQ(read.Tiles[0].EdgeCountsAsOther, 1);
    EXPECT_EQ(tile.AnimationFrames, (std::vector<uint8_t>{8, 1}));
}

// A file of 100400: one terraformation picture per tile, the animation
// table after the tiles, and (in the editor) the rebuild of the pictures.
ByteBuilder File100400(uint8_t flags, const Bytes& sheet, const std::vector<Bytes>& table) {
    std::array<StoredTile, 64> tiles{};
    // Each tile is named after its own index, which makes a move visible in the tests below: a
    // tile that ends up elsewhere still carries its old number.
    for (size_t k = 0; k < 64; ++k) tiles[k].name = QStringLiteral("t%1").arg(k);
    // Tiles 2 and 5 share one sheet, so a test can compare a still tile with an animated one. An
    // empty sheet is written as a zero count.
    tiles[2].terraformations = {{sheet}};
    tiles[5].terraformations = {{sheet}};
    ByteBuilder b = File(100400, flags, tiles);
    // Required behind the tiles in this version, even when the table is empty.
    b.Long(int32_t(table.size()) - 1, "animation table upper bound");
    for (const Bytes& entry : table) b.Raw(entry, "animation entry");
    return b;
}

// An animation entry: duration, frame upper bound, tile, the frames after the first.
Bytes Entry(int32_t duration, int32_t frameBound, uint8_t tile, const Bytes& frames = {}) {
    ByteBuilder b;
    // The bound counts the tile itself as frame 0, so it must equal the number of frames passed.
    // Nothing checks this here, and a mismatch would shift every entry that follows.
    b.Long(duration).Long(frameBound).Byte(tile).Raw(frames);
    return b.bytes();
}

// Tiles 0 to 5 stay where they are; tile 5 shows itself and tile 9 in turn.
std::vector<Bytes> AnimationTable() {
    return {Entry(10, 0, 0), Entry(11, 0, 1), Entry(12, 0, 2), Entry(13, 0, 3), Entry(14, 0, 4), Entry(300, 1, 5, {9})};
}

TEST_F(TileSetFileTest, TheAnimationTableMovesAndAnimatesTiles) {
    // Entry 1 moves tile 1 to tile 3.
    const std::vector<Bytes> table = {Entry(10, 0, 0), Entry(20, 2, 3, {7, 8})};
    // The same file is read with the lowest flag clear and set. That flag decides whether the
    // table really moves the tiles or merely leaves relocations on them.
    for (const uint8_t flags : {uint8_t(0), uint8_t(1)}) {
        CurrentHost = HostProgram::Player;
        const TileSet& read = Read(File100400(flags, {}, table).bytes());
        EXPECT_EQ(read.Flags, 0);
        if (flags == 0) {
            // The tiles are taken back as they were, with the relocations.
            EXPECT_EQ(read.Tiles[1].Name, QStringLiteral("t1"));
            // One more than the target, tile 3.
            EXPECT_EQ(read.Tiles[1].Relocation, 4);
            EXPECT_EQ(read.Tiles[3].Name, QStringLiteral("t3"));
            EXPECT_TRUE(read.Tiles[3].AnimationFrames.empty());
        } else {
            // Now the content of tile 1 itself has moved, so tile 3 carries the name t1 and needs
            // no relocation.
            EXPECT_EQ(read.Tiles[3].Name, QStringLiteral("t1"));
            EXPECT_EQ(read.Tiles[3].Relocation, 0);
            EXPECT_EQ(read.Tiles[3].AnimationDuration, 20);
            // The entry has bound 2 and thus three frames: its own tile 3 first, then the 7 and 8
            // that follow it.
            EXPECT_EQ(read.Tiles[3].AnimationFrames, (std::vector<uint8_t>{3, 7, 8}));
            EXPECT_EQ(read.Tiles[0].AnimationDuration, 10);
            // A bound of 0 means the tile alone, which gives a duration but no frame list.
            EXPECT_TRUE(read.Tiles[0].AnimationFrames.empty());
            // A tile the table does not name is an empty record.
            for (const size_t unnamed : {size_t(1), size_t(40)}) {
                // Tile 1 is named by no entry as a target, as its content went to tile 3; tile 40
                // lies beyond the two entries altogether.
                SCOPED_TRACE(unnamed);
                const Tile& tile = read.Tiles[unnamed];
                EXPECT_TRUE(tile.Name.isEmpty());
                EXPECT_EQ(tile.AnimationDuration, 0);
                EXPECT_TRUE(tile.AnimationFrames.empty());
                EXPECT_TRUE(tile.TerraformationGraphics.empty());
                EXPECT_EQ(tile.Relocation, 0);
                EXPECT_EQ(tile.RoofSet, -1);
                EXPECT_EQ(tile.Collision, CollisionShape{});
            }
        }
    }
}

TEST_F(TileSetFileTest, TileNumbersBeyondTheSetFail) {
    CurrentHost = HostProgram::Player;
    // The element must exist and hold a known name before the failing read; Read would replace it
    // with a blank set.
    TileSets[LowerObjects].resize(3);
    TileSets[LowerObjects][2].Name = QStringLiteral("Before");
    const QString animation = ErrorOf([&] {
        ReadTileSet(File100400(1, {}, {Entry(10, 0, 64)}).bytes(), LowerObjects, 2, QStringLiteral("2.qt1"));
    });
    EXPECT_EQ(animation, QStringLiteral("2.qt1: tile set \"Grass\": animation entry 0: Tile: Tile number 64 is not "
                                        "one of the 64 tiles."));
    // The error comes after the name Grass was read, as the message shows, yet the element keeps
    // its old name: a failed read must not leave a half-read set in the list.
    EXPECT_EQ(TileSets[LowerObjects][2].Name, QStringLiteral("Before"));

    // Before 100356 the terraformation pictures follow as a table.
    std::array<StoredTile, 64> tiles{};
    ByteBuilder b = File(100300, 0, tiles);
    b.Long(-1, "animation table");
    b.Long(1, "terraformation table upper bound");
    // An entry is the picture's count and bytes, the tile number, a Long and a byte. This first
    // one is valid, so the failure has to name entry 1, the second.
    b.Long(2).Raw({0xA, 0xB}).Byte(6).Long(0).Byte(0);
    b.Long(1).Raw({0xC}).Byte(70).Long(0).Byte(0);
    const QString terraformation =
        ErrorOf([&] { ReadTileSet(b.bytes(), LowerObjects, 2, QStringLiteral("2.qt1")); });
    EXPECT_TRUE(terraformation.endsWith(QStringLiteral("terraformation entry 1: Tile: Tile number 70 is not one of "
                                                       "the 64 tiles.")))
        << terraformation.toStdString();
}

TEST_F(TileSetFileTest, ATileOlderThan100356TakesItsPictureFromTheTable) {
    CurrentHost = HostProgram::Player;
    std::array<StoredTile, 64> tiles{};
    ByteBuilder b = File(100300, 0, tiles);
    b.Long(-1, "animation table");
    b.Long(1, "terraformation table upper bound");
    b.Long(2).Raw({0xA, 0xB}).Byte(6).Long(0).Byte(0);
    // A count of zero is followed directly by the tile number.
    b.Long(0).Byte(7).Long(0).Byte(0);  // no picture: tile 7 is left alone
    const TileSet& read = Read(b.bytes());
    ASSERT_EQ(read.Tiles[6].TerraformationGraphics.size(), 1u);
    EXPECT_EQ(read.Tiles[6].TerraformationGraphics[0].Graphic.tgPicture, (Bytes{0xA, 0xB}));
    // The table holds no style, so a picture from it is expected to get style 2 and no neighbour.
    EXPECT_EQ(read.Tiles[6].TerraformationGraphics[0].Style, 2);
    EXPECT_EQ(read.Tiles[6].TerraformationGraphics[0].NeighbourSet, -1);
    EXPECT_TRUE(read.Tiles[7].TerraformationGraphics.empty());
}

// The twelve rectangles of an old 256-pixel sheet that make a new picture,
// from the block at (x0, y0).
std::vector<std::string> PieceCopies(int destination, int source, int x0, int y0) {
    // Each row is the target x and y in the new 128-pixel picture, the source x and y within a
    // block of 32 by 128 pixels, and the width and height. The row order matters, since the calls
    // are compared as one sequence.
    const int table[12][6] = {
        {16, 64, 0, 0, 16, 32},   {16, 48, 0, 96, 16, 16},  {32, 48, 0, 32, 32, 16},   {64, 48, 16, 96, 16, 16},
        {64, 64, 16, 0, 16, 32},  {64, 96, 16, 112, 16, 16}, {32, 96, 0, 48, 32, 16},  {16, 96, 0, 112, 16, 16},
        {112, 16, 0, 64, 16, 16}, {96, 48, 16, 64, 16, 16}, {112, 64, 0, 80, 16, 16}, {96, 96, 16, 80, 16, 16},
    };
    std::vector<std::string> calls;
    for (const auto& r : table)
        calls.push_back(QStringLiteral("paste %1<-%2 (%3,%4) from (%5,%6) %7x%8")
                            .arg(destination)
                            .arg(source)
                            .arg(r[0])
                            .arg(r[1])
                            .arg(x0 + r[2])
                            .arg(y0 + r[3])
                            .arg(r[4])
                            .arg(r[5])
                            .toStdString());
    return calls;
}

TEST_F(TileSetFileTest, TheEditorRebuildsOldTerraformationPictures) {
    // Records each image call by number instead of drawing. Numbers rise with every decoded or new
    // image, which fixes the handles expected below.
    RecordingImageOperations images;
    InstallPort(&EnginePorts::imageOperations, &images);
    // The sheet is 256 pixels wide, so 256 / 32 = 8 blocks fit in a row and block 8 starts at (0,
    // 128).
    const Graphic sheet = RecordingImageOperations::Picture(256, 512);
    const TileSet& read = Read(File100400(1, sheet.tgPicture, AnimationTable()).bytes());

    std::vector<std::string> expected = {"decode 1", "size 1", "new 2 128x128 24 FFFF00FF"};
    for (const std::string& call : PieceCopies(2, 1, 0, 0)) expected.push_back(call);
    // The new picture is encoded before its release, and the sheet is released last because the
    // copies read from it.
    expected.insert(expected.end(), {"encode 2", "release 2", "release 1"});
    // Tile 5 is animated over itself and tile 9: frame 1 takes the block
    // at n = 1 / 2 x 16 = 8, the second row of blocks.
    expected.insert(expected.end(), {"decode 3", "size 3", "new 4 128x128 24 FFFF00FF"});
    for (const std::string& call : PieceCopies(4, 3, 0, 0)) expected.push_back(call);
    // Sheet 3 stays open here, as the second frame is cut from it as well.
    expected.insert(expected.end(), {"encode 4", "release 4", "new 5 128x128 24 FFFF00FF"});
    for (const std::string& call : PieceCopies(5, 3, 0, 128)) expected.push_back(call);
    expected.insert(expected.end(), {"encode 5", "release 5", "release 3"});
    // Tile 9 now holds a 128-pixel picture, which is not rebuilt again.
    expected.insert(expected.end(), {"decode 6", "size 6", "release 6"});
    EXPECT_EQ(images.calls, expected);

    // The set now differs from its file, unlike after a plain read.
    EXPECT_TRUE(read.Changed);
    const auto onlyEntry = [&](size_t tile, uint8_t image) {
        // This ends only the lambda, so the other tiles are still checked after a failure.
        ASSERT_EQ(read.Tiles[tile].TerraformationGraphics.size(), 1u) << tile;
        const TerraformationGraphic& g = read.Tiles[tile].TerraformationGraphics[0];
        EXPECT_EQ(g.Graphic.tgPicture, RecordingImageOperations::Picture(128, 128, image).tgPicture) << tile;
        EXPECT_EQ(g.Style, 2) << tile;
        EXPECT_EQ(g.NeighbourSet, -1) << tile;
    };
    onlyEntry(2, 2);
    onlyEntry(5, 4);
    // The picture of frame 1 goes to the tile that the frame names, so tile 9 gets one although
    // its stored tile had none.
    onlyEntry(9, 5);
}

TEST_F(TileSetFileTest, OnlyTheEditorRebuildsOldPictures) {
    const Graphic sheet = RecordingImageOperations::Picture(256, 256);
    const Bytes file = File100400(1, sheet.tgPicture, AnimationTable()).bytes();

    CurrentHost = HostProgram::Player;
    const TileSet& kept = Read(file);
    EXPECT_FALSE(kept.Changed);
    // The sheet stays as stored, but the style is still converted, so that conversion does not
    // depend on the host.
    EXPECT_EQ(kept.Tiles[2].TerraformationGraphics.at(0).Graphic.tgPicture, sheet.tgPicture);
    EXPECT_EQ(kept.Tiles[2].TerraformationGraphics.at(0).Style, 2);

    CurrentHost = HostProgram::TestPlay;
    // Overwrites the name in the element that kept refers to, so kept must not be used for the old
    // result from here on.
    TileSets[LowerObjects][2].Name = QStringLiteral("Before");
    EXPECT_EQ(ErrorOf([&] { ReadTileSet(file, LowerObjects, 2); }),
              QStringLiteral("Internal command only available in editor."));
    EXPECT_EQ(TileSets[LowerObjects][2].Name, QStringLiteral("Before"));
}

TEST_F(TileSetFileTest, AFileNewerThanTheReaderIsRefused) {
    std::array<StoredTile, 64> tiles{};
    TileSets[LowerObjects].resize(3);
    TileSets[LowerObjects][2].Name = QStringLiteral("Before");
    // One version above the newest one, 100711, which the other tests read without an error.
    EXPECT_EQ(ErrorOf([&] { ReadTileSet(File(100712, 0, tiles).bytes(), LowerObjects, 2, QStringLiteral("2.qt1")); }),
              QStringLiteral("2.qt1: Version: Resource is too new for this version of Tessark."));
    EXPECT_EQ(TileSets[LowerObjects][2].Name, QStringLiteral("Before"));
    // The version is accepted here; the type 3 is what makes it fail.
    EXPECT_THROW(ReadTileSet(File(100711, 0, tiles).bytes(), 3, 0), Error);
}


// ---------------------------------------------------------------- each gate at its own version

struct TileSetGate {
    int32_t version;
    const char* field;
    // A plain function pointer, so the lambdas in the table must not capture anything. Every value
    // passes through a double, which holds each number used here exactly, the owner included.
    double (*value)(const TileSet&);
    double expected;
};

const Tile& T5(const TileSet& set) { return set.Tiles[5]; }

// A set of flags 3 whose tile 5 holds a distinct value in every field and
// whose tile 6 is plain.
const TileSetGate tileSetGates[] = {
    {100356, "TerraformationGraphics", [](const TileSet& s) { return double(T5(s).TerraformationGraphics.size()); }, 1},
    {100446, "AnimationDuration", [](const TileSet& s) { return double(T5(s).AnimationDuration); }, 250},
    {100448, "Graphic", [](const TileSet& s) { return double(T5(s).Graphic.tgPicture.size()); }, 3},
    {100449, "AnimationFrames[2]", [](const TileSet& s) { return double(T5(s).AnimationFrames.at(2)); }, 7},
    {100494, "Owner", [](const TileSet& s) { return double(s.Owner); }, 0x0BADF00D},
    {100558, "TerraformationGraphics", [](const TileSet& s) { return double(T5(s).TerraformationGraphics.size()); }, 2},
    {100559, "NeighbourSet",
     [](const TileSet& s) { return double(T5(s).TerraformationGraphics.at(0).NeighbourSet); }, -2},
    {100563, "RoofTile", [](const TileSet& s) { return double(T5(s).RoofTile); }, 12},
    {100564, "OldCollisionHeight", [](const TileSet& s) { return double(T5(s).OldCollisionHeight); }, 48},
    {100570, "Layer", [](const TileSet& s) { return double(T5(s).Layer); }, 3},
    {100571, "Style", [](const TileSet& s) { return double(T5(s).TerraformationGraphics.at(0).Style); }, 1},
    {100591, "GraphicWidth", [](const TileSet& s) { return double(T5(s).GraphicWidth); }, 96},
    {100592, "ShadowDistance", [](const TileSet& s) { return double(T5(s).ShadowDistance); }, -7},
    {100593, "Collision.x1", [](const TileSet& s) { return double(T5(s).Collision.x1); }, -3},
    {100607, "Collision.points", [](const TileSet& s) { return double(T5(s).Collision.points.size()); }, 3},
    {100609, "OldCollisionHeight", [](const TileSet& s) { return double(T5(s).OldCollisionHeight); }, 0},
    {100610, "Collision.polygonHeight", [](const TileSet& s) { return double(T5(s).Collision.polygonHeight); }, 18},
    {100612, "Flags", [](const TileSet& s) { return double(s.Flags); }, 3},
    {100629, "DisplayName", [](const TileSet& s) { return double(s.DisplayName == QStringLiteral("Green grass")); }, 1},
    {100653, "LegacyObjectId", [](const TileSet& s) { return double(T5(s).LegacyObjectId == Filled(0x44)); }, 1},
    {100654, "LegacyObjectHeight", [](const TileSet& s) { return double(T5(s).LegacyObjectHeight); }, 66},
    {100689, "EdgeCountsAsOther", [](const TileSet& s) { return double(s.Tiles[6].EdgeCountsAsOther); }, 0},
};

TEST_F(TileSetFileTest, EachGateReadsItsNewFormAtItsOwnVersion) {
    CurrentHost = HostProgram::Player;
    std::array<StoredTile, 64> tiles{};
    tiles[5] = StoredDistinctTile();
    // Must be a value that the byte form and the Long form store differently. At 100609 the same
    // tile has to give 0, since the height is no longer stored.
    tiles[5].oldHeight = 48;
    for (const TileSetGate& row : tileSetGates) {
        SCOPED_TRACE(row.field);
        SCOPED_TRACE(row.version);
        // The file has exactly the version of the gate, so a reader whose comparison is off by one
        // still takes the old form there and gets a wrong value or an error.
        ByteBuilder b = File(row.version, 3, tiles);
        // An empty animation table. No terraformation table is needed, as no row is older than
        // 100356.
        if (row.version < 100446) b.Long(-1, "animation table");
        // An error while reading comes back as text, so one bad row is reported and the loop goes
        // on to the next.
        const QString error = ErrorOf([&] { EXPECT_EQ(row.value(Read(b.bytes())), row.expected); });
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    }
}


// The old tables at their bounds: 64 entries and tile 63 taken, one more refused.
TEST_F(TileSetFileTest, OldTablesAreTakenUpToTheirBoundsAndNoFurther) {
    CurrentHost = HostProgram::Player;
    std::vector<Bytes> full;
    // Each entry leaves its tile in place and gives it a duration of its own, so tile 63 must end
    // with 10 + 63 = 73.
    for (uint8_t e = 0; e < 64; ++e) full.push_back(Entry(10 + e, 0, e));
    std::vector<Bytes> tooLong = full;
    // Valid in itself, so only the number of entries can be the reason for the refusal.
    tooLong.push_back(Entry(1, 0, 0));
    struct Case {
        const char* what;
        Bytes file;
        bool refused;
    };
    auto terraformationFile = [](uint8_t tile) {
        std::array<StoredTile, 64> tiles{};
        ByteBuilder b = File(100300, 0, tiles);
        b.Long(-1, "animation table");
        // A bound of 0 is one entry, which has a one-byte picture; without a picture the tile
        // would be left alone and prove nothing.
        b.Long(0, "terraformation table upper bound");
        b.Long(1).Raw({0xC}).Byte(tile).Long(0).Byte(0);
        return b.bytes();
    };
    const Case cases[] = {
        {"64 animation entries", File100400(1, {}, full).bytes(), false},
        {"65 animation entries", File100400(1, {}, tooLong).bytes(), true},
        {"animated tile 63", File100400(1, {}, {Entry(10, 0, 63)}).bytes(), false},
        {"animated tile 64", File100400(1, {}, {Entry(10, 0, 64)}).bytes(), true},
        {"terraformation of tile 63", terraformationFile(63), false},
        {"terraformation of tile 64", terraformationFile(64), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString error = ErrorOf([&] { Read(c.file); });
        EXPECT_EQ(!error.isEmpty(), c.refused) << error.toStdString();
    }
    // What the tables at their bounds gave.
    EXPECT_EQ(Read(File100400(1, {}, full).bytes()).Tiles[63].AnimationDuration, 73);
    // The single entry is number 0, so it moves tile 0 to tile 63, and the name t0 shows that the
    // move took place.
    EXPECT_EQ(Read(File100400(1, {}, {Entry(10, 0, 63)}).bytes()).Tiles[63].Name, QStringLiteral("t0"));
    EXPECT_EQ(Read(terraformationFile(63)).Tiles[63].TerraformationGraphics.size(), 1u);
}

}  // namespace
}  // namespace tk
