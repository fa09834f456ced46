// The legacy resource kinds of old projects made into current ones:
// environment objects into lower-object tiles, 64 to a tile set, with each
// picture placed on the centre line of the column its box stands in;
// vehicle and turret sets into bodies that keep their identifiers.

#include "editor/project/legacy_conversion.h"

#include "picture_fixtures.h"

#include "editor/imaging/freeimage_image_operations.h"
#include "editor/project/default_records.h"
#include "engine/base/conversions.h"
#include "engine/model/resources.h"
#include "engine/session/globals.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tk {
namespace {

using testing::Blue;
using testing::DecodedPicture;
using testing::PictureGraphic;
using testing::Red;

// Fills the legacy lists EnvironmentObjects, VehicleSets and TurretSets, runs one conversion, and
// compares the record it appends to the global TileSets or SpriteSets. IdOf makes identifiers that
// differ in their first byte only. Conversions start from the default records, so these must be
// built first, and fields without a legacy value are compared with them. Coloured test pictures
// show where pixels end up, and the expected boxes repeat the same shift in numbers.
// BodyConversionTest adds the parts that vehicle and turret conversions must mark.
UniqueId IdOf(uint8_t first, uint8_t rest) {
    UniqueId id = FilledUniqueId(rest);
    id.bytes[0] = first;
    return id;
}

// Both sets of globals are cleared before the default records are built, because the conversions
// copy from those records and append to the session's lists. One test calls SetUp again inside its
// loop, so it has to work more than once.
class LegacyConversionTest : public ::testing::Test {
protected:
    void SetUp() override {
        SessionGlobals::ResetAll();
        DefaultRecordGlobals::Reset();
        BuildDefaultRecords();
    }
    void TearDown() override {
        SessionGlobals::ResetAll();
        DefaultRecordGlobals::Reset();
    }

    // Builds an object whose values all follow from its number, so a tile filled from the wrong
    // object shows at once: object 3 has the box x 3 to 8, y 6 to 13, and height 43. The width of
    // 0 and the missing picture keep the picture steps out of the test.
    static EnvironmentObject Object(int32_t number) {
        EnvironmentObject object;
        object.Id = IdOf(uint8_t(number), 0xE0);
        object.Name = QStringLiteral("Object %1").arg(number);
        object.Width = 0;
        object.Height = 40 + number;
        object.Box = {number, 2 * number, number + 5, 2 * number + 7, 0, 40 + number};
        return object;
    }

