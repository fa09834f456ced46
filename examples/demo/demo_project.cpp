#include "examples/demo/demo_project.h"

#include "examples/demo/demo_art.h"
#include "examples/demo/demo_layout.h"
#include "examples/demo/demo_scripts.h"

#include "engine/base/error.h"
#include "engine/base/settings.h"
#include "engine/formats/door_set_file.h"
#include "engine/formats/effect_file.h"
#include "engine/formats/effect_timeline.h"
#include "engine/formats/event_script_block.h"
#include "engine/formats/font_file.h"
#include "engine/formats/game_state_file.h"
#include "engine/formats/item_file.h"
#include "engine/formats/resource_set_file.h"
#include "engine/formats/sprite_set_file.h"
#include "engine/formats/tile_set_file.h"
#include "engine/formats/input_set_file.h"
#include "engine/formats/map_file.h"
#include "engine/io/byte_stream.h"
#include "engine/io/data_package.h"
#include "engine/io/data_package_writer.h"
#include "engine/io/ini.h"
#include "engine/io/project_files.h"
#include "engine/language/builtin_symbols.h"
#include "engine/language/statement_compiler.h"
#include "engine/language/symbol_table.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/globals.h"
#include "engine/model/resources.h"
#include "engine/world/input_system.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <numbers>
#include <utility>

