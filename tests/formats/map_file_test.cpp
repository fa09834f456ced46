// Golden bytes of a whole map in both forms, built value by value from the
// documented layouts, and the map file on disk.

#include "engine/language/symbol_table.h"
#include "engine/base/settings.h"
#include "engine/model/game_map.h"
#include "engine/formats/map_file.h"
#include "map_test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tk {
namespace {

using testing::ByteBuilder;
using testing::Filled;
using testing::SameLayout;

// Builds one small map in memory and, separately, the exact bytes it must be stored as, then
// writes the map and compares the two. TestMap supplies the input and the Expected functions the
// layout, joined by ExpectedMap from header, settings and objects. The flag called full selects
// the saved-game form, which adds run-time fields and the bullets to the project form. A value
// changed in TestMap therefore has to be changed in the matching Expected function as well. The
// last tests do the same through a file on disk.
const UniqueId MapId = Filled(0x01);
// Identifiers are filled with a byte of their own, so a reference written into the wrong field, or
// resolved against the wrong list, cannot match by chance.
const UniqueId TileSet0 = Filled(0x11);
const UniqueId Sprite0 = Filled(0x21);
const UniqueId Effect0 = Filled(0x31), Effect1 = Filled(0x32);
const UniqueId Sound0 = Filled(0x41);
const UniqueId DoorSet0 = Filled(0x51);
const UniqueId Item0 = Filled(0x61), Item1 = Filled(0x62);
const UniqueId Font0 = Filled(0x71);
const UniqueId Team1 = Filled(0x82);
const UniqueId Template0 = Filled(0x91), Template1 = Filled(0x92);
const UniqueId Statistic0 = Filled(0xA1), Statistic1 = Filled(0xA2);
const UniqueId Area0 = Filled(0xB1);
// Identifiers kept by references that were not found when read.
UniqueId Kept(uint8_t n) { return Filled(uint8_t(0xC0 + n)); }

// The identifier written for an index of -3, where the value is left to the template. NoneId is
// written for -1 and also for an index beyond the end of its list.
const UniqueId AnyId = Filled(0xFF);
const UniqueId NoneId{};

EventScript Script(const QString& text) {
    EventScript script;
    script.Text = text;
    script.NodeClusters.resize(1);  // one cluster without nodes: written as it is
    return script;
}

// The block of a script made by Script(text), in the project or saved-game form.
void ExpectScript(ByteBuilder& b, const QString& text, bool full, const std::string& name) {
    b.Push(name);
    b.Text(text, "Text");
    b.Long(100014, "block version");
    b.Text({}, "ConditionPrefix");
    b.Text({}, "ConditionSuffix");
    // Only the project form keeps the node clusters. The script has one cluster, upper bound 0,
    // and that cluster has no nodes, upper bound -1.
    if (!full) {
        b.Long(0, "cluster upper bound");
        b.Long(-1, "node upper bound");
    }
    b.Long(-1, "LocalVariables");
    b.Long(-1, "StaticVariables");
    // Only the saved-game form keeps the run state, and it sits between the variables and the
    // statements, so the two forms already differ inside the block.
    if (full) {
        b.Byte(0, "IsRunning");
        b.Byte(0, "RunStateByte");
        b.Integer(0, "IsCompiled");
        b.Long(-1, "TemplateIndex");
        b.Long(-1, "TemplateTrigger");
    }
    // The byte count covers the statement data that follows. Without statements that is just the
    // upper bound, one Long of 4 bytes.
    b.Long(4, "statement byte count");
    b.Long(-1, "statement upper bound");
    b.Pop();
}

class MapWriterTest : public testing::MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        // The indices in TestMap are resolved against these lists: effect 1 is Effect1, item 0 is
        // Item0. Their lengths matter too. One sprite set makes index 3 an index beyond the end,
        // and two templates and two statistics make a zone and an actor with one entry each fall
        // short.
        testing::SetLists({
            {{ResourceList::TileSets, 0}, {TileSet0}},
            {{ResourceList::SpriteSets, 0}, {Sprite0}},
            {{ResourceList::Effects, 0}, {Effect0, Effect1}},
            {{ResourceList::Sounds, 0}, {Sound0}},
            {{ResourceList::DoorSets, 0}, {DoorSet0}},
            {{ResourceList::Items, 0}, {Item0, Item1}},
            {{ResourceList::Fonts, 0}, {Font0}},
            {{ResourceList::Teams, 0}, {Filled(0x81), Team1}},
            {{ResourceList::ActorTemplates, 0}, {Template0, Template1}},
            {{ResourceList::Statistics, 0}, {Statistic0, Statistic1}},
            {{ResourceList::EquipmentAreas, 0}, {Area0}},
        });
    }
};

// ---- the hand-built 2 x 2 x 1 map -------------------------------------------