    FreeImageImageOperations images;
};

TEST_F(LegacyConversionTest, EnvironmentObjectsFillTileSetsOfSixtyFour) {
    // 130 is 64 + 64 + 2, so two sets are full and the third has only two objects.
    for (int32_t i = 0; i < 130; ++i) EnvironmentObjects.push_back(Object(i));
    // With a set already present the converted ones must be appended, so group 0 lands at index 1.
    TileSets[LowerObjects].push_back(DefaultTileSet);  // one there already
    for (int32_t group = 0; group < 3; ++group) ConvertEnvironmentObject(group, images);

    ASSERT_EQ(TileSets[LowerObjects].size(), 4u);
    EXPECT_TRUE(TileSets[FloorsAndWalls].empty());
    const char* names[] = {"Environment", "Environment 2", "Environment 3"};
    for (int32_t group = 0; group < 3; ++group) {
        SCOPED_TRACE(group);
        const TileSet& set = TileSets[LowerObjects][size_t(group) + 1];
        EXPECT_EQ(set.Name, QString::fromLatin1(names[group]));
        EXPECT_EQ(set.DisplayName, set.Name);
        // The identifier follows from the group alone: group 1 gets a first byte of 4 and 3 in the
        // rest. Converting the same project again therefore gives the same identifiers.
        EXPECT_EQ(set.Id, IdOf(uint8_t(3 + group), 3));
        EXPECT_TRUE(set.Changed);
        DecodedPicture overview(set.Picture);
        ASSERT_TRUE(overview.Valid());
        // The overview has 8 x 8 cells of 32 pixels, one for each of the 64 tiles.
        EXPECT_EQ(overview.Width(), 256);
        EXPECT_EQ(overview.Height(), 256);
        EXPECT_EQ(overview.Pixel(100, 200), 0u) << "no object has a picture";
        for (int32_t t = 0; t < TilesPerSet; ++t) {
            // Tile 5 of group 1 belongs to object 64 + 5 = 69.
            const int32_t j = 64 * group + t;
            const Tile& tile = set.Tiles[size_t(t)];
            // From tile 2 of the third set on there is no object left, and those tiles must keep
            // the default's name and collision.
            if (j >= 130) {
                EXPECT_EQ(tile.Name, DefaultTileSet.Tiles[size_t(t)].Name) << t;
                EXPECT_EQ(tile.LegacyObjectId, UniqueId{}) << t;
                EXPECT_EQ(tile.Collision, DefaultTileSet.Tiles[size_t(t)].Collision) << t;
                continue;
            }
            const EnvironmentObject& object = EnvironmentObjects[size_t(j)];
            EXPECT_EQ(tile.Name, object.Name);
            EXPECT_EQ(tile.LegacyObjectId, object.Id);
            EXPECT_EQ(tile.LegacyObjectBox, object.Box);
            EXPECT_EQ(tile.LegacyObjectHeight, object.Height);
            // No picture: the tile's own size (0 x 0) and no margin.
            EXPECT_EQ(tile.GraphicWidth, 0);
            EXPECT_EQ(tile.Graphic.tgKind, calvix::GraphicNone);
            // Half the object's height is added to the top of its box: object 3 gives 6 + 43 / 2 =
            // 27, as the division drops the fraction.
            EXPECT_EQ(tile.ShadowDistance, object.Box.y1 + object.Height / 2);
            const CollisionBox& b = object.Box;
            // The box moves right by 16 less half the tile's width and down by 32 less its height.
            // Both are 0 here, so the full 16 and 32 remain.
            EXPECT_EQ(tile.Collision.x1, b.x1 + 16);
            EXPECT_EQ(tile.Collision.x2, b.x2 + 16);
            EXPECT_EQ(tile.Collision.y1, b.y1 + 32);
            EXPECT_EQ(tile.Collision.y2, b.y2 + 32);
            EXPECT_EQ(tile.Collision.z2, object.Height);
            EXPECT_EQ(tile.Collision.polygonHeight, object.Height);
            EXPECT_TRUE(tile.Collision.points.empty());
        }
    }
    EXPECT_EQ(EnvironmentObjects.size(), 130u) << "the legacy records stay";
}

TEST_F(LegacyConversionTest, AnObjectPictureIsCentredOnTheColumnOfItsBox) {
    struct Case {
        const char* what;
        int32_t boxLeft, boxRight;
        int width, margin;
        // In the thumbnail's row 15: a column it covers and one it leaves clear.
        int thumbnailX, clearX;
    };
    // The box's centre 20 lies in the first column (middle 16): 68 columns
    // are added on the left; a centre of 120 (middle 112) needs 224 pixels.
    const Case cases[] = {{"middle left of the picture's centre", 10, 30, 168, 68, 26, 5},
                          {"middle right of it", 100, 140, 224, 0, 5, 26}};
    // Columns are 32 wide. For centre 20 the middle is 16, and 2 x 16 is less than the picture's
    // 100, so 100 - 32 = 68 columns go on the left and the width becomes 168. For centre 120 the
    // middle is 112, and 2 x 112 = 224 exceeds 100, so the picture grows on the right only.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the tile sets of the previous case; otherwise at(0) below would still be the
        // first case's result.
        SetUp();
        EnvironmentObject object;
        object.Id = FilledUniqueId(0x51);
        object.Width = 100;
        object.Height = 40;
        object.Box = {c.boxLeft, 5, c.boxRight, 25, 0, 40};
        // The picture is red with one blue column at x = 16. That column shows whether the picture
        // was shifted, mirrored or scaled, which plain red would hide.
        object.Graphic = PictureGraphic(100, 40, Red, 16);
        // Index 9 needs ten records; the nine before it stay blank and give tiles without
        // pictures.
        EnvironmentObjects.assign(10, EnvironmentObject{});
        EnvironmentObjects[9] = object;  // tile 9: column 1, row 1 of the overview
        ConvertEnvironmentObject(0, images);
        const TileSet& set = TileSets[LowerObjects].at(0);
        const Tile& tile = set.Tiles[9];
        EXPECT_EQ(tile.GraphicWidth, c.width);
        EXPECT_EQ(tile.GraphicHeight, 64);
        DecodedPicture picture(tile.Graphic);
        ASSERT_TRUE(picture.Valid());
        ASSERT_EQ(picture.Width(), c.width);
        ASSERT_EQ(picture.Height(), 64);
        // The picture is expected unscaled: the margin, 16 red, one blue and 83 red pixels make up
        // its 100 columns, and the rest of the row is clear.
        const std::string drawn = std::string(size_t(c.margin), '.') + std::string(16, 'r') + "b" +
                                  std::string(83, 'r') + std::string(size_t(c.width - c.margin - 100), '.');
        EXPECT_EQ(picture.Row(0), drawn);
        EXPECT_EQ(picture.Row(39), drawn);
        // The picture keeps to the top 40 rows of the 64, and the added rows below it are clear.
        EXPECT_EQ(picture.Row(40), std::string(size_t(c.width), '.'));
        if (c.margin > 0) {
            EXPECT_EQ(c.margin + 16, c.width / 2) << "the column's middle on the centre line";
        }
        // Moved by the margin plus 16 less half the width, and up by 32.
        const int32_t dx = c.margin + 16 - c.width / 2;
        EXPECT_EQ(tile.Collision.x1, c.boxLeft + dx);
        EXPECT_EQ(tile.Collision.x2, c.boxRight + dx);
        EXPECT_EQ(tile.Collision.y1, 5 - 32);
        EXPECT_EQ(tile.Collision.y2, 25 - 32);
        // Top of the box plus half the object's height less half the tile's: 5 + 20 - 32 = -7.
        EXPECT_EQ(tile.ShadowDistance, 5 - 12);
        // The legacy box is kept as it was stored, without the shift given to the collision box.
        EXPECT_EQ(tile.LegacyObjectBox, object.Box);
        // The thumbnail in the cell of tile 9, scaled down to 32 pixels wide
        // and centred from top to bottom.
        DecodedPicture overview(set.Picture);
        ASSERT_TRUE(overview.Valid());
        // Cell 9 begins at (32, 32). At 168 wide the 68 clear columns shrink to about 13, so 26 is
        // red and 5 is clear; at 224 wide the 100 red columns shrink to about 14, so the two swap.
        // Row 2 lies above the centred thumbnail in both cases.
        EXPECT_EQ(overview.Pixel(32 + c.thumbnailX, 32 + 15), Red);
        EXPECT_EQ(overview.Pixel(32 + c.clearX, 32 + 15), 0u);
        EXPECT_EQ(overview.Pixel(32 + c.thumbnailX, 32 + 2), 0u);
        EXPECT_EQ(overview.Pixel(16, 16), 0u) << "tile 0 has no picture";
        // This point is in the cell of tile 10, so the thumbnail must not run over into its
        // neighbour.
        EXPECT_EQ(overview.Pixel(64 + 16, 32 + 16), 0u);
    }
}

