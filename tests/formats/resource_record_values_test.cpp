// Every resource kind read as a value: the record (with what the reader into
// the list adds) equals what that reader puts in the list, at both sides of
// each version gate the writer's layout reaches, at the current version and
// at the first refused one; and a value read leaves every global list as it
// was.

#include "engine/base/conversions.h"
#include "engine/base/error.h"
#include "engine/formats/actor_template_file.h"
#include "engine/formats/custom_event_file.h"
#include "engine/formats/door_set_file.h"
#include "engine/formats/effect_file.h"
#include "engine/formats/font_file.h"
#include "engine/formats/globals.h"
#include "engine/formats/input_set_file.h"
#include "engine/formats/item_file.h"
#include "engine/formats/legacy_set_files.h"
#include "engine/formats/map_fields.h"
#include "engine/formats/map_fields_templates.h"
#include "engine/formats/resource_set_file.h"
#include "engine/formats/sound_file.h"
#include "engine/formats/sprite_set_file.h"
#include "engine/formats/tile_set_file.h"
#include "engine/model/game_state.h"
#include "map_distinct_filler.h"
#include "resource_set_test_support.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace tk {
namespace {

using testing::ErrorOf;
using testing::Filled;
using testing::PictureOf;

const QString FileName = QStringLiteral("1.test");

// ---------------------------------------------------------------- the walks

// The record as the writer stores it in a file of version v.
template <typename Describe>
Bytes FileOfVersion(int32_t v, Describe describe) {
    ByteStream stream;
    FieldWriter writer(stream, {v});
    writer.Long("Version", v);
    describe(writer);
    stream.Trim();
    return std::move(stream.buffer);
}

// Every stored field of the record in the current layout, as text.
template <typename Describe>
QString Printed(Describe describe) {
    return resource_set::PrintFile(FormatVersion, describe);
}

// The editor's two in-memory flags of every record.
QString MemoryFlags(const ResourceHeader& header) {
    return QStringLiteral(" changed %1 editable %2").arg(header.Changed).arg(header.IdEditable);
}

QString Hex(const UniqueId& id) {
    QString text;
    for (uint8_t byte : id.bytes) text += QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0'));
    return text;
}

// ---------------------------------------------------------------- the game's lists

// What the lists hold before a read: a resident record at 0 and the record a
// read starts from at 1, each with an identity of its own.
template <typename Record>
Record Resident(uint8_t k) {
    Record record;
    record.Id = Filled(uint8_t(0xA0 + k));
    record.Owner = 0x100 + k;
    record.Name = QStringLiteral("Resident %1").arg(k);
    record.DisplayName = QStringLiteral("Shown resident %1").arg(k);
    return record;
}

template <typename Record>
Record Start(uint8_t k) {
    Record record;
    record.Id = Filled(uint8_t(0xD0 + k));
    record.Owner = 0x5100 + k;
    record.Name = QStringLiteral("Start %1").arg(k);
    record.DisplayName = QStringLiteral("Shown start %1").arg(k);
    return record;
}

template <typename Record>
void FillList(std::vector<Record>& list, uint8_t k) {
    list = {Resident<Record>(k), Start<Record>(k)};
}

void FillLists() {
    uint8_t k = 0;
    for (auto& sets : TileSets) FillList(sets, k++);
    for (auto& sets : SpriteSets) FillList(sets, k++);
    FillList(DoorSets, k++);
    FillList(Effects, k++);
    FillList(Items, k++);
    FillList(Sounds, k++);
    FillList(InputSets, k++);
    FillList(CustomEvents, k++);
    FillList(ActorTemplates, k++);
    FillList(VehicleSets, k++);
    FillList(EnvironmentObjects, k++);
    FillList(TurretSets, k++);
    Fonts.Reset(1);
    Fonts[0] = Resident<Font>(k);
    Fonts[1] = Start<Font>(k++);
    Fonts[0].Glyphs = {{65, 0.125f, 0.25f, 0.0625f, 0.5f}};
    Fonts[1].Glyphs = {{66, 0.375f, 0.625f, 0.75f, 0.875f}};
    InputControls.assign(2, InputControl{});
    Statistics.assign(3, Statistic{});
    EquipmentAreas.assign(2, EquipmentArea{});
    for (uint8_t i = 0; i < 2; ++i) InputControls[i].Id = Filled(uint8_t(0x60 + i));
    for (uint8_t i = 0; i < 3; ++i) Statistics[i].Id = Filled(uint8_t(0x70 + i));
    for (uint8_t i = 0; i < 2; ++i) EquipmentAreas[i].Id = Filled(uint8_t(0x78 + i));
    // Below every fixture's largest tile and frame, so that a read raises them.
    MaxTileWidth = 1;
    MaxTileHeight = 2;
    MaxSpriteFrameWidth = 3;
    MaxSpriteFrameHeight = 4;
}

// Every record of every list the readers fill or look into, as the writer
// stores it with the editor's in-memory flags, and the maxima.
class Snapshot {
public:
    Snapshot() {
        for (int32_t type = 0; type < TileSetTypeCount; ++type)
            for (const TileSet& set : TileSets[size_t(type)])
                Add(set, [&](FieldWriter& io) { DescribeTileSet(io, set, type); });
        const SpriteSet none;
        for (int32_t category = 0; category < SpriteCategoryCount; ++category) {
            // A partner record is walked as the partner of an empty body.
            const bool partner = category == PartArms || category == PartSleeves;
            const int32_t walked = category == PartArms ? PartBody : category == PartSleeves ? PartShirt : category;
            for (const SpriteSet& set : SpriteSets[size_t(category)])
                Add(set, [&](FieldWriter& io) {
                    DescribeSpriteSetFile(io, partner ? none : set, partner ? &set : &none, walked);
                });
        }
        for (const DoorSet& set : DoorSets) Add(set, [&](FieldWriter& io) { DescribeDoorSet(io, set); });
        for (const Effect& effect : Effects) Add(effect, [&](FieldWriter& io) { DescribeEffect(io, effect); });
        for (const Item& item : Items) Add(item, [&](FieldWriter& io) { DescribeItem(io, item); });
        for (int32_t i = FontList::LowerBound; i <= Fonts.UpperBound(); ++i)
            Add(Fonts[i], [&](FieldWriter& io) { DescribeFont(io, Fonts[i]); });
        for (const Sound& sound : Sounds) Add(sound, [&](FieldWriter& io) { DescribeSound(io, sound); });
        for (const InputSet& set : InputSets) Add(set, [&](FieldWriter& io) { DescribeInputSet(io, set); });
        for (const CustomEvent& event : CustomEvents)
            Add(event, [&](FieldWriter& io) { DescribeCustomEvent(io, event); });
        for (const ActorTemplate& actorTemplate : ActorTemplates)
            Add(actorTemplate, [&](FieldWriter& io) { DescribeActorTemplate(io, actorTemplate); });
        for (const VehicleSet& set : VehicleSets) Add(set, [&](FieldWriter& io) { DescribeVehicleSet(io, set); });
        for (const EnvironmentObject& object : EnvironmentObjects)
            Add(object, [&](FieldWriter& io) { DescribeEnvironmentObject(io, object); });
        for (const TurretSet& set : TurretSets) Add(set, [&](FieldWriter& io) { DescribeTurretSet(io, set); });
        for (const InputControl& control : InputControls) text_ += Hex(control.Id);
        for (const Statistic& statistic : Statistics) text_ += Hex(statistic.Id);
        for (const EquipmentArea& area : EquipmentAreas) text_ += Hex(area.Id);
        text_ += QStringLiteral("tiles %1x%2 frames %3x%4")
                     .arg(MaxTileWidth)
                     .arg(MaxTileHeight)
                     .arg(MaxSpriteFrameWidth)
                     .arg(MaxSpriteFrameHeight);
    }