GameMap TestMap() {
    GameMap map;
    map.Id = MapId;
    map.Name = "Village";
    // Kind -2 is a reference by name whose map was not found; the name is kept, and the name is
    // what the file stores.
    map.ParentMap = {-2, "World", {}};
    map.DisplayName = "The Village";
    // Bounds of 1, 1 and 0 make 2 x 2 x 1 = 4 cells, so the slot grid and tile grid of all three
    // layers need four bytes each.
    map.UpperX = 1;
    map.UpperY = 1;
    map.UpperZ = 0;
    TileLayer& floors = map.TileLayers[0];
    floors.SlotCount = 3;
    // One slot for each kind of reference: found at index 0, none, and not found with its
    // identifier kept.
    floors.Slots = {0, -1, -2};
    floors.SlotIds = {TileSet0, NoneId, Kept(1)};
    // Slot numbers in the cells count from 1, so the first three cells use slots 0, 1 and 2, and 0
    // in the last means no slot.
    floors.SlotGrid = {1, 2, 3, 0};
    floors.TileGrid = {0x41, 0x80, 5, 0};
    TileLayer& upper = map.TileLayers[2];
    upper.SlotCount = 1;
    upper.Slots = {7};  // beyond the last tile set
    upper.SlotIds = {Kept(2)};
    upper.SlotGrid = {0, 0, 1, 1};
    upper.TileGrid = {0, 0, 2, 3};
    // A layer without slots still has grids of the full size; a grid of another size makes the
    // writer refuse the map.
    map.TileLayers[1].SlotGrid.assign(4, 0);
    map.TileLayers[1].TileGrid.assign(4, 0);

    map.Shown = 1;
    map.IsInterface = true;
    map.DesignWidth = 800;
    map.DesignHeight = 600;
    map.SunColor = int32_t(0xFF102030u);
    map.Priority = 4;
    map.ChangeMusic = 1;
    map.Music = -2;
    map.MusicId = Kept(3);
    map.Wind = 0.5f;
    map.Clouds = 1.5f;
    // The same three kinds of reference as in the tile slots: found, none, and not found with a
    // kept identifier.
    map.CloudEffects = {0, -1, -2};
    map.CloudEffectIds = {Effect0, NoneId, Kept(4)};
    map.CloudMinSpeed = 0.01f;
    map.CloudMaxSpeed = 0.02f;
    map.CloudSizeVariation = 0.3f;
    map.CloudMinOpacity = 10;
    map.CloudMaxOpacity = 200;
    // The two flips differ on purpose, because the file stores the vertical one first and equal
    // values would hide a swap.
    map.CloudFlipHorizontal = 1;
    map.CloudFlipVertical = 0;
    map.Rain = 2.5f;
    map.RainEffect = 1;
    map.RainMinSpeed = 0.1f;
    map.RainMaxSpeed = 0.2f;
    map.RainSizeVariation = 0.4f;
    map.RainMoveVariation = 0.6f;
    map.RainMinOpacity = 20;
    map.RainMaxOpacity = 220;
    map.FogOn = 1;
    map.FogColor = int32_t(0xFF808080u);
    map.FogStart = 400;
    map.FogEnd = 800;
    map.FreeCamera = 1;
    map.Paused = 0;
    map.AutoReload = 1;
    map.Variables = {ObjectVariable{InternSymbol(u"Visits"), Variant(int32_t(7)), 1, 0}};
    map.SelectorField = 0;
    map.CancelField = -1;
    map.SelectorOffsetX = -3;
    map.SelectorOffsetY = 4;
    map.SelectorSpeed = 0.01f;
    map.ScrollingRectangle = {1, 2, 300, 400};
    map.BackgroundColor1 = int32_t(0xFF000010u);
    map.BackgroundColor2 = int32_t(0xFF000020u);
    ImageLayer layer;
    layer.Effect = 1;
    layer.ScrollX = 0.5f;
    layer.ScrollY = 0.25f;
    layer.SpeedX = 0.125f;
    layer.SpeedY = -1;
    layer.TileHorizontal = 1;
    map.Backgrounds = {layer};
    map.ViewMode = 2;
    map.Boundaries = {1, 0, 1, 0, 1, 0};
    // The text of a script carries its index, so a script stored in the wrong position shows. The
    // doors and fields below do the same, and their scripts are not stored in index order.
    for (int i = 0; i < MapScriptCount; ++i) map.Scripts[size_t(i)] = Script(QStringLiteral("M%1").arg(i));
    // From here to ScreenY the values are run-time state, written only in the saved-game form.
    map.Alarm = 1;
    map.SelectedField = 0;
    map.SavedStateA = 11;
    map.SavedStateB = 12;
    map.ResetRequest = 5;
    map.MapTime = 123456;
    map.Preloaded = true;
    map.ScreenX = 10;
    map.ScreenY = 20;

    Door door;
    door.Name = "Gate";
    door.Title = "Old Gate";
    door.X = 32;
    door.Y = 64;
    door.Z = 0;
    door.DoorSetIndex = 0;
    door.TileX = 3;
    door.TileY = 2;
    door.FlipHorizontal = 1;
    door.DisableLighting = 1;
    door.Color = -1;
    door.Specular = 0x00101010;
    door.Shadow = 1;
    door.ShadowColor = 0x22000000;
    door.ShadowSpecular = 0x01;
    door.OpenStyle = 7;
    door.OpenAmount = 0.5f;
    door.NoDraw = 0;
    door.NoRect = 1;
    for (int i = 0; i < 10; ++i) door.Scripts[size_t(i)] = Script(QStringLiteral("D%1").arg(i));
    door.RequiredCode = "1234";
    door.KeyItemIndex = 1;
    door.AutoCloseTimer = 900;
    door.AutoCloseTime = 3000;
    door.Destination = {-2, "Cellar", {}};
    door.DestinationX = 5;
    door.DestinationY = 6;
    door.DestinationZ = 7;
    // Written only in the saved-game form, as is AutoCloseTimer; the other fields of the door
    // appear in both.
    door.OpenTarget = -1;
    map.Doors = {door};

    Zone zone;
    zone.Name = "Trap";
    zone.Title = "Trap Zone";
    zone.Left = 1;
    zone.Top = 2;
    zone.Right = 3;
    zone.Bottom = 4;
    zone.Floor = 5;
    zone.Ceiling = 6;
    zone.NoRect = 1;
    zone.Block = 1;
    zone.Destination = {-1, {}, {}};
    zone.DestinationX = -1;
    zone.TemplatePasses = {1};  // no entry yet for the second template
    EventTrigger trigger;
    // The event is held as a symbol number but stored as its text, since a number depends on what
    // was interned before it.
    trigger.Event = InternSymbol(u"Trigger.Zone.ActionBeside");
    trigger.Arguments = {"x"};
    trigger.Script = Script("Z");
    zone.Triggers = {trigger};
    map.Zones = {zone};

    map.BlockingBoxes = {BlockingBox{1, 2, 3, 4, 5, 6}};

    Actor actor;
    actor.Name = "Character Bob";
    actor.Title = "Bob";
    actor.DisableLighting = 1;
    actor.Specular = 0x00030303;
    actor.AutoMoveStyle = 2;
    actor.Direction = 1.5f;
    actor.FlipVertical = 1;
    actor.StatisticValues = {StatisticValue{10, 9}};  // fewer than the game's statistics
    actor.X = 48;
    actor.Y = 80;
    actor.Z = 16;
    actor.NavCellX = 48;
    actor.NavCellY = 80;
    actor.NavDirection = 1.5f;
    actor.Speed = 0.3f;
    // Part 0 is found, 3 is beyond the single sprite set, -2 uses the identifier set on the next
    // line and -3 leaves the part to the template. Part 9 holds 0 here but is not stored, and
    // neither is part 10.
    actor.SpritePartIndex = {0, 3, -2, -3, -1, -1, -1, -1, -1, 0, -1, -1};
    actor.SpritePartId[2] = Kept(5);
    actor.AIFlags = 3;
    actor.WeaponInterval = 2.2f;
    // The entry lists the drop chance 50 before the count 4, whereas the file stores the count
    // first.
    actor.Inventory = {InventoryEntry{-2, Kept(6), 50, 4, 6}};
    EquipmentSlot weapon;
    weapon.ItemIndex = 1;
    weapon.LoadedAmmo = 3;
    actor.Equipment = {weapon};
    actor.Route = {65, 97};
    actor.NonExistent = 1;
    actor.TeamIndex = 1;
    actor.Experience = 99;
    // Too large for 32 bits, so a writer that cut the amount down to a Long would be caught.
    actor.Money = 1234567890123LL;
    actor.Points = 5;
    actor.KeyItemIndex = 0;
    actor.Gas = 1;
    actor.MaxGas = 2;
    actor.Acceleration = 0.01f;
    actor.TurnSpeed = 0.02f;
    actor.RiseSpeed = 0.03f;
    actor.FallSpeed = 0.04f;
    actor.ManualControl = 1;
    actor.Turning = -1;
    actor.Accelerating = 1;
    actor.Rising = 0;
    actor.Strafing = 1;
    actor.AutomaticControl = 1;
    actor.ScaleX = 2;
    actor.Effects[0].EffectIndex = -2;
    actor.Effects[0].EffectId = Kept(7);
    actor.TemplateIndex = 1;
    actor.DeadActionIconIndex = 0;
    actor.Variables = {ObjectVariable{InternSymbol(u"Mood"), Variant(QStringLiteral("calm")), 1, 0}};
    actor.CursorIgnoreObstructions = 1;
    actor.RemovalRequest = -1;
    actor.InVehicle = 2;
    actor.LifeState = 3;
    actor.RunFlags = 1;
    actor.AIState = 4;
    actor.AITimer = 5;
    actor.TouchingActor = 6;
    actor.StepParameter = 7;
    actor.MoveTimer = 8;
    actor.RoutePosition = 1;
    actor.RegionBox = {-224, -192, 320, 352, 16, 272};
    actor.Zones = {0};
    actor.FollowActor = 1;
    actor.PlayerIndex = 0;
    actor.PartySlot = 2;
    actor.DyingTime = 300;
    actor.FlashRepeat = 1;
    actor.FlashColor = -1;
    actor.FlashCount = 3;
    actor.FlashTime = 40;
    actor.FlashPeriod = 600;
    actor.PoseSymbol = InternSymbol(u"Wave");
    actor.PoseDuration = -1;
    actor.PoseTime = 50;
    actor.TimeSinceHurt = 60;
    actor.AliveTime = 70;
    actor.ActivityFlag = 1;
    actor.VelocityX = 0.1f;
    actor.VelocityZ = 0.36f;
    actor.StrafeVelocity = -0.1f;
    actor.TurningRangeMin = -1;
    actor.TurningRangeMax = 1;
    EffectInstance attached;
    attached.EffectIndex = 1;
    attached.Elapsed = 20;
    actor.AttachedEffects = {attached};
    actor.InCamera = 1;
    // The three velocities come first here and the time left last; the file stores the time first.
    actor.Supports = {Push{0.5f, 0.25f, 0.125f, 400}};
    map.Actors = {actor};

    PickUp pickUp;
    pickUp.X = 1;
    pickUp.Y = 2;
    pickUp.Z = 3;
    pickUp.Flag = 1;
    pickUp.NoDraw = 1;
    pickUp.FlipHorizontal = 1;
    pickUp.Color = -1;
    pickUp.Shadow = 1;
    pickUp.ShadowColor = 0x22000000;
    pickUp.ReturnTime = 5000;
    pickUp.ReturnTimer = 250;
    // The first reward holds the item and its count, the second the ammunition count. The file has
    // a single item identifier, so the item index 1 of the second reward is not stored.
    pickUp.Rewards[0] = InventoryEntry{0, {}, 100, 2, 0};
    pickUp.Rewards[1] = InventoryEntry{1, {}, 100, 7, 0};
    pickUp.Money = 50000;
    pickUp.Experience = 10;
    pickUp.Points = 20;
    pickUp.EffectIndex = -1;
    pickUp.EffectTime = 33;
    map.PickUps = {pickUp};

    Light light;
    light.Name = "Lamp";
    light.Title = "Lamp Light";
    light.X = 16;
    light.Radius = 96;
    light.StartAngle = 0.5f;
    light.EndAngle = 0.25f;
    light.On = 1;
    light.Red = 255;
    light.Green = 128;
    light.Blue = 64;
    // For 128 entries this runs from 0 to 254 and just fits a byte. The speaker uses 255 down to
    // 128, so the two tables cannot be confused.
    for (size_t i = 0; i < light.Amplitudes.size(); ++i) light.Amplitudes[i] = uint8_t(i * 2);
    light.TimeSpan = 1000;
    light.Sharpness = 0.75f;
    light.Dark = 1;
    map.Lights = {light};

    Speaker speaker;
    speaker.Name = "Fountain";
    speaker.Title = "Water";
    speaker.On = 1;
    speaker.Radius = 200;
    speaker.StartAngle = 1;
    speaker.EndAngle = 2;
    speaker.SoundIndex = -2;
    speaker.SoundId = Kept(8);
    for (size_t i = 0; i < speaker.Amplitudes.size(); ++i) speaker.Amplitudes[i] = uint8_t(255 - i);
    speaker.TimeSpan = 2000;
    speaker.Sharpness = 0.5f;
    map.Speakers = {speaker};

    Bullet bullet;
    bullet.X = 1;
    bullet.Y = 2;
    bullet.Z = 3;
    bullet.Direction = 0.5f;
    bullet.ItemValue4 = 0.01f;
    bullet.Owner = 0;
    // Both bytes differ and neither is zero, because the low byte 0x34 turns up a second time in
    // the filler after ItemByte.
    bullet.ItemIndex = 0x1234;
    bullet.Range = 300;
    bullet.Speed = 0.4f;
    bullet.LastHitActor = 2;
    bullet.EffectIndex = 1;
    bullet.ItemValue1 = 0;
    bullet.Mode = 4;
    bullet.ItemByte = 2;
    bullet.Damage = 15;
    bullet.ItemValue3 = 100;
    bullet.WallBehavior = 1;
    bullet.HoldEffect = 1;
    bullet.Elapsed = 77;
    bullet.FireValue = 9;
    bullet.ScaleY = 2;
    bullet.State = 1;
    bullet.Marker = int32_t(0xFF00FF00u);
    bullet.ItemValue2 = 0;
    bullet.ExplosiveKind = 3;
    map.Bullets = {bullet};

    SpawnPoint spawn;
    spawn.Name = "Nest";
    spawn.Title = "Bird Nest";
    spawn.X = 100;
    spawn.Y = 200;
    spawn.Z = 32;
    for (int i = 0; i < 4; ++i) spawn.Scripts[size_t(i)] = Script(QStringLiteral("S%1").arg(i));
    spawn.Paused = 1;
    spawn.InitialDelay = 10;
    spawn.Interval = 20;
    spawn.TickLimit = 30;
    spawn.PlayerDistance = 40;
    spawn.MaxSimultaneous = 50;
    spawn.TickCount = 3;
    spawn.KilledCount = 2;
    spawn.SpawnActor = 0;
    spawn.Elapsed = 60;
    map.SpawnPoints = {spawn};

    InterfaceField field;
    field.Name = "View";
    field.Title = "Main View";
    field.DisableLighting = 1;
    // The three colour groups get separate ranges. The file interleaves Color1 and Color2 but
    // stores the shadow colours together later, and a mistake in that order shows in the value.
    for (int i = 0; i < 5; ++i) {
        field.Color1[size_t(i)] = 0x100 + i;
        field.Color2[size_t(i)] = 0x200 + i;
        field.ShadowColor[size_t(i)] = 0x300 + i;
    }
    field.X = 10;
    field.Y = 20;
    field.Z = 1;
    field.Width = 320;
    field.Height = 240;
    field.Depth = 3;
    field.LineSpacing = 2;
    field.Shadow = 1;
    field.NonExistent = 1;
    field.CollectionOffsetX = 5;
    field.CollectionOffsetY = 6;
    field.CollectionColumns = 2;
    for (int i = 0; i < FieldScriptCount; ++i) field.Scripts[size_t(i)] = Script(QStringLiteral("F%1").arg(i));
    field.Value = Variant(QStringLiteral("v"));
    field.MaxValue = Variant(int32_t(10));
    // This kind makes PrepareMapForSave set HasMapViewField in the header flags.
    field.Kind = uint8_t(FieldKind::CameraView);
    field.FontIndex = -2;
    field.FontId = Kept(9);
    field.DisplayStyle = 1;
    field.EffectIndex = 1;
    field.Fractions = 1;
    field.Shape = 2;
    field.StartAngle = 0.1f;
    field.EndAngle = 6.2f;
    field.AlignH = 1;
    field.AlignV = 2;
    field.Orientation = 1;
    field.EdgeFlags = 5;
    field.Style = 3;
    field.Specular = 0x11;
    field.ShadowSpecular = 0x22;
    field.Rotation = 0.5f;
    field.Selectable = 1;
    field.RealTime = 1;
    field.InterfacesAfterTriggers = 1;
    field.Associated = -1;
    field.Actions = {FieldAction{2, -2, "Menu", {}}};
    field.Player = 1;
    field.CurrentSelectable = 1;
    field.State = 2;
    field.Spawner = -1;
    field.SpawnedCount = 4;
    field.LoadWidth = 320;
    field.LoadHeight = 240;
    field.ValueSetByScript = 1;
    field.Panning = 1;
    field.CameraMode = 1;
    field.SideView = 1;
    field.PanFromX = 1;
    field.PanFromY = 2;
    field.PanFromZ = 3;
    field.PanToX = 4;
    field.PanToY = 5;
    field.PanToZ = 6;
    field.PanTime = 7;
    field.PanDuration = 8;
    field.FocusMap = 0;
    field.FocusActor = 0;
    field.FadeColor = -1;
    field.FadeState = 2;
    field.FadeValue = -4;
    field.FadeTime = 9;
    field.FadeDuration = 10;
    field.FlashRepeat = 1;
    field.FlashColor = 0x44;
    field.FlashCount = 2;
    field.FlashTime = 11;
    field.FlashPeriod = 12;
    field.ShakeRepeat = 1;
    field.ShakeStrength = 0.75f;
    field.ShakeValue1 = 13;
    field.ShakeValue2 = 14;
    field.ShakeTime = 15;
    field.ShakePeriod = 16;
    field.Tilt = 0.7f;
    field.Distance = 900;
    field.Orbit = -1.5f;
    field.Roll = 0.1f;
    map.Fields = {field};
    return map;
}