TEST_F(LegacyConversionTest, AnObjectWithoutSizeKeepsItsPicture) {
    EnvironmentObject object;
    // A width of 0 alone is enough to skip the padding, although the height is valid and there is
    // a picture.
    object.Width = 0;
    object.Height = 40;
    object.Box = {0, 8, 10, 20, 0, 40};
    object.Graphic = PictureGraphic(20, 10);
    EnvironmentObjects.push_back(object);
    ConvertEnvironmentObject(0, images);
    const Tile& tile = TileSets[LowerObjects].at(0).Tiles[0];
    DecodedPicture picture(tile.Graphic);
    ASSERT_TRUE(picture.Valid());
    // The picture stays 20 x 10 even though the tile records 0 x 40; the two sizes are independent
    // here.
    EXPECT_EQ(picture.Width(), 20);
    EXPECT_EQ(picture.Height(), 10);
    EXPECT_EQ(tile.GraphicWidth, 0);
    EXPECT_EQ(tile.GraphicHeight, 40);
    EXPECT_EQ(tile.Collision.x1, 0 + 16);
    // The usual shift of 32 less the tile's height: 8 + 32 - 40 = 0.
    EXPECT_EQ(tile.Collision.y1, 8 + 32 - 40);
}

// Adds one body with its arms and one part in each remaining category, so that a conversion has
// existing parts to update. The base SetUp has to run first, since it clears the sprite sets and
// builds the default record copied here.
class BodyConversionTest : public LegacyConversionTest {
protected:
    void SetUp() override {
        LegacyConversionTest::SetUp();
        // A body with its arms, and one part of every other category.
        SpriteSets[PartBody].push_back(DefaultSpriteSet);
        SpriteSets[PartArms].push_back(DefaultSpriteSet);
        for (int32_t category = 1; category < SpriteCategoryCount; ++category) {
            if (category == PartArms) continue;
            SpriteSet part = DefaultSpriteSet;
            // The list has one entry for each body, and the 0 says that the part does not go by
            // the default for body 0 but has a value that must survive the conversion.
            part.FittingBodies = {0};
            SpriteSets[size_t(category)].push_back(part);
        }
    }

