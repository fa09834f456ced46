/*
 * Fills the global default records from which new ones can be copied, as AddCustomEvent does with
 * DefaultCustomEvent. Each Build function starts from a fresh record and sets chosen fields; the
 * others keep what the record type gives them. BuildDefaultRecords runs them in an order that
 * respects their dependencies, then replaces the map list and sets a few drawing values.
 * ActorDefaults is read here but not filled, so it must be ready before the call.
 */
#include "editor/project/default_records.h"

#include "engine/base/globals_group.h"
#include "engine/language/symbol_table.h"
#include "engine/model/resources.h"
#include "engine/render/drawing_state.h"
#include "engine/render/map_drawing.h"
#include "engine/world/frame_update.h"

#include <numbers>

namespace tk {

// This one list feeds both the definitions and DefaultRecordGlobals::Reset, so a global added here
// is covered by both.
#define TK_DEFAULT_RECORDS(X) \
    X(DefaultScript)          \
    X(DefaultMap)             \
    X(DefaultDoor)            \
    X(DefaultLight)           \
    X(DefaultSpeaker)         \
    X(DefaultPickUp)          \
    X(DefaultSpawnPoint)      \
    X(DefaultZone)            \
    X(DefaultTileSet)         \
    X(DefaultSpriteSet)       \
    X(DefaultDoorSet)         \
    X(DefaultTurretSet)       \
    X(DefaultEffect)          \
    X(DefaultItem)            \
    X(DefaultSound)           \
    X(DefaultFont)            \
    X(DefaultInputSet)        \
    X(DefaultCustomEvent)     \
    X(DefaultActorTemplate)   \
    X(CurrentScript)

TK_DEFAULT_RECORDS(TK_DEFINE_GLOBAL)

void DefaultRecordGlobals::Reset() { TK_DEFAULT_RECORDS(TK_RESET_GLOBAL) }

namespace {

// A full turn in radians. As an EndAngle it keeps a new light or speaker from being limited to a
// narrower sector.
constexpr float FullCircle = float(2.0 * std::numbers::pi);
// Black at 34/255: the shadow of every object that casts one.
constexpr int32_t ShadowBlack = 0x22000000;
// The literal does not fit a signed 32-bit value, so it is written unsigned and converted.
constexpr int32_t OpaqueBlack = int32_t(0xFF000000u);
// All 32 bits set, so alpha, red, green and blue are each 255. The same number means "none" in
// index fields, so use this name for colours to keep the two apart.
constexpr int32_t OpaqueWhite = -1;

// One cluster holding the start node alone, its one exit unconnected.
EventScript BuildScript() {
    ScriptNode start;
    start.X = 0;
    start.Y = 0;
    start.Path = QStringLiteral("_Start");
    start.Outputs = {-1};
    start.SubCluster = -1;
    EventScript script;
    script.NodeClusters.push_back(NodeCluster{{start}});
    script.HasClusterList = true;
    return script;
}

GameMap BuildMap() {
    GameMap map;
    map.UpperX = -1;
    map.UpperY = -1;
    map.UpperZ = 0;
    map.Boundaries.fill(1);
    // Index fields take -1 for "none", since 0 is a valid index and would select the first record.
    map.SelectedField = -1;
    map.SelectorField = -1;
    map.SelectorSpeed = 0.1f;
    map.CancelField = -1;
    map.CloudParticleUpper = -1;
    map.RainParticleUpper = -1;
    map.ChangeMusic = 1;
    map.Music = -1;
    map.CloudEffects.fill(-1);
    map.CloudMinOpacity = 255;
    map.CloudMaxOpacity = 255;
    map.RainEffect = -1;
    map.RainMinOpacity = 32;
    map.RainMaxOpacity = 64;
    map.FogColor = OpaqueWhite;
    map.FogStart = 1000;
    map.FogEnd = 1600;
    map.BackgroundColor1 = OpaqueBlack;
    map.BackgroundColor2 = OpaqueBlack;
    return map;
}

Door BuildDoor() {
    Door door;
    // A new door shows the first door set.
    door.DoorSetIndex = 0;
    door.Color = OpaqueWhite;
    door.Shadow = 1;
    door.ShadowColor = ShadowBlack;
    door.OpenStyle = 1;
    door.KeyItemIndex = -1;
    door.Destination.Kind = -1;
    // The middle of the first cell of the destination map.
    door.DestinationX = 16;
    door.DestinationY = 16;
    return door;
}

Light BuildLight() {
    Light light;
    light.Z = 64;
    light.Radius = 100;
    // Together with Radius 100 this lights a disc around the source, at full white since the three
    // colour parts are 255.
    light.EndAngle = FullCircle;
    light.On = 1;
    light.Red = 255;
    light.Green = 255;
    light.Blue = 255;
    light.Amplitudes.fill(255);
    light.Amplitude = 1;
    light.TimeSpan = 10000;
    return light;
}

Speaker BuildSpeaker() {
    Speaker speaker;
    speaker.Z = 64;
    speaker.On = 1;
    speaker.Radius = 1024;
    speaker.EndAngle = FullCircle;
    // No sound is chosen yet, although the speaker is already on.
    speaker.SoundIndex = -1;
    speaker.Amplitudes.fill(255);
    speaker.TimeSpan = 10000;
    speaker.Sharpness = 0.8f;
    return speaker;
}

PickUp BuildPickUp() {
    PickUp pickUp;
    pickUp.DisableLighting = 1;
    pickUp.Color = OpaqueWhite;
    pickUp.Shadow = 1;
    pickUp.ShadowColor = ShadowBlack;
    pickUp.ReturnTime = 50000;
    // The first reward has a count of 1 but no item, so choosing an item is enough to make it give
    // one.
    pickUp.Rewards[0].ItemIndex = -1;
    pickUp.Rewards[0].Count = 1;
    // No ammunition: what the reader derives for an item without any.
    pickUp.Rewards[1].ItemIndex = -1;
    pickUp.Rewards[1].Count = 0;
    pickUp.EffectIndex = -1;
    return pickUp;
}

SpawnPoint BuildSpawnPoint() {
    SpawnPoint spawnPoint;
    spawnPoint.InitialDelay = 1000;
    spawnPoint.Interval = 3000;
    spawnPoint.TickLimit = 0;
    spawnPoint.MaxSimultaneous = 1;
    spawnPoint.SpawnActor = -1;
    return spawnPoint;
}

// The kind's word as both names, the Scripting ID free to follow the
// display name until the first save.
template <typename Record>
void Name(Record& record, const QString& word) {
    record.Name = word;
    record.DisplayName = word;
    record.IdEditable = true;
}

TileSet BuildTileSet() {
    TileSet set;
    Name(set, QStringLiteral("Tile-Set"));
    // No auto-tiling graphics, no animation, no roof.
    for (Tile& tile : set.Tiles) {
        // Every tile is set, not just the first, because a roof index of 0 would already name a
        // tile set.
        tile.AnimationDuration = 0;
        tile.RoofSet = -1;
    }
    return set;
}

// The layer on which a held item is drawn in each direction (0 west,
// clockwise): behind the body facing away, in front facing the viewer.
int32_t HeldItemLayer(size_t direction) {
    // Counting clockwise, 0 and 4 are the side views west and east and give 9. 1 to 3 face away
    // and give 0, and 5 upwards face the viewer and give 11.
    if (direction == 0 || direction == 4) return 9;
    return direction >= 5 ? 11 : 0;
}

SpritePose BuildPose() {
    SpritePose pose;
    pose.FrameCount = 8;
    pose.FrameDuration = 100;
    pose.FrameWidth = 32;
    pose.FrameHeight = 64;
    for (size_t d = 0; d < pose.Directions.size(); ++d) {
        SpriteFrame frame;
        // The layers are set before the frame is copied, so all eight frames of a direction share
        // them.
        for (FramePoint& point : frame.HoldingPoints) point.Layer = HeldItemLayer(d);
        // The number of frames matches FrameCount above; change both together. At 100 each, one
        // pass through the pose takes 800 in the unit of FrameDuration.
        pose.Directions[d].Frames.assign(8, frame);
    }
    return pose;
}

SpriteSet BuildSpriteSet() {
    SpriteSet set;
    Name(set, QStringLiteral("Sprite"));
    set.ShadowDistance = 32;
    set.DefaultParts.fill(-1);
    set.DefaultPartColors.fill(-1);
    // Every standard pose starts as a copy of the same one, so they differ only once edited.
    set.Poses.assign(StandardPoseCount, BuildPose());
    // The box is 24 wide and 24 deep: x is centred on the origin, while y runs from -8 to 16 and
    // so lies 4 further along. polygonHeight repeats the height between z1 and z2, and has to
    // follow if either changes.
    set.Collision.x1 = -12;
    set.Collision.y1 = -8;
    set.Collision.x2 = 12;
    set.Collision.y2 = 16;
    set.Collision.z1 = 0;
    set.Collision.z2 = 64;
    set.Collision.polygonHeight = 64;
    return set;
}

Effect BuildEffect() {
    EffectFrame frame;
    frame.Width = 32;
    frame.Height = 32;
    // One tile across and one down agree with the FrameCount of 1; a larger sheet needs all three
    // adjusted.
    frame.TilesPerRow = 1;
    frame.TilesPerColumn = 1;
    frame.FrameCount = 1;
    frame.ParticleLifetime = {1000, 1000};
    frame.EmissionInterval = {50, 50};
    frame.StartSize = {1.0f, 1.0f};
    frame.StartColors = {OpaqueWhite, OpaqueWhite};
    frame.EndColors = {OpaqueWhite, OpaqueWhite};
    frame.RelativeToSource = 1;
    Effect effect;
    Name(effect, QStringLiteral("Effect"));
    effect.SequenceFrameDuration = 100;
    effect.Graphics = {frame};
    return effect;
}

Item BuildItem() {
    Item item;
    Name(item, QStringLiteral("Item"));
    // Going through pointers sets the members of item itself. A reference added to Item that
    // should start as "none" belongs in this list too, unless its type already starts at -1.
    for (Reference* reference : {&item.UseSound, &item.TargetSound, &item.UseEffect, &item.TargetEffect,
                                 &item.ResultSound, &item.ResultEffect, &item.ProjectileEffect,
                                 &item.AmmunitionItem, &item.ReloadSound, &item.EmptySound, &item.EquipmentArea})
        reference->Index = -1;
    item.PickUpSize = 48;
    item.HoldingFramesUnlit = 0;
    item.ProjectileSpeed = 0.1f;
    item.ProjectileRange = 300;
    item.AmmunitionPerUse = 1;
    item.ReloadTime = 1;
    item.Accuracy = 1.0f;
    item.UseTime = 1;
    item.ClothingColors.fill(OpaqueWhite);
    item.Usage = 78;
    item.TargetStatsMode = 1;
    return item;
}

Sound BuildSound() {
    Sound sound;
    Name(sound, QStringLiteral("Sound"));
    sound.NoData = true;
    sound.MaxOverlap = 3;
    sound.Positional = 1;
    return sound;
}

Font BuildFont() {
    Font font;
    // Set directly and not through Name, so the other naming fields keep their initial values.
    font.Name = QStringLiteral("Font");
    font.FaceName = QStringLiteral("Arial");
    font.Size = 16;
    return font;
}

InputSet BuildInputSet() {
    InputSet set;
    Name(set, QStringLiteral("Input Set"));
    return set;
}

CustomEvent BuildCustomEvent() {
    CustomEvent event;
    Name(event, QStringLiteral("Event"));
    // Takes the script as it stands now, so DefaultScript must be built first; otherwise new
    // events would lack the start node.
    event.Script = DefaultScript;
    return event;
}

ActorTemplate BuildActorTemplate() {
    ActorTemplate actorTemplate;
    Name(actorTemplate, QStringLiteral("Template"));
    actorTemplate.Changeable = 0;
    actorTemplate.Placeable = 1;
    actorTemplate.Variant = 0;
    // Both actors are separate assignments from ActorDefaults, so changing that global later does
    // not alter the template.
    actorTemplate.BaseActor = ActorDefaults;
    actorTemplate.DefaultActor = ActorDefaults;
    return actorTemplate;
}

// The editor's scratch map at index 1: its three tile layers hold room for
// two slots and one cell.
void BuildMaps() {
    // The whole list is replaced, so maps held before this call are gone. Index 1 exists because
    // three maps are created.
    Maps = MapList(std::vector<GameMap>(3));
    GameMap& scratch = Maps[1];
    scratch.UpperX = -1;
    scratch.UpperY = -1;
    for (TileLayer& layer : scratch.TileLayers) {
        layer.Slots.assign(2, 0);
        layer.SlotGrid.assign(1, 0);
        layer.TileGrid.assign(1, 0);
    }
}

}  // namespace

void BuildDefaultRecords() {
    DefaultScript = BuildScript();
    // A separate assignment after DefaultScript is built, so that CurrentScript begins with the
    // start node too.
    CurrentScript = DefaultScript;
    DefaultMap = BuildMap();
    DefaultDoor = BuildDoor();
    DefaultLight = BuildLight();
    DefaultSpeaker = BuildSpeaker();
    DefaultPickUp = BuildPickUp();
    DefaultSpawnPoint = BuildSpawnPoint();
    DefaultZone = Zone{};
    DefaultTileSet = BuildTileSet();
    DefaultSpriteSet = BuildSpriteSet();
    // Assigning a fresh record first clears whatever an earlier call or edit left, so calling this
    // function again starts over. Only the name differs from the type's own initial values.
    DefaultDoorSet = DoorSet{};
    DefaultDoorSet.Name = QStringLiteral("Door");
    DefaultTurretSet = TurretSet{};
    DefaultTurretSet.Name = QStringLiteral("Turret/Camera");
    DefaultEffect = BuildEffect();
    DefaultItem = BuildItem();
    DefaultSound = BuildSound();
    DefaultFont = BuildFont();
    DefaultInputSet = BuildInputSet();
    DefaultCustomEvent = BuildCustomEvent();
    DefaultActorTemplate = BuildActorTemplate();
    BuildMaps();
    // These values are not in TK_DEFAULT_RECORDS, so DefaultRecordGlobals::Reset leaves them alone
    // and they are set here explicitly.
    DetailTranslucent = true;
    DetailShade = true;
    DetailSpecular = true;
    TextInterval = 1;
    ViewZoom = 1.0f;
}

// Interning gives equal texts the same number, so repeated calls answer the same symbol as long as
// the table is kept.
int32_t InternEmptySymbol() { return InternSymbol(QStringView()); }

}  // namespace tk