// ---- expected layouts ---------------------------------------------------------

ByteBuilder ExpectedHeader(int32_t headerFlags) {
    // The flags are a parameter because they depend on the path taken: HasMapViewField after
    // PrepareMapForSave, 0 when the sections are written directly. The map's own name, Village, is
    // not part of the header; only the parent's name and the display name are.
    ByteBuilder b;
    b.Id(MapId, "Id");
    b.Text("World", "ParentMap name");
    b.Text("The Village", "DisplayName");
    b.Long(headerFlags, "HeaderFlags");
    b.Long(1, "UpperX");
    b.Long(1, "UpperY");
    b.Long(0, "UpperZ");
    b.Push("TileLayers[0]");
    // The slot count is a single byte, so a layer cannot store more than 255 slots.
    b.Byte(3, "SlotCount");
    b.Id(TileSet0, "slot 0 (resolved)");
    b.Id(NoneId, "slot 1 (none)");
    b.Id(Kept(1), "slot 2 (not found: kept id)");
    b.Raw({1, 2, 3, 0}, "SlotGrid");
    b.Raw({0x41, 0x80, 5, 0}, "TileGrid");
    b.Pop();
    b.Push("TileLayers[1]");
    b.Byte(0, "SlotCount");
    b.Fill(0, 4, "SlotGrid");
    b.Fill(0, 4, "TileGrid");
    b.Pop();
    b.Push("TileLayers[2]");
    b.Byte(1, "SlotCount");
    // This slot has a kept identifier too, but it is not used: the identifier is kept only for an
    // index of -2. An index of 7 in a list of one is written as none.
    b.Id(NoneId, "slot 0 (index beyond the tile sets)");
    b.Raw({0, 0, 1, 1}, "SlotGrid");
    b.Raw({0, 0, 2, 3}, "TileGrid");
    b.Pop();
    return b;
}