    // Every part but the arms fits no converted body and is changed.
    static void ExpectPartsMarked(size_t body) {
        // Starts at 1 to leave the bodies out, as they are the list the conversion itself appends
        // to.
        for (int32_t category = 1; category < SpriteCategoryCount; ++category) {
            SCOPED_TRACE(category);
            if (category == PartArms) {
                // Arms go in pairs with bodies, so a new body brings a new arms entry and the
                // existing one stays unmarked.
                EXPECT_EQ(SpriteSets[size_t(category)].size(), SpriteSets[PartBody].size());
                EXPECT_FALSE(SpriteSets[size_t(category)][0].Changed);
                continue;
            }
            const SpriteSet& part = SpriteSets[size_t(category)][0];
            // The list must have grown by exactly the new body's entry, or the two reads below
            // would be out of range. The old 0 stays and the new entry is 1, which here means that
            // the part does not fit.
            ASSERT_EQ(part.FittingBodies.size(), body + 1);
            EXPECT_EQ(part.FittingBodies[0], 0);
            EXPECT_EQ(part.FittingBodies[body], 1);
            EXPECT_TRUE(part.Changed);
        }
    }

    // The pictures are 50 x 30 whatever size is asked for, so with 40 x 20 the conversion has to
    // scale them. Red and blue tell the coloured from the uncoloured picture, and the outline
    // points are measured from the top left corner.
    static VehicleSet Vehicle(int32_t width, int32_t height) {
        VehicleSet vehicle;
        vehicle.Id = FilledUniqueId(0x7E);
        vehicle.Name = QStringLiteral("Buggy");
        vehicle.Width = width;
        vehicle.Height = height;
        vehicle.ColoredGraphic = PictureGraphic(50, 30, Red);
        vehicle.UncoloredGraphic = PictureGraphic(50, 30, Blue);
        vehicle.ExtensionGraphic = PictureGraphic(7, 9);
        vehicle.Motion = {1.5f, 2.5f, 3.5f, 4.5f, 6, 65};
        vehicle.ExtensionKind = 2;
        vehicle.ExtensionX = 30;
        vehicle.ExtensionY = 14;
        vehicle.CollisionPoints = {{0, 0}, {40, 3}, {17, 21}};
        return vehicle;
    }
};