    bool operator==(const Snapshot&) const = default;

private:
    template <typename Describe>
    void Add(const ResourceHeader& header, Describe describe) {
        const Bytes record = FileOfVersion(FormatVersion, describe);
        records_.insert(records_.end(), record.begin(), record.end());
        text_ += MemoryFlags(header);
    }

    Bytes records_;
    QString text_;
};

// ---------------------------------------------------------------- fixtures, every field its own value

EventScript ScriptOf(const QString& text) {
    EventScript script;
    script.Text = text;
    script.NodeClusters.resize(1);  // one cluster without nodes: stored as it is
    return script;
}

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
    t.EdgeCountsAsOther = 2;
    t.ShadowDistance = -7;
    t.Submersion = 0.5f;
    TerraformationGraphic inside;
    inside.Graphic = PictureOf({1, 2});
    inside.Style = 1;
    inside.NeighbourSet = 1;
    inside.NeighbourTile = 9;
    t.TerraformationGraphics = {inside};
    t.Relocation = 4;
    t.AnimationDuration = 250;
    t.AnimationFrames = {5, 6, 7};
    t.RoofSet = 0;
    t.RoofTile = 12;
    t.Graphic = PictureOf({3, 4, 5});
    t.GraphicWidth = 96;
    t.GraphicHeight = 40;
    t.LegacyObjectId = Filled(0x44);
    t.LegacyObjectBox = {1, 2, 3, 4, 0, 6};
    t.LegacyObjectHeight = 66;
    t.Collision = {-3, -4, 5, 6, 0, 20, {{1, 2}, {3, 4}, {5, 6}}, 18, 1};
    // The tallest tile is another than the widest.
    set.Tiles[9].Name = QStringLiteral("Tower");
    set.Tiles[9].GraphicWidth = 20;
    set.Tiles[9].GraphicHeight = 70;
    return set;
}