ByteBuilder ExpectedSettings(bool full) {
    ByteBuilder b;
    b.Byte(1, "Shown");
    // A bool field is stored as a 16-bit Integer with -1 for true, unlike the flags held as bytes,
    // which are stored as one byte.
    b.Integer(-1, "IsInterface");
    b.Long(800, "DesignWidth");
    b.Long(600, "DesignHeight");
    b.Long(int32_t(0xFF102030u), "SunColor");
    b.Long(4, "Priority");
    b.Byte(1, "ChangeMusic");
    b.Id(Kept(3), "Music (not found: kept id)");
    b.Single(0.5f, "Wind");
    b.Single(1.5f, "Clouds");
    b.Id(Effect0, "CloudEffects[0]");
    b.Id(NoneId, "CloudEffects[1]");
    b.Id(Kept(4), "CloudEffects[2]");
    b.Single(0.01f, "CloudMinSpeed");
    b.Single(0.02f, "CloudMaxSpeed");
    b.Single(0.3f, "CloudSizeVariation");
    b.Byte(10, "CloudMinOpacity");
    b.Byte(200, "CloudMaxOpacity");
    b.Byte(0, "CloudFlipVertical");
    b.Byte(1, "CloudFlipHorizontal");
    b.Single(2.5f, "Rain");
    b.Id(Effect1, "RainEffect");
    b.Single(0.1f, "RainMinSpeed");
    b.Single(0.2f, "RainMaxSpeed");
    b.Single(0.4f, "RainSizeVariation");
    b.Single(0.6f, "RainMoveVariation");
    b.Byte(20, "RainMinOpacity");
    b.Byte(220, "RainMaxOpacity");
    b.Byte(1, "FogOn");
    b.Long(int32_t(0xFF808080u), "FogColor");
    b.Single(400, "FogStart");
    b.Single(800, "FogEnd");
    b.Byte(1, "FreeCamera");
    b.Byte(0, "Paused");
    b.Byte(1, "AutoReload");
    // One variable gives upper bound 0. Only the name and the tagged value follow; the Inherited
    // byte that an actor's variable has is not stored for a map.
    b.Long(0, "Variables upper bound");
    b.Text("Visits", "Variables[0] name");
    b.TaggedLong(7, "Variables[0] value");
    b.Long(0, "SelectorField");
    b.Long(-1, "CancelField");
    b.Long(-3, "SelectorOffsetX");
    b.Long(4, "SelectorOffsetY");
    b.Single(0.01f, "SelectorSpeed");
    b.Long(1, "ScrollingRectangle.x1");
    b.Long(2, "ScrollingRectangle.y1");
    b.Long(300, "ScrollingRectangle.x2");
    b.Long(400, "ScrollingRectangle.y2");
    b.Long(int32_t(0xFF000010u), "BackgroundColor1");
    b.Long(int32_t(0xFF000020u), "BackgroundColor2");
    b.Long(0, "Backgrounds upper bound");
    b.Id(Effect1, "Backgrounds[0] effect");
    b.Single(0.5f, "Backgrounds[0] ScrollX");
    b.Single(0.25f, "Backgrounds[0] ScrollY");
    b.Single(0.125f, "Backgrounds[0] SpeedX");
    b.Single(-1, "Backgrounds[0] SpeedY");
    b.Byte(1, "Backgrounds[0] TileHorizontal");
    b.Byte(0, "Backgrounds[0] TileVertical");
    // TestMap sets no foregrounds, so the list is its upper bound alone.
    b.Long(-1, "Foregrounds upper bound");
    b.Long(2, "ViewMode");
    b.Raw({1, 0, 1, 0, 1, 0}, "Boundaries");
    // The count is written out and not taken from MapScriptCount, so a change to that constant
    // fails here instead of changing the expected layout unnoticed.
    for (int i = 0; i < 6; ++i) ExpectScript(b, QStringLiteral("M%1").arg(i), full, "Scripts[" + std::to_string(i) + "]");
    if (full) {
        b.Byte(1, "Alarm");
        b.Long(0, "SelectedField");
        b.Long(11, "SavedStateA");
        b.Long(12, "SavedStateB");
        b.Byte(5, "ResetRequest");
        b.Long(123456, "MapTime");
        b.Integer(-1, "Preloaded");
        b.Single(10, "ScreenX");
        b.Single(20, "ScreenY");
    }
    return b;
}

ByteBuilder ExpectedDoor(bool full) {
    ByteBuilder b;
    b.Text("Gate", "Name");
    b.Text("Old Gate", "Title");
    b.Byte(1, "DisableLighting");
    b.Long(-1, "Color");
    b.Long(0x00101010, "Specular");
    b.Byte(1, "FlipHorizontal");
    b.Byte(0, "FlipVertical");
    b.Single(0.5f, "OpenAmount");
    // The run-time fields are not all collected at the end of a record. This one falls between two
    // stored fields, so the project form cannot be had by cutting the saved-game form short.
    if (full) b.Single(-1, "OpenTarget");
    b.Byte(7, "OpenStyle");
    b.Single(32, "X");
    b.Single(64, "Y");
    b.Single(0, "Z");
    b.Byte(1, "Shadow");
    b.Long(0x22000000, "ShadowColor");
    b.Long(0x01, "ShadowSpecular");
    b.Id(DoorSet0, "door set");
    b.Byte(3, "TileX");
    b.Byte(2, "TileY");
    b.Text("Cellar", "Destination name");
    b.Long(5, "DestinationX");
    b.Long(6, "DestinationY");
    b.Long(7, "DestinationZ");
    // The stored order: script 0, then 4 to 9, then 1 to 3. The label and the text both use the
    // index in memory.
    for (int script : {0, 4, 5, 6, 7, 8, 9, 1, 2, 3})
        ExpectScript(b, QStringLiteral("D%1").arg(script), full, "Scripts[" + std::to_string(script) + "]");
    b.Byte(0, "NoDraw");
    b.Byte(1, "NoRect");
    b.Text("1234", "RequiredCode");
    b.Id(Item1, "key item");
    b.Long(3000, "AutoCloseTime");
    if (full) b.Long(900, "AutoCloseTimer");
    return b;
}

