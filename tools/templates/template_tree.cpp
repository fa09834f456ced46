/*
 * Builds the genre templates as a list of paths and bytes in memory, then makes a folder on disk
 * match that list. BuildTemplateTree draws the demo art once and passes it through the Add
 * functions, one or more per tag folder. These also fill the engine's global lists (fonts, input
 * sets, tile sets, sprite sets, settings, players), which later steps use, so their order matters.
 * Records refer to each other by fixed identifiers from TemplateId, so a state file can name a map
 * that is built after it.
 */
#include "template_tree.h"

#include "examples/demo/demo_art.h"
#include "examples/demo/demo_scripts.h"

#include "engine/base/error.h"
#include "engine/formats/actor_template_file.h"
#include "engine/formats/door_set_file.h"
#include "engine/formats/effect_file.h"
#include "engine/formats/event_script_block.h"
#include "engine/formats/font_file.h"
#include "engine/formats/game_state_file.h"
#include "engine/formats/input_set_file.h"
#include "engine/formats/item_file.h"
#include "engine/formats/map_file.h"
#include "engine/formats/resource_set_file.h"
#include "engine/formats/sprite_set_file.h"
#include "engine/formats/tile_set_file.h"
#include "engine/io/byte_stream.h"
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
#include <QDirIterator>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <utility>