FramePoint PointOf(int32_t seed) { return {seed, seed + 1, seed + 2, float(seed) / 8, seed % 13}; }

SpritePose DistinctPose(int32_t p, int32_t count, int32_t width, int32_t height) {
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
            frame.ExtensionPoint = PointOf(-(1000 * p + 100 * int32_t(d) + 10 * f));
        }
    }
    pose.Directions[3].Graphics[0] = PictureOf({uint8_t(p), 3});
    pose.Directions[5].Graphics[1] = PictureOf({uint8_t(p), 5, 1});
    return pose;
}

// A body whose widest frame is narrower than its arms' and whose tallest is
// taller, with one custom pose.
SpriteSet DistinctBody() {
    SpriteSet s;
    s.Id = Filled(0x21);
    s.Owner = 0x1234;
    s.Name = QStringLiteral("Hero");
    s.DisplayName = QStringLiteral("The hero");
    s.Options = 2 | 16;
    for (size_t e = 0; e < s.DefaultPartColors.size(); ++e) s.DefaultPartColors[e] = int32_t(0x10000000 + e);
    s.AllowedTemplates = {1, 0};
    s.ShadowDistance = -300;
    s.Collision = {-10, -20, 10, 5, 0, 64, {{1, 2}, {3, 4}}, 60, 1};
    s.Extension = {PictureOf({8, 8}), 2, 16, 12};
    s.Vehicle = {0.5f, 1.5f, 2.5f, 3.5f, 4, 5};
    s.TurretBox = {1, 2, 3, 4, 0, 6};
    s.TurretHeight = 7;
    s.DefaultParts[1] = 0;
    s.DefaultParts[2] = 1;
    s.FaceGraphics = {PictureOf({5}), PictureOf({6})};
    for (int32_t p = 0; p < StandardPoseCount; ++p) s.Poses.push_back(DistinctPose(p, 1 + p % 3, 30 + p, 60 + p));
    s.Poses.push_back(DistinctPose(StandardPoseCount, 2, 44, 81));
    s.Poses.back().PoseName = InternSymbol(QStringLiteral("Wave"));
    s.Poses[0].MirrorMask = DirectionBit(3) | DirectionBit(7);
    MirrorSpriteDirections(s, PartBody);
    return s;
}

SpriteSet DistinctArms() {
    SpriteSet s;
    s.FaceGraphics = {PictureOf({9}), Graphic{}};
    for (int32_t p = 0; p < StandardPoseCount; ++p) s.Poses.push_back(DistinctPose(20 + p, 2, 50 + p, 40 + p));
    s.Poses[3].FrameWidth = 90;
    return s;
}

DoorSet DistinctDoorSet() {
    DoorSet set;
    set.Id = Filled(0x5A);
    set.Owner = 0x01020304;
    set.Pictures[0] = PictureOf({1, 2, 3});
    set.Pictures[1] = PictureOf({4});
    set.Pictures[2] = PictureOf({5, 6});
    set.Name = QStringLiteral("Gate");
    for (size_t cell = 0; cell < set.TileCells.size(); ++cell)
        set.TileCells[cell] = {uint8_t(cell), uint8_t(100 + cell), uint8_t(200 + cell / 2)};
    return set;
}

EffectFrame DistinctGraphic(int32_t n) {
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

EffectKey KeyOf(int32_t layer, int32_t graphic, int32_t x) {
    EffectKey key;
    key.Layer = layer;
    key.KeyedProperties = 5;
    key.GraphicIndex = graphic;
    key.X = x;
    key.Y = x + 1;
    key.Z = x + 2;
    key.Color = int32_t(0x80FF0000);
    key.Scale = 1.5f;
    key.Rotation = {0.0f, 0.0f, 0.6f, 0.8f};
    return key;
}

Effect DistinctEffect() {
    Effect effect;
    effect.Id = Filled(0x31);
    effect.Owner = 12345;
    effect.Name = QStringLiteral("Fire");
    effect.DisplayName = QStringLiteral("Big fire");
    effect.Graphics = {DistinctGraphic(0), DistinctGraphic(1)};
    effect.Sequence = {{KeyOf(3, 1, 10), KeyOf(4, 0, -20)}, {}, {KeyOf(3, 1, 30)}};
    effect.SequenceFrameDuration = 120;
    return effect;
}

Reference Ref(int32_t index, uint8_t kept = 0) { return Reference{index, kept != 0 ? Filled(kept) : UniqueId{}}; }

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
    item.TargetSound = Ref(-2, 0xC1);
    item.UseEffect = Ref(1);
    item.TargetEffect = Ref(-2, 0xC2);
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
    item.ReloadSound = Ref(-1);
    item.EmptySound = Ref(1);
    item.ProjectileReaction = 2;
    item.VerticalSpeed = -0.5f;
    item.ResultSound = Ref(-2, 0xC3);
    item.ResultEffect = Ref(0);
    item.ImpactDelay = 3;
    item.SlashDistance = 49;
    item.SlashBackDistance = 5;
    item.SlashWidth = 33;
    item.Accuracy = 0.25f;
    item.UseTime = 700;
    item.DamageOn = 2;
    item.DamageInterval = 250;
    item.EquipmentArea = Ref(1);
    for (size_t m = 0; m < item.ClothingColors.size(); ++m) item.ClothingColors[m] = int32_t(0x7F000000 + m);
    item.ClothingSprites.resize(2);
    item.ClothingSprites[0].Sprites = {0, 1, -1, 1, 1, 0, 0, 1, 0, 1, 0, 1};
    item.ClothingSprites[1].Sprites = {1, 0, 1, 0, -1, 0, 1, 1, 1, 0, 1, 0};
    item.EquipStatistics = {11, 12, 13};
    item.UseStatistics = {21, 22, 23};
    item.TargetStatistics = {31, 32, 33};
    item.Usage = 2 | 4 | 64;
    item.TargetStatsMode = 2;
    for (size_t i = 0; i < item.EventScripts.size(); ++i)
        item.EventScripts[i] = ScriptOf(QStringLiteral("S%1").arg(i));
    return item;
}