ByteBuilder ExpectedZone(bool full) {
    ByteBuilder b;
    b.Text("Trap", "Name");
    b.Text("Trap Zone", "Title");
    // The values 1 to 6 are Left, Top, Right, Bottom, Floor and Ceiling, in that order.
    for (int32_t v : {1, 2, 3, 4, 5, 6}) b.Long(v, "box");
    b.Byte(1, "Block");
    b.Text({}, "Destination name (none)");
    b.Long(-1, "DestinationX");
    b.Long(0, "DestinationY");
    b.Long(0, "DestinationZ");
    b.Byte(1, "NoRect");
    // The list follows the game's templates, not the entries of the zone. Two templates give upper
    // bound 1 although TemplatePasses has one entry, and each flag comes with its template's
    // identifier.
    b.Long(1, "ActorTemplates upper bound");
    b.Id(Template0, "template 0 id");
    b.Byte(1, "template 0 passes");
    b.Id(Template1, "template 1 id");
    b.Byte(0, "template 1 passes (no entry: blocked)");
    b.Long(0, "Triggers upper bound");
    b.Text("Trigger.Zone.ActionBeside", "Triggers[0] event");
    b.Long(0, "Triggers[0] argument upper bound");
    b.Text("x", "Triggers[0] argument 0");
    ExpectScript(b, "Z", full, "Triggers[0].Script");
    return b;
}

ByteBuilder ExpectedBlockingBox() {
    ByteBuilder b;
    for (int32_t v : {1, 2, 3, 4, 5, 6}) b.Long(v, "box");
    return b;
}

// Elapsed and the two flags are parameters because the two uses differ: 0, 1, 1 for the actor's
// own effect and 20, 0, 0 for the attached one. Colour and shadow are the same in both, as TestMap
// leaves them at their defaults.
void ExpectEffectInstance(ByteBuilder& b, const UniqueId& id, int32_t elapsed, uint8_t looping, uint8_t actorGraphic,
                          const std::string& name) {
    b.Push(name);
    b.Id(id, "effect");
    b.Long(elapsed, "Elapsed");
    b.Long(-1, "Color");
    b.Long(0, "Specular");
    b.Byte(looping, "Looping");
    b.Byte(actorGraphic, "IsActorGraphic");
    b.Byte(0, "Shadow");
    b.Long(0, "ShadowColor");
    b.Long(0, "ShadowSpecular");
    b.Pop();
}

ByteBuilder ExpectedActor(bool full) {
    ByteBuilder b;
    b.Text("Character Bob", "Name");
    b.Text("Bob", "Title");
    b.Byte(1, "DisableLighting");
    // TestMap sets no part colours, so these twelve are what a new Actor holds. A changed default
    // has to be changed here too, and the same goes for other values below that TestMap does not
    // set, such as VisualDistance.
    const uint32_t colors[] = {0xFFFFD060, 0xFFFFD060, 0xFF8C4800, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF,
                               0xFF2222FF, 0xFFFFFFFF, 0xFFFF2222, 0xFFFFD060, 0xFFFF2222, 0xFFFFFFFF};
    for (uint32_t c : colors) b.Long(int32_t(c), "SpritePartColor");
    b.Long(0x00030303, "Specular");
    b.Long(2, "AutoMoveStyle");
    b.Single(1.5f, "Direction");
    b.Byte(0, "FlipHorizontal");
    b.Byte(1, "FlipVertical");
    // The count is that of the game's statistics. The actor has a value for the first only, and
    // the second is written with its identifier and zeros.
    b.Long(1, "Statistics upper bound (the game's)");
    b.Id(Statistic0, "statistic 0 id");
    // StatisticValue{10, 9} holds the maximum first; the file stores the current value, 9, first.
    b.Long(9, "statistic 0 Current");
    b.Long(10, "statistic 0 Maximum");
    b.Id(Statistic1, "statistic 1 id");
    b.Long(0, "statistic 1 Current (no value)");
    b.Long(0, "statistic 1 Maximum (no value)");
    b.Single(48, "X");
    b.Single(80, "Y");
    b.Single(16, "Z");
    // Run-time fields in the middle of the record: the saved-game form has them directly after the
    // position.
    if (full) {
        b.Long(48, "NavCellX");
        b.Long(80, "NavCellY");
        b.Single(1.5f, "NavDirection");
    }
    b.Byte(1, "Shadow");
    b.Long(0x22000000, "ShadowColor");
    b.Long(0, "ShadowSpecular");
    b.Single(0.3f, "Speed");
    b.Id(Sprite0, "sprite part 0 (resolved)");
    b.Id(NoneId, "sprite part 1 (beyond the sprite sets)");
    b.Id(Kept(5), "sprite part 2 (kept)");
    b.Id(AnyId, "sprite part 3 (the template's)");
    // Parts 9 and 10 are missing from the list because the file has no place for them. Part 9 is 0
    // in the actor, so writing it would add a found sprite set and fail the comparison.
    for (int part : {4, 5, 6, 7, 8, 11}) b.Id(NoneId, "sprite part " + std::to_string(part));
    b.Long(3, "AIFlags");
    b.Single(2.2f, "WeaponInterval");
    b.Long(0, "Inventory upper bound");
    b.Id(Kept(6), "Inventory[0] item");
    b.Long(4, "Inventory[0] Count");
    b.Byte(50, "Inventory[0] DropChance");
    b.Long(6, "Inventory[0] LoadedAmmo");
    // One entry for each of the game's equipment areas, with the area's identifier ahead of the
    // item and its ammunition.
    b.Long(0, "EquipmentAreas upper bound");
    b.Id(Area0, "area 0 id");
    b.Id(Item1, "area 0 item");
    b.Long(3, "area 0 LoadedAmmo");
    b.Long(1, "Route upper bound");
    b.Long(65, "Route[0]");
    b.Long(97, "Route[1]");
    b.Byte(1, "NonExistent");
    b.Byte(0, "NoDraw");
    b.Byte(0, "NoRect");
    b.Byte(1, "Block");
    b.Id(Team1, "team");
    b.Long(99, "Experience");
    b.Currency(1234567890123LL, "Money");
    b.Long(5, "Points");
    b.Id(Item0, "key item");
    // Gas and MaxGas come first, and the last four are Acceleration, TurnSpeed, RiseSpeed and
    // FallSpeed. The third, -0.15, is a default that TestMap leaves alone.
    for (float v : {1.0f, 2.0f, -0.15f, 0.01f, 0.02f, 0.03f, 0.04f}) b.Single(v, "vehicle Singles");
    b.Long(15, "Exits");
    b.Long(65, "VehicleType");
    b.Byte(1, "ManualControl");
    // These four are 16-bit and signed: Turning is -1 in the actor and has to keep its sign.
    b.Integer(-1, "Turning");
    b.Integer(1, "Accelerating");
    b.Integer(0, "Rising");
    b.Integer(1, "Strafing");
    b.Byte(1, "AutomaticControl");
    b.Long(640, "VisualDistance");
    b.Single(0.7853982f, "FieldOfView");
    b.Single(6.2831855f, "TurningRange");
    b.Single(2, "ScaleX");
    b.Single(1, "ScaleY");
    b.Single(1, "ScaleZ");
    b.Long(0, "Effects upper bound");
    ExpectEffectInstance(b, Kept(7), 0, 1, 1, "Effects[0]");
    b.Id(Template1, "template");
    // TestMap sets no interface, and the default reference means any map, which is stored as an
    // asterisk.
    b.Text("*", "Interface name (any)");
    b.Id(AnyId, "action icon (the template's)");
    b.Id(Effect0, "dead action icon");
    b.Long(-1, "Triggers upper bound");
    b.Long(0, "Variables upper bound");
    b.Text("Mood", "Variables[0] name");
    b.TaggedText("calm", "Variables[0] value");
    b.Byte(1, "Variables[0] Inherited");
    b.Byte(1, "CursorIgnoreObstructions");
    // The project form ends here. What follows exists only in a saved game and can be extended
    // without touching project files.
    if (!full) return b;
    b.Push("run time");
    b.Long(-1, "RemovalRequest");
    b.Long(2, "InVehicle");
    b.Long(-1, "InTurret");
    b.Byte(1, "CanMove");
    b.Long(3, "LifeState");
    b.Long(1, "RunFlags");
    b.Long(4, "AIState");
    b.Long(5, "AITimer");
    b.Long(6, "TouchingActor");
    b.Long(7, "StepParameter");
    b.Single(8, "MoveTimer");
    b.Long(-1, "Path upper bound");
    b.Long(1, "RoutePosition");
    // RegionBox has six values in the actor, but only the four x and y values are stored; 16 and
    // 272 are left out.
    for (int32_t v : {-224, -192, 320, 352}) b.Long(v, "RegionBox");
    b.Long(-1, "AIFocusActor");
    b.Long(0, "Zones upper bound");
    b.Long(0, "Zones[0]");
    b.Long(-1, "LastTouchedActor");
    b.Long(1, "FollowActor");
    b.Long(0, "PlayerIndex");
    b.Long(2, "PartySlot");
    b.Long(-1, "SpawnPointIndex");
    b.Long(300, "DyingTime");
    b.Byte(1, "FlashRepeat");
    b.Long(-1, "FlashColor");
    b.Long(3, "FlashCount");
    b.Long(40, "FlashTime");
    b.Long(600, "FlashPeriod");
    // The pose is a symbol in memory and is stored by name, like the events of triggers.
    b.Text("Wave", "pose name");
    b.Long(-1, "PoseDuration");
    b.Long(50, "PoseTime");
    b.Long(60, "TimeSinceHurt");
    b.Long(70, "AliveTime");
    b.Long(-1, "Child");
    b.Byte(1, "ActivityFlag");
    // VelocityX, VelocityZ and the strafing velocity are set in TestMap; the two zeros are
    // velocities it leaves alone.
    for (float v : {0.1f, 0.0f, 0.36f, 0.0f, -0.1f}) b.Single(v, "velocities");
    b.Single(-1, "TurningRangeMin");
    b.Single(1, "TurningRangeMax");
    b.Long(0, "AttachedEffects upper bound");
    ExpectEffectInstance(b, Effect1, 20, 0, 0, "AttachedEffects[0]");
    b.Byte(0, "InMap");
    b.Byte(0, "CrossingMapEdge");
    b.Byte(1, "InCamera");
    b.Byte(0, "CrossingCameraEdge");
    b.Long(0, "Supports upper bound");
    b.Long(400, "Supports[0] TimeLeft");
    b.Single(0.5f, "Supports[0] VelocityX");
    b.Single(0.25f, "Supports[0] VelocityY");
    b.Single(0.125f, "Supports[0] VelocityZ");
    b.Pop();
    return b;
}