namespace tk::demo {

namespace {

// The identifiers of the game's records: fixed, so that every build writes
// the same bytes, and none of them one of the built-in ones.
enum class Record : uint8_t {
    VillageMap = 1,
    HouseMap,
    InputSet,
    ActionControl,
    ScreenInterface,
    TitleInterface,
    Item,
    LogoEffect,
};

UniqueId DemoId(Record record) {
    UniqueId id;
    for (size_t i = 0; i < id.bytes.size(); ++i) id.bytes[i] = uint8_t(0xB0 + 7 * i);
    id.bytes[0] = uint8_t(record);
    return id;
}

// A script the editor keeps as text, stored and compiled as its save would
// (the text ends with a line break): a text that does not compile raises
// here, naming its line.
EventScript CompiledScript(const QString& text) {
    EventScript script;
    script.Text = text + QStringLiteral("\r\n");
    script.NodeClusters = {NodeCluster{{}, true}};
    script.HasClusterList = true;
    CompileEventScript(script);
    if (script.Statements.empty()) Fail(QStringLiteral("The demo's script compiled to nothing: %1").arg(text));
    return script;
}

constexpr float FacingSouth = std::numbers::pi_v<float> / 2;

// ---- input

// The one named control: Action, on Space and Enter for the first player.
void AddControls() {
    InputControl action;
    action.Id = DemoId(Record::ActionControl);
    action.Name = QStringLiteral("Action");
    action.Title = QStringLiteral("Action");
    action.Bindings[0] = {ControlBinding{KindKey, KeyAction}, ControlBinding{KindKey, KeyConfirm}};
    InputControls = {action};
}

InputTrigger Trigger(int32_t kind, int32_t code, const QString& text) {
    InputTrigger trigger;
    InputBinding binding;
    binding.Kind = kind;
    binding.Code = code;
    if (kind & BindingNamesControl) binding.ControlId = InputControls[size_t(code)].Id;
    trigger.Bindings = {binding};
    trigger.Script = CompiledScript(text);
    return trigger;
}

// The default input set: the arrows walk while held, the Action control
// acts and the menu key opens the game's menu.
InputSet WalkingInput() {
    InputSet set;
    set.Id = DemoId(Record::InputSet);
    set.Name = QStringLiteral("Walking");
    const struct {
        int32_t key;
        WalkAxis axis;
        int32_t step;
    } arrows[] = {{KeyWalkLeft, WalkAxis::X, -1},
                  {KeyWalkRight, WalkAxis::X, 1},
                  {KeyWalkUp, WalkAxis::Y, -1},
                  {KeyWalkDown, WalkAxis::Y, 1}};
    for (const auto& arrow : arrows) {
        set.Triggers.push_back(Trigger(KindKey | BindingOnPress, arrow.key, WalkPressScript(arrow.axis, arrow.step)));
        set.Triggers.push_back(
            Trigger(KindKey | BindingOnRelease, arrow.key, WalkReleaseScript(arrow.axis, arrow.step)));
    }
    set.Triggers.push_back(Trigger(KindNamedControl | BindingOnPress, 0, ActionScript()));
    set.Triggers.push_back(Trigger(KindKey | BindingOnPress, KeyMenu, MenuScript()));
    return set;
}

// ---- resources

// Indices of the game's lists, as the numbered files hold them.
enum BodySet : int32_t { HeroBody = 0, VillagerBody = 1 };
enum GroundSet : int32_t { Ground = 0, Walls = 1 };
enum EffectNumber : int32_t { SparkleEffect = 0, LogoEffect = 1 };
// The size of the art's title picture.
constexpr int32_t LogoWidth = 512, LogoHeight = 256;

// The title picture as an effect of one still frame, for the title screen.
Effect LogoEffectOf(const Graphic& logo) {
    EffectFrame frame;
    frame.Picture = logo;
    frame.Width = LogoWidth;
    frame.Height = LogoHeight;
    frame.TilesPerRow = 1;
    frame.TilesPerColumn = 1;
    frame.FrameCount = 1;
    frame.FrameDuration = 1000;
    frame.Radius = 0.75f * float(frame.Width);
    Effect effect;
    effect.Id = DemoId(Record::LogoEffect);
    effect.Name = effect.DisplayName = QStringLiteral("Logo");
    effect.Graphics.push_back(std::move(frame));
    BuildEffectFrames(effect);
    return effect;
}

Item CrystalItem(const Graphic& icon) {
    Item item;
    item.Id = DemoId(Record::Item);
    item.Name = item.DisplayName = ItemName;
    item.Description = QStringLiteral("A red crystal from the old house.");
    item.Icon = icon;
    item.PickUpSize = PickupIconSize;
    return item;
}

// The art in the game's lists, where the writers of maps and of the game
// state look up the identifiers of what they refer to.
void InstallArt(const DemoArt& art) {
    TileSets[FloorsAndWalls] = {art.ground, art.walls};
    SpriteSets[PartBody] = {art.hero, art.villager};
    DoorSets = {art.door};
    Effects = {art.sparkle, LogoEffectOf(art.logo)};
    Items = {CrystalItem(art.pickupIcon)};
    Fonts.SetUpperBound(0);
    Fonts[0] = art.font;
    // The settings hold the icon that icon.ico shows, so that saving the
    // game's settings writes the icon again rather than removing it.
    GameSettings.GameIcon = art.gameIconPicture;
}

QString Numbered(int32_t index, const QString& extension) {
    return QStringLiteral("%1.%2").arg(index).arg(extension);
}

void AddResourceFiles(std::vector<DemoFile>& files) {
    for (size_t i = 0; i < TileSets[FloorsAndWalls].size(); ++i)
        files.push_back({ResourceGroup, Numbered(int32_t(i), TileSetExtension(FloorsAndWalls)),
                         BuildTileSetFile(TileSets[FloorsAndWalls][i], FloorsAndWalls)});
    for (size_t i = 0; i < SpriteSets[PartBody].size(); ++i)
        files.push_back({ResourceGroup, Numbered(int32_t(i), SpriteSetExtension(PartBody)),
                         BuildSpriteSetFile(SpriteSets[PartBody][i], nullptr, PartBody)});
    files.push_back({ResourceGroup, Numbered(0, DoorSetExtension), BuildDoorSetFile(DoorSets[0])});
    for (size_t i = 0; i < Effects.size(); ++i)
        files.push_back({ResourceGroup, Numbered(int32_t(i), EffectExtension), BuildEffectFile(Effects[i])});
    files.push_back({ResourceGroup, Numbered(0, ItemExtension), BuildItemFile(Items[0])});
    files.push_back({ResourceGroup, Numbered(0, FontExtension), BuildFontFile(Fonts[0])});
    files.push_back({ResourceGroup, Numbered(0, InputSetExtension), BuildInputSetFile(InputSets[0])});
}

// ---- maps

GameMap NewMap(const QString& name, Record id) {
    GameMap map;
    map.Name = map.FileName = name;
    map.Id = DemoId(id);
    map.UpperX = MapColumns - 1;
    map.UpperY = MapRows - 1;
    map.UpperZ = 0;
    // Closed on every side, the floor included: nothing leaves the screen or
    // sinks below the ground.
    map.Boundaries.fill(1);
    map.SunColor = -1;
    for (TileLayer& layer : map.TileLayers) {
        layer.SlotGrid.assign(size_t(MapColumns * MapRows), 0);
        layer.TileGrid.assign(size_t(MapColumns * MapRows), 0);
    }
    return map;
}

// A zone of one cell that answers the Action control pressed inside it.
Zone ActionZone(const QString& name, Cell cell, const QString& text) {
    Zone zone;
    zone.Name = name;
    zone.Left = cell.x * CellUnits;
    zone.Top = cell.y * CellUnits;
    zone.Right = zone.Left + CellUnits;
    zone.Bottom = zone.Top + CellUnits;
    zone.Floor = 0;
    zone.Ceiling = 2 * CellUnits;
    EventTrigger trigger;
    trigger.Event = BuiltInSymbols.TriggerZoneActionAbove;
    trigger.Script = CompiledScript(text);
    zone.Triggers = {trigger};
    return zone;
}

// A door in a wall's cell: its leaf stands along the cell's south edge. It
// slides open when the player acts in the cell in front of it and closes
// again by itself; once open it takes the player to the other map.
struct DoorPlan {
    QString name;
    Cell cell;
    Cell useCell;
    QString otherMap;
    Cell arrival;
    QString facing;
};

void AddDoor(GameMap& map, const DoorPlan& plan) {
    const QString carry = DoorOpenedScript(plan.otherMap, plan.arrival.x, plan.arrival.y, plan.facing);
    Door door;
    door.Name = plan.name;
    door.X = float(plan.cell.x * CellUnits);
    door.Y = float((plan.cell.y + 1 - DoorPictureRows) * CellUnits);
    door.Z = 0;
    door.DoorSetIndex = 0;
    door.TileX = uint8_t(DoorClosedColumn);
    door.TileY = uint8_t(DoorRow);
    door.OpenStyle = 7;  // the leaf slides aside
    door.AutoCloseTime = 1500;
    door.Color = -1;
    door.Scripts[2] = CompiledScript(carry);
    map.Doors.push_back(door);
    map.Zones.push_back(
        ActionZone(plan.name + QStringLiteral(" Step"), plan.useCell, OpenDoorScript(plan.name, carry)));
}

// Lays a tile of a set of the floors-and-walls type on a cell of layer 0.
void PutTile(GameMap& map, int32_t set, uint8_t tile, int32_t x, int32_t y) {
    TileLayer& layer = map.TileLayers[FloorsAndWalls];
    const size_t cell = size_t(x) + size_t(MapColumns) * size_t(y);
    layer.SlotGrid[cell] = GetMapTileSetSlot(map, FloorsAndWalls, set, true);
    layer.TileGrid[cell] = tile;
}

void FillTiles(GameMap& map, int32_t set, uint8_t tile, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    for (int32_t y = top; y <= bottom; ++y)
        for (int32_t x = left; x <= right; ++x) PutTile(map, set, tile, x, y);
}

Actor Figure(const QString& name, const QString& title, int32_t body, float x, float y) {
    Actor actor;
    actor.Name = name;
    actor.Title = title;
    actor.X = x;
    actor.Y = y;
    actor.Direction = FacingSouth;
    actor.SpritePartIndex[PartBody] = body;
    // The figures are drawn in their own colours: no tint.
    actor.SpritePartColor.fill(-1);
    return actor;
}

// The village: a lawn with flowers, a path from the start to the house in
// the north-east and up to the villager, the house's timber front with its
// door, and a pond in the south-west that a blocking box keeps the player
// out of.
GameMap VillageMap() {
    GameMap map = NewMap(VillageMapName, Record::VillageMap);
    for (int32_t y = 0; y < MapRows; ++y)
        for (int32_t x = 0; x < MapColumns; ++x)
            PutTile(map, Ground, (x * 7 + y * 3) % 11 == 0 ? FlowerTile : GrassTile, x, y);
    FillTiles(map, Ground, PathTile, 2, StartCell.y, VillageDoorCell.x, StartCell.y);
    FillTiles(map, Ground, PathTile, VillageDoorCell.x, VillageDoorCell.y, VillageDoorCell.x, StartCell.y);
    FillTiles(map, Ground, PathTile, VillagerTalkCell.x, VillagerTalkCell.y, VillagerTalkCell.x, StartCell.y);
    FillTiles(map, Walls, TimberWallTile, VillageDoorCell.x - 3, 0, VillageDoorCell.x + 3, VillageDoorCell.y);
    FillTiles(map, Ground, PathTile, VillageDoorCell.x, VillageDoorCell.y, VillageDoorCell.x, VillageDoorCell.y);
    constexpr int32_t pondLeft = 2, pondTop = 11, pondRight = 5, pondBottom = 13;
    FillTiles(map, Ground, WaterTile, pondLeft, pondTop, pondRight, pondBottom);
    map.BlockingBoxes.push_back(CollisionBox{pondLeft * CellUnits, pondTop * CellUnits, (pondRight + 1) * CellUnits,
                                             (pondBottom + 1) * CellUnits, 0, 2 * CellUnits});

    map.Actors.push_back(Figure(VillagerName, QStringLiteral("Villager"), VillagerBody,
                                float(CellCentre(VillagerCell.x)), float(CellCentre(VillagerCell.y))));
    map.Zones.push_back(ActionZone(QStringLiteral("Villager Talk"), VillagerTalkCell, QuestionScript()));
    AddDoor(map, {VillageDoorName, VillageDoorCell, VillageDoorUseCell, HouseMapName, HouseArrivalCell,
                  QStringLiteral("Up")});
    return map;
}

// The house: a stone-walled room with a wooden floor, the crystal on the
// floor and the door out in the thick south wall, met from the room.
GameMap HouseMap() {
    GameMap map = NewMap(HouseMapName, Record::HouseMap);
    FillTiles(map, Walls, WallTile, 0, 0, MapColumns - 1, MapRows - 1);
    FillTiles(map, Ground, PathTile, 1, 1, MapColumns - 2, MapRows - 1 - HouseSouthWallRows);
    // The leaf's own cell is free, or the door could not move.
    FillTiles(map, Ground, PathTile, HouseDoorCell.x, HouseDoorCell.y, HouseDoorCell.x, HouseDoorCell.y);
    AddDoor(map, {HouseDoorName, HouseDoorCell, HouseDoorUseCell, VillageMapName, VillageArrivalCell,
                  QStringLiteral("Down")});
    PickUp crystal;
    crystal.X = float(CellCentre(PickUpCell.x));
    crystal.Y = float(CellCentre(PickUpCell.y));
    crystal.Color = -1;
    crystal.Shadow = 1;
    crystal.Rewards[0].ItemIndex = 0;
    crystal.Rewards[0].Count = ItemCountGiven;
    crystal.Rewards[1].Count = 0;
    map.PickUps.push_back(crystal);
    return map;
}

// ---- interfaces

constexpr int32_t ScreenWidth = MapColumns * CellUnits;
constexpr int32_t ScreenHeight = MapRows * CellUnits;
constexpr int32_t White = -1;
constexpr int32_t Black = int32_t(0xFF000000u);

GameMap NewInterface(const QString& name, Record id) {
    GameMap map;
    map.Name = map.FileName = name;
    map.Id = DemoId(id);
    map.IsInterface = true;
    map.DesignWidth = ScreenWidth;
    map.DesignHeight = ScreenHeight;
    map.SunColor = White;
    return map;
}

// A line of text in font 0, white with a black shadow.
InterfaceField TextField(const QString& name, int32_t x, int32_t y, int32_t width, int32_t height) {
    InterfaceField field;
    field.Name = name;
    field.Kind = uint8_t(FieldKind::TextGraphic);
    field.X = float(x);
    field.Y = float(y);
    field.Width = width;
    field.Height = height;
    field.FontIndex = 0;
    field.Color1.fill(White);
    field.Color2.fill(White);
    field.Shadow = 1;
    field.ShadowColor.fill(Black);
    return field;
}

// The map the player is on, over the whole screen, and the count of the
// item held in the corner, asked for every frame.
GameMap ScreenInterface() {
    GameMap map = NewInterface(ScreenInterfaceName, Record::ScreenInterface);
    InterfaceField view;
    view.Name = QStringLiteral("Map View");
    view.Kind = uint8_t(FieldKind::CameraView);
    view.Width = ScreenWidth;
    view.Height = ScreenHeight;
    view.Player = 0;
    view.FocusMap = -1;
    map.Fields.push_back(view);
    InterfaceField status = TextField(QStringLiteral("Status"), 8, 8, 240, 20);
    status.RealTime = 1;
    status.Scripts[FieldRetrieveValue] = CompiledScript(StatusValueScript());
    map.Fields.push_back(status);
    return map;
}

// The title picture in the upper half, the game's name and the prompt
// below it.
GameMap TitleInterface() {
    GameMap map = NewInterface(TitleInterfaceName, Record::TitleInterface);
    InterfaceField logo;
    logo.Name = QStringLiteral("Logo");
    logo.Kind = uint8_t(FieldKind::StaticEffect);
    logo.X = float((ScreenWidth - LogoWidth) / 2);
    logo.Y = 16;
    logo.Width = LogoWidth;
    logo.Height = LogoHeight;
    logo.EffectIndex = LogoEffect;
    logo.Color1.fill(White);
    map.Fields.push_back(logo);
    InterfaceField title = TextField(QStringLiteral("Title"), ScreenWidth / 2, 296, ScreenWidth, 24);
    // Centred on X.
    title.AlignH = 1;
    title.Value = Variant(TitleText);
    map.Fields.push_back(title);
    InterfaceField prompt = TextField(QStringLiteral("Prompt"), ScreenWidth / 2, 400, ScreenWidth, 20);
    prompt.AlignH = 1;
    prompt.Value = Variant(TitlePrompt);
    map.Fields.push_back(prompt);
    return map;
}

// ---- game state

void AddParty() {
    Maps[-1].Actors = {Figure(QStringLiteral("Character Hero"), QStringLiteral("Hero"), HeroBody, 0, 0)};
    PartyMemberRecord member;
    member.ActorIndex = 0;
    member.Level = member.StartLevel = member.LastLevel = 1;
    member.LevelMagic.resize(1);
    Player player;
    player.ControlledMember = 0;
    player.Party = {member};
    Players = {player};
}

Bytes GameStateFileBytes() {
    GameSettings.GenreKey = QStringLiteral("RPG Indie");
    GameSettings.StartMap = MapReference{-2, VillageMapName, DemoId(Record::VillageMap)};
    GameSettings.StartX = StartX;
    GameSettings.StartY = StartY;
    GameSettings.StartZ = 0;
    GameSettings.GameInput = Reference{0, InputSets[0].Id};
    GameSettings.DefaultInterface = MapReference{-2, ScreenInterfaceName, DemoId(Record::ScreenInterface)};
    // The hero turns to face the way he walks: every direction of his art is drawn.
    GameSettings.LegacyTurnOnMovementChange = -1;
    AddParty();
    GlobalScripts[0] = CompiledScript(NewGameScript());
    GlobalScripts[10] = CompiledScript(PickUpScript());
    PrepareGameStateForSave();
    ByteStream stream;
    WriteGameState(stream, false);
    stream.Trim();
    return stream.buffer;
}

// ---- the test-play engine's script test

Bytes ScriptTestFileBytes() {
    ByteStream stream;
    WriteEventScript(stream, CompiledScript(ScriptTestScript()), false, false);
    stream.Trim();
    return stream.buffer;
}

// ---- the start menu

// The keys as the editor's settings pages write them, switches as "1" or "0".
Bytes MenuSettingsFile() {
    const std::pair<const char*, QString> keys[] = {
        {"Caption Title", DemoGameName},
        {"Footer", QStringLiteral("A small game drawn and written by our own tools")},
        {"Start New Game", QStringLiteral("&New Game")},
        {"Load Saved Game", QStringLiteral("&Load Game")},
        {"Video Options", QStringLiteral("&Video")},
        {"Detail Options", QStringLiteral("#")},
        {"Input Options", QStringLiteral("#")},
        {"Sound Options", QStringLiteral("&Sound")},
        {"Voice Options", QStringLiteral("#")},
        {"Website", QStringLiteral("#")},
        {"Quit", QStringLiteral("&Quit")},
        {"Website URL", QStringLiteral("about:blank")},
        {"Fullscreen", QStringLiteral("0")},
        {"Video Width", QStringLiteral("640")},
        {"Video Height", QStringLiteral("480")},
        {"Resolution Change", QStringLiteral("1")},
        {"Fullscreen Change", QStringLiteral("1")},
        {"Voice", QStringLiteral("0")},
    };
    IniDocument ini;
    for (const auto& [key, value] : keys) {
        if (!ini.SetValue(QStringLiteral("Main Menu"), QString::fromLatin1(key), value))
            Fail(QStringLiteral("The menu key \"%1\" cannot be stored.").arg(QString::fromLatin1(key)));
    }
    const QByteArray bytes = ini.ToBytes();
    return Bytes(bytes.begin(), bytes.end());
}

Bytes MapFileBytes(GameMap map) {
    PrepareMapForSave(map);
    return BuildMapFile(map);
}

// Removes the files of the folder that the build did not write.
void RemoveStaleFiles(const QString& folder, const std::vector<DemoFile>& files) {
    QStringList kept;
    for (const DemoFile& file : files) kept << file.name.toLower();
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden)) {
        if (kept.contains(name.toLower())) continue;
        if (!QFile::remove(dir.filePath(name)))
            Fail(QStringLiteral("Could not remove the old file \"%1\".").arg(dir.filePath(name)));
    }
}