Font DistinctFont() {
    Font font;
    font.Id = Filled(0x41);
    font.Picture = PictureOf({9, 8, 7});
    font.Name = QStringLiteral("Title");
    font.FaceName = QStringLiteral("Serif");
    font.Size = 17;
    font.Bold = 1;
    font.Italic = 2;
    font.Underline = 3;
    font.Strikethrough = 4;
    font.Outlining = 5;
    font.Glyphs = {{32, 0.0f, 0.125f, 0.25f, 0.1875f}, {65, 0.5f, 0.625f, 0.3125f, 0.4375f}};
    return font;
}

// A stream that neither loops nor plays positioned: what a file before 100411
// would derive differs.
Sound DistinctSound() {
    Sound sound;
    sound.Id = Filled(0x51);
    sound.Owner = 0x77;
    sound.Name = QStringLiteral("Rain");
    sound.DisplayName = QStringLiteral("Heavy rain");
    sound.Data = {1, 2, 3, 4, 5};
    sound.NoData = false;
    sound.Kind = SoundStream;
    sound.MaxOverlap = 3;
    sound.Loop = 0;
    sound.Positional = 1;
    return sound;
}

InputSet DistinctInputSet() {
    InputSet set;
    set.Id = Filled(0x61);
    set.Name = QStringLiteral("Keys");
    set.DisplayName = QStringLiteral("Keyboard");
    InputTrigger trigger;
    trigger.Script = ScriptOf(QStringLiteral("Jump"));
    InputBinding control;
    control.Kind = BindingNamesControl | 512;
    control.Code = 1;
    InputBinding code;
    code.Kind = 256 | 2;
    code.Code = 57;
    trigger.Bindings = {control, code};
    set.Triggers = {trigger};
    return set;
}

// Parameter types that the upgrades of older files change.
CustomEvent DistinctEvent() {
    CustomEvent event;
    event.Id = Filled(0x71);
    event.Name = QStringLiteral("Open");
    event.DisplayName = QStringLiteral("Open a door");
    event.Icon = PictureOf({2, 4});
    event.Possibilities = 3;
    event.Script = ScriptOf(QStringLiteral("Door"));
    event.Parameters = {{QStringLiteral("What"), QStringLiteral("ENUM:ITEM")},
                        {QStringLiteral("Way"), QStringLiteral("GATES")}};
    return event;
}

Actor DistinctActor() {
    Actor actor;
    testing::DistinctFiller filler({});
    DescribeActor(filler, actor);
    return actor;
}

ActorTemplate DistinctTemplate() {
    ActorTemplate actorTemplate;
    actorTemplate.Id = Filled(0x7B);
    actorTemplate.Name = QStringLiteral("Guard");
    actorTemplate.DisplayName = QStringLiteral("The guard");
    actorTemplate.Icon = PictureOf({31, 32});
    actorTemplate.Changeable = 7;
    actorTemplate.Placeable = 8;
    actorTemplate.Variant = 9;
    actorTemplate.BaseActor = DistinctActor();
    actorTemplate.BaseActor.TemplateIndex = -1;
    actorTemplate.BaseActor.TemplateId = UniqueIdNone;
    actorTemplate.DefaultActor = DistinctActor();
    actorTemplate.DefaultActor.TemplateIndex = -1;
    actorTemplate.DefaultActor.TemplateId = UniqueIdNone;
    return actorTemplate;
}

