// The records new maps, map objects, scripts and resources start from.

#include "editor/project/default_records.h"

#include "engine/formats/actor_template_file.h"
#include "engine/formats/custom_event_file.h"
#include "engine/formats/door_set_file.h"
#include "engine/formats/effect_file.h"
#include "engine/formats/font_file.h"
#include "engine/formats/input_set_file.h"
#include "engine/formats/item_file.h"
#include "engine/formats/map_file.h"
#include "engine/formats/sound_file.h"
#include "engine/formats/sprite_set_file.h"
#include "engine/formats/tile_set_file.h"
#include "engine/language/symbol_table.h"
#include "engine/model/resources.h"
#include "engine/render/drawing_state.h"
#include "engine/render/map_drawing.h"
#include "engine/session/globals.h"
#include "engine/world/frame_update.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <numbers>
#include <vector>

namespace tk {
namespace {

// One of each default record, as built or as read back from its file.
struct Records {
    // The order of these fields matters: Built fills the struct by position, so a record added
    // here needs its value at the same place there.
    EventScript script;
    GameMap map;
    Door door;
    Light light;
    Speaker speaker;
    PickUp pickUp;
    SpawnPoint spawnPoint;
    TileSet tileSet;
    SpriteSet spriteSet;
    DoorSet doorSet;
    TurretSet turretSet;
    Effect effect;
    Item item;
    Sound sound;
    Font font;
    InputSet inputSet;
    CustomEvent customEvent;
    ActorTemplate actorTemplate;
};

// Copies the global records as they are at the moment of the call. Later changes to the globals do
// not show in the result, so call it after BuildDefaultRecords.
Records Built() {
    return {DefaultScript,   DefaultMap,     DefaultDoor,        DefaultLight,    DefaultSpeaker,
            DefaultPickUp,   DefaultSpawnPoint, DefaultTileSet,  DefaultSpriteSet, DefaultDoorSet,
            DefaultTurretSet, DefaultEffect, DefaultItem,        DefaultSound,    DefaultFont,
            DefaultInputSet, DefaultCustomEvent, DefaultActorTemplate};
}

// Ten significant digits show any 32-bit integer in full, so colours compare exactly. A float
// keeps its rounding error at that length: 0.1f reads 0.1000000015, which is why expected values
// of float fields are written as floats too. Booleans come out as 1 and 0.
QString N(double value) { return QString::number(value, 'g', 10); }
// The quotes keep text apart from numbers and make an empty name visible in a failure.
QString N(const QString& text) { return u'"' + text + u'"'; }

// The one value every entry holds, or the entries themselves when they differ.
template <typename List>
QString All(const List& list) {
    // An empty list leaves no value and so returns "mixed: " with nothing after it. That matches
    // no expected number, so a list that should have entries cannot pass by having none.
    QStringList values;
    for (const auto& value : list) values << N(double(value));
    values.removeDuplicates();
    return values.size() == 1 ? values[0] : QStringLiteral("mixed: ") + values.join(u' ');
}

// Like All, for one value taken from each entry. The getter's result is turned into a double, so
// sizes, flags and numbers can all be compared in the same text form.
template <typename List, typename Get>
QString AllOf(const List& list, Get get) {
    std::vector<double> values;
    for (const auto& entry : list) values.push_back(double(get(entry)));
    return All(values);
}

// The getter takes the records as an argument instead of reading the globals. That lets the same
// table check the records just built and those read back from files.
struct Row {
    std::string record;
    std::string field;
    std::function<QString(const Records&)> get;
    QString expected;
    // The file of the record keeps the value.
    bool stored;
};

// The names are turned into text for the failure message, and the same names make the expression
// that reads the value, so the message cannot drift from what is checked. The expected value
// passes through the same N as the actual one.
#define TK_ROW(record, field, expected, stored) \
    Row { #record, #field, [](const Records& r) { return N(r.record.field); }, N(expected), stored }
// Passes only when all entries of the list agree and equal the expected value; entries that differ
// produce a "mixed:" text listing the distinct values.
#define TK_ALL(record, field, expected, stored) \
    Row { #record, #field "[*]", [](const Records& r) { return All(r.record.field); }, N(expected), stored }
// The size is cast to double to select the numeric form of N.
#define TK_SIZE(record, field, expected, stored)                                                      \
    Row {                                                                                             \
        #record, #field ".size()", [](const Records& r) { return N(double(r.record.field.size())); }, \
            N(expected), stored                                                                       \
    }
// The start node of the default script.
#define TK_NODE(field, expected) \
    Row { "script", "Nodes[0]." #field, [](const Records& r) { return N(StartNode(r).field); }, N(expected), false }
// One value of every element of a list.
#define TK_EACH(record, list, Element, field, expected)                                                     \
    Row {                                                                                                   \
        #record, #list "[*]." #field,                                                                       \
            [](const Records& r) { return AllOf(r.record.list, [](const Element& e) { return e.field; }); }, \
            N(expected), true                                                                               \
    }

// Rounded to float because the fields it is compared with are floats. At ten digits the double
// 6.283185307 and the float 6.283185482 differ, so an unrounded constant would fail.
constexpr float FullCircle = float(2.0 * std::numbers::pi);
// Alpha 0x22 over black. The value fits a positive 32-bit integer, so it needs no cast by way of
// int32_t.
const double ShadowBlack = double(0x22000000);
// Colours are kept in signed integers, so opaque black reads as -16777216. Without the cast the
// expected value would be 4278190080 and match nothing. For the same reason -1 in the table stands
// for 0xFFFFFFFF, opaque white.
const double OpaqueBlack = double(int32_t(0xFF000000u));

// The TK_NODE macro names this function before it is declared. That works because the macro is
// expanded only inside Table, further down.
const ScriptNode& StartNode(const Records& r) { return r.script.NodeClusters.at(0).Nodes.at(0); }

// Every value the records are given, and beside them the fields next to
// those values that stay blank, so that a value put one field off shows.
std::vector<Row> Table() {
    // The last argument decides whether a row is also checked after the trip through a file. Rows
    // with false are checked only on the built records: those of the script and the turret set,
    // which are not read back on their own, the IdEditable flags, and single fields such as
    // SavedStateA or SpawnActor. The TK_EACH rows carry true inside the macro.
    std::vector<Row> rows = {
        TK_SIZE(script, Statements, 0, false),
        TK_SIZE(script, StaticVariables, 0, false),
        TK_SIZE(script, LocalVariables, 0, false),
        TK_SIZE(script, Parameters, 0, false),
        TK_SIZE(script, NodeClusters, 1, false),
        Row{"script", "NodeClusters[0].Nodes.size()",
            [](const Records& r) { return N(double(r.script.NodeClusters.at(0).Nodes.size())); }, N(1), false},
        TK_NODE(Path, QStringLiteral("_Start")),
        TK_NODE(X, 0),
        TK_NODE(Y, 0),
        TK_NODE(Outputs.size(), 1),
        TK_NODE(Outputs.at(0), -1),
        TK_NODE(Arguments.size(), 0),
        TK_NODE(SubCluster, -1),
        TK_NODE(Tag, 0),

        TK_ROW(map, UpperX, -1, true),
        TK_ROW(map, UpperY, -1, true),
        TK_ROW(map, UpperZ, 0, true),
        TK_ALL(map, Boundaries, 1, true),
        TK_SIZE(map, BlockingBoxes, 0, true),
        TK_SIZE(map, Doors, 0, true),
        TK_SIZE(map, Actors, 0, true),
        TK_SIZE(map, Fields, 0, true),
        TK_ROW(map, ViewMode, 0, true),
        TK_ROW(map, SelectedField, -1, false),
        TK_ROW(map, SelectorField, -1, true),
        TK_ROW(map, SelectorOffsetY, 0, true),
        TK_ROW(map, SelectorSpeed, 0.1f, true),
        TK_ROW(map, SavedStateA, 0, false),
        TK_ROW(map, CancelField, -1, true),
        TK_SIZE(map, Bullets, 0, false),
        TK_ROW(map, CloudParticleUpper, -1, false),
        TK_ROW(map, RainParticleUpper, -1, false),
        TK_ROW(map, SunColor, 0, false),
        TK_ROW(map, Clouds, 0, true),
        TK_ROW(map, Rain, 0, true),
        TK_ROW(map, ChangeMusic, 1, true),
        TK_ROW(map, Music, -1, true),
        TK_ROW(map, Wind, 0, true),
        TK_ALL(map, CloudEffects, -1, true),
        TK_ROW(map, CloudSizeVariation, 0, true),
        TK_ROW(map, CloudMinOpacity, 255, true),
        TK_ROW(map, CloudMaxOpacity, 255, true),
        TK_ROW(map, CloudFlipHorizontal, 0, true),
        TK_ROW(map, RainEffect, -1, true),
        TK_ROW(map, RainMoveVariation, 0, true),
        TK_ROW(map, RainMinOpacity, 32, true),
        TK_ROW(map, RainMaxOpacity, 64, true),
        TK_ROW(map, FogOn, 0, true),
        TK_ROW(map, FogColor, -1, true),
        TK_ROW(map, FogStart, 1000, true),
        TK_ROW(map, FogEnd, 1600, true),
        TK_ROW(map, BackgroundColor1, OpaqueBlack, true),
        TK_ROW(map, BackgroundColor2, OpaqueBlack, true),
        TK_SIZE(map, Backgrounds, 0, true),
        TK_SIZE(map, Foregrounds, 0, true),
        TK_ROW(map, FreeCamera, 0, true),
        TK_SIZE(map, Variables, 0, true),

        // Without a door set in the game the first one is stored as none.
        TK_ROW(door, DoorSetIndex, 0, false),
        TK_ROW(door, TileX, 0, true),
        TK_ROW(door, DisableLighting, 0, true),
        TK_ROW(door, Color, -1, true),
        TK_ROW(door, Specular, 0, true),
        TK_ROW(door, Shadow, 1, true),
        TK_ROW(door, ShadowColor, ShadowBlack, true),
        TK_ROW(door, ShadowSpecular, 0, true),
        TK_ROW(door, OpenStyle, 1, true),
        TK_ROW(door, OpenAmount, 0, true),
        TK_ROW(door, NoDraw, 0, true),
        TK_ROW(door, KeyItemIndex, -1, true),
        TK_ROW(door, AutoCloseTime, 0, true),
        TK_ROW(door, Destination.Kind, -1, true),
        TK_ROW(door, DestinationX, 16, true),
        TK_ROW(door, DestinationY, 16, true),
        TK_ROW(door, DestinationZ, 0, true),

        TK_ROW(light, Z, 64, true),
        TK_ROW(light, Y, 0, true),
        TK_ROW(light, Radius, 100, true),
        TK_ROW(light, StartAngle, 0, true),
        TK_ROW(light, EndAngle, FullCircle, true),
        TK_ROW(light, On, 1, true),
        TK_ROW(light, Red, 255, true),
        TK_ROW(light, Green, 255, true),
        TK_ROW(light, Blue, 255, true),
        TK_ALL(light, Amplitudes, 255, true),
        TK_ROW(light, Amplitude, 1.0f, false),
        TK_ROW(light, TimeSpan, 10000, true),
        TK_ROW(light, Sharpness, 0, true),
        TK_ROW(light, Dark, 0, true),

        TK_ROW(speaker, Z, 64, true),
        TK_ROW(speaker, On, 1, true),
        TK_ROW(speaker, Radius, 1024, true),
        TK_ROW(speaker, StartAngle, 0, true),
        TK_ROW(speaker, EndAngle, FullCircle, true),
        TK_ROW(speaker, SoundIndex, -1, true),
        TK_ALL(speaker, Amplitudes, 255, true),
        TK_ROW(speaker, TimeSpan, 10000, true),
        TK_ROW(speaker, Sharpness, 0.8f, true),

        TK_ROW(pickUp, Flag, 0, true),
        TK_ROW(pickUp, NoDraw, 0, true),
        TK_ROW(pickUp, DisableLighting, 1, true),
        TK_ROW(pickUp, Color, -1, true),
        TK_ROW(pickUp, Specular, 0, true),
        TK_ROW(pickUp, Shadow, 1, true),
        TK_ROW(pickUp, ShadowColor, ShadowBlack, true),
        TK_ROW(pickUp, ReturnTime, 50000, true),
        TK_ROW(pickUp, Rewards[0].ItemIndex, -1, true),
        TK_ROW(pickUp, Rewards[0].Count, 1, true),
        TK_ROW(pickUp, Rewards[1].ItemIndex, -1, true),
        TK_ROW(pickUp, Rewards[1].Count, 0, true),
        TK_ROW(pickUp, Money, 0, true),
        TK_ROW(pickUp, EffectIndex, -1, true),

        TK_ROW(spawnPoint, Paused, 0, true),
        TK_ROW(spawnPoint, InitialDelay, 1000, true),
        TK_ROW(spawnPoint, Interval, 3000, true),
        TK_ROW(spawnPoint, TickLimit, 0, true),
        TK_ROW(spawnPoint, MaxSimultaneous, 1, true),
        TK_ROW(spawnPoint, PlayerDistance, 0, true),
        TK_ROW(spawnPoint, SpawnActor, -1, false),

        TK_ROW(tileSet, Name, QStringLiteral("Tile-Set"), true),
        TK_ROW(tileSet, DisplayName, QStringLiteral("Tile-Set"), true),
        TK_ROW(tileSet, IdEditable, 1, false),
        TK_SIZE(tileSet, Tiles, 64, true),
        TK_EACH(tileSet, Tiles, Tile, TerraformationGraphics.size(), 0),
        TK_EACH(tileSet, Tiles, Tile, AnimationFrames.size(), 0),
        TK_EACH(tileSet, Tiles, Tile, AnimationDuration, 0),
        TK_EACH(tileSet, Tiles, Tile, RoofSet, -1),
        TK_EACH(tileSet, Tiles, Tile, RoofTile, 0),

        TK_ROW(spriteSet, Name, QStringLiteral("Sprite"), true),
        TK_ROW(spriteSet, DisplayName, QStringLiteral("Sprite"), true),
        TK_ROW(spriteSet, IdEditable, 1, false),
        TK_ROW(spriteSet, ShadowDistance, 32, true),
        TK_ALL(spriteSet, DefaultParts, -1, true),
        TK_ALL(spriteSet, DefaultPartColors, -1, true),
        TK_SIZE(spriteSet, Poses, 14, true),
        TK_EACH(spriteSet, Poses, SpritePose, FrameCount, 8),
        TK_EACH(spriteSet, Poses, SpritePose, FrameDuration, 100),
        TK_EACH(spriteSet, Poses, SpritePose, FrameWidth, 32),
        TK_EACH(spriteSet, Poses, SpritePose, FrameHeight, 64),
        TK_EACH(spriteSet, Poses, SpritePose, MirrorMask, 0),
        TK_ROW(spriteSet, Collision.x1, -12, true),
        TK_ROW(spriteSet, Collision.y1, -8, true),
        TK_ROW(spriteSet, Collision.x2, 12, true),
        TK_ROW(spriteSet, Collision.y2, 16, true),
        TK_ROW(spriteSet, Collision.z1, 0, true),
        TK_ROW(spriteSet, Collision.z2, 64, true),
        TK_SIZE(spriteSet, Collision.points, 0, true),
        TK_ROW(spriteSet, Collision.polygonHeight, 64, true),

        TK_ROW(doorSet, Name, QStringLiteral("Door"), true),
        TK_ROW(doorSet, DisplayName, QString(), false),
        TK_ROW(doorSet, IdEditable, 0, false),
        TK_ROW(turretSet, Name, QStringLiteral("Turret/Camera"), false),
        TK_ROW(turretSet, DisplayName, QString(), false),
        TK_ROW(turretSet, IdEditable, 0, false),

        TK_ROW(effect, Name, QStringLiteral("Effect"), true),
        TK_ROW(effect, DisplayName, QStringLiteral("Effect"), true),
        TK_ROW(effect, IdEditable, 1, false),
        TK_SIZE(effect, Sequence, 0, true),
        TK_ROW(effect, SequenceFrameDuration, 100, true),
        TK_SIZE(effect, Graphics, 1, true),
        TK_ROW(effect, Graphics[0].Width, 32, true),
        TK_ROW(effect, Graphics[0].Height, 32, true),
        TK_ROW(effect, Graphics[0].TilesPerRow, 1, true),
        TK_ROW(effect, Graphics[0].TilesPerColumn, 1, true),
        TK_ROW(effect, Graphics[0].FrameCount, 1, true),
        TK_ROW(effect, Graphics[0].FrameDuration, 0, true),
        TK_ROW(effect, Graphics[0].Mode, 0, true),
        TK_ALL(effect, Graphics[0].ParticleLifetime, 1000, true),
        TK_ALL(effect, Graphics[0].EmissionInterval, 50, true),
        TK_ALL(effect, Graphics[0].StartSize, 1.0f, true),
        TK_ALL(effect, Graphics[0].SizeChange, 0, true),
        TK_ALL(effect, Graphics[0].StartColors, -1, true),
        TK_ALL(effect, Graphics[0].EndColors, -1, true),
        TK_ROW(effect, Graphics[0].RelativeToSource, 1, true),

        TK_ROW(item, Name, QStringLiteral("Item"), true),
        TK_ROW(item, DisplayName, QStringLiteral("Item"), true),
        TK_ROW(item, IdEditable, 1, false),
        TK_ROW(item, UseSound.Index, -1, true),
        TK_ROW(item, TargetSound.Index, -1, true),
        TK_ROW(item, UseEffect.Index, -1, true),
        TK_ROW(item, TargetEffect.Index, -1, true),
        TK_ROW(item, ResultSound.Index, -1, true),
        TK_ROW(item, ResultEffect.Index, -1, true),
        TK_ROW(item, HoldingFramesHeight, 0, true),
        TK_ROW(item, PickUpSize, 48, true),
        TK_ROW(item, HoldingFramesUnlit, 0, true),
        TK_ROW(item, ProjectileCount, 0, true),
        TK_ROW(item, ProjectileSpeed, 0.1f, true),
        TK_ROW(item, ProjectileEffect.Index, -1, true),
        TK_ROW(item, ProjectileRange, 300, true),
        TK_ROW(item, AmmunitionItem.Index, -1, true),
        TK_ROW(item, AttractionDistance, 0, true),
        TK_ROW(item, AmmunitionPerUse, 1, true),
        TK_ROW(item, ClipSize, 0, true),
        TK_ROW(item, ReloadTime, 1, true),
        TK_ROW(item, ReloadSound.Index, -1, true),
        TK_ROW(item, EmptySound.Index, -1, true),
        TK_ROW(item, VerticalSpeed, 0, true),
        TK_ROW(item, SlashWidth, 0, true),
        TK_ROW(item, Accuracy, 1.0f, true),
        TK_ROW(item, UseTime, 1, true),
        TK_ROW(item, DamageInterval, 0, true),
        TK_ROW(item, EquipmentArea.Index, -1, true),
        TK_ALL(item, ClothingColors, -1, true),
        TK_ROW(item, Usage, 78, true),
        TK_ROW(item, TargetStatsMode, 1, true),

        TK_ROW(sound, Name, QStringLiteral("Sound"), true),
        TK_ROW(sound, DisplayName, QStringLiteral("Sound"), true),
        TK_ROW(sound, IdEditable, 1, false),
        TK_ROW(sound, NoData, 1, true),
        TK_ROW(sound, Kind, 0, true),
        TK_ROW(sound, MaxOverlap, 3, true),
        TK_ROW(sound, Loop, 0, true),
        TK_ROW(sound, Positional, 1, true),

        TK_ROW(font, Name, QStringLiteral("Font"), true),
        TK_ROW(font, DisplayName, QString(), false),
        TK_ROW(font, IdEditable, 0, false),
        TK_ROW(font, FaceName, QStringLiteral("Arial"), true),
        TK_ROW(font, Size, 16, true),
        TK_ROW(font, Bold, 0, true),

        TK_ROW(inputSet, Name, QStringLiteral("Input Set"), true),
        TK_ROW(inputSet, DisplayName, QStringLiteral("Input Set"), true),
        TK_ROW(inputSet, IdEditable, 1, false),
        TK_SIZE(inputSet, Triggers, 0, true),

        TK_ROW(customEvent, Name, QStringLiteral("Event"), true),
        TK_ROW(customEvent, DisplayName, QStringLiteral("Event"), true),
        TK_ROW(customEvent, IdEditable, 1, false),
        TK_SIZE(customEvent, Parameters, 0, true),
        TK_ROW(customEvent, Possibilities, 0, true),

        TK_ROW(actorTemplate, Name, QStringLiteral("Template"), true),
        TK_ROW(actorTemplate, DisplayName, QStringLiteral("Template"), true),
        TK_ROW(actorTemplate, IdEditable, 1, false),
        TK_ROW(actorTemplate, Changeable, 0, true),
        TK_ROW(actorTemplate, Placeable, 1, true),
        TK_ROW(actorTemplate, Variant, 0, true),
    };
    // The layer a held item is drawn on, by direction (0 west, clockwise).
    const int layers[DirectionCount] = {9, 0, 0, 0, 9, 11, 11, 11};
    // These rows are made in a loop because the expected layer depends on the direction:
    // directions 1 to 3 have 0, directions 0 and 4 have 9, and 5 to 7 have 11. The table's macros
    // cannot express that.
    for (size_t d = 0; d < size_t(DirectionCount); ++d) {
        const std::string direction = "Poses[*].Directions[" + std::to_string(d) + "].";
        // The direction is captured by value. The row is called long after this loop has ended,
        // when a reference to d would no longer be valid.
        rows.push_back(Row{"spriteSet", direction + "Frames[*].HoldingPoints[*].Layer",
                           [d](const Records& r) {
                               // Gathers the layer of each holding point in this direction over
                               // all poses and frames. One point left at another layer turns the
                               // result into a "mixed:" text.
                               std::vector<int32_t> values;
                               for (const SpritePose& pose : r.spriteSet.Poses)
                                   for (const SpriteFrame& frame : pose.Directions[d].Frames)
                                       for (const FramePoint& point : frame.HoldingPoints)
                                           values.push_back(point.Layer);
                               return All(values);
                           },
                           N(layers[d]), true});
        // Checks the number of frames really present in each pose, while the FrameCount row in the
        // table checks only the number the pose states. The two have to agree at 8.
        rows.push_back(Row{"spriteSet", direction + "Frames.size()",
                           [d](const Records& r) {
                               return AllOf(r.spriteSet.Poses,
                                            [d](const SpritePose& p) { return p.Directions[d].Frames.size(); });
                           },
                           N(8), true});
        // The counterpart of the layer row. It collects the remaining values of the holding points
        // together with the extension point's layer, and all of them must be 0, so a layer written
        // into a neighbouring field, such as Side, shows up here.
        rows.push_back(Row{"spriteSet", direction + "Frames[*]: every other point value",
                           [d](const Records& r) {
                               std::vector<double> values;
                               for (const SpritePose& pose : r.spriteSet.Poses)
                                   for (const SpriteFrame& frame : pose.Directions[d].Frames) {
                                       for (const FramePoint& point : frame.HoldingPoints)
                                           values.insert(values.end(), {double(point.X), double(point.Side),
                                                                        double(point.Y), double(point.Angle)});
                                       // Taken once per frame, outside the loop over the holding
                                       // points, since a frame has one extension point.
                                       values.push_back(frame.ExtensionPoint.Layer);
                                   }
                               return All(values);
                           },
                           N(0), true});
    }
    return rows;
}

// Goes through all rows even after a failure, because EXPECT_EQ does not stop the test, so one run
// lists each wrong field. The source tells which set of records was being checked.
void ExpectTable(const Records& records, bool storedOnly, const char* source) {
    for (const Row& row : Table()) {
        if (storedOnly && !row.stored) continue;
        // Compared as standard strings so that a failure prints readable text.
        EXPECT_EQ(row.get(records).toStdString(), row.expected.toStdString())
            << source << ": " << row.record << "." << row.field;
    }
}

// The graph and lists of a script, for comparing two of them.
QString Describe(const EventScript& script) {
    // For the lists only the number of entries goes into the text. Two scripts with different
    // statements but equally many look the same here, so tests that use it have to add or remove
    // entries to be noticed.
    QString text = QStringLiteral("statements %1 static %2 local %3 parameters %4 list %5")
                       .arg(script.Statements.size())
                       .arg(script.StaticVariables.size())
                       .arg(script.LocalVariables.size())
                       .arg(script.Parameters.size())
                       .arg(int(script.HasClusterList));
    for (const NodeCluster& cluster : script.NodeClusters) {
        text += QStringLiteral(" | cluster text %1:").arg(int(cluster.ShownAsText));
        for (const ScriptNode& node : cluster.Nodes) {
            text += QStringLiteral(" %1 (%2, %3) tag %4 sub %5 outputs")
                        .arg(node.Path)
                        .arg(node.X)
                        .arg(node.Y)
                        .arg(node.Tag)
                        .arg(node.SubCluster);
            // The outputs are written one by one, so a changed target shows even when their number
            // stays the same.
            for (int32_t output : node.Outputs) text += u' ' + QString::number(output);
            text += QStringLiteral(" arguments ") + QString::number(node.Arguments.size());
        }
    }
    return text;
}

// The default records have a reset of their own beside the session's, so both are called, before
// and after each test. The tests overwrite the records freely and would otherwise hand their
// changes to the next one.
class DefaultRecordsTest : public ::testing::Test {
protected:
    void SetUp() override { ResetAll(); }
    void TearDown() override { ResetAll(); }
    static void ResetAll() {
        SessionGlobals::ResetAll();
        DefaultRecordGlobals::Reset();
    }
};

TEST_F(DefaultRecordsTest, EveryRecordCarriesItsValuesAndLeavesTheRestBlank) {
    BuildDefaultRecords();
    // All rows apply here, including those that no file keeps.
    ExpectTable(Built(), false, "built");
}

TEST_F(DefaultRecordsTest, RecordsAreBlankUntilBuilt) {
    // Checks the state the fixture's reset leaves: no build has run yet in this test.
    EXPECT_TRUE(DefaultScript.NodeClusters.empty());
    EXPECT_TRUE(DefaultSpriteSet.Poses.empty());
    EXPECT_TRUE(DefaultItem.Name.isEmpty());
    // Builds first so that the reset on the next line has something to clear. The checks below
    // would prove little on records that were blank all along.
    BuildDefaultRecords();
    DefaultRecordGlobals::Reset();
    EXPECT_TRUE(DefaultScript.NodeClusters.empty());
    EXPECT_TRUE(CurrentScript.NodeClusters.empty());
    EXPECT_TRUE(DefaultSpriteSet.Poses.empty());
    EXPECT_TRUE(DefaultEffect.Graphics.empty());
    EXPECT_TRUE(DefaultItem.Name.isEmpty());
    // Building gives the boundaries 1 and the light a radius of 100, so the zeros here come from
    // the reset.
    EXPECT_EQ(DefaultMap.Boundaries[0], 0);
    EXPECT_EQ(DefaultLight.Radius, 0);
}

// The full stored form of an actor, run-time state included.
Bytes ActorBytes(const Actor& actor) {
    // The actors are compared through their stored bytes, so a difference in any field that is
    // written counts, without listing the fields here.
    ByteStream stream;
    WriteActor(actor, stream, true);
    stream.Trim();
    return stream.buffer;
}

TEST_F(DefaultRecordsTest, TheTemplatesActorsAreTheDefaultActor) {
    // Gives the default actor values a blank one does not have. They must be set before the build,
    // which copies the actor as it is at that moment.
    ActorDefaults.Speed = 0.7f;
    ActorDefaults.Exits = 3;
    // Taken before the build, so a build that altered ActorDefaults itself could not pass by
    // altering the copies in the same way.
    const Bytes expected = ActorBytes(ActorDefaults);
    BuildDefaultRecords();
    EXPECT_EQ(ActorBytes(DefaultActorTemplate.BaseActor), expected);
    EXPECT_EQ(ActorBytes(DefaultActorTemplate.DefaultActor), expected);
    // Guards the two checks above. If a blank actor had the same bytes, they would also pass for
    // templates that were never given the default actor.
    EXPECT_NE(ActorBytes(Actor{}), expected) << "the actors come from the default actor";
}

TEST_F(DefaultRecordsTest, CurrentScriptAndTheCustomEventsScriptAreCopiesOfTheDefaultScript) {
    BuildDefaultRecords();
    // Kept as text, so it remains the original state while the scripts are changed below.
    const QString pattern = Describe(DefaultScript);
    EXPECT_EQ(Describe(CurrentScript).toStdString(), pattern.toStdString());
    EXPECT_EQ(Describe(DefaultCustomEvent.Script).toStdString(), pattern.toStdString());

    // Changes the copy at several depths: a field of a node, an entry in a node's list, and two
    // lists of the script itself. If any of these were shared between the scripts, the other two
    // descriptions would change with it.
    CurrentScript.NodeClusters[0].Nodes[0].X = 40;
    CurrentScript.NodeClusters[0].Nodes[0].Outputs[0] = 3;
    // Statements are changed through Edit, unlike the other lists. The added entry raises the
    // count in the description, which must stay 0 for the other two scripts.
    CurrentScript.Statements.Edit().push_back(ScriptStatement{});
    CurrentScript.LocalVariables.push_back(ScriptVariable{});
    EXPECT_EQ(Describe(DefaultScript).toStdString(), pattern.toStdString());
    EXPECT_EQ(Describe(DefaultCustomEvent.Script).toStdString(), pattern.toStdString());

    // Now the other way round: a later change to the default script must not reach copies that
    // were made from it earlier.
    DefaultScript.NodeClusters[0].Nodes[0].Y = 7;
    EXPECT_EQ(CurrentScript.NodeClusters[0].Nodes[0].Y, 0);
    EXPECT_EQ(DefaultCustomEvent.Script.NodeClusters[0].Nodes[0].Y, 0);
}

TEST_F(DefaultRecordsTest, BuildingAgainGivesTheSameRecords) {
    BuildDefaultRecords();
    // The files of three records, kept from the first build. They cover stored fields that the
    // table does not list, so the comparison after the second build reaches further than the table
    // does.
    const Bytes sprite = BuildSpriteSetFile(DefaultSpriteSet, nullptr, 0);
    const Bytes item = BuildItemFile(DefaultItem);
    const Bytes map = BuildMapFile(DefaultMap);
    // Whatever the session did to them meanwhile.
    DefaultSpriteSet.Poses.resize(20);
    // Damages a list deep inside a record. A second build that only reset the outer fields, or
    // only cut the poses back to 14, would leave this direction without frames.
    DefaultSpriteSet.Poses[0].Directions[3].Frames.clear();
    DefaultItem.Usage = 5;
    DefaultMap.FogStart = 3;
    DefaultMap.Doors.push_back(DefaultDoor);
    // With a second entry added here and in the script's clusters, a build that appended to the
    // existing lists instead of replacing them would end with more than the one entry the table
    // expects.
    DefaultEffect.Graphics.push_back({});
    DefaultScript.NodeClusters.push_back({});
    CurrentScript.NodeClusters.clear();
    // Tile 63 is the last of the 64, so the rebuild has to reach the end of the list; the table
    // expects a RoofSet of -1 for each tile.
    DefaultTileSet.Tiles[63].RoofSet = 2;

    // No reset comes before this call. Building has to give the full result on its own, whatever
    // state the records are in.
    BuildDefaultRecords();
    ExpectTable(Built(), false, "built again");
    EXPECT_EQ(BuildSpriteSetFile(DefaultSpriteSet, nullptr, 0), sprite);
    EXPECT_EQ(BuildItemFile(DefaultItem), item);
    EXPECT_EQ(BuildMapFile(DefaultMap), map);
    // The current script was emptied above and has to be a copy of the default script again.
    EXPECT_EQ(Describe(CurrentScript).toStdString(), Describe(DefaultScript).toStdString());
}

// Writes the record, reads the file back and writes that again: the two
// files must be the same bytes. Returns what was read.
template <typename Record, typename Build, typename Read>
Record RoundTrip(const char* kind, const Record& record, Build build, Read read) {
    // The build and read functions are passed in because their signatures differ from one kind of
    // file to the next; the callers wrap them to take the record, or the bytes, alone.
    const Bytes first = build(record);
    Record back = read(first);
    // Equal bytes show that reading and writing agree with each other, but not that a value was
    // kept: a field the writer leaves out is missing from both files. The caller therefore runs
    // the table on the returned record as well.
    EXPECT_EQ(build(back), first) << kind;
    return back;
}

TEST_F(DefaultRecordsTest, EveryRecordSurvivesItsFile) {
    BuildDefaultRecords();
    // Starts from the built records so that those without a trip of their own, the script and the
    // turret set, are still filled when the table reads them. Each other record is replaced below
    // by what its file gave back.
    Records back = Built();

    // The map objects travel in a map.
    GameMap map = DefaultMap;
    // A copy of the default map gets one of each object, since these objects have no files of
    // their own and can only be stored as part of a map.
    map.Doors = {DefaultDoor};
    map.Lights = {DefaultLight};
    map.Speakers = {DefaultSpeaker};
    map.PickUps = {DefaultPickUp};
    map.SpawnPoints = {DefaultSpawnPoint};
    GameMap read = RoundTrip("map", map, [](const GameMap& m) { return BuildMapFile(m); },
                             [](const Bytes& bytes) { return ReadMapFile(bytes, QStringLiteral("Default.qmp")); });
    // These stop the test when an object got lost, before index 0 of an empty list would be read
    // below.
    ASSERT_EQ(read.Doors.size(), 1u);
    ASSERT_EQ(read.Lights.size(), 1u);
    ASSERT_EQ(read.Speakers.size(), 1u);
    ASSERT_EQ(read.PickUps.size(), 1u);
    ASSERT_EQ(read.SpawnPoints.size(), 1u);
    back.door = read.Doors[0];
    back.light = read.Lights[0];
    back.speaker = read.Speakers[0];
    back.pickUp = read.PickUps[0];
    back.spawnPoint = read.SpawnPoints[0];
    // The default map makes a second trip without objects. The table expects its lists to be
    // empty, so the map filled above cannot stand in for it.
    back.map = RoundTrip("empty map", DefaultMap, [](const GameMap& m) { return BuildMapFile(m); },
                         [](const Bytes& bytes) { return ReadMapFile(bytes, QStringLiteral("Default.qmp")); });

    // The tile set and sprite set readers return a larger result, from which only the set is
    // needed.
    back.tileSet = RoundTrip("tile set", DefaultTileSet, [](const TileSet& s) { return BuildTileSetFile(s, 0); },
                             [](const Bytes& bytes) { return ReadTileSetRecord(bytes, 0).set; });
    back.spriteSet = RoundTrip("sprite set", DefaultSpriteSet,
                               [](const SpriteSet& s) { return BuildSpriteSetFile(s, nullptr, 0); },
                               [](const Bytes& bytes) { return ReadSpriteSetRecord(bytes, 0).set; });
    back.doorSet = RoundTrip("door set", DefaultDoorSet, [](const DoorSet& s) { return BuildDoorSetFile(s); },
                             [](const Bytes& bytes) { return ReadDoorSetRecord(bytes); });
    back.effect = RoundTrip("effect", DefaultEffect, [](const Effect& e) { return BuildEffectFile(e); },
                            [](const Bytes& bytes) { return ReadEffectRecord(bytes); });
    back.item = RoundTrip("item", DefaultItem, [](const Item& i) { return BuildItemFile(i); },
                          [](const Bytes& bytes) { return ReadItemRecord(bytes); });
    back.sound = RoundTrip("sound", DefaultSound, [](const Sound& s) { return BuildSoundFile(s); },
                           [](const Bytes& bytes) { return ReadSoundRecord(bytes); });
    // A font file holds at least one glyph, which the font panel draws
    // before the first save.
    Font font = DefaultFont;
    // The fractions are powers of two, which a float holds exactly, so they cannot cause a
    // rounding difference between the two files.
    font.Glyphs = {FontGlyph{32, 0.25f, 0.5f, 0.125f, 0.0625f}};
    back.font = RoundTrip("font", font, [](const Font& f) { return BuildFontFile(f); },
                          [](const Bytes& bytes) { return ReadFontRecord(bytes); });
    back.inputSet = RoundTrip("input set", DefaultInputSet, [](const InputSet& s) { return BuildInputSetFile(s); },
                              [](const Bytes& bytes) { return ReadInputSetRecord(bytes); });
    back.customEvent = RoundTrip("custom event", DefaultCustomEvent,
                                 [](const CustomEvent& e) { return BuildCustomEventFile(e); },
                                 [](const Bytes& bytes) { return ReadCustomEventRecord(bytes); });
    back.actorTemplate = RoundTrip("actor template", DefaultActorTemplate,
                                   [](const ActorTemplate& t) { return BuildActorTemplateFile(t); },
                                   [](const Bytes& bytes) { return ReadActorTemplateRecord(bytes); });
    // Only rows marked as stored are checked, since the others describe values that a file does
    // not bring back.
    ExpectTable(back, true, "read back");
}

TEST_F(DefaultRecordsTest, MapsHoldTheGlobalMapAndTwoBlankMapsWithTheScratchLayers) {
    // An old map with a name and non-zero boundaries, so that any map left over from before the
    // build is recognised by either.
    GameMap old;
    old.Name = QStringLiteral("Old");
    old.Boundaries.fill(1);
    // Five maps are more than the build leaves, so the list has to shrink and not just have its
    // first entries replaced.
    Maps = MapList(std::vector<GameMap>(5, old));
    BuildDefaultRecords();
    // The highest index is 1. Together with -1, the place of the global map, the list then holds
    // three maps.
    ASSERT_EQ(Maps.UpperBound(), 1);
    for (int32_t index : {-1, 0}) {
        EXPECT_TRUE(Maps[index].Name.isEmpty()) << index;
        // These maps are blank and not copies of DefaultMap, whose boundaries would be 1.
        EXPECT_EQ(Maps[index].Boundaries[0], 0) << index;
        // Index -1 and 0 have no layer data at all, in contrast to the scratch map checked below.
        for (const TileLayer& layer : Maps[index].TileLayers) {
            EXPECT_TRUE(layer.Slots.empty()) << index;
            EXPECT_TRUE(layer.SlotGrid.empty()) << index;
        }
    }
    const GameMap& scratch = Maps[1];
    EXPECT_TRUE(scratch.Name.isEmpty());
    // An upper index of -1 means no tiles in that direction, although the layers below do have one
    // cell.
    EXPECT_EQ(scratch.UpperX, -1);
    EXPECT_EQ(scratch.UpperY, -1);
    EXPECT_EQ(scratch.Boundaries[0], 0) << "blank but for its layers";
    for (const TileLayer& layer : scratch.TileLayers) {
        // The scratch layers are not empty: there are two slot entries, both 0, and one cell in
        // each grid, while SlotCount still says that no slot is in use.
        EXPECT_EQ(layer.Slots, (std::vector<int32_t>{0, 0}));
        EXPECT_EQ(layer.SlotCount, 0);
        EXPECT_EQ(layer.SlotGrid.size(), 1u);
        EXPECT_EQ(layer.TileGrid.size(), 1u);
        EXPECT_TRUE(layer.AutoTilePieces.empty());
    }
}

TEST_F(DefaultRecordsTest, DrawingSettingsAreTurnedOnAndTheZoomIsOne) {
    // Each setting first gets a value other than the one expected, so the test cannot pass on what
    // the session reset left behind.
    DetailTranslucent = false;
    DetailShade = false;
    DetailSpecular = false;
    TextInterval = 7;
    // Building the records also puts the view back to a zoom of 1, so a build in the middle of a
    // session discards the current zoom.
    ViewZoom = 2.5f;
    BuildDefaultRecords();
    EXPECT_TRUE(DetailTranslucent);
    EXPECT_TRUE(DetailShade);
    EXPECT_TRUE(DetailSpecular);
    EXPECT_EQ(TextInterval, 1);
    EXPECT_EQ(ViewZoom, 1.0f);
}

TEST_F(DefaultRecordsTest, TheEmptyNameIsSymbolZero) {
    // Another name is interned first. It must not receive 0 even though the empty name may not
    // have been asked for yet; that number belongs to the empty name whatever the order of the
    // calls.
    const int32_t other = InternSymbol(u"DefaultRecordsTest.Name");
    EXPECT_NE(other, 0);
    EXPECT_EQ(InternEmptySymbol(), 0);
    EXPECT_EQ(InternEmptySymbol(), 0) << "interned once";
    EXPECT_TRUE(SymbolName(0).isEmpty());
    // A default-constructed view is null, not just empty. Looking it up has to find the same
    // symbol 0 as the empty name.
    EXPECT_EQ(Symbols.Find(QStringView()), 0);
}

}  // namespace
}  // namespace tk