ByteBuilder ExpectedPickUp(bool full) {
    ByteBuilder b;
    b.Single(1, "X");
    b.Single(2, "Y");
    b.Single(3, "Z");
    b.Byte(0, "DisableLighting");
    b.Long(-1, "Color");
    b.Long(0, "Specular");
    b.Byte(1, "FlipHorizontal");
    b.Byte(0, "FlipVertical");
    b.Byte(1, "NoDraw");
    b.Byte(1, "Flag");
    b.Byte(1, "Shadow");
    b.Long(0x22000000, "ShadowColor");
    b.Long(0, "ShadowSpecular");
    b.Id(NoneId, "effect (none)");
    // The item and the count 2 come from the first reward, and the 7 below is the count of the
    // second.
    b.Id(Item0, "item");
    b.Long(2, "item count");
    b.Long(7, "ammunition count");
    b.Long(5000, "ReturnTime");
    b.Currency(50000, "Money");
    b.Long(10, "Experience");
    b.Long(20, "Points");
    if (full) {
        b.Long(250, "ReturnTimer");
        b.Long(33, "EffectTime");
    }
    return b;
}

// Takes no form flag: a light is stored alike in both forms, as are speakers and blocking boxes.
ByteBuilder ExpectedLight() {
    ByteBuilder b;
    b.Text("Lamp", "Name");
    b.Text("Lamp Light", "Title");
    b.Byte(1, "On");
    b.Single(16, "X");
    b.Single(0, "Y");
    b.Single(0, "Z");
    b.Long(96, "Radius");
    b.Single(0.5f, "StartAngle");
    b.Single(0.25f, "EndAngle");
    b.Single(0.75f, "Sharpness");
    b.Byte(255, "Red");
    b.Byte(128, "Green");
    b.Byte(64, "Blue");
    b.Byte(1, "Dark");
    for (int i = 0; i < 128; ++i) b.Byte(uint8_t(i * 2), "Amplitudes");
    b.Long(1000, "TimeSpan");
    return b;
}

ByteBuilder ExpectedSpeaker() {
    ByteBuilder b;
    b.Text("Fountain", "Name");
    b.Text("Water", "Title");
    b.Byte(1, "On");
    // TestMap does not place the speaker, so X, Y and Z are all 0.
    for (int i = 0; i < 3; ++i) b.Single(0, "position");
    b.Long(200, "Radius");
    b.Single(1, "StartAngle");
    b.Single(2, "EndAngle");
    b.Id(Kept(8), "sound (kept)");
    for (int i = 0; i < 128; ++i) b.Byte(uint8_t(255 - i), "Amplitudes");
    b.Long(2000, "TimeSpan");
    b.Single(0.5f, "Sharpness");
    return b;
}

ByteBuilder ExpectedBullet() {
    ByteBuilder b;
    b.Single(1, "X");
    b.Single(2, "Y");
    b.Single(3, "Z");
    b.Single(0.5f, "Direction");
    b.Single(0.01f, "ItemValue4");
    b.Long(0, "Owner");
    // Bullets store their item and effect as plain index numbers, where other records store
    // identifiers. Bullets are written only to saved games.
    b.Long(0x1234, "ItemIndex");
    b.Single(300, "Range");
    b.Single(0.4f, "Speed");
    b.Long(2, "LastHitActor");
    b.Long(1, "EffectIndex");
    b.Long(0, "ItemValue1");
    b.Byte(4, "Mode");
    // ItemByte takes four bytes in the file: the value 2, two zero bytes, and a last byte that
    // repeats the low byte of ItemIndex, 0x34 of 0x1234. The writer has to reproduce that last
    // byte as well.
    b.Byte(2, "ItemByte");
    b.Fill(0, 2, "ItemByte filler");
    b.Byte(0x34, "ItemByte filler (low byte of ItemIndex)");
    b.Long(15, "Damage");
    b.Long(100, "ItemValue3");
    b.Byte(1, "WallBehavior");
    b.Byte(1, "HoldEffect");
    b.Long(77, "Elapsed");
    b.Long(9, "FireValue");
    b.Single(1, "ScaleX");
    b.Single(2, "ScaleY");
    b.Single(1, "ScaleZ");
    b.Byte(1, "State");
    b.Long(int32_t(0xFF00FF00u), "Marker");
    b.Long(0, "ItemValue2");
    b.Byte(3, "ExplosiveKind");
    return b;
}

