/*
 * Builds current tile and body sprite records from legacy environment objects, vehicle sets and
 * turret sets, and appends them to the shared TileSets and SpriteSets lists. Environment and
 * turret pictures are first re-centred on the column under their collision box; the columns this
 * adds on the left come back as a margin, which the coordinates taken from the old picture need as
 * well. The two body conversions share one frame: AppendBody makes the slot, StartBody names it,
 * the conversion fills it and FinishBody sets the lists that link it to templates and parts.
 * FinishBody needs the list entries that AppendBody made, so that order must stay.
 */
#include "editor/project/legacy_conversion.h"

#include "editor/project/default_records.h"
#include "engine/base/conversions.h"
#include "engine/base/error.h"
#include "engine/base/long_arithmetic.h"
#include "engine/load/linking.h"
#include "engine/model/resources.h"

#include <algorithm>
#include <utility>

namespace tk {

namespace {

constexpr int32_t GroupSize = TilesPerSet;
// Eight thumbnails of 32 pixels fill one side, so the sheet holds the 64 tiles of a set exactly.
constexpr int32_t OverviewSide = 256;
constexpr int32_t ThumbnailSide = 32;
// The fill byte of a new set's identifier; the group number is added to its first byte.
constexpr uint8_t EnvironmentSetByte = 3;
// The fill bytes of the template identifiers that FinishBody looks up.
constexpr uint8_t VehicleTemplateByte = 2;
constexpr uint8_t TurretTemplateByte = 3;
constexpr int32_t VehicleShadowDistance = 10;
constexpr uint8_t FlatOption = 4;
constexpr int32_t VehicleShapeHeight = 54;
constexpr int32_t TurretExtensionKind = 3;
// The one direction each conversion fills: east for vehicles, south for turrets.
constexpr size_t EastDirection = 4;
constexpr size_t SouthDirection = 6;

// Division drops the fraction towards zero, so 101 gives 50 and -3 gives -1.
int32_t Halved(int64_t value) { return ClampedLong(value / 2); }

// Shifts only x and y; the z range is copied. The 64-bit offset widens each sum, so it cannot
// overflow before it is clamped.
CollisionBox Moved(const CollisionBox& box, int64_t dx, int64_t dy) {
    CollisionBox moved = box;
    moved.x1 = ClampedLong(box.x1 + dx);
    moved.x2 = ClampedLong(box.x2 + dx);
    moved.y1 = ClampedLong(box.y1 + dy);
    moved.y2 = ClampedLong(box.y2 + dy);
    return moved;
}

// The shape's box, no polygon, its polygon as tall as the box.
void SetBoxShape(CollisionShape& shape, const CollisionBox& box) {
    shape.x1 = box.x1;
    shape.y1 = box.y1;
    shape.x2 = box.x2;
    shape.y2 = box.y2;
    shape.z1 = box.z1;
    shape.z2 = box.z2;
    shape.points.clear();
    shape.polygonHeight = box.z2;
}

// The margin travels with the image because x coordinates measured in the old picture are off by
// that amount in the new one.
struct Centred {
    ImagePtr image;
    int32_t margin = 0;
};

// The picture cut or extended (to whole columns of its height) so that the
// middle of the column holding the box's centre lies on its vertical centre
// line: transparent columns are added on the left when that middle is left
// of the picture's own centre.
Centred CentreOnColumn(ImageOperations& images, const Image& picture, int32_t width, int32_t height,
                       const CollisionBox& box, int32_t column) {
    // With 32-pixel columns, a box from 40 to 60 has its centre at 50, which lies in the column
    // starting at 32, so the middle is 48. The lower limit of 16 matters for 16-pixel columns,
    // where the first column would give 8, and for negative centres.
    const int64_t centre = (int64_t(box.x1) + box.x2) / 2;
    const int64_t middle = std::max<int64_t>(16, centre / column * column + column / 2);
    // The height is rounded up to whole columns: 50 rows become 64 with a column of 32.
    const int32_t rows = ClampedLong((int64_t(height) + column - 1) / column * column);
    Centred result;
    // A middle of 48 in a picture 128 wide gives a margin of 32: the result is 160 wide and its
    // centre, 80, is the old 48 plus 32. A picture 80 wide is instead extended to 96 and needs no
    // margin.
    if (2 * middle < width) {
        result.margin = ClampedLong(width - 2 * middle);
        const ImagePtr canvas = SetBitmapCanvas(images, picture, width, rows);
        result.image = PadBitmap(images, *canvas, result.margin, 0, 0, 0, 0);
    } else {
        result.image = SetBitmapCanvas(images, picture, ClampedLong(2 * middle), rows);
    }
    return result;
}

// A picture with a size is centred on its box's column and the new size
// stored; one without keeps its pixels and gets the stored size. The margin
// added on its left.
int32_t PlaceOnColumn(ImageOperations& images, ImagePtr& picture, int32_t width, int32_t height,
                      const CollisionBox& box, int32_t column, int32_t& placedWidth, int32_t& placedHeight) {
    if (width <= 0 || height <= 0) {
        placedWidth = width;
        placedHeight = height;
        return 0;
    }
    Centred centred = CentreOnColumn(images, *picture, width, height, box, column);
    picture = std::move(centred.image);
    // The size is read back from the finished bitmap, so the stored numbers include both the
    // margin and the rounded height.
    images.GetBitmapSize(*picture, placedWidth, placedHeight);
    return centred.margin;
}

// Leaves 0 by 0 when the graphic yields no image.
void GraphicSize(ImageOperations& images, const Graphic& graphic, int32_t& width, int32_t& height) {
    width = 0;
    height = 0;
    if (const ImagePtr image = images.GraphicToBitmap(graphic)) images.GetBitmapSize(*image, width, height);
}

// A new body at the end of category 0, with its arms partner, every part's
// list of bodies one longer; its index.
int32_t AppendBody() {
    // The index is returned rather than a reference, because a later push_back may move the
    // records. The arms list is brought to the same length, so a body and its arms share one
    // index.
    const auto body = int32_t(SpriteSets[PartBody].size());
    SpriteSets[PartBody].push_back(DefaultSpriteSet);
    SpriteSets[PartArms].resize(size_t(body) + 1);
    SpriteSets[PartArms][size_t(body)] = DefaultSpriteSet;
    // The new entries start at 0; FinishBody sets them to 1 for every category but the arms.
    for (int32_t category = 1; category < SpriteCategoryCount; ++category)
        for (SpriteSet& part : SpriteSets[size_t(category)])
            if (part.FittingBodies.size() < size_t(body) + 1) part.FittingBodies.resize(size_t(body) + 1, 0);
    return body;
}

// Both conversions take Poses.front() right after this call, so at least one pose must exist here.
void StartBody(SpriteSet& body, const ResourceHeader& legacy) {
    body.Id = legacy.Id;
    body.Name = legacy.Name;
    body.DisplayName = legacy.Name;
    if (body.Poses.empty()) body.Poses.emplace_back();
}

// The extension point is stored in a frame, so a direction without frames gets one first.
SpriteFrame& FirstFrame(SpriteDirection& direction) {
    if (direction.Frames.empty()) direction.Frames.emplace_back();
    return direction.Frames.front();
}

// The end of a conversion: the body's template list by the template of the
// fixed identifier (when it exists), the body and every part but the arms
// marked.
void FinishBody(int32_t body, uint8_t templateByte) {
    SpriteSet& set = SpriteSets[PartBody][size_t(body)];
    // When the template is found, the list is rebuilt with 1 for each template and 0 for that one;
    // otherwise the list copied from the default body stays.
    const int32_t excluded = FindActorTemplateById(FilledUniqueId(templateByte));
    if (excluded >= 0) {
        set.AllowedTemplates.assign(ActorTemplates.size(), 1);
        set.AllowedTemplates[size_t(excluded)] = 0;
    }
    set.Changed = true;
    for (int32_t category = 1; category < SpriteCategoryCount; ++category) {
        if (category == PartArms) continue;
        for (SpriteSet& part : SpriteSets[size_t(category)]) {
            // Indexed without a check: AppendBody must already have lengthened these lists.
            part.FittingBodies[size_t(body)] = 1;
            part.Changed = true;
        }
    }
}

}  // namespace

ImageOperations& InstalledImageOperations() {
    ImageOperations* images = ReaderImageOperations();
    if (images == nullptr) Fail(QStringLiteral("No image operations are available."));
    return *images;
}

void ConvertEnvironmentObject(int32_t group, ImageOperations& images) {
    const ImagePtr overview = images.NewBitmap(OverviewSide, OverviewSide, 32, 0);
    std::vector<TileSet>& sets = TileSets[LowerObjects];
    sets.push_back(DefaultTileSet);
    // This reference holds only while nothing else is appended to the lower-object sets.
    TileSet& set = sets.back();
    set.Id = FilledUniqueId(EnvironmentSetByte);
    set.Id.bytes[0] = uint8_t(EnvironmentSetByte + group);
    set.Name = group == 0 ? QStringLiteral("Environment") : QStringLiteral("Environment %1").arg(int64_t(group) + 1);
    set.DisplayName = set.Name;
    // Group 2 covers objects 128 to 191. The last group may be partly filled, and its remaining
    // tiles keep their defaults.
    const int64_t first = int64_t(group) * GroupSize;
    for (int64_t j = std::max<int64_t>(first, 0);
         j < first + GroupSize && j < int64_t(EnvironmentObjects.size()); ++j) {
        const EnvironmentObject& object = EnvironmentObjects[size_t(j)];
        Tile& tile = set.Tiles[size_t(j - first)];
        int32_t margin = 0;
        ImagePtr picture = images.GraphicToBitmap(object.Graphic);
        if (picture) {
            margin = PlaceOnColumn(images, picture, object.Width, object.Height, object.Box, 32, tile.GraphicWidth,
                                   tile.GraphicHeight);
            tile.Graphic = images.EncodeGraphicPicture(*picture);
        }
        tile.Name = object.Name;
        // Half of the rows added by rounding is taken off: height 50 on a canvas of 64 with y1 at
        // 40 gives 40 - 7 = 33.
        tile.ShadowDistance = ClampedLong(object.Box.y1 - (int64_t(tile.GraphicHeight) - object.Height) / 2);
        // Puts the picture's centre line at x 16 and its bottom edge at y 32. With margin 32 and
        // width 160 the shift is 32 + 16 - 80 = -32, so a box from 40 to 60 becomes 8 to 28.
        SetBoxShape(tile.Collision, Moved(object.Box, int64_t(margin) + 16 - Halved(tile.GraphicWidth),
                                          32 - int64_t(tile.GraphicHeight)));
        // The legacy box and height are kept unshifted, in the old picture's coordinates.
        tile.LegacyObjectId = object.Id;
        tile.LegacyObjectBox = object.Box;
        tile.LegacyObjectHeight = object.Height;
        if (picture) {
            // Eight thumbnails to a row, in tile order.
            const ImagePtr thumbnail = images.FitBitmap(*picture, ThumbnailSide, ThumbnailSide);
            // Object 74 is tile 10 of its set, so its thumbnail goes to column 2, row 1, at pixel
            // (64, 32).
            images.PasteBitmapRect(*overview, *thumbnail, int32_t(j % 8) * ThumbnailSide,
                                   int32_t(j % GroupSize / 8) * ThumbnailSide, 0, 0, ThumbnailSide, ThumbnailSide);
        }
    }
    set.Picture = images.EncodeGraphicPicture(*overview);
    set.Changed = true;
}

void ConvertVehicleSet(int32_t index, ImageOperations& images) {
    // at() rejects a bad index before AppendBody has changed any list.
    const VehicleSet& vehicle = VehicleSets.at(size_t(index));
    const int32_t body = AppendBody();
    SpriteSet& set = SpriteSets[PartBody][size_t(body)];
    StartBody(set, vehicle);
    set.ShadowDistance = VehicleShadowDistance;
    set.Options = FlatOption;
    SpritePose& pose = set.Poses.front();
    SpriteDirection& east = pose.Directions[EastDirection];
    const bool sized = vehicle.Width > 0 && vehicle.Height > 0;
    // A graphic that yields no picture leaves its target as it was; without a stored size the
    // picture keeps its own.
    const auto take = [&](const Graphic& graphic, Graphic& target) {
        ImagePtr picture = images.GraphicToBitmap(graphic);
        if (!picture) return;
        if (sized) picture = SetBitmapCanvas(images, *picture, vehicle.Width, vehicle.Height);
        target = images.EncodeGraphicPicture(*picture);
    };
    take(vehicle.ColoredGraphic, east.Graphics[0]);
    take(vehicle.UncoloredGraphic, east.Graphics[1]);
    if (sized) {
        pose.FrameWidth = vehicle.Width;
        pose.FrameHeight = vehicle.Height;
        pose.FrameCount = 1;
    }
    // The outline about the picture's centre.
    const int32_t halfWidth = Halved(vehicle.Width), halfHeight = Halved(vehicle.Height);
    set.Collision = CollisionShape{};
    set.Collision.z2 = VehicleShapeHeight;
    set.Collision.rotates = 1;
    for (const ShapePoint& point : vehicle.CollisionPoints)
        set.Collision.points.push_back(
            {ClampedLong(int64_t(point.x) - halfWidth), ClampedLong(int64_t(point.y) - halfHeight)});
    set.Collision.polygonHeight = VehicleShapeHeight;
    set.Extension.Picture = vehicle.ExtensionGraphic;
    set.Extension.Kind = vehicle.ExtensionKind;
    GraphicSize(images, set.Extension.Picture, set.Extension.Width, set.Extension.Height);
    // Uses the same offset as the outline, so the two stay aligned; Side takes the vertical part.
    FramePoint& point = FirstFrame(east).ExtensionPoint;
    point.X = ClampedLong(int64_t(vehicle.ExtensionX) - halfWidth);
    point.Side = ClampedLong(int64_t(vehicle.ExtensionY) - halfHeight);
    set.Vehicle = vehicle.Motion;
    FinishBody(body, VehicleTemplateByte);
}

void ConvertTurretSet(int32_t index, ImageOperations& images) {
    const TurretSet& turret = TurretSets.at(size_t(index));
    const int32_t body = AppendBody();
    SpriteSet& set = SpriteSets[PartBody][size_t(body)];
    StartBody(set, turret);
    SpritePose& pose = set.Poses.front();
    SpriteDirection& south = pose.Directions[SouthDirection];
    pose.FrameCount = 1;
    int32_t margin = 0;
    if (ImagePtr picture = images.GraphicToBitmap(turret.SecondGraphic)) {
        margin = PlaceOnColumn(images, picture, turret.Width, turret.Height, turret.Box, 16, pose.FrameWidth,
                               pose.FrameHeight);
        south.Graphics[0] = images.EncodeGraphicPicture(*picture);
    }
    // Puts the centre line at x 0 and the bottom edge at y 16. A margin of 16 and a frame of 80 by
    // 96 shift the box by -24 and -80.
    const CollisionBox box =
        Moved(turret.Box, int64_t(margin) - Halved(pose.FrameWidth), 16 - int64_t(pose.FrameHeight));
    SetBoxShape(set.Collision, box);
    // The vertical middle of the shifted box, not of the legacy one.
    set.ShadowDistance = Halved(int64_t(box.y1) + box.y2);
    set.Extension.Picture = turret.FirstGraphic;
    set.Extension.Kind = TurretExtensionKind;
    GraphicSize(images, set.Extension.Picture, set.Extension.Width, set.Extension.Height);
    // The turret's point: the fourth and fifth of its settings.
    FramePoint& point = FirstFrame(south).ExtensionPoint;
    // The same shift as the box above, margin included; a change to one must be made to both.
    point.X = ClampedLong(int64_t(turret.Settings[3]) + margin - Halved(pose.FrameWidth));
    point.Side = ClampedLong(int64_t(turret.Settings[4]) - (int64_t(pose.FrameHeight) - 16));
    set.TurretBox = turret.Box;
    set.TurretHeight = turret.Height;
    FinishBody(body, TurretTemplateByte);
}

// The image operations are fetched before the conversion starts, so when there are none it raises
// with no record appended.
void ConvertEnvironmentObject(int32_t group) { ConvertEnvironmentObject(group, InstalledImageOperations()); }
void ConvertVehicleSet(int32_t index) { ConvertVehicleSet(index, InstalledImageOperations()); }
void ConvertTurretSet(int32_t index) { ConvertTurretSet(index, InstalledImageOperations()); }

}  // namespace tk