TEST_F(BodyConversionTest, AVehicleBecomesABodyOfItsPictures) {
    ActorTemplates.resize(3);
    // The template with an identifier of all 2s is the one a vehicle body must not allow. It
    // stands in the middle, so a wrong index would show in the expected 1, 0, 1.
    ActorTemplates[1].Id = FilledUniqueId(2);
    ActorTemplates[2].Id = FilledUniqueId(3);
    VehicleSets.push_back(Vehicle(40, 20));
    ConvertVehicleSet(0, images);

    ASSERT_EQ(SpriteSets[PartBody].size(), 2u);
    const SpriteSet& body = SpriteSets[PartBody][1];
    EXPECT_EQ(body.Id, FilledUniqueId(0x7E));
    EXPECT_EQ(body.Name, QStringLiteral("Buggy"));
    EXPECT_EQ(body.DisplayName, QStringLiteral("Buggy"));
    EXPECT_TRUE(body.Changed);
    EXPECT_EQ(body.ShadowDistance, 10);
    EXPECT_EQ(body.Options, 4);
    const SpritePose& pose = body.Poses.at(0);
    EXPECT_EQ(pose.FrameWidth, 40);
    EXPECT_EQ(pose.FrameHeight, 20);
    EXPECT_EQ(pose.FrameCount, 1);
    // Layer 0 takes the coloured picture and layer 1 the uncoloured one; the last pixel is read to
    // show that the colour reaches the corner of the scaled picture.
    for (int layer = 0; layer < 2; ++layer) {
        DecodedPicture picture(pose.Directions[4].Graphics[size_t(layer)]);
        ASSERT_TRUE(picture.Valid()) << layer;
        EXPECT_EQ(picture.Width(), 40);
        EXPECT_EQ(picture.Height(), 20);
        EXPECT_EQ(picture.Pixel(39, 19), layer == 0 ? Red : Blue);
    }
    // The pictures go to direction 4, and direction 0 has none.
    EXPECT_EQ(pose.Directions[0].Graphics[0].tgKind, calvix::GraphicNone);
    // The points are moved by half of 40 x 20 to lie around the centre: (40, 3) becomes (20, -7)
    // and (17, 21) becomes (-3, 11). The body then collides by this outline, and its box has no
    // width.
    EXPECT_EQ(body.Collision.points, (std::vector<ShapePoint>{{-20, -10}, {20, -7}, {-3, 11}}));
    EXPECT_EQ(body.Collision.x1, 0);
    EXPECT_EQ(body.Collision.x2, 0);
    EXPECT_EQ(body.Collision.z2, 54);
    EXPECT_EQ(body.Collision.polygonHeight, 54);
    EXPECT_EQ(body.Collision.rotates, 1);
    EXPECT_EQ(body.Extension.Picture.tgPicture, VehicleSets[0].ExtensionGraphic.tgPicture);
    EXPECT_EQ(body.Extension.Kind, 2);
    // Width and height are those of the extension's picture, 7 x 9; the vehicle record sets no
    // size for it.
    EXPECT_EQ(body.Extension.Width, 7);
    EXPECT_EQ(body.Extension.Height, 9);
    // The extension point moves with the outline: 30 - 20 = 10 and 14 - 10 = 4.
    EXPECT_EQ(pose.Directions[4].Frames.at(0).ExtensionPoint.X, 10);
    EXPECT_EQ(pose.Directions[4].Frames.at(0).ExtensionPoint.Side, 4);
    EXPECT_EQ(body.Vehicle, VehicleSets[0].Motion);
    EXPECT_EQ(body.AllowedTemplates, (std::vector<uint8_t>{1, 0, 1}));
    ExpectPartsMarked(1);
}

TEST_F(BodyConversionTest, AVehicleWithoutSizeOrOutlineKeepsItsPicturesAndTheDefaults) {
    // With a width of 0 the pictures are not scaled and the frame keeps the default's size and
    // count.
    VehicleSet vehicle = Vehicle(0, 20);
    vehicle.CollisionPoints.clear();
    VehicleSets.push_back(vehicle);
    ConvertVehicleSet(0, images);
    const SpriteSet& body = SpriteSets[PartBody].at(1);
    const SpritePose& pose = body.Poses.at(0);
    DecodedPicture picture(pose.Directions[4].Graphics[0]);
    ASSERT_TRUE(picture.Valid());
    EXPECT_EQ(picture.Width(), 50);
    EXPECT_EQ(picture.Height(), 30);
    const SpritePose& defaults = DefaultSpriteSet.Poses.at(0);
    EXPECT_EQ(pose.FrameWidth, defaults.FrameWidth);
    EXPECT_EQ(pose.FrameHeight, defaults.FrameHeight);
    EXPECT_EQ(pose.FrameCount, defaults.FrameCount);
    EXPECT_TRUE(body.Collision.points.empty());
    // Moved by half of 0 and half of 20.
    EXPECT_EQ(pose.Directions[4].Frames.at(0).ExtensionPoint.X, 30);
    EXPECT_EQ(pose.Directions[4].Frames.at(0).ExtensionPoint.Side, 4);
    EXPECT_EQ(body.AllowedTemplates, DefaultSpriteSet.AllowedTemplates) << "no template of all 2s";
}