namespace tk::templates {

// The position of a name is its identifier number in AddBase. "HUD" must stay first, because
// StateFileBytes names number 0 as the default interface; inserting a name changes the identifiers
// of all that follow.
const char* const BaseInterfaces[21] = {
    "HUD", "Loading Screen", "Character HUD", "Vehicle HUD", "Status", "Equipment", "Equipment Items",
    "Inventory", "Magic", "Main Menu", "Party", "Quit Game", "Statistics", "Party Use Item", "Party Use Magic",
    "Shop Intro", "Shop Items", "Shop Trade", "Inn", "Input Code", "Full Screen",
};

namespace {

// The identifiers of the templates' records: every byte fixed, no two
// records alike and never a single byte repeated (that form marks records of
// old files). group says which kind of record, number which one of it.
enum class Group : uint8_t {
    // The values become part of the identifiers written to the files, so a new kind belongs at the
    // end.
    Interface = 1,
    Map,
    Font,
    ActorTemplate,
    Effect,
    DoorSet,
    TileSet,
    SpriteSet,
    Item,
    InputSet,
};

// Group::Item, which is 9, with number 1 differs from other records only in the bytes 09 01 after
// "tpl". Nothing checks for repeats: the callers must give each record of a group its own number.
UniqueId TemplateId(Group group, uint8_t number) {
    return UniqueId{{0x7E, 0x3A, 't', 'p', 'l', uint8_t(group), number, 0x47, 0x45, 0x4E, 0x52, 0x45, 0x11, 0x22,
                     0x33, 0x44}};
}

// Where a genre's own art lies: its tag and the number its records' ids
// start from, so that the Indie and Pro copies of one picture differ.
struct ArtTag {
    // Also the folder the files go to; empty means the template folder itself.
    QString tag;
    uint8_t firstNumber;
};
// The ranges lie far enough apart for the few records each tag numbers, and above the small
// numbers that the shared records use in the same groups.
const ArtTag IndieArt{QStringLiteral("Indie"), 0x10};
const ArtTag ProArt{QStringLiteral("Pro"), 0x30};
// The template folder itself, whose action icons a genre without art of its
// own takes.
const ArtTag PlainArt{QString(), 0x50};

// The start map fills exactly one screen: 20 columns of 32 units make 640, 15 rows make 480.
constexpr int32_t ScreenWidth = 640;
constexpr int32_t ScreenHeight = 480;
constexpr int32_t MapColumns = 20;
constexpr int32_t MapRows = 15;
constexpr int32_t CellUnits = 32;
constexpr int32_t White = -1;
constexpr int32_t Black = int32_t(0xFF000000u);

// The keys walking is played with (DirectInput key codes).
constexpr int32_t KeyLeft = 203, KeyUp = 200, KeyRight = 205, KeyDown = 208;

// The map and the state file's reference to it both take this name; the paths ending in
// "Start.qmp" spell it out themselves and must be changed with it.
const QString StartMapName = QStringLiteral("Start");

EventScript CompiledScript(const QString& text) {
    EventScript script;
    script.Text = text;
    script.NodeClusters = {NodeCluster{{}, true}};
    script.HasClusterList = true;
    CompileEventScript(script);
    // Stops the build here, since otherwise a template would carry an input that does nothing.
    if (script.Statements.empty()) Fail(QStringLiteral("A template's script compiled to nothing: %1").arg(text));
    return script;
}

void Add(std::vector<TemplateFile>& files, const QString& path, Bytes bytes) {
    files.push_back({path, std::move(bytes)});
}

QString In(const QString& folder, const QString& name) {
    // Without the first case, files of the template folder itself would get a path starting with a
    // slash.
    return folder.isEmpty() ? name : folder + QLatin1Char('/') + name;
}

// ---- resources

// A resource of the art under a template's own identifier and name.
template <typename Record>
Record Renamed(Record record, const UniqueId& id, const QString& name) {
    // The record came by value, so the shared art stays as drawn and can be issued again under
    // other identifiers, as Indie and Pro do.
    record.Id = id;
    record.Name = record.DisplayName = name;
    return record;
}

// The name serves both as the record's name and as the file's, so it must be unique within its
// folder.
void AddEffect(std::vector<TemplateFile>& files, const QString& folder, const Effect& art, Group group,
               uint8_t number, const QString& name) {
    Add(files, In(folder, name + QStringLiteral(".qdy")),
        BuildEffectFile(Renamed(art, TemplateId(group, number), name)));
}

void AddActionIcons(std::vector<TemplateFile>& files, const demo::DemoArt& art, const ArtTag& where) {
    // Enter, Talk and Use take three numbers in a row, for Indie 0x10 to 0x12. All three show the
    // same sparkle picture.
    uint8_t number = where.firstNumber;
    for (const char* icon : {"Enter", "Talk", "Use"})
        AddEffect(files, where.tag, art.sparkle, Group::Effect, number++,
                  QStringLiteral("Action Icon %1").arg(QLatin1String(icon)));
}

ActorTemplate Template(uint8_t number, const QString& name) {
    ActorTemplate actorTemplate;
    // Base uses the numbers 1 and 2 in this group, Indie 3 to 5.
    actorTemplate.Id = TemplateId(Group::ActorTemplate, number);
    actorTemplate.Name = actorTemplate.DisplayName = name;
    actorTemplate.BaseActor.Name = name;
    actorTemplate.BaseActor.Title = name;
    actorTemplate.DefaultActor.Name = name;
    return actorTemplate;
}

// The genre's tile sets and body sprites, as the updater adds them to a new
// project; installed in the game lists as well, where the writers of the
// genre's start map and state look their identifiers up.
void AddGenreArt(std::vector<TemplateFile>& files, const demo::DemoArt& art, const ArtTag& where) {
    // Each kind of record has its own group, so tile sets and sprite sets can both count from
    // firstNumber without clashing.
    const TileSet ground = Renamed(art.ground, TemplateId(Group::TileSet, where.firstNumber), QStringLiteral("Ground"));
    const TileSet walls = Renamed(art.walls, TemplateId(Group::TileSet, where.firstNumber + 1), QStringLiteral("Walls"));
    const SpriteSet hero = Renamed(art.hero, TemplateId(Group::SpriteSet, where.firstNumber), QStringLiteral("Hero"));
    const SpriteSet villager =
        Renamed(art.villager, TemplateId(Group::SpriteSet, where.firstNumber + 1), QStringLiteral("Villager"));
    const QString tiles = QLatin1Char('.') + TileSetExtension(FloorsAndWalls);
    const QString bodies = QLatin1Char('.') + SpriteSetExtension(PartBody);
    Add(files, In(where.tag, QStringLiteral("Ground") + tiles), BuildTileSetFile(ground, FloorsAndWalls));
    Add(files, In(where.tag, QStringLiteral("Walls") + tiles), BuildTileSetFile(walls, FloorsAndWalls));
    Add(files, In(where.tag, QStringLiteral("Hero") + bodies), BuildSpriteSetFile(hero, nullptr, PartBody));
    Add(files, In(where.tag, QStringLiteral("Villager") + bodies), BuildSpriteSetFile(villager, nullptr, PartBody));
    // Assigned, not appended, so the previous genre's sets are gone. The order counts: StartMap
    // paints with index 0, the ground, and StateFileBytes dresses the hero with index 0 of the
    // bodies.
    TileSets[FloorsAndWalls] = {ground, walls};
    SpriteSets[PartBody] = {hero, villager};
}

// ---- input

InputTrigger KeyTrigger(int32_t kind, int32_t key, const QString& text) {
    InputBinding binding;
    binding.Kind = kind;
    binding.Code = key;
    InputTrigger trigger;
    trigger.Bindings = {binding};
    // Compiling needs the symbols, so BuildTemplateTree calls InitializeSymbols before any trigger
    // is made.
    trigger.Script = CompiledScript(text);
    return trigger;
}

// The arrows walk while they are held: the action games' default input.
InputSet RegularGameInput() {
    InputSet set;
    set.Id = TemplateId(Group::InputSet, 1);
    set.Name = set.DisplayName = QStringLiteral("Regular Game");
    const struct {
        int32_t key;
        demo::WalkAxis axis;
        int32_t step;
    } arrows[] = {{KeyLeft, demo::WalkAxis::X, -1},
                  {KeyRight, demo::WalkAxis::X, 1},
                  {KeyUp, demo::WalkAxis::Y, -1},
                  {KeyDown, demo::WalkAxis::Y, 1}};
    // Each arrow gives two triggers, eight in all. The release script gets the same axis and step
    // as the press script, so it is tied to the arrow that was let go.
    for (const auto& arrow : arrows) {
        set.Triggers.push_back(
            KeyTrigger(KindKey | BindingOnPress, arrow.key, demo::WalkPressScript(arrow.axis, arrow.step)));
        set.Triggers.push_back(
            KeyTrigger(KindKey | BindingOnRelease, arrow.key, demo::WalkReleaseScript(arrow.axis, arrow.step)));
    }
    return set;
}

// ---- interfaces and maps

Bytes MapFileBytes(GameMap map) {
    // The map was passed by value, so the preparation works on a copy and the caller's map stays
    // as it was.
    PrepareMapForSave(map);
    return BuildMapFile(map);
}

InterfaceField TextField(const QString& name, const QString& text, int32_t y) {
    InterfaceField field;
    field.Name = name;
    field.Kind = uint8_t(FieldKind::TextGraphic);
    // With the centred alignment below, X is the middle of the text: 320 on a screen 640 wide.
    field.X = float(ScreenWidth / 2);
    field.Y = float(y);
    field.Width = ScreenWidth;
    field.Height = 24;
    field.AlignH = 1;  // centred on X
    // Index 0 is the "Default" font, which AddBase puts into Fonts and writes as 0.qfo.
    field.FontIndex = 0;
    field.Color1.fill(White);
    field.Color2.fill(White);
    field.Shadow = 1;
    field.ShadowColor.fill(Black);
    field.Value = Variant(text);
    return field;
}

InterfaceField ViewField() {
    InterfaceField view;
    view.Name = QStringLiteral("Map View");
    view.Kind = uint8_t(FieldKind::CameraView);
    view.Width = ScreenWidth;
    view.Height = ScreenHeight;
    // The first player, the only one StateFileBytes creates.
    view.Player = 0;
    view.FocusMap = -1;
    return view;
}

// An interface of its name: the screens that show the game hold the map
// view, the loading screen its line, every other one its title.
GameMap Interface(const QString& name, uint8_t number) {
    GameMap map;
    map.Name = map.FileName = name;
    map.Id = TemplateId(Group::Interface, number);
    map.IsInterface = true;
    map.DesignWidth = ScreenWidth;
    map.DesignHeight = ScreenHeight;
    map.SunColor = White;
    // This test stands apart from the pair below, so "HUD" gets both the view and a title, while
    // "Full Screen" gets the view alone. The names must match BaseInterfaces letter for letter.
    if (name == QStringLiteral("HUD") || name == QStringLiteral("Full Screen")) map.Fields.push_back(ViewField());
    if (name == QStringLiteral("Loading Screen"))
        map.Fields.push_back(TextField(QStringLiteral("Progress"), QStringLiteral("Loading..."), ScreenHeight / 2));
    else if (name != QStringLiteral("Full Screen"))
        map.Fields.push_back(TextField(QStringLiteral("Title"), name, 16));
    return map;
}

// One screen of ground, closed on every side; painted with the first tile
// of the genre's ground set when it has one.
GameMap StartMap(uint8_t number, bool painted) {
    GameMap map;
    map.Name = map.FileName = StartMapName;
    map.Id = TemplateId(Group::Map, number);
    // Upper bounds are the last valid indices, so 20 columns give 19 and 15 rows give 14.
    map.UpperX = MapColumns - 1;
    map.UpperY = MapRows - 1;
    map.UpperZ = 0;
    map.Boundaries.fill(1);
    map.SunColor = -1;
    for (TileLayer& layer : map.TileLayers) {
        // One entry per cell, 300 in all; the size has to follow the bounds set above.
        layer.SlotGrid.assign(size_t(MapColumns * MapRows), 0);
        layer.TileGrid.assign(size_t(MapColumns * MapRows), 0);
    }
    if (painted) {
        // Index 0 is the ground set that AddGenreArt has just installed, so a painted map can only
        // be made after that call. TileGrid keeps its zeros, which select the set's first tile.
        const uint8_t slot = GetMapTileSetSlot(map, FloorsAndWalls, 0, true);
        TileLayer& layer = map.TileLayers[FloorsAndWalls];
        std::fill(layer.SlotGrid.begin(), layer.SlotGrid.end(), slot);
    }
    return map;
}

// ---- the state file and the menu

// The game's settings: the genre key, the start map and the default
// interface; one player leading one party member, drawn with the genre's
// first body when it has art.
Bytes StateFileBytes(const QString& genreKey, uint8_t startMapNumber, bool withArt, bool withInput) {
    // Starts from a fresh record, so that nothing set for the genre before, such as its input set,
    // reaches this one.
    GameSettings = GameSettingsRecord{};
    GameSettings.GenreKey = genreKey;
    // The number must be the one given to StartMap for this genre, or the identifier would match
    // no map. Genres without a map of their own pass 0, Base's.
    GameSettings.StartMap = MapReference{-2, StartMapName, TemplateId(Group::Map, startMapNumber)};
    // The middle of a cell near the map's centre: 20 / 2 * 32 + 16 is 336, and below 15 / 2 * 32 +
    // 16 is 240, since 15 / 2 is cut to 7.
    GameSettings.StartX = MapColumns / 2 * CellUnits + CellUnits / 2;
    GameSettings.StartY = MapRows / 2 * CellUnits + CellUnits / 2;
    GameSettings.StartZ = 0;
    GameSettings.DefaultInterface = MapReference{-2, QStringLiteral("HUD"), TemplateId(Group::Interface, 0)};
    // Reads the first input set, so withInput may only be true once AddAction has filled the list.
    if (withInput) GameSettings.GameInput = Reference{0, InputSets[0].Id};
    Actor hero;
    hero.Name = QStringLiteral("Character Hero");
    hero.Title = QStringLiteral("Hero");
    if (withArt) {
        hero.SpritePartIndex[PartBody] = 0;
        hero.SpritePartColor.fill(-1);
    }
    // Replaces the actors left by an earlier call, so the hero is always at index 0, the index the
    // party member refers to.
    Maps[-1].Actors = {hero};
    PartyMemberRecord member;
    member.ActorIndex = 0;
    member.Level = member.StartLevel = member.LastLevel = 1;
    member.LevelMagic.resize(1);
    Player player;
    player.ControlledMember = 0;
    player.Party = {member};
    Players = {player};
    // Comes after every assignment above, because the state is written from these globals and not
    // from arguments.
    PrepareGameStateForSave();
    ByteStream stream;
    WriteGameState(stream, false);
    stream.Trim();
    return stream.buffer;
}

Bytes MenuSettingsFile() {
    const std::pair<const char*, const char*> keys[] = {
        {"Caption Title", "New Game"},
        {"Footer", ""},
        {"Start New Game", "&New Game"},
        {"Load Saved Game", "&Load Game"},
        {"Video Options", "&Video"},
        {"Detail Options", "#"},
        {"Input Options", "#"},
        {"Sound Options", "&Sound"},
        {"Voice Options", "#"},
        {"Website", "#"},
        {"Quit", "&Quit"},
        {"Website URL", "about:blank"},
        {"Fullscreen", "0"},
        {"Video Width", "640"},
        {"Video Height", "480"},
        {"Resolution Change", "-1"},
        {"Fullscreen Change", "-1"},
        {"Voice", "0"},
    };
    IniDocument ini;
    for (const auto& [key, value] : keys) {
        // A refused key ends the build, so the menu file is never shipped with an entry missing.
        if (!ini.SetValue(QStringLiteral("Main Menu"), QString::fromLatin1(key), QString::fromLatin1(value)))
            Fail(QStringLiteral("The menu key \"%1\" cannot be stored.").arg(QString::fromLatin1(key)));
    }
    const QByteArray bytes = ini.ToBytes();
    return Bytes(bytes.begin(), bytes.end());
}

// ---- the tag folders

void AddBase(std::vector<TemplateFile>& files, const demo::DemoArt& art) {
    // An upper bound of 1 makes room for the two fonts at 0 and 1; their file names are the same
    // indices. Both use one picture font and differ in identifier and name.
    Fonts.SetUpperBound(1);
    Fonts[0] = Renamed(art.font, TemplateId(Group::Font, 0), QStringLiteral("Default"));
    Fonts[1] = Renamed(art.font, TemplateId(Group::Font, 1), QStringLiteral("Small"));
    // Written while no input, tile or sprite sets are installed, so it asks for neither art nor
    // input. The start map and HUD it names are added further down under the matching identifiers.
    Add(files, QStringLiteral("Base/Copy/INTRO.qst"), StateFileBytes(QStringLiteral("Blank"), 0, false, false));
    Add(files, QStringLiteral("Base/Copy/DATA.INI"), MenuSettingsFile());
    Add(files, QStringLiteral("Base/Copy/0.qfo"), BuildFontFile(Fonts[0]));
    Add(files, QStringLiteral("Base/Copy/1.qfo"), BuildFontFile(Fonts[1]));
    Add(files, QStringLiteral("Base/Copy/Start.qmp"), MapFileBytes(StartMap(0, false)));
    uint8_t number = 0;
    // The numbers follow the array's order, so "HUD" gets 0, as the state file expects.
    for (const char* name : BaseInterfaces) {
        const QString interfaceName = QString::fromLatin1(name);
        Add(files, QStringLiteral("Base/Copy/") + interfaceName + QStringLiteral(".qui"),
            MapFileBytes(Interface(interfaceName, number++)));
    }
    Add(files, QStringLiteral("Base/Dynamic Object.qat"),
        BuildActorTemplateFile(Template(1, QStringLiteral("Dynamic Object"))));
    Add(files, QStringLiteral("Base/Actor.qat"), BuildActorTemplateFile(Template(2, QStringLiteral("Actor"))));
}

void AddGeneral(std::vector<TemplateFile>& files, const demo::DemoArt& art) {
    Item crystal;
    crystal.Id = TemplateId(Group::Item, 1);
    crystal.Name = crystal.DisplayName = QStringLiteral("Crystal");
    crystal.Description = QStringLiteral("A red crystal.");
    crystal.Icon = art.pickupIcon;
    crystal.PickUpSize = demo::PickupIconSize;
    Add(files, QStringLiteral("General/Crystal.qit"), BuildItemFile(crystal));
    // Takes number 1 of the effects; Indie's window effects go on from 2.
    AddEffect(files, QStringLiteral("General"), art.sparkle, Group::Effect, 1, QStringLiteral("Sparkle"));
}

void AddAction(std::vector<TemplateFile>& files) {
    // The set stays installed after its file is built, because the states of Indie and Pro refer
    // to it. AddAction must therefore run before both.
    InputSets = {RegularGameInput()};
    Add(files, QStringLiteral("Action/Regular Game.qin"), BuildInputSetFile(InputSets[0]));
}

// Indie holds, besides its art, what older projects gain: the door set,
// the window effects and the character, vehicle and turret templates.
void AddIndie(std::vector<TemplateFile>& files, const demo::DemoArt& art) {
    Add(files, QStringLiteral("Indie/General.qdo"),
        BuildDoorSetFile(Renamed(art.door, TemplateId(Group::DoorSet, 1), QStringLiteral("General"))));
    // Number 1 of the effects is General's sparkle, so the windows take 2 to 4, well below the
    // action icons from 0x10.
    uint8_t number = 2;
    for (const char* window : {"Background", "Border", "Selection"})
        AddEffect(files, IndieArt.tag, art.sparkle, Group::Effect, number++,
                  QStringLiteral("Window %1").arg(QLatin1String(window)));
    // Reused for another group: 1 and 2 of the actor templates belong to Base.
    number = 3;
    for (const char* actor : {"Character", "Vehicle", "Turret"}) {
        const QString name = QString::fromLatin1(actor);
        Add(files, QStringLiteral("Indie/") + name + QStringLiteral(".qat"),
            BuildActorTemplateFile(Template(number++, name)));
    }
    AddActionIcons(files, art, IndieArt);
    // Must precede the start map and the state below, which both use the sets it installs.
    AddGenreArt(files, art, IndieArt);
    Add(files, QStringLiteral("Indie/Copy/Start.qmp"), MapFileBytes(StartMap(IndieArt.firstNumber, true)));
    Add(files, QStringLiteral("Indie/Copy/INTRO.qst"),
        StateFileBytes(QStringLiteral("RPG Indie"), IndieArt.firstNumber, true, true));
}

void AddPro(std::vector<TemplateFile>& files, const demo::DemoArt& art) {
    AddActionIcons(files, art, ProArt);
    // Puts Pro's sets in the place of Indie's, so the same pictures reach Pro's map and state
    // under Pro's identifiers.
    AddGenreArt(files, art, ProArt);
    Add(files, QStringLiteral("Pro/Copy/Start.qmp"), MapFileBytes(StartMap(ProArt.firstNumber, true)));
    Add(files, QStringLiteral("Pro/Copy/INTRO.qst"),
        StateFileBytes(QStringLiteral("RPG Pro"), ProArt.firstNumber, true, true));
}

// The genres without art of their own keep Base's start map, under their own key.
void AddPlainGenres(std::vector<TemplateFile>& files) {
    // The lists still hold Pro's sets, which these states without art must not find there.
    TileSets[FloorsAndWalls].clear();
    SpriteSets[PartBody].clear();
    Add(files, QStringLiteral("Platformer/Copy/INTRO.qst"),
        StateFileBytes(QStringLiteral("Platformer"), 0, false, false));
    Add(files, QStringLiteral("Blank/Copy/INTRO.qst"), StateFileBytes(QStringLiteral("Blank"), 0, false, false));
}

void MakeFolder(const QString& path) {
    // mkpath also makes missing parents and succeeds if the folder exists already, so a repeated
    // run passes.
    if (!QDir().mkpath(path)) Fail(QStringLiteral("Could not make the folder \"%1\".").arg(path));
}

}  // namespace

std::vector<TemplateFile> BuildTemplateTree() {
    // Has to be a named variable: the scope lasts until the function returns and so covers every
    // file built below, while a temporary would end at once.
    const EditorFormScope editor(true);
    InitializeSymbols();
    const demo::DemoArt art = demo::DrawDemoArt();
    std::vector<TemplateFile> files;
    // Base sets the fonts, Action the input set, Indie and Pro each install their own art, and the
    // plain genres clear it again. Keep this order when adding a step that uses these lists.
    AddBase(files, art);
    AddGeneral(files, art);
    AddAction(files);
    AddIndie(files, art);
    AddPro(files, art);
    AddActionIcons(files, art, PlainArt);
    AddPlainGenres(files);
    return files;
}

// The folder must belong to the templates alone: any file below it that is not in the list is
// deleted.
void WriteTemplateTree(const QString& folder, const std::vector<TemplateFile>& files) {
    const QDir root(folder);
    MakeFolder(root.path());
    QSet<QString> kept;
    for (const TemplateFile& file : files) {
        // Built with the same root as the walk below, so that both sides spell a path alike and
        // can be compared as text.
        kept.insert(root.filePath(file.path));
        MakeFolder(QFileInfo(root.filePath(file.path)).path());
    }
    // Every tag has a Copy/ folder, also one without starter files of its own.
    for (const char* tag : {"Base", "General", "Action", "Pro", "Indie", "Platformer", "Blank"})
        MakeFolder(root.filePath(QLatin1String(tag) + QStringLiteral("/Copy")));
    // Hidden and system files are included so that no leftover escapes. Only files are visited;
    // folders that have become empty remain.
    QDirIterator stale(root.path(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (stale.hasNext()) {
        const QString path = stale.next();
        if (!kept.contains(path) && !QFile::remove(path))
            Fail(QStringLiteral("Could not remove the old file \"%1\".").arg(path));
    }
    // Saving comes last, so if an old file cannot be removed, the build stops before any new
    // content is written.
    for (const TemplateFile& file : files) SaveFileAtomic(root.filePath(file.path), file.bytes);
}

}  // namespace tk::templates
