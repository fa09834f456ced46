/*
 * Builds the default records for actors, zones, fields and players, and brings the engine's state
 * back to a blank start. InitializeData is the entry: a full call rebuilds the defaults, and every
 * call resets script, world and session state, then empties or resizes Maps and blanks its first
 * slots. PlayingFlag and the host program decide how much is blanked and which editor helpers are
 * added. The order matters, since later steps fill records and maps that earlier ones clear.
 */
#include "engine/load/data_defaults.h"
#include "engine/load/read_context.h"

#include "engine/base/conversions.h"
#include "engine/base/settings.h"
#include "engine/formats/trigger_list.h"
#include "engine/language/builtin_symbols.h"
#include "engine/language/operator_precedence.h"
#include "engine/language/symbol_table.h"
#include "engine/load/session_port.h"
#include "engine/load/world_port.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"
#include "engine/model/script_state.h"

#include <cstdint>

namespace tk {

namespace {

Actor MakeActorDefaults() {
    Actor actor;
    // -1 means no sprite part. ApplyTemplateToActor replaces only -3, so these parts are not taken
    // from a template.
    actor.SpritePartIndex.fill(-1);
    actor.SpritePartId = {};
    actor.SpritePartColor = DefaultSpritePartColors;
    actor.Shadow = 1;
    actor.ShadowColor = 0x22000000;
    // Only the first statistic gets a value here. CoverStatistics extends the list when linking
    // adds to the others.
    actor.StatisticValues = {StatisticValue{10, 10}};
    actor.Speed = 0.2f;
    actor.ReverseSpeed = -0.15f;
    actor.Exits = 15;
    // A set of bits: 65 is 64 + 1. LinkActor may add 4, 16 and 32 for an old flying body, which
    // gives 117.
    actor.VehicleType = 65;  // land, auto-climb/strafe
    actor.ManualControl = 0;
    actor.VisualDistance = 640;
    actor.FieldOfView = QuarterPi;
    actor.TurningRange = TwoPi;
    actor.ScaleX = actor.ScaleY = actor.ScaleZ = 1.0f;
    actor.WeaponInterval = 1.0f;
    // With the none identifier, a lookup that finds no team leaves an index of 0 or more as it is,
    // so team 1 stands.
    actor.TeamIndex = 1;
    actor.TeamId = UniqueIdNone;
    actor.TemplateIndex = -1;
    actor.TemplateId = UniqueIdNone;
    // Taken from the template.
    actor.Interface = {-3, QStringLiteral("*"), {}};
    // Unlike -1, which stays "no icon", -3 is replaced by the template's icon in
    // ApplyTemplateToActor. Linking by identifier leaves both values alone.
    actor.ActionIconIndex = -3;
    actor.DeadActionIconIndex = -3;
    actor.Block = 1;
    actor.CanMove = 1;
    actor.Inventory.clear();
    actor.Route.clear();
    actor.Triggers.clear();
    actor.Variables.clear();
    actor.AttachedEffects.clear();
    // The one entry that stands for the actor's own graphic. Its effect index of -1 makes
    // LinkEffectInstances pass over it without resetting playback.
    EffectInstance appearance;
    appearance.EffectIndex = -1;
    appearance.Color = -1;
    appearance.Looping = 1;
    appearance.IsActorGraphic = 1;
    actor.Effects = {appearance};
    actor.KeyItemIndex = -1;
    actor.Child = -1;
    actor.InVehicle = -1;
    actor.InTurret = -1;
    actor.AIFocusActor = -1;
    actor.PlayerIndex = -1;
    actor.PartySlot = -1;
    actor.FollowActor = -1;
    actor.SpawnPointIndex = -1;
    actor.RemovalRequest = -1;
    actor.LastTouchedActor = -1;
    return actor;
}

// LinkActor gives this box to an actor whose body index names no sprite set. It is 24 units wide
// in x and in y, but y runs from -8 to 16, so its middle lies at y = 4 and not on the actor's
// position.
CollisionShape MakeDefaultCollisionShape() {
    CollisionShape shape;
    shape.x1 = -12;
    shape.y1 = -8;
    shape.x2 = 12;
    shape.y2 = 16;
    shape.z1 = 0;
    shape.z2 = 64;
    shape.points.clear();
    return shape;
}

Zone MakeZoneDefaults() {
    Zone zone;
    zone.Triggers.clear();
    zone.Destination = MapReference{};
    zone.DestinationX = 16;
    zone.DestinationY = 16;
    return zone;
}

InterfaceField MakeFieldDefaults() {
    InterfaceField field;
    field.Color1.fill(-1);
    // Colours are stored as signed 32-bit values: 0xFF909090 is above the signed range and needs
    // the cast, and the -1 above is the pattern 0xFFFFFFFF.
    field.Color2.fill(int32_t(0xFF909090u));
    field.ShadowColor.fill(0x22000000);
    field.Shadow = 1;
    field.Value = Variant(QStringLiteral("Field"));
    field.EffectIndex = -1;
    field.Associated = -1;
    field.Actions.clear();
    field.FocusMap = -1;
    field.FocusActor = -1;
    field.Tilt = QuarterPi;
    field.Distance = 1000.0f;
    field.Orbit = -HalfPi;
    field.RealTime = 1;
    field.PixelCursor = 0;
    field.CollectionOffsetY = 32;
    field.CollectionColumns = 1;
    return field;
}

Player MakePlayerDefaults() {
    Player player;
    player.MapIndex = -1;
    player.Party.clear();
    player.Inventory.clear();
    player.ResetMapIndex = -1;
    player.ControlledMember = -1;
    player.ActionTarget = -1;
    return player;
}

// The triggers the editor shows on every new actor and zone, with empty
// scripts.
void GiveEditorTriggers() {
    const EventScript empty;
    // These indices are filled in by InitializeSymbols, which InitializeData runs first for the
    // editor.
    const BuiltInSymbolTable& b = BuiltInSymbols;
    const ReadContext context = SessionReadContext();
    StoreTrigger(ActorDefaults.Triggers, empty, b.TriggerActorAction, true, {}, context);
    StoreTrigger(ActorDefaults.Triggers, empty, b.TriggerActorDamagedActor, true,
                 {Variant(QString()), Variant(QStringLiteral("1"))}, context);
    StoreTrigger(ActorDefaults.Triggers, empty, b.TriggerActorKilled, true, {}, context);
    StoreTrigger(ZoneDefaults.Triggers, empty, b.TriggerZoneActionAbove, true, {}, context);
    StoreTrigger(ZoneDefaults.Triggers, empty, b.TriggerZoneActionBeside, true, {}, context);
}

// A map or interface with no cells and no objects, and the settings a map
// file too old to store them gives.
void ResetMapSettings(GameMap& map) {
    // Upper bounds are inclusive, so -1 means no columns and no rows, while 0 would mean one.
    map.UpperX = -1;
    map.UpperY = -1;
    // A map without cells keeps no cell data: nothing may index a grid
    // sized for cells it no longer has.
    for (TileLayer& layer : map.TileLayers) {
        layer.SlotGrid.clear();
        layer.TileGrid.clear();
        layer.AutoTilePieces.clear();
    }
    map.CollisionGrid.clear();
    map.PathGrid.clear();
    map.HeightGrid.clear();

    map.BlockingBoxes.clear();
    map.Doors.clear();
    map.Actors.clear();
    LookupListsChanged();
    map.Lights.clear();
    map.Speakers.clear();
    map.Zones.clear();
    map.PickUps.clear();
    map.SpawnPoints.clear();
    map.Fields.clear();
    map.Bullets.clear();
    map.Variables.clear();
    map.Backgrounds.clear();
    map.Foregrounds.clear();
    // The buckets index the objects just dropped.
    map.BucketGrid = MapBucketGrid{};
    map.BucketGridMade = false;

    map.Music = -1;
    map.MusicId = UniqueIdNone;
    // The sun's colour is held in two forms that have to agree: -1 is 0xFFFFFFFF, four bytes of
    // 255, and the components below are four times 1.0.
    map.SunColor = -1;
    map.SunComponents = {1.0f, 1.0f, 1.0f, 1.0f};
    map.CancelField = -1;
    map.BackgroundColor1 = int32_t(0xFF000000u);
    map.BackgroundColor2 = int32_t(0xFF000000u);
    map.CloudEffects = {-1, -1, -1};
    map.CloudEffectIds = {};
    map.RainEffect = -1;
    map.RainEffectId = UniqueIdNone;
    map.SelectorSpeed = 0.01f;
    map.ViewMode = 0;
    map.ChangeMusic = 1;
    map.SelectorField = -1;
    map.SelectedField = -1;
}

// The editor's scratch map: one empty element in each of the lists its
// object engine copies through.
void GiveScratchElements(GameMap& map) {
    // These are plain elements, not copies of ActorDefaults or FieldDefaults. assign drops what a
    // list held, so each ends with exactly one.
    map.Actors.assign(1, Actor{});
    map.Doors.assign(1, Door{});
    map.PickUps.assign(1, PickUp{});
    map.Fields.assign(1, InterfaceField{});
}

}  // namespace

// A call without full keeps the default records and, while playing, the players; script, world,
// session and map state is reset either way.
void InitializeData(bool full) {
    const bool editor = CurrentHost == HostProgram::Editor;
    if (editor) InitializeSymbols();

    if (full) {
        Session().ClearMessageBoxes();
        DefaultCollisionShape = MakeDefaultCollisionShape();
        ActorDefaults = MakeActorDefaults();
        ZoneDefaults = MakeZoneDefaults();
        FieldDefaults = MakeFieldDefaults();
        PlayerDefaults = MakePlayerDefaults();
        // UniqueIdAny is a constant: sixteen 0xFF bytes from the start.
        FillOperatorPrecedence();
        // Comes after the defaults are rebuilt, which empties their trigger lists. Earlier, the
        // triggers would be lost.
        if (editor) GiveEditorTriggers();
    }

    // The call stack, the resume stack, the call-backs and the timed changes;
    // the menus, the message log and the loop's frame tick live above this
    // layer.
    ResetScriptState();
    World().ResetRunState();
    Session().ResetSessionState();

    if (PlayingFlag) {
        // An interface kind of 0 or more is an index into Maps, and the list is replaced below, so
        // an old index must not survive.
        GameSettings.LoadingInterface.Kind = -1;
        if (full) Players.clear();
        Maps = MapList();
    } else {
        // The list has to reach index 1 before GiveScratchElements writes to Maps[1].
        Maps.Resize(4);
    }

    // The editor blanks maps -1, 0, 1 and 2, other hosts only -1. The second loop condition stops
    // at the end of a shorter list.
    const int32_t lastReset = editor ? 2 : -1;
    for (int32_t i = -1; i <= lastReset && i <= Maps.UpperBound(); ++i) ResetMapSettings(Maps[i]);
    // Must follow the reset, which in the editor clears the same lists of map 1.
    if (!PlayingFlag) GiveScratchElements(Maps[1]);
    if (editor) {
        // A copy, so that FieldDefaults itself keeps its FocusMap of -1. It is stored after the
        // reset has cleared the fields of map -1.
        InterfaceField field = FieldDefaults;
        field.FocusMap = 0;
        Maps[-1].Fields.assign(1, field);
    }

    // Only a partial reset during play still has players to serve; a full one has just cleared
    // them. Each player gets the game's input set switched on and the others off: with two
    // players, three sets and index 1, six calls leave set 1 enabled for both.
    if (PlayingFlag && !full) {
        const int32_t gameInput = GameSettings.GameInput.Index;
        const int32_t lastSet = UpperBoundOf(InputSets);
        const int32_t lastPlayer = UpperBoundOf(Players);
        for (int32_t s = 0; s <= lastSet; ++s) {
            for (int32_t p = 0; p <= lastPlayer; ++p) World().EnableInputSet(p, s, s == gameInput);
        }
    }

    // The play time, saves, music lists, cursor effect, focus, pause and
    // game speed.
    ResetSessionValues();
}

}  // namespace tk
