/*
 * Builds one in-memory record of each resource kind the formats tests store, giving neighbouring
 * fields different values so that a writer or reader that swaps, drops or shortens a field gives a
 * visible mismatch. Small helpers make references, kept identifiers and frame points, and the
 * larger builders compose them: an effect from frames and keys, a template from two actors. Each
 * builder returns a new object by value, so a test may change its copy without touching another
 * test's. The values are fixed and partly chosen for edge cases, such as unresolved references,
 * empty steps and short lists.
 */
#include "resource_fixtures.h"

#include "engine/formats/map_fields_templates.h"
#include "map_distinct_filler.h"
#include "resource_set_test_support.h"

namespace tk::testing {

namespace {

// The index carries the state: 0 or more is a position in a list, -2 a reference that was not
// found and is known by its kept identifier, -1 none.
Reference Ref(int32_t index, UniqueId id = {}) { return Reference{index, id}; }

}  // namespace

// The resize adds one default cluster; without it the script would have an empty cluster list.
// Fields other than the text and clusters keep their defaults.
EventScript ScriptOf(const QString& text) {
    EventScript script;
    script.Text = text;
    script.NodeClusters.resize(1);
    return script;
}

// KeptId(1) is filled with 0xC1, KeptId(2) with 0xC2. The cast to one byte keeps identifiers apart
// for n from 0 to 63; 64 would wrap to 0x00.
UniqueId KeptId(int n) { return Filled(uint8_t(0xC0 + n)); }

// Only the picture, sizes, counts, duration, particle limits and source flag move with n; the
// ranges, colours and modes are the same in every frame. Frame 1, for example, is 41 by 31 with
// particle limits 6 and 10.
EffectFrame DistinctEffectFrame(int32_t n) {
    EffectFrame g;
    g.Picture = PictureOf({uint8_t(n), 9});
    g.Width = 40 + n;
    g.Height = 30 + n;
    g.TilesPerRow = uint8_t(2 + n);
    g.TilesPerColumn = uint8_t(3 + n);
    g.FrameCount = uint8_t(4 + n);
    g.FrameDuration = 55 + n;
    g.Mode = 2;
    g.ParticleLifetime = {101, 102};
    g.EmissionInterval = {103, 104};
    g.StartSize = {1.25f, 1.5f};
    g.SizeChange = {0.125f, 0.25f};
    g.StartSpeed = {1, 2, 3, 4, 5, 6};
    g.SpeedChange = {7, 8, 9, 10, 11, 12};
    g.StartColors = {int32_t(0x11223344), int32_t(0x55667788)};
    // 0x99AABBCC is above the int32_t maximum, so the literal is unsigned; the cast keeps its bits
    // as a negative number, where a braced int32_t would refuse the bare literal.
    g.EndColors = {int32_t(0x99AABBCC), int32_t(0x01020304)};
    g.StartRotation = {0.5f, 0.75f};
    g.RotationChange = {-0.5f, -0.75f};
    g.DrawingMode = 1;
    g.StartDistance = {13, 14, 15, 16, 17, 18};
    g.ParticleLimitMin = 5 + n;
    g.ParticleLimitMax = 9 + n;
    g.RelativeToSource = uint8_t(1 + n);
    return g;
}

// Y and Z follow from x, so x = -20 gives the position -20, -19, -18 and covers negative
// coordinates.
EffectKey DistinctEffectKey(int32_t layer, int32_t graphic, int32_t x) {
    EffectKey key;
    key.Layer = layer;
    key.KeyedProperties = 5;
    key.GraphicIndex = graphic;
    key.X = x;
    key.Y = x + 1;
    key.Z = x + 2;
    key.Color = int32_t(0x80FF0000);
    key.Scale = 1.5f;
    // A rotation of unit length: 0.36 + 0.64 = 1. Normalising it would leave it unchanged apart
    // from rounding.
    key.Rotation = {0.0f, 0.0f, 0.6f, 0.8f};
    return key;
}

Effect DistinctEffect() {
    Effect effect;
    effect.Id = Filled(0x31);
    effect.Owner = 12345;
    effect.Name = QStringLiteral("Fire");
    effect.DisplayName = QStringLiteral("Big fire");
    effect.Graphics = {DistinctEffectFrame(0), DistinctEffectFrame(1)};
    // The graphic indices 1 and 0 both lie within the two frames above. Layer 3 has keys in the
    // first and third step but layer 4 only in the first, so steps hold 2, 0 and 1 keys.
    effect.Sequence = {{DistinctEffectKey(3, 1, 10), DistinctEffectKey(4, 0, -20)}, {}, {DistinctEffectKey(3, 1, 30)}};
    effect.SequenceFrameDuration = 120;
    return effect;
}

Item DistinctItem() {
    Item item;
    item.Id = Filled(0x01);
    item.Owner = 0x0A0B0C0D;
    item.Icon = PictureOf({1, 2});
    item.HoldingFrames = PictureOf({3, 4, 5});
    item.Name = QStringLiteral("Sword");
    item.DisplayName = QStringLiteral("Long sword");
    item.Description = QStringLiteral("Sharp");
    item.Type = 1;
    item.Price = 1234567;
    item.Weight = 11;
    item.UseSound = Ref(0);
    // Each unresolved reference of the item has its own kept identifier, numbered 1 to 5, so an
    // identifier written for the wrong field shows up.
    item.TargetSound = Ref(-2, KeptId(1));
    item.UseEffect = Ref(1);
    item.TargetEffect = Ref(-2, KeptId(2));
    item.HoldingFramesWidth = 128;
    item.HoldingFramesHeight = 96;
    item.PickUpSize = 40;
    item.HoldingFramesUnlit = 0;
    item.ProjectileCount = 3;
    item.ProjectileEffect = Ref(0);
    item.Spare = {0xDE, 0xAD, 0xBE, 0xEF};
    item.ProjectileSpeed = 0.75f;
    item.ProjectileRange = 300;
    item.AmmunitionItem = Ref(1);
    item.AttractionDistance = 161;
    item.AmmunitionPerUse = 2;
    item.ClipSize = 12;
    item.ReloadTime = 1500;
    item.ReloadSound = Ref(-1, KeptId(3));  // none: the kept identifier is not written
    item.EmptySound = Ref(2);
    item.ProjectileReaction = 2;
    item.VerticalSpeed = -0.5f;
    item.ResultSound = Ref(1);
    item.ResultEffect = Ref(2);
    item.ImpactDelay = 3;
    item.SlashDistance = 49;
    item.SlashBackDistance = 5;
    item.SlashWidth = 33;
    item.Accuracy = 0.25f;
    item.UseTime = 700;
    item.DamageOn = 2;
    item.DamageInterval = 250;
    item.EquipmentArea = Ref(1);
    // The index goes into the low byte, so the colours run 0x7F000000, 0x7F000001 and so on, and a
    // shifted or reordered element is noticed.
    for (size_t m = 0; m < item.ClothingColors.size(); ++m) item.ClothingColors[m] = int32_t(0x7F000000 + m);
    item.ClothingSprites.resize(2);
    item.ClothingSprites[0].Sprites = {0, 1, -1, -2, 1, 9, 0, 1, 0, 5, 5, 1};  // 5: a removed sprite
    // Position 3 is the one holding -2 in the list above, so the kept identifier must sit at the
    // same position. The second entry pairs position 7 in the same way.
    item.ClothingSprites[0].SpriteIds[3] = KeptId(4);
    item.ClothingSprites[1].Sprites = {1, 0, 1, 0, -1, 0, 1, -2, 1, 0, 1, 0};
    item.ClothingSprites[1].SpriteIds[7] = KeptId(5);
    item.EquipStatistics = {11, 12, 13};
    item.UseStatistics = {21, 22};  // shorter: the third is written as 0
    item.TargetStatistics = {31, 32, 33};
    item.Usage = 2 | 4 | 64;
    item.TargetStatsMode = 2;
    // The texts are S0, S1 and so on, which ties each script to its slot.
    for (size_t i = 0; i < item.EventScripts.size(); ++i) item.EventScripts[i] = ScriptOf(QStringLiteral("S%1").arg(i));
    return item;
}

// The extern declaration in the header gives this constant external linkage; a const at namespace
// scope would otherwise be visible in this file alone.
const UniqueId LostTileSetId = Filled(0x9C);

// Only tile 5 is filled, and the other tiles keep their defaults, so a test also sees how
// untouched tiles are stored. The tile is edited through a reference into the set.
TileSet DistinctTileSet() {
    TileSet set;
    set.Id = Filled(0x11);
    set.Owner = 0x0BADF00D;
    set.Picture = PictureOf({7, 7});
    set.Name = QStringLiteral("Grass");
    set.DisplayName = QStringLiteral("Green grass");
    set.Flags = 3;
    Tile& t = set.Tiles[5];
    t.Name = QStringLiteral("Edge");
    t.Layer = 3;
    t.Distance = 48;
    t.EdgeCountsAsOther = 1;
    t.ShadowDistance = -7;
    t.Submersion = 0.5f;
    TerraformationGraphic inside;
    inside.Graphic = PictureOf({1, 2});
    inside.Style = 1;
    inside.NeighbourSet = 1;  // the other set
    inside.NeighbourTile = 9;
    TerraformationGraphic lost;
    lost.Style = 2;
    // -2 marks the neighbour set as not found, so the identifier on the next line is what names
    // it. The first graphic covers the resolved case.
    lost.NeighbourSet = -2;
    lost.NeighbourSetId = LostTileSetId;
    lost.NeighbourTile = 63;
    t.TerraformationGraphics = {inside, lost};
    t.Relocation = 4;
    t.AnimationDuration = 250;
    t.AnimationFrames = {5, 6, 7};
    t.RoofSet = 0;  // this set
    t.RoofTile = 12;
    t.Graphic = PictureOf({3, 4, 5});
    t.GraphicWidth = 96;
    t.GraphicHeight = 40;
    t.LegacyObjectId = Filled(0x44);
    t.LegacyObjectBox = {1, 2, 3, 4, 0, 6};
    t.LegacyObjectHeight = 66;
    t.Collision = {-3, -4, 5, 6, 0, 20, {{1, 2}, {3, 4}, {5, 6}}, 18, 1};
    return set;
}

namespace {

// Seed 1120 gives 1120, 1121, 1122, 140.0 and 2. Dividing by 8 is exact in a float for seeds of
// this size; a negative seed gives a remainder of zero or below.
FramePoint PointOf(int32_t seed) { return {seed, seed + 1, seed + 2, float(seed) / 8, seed % 13}; }

}  // namespace

// The seed gives pose, direction, frame and point a decimal place each. Holding points stay
// distinct within a pose while count is at most 10; frame 10 of one direction would repeat the
// seeds of frame 0 of the next.
SpritePose DistinctPoseFrames(int32_t p, int32_t count, int32_t width, int32_t height) {
    SpritePose pose;
    pose.FrameCount = count;
    pose.FrameDuration = 100 + p;
    pose.FrameWidth = width;
    pose.FrameHeight = height;
    for (size_t d = 0; d < size_t(DirectionCount); ++d) {
        SpriteDirection& direction = pose.Directions[d];
        direction.Frames.resize(size_t(count));
        for (int32_t f = 0; f < count; ++f) {
            SpriteFrame& frame = direction.Frames[size_t(f)];
            for (int32_t h = 0; h < HoldingPointCount; ++h)
                frame.HoldingPoints[size_t(h)] = PointOf(1000 * p + 100 * int32_t(d) + 10 * f + h);
            // The frame's negated seed: pose 1, direction 1, frame 2 gives -1120, so stored signs
            // are exercised too.
            frame.ExtensionPoint = PointOf(-(1000 * p + 100 * int32_t(d) + 10 * f));
        }
    }
    return pose;
}

SpriteSet DistinctBodyFields() {
    SpriteSet s;
    s.Id = Filled(0x21);
    s.Owner = 0x1234;
    s.Name = QStringLiteral("Hero");
    s.DisplayName = QStringLiteral("The hero");
    for (size_t e = 0; e < s.DefaultPartColors.size(); ++e) s.DefaultPartColors[e] = int32_t(0x10000000 + e);
    // -300 does not fit in a signed byte, so a field stored too narrow would come back changed.
    s.ShadowDistance = -300;
    s.Collision = {-10, -20, 10, 5, 0, 64, {{1, 2}, {3, 4}}, 60, 1};
    s.Extension = {PictureOf({8, 8}), 2, 16, 12};
    s.Vehicle = {0.5f, 1.5f, 2.5f, 3.5f, 4, 5};
    s.TurretBox = {1, 2, 3, 4, 0, 6};
    s.TurretHeight = 7;
    s.FaceGraphics = {PictureOf({5}), PictureOf({6})};
    return s;
}

DoorSet DistinctDoorSet() {
    DoorSet set;
    set.Id = Filled(0x5A);
    set.Owner = 0x01020304;
    set.Pictures[0] = PictureOf({1, 2, 3});
    set.Pictures[1] = PictureOf({4});
    set.Name = QStringLiteral("Gate");
    // Cell 5 becomes 5, 105, 202. The third byte is shared by pairs of cells, but the first is
    // unique for up to 256 cells, which keeps the triples apart.
    for (size_t cell = 0; cell < set.TileCells.size(); ++cell)
        set.TileCells[cell] = {uint8_t(cell), uint8_t(100 + cell), uint8_t(200 + cell / 2)};
    return set;
}

Font DistinctFont() {
    Font font;
    font.Id = Filled(0x42);
    font.Picture = PictureOf({7, 8, 9});
    font.Name = QStringLiteral("Title");
    font.FaceName = QStringLiteral("Serif");
    font.Size = 14;
    // The five style fields count from 1 to 5 instead of using 0 and 1, so that swapping two of
    // them is visible.
    font.Bold = 1;
    font.Italic = 2;
    font.Underline = 3;
    font.Strikethrough = 4;
    font.Outlining = 5;
    // The fractions are exact in binary, so they can be compared for equality after a round trip.
    font.Glyphs = {{32, 0.5f, 0.25f, 0.0625f, 0.078125f},
                   {65, 0.125f, 0.375f, 0.03125f, 0.09375f},
                   {int16_t(0x263A), 0.75f, 0.875f, 0.046875f, 0.015625f}};
    return font;
}

// The filler walks the same description that names the stored fields, so a field added to
// DescribeActor is visited here without an edit. Fields outside the description keep their
// defaults.
Actor DistinctActor() {
    Actor actor;
    DistinctFiller filler({});
    DescribeActor(filler, actor);
    return actor;
}

ActorTemplate DistinctTemplate() {
    ActorTemplate actorTemplate;
    actorTemplate.Id = Filled(0x7B);
    actorTemplate.Name = QStringLiteral("Hero");
    actorTemplate.DisplayName = QStringLiteral("The hero");
    actorTemplate.Icon = PictureOf({31, 32});
    actorTemplate.Changeable = 7;
    actorTemplate.Placeable = 8;
    actorTemplate.Variant = 9;
    actorTemplate.BaseActor = DistinctActor();
    // Both actors are built the same way; the assignments below then set the default actor's name
    // and clear its template reference, index and identifier together.
    actorTemplate.DefaultActor = DistinctActor();
    actorTemplate.DefaultActor.Name = QStringLiteral("Character Default");
    actorTemplate.DefaultActor.TemplateIndex = -1;
    actorTemplate.DefaultActor.TemplateId = UniqueIdNone;
    return actorTemplate;
}

// The whole numbers run from 101 to 115 in field order, ending in the collision points, so a
// misplaced value tells which field it came from.
VehicleSet DistinctVehicle() {
    VehicleSet set;
    set.Id = Filled(0x3C);
    set.Owner = 0x0A0B0C0D;
    set.FirstGraphic = PictureOf({1, 2});
    set.ColoredGraphic = PictureOf({3});
    set.ExtensionGraphic = PictureOf({4, 5, 6});
    set.Name = QStringLiteral("Jeep");
    set.Width = 101;
    set.Height = 102;
    set.Setting1 = 103;
    set.Setting2 = 104;
    set.Motion = {1.5f, 2.5f, 3.5f, 4.5f, 105, 106};
    set.ExtensionKind = 107;
    set.ExtensionX = 108;
    set.ExtensionY = 109;
    set.CollisionPoints = {{110, 111}, {112, 113}, {114, 115}};
    return set;
}

// With first = 10 the size is 10 by 11, the settings are 12 and 13, and the box is 14, 15, 16, 17,
// 0, 11. The box ends with the object's own height, so changing Height in a copy leaves the box
// behind.
EnvironmentObject DistinctObject(int32_t first) {
    EnvironmentObject object;
    object.Id = Filled(0x4D);
    object.Owner = 201;
    object.Graphic = PictureOf({7, 8, 9, 10});
    object.Name = QStringLiteral("Rock");
    object.Width = first;
    object.Height = first + 1;
    object.Setting1 = first + 2;
    object.Setting2 = first + 3;
    object.Box = {first + 4, first + 5, first + 6, first + 7, 0, object.Height};
    return object;
}

TurretSet DistinctTurret(int32_t first) {
    TurretSet set;
    set.Id = Filled(0x5E);
    set.Owner = 301;
    set.FirstGraphic = PictureOf({11});
    set.SecondGraphic = PictureOf({12, 13});
    set.Name = QStringLiteral("Cannon");
    set.Width = first;
    set.Height = first + 1;
    // Settings count up from first + 2 and the box starts at first + 9, which leaves room for
    // seven settings before values would repeat.
    for (size_t i = 0; i < set.Settings.size(); ++i) set.Settings[i] = first + 2 + int32_t(i);
    set.Box = {first + 9, first + 10, first + 11, first + 12, 0, set.Height};
    return set;
}

}  // namespace tk::testing