void MakeFolder(const QString& path) {
    if (!QDir().mkpath(path)) Fail(QStringLiteral("Could not make the folder \"%1\".").arg(path));
}

}  // namespace

std::vector<DemoFile> BuildDemoFiles() {
    const EditorFormScope editor(true);
    InitializeSymbols();
    std::vector<DemoFile> files;
    AddControls();
    InputSets = {WalkingInput()};
    const DemoArt art = DrawDemoArt();
    InstallArt(art);
    files.push_back({GameStateGroup, GameStateFile, GameStateFileBytes()});
    AddResourceFiles(files);
    files.push_back({MapGroup, VillageMapName + QStringLiteral(".qmp"), MapFileBytes(VillageMap())});
    files.push_back({MapGroup, HouseMapName + QStringLiteral(".qmp"), MapFileBytes(HouseMap())});
    files.push_back({MapGroup, ScreenInterfaceName + QStringLiteral(".qui"), MapFileBytes(ScreenInterface())});
    files.push_back({MapGroup, TitleInterfaceName + QStringLiteral(".qui"), MapFileBytes(TitleInterface())});
    files.push_back({TestGroup, ScriptTestFile, ScriptTestFileBytes()});
    files.push_back({MenuGroup, QStringLiteral("DATA.INI"), MenuSettingsFile()});
    files.push_back({MenuGroup, QStringLiteral("icon.ico"), art.gameIcon});
    files.push_back({MenuGroup, QStringLiteral("s0.bmp"), art.windowSkin});
    files.push_back({MenuGroup, QStringLiteral("s1.bmp"), art.windowIcons});
    return files;
}