TEST_F(BodyConversionTest, ATurretIsCentredOnItsSixteenPixelColumn) {
    ActorTemplates.resize(2);
    // For turrets the template with an identifier of all 3s is the one not allowed, which gives 0,
    // 1 at the end.
    ActorTemplates[0].Id = FilledUniqueId(3);
    TurretSet turret;
    turret.Id = FilledUniqueId(0x70);
    turret.Name = QStringLiteral("Gun");
    turret.Width = 60;
    turret.Height = 20;
    // The 40 and the 12 come back below as the extension point, after the shift by margin and half
    // size.
    turret.Settings = {1, 2, 3, 40, 12, 6, 7};
    turret.Box = {4, 6, 12, 18, 0, 20};
    turret.FirstGraphic = PictureGraphic(5, 6);
    // The first picture becomes the extension and the second the body. The body's blue column is
    // at x = 0, so it marks exactly where the added margin ends.
    turret.SecondGraphic = PictureGraphic(60, 20, Red, 0);
    TurretSets.push_back(turret);
    ConvertTurretSet(0, images);

    const SpriteSet& body = SpriteSets[PartBody].at(1);
    EXPECT_EQ(body.Id, FilledUniqueId(0x70));
    EXPECT_EQ(body.Name, QStringLiteral("Gun"));
    // Box centre 8: column middle 8, at least 16; 2 x 16 < 60 gives 28 columns on the left.
    const SpritePose& pose = body.Poses.at(0);
    EXPECT_EQ(pose.FrameCount, 1);
    // 60 + 28 = 88, which puts the column's middle, 28 + 16 = 44, on the centre line. The height
    // of 20 grows to 32 with clear rows below.
    EXPECT_EQ(pose.FrameWidth, 88);
    EXPECT_EQ(pose.FrameHeight, 32);
    DecodedPicture picture(pose.Directions[6].Graphics[0]);
    ASSERT_TRUE(picture.Valid());
    EXPECT_EQ(picture.Row(0), std::string(28, '.') + "b" + std::string(59, 'r'));
    EXPECT_EQ(picture.Row(20), std::string(88, '.'));
    // The margin less half the new width is 28 - 44 = -16, and half the new height also gives -16,
    // so both axes move by the same amount.
    EXPECT_EQ(body.Collision.x1, 4 - 16);
    EXPECT_EQ(body.Collision.x2, 12 - 16);
    EXPECT_EQ(body.Collision.y1, 6 - 16);
    EXPECT_EQ(body.Collision.y2, 18 - 16);
    EXPECT_EQ(body.Collision.polygonHeight, 20);
    // The middle of the shifted box from top to bottom: (-10 + 2) / 2 = -4.
    EXPECT_EQ(body.ShadowDistance, (6 - 16 + 18 - 16) / 2);
    // 40 + 28 - 44 = 24 across, and 12 - 16 = -4 down.
    EXPECT_EQ(pose.Directions[6].Frames.at(0).ExtensionPoint.X, 40 + 28 - 44);
    EXPECT_EQ(pose.Directions[6].Frames.at(0).ExtensionPoint.Side, 12 - 16);
    EXPECT_EQ(body.Extension.Kind, 3);
    EXPECT_EQ(body.Extension.Picture.tgPicture, turret.FirstGraphic.tgPicture);
    EXPECT_EQ(body.Extension.Width, 5);
    EXPECT_EQ(body.Extension.Height, 6);
    // The turret's own box and height are kept unshifted and unpadded beside the converted
    // collision.
    EXPECT_EQ(body.TurretBox, turret.Box);
    EXPECT_EQ(body.TurretHeight, 20);
    EXPECT_EQ(body.AllowedTemplates, (std::vector<uint8_t>{0, 1}));
    ExpectPartsMarked(1);
}

TEST_F(BodyConversionTest, ATurretWithoutSizeKeepsItsPicture) {
    TurretSet turret;
    turret.Width = 60;
    // Here the height is 0 and the width is valid, which also skips the padding; the frame still
    // takes the turret's 60 x 0 while the picture stays 30 x 10.
    turret.Height = 0;
    turret.Box = {4, 6, 12, 18, 0, 0};
    turret.SecondGraphic = PictureGraphic(30, 10);
    TurretSets.push_back(turret);
    ConvertTurretSet(0, images);
    const SpritePose& pose = SpriteSets[PartBody].at(1).Poses.at(0);
    EXPECT_EQ(pose.FrameWidth, 60);
    EXPECT_EQ(pose.FrameHeight, 0);
    DecodedPicture picture(pose.Directions[6].Graphics[0]);
    ASSERT_TRUE(picture.Valid());
    EXPECT_EQ(picture.Width(), 30);
    EXPECT_EQ(picture.Height(), 10);
    // Without a margin the box moves left by half the frame's width alone, 60 / 2 = 30.
    EXPECT_EQ(SpriteSets[PartBody][1].Collision.x1, 4 - 30) << "no margin";
}

}  // namespace
}  // namespace tk