ByteBuilder ExpectedSpawnPoint(bool full) {
    ByteBuilder b;
    b.Text("Nest", "Name");
    b.Text("Bird Nest", "Title");
    b.Single(100, "X");
    b.Single(200, "Y");
    b.Single(32, "Z");
    for (int i = 0; i < 4; ++i) ExpectScript(b, QStringLiteral("S%1").arg(i), full, "Scripts[" + std::to_string(i) + "]");
    b.Byte(1, "Paused");
    b.Long(10, "InitialDelay");
    b.Long(20, "Interval");
    b.Long(30, "TickLimit");
    // MaxSimultaneous, 50, is stored before PlayerDistance, 40, the reverse of the order in which
    // TestMap sets them.
    b.Long(50, "MaxSimultaneous");
    b.Long(40, "PlayerDistance");
    if (full) {
        b.Long(0, "SpawnActor");
        b.Long(60, "Elapsed");
        b.Long(3, "TickCount");
        b.Long(2, "KilledCount");
    }
    return b;
}

ByteBuilder ExpectedField(bool full) {
    ByteBuilder b;
    b.Text("View", "Name");
    b.Text("Main View", "Title");
    b.Byte(1, "DisableLighting");
    for (int i = 0; i < 5; ++i) {
        b.Long(0x100 + i, "Color1[" + std::to_string(i) + "]");
        b.Long(0x200 + i, "Color2[" + std::to_string(i) + "]");
    }
    b.Single(10, "X");
    b.Single(20, "Y");
    b.Single(1, "Z");
    b.Long(320, "Width");
    b.Long(240, "Height");
    b.Long(3, "Depth");
    b.Long(2, "LineSpacing");
    b.Byte(1, "Shadow");
    for (int i = 0; i < 5; ++i) b.Long(0x300 + i, "ShadowColor[" + std::to_string(i) + "]");
    b.Byte(0, "NoDraw");
    b.Byte(1, "NonExistent");
    b.Long(5, "CollectionOffsetX");
    b.Long(6, "CollectionOffsetY");
    b.Long(2, "CollectionColumns");
    // The stored order: scripts 3 to 8, then 1, 2 and 0, then 9 to 13.
    for (int script : {3, 4, 5, 6, 7, 8, 1, 2, 0, 9, 10, 11, 12, 13})
        ExpectScript(b, QStringLiteral("F%1").arg(script), full, "Scripts[" + std::to_string(script) + "]");
    b.TaggedText("v", "Value");
    b.TaggedLong(10, "MaxValue");
    // The stored number of FieldKind::CameraView. Written as a plain 6, it fails if the
    // enumeration is ever renumbered.
    b.Byte(6, "Kind");
    b.Id(Kept(9), "font (kept)");
    b.Byte(1, "DisplayStyle");
    b.Id(Effect1, "effect");
    b.Byte(1, "Fractions");
    b.Byte(2, "Shape");
    b.Single(0.1f, "StartAngle");
    b.Single(6.2f, "EndAngle");
    b.Byte(1, "AlignH");
    b.Byte(2, "AlignV");
    b.Byte(1, "Orientation");
    b.Long(5, "EdgeFlags");
    b.Byte(3, "Style");
    b.Long(0x11, "Specular");
    b.Long(0x22, "ShadowSpecular");
    b.Single(0.5f, "Rotation");
    // Five flags in a row, of which TestMap sets the first, third and fifth. The zeros between
    // them are fields left at their defaults, so a shift by one would show.
    for (uint8_t v : {1, 0, 1, 0, 1}) b.Byte(v, "Selectable..InterfacesAfterTriggers");
    b.Long(-1, "Associated");
    b.Long(0, "Actions upper bound");
    // The name of the interface is stored before the kind of the action, though FieldAction holds
    // the kind first.
    b.Text("Menu", "Actions[0] InterfaceName");
    b.Long(2, "Actions[0] ActionKind");
    b.Long(1, "Player");
    if (!full) return b;
    b.Push("run time");
    b.Byte(1, "CurrentSelectable");
    b.Byte(2, "State");
    b.Long(-1, "Spawner");
    b.Long(4, "SpawnedCount");
    b.Long(320, "LoadWidth");
    b.Long(240, "LoadHeight");
    b.Byte(1, "ValueSetByScript");
    b.Byte(1, "Panning");
    b.Long(1, "CameraMode");
    b.Byte(1, "SideView");
    // The pan positions are stored as x and y of the start, x and y of the end, then both z
    // values. With the values 1 to 6 given in memory order this reads 1, 2, 4, 5, 3, 6.
    for (int32_t v : {1, 2, 4, 5, 3, 6, 7, 8}) b.Long(v, "PanFromX,PanFromY,PanToX,PanToY,PanFromZ,PanToZ,PanTime,PanDuration");
    b.Long(0, "FocusMap");
    b.Long(0, "FocusActor");
    b.Long(-1, "FadeColor");
    b.Byte(2, "FadeState");
    b.Long(-4, "FadeValue");
    b.Long(9, "FadeTime");
    b.Long(10, "FadeDuration");
    b.Byte(1, "FlashRepeat");
    b.Long(0x44, "FlashColor");
    b.Long(2, "FlashCount");
    b.Long(11, "FlashTime");
    b.Long(12, "FlashPeriod");
    b.Byte(1, "ShakeRepeat");
    b.Single(0.75f, "ShakeStrength");
    for (int32_t v : {13, 14, 15, 16}) b.Long(v, "ShakeValue1,ShakeValue2,ShakeTime,ShakePeriod");
    b.Single(0.7f, "Tilt");
    b.Single(900, "Distance");
    b.Single(-1.5f, "Orbit");
    b.Single(0.1f, "Roll");
    b.Pop();
    return b;
}

ByteBuilder ExpectedObjects(bool full) {
    ByteBuilder b;
    // TestMap has exactly one element in each list, so the upper bound is 0 throughout and one
    // element follows.
    const auto list = [&](const char* name, const ByteBuilder& element) {
        b.Long(0, std::string(name) + " upper bound");
        b.Append(element, std::string(name) + "[0]");
    };
    list("Doors", ExpectedDoor(full));
    list("Zones", ExpectedZone(full));
    list("BlockingBoxes", ExpectedBlockingBox());
    list("Actors", ExpectedActor(full));
    list("PickUps", ExpectedPickUp(full));
    list("Lights", ExpectedLight());
    list("Speakers", ExpectedSpeaker());
    // The bullets stand between speakers and spawn points. The project form leaves out the whole
    // list, its upper bound included.
    if (full) list("Bullets", ExpectedBullet());
    list("SpawnPoints", ExpectedSpawnPoint(full));
    list("Fields", ExpectedField(full));
    return b;
}

ByteBuilder ExpectedMap(bool full, int32_t headerFlags) {
    ByteBuilder b;
    b.Long(100711, "version");
    b.Append(ExpectedHeader(headerFlags), "header");
    b.Append(ExpectedSettings(full), "settings");
    b.Append(ExpectedObjects(full), "objects");
    return b;
}

// ---- tests --------------------------------------------------------------------