DemoPaths DemoPathsUnder(const QString& outputFolder) {
    const QDir out(outputFolder);
    DemoPaths paths;
    paths.projectFolder = out.filePath(DemoProjectSubfolder + QLatin1Char('/') + DemoGameName);
    paths.gameFolder = out.filePath(DemoGameSubfolder + QLatin1Char('/') + DemoGameName);
    paths.package = QDir(paths.gameFolder).filePath(PackageFileName);
    paths.icon = QDir(paths.gameFolder).filePath(QStringLiteral("icon.ico"));
    return paths;
}

DemoProject BuildDemoProject(const QString& outputFolder) {
    DemoProject project;
    project.paths = DemoPathsUnder(outputFolder);
    project.files = BuildDemoFiles();
    const DemoPaths& paths = project.paths;
    MakeFolder(paths.projectFolder);
    MakeFolder(paths.gameFolder);
    RemoveStaleFiles(paths.projectFolder, project.files);
    for (const DemoFile& file : project.files)
        SaveFileAtomic(QDir(paths.projectFolder).filePath(file.name), file.bytes);
    WriteDataPackage(paths.package, ProjectPackageFiles(paths.projectFolder));
    for (const DemoFile& file : project.files)
        if (file.name.compare(QStringLiteral("icon.ico"), Qt::CaseInsensitive) == 0)
            SaveFileAtomic(paths.icon, file.bytes);
    return project;
}

}  // namespace tk::demo
