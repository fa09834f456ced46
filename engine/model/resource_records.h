#pragma once

// The records of the resource sets: one record per resource file of a
// project (tile sets, sprite sets, door sets, effects, items, fonts, sounds,
// input sets, custom events, actor templates and the three legacy kinds).
// Plain data copied by value; defaults are those of a fresh record. Fields
// marked "in memory" are never stored in a file.

#include "engine/language/script_records.h"
#include "engine/model/actor.h"
#include "engine/model/game_map.h"
#include "engine/base/types.h"

#include <calvix/records.h>

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace tk {

using calvix::CollisionBox;
using calvix::CollisionShape;
using calvix::Graphic;
using calvix::ShapePoint;

// A reference to a record of another list. Files store only the identifier;
// Index is 0 or more once linked, -1 none, -2 not found (Id kept and written
// back unchanged).
struct Reference {
    int32_t Index = -1;
    UniqueId Id{};

    bool operator==(const Reference&) const = default;
};

// What every resource record begins with: its owner, identifier, name and
// display name, and the editor's two in-memory flags. Each kind's file stores
// the fields its kind keeps (see resource_set_file.h); the others keep their
// defaults.
struct ResourceHeader {
    int32_t Owner = 0;
    UniqueId Id{};
    bool Changed = false;     // in memory: the editor must save it again
    bool IdEditable = false;  // in memory, editor only
    QString Name;
    QString DisplayName;
};

// ---------------------------------------------------------------- tile sets

// TileSets holds one list per TileSetType.
inline constexpr int32_t TilesPerSet = 64;

// One auto-tiling graphic of a tile.
struct TerraformationGraphic {
    calvix::Graphic Graphic;
    // A tile set of the same type for which this graphic is used: -1 any
    // neighbour, -2 until resolved from NeighbourSetId.
    int32_t NeighbourSet = -1;
    UniqueId NeighbourSetId{};
    uint8_t NeighbourTile = 0;
    // 0 inside, 1 inside (overlay), 2 outside.
    uint8_t Style = 0;
};

struct Tile {
    QString Name;
    int32_t ShadowDistance = 0;
    // Distance used when the tile is drawn in 3-D.
    int32_t Distance = 0;
    std::vector<TerraformationGraphic> TerraformationGraphics;
    // How deep, in tiles, objects sink into the tile.
    float Submersion = 0.0f;
    // Tile numbers shown in turn; empty when the tile is not animated.
    std::vector<uint8_t> AnimationFrames;
    int32_t AnimationDuration = 100;  // ms per frame
    // Default roof: a tile set of the same type and a tile in it.
    int32_t RoofSet = -1;
    UniqueId RoofSetId{};
    uint8_t RoofTile = 0;
    // 0 flat below shadows, 1 flat above shadows, 2 tall, 3 against the wall, 4 bent.
    uint8_t Layer = 0;
    // Bit 0: auto-tiling takes the map's edges into account.
    uint8_t EdgeCountsAsOther = 0;
    calvix::Graphic Graphic;
    int32_t GraphicWidth = 0;
    int32_t GraphicHeight = 0;
    // The legacy environment object this tile was made from (zero otherwise):
    // its identifier, its box x1, y1, x2, y2, 0, height, and its height.
    UniqueId LegacyObjectId{};
    CollisionBox LegacyObjectBox;
    int32_t LegacyObjectHeight = 0;
    CollisionShape Collision;
    // In memory: only used while a file older than 100609 is read.
    int32_t OldCollisionHeight = 0;
    // 0, or 1 + the tile number map cells showing this tile move to on reading.
    uint8_t Relocation = 0;
};

struct TileSet : ResourceHeader {
    // The sheet of the 64 tiles of 32 x 32 pixels, tile k at column k mod 8, row k div 8.
    Graphic Picture;
    std::array<Tile, TilesPerSet> Tiles;
    // Bit 0 wall set, bit 1 shown as a square in the map editor.
    uint8_t Flags = 0;

    bool WallSet() const { return (Flags & 1) != 0; }
};

// ---------------------------------------------------------------- sprite sets

// Sprite category c holds the sprites of SpritePart c.
inline constexpr int32_t SpriteCategoryCount = SpritePartCount;
inline constexpr int32_t StandardPoseCount = 14;
inline constexpr int32_t DirectionCount = 8;     // 0 west, clockwise
inline constexpr int32_t HoldingPointCount = 4;

// Five stored 32-bit values. For a holding point X and Y are pixels from the
// frame's top-left and Side a lateral offset; for the extension point the
// first two values (X and Side) are its x and y and the others are kept as
// stored.
struct FramePoint {
    int32_t X = 0;
    int32_t Side = 0;
    int32_t Y = 0;
    float Angle = 0.0f;
    int32_t Layer = 0;

    bool operator==(const FramePoint&) const = default;
};

struct SpriteFrame {
    std::array<FramePoint, HoldingPointCount> HoldingPoints{};
    FramePoint ExtensionPoint;

    bool operator==(const SpriteFrame&) const = default;
};

struct SpriteDirection {
    // Layer 0 the frames the part colour tints, layer 1 those it does not;
    // each a strip of the pose's frames side by side.
    std::array<Graphic, 2> Graphics;
    std::vector<SpriteFrame> Frames;
    // In memory: the size of an old picture, filled only while the editor
    // rebuilds a legacy file.
    int32_t PictureWidth = 0;
    int32_t PictureHeight = 0;
};

struct SpritePose {
    std::array<SpriteDirection, DirectionCount> Directions;
    // Bit d: direction d is drawn as the mirror of its partner direction.
    int32_t MirrorMask = 0;
    int32_t FrameWidth = 0;
    int32_t FrameHeight = 0;
    int32_t FrameCount = 0;
    int32_t FrameDuration = 0;  // ms
    // Custom poses only: the symbol of the pose's name.
    int32_t PoseName = 0;
};

// The graphic drawn at a body's extension point.
struct SpriteExtension {
    Graphic Picture;
    int32_t Kind = 0;  // none, motor, propeller, turret
    int32_t Width = 0;
    int32_t Height = 0;
};

// The settings of a legacy vehicle set that became a body.
struct SpriteVehicleSettings {
    float ReverseSpeed = 0.0f;
    float Speed = 0.0f;
    float Acceleration = 0.0f;
    float TurnSpeed = 0.0f;
    int32_t Exits = 0;
    int32_t VehicleType = 0;  // driving flags: land, water, fly, submerge, ...

    bool operator==(const SpriteVehicleSettings&) const = default;
};

struct SpriteSet : ResourceHeader {
    // 14 standard poses, then the custom ones.
    std::vector<SpritePose> Poses;
    // Layer 0 colour-affected, 1 unaffected: this part's layer of the face picture.
    std::array<Graphic, 2> FaceGraphics;
    // 2 legacy mark, 4 flat, 8 share the body colour, 16 individual directions.
    uint8_t Options = 0;
    // Categories other than 0: one Byte per body, 1 = fits that body.
    std::vector<uint8_t> FittingBodies;
    // Bodies: one Byte per actor template, 1 = the template may use the body.
    std::vector<uint8_t> AllowedTemplates;
    // Bodies: per category the default part (index into SpriteSets of that
    // category: -1 none, -2 unresolved, -4 none chosen by an old file) and
    // its identifier.
    std::array<int32_t, SpriteCategoryCount> DefaultParts{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    std::array<UniqueId, SpriteCategoryCount> DefaultPartIds{};
    std::array<int32_t, SpriteCategoryCount> DefaultPartColors = DefaultSpritePartColors;
    int32_t ShadowDistance = 32;
    CollisionShape Collision;
    SpriteExtension Extension;
    SpriteVehicleSettings Vehicle;
    // A legacy turret set that became this body: x1, y1, x2, y2, 0, height.
    CollisionBox TurretBox;
    int32_t TurretHeight = 0;
};

// ---------------------------------------------------------------- door sets

struct DoorSet : ResourceHeader {
    // The full, the colour-affected and the unaffected picture, each a sheet
    // of 8 x 4 door cells of 32 x 64 pixels.
    std::array<Graphic, 3> Pictures;
    // Three Bytes per cell, indexed by cell number column + 8 x row; carried unchanged.
    std::array<std::array<uint8_t, 3>, 32> TileCells{};
};

// ---------------------------------------------------------------- effects

// One graphic of an effect: a sheet of animation frames drawn as an
// overlay, a flat graphic or a particle generator.
struct EffectFrame {
    Graphic Picture;
    // The drawn size of one cell, in pixels.
    int32_t Width = 0;
    int32_t Height = 0;
    uint8_t TilesPerRow = 0;
    uint8_t TilesPerColumn = 0;
    uint8_t FrameCount = 0;
    int32_t FrameDuration = 0;  // ms per animation frame
    // 0 blend, 1 additive, 2 lit blend.
    uint8_t DrawingMode = 0;
    // 0 overlay, 1 flat graphic, 2 particle generation.
    uint8_t Mode = 0;
    // Pairs are minimum, maximum; the speeds and distances x, y, z pairs.
    std::array<int32_t, 2> ParticleLifetime{1000, 1000};  // ms
    std::array<int32_t, 2> EmissionInterval{50, 50};      // ms
    std::array<float, 2> StartSize{1.0f, 1.0f};
    std::array<float, 2> SizeChange{};
    std::array<float, 6> StartSpeed{};
    std::array<float, 6> SpeedChange{};
    std::array<int32_t, 2> StartColors{-1, -1};  // ARGB
    std::array<int32_t, 2> EndColors{-1, -1};
    std::array<float, 2> StartRotation{};
    std::array<float, 2> RotationChange{};
    std::array<float, 6> StartDistance{};
    // Each playing instance emits at most a random count in this range; no
    // limit when neither is above 0.
    int32_t ParticleLimitMin = 0;
    int32_t ParticleLimitMax = 0;
    // 1: particle positions are relative to the source.
    uint8_t RelativeToSource = 1;
    // In memory: 0.75 x the larger of Width and Height.
    float Radius = 0.0f;
};

// The properties an effect key sets (its KeyedProperties bits).
inline constexpr int32_t EffectKeyPosition = 1;
inline constexpr int32_t EffectKeyColor = 2;
inline constexpr int32_t EffectKeyScale = 4;
inline constexpr int32_t EffectKeyRotation = 8;

// One placed graphic of an effect at one sequence frame, and one layer's
// state in a timeline frame.
struct EffectKey {
    int32_t Layer = 0;
    // EffectKeyPosition, EffectKeyColor, EffectKeyScale, EffectKeyRotation; -1 all.
    int32_t KeyedProperties = -1;
    int32_t GraphicIndex = 0;
    int32_t X = 0;
    int32_t Y = 0;
    int32_t Z = 0;
    int32_t Color = -1;  // ARGB
    float Scale = 1.0f;
    // Quaternion x, y, z, w.
    std::array<float, 4> Rotation{0.0f, 0.0f, 0.0f, 1.0f};

    bool operator==(const EffectKey&) const = default;
};

struct Effect : ResourceHeader {
    std::vector<EffectFrame> Graphics;
    // Per sequence frame its keys; empty: no sequence.
    std::vector<std::vector<EffectKey>> Sequence;
    int32_t SequenceFrameDuration = 100;  // ms
    // In memory, built from the sequence: per timeline frame one state per layer.
    std::vector<std::vector<EffectKey>> Timeline;
    // In memory, built: the size and the bounding box about the origin, in pixels.
    int32_t Width = 0;
    int32_t Height = 0;
    float BoxLeft = 0.0f;
    float BoxTop = 0.0f;
    float BoxRight = 0.0f;
    float BoxBottom = 0.0f;
};

// ---------------------------------------------------------------- items

// What a character of one body sprite set wears with an item: per sprite
// category a sprite index (-1 none, -2 unresolved) and its identifier.
struct ClothingEntry {
    std::array<int32_t, SpriteCategoryCount> Sprites{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    std::array<UniqueId, SpriteCategoryCount> SpriteIds{};
};

inline constexpr int32_t ItemScriptCount = 4;

struct Item : ResourceHeader {
    Graphic Icon;
    // Four frames of the item as a character holds it.
    Graphic HoldingFrames;
    QString Description;
    int32_t Type = 0;    // 0 item, 1 magic
    int64_t Price = 0;   // currency, x 10,000
    int32_t Weight = 0;
    Reference UseSound;      // into Sounds
    Reference TargetSound;   // into Sounds
    Reference UseEffect;     // into Effects
    Reference TargetEffect;  // into Effects
    int32_t HoldingFramesWidth = 0;
    int32_t HoldingFramesHeight = 0;
    int32_t PickUpSize = 48;
    uint8_t HoldingFramesUnlit = 1;
    int32_t ProjectileCount = 0;
    Reference ProjectileEffect;  // into Effects
    // Stored and written back unchanged; nothing uses it.
    std::array<uint8_t, 4> Spare{};
    float ProjectileSpeed = 0.0f;  // pixels per ms
    int32_t ProjectileRange = 0;   // pixels
    Reference AmmunitionItem;      // into Items; -1 the item itself
    int32_t AttractionDistance = 0;
    int32_t AmmunitionPerUse = 0;
    int32_t ClipSize = 0;
    int32_t ReloadTime = 0;  // ms
    Reference ReloadSound;   // into Sounds
    Reference EmptySound;    // into Sounds
    // 0 stop, 1 bounce, 2 continue.
    uint8_t ProjectileReaction = 0;
    float VerticalSpeed = 0.0f;  // pixels per ms
    Reference ResultSound;       // into Sounds
    Reference ResultEffect;      // into Effects
    // The delay after the final impact: 0 none, 1 proximity, 2 remote, 3 timed.
    uint8_t ImpactDelay = 0;
    int32_t SlashDistance = 0;
    int32_t SlashBackDistance = 0;
    int32_t SlashWidth = 0;
    float Accuracy = 0.0f;  // 0 to 1
    int32_t UseTime = 1;    // ms between uses, at least 1
    // 0 impact and result, 1 impact, 2 result.
    uint8_t DamageOn = 0;
    int32_t DamageInterval = 0;  // ms
    Reference EquipmentArea;     // into EquipmentAreas; -1 cannot be equipped
    // Per sprite category the colour of the sprite the item puts on.
    std::array<int32_t, SpriteCategoryCount> ClothingColors{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    // One entry per body sprite set.
    std::vector<ClothingEntry> ClothingSprites;
    // One value per statistic; shorter lists count as 0.
    std::vector<int32_t> EquipStatistics;
    std::vector<int32_t> UseStatistics;
    std::vector<int32_t> TargetStatistics;
    // 1 continuous, 2 menu, 4 battle, 8 living, 16 dead, 32 whole party, 64 can be sold.
    int32_t Usage = 0;
    // What the target values change: 1 the current value, 2 the base value.
    int32_t TargetStatsMode = 1;
    // 0 equipped, 1 used, 2 target or projectile impact, 3 unequipped.
    std::array<EventScript, ItemScriptCount> EventScripts;
};

// ---------------------------------------------------------------- fonts

struct FontGlyph {
    int16_t Code = 0;  // UTF-16 code
    // Left edge, top edge and size as fractions of the 256-pixel picture.
    float U = 0.0f;
    float V = 0.0f;
    float Width = 0.0f;
    float Height = 0.0f;

    bool operator==(const FontGlyph&) const = default;
};

struct Font : ResourceHeader {
    // The 256 x 256 glyph sheet.
    Graphic Picture;
    // The system font the editor drew the glyphs from.
    QString FaceName;
    int32_t Size = 0;  // points
    uint8_t Bold = 0;
    uint8_t Italic = 0;
    uint8_t Underline = 0;
    uint8_t Strikethrough = 0;
    // How the editor drew the glyphs: 0 "Bordered", 1 "Hollow", 2 "None".
    uint8_t Outlining = 0;
    // Sorted by Code, at least one entry.
    std::vector<FontGlyph> Glyphs;
    // In memory: glyph 0's height x 256, in pixels.
    int32_t LineHeight = 0;
    // Run time: the texture made from the picture.
    calvix::TextureHandle Texture = 0;
};

// ---------------------------------------------------------------- sounds

// 0 sample, 1 stream, 2 tracker music, 3 MIDI, 4 WMA.
enum SoundKind : uint8_t { SoundSample = 0, SoundStream = 1, SoundTracker = 2, SoundMidi = 3, SoundWma = 4 };

struct Sound : ResourceHeader {
    // The complete bytes of the sound file as imported.
    Bytes Data;
    // In memory: the file held no data.
    bool NoData = true;
    uint8_t Kind = SoundSample;
    // Copies of a sample that may play at once; 1 for music.
    int32_t MaxOverlap = 1;
    // 1: playback loops (also for a sound effect).
    uint8_t Loop = 0;
    // 1: placed in 3-D space when the game runs with 3-D sound.
    uint8_t Positional = 0;
    // Run time: the audio back-end's handle (0 none), the default frequency
    // of music, and the editor's end-of-song notification.
    int32_t Handle = 0;
    float DefaultFrequency = 0.0f;
    int32_t EndSync = 0;
};

// ---------------------------------------------------------------- input sets

inline constexpr int32_t PlayerCount = 4;

// One step of an input combination.
struct InputBinding {
    // Bit 0: Code names an InputControl; the low five bits are the device
    // kind, 256 act on release, 512 act on press.
    int32_t Kind = 0;
    // A device code, or for a named control its index in InputControls
    // (-1 none, -2 unresolved).
    int32_t Code = 0;
    UniqueId ControlId{};
    // Run time, per player: 0 idle, 1 held, 2 released.
    std::array<uint8_t, PlayerCount> States{};
    // Run time, per player: milliseconds the step has been idle or waiting.
    std::array<int32_t, PlayerCount> Timers{};
};

struct InputTrigger {
    EventScript Script;
    std::vector<InputBinding> Bindings;
};

struct InputSet : ResourceHeader {
    std::vector<InputTrigger> Triggers;
    // Per player 0 to 3: the set is enabled; stored only in saved games.
    std::array<uint8_t, PlayerCount> Enabled{};
    // Run time: the enabled byte of the player being evaluated.
    uint8_t Working = 0;
};

// ---------------------------------------------------------------- custom events

struct CustomEventParameter {
    QString Name;
    // Such as "ENUM:ITEMMAGIC" or "GATES:2;2;25".
    QString Type;
};

struct CustomEvent : ResourceHeader {
    // In memory: the symbol of "Custom." followed by the name.
    int32_t Symbol = 0;
    Graphic Icon;
    // The fixed number of result gates, 0 when a "GATES:" parameter gives it.
    int32_t Possibilities = 0;
    EventScript Script;
    std::vector<CustomEventParameter> Parameters;
};

// ---------------------------------------------------------------- actor templates

struct ActorTemplate : ResourceHeader {
    Graphic Icon;
    // "Allow changes in placed actors."
    uint8_t Changeable = 1;
    // "Can be placed on a map."
    uint8_t Placeable = 1;
    // "Place as parent's actor template."
    uint8_t Variant = 0;
    // Its template reference names the parent template.
    Actor BaseActor;
    Actor DefaultActor;
    // Run time: the inheritance of its parents has been applied to it.
    bool InheritanceApplied = false;

    // The template this one inherits from, -1 none.
    int32_t Parent() const { return BaseActor.TemplateIndex; }
};

// ---------------------------------------------------------------- legacy sets

// Only read, when the editor opens an old project, and converted into bodies.
struct VehicleSet : ResourceHeader {
    Graphic FirstGraphic;
    // The picture the vehicle's colour tints, and the one it does not.
    Graphic ColoredGraphic;
    Graphic UncoloredGraphic;
    // Drawn at the extension point (motor, propeller, turret).
    Graphic ExtensionGraphic;
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t Setting1 = 0;
    int32_t Setting2 = 0;
    // The motion settings 1 to 6, in the order of a body's vehicle settings.
    SpriteVehicleSettings Motion;
    int32_t ExtensionKind = 0;
    int32_t ExtensionX = 0;
    int32_t ExtensionY = 0;
    // The collision polygon in pixels from the picture's corner.
    std::vector<ShapePoint> CollisionPoints;
};

struct EnvironmentObject : ResourceHeader {
    calvix::Graphic Graphic;
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t Setting1 = 0;
    int32_t Setting2 = 0;
    // x1, y1, x2, y2 ordered, then 0 and the height.
    CollisionBox Box;
};

struct TurretSet : ResourceHeader {
    Graphic FirstGraphic;
    Graphic SecondGraphic;
    int32_t Width = 0;
    int32_t Height = 0;
    std::array<int32_t, 7> Settings{};
    // x1, y1, x2, y2 ordered, then 0 and the height.
    CollisionBox Box;
};

}  // namespace tk