TEST_F(MapWriterTest, MapFileHoldsTheVersionThenTheThreeSectionsInProjectForm) {
    // PrepareMapForSave has to run first: it works out the header flags and records the file name
    // and display name in the map, and BuildMapFile then writes the flags it finds.
    GameMap map = TestMap();
    PrepareMapForSave(map);
    const Bytes bytes = BuildMapFile(map);
    // The camera-view field sets bit 0 of the header flags.
    EXPECT_TRUE(SameLayout(bytes, ExpectedMap(false, HasMapViewField)));
    EXPECT_EQ(map.HeaderFlags, HasMapViewField);
    EXPECT_EQ(map.FileName, "Village");
    EXPECT_EQ(map.SavedDisplayName, "The Village");
}

TEST_F(MapWriterTest, SavedGameFormAddsTheRunTimeStateAndTheBullets) {
    PlayingFlag = true;  // the saved-game form is written only while playing
    GameMap map = TestMap();
    ByteStream stream;
    stream.WriteLong(100711);
    // The three sections are written one after another behind the version, in the order
    // ExpectedMap joins them. PrepareMapForSave is not called, so the header flags stay 0 although
    // the map has a camera-view field.
    WriteMapHeader(stream, map);
    WriteMapBody(stream, map, true);
    WriteMapObjects(stream, map, true);
    stream.Trim();
    EXPECT_TRUE(SameLayout(stream.buffer, ExpectedMap(true, 0)));
}

TEST_F(MapWriterTest, MapFileClearsTheCameraViewBitWithoutSuchAField) {
    GameMap map = TestMap();
    // The 4 stands for any other flag: only the camera-view bit may be cleared, and the rest must
    // stay.
    map.HeaderFlags = HasMapViewField | 4;
    map.Fields[0].Kind = uint8_t(FieldKind::Window);
    PrepareMapForSave(map);
    EXPECT_EQ(map.HeaderFlags, 4);
}

TEST_F(MapWriterTest, SectionsCanBeWrittenByMapIndexIncludingTheGlobalMap) {
    // Index -1 addresses the global map and 0 the one appended next. The calls below use both, so
    // each kind of index goes through the writer.
    Maps[-1] = TestMap();
    Maps.Append(TestMap());
    ByteStream byIndex;
    WriteMapHeader(byIndex, -1);
    WriteMapBody(byIndex, 0, false);
    WriteMapObjects(byIndex, -1, false);
    byIndex.Trim();
    ByteBuilder expected;
    expected.Append(ExpectedHeader(0), "header");
    expected.Append(ExpectedSettings(false), "settings");
    expected.Append(ExpectedObjects(false), "objects");
    EXPECT_TRUE(SameLayout(byIndex.buffer, expected));
}

TEST_F(MapWriterTest, EmptyObjectListsAreUpperBoundsOnly) {
    for (bool full : {false, true}) {
        PlayingFlag = full;
        GameMap map;
        ByteStream stream;
        WriteMapObjects(stream, map, full);
        stream.Trim();
        ByteBuilder expected;
        // Ten lists in a saved game and nine in a project, the difference being the bullets. An
        // empty list is -1 and nothing more.
        for (int list = 0; list < (full ? 10 : 9); ++list) expected.Long(-1, "upper bound " + std::to_string(list));
        EXPECT_TRUE(SameLayout(stream.buffer, expected)) << "full " << full;
    }
}

TEST_F(MapWriterTest, MapWithoutCellsWritesNoTileLayers) {
    GameMap map;
    map.Id = MapId;
    map.TileLayers[0].SlotCount = 2;  // not written: the map has no cells
    ByteStream stream;
    WriteMapHeader(stream, map);
    stream.Trim();
    ByteBuilder expected;
    expected.Id(MapId, "Id");
    expected.Text({}, "ParentMap name");
    expected.Text({}, "DisplayName");
    // A new map has upper bounds of -1, meaning no cells. The header then ends after them, without
    // even the slot counts of the layers.
    for (int32_t v : {0, -1, -1, -1}) expected.Long(v, "HeaderFlags, UpperX, UpperY, UpperZ");
    EXPECT_TRUE(SameLayout(stream.buffer, expected));
}

TEST_F(MapWriterTest, TileGridOfTheWrongSizeIsRefusedBeforeAnythingIsWritten) {
    GameMap map = TestMap();
    // Three bytes for four cells. A grid written at that size would shift all data behind it, so
    // the whole build has to fail.
    map.TileLayers[1].TileGrid.resize(3);
    EXPECT_THROW(BuildMapFile(map), Error);
}

TEST_F(MapWriterTest, MapReferencesAreStoredByName) {
    Maps.Append(GameMap{});
    Maps[0].Name = "Cellar";
    struct Case {
        MapReference reference;
        QString stored;
    };
    const Case cases[] = {
        {{-1, "Stale", {}}, ""},               // none
        {{-3, "", {}}, "*"},                   // any map
        {{0, "OldName", {}}, "Cellar"},        // resolved: the target's name
        {{7, "Far", {}}, "Far"},               // index beyond Maps: the kept name
        {{-2, "Missing", {}}, "Missing"},      // by name, not found
        {{-4, "Stale", Kept(1)}, ""},          // by identifier, not found: no name to keep
        {{-5, "Stray", {}}, ""},               // no such kind
    };
    // Kinds from 0 up are indices into Maps, and a found map gives its present name, not the one
    // kept in the reference. The kept name counts only for an index beyond the list and for -2.
    for (const Case& c : cases) EXPECT_EQ(StoredMapName(c.reference), c.stored) << c.reference.Kind;
}

// ---- the file on disk -----------------------------------------------------------

class MapFileTest : public MapWriterTest {
protected:
    // Uses EXPECT and not ASSERT, because the fatal form returns without a value and so cannot be
    // used in a function that returns one.
    QByteArray ReadAll(const QString& path) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }
    // Each test has its own folder, which is deleted with its contents when the fixture is
    // destroyed.
    QTemporaryDir folder;
};

TEST_F(MapFileTest, WritesTheMapFileWholeAndReplacesTheOldOne) {
    Maps.Append(TestMap());
    const QString path = folder.filePath("Village.qmp");
    {
        // The inner block closes the file, and so writes out its contents, before WriteMapFile
        // replaces it.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old contents");
    }
    WriteMapFile(path);
    const QByteArray written = ReadAll(path);
    const Bytes bytes(written.begin(), written.end());
    // The camera-view flag is expected although the test never calls PrepareMapForSave, so
    // WriteMapFile has to do that step itself.
    EXPECT_TRUE(SameLayout(bytes, ExpectedMap(false, HasMapViewField)));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"Village.qmp"});  // no temporary left
}

TEST_F(MapFileTest, FailedWriteRaisesAndLeavesTheOldFileIntact) {
    Maps.Append(TestMap());
    const QString path = folder.filePath("Village.qmp");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old contents");
    }
    // A map that cannot be written whole: nothing reaches the disk.
    Maps[0].TileLayers[0].SlotGrid.clear();
    // The layer lost its slot grid, so building the bytes fails. That must happen before the old
    // file is opened for writing, or its contents would be lost.
    EXPECT_THROW(WriteMapFile(path), Error);
    EXPECT_EQ(ReadAll(path), "old contents");

    // A folder that cannot be written to (its parent is a regular file).
    Maps[0] = TestMap();
    // The map is whole again, so only the path can fail now: Village.qmp is a file, and nothing
    // can be created inside it.
    const QString blocked = folder.filePath("Village.qmp/Inner.qmp");
    EXPECT_THROW(WriteMapFile(blocked), Error);
    EXPECT_EQ(ReadAll(path), "old contents");
    // Neither failure may leave a temporary file behind; the folder holds the old file alone.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"Village.qmp"});
}

}  // namespace
}  // namespace tk