VehicleSet DistinctVehicle() {
    VehicleSet set;
    set.Id = Filled(0x3C);
    set.Owner = 0x0A0B0C0D;
    set.FirstGraphic = PictureOf({1, 2});
    set.ColoredGraphic = PictureOf({3});
    set.UncoloredGraphic = PictureOf({7, 7, 7});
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

EnvironmentObject DistinctObject() {
    EnvironmentObject object;
    object.Id = Filled(0x3D);
    object.Owner = 0x0C0D0E0F;
    object.Graphic = PictureOf({8, 9});
    object.Name = QStringLiteral("Tree");
    object.Width = 201;
    object.Height = 202;
    object.Setting1 = 203;
    object.Setting2 = 204;
    object.Box = {205, 206, 207, 208, 0, 202};
    return object;
}

TurretSet DistinctTurret() {
    TurretSet set;
    set.Id = Filled(0x3E);
    set.Owner = 0x01010202;
    set.FirstGraphic = PictureOf({10});
    set.SecondGraphic = PictureOf({11, 12});
    set.Name = QStringLiteral("Cannon");
    set.Width = 301;
    set.Height = 302;
    set.Settings = {303, 304, 305, 306, 307, 308, 309};
    set.Box = {310, 311, 312, 313, 0, 302};
    return set;
}

// ---------------------------------------------------------------- the kinds

// Each kind: its fixture as a file of a version, and its two readers, each
// giving the record read (element 1 for the reader into the list, read over
// a copy of element 1 for the value form) as text with what the list form
// adds.
struct Kind {
    const char* name;
    // The gates whose both sides the writer's layout reaches.
    std::vector<int32_t> gates;
    // The oldest version read (0: every one); the one before it is refused.
    int32_t oldest;
    Bytes (*build)(int32_t version);
    QString (*value)(const Bytes& bytes);
    QString (*position)(const Bytes& bytes);
};

// Tile sets of the lower objects, for which files before 100612 store no flags.
constexpr int32_t TileType = LowerObjects;

QString TileText(const TileSet& set, int32_t width, int32_t height) {
    return Printed([&](FieldPrinter& io) { DescribeTileSet(io, set, TileType); }) + MemoryFlags(set) +
           QStringLiteral(" largest %1x%2").arg(width).arg(height);
}

QString SpriteText(const SpriteSet& set, const SpriteSet* partner, int32_t width, int32_t height) {
    const SpriteSet none;
    return Printed([&](FieldPrinter& io) { DescribeSpriteSetFile(io, set, partner ? partner : &none, PartBody); }) +
           MemoryFlags(set) +
           QStringLiteral(" partner %1 largest %2x%3").arg(partner != nullptr).arg(width).arg(height);
}

QString EffectText(const Effect& effect) {
    QString text = Printed([&](FieldPrinter& io) { DescribeEffect(io, effect); }) + MemoryFlags(effect);
    for (const auto& frame : effect.Timeline)
        for (const EffectKey& key : frame)
            text += QStringLiteral(" key %1/%2/%3").arg(key.Layer).arg(key.X).arg(key.GraphicIndex);
    return text + QStringLiteral(" size %1x%2 box %3 %4 %5 %6")
                      .arg(effect.Width)
                      .arg(effect.Height)
                      .arg(double(effect.BoxLeft))
                      .arg(double(effect.BoxTop))
                      .arg(double(effect.BoxRight))
                      .arg(double(effect.BoxBottom));
}

QString EventText(const CustomEvent& event) {
    QString text = Printed([&](FieldPrinter& io) { DescribeCustomEvent(io, event); }) + MemoryFlags(event) +
                   QStringLiteral(" symbol %1").arg(event.Symbol);
    for (const ScriptVariable& parameter : event.Script.Parameters) text += QStringLiteral(" %1").arg(parameter.Symbol);
    return text;
}

template <typename Record, typename Describe>
QString RecordText(const Record& record, Describe describe) {
    return Printed([&](FieldPrinter& io) { describe(io, record); }) + MemoryFlags(record);
}

const Kind Kinds[] = {
    {"tile set", {100612, 100629, 100653, 100654, 100689}, 0,
     [](int32_t v) {
         return FileOfVersion(v, [](FieldWriter& io) { DescribeTileSet(io, DistinctTileSet(), TileType); });
     },
     [](const Bytes& bytes) {
         const TileSetRead read = ReadTileSetRecord(bytes, TileType, TileSets[TileType][1], FileName);
         return TileText(read.set, read.maxTileWidth, read.maxTileHeight);
     },
     [](const Bytes& bytes) {
         ReadTileSet(bytes, TileType, 1, FileName);
         return TileText(TileSets[TileType][1], MaxTileWidth, MaxTileHeight);
     }},
    {"sprite set", {100670}, 0,
     [](int32_t v) {
         SpriteSet body = DistinctBody();
         // Files before 100670 hold the standard poses only.
         if (v < 100670) body.Poses.resize(StandardPoseCount);
         const SpriteSet arms = DistinctArms();
         return FileOfVersion(v, [&](FieldWriter& io) { DescribeSpriteSetFile(io, body, &arms, PartBody); });
     },
     [](const Bytes& bytes) {
         const SpriteSetRead read =
             ReadSpriteSetRecord(bytes, PartBody, SpriteSets[PartBody][1], SpriteSets[PartArms][1], FileName);
         return SpriteText(read.set, read.partner ? &*read.partner : nullptr, read.maxFrameWidth,
                           read.maxFrameHeight);
     },
     [](const Bytes& bytes) {
         ReadSpriteSet(bytes, PartBody, 1, FileName);
         return SpriteText(SpriteSets[PartBody][1], &SpriteSets[PartArms][1], MaxSpriteFrameWidth,
                           MaxSpriteFrameHeight);
     }},
    {"door set", {OwnerVersion}, 0,
     [](int32_t v) { return FileOfVersion(v, [](FieldWriter& io) { DescribeDoorSet(io, DistinctDoorSet()); }); },
     [](const Bytes& bytes) {
         return RecordText(ReadDoorSetRecord(bytes, DoorSets[1], FileName),
                           [](FieldPrinter& io, const DoorSet& set) { DescribeDoorSet(io, set); });
     },
     [](const Bytes& bytes) {
         ReadDoorSet(bytes, 1, FileName);
         return RecordText(DoorSets[1], [](FieldPrinter& io, const DoorSet& set) { DescribeDoorSet(io, set); });
     }},
    {"effect", {DisplayNameVersion, 100668, 100711}, 0,
     [](int32_t v) { return FileOfVersion(v, [](FieldWriter& io) { DescribeEffect(io, DistinctEffect()); }); },
     [](const Bytes& bytes) { return EffectText(ReadEffectRecord(bytes, Effects[1], FileName)); },
     [](const Bytes& bytes) {
         ReadEffect(bytes, 1, FileName);
         return EffectText(Effects[1]);
     }},
    {"item", {}, 0,
     [](int32_t v) { return FileOfVersion(v, [](FieldWriter& io) { DescribeItem(io, DistinctItem()); }); },
     [](const Bytes& bytes) {
         return RecordText(ReadItemRecord(bytes, Items[1], FileName),
                           [](FieldPrinter& io, const Item& item) { DescribeItem(io, item); });
     },
     [](const Bytes& bytes) {
         ReadItem(bytes, 1, FileName);
         return RecordText(Items[1], [](FieldPrinter& io, const Item& item) { DescribeItem(io, item); });
     }},
    {"font", {}, 0,
     [](int32_t v) { return FileOfVersion(v, [](FieldWriter& io) { DescribeFont(io, DistinctFont()); }); },
     [](const Bytes& bytes) {
         const Font font = ReadFontRecord(bytes, Fonts[1], FileName);
         return RecordText(font, [](FieldPrinter& io, const Font& f) { DescribeFont(io, f); }) +
                QStringLiteral(" line %1").arg(font.LineHeight);
     },
     [](const Bytes& bytes) {
         ReadFont(bytes, 1, FileName);
         return RecordText(Fonts[1], [](FieldPrinter& io, const Font& f) { DescribeFont(io, f); }) +
                QStringLiteral(" line %1").arg(Fonts[1].LineHeight);
     }},
    {"sound", {100411, OwnerVersion, DisplayNameVersion}, 0,
     [](int32_t v) { return FileOfVersion(v, [](FieldWriter& io) { DescribeSound(io, DistinctSound()); }); },
     [](const Bytes& bytes) {
         const Sound sound = ReadSoundRecord(bytes, Sounds[1], FileName);
         return RecordText(sound, [](FieldPrinter& io, const Sound& s) { DescribeSound(io, s); }) +
                QStringLiteral(" no data %1").arg(sound.NoData);
     },
     [](const Bytes& bytes) {
         ReadSound(bytes, 1, FileName);
         return RecordText(Sounds[1], [](FieldPrinter& io, const Sound& s) { DescribeSound(io, s); }) +
                QStringLiteral(" no data %1").arg(Sounds[1].NoData);
     }},
    {"input set", {DisplayNameVersion}, 0,
     [](int32_t v) { return FileOfVersion(v, [](FieldWriter& io) { DescribeInputSet(io, DistinctInputSet()); }); },
     [](const Bytes& bytes) {
         return RecordText(ReadInputSetRecord(bytes, InputSets[1], FileName),
                           [](FieldPrinter& io, const InputSet& set) { DescribeInputSet(io, set); });
     },
     [](const Bytes& bytes) {
         ReadInputSet(bytes, 1, FileName);
         return RecordText(InputSets[1], [](FieldPrinter& io, const InputSet& set) { DescribeInputSet(io, set); });
     }},
    {"custom event", {100589, 100702, 100703}, 0,
     [](int32_t v) { return FileOfVersion(v, [](FieldWriter& io) { DescribeCustomEvent(io, DistinctEvent()); }); },
     [](const Bytes& bytes) { return EventText(ReadCustomEventRecord(bytes, CustomEvents[1], FileName)); },
     [](const Bytes& bytes) {
         ReadCustomEvent(bytes, 1, FileName);
         return EventText(CustomEvents[1]);
     }},
    {"actor template", {100645, 100655}, CurrentActorLayoutVersion,
     [](int32_t v) {
         return FileOfVersion(v, [](FieldWriter& io) { DescribeActorTemplate(io, DistinctTemplate()); });
     },
     [](const Bytes& bytes) {
         return RecordText(ReadActorTemplateRecord(bytes, ActorTemplates[1], FileName),
                           [](FieldPrinter& io, const ActorTemplate& t) { DescribeActorTemplate(io, t); });
     },
     [](const Bytes& bytes) {
         ReadActorTemplate(bytes, 1, FileName);
         return RecordText(ActorTemplates[1],
                           [](FieldPrinter& io, const ActorTemplate& t) { DescribeActorTemplate(io, t); });
     }},
    {"vehicle set", {OwnerVersion}, 0,
     [](int32_t v) { return FileOfVersion(v, [](FieldWriter& io) { DescribeVehicleSet(io, DistinctVehicle()); }); },
     [](const Bytes& bytes) {
         return RecordText(ReadVehicleSetRecord(bytes, VehicleSets[1], FileName),
                           [](FieldPrinter& io, const VehicleSet& set) { DescribeVehicleSet(io, set); });
     },
     [](const Bytes& bytes) {
         ReadVehicleSet(bytes, 1, FileName);
         return RecordText(VehicleSets[1],
                           [](FieldPrinter& io, const VehicleSet& set) { DescribeVehicleSet(io, set); });
     }},
    {"environment object", {OwnerVersion}, 0,
     [](int32_t v) {
         return FileOfVersion(v, [](FieldWriter& io) { DescribeEnvironmentObject(io, DistinctObject()); });
     },
     [](const Bytes& bytes) {
         return RecordText(ReadEnvironmentObjectRecord(bytes, EnvironmentObjects[1], FileName),
                           [](FieldPrinter& io, const EnvironmentObject& o) { DescribeEnvironmentObject(io, o); });
     },
     [](const Bytes& bytes) {
         ReadEnvironmentObject(bytes, 1, FileName);
         return RecordText(EnvironmentObjects[1],
                           [](FieldPrinter& io, const EnvironmentObject& o) { DescribeEnvironmentObject(io, o); });
     }},
    {"turret set", {OwnerVersion}, 0,
     [](int32_t v) { return FileOfVersion(v, [](FieldWriter& io) { DescribeTurretSet(io, DistinctTurret()); }); },
     [](const Bytes& bytes) {
         return RecordText(ReadTurretSetRecord(bytes, TurretSets[1], FileName),
                           [](FieldPrinter& io, const TurretSet& set) { DescribeTurretSet(io, set); });
     },
     [](const Bytes& bytes) {
         ReadTurretSet(bytes, 1, FileName);
         return RecordText(TurretSets[1], [](FieldPrinter& io, const TurretSet& set) { DescribeTurretSet(io, set); });
     }},
};

struct Row {
    const Kind* kind;
    int32_t version;
};

// Per kind: both sides of each gate, the current version, the first version
// it refuses and the last older one it refuses.
std::vector<Row> Rows() {
    std::vector<Row> rows;
    for (const Kind& kind : Kinds) {
        std::set<int32_t> versions{FormatVersion, FormatVersion + 1};
        if (kind.oldest > 0) versions.insert(kind.oldest - 1);
        for (int32_t gate : kind.gates) versions.insert({gate - 1, gate});
        for (int32_t version : versions) rows.push_back({&kind, version});
    }
    return rows;
}

void PrintTo(const Row& row, std::ostream* out) { *out << row.kind->name << " of version " << row.version; }

std::string RowName(const ::testing::TestParamInfo<Row>& info) {
    std::string name = info.param.kind->name;
    for (char& c : name)
        if (c == ' ') c = '_';
    return name + "_" + std::to_string(info.param.version);
}

class ResourceRecordValueTest : public testing::ResourceSetTest, public ::testing::WithParamInterface<Row> {
protected:
    void SetUp() override {
        ResourceSetTest::SetUp();
        FillLists();
    }
};

// The value read equals the read into the list, and changes no list.
TEST_P(ResourceRecordValueTest, ValueReadIsTheListReadAndLeavesTheListsAsTheyWere) {
    const Kind& kind = *GetParam().kind;
    const int32_t version = GetParam().version;
    const Bytes bytes = kind.build(version);
    const Snapshot before;

    QString value;
    const QString valueError = ErrorOf([&] { value = kind.value(bytes); });
    EXPECT_TRUE(Snapshot() == before);
    QString position;
    const QString positionError = ErrorOf([&] { position = kind.position(bytes); });

    EXPECT_EQ(valueError, positionError);
    EXPECT_EQ(value, position);
    if (version > FormatVersion) {
        EXPECT_TRUE(valueError.endsWith(QStringLiteral("Resource is too new for this version of Tessark.")))
            << valueError.toStdString();
    }
    if (version > FormatVersion || version < kind.oldest) {
        EXPECT_FALSE(valueError.isEmpty());
        EXPECT_TRUE(Snapshot() == before);  // the refused read into the list leaves it too
    } else {
        EXPECT_TRUE(valueError.isEmpty()) << valueError.toStdString();
        EXPECT_FALSE(Snapshot() == before);  // the read into the list did fill it
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, ResourceRecordValueTest, ::testing::ValuesIn(Rows()), RowName);

class ResourceRecordTest : public testing::ResourceSetTest {};

QString ValueOrError(const Kind& kind, int32_t version) {
    QString text;
    const QString error = ErrorOf([&] { text = kind.value(kind.build(version)); });
    return error.isEmpty() ? text : QStringLiteral("refused: ") + error;
}

// Each gate of the table is seen at its own version: the record read on one
// side of it differs from the record read on the other.
TEST_F(ResourceRecordTest, EachGateOfTheTableChangesTheValueRead) {
    for (const Kind& kind : Kinds) {
        for (int32_t gate : kind.gates) {
            SCOPED_TRACE(std::string(kind.name) + " " + std::to_string(gate));
            FillLists();
            EXPECT_NE(ValueOrError(kind, gate - 1), ValueOrError(kind, gate));
        }
    }
}

// What the reader into the list adds comes with the value: the largest tile
// and the largest frame of the set and the partner asked for; a partner not
// asked for is dropped and not counted, as the reader into the list drops
// one whose list has no element at the position.
TEST_F(ResourceRecordTest, ValueReadsCarryTheLargestTileAndFrameAndThePartnerAskedFor) {
    FillLists();
    const Kind& tiles = Kinds[0];
    const Kind& sprites = Kinds[1];
    const TileSetRead tileSet = ReadTileSetRecord(tiles.build(FormatVersion), TileType);
    EXPECT_EQ(tileSet.maxTileWidth, 96);
    EXPECT_EQ(tileSet.maxTileHeight, 70);

    const Bytes body = sprites.build(FormatVersion);
    const SpriteSetRead withArms = ReadSpriteSetRecord(body, PartBody);
    ASSERT_TRUE(withArms.partner.has_value());
    EXPECT_EQ(withArms.partner->Poses.at(3).FrameWidth, 90);
    EXPECT_EQ(withArms.maxFrameWidth, 90);   // the arms' widest
    EXPECT_EQ(withArms.maxFrameHeight, 81);  // the body's custom pose
    const SpriteSetRead alone = ReadSpriteSetRecord(body, PartBody, {}, std::nullopt);
    EXPECT_FALSE(alone.partner.has_value());
    EXPECT_EQ(alone.maxFrameWidth, 44);
    EXPECT_EQ(alone.maxFrameHeight, 81);

    SpriteSets[PartArms].resize(1);
    const Snapshot arms;
    ReadSpriteSet(body, PartBody, 1, FileName);
    EXPECT_EQ(SpriteSets[PartArms].size(), 1u);
    EXPECT_EQ(MaxSpriteFrameWidth, 44);
    EXPECT_EQ(MaxSpriteFrameHeight, 81);
    EXPECT_FALSE(Snapshot() == arms);
}

// A value read of a tile-set type or a sprite category without files of its
// own is refused by name, before the bytes are looked at.
TEST_F(ResourceRecordTest, ValueReadsRefuseATypeOrCategoryWithoutFiles) {
    FillLists();
    const Bytes tiles = Kinds[0].build(FormatVersion);
    for (const int32_t type : {-1, int32_t(TileSetTypeCount)}) {
        EXPECT_EQ(ErrorOf([&] { (void)ReadTileSetRecord(tiles, type); }),
                  QStringLiteral("Tile-set type %1 does not exist.").arg(type));
    }
    EXPECT_EQ(ErrorOf([&] { (void)ReadTileSetRecord(tiles, int32_t(TileSetTypeCount) - 1); }), QString());

    const SpriteSet hat;
    const Bytes sprites = FileOfVersion(FormatVersion, [&](FieldWriter& io) {
        DescribeSpriteSetFile(io, hat, nullptr, SpriteCategoryCount - 1);
    });
    for (const int32_t category : {-1, int32_t(PartArms), int32_t(PartSleeves), SpriteCategoryCount}) {
        EXPECT_EQ(ErrorOf([&] { (void)ReadSpriteSetRecord(sprites, category); }),
                  QStringLiteral("Sprite category %1 has no files of its own.").arg(category));
    }
    EXPECT_EQ(ErrorOf([&] { (void)ReadSpriteSetRecord(sprites, SpriteCategoryCount - 1); }), QString());
}

}  // namespace
}  // namespace tk
