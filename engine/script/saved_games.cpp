/*
 * Writes the running game to a compressed save and rebuilds the game from one. A load copies the
 * running game, reads the whole save once into scratch records, then reads it again into the
 * globals and links the result; a standard exception on the way puts the copy back and becomes an
 * error number. The reader drives both passes through the SavedGameSteps interface, so
 * DryReadSteps and LoadSteps differ only in where maps, call backs and lerps go. The game state
 * itself is read into the globals in both passes, which is why the dry read has to restore it.
 */
#include "engine/script/saved_games.h"

#include "engine/base/clock.h"
#include "engine/base/error.h"
#include "engine/formats/game_state_file.h"
#include "engine/formats/map_file.h"
#include "engine/formats/saved_game_file.h"
#include "engine/io/compressed_file.h"
#include "engine/io/game_files.h"
#include "engine/load/actor_linking.h"
#include "engine/load/linking.h"
#include "engine/load/load_order.h"
#include "engine/load/map_loading.h"
#include "engine/load/map_name_index.h"
#include "engine/load/map_references.h"
#include "engine/load/read_context.h"
#include "engine/load/resource_release.h"
#include "engine/load/session_port.h"
#include "engine/load/world_port.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"
#include "engine/model/script_state.h"
#include "engine/script/trigger_runner.h"

#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <exception>
#include <new>
#include <utility>

namespace tk {

namespace {

constexpr int32_t FileNotFound = 53;
constexpr int32_t LoadedGameScript = 9;

// Every path out of a save or a load gives the audio library back to the
// game loop and keeps the time spent out of the running script's guard.
class GuardRenewal {
public:
    // SaveGame passes true and has the audio update threads set to 1 while it writes; LoadGame
    // passes false, and then neither end touches that setting.
    explicit GuardRenewal(bool audioThreads) : audioThreads_(audioThreads) {
        if (audioThreads_) Session().SetAudioUpdateThreads(1);
    }
    // Runs on early returns and on exceptions too, so the guard's start tick is renewed even when
    // a save throws or a load is refused.
    ~GuardRenewal() {
        if (audioThreads_) Session().SetAudioUpdateThreads(0);
        GuardStartTick = TickCount();
    }
    // A copy would run the destructor's work a second time, so copying is ruled out.
    GuardRenewal(const GuardRenewal&) = delete;
    GuardRenewal& operator=(const GuardRenewal&) = delete;

private:
    bool audioThreads_;
};

// The game state globals a saved game replaces.
struct GameStateCopy {
    // The initialisers copy the globals at the moment of construction. A global added here needs
    // its line in PutBack too, else it is copied but not restored.
    GameSettingsRecord settings = GameSettings;
    std::vector<Statistic> statistics = Statistics;
    std::vector<EquipmentArea> equipmentAreas = EquipmentAreas;
    std::vector<InputControl> inputControls = InputControls;
    std::array<EventScript, GlobalScriptCount> globalScripts = GlobalScripts;
    std::vector<Player> players = Players;
    std::vector<ScriptVariable> globalVariables = GlobalVariables;
    std::vector<Switch> switches = Switches;
    std::vector<Collection> collections = Collections;
    std::vector<Table> tables = Tables;
    std::vector<Team> teams = Teams;
    int32_t playTime = PlayTime, saveCount = SaveCount, stepCount = StepCount;
    uint8_t saveDisabled = SaveDisabled;
    bool gamePaused = GamePaused;
    std::vector<int32_t> playingMusic = PlayingMusic;
    std::vector<MusicMemoryEntry> memorizedMusic = MemorizedMusic;
    std::vector<MusicMemoryEntry> savedPlayingMusic = SavedPlayingMusic;
    uint8_t musicLocked = MusicLocked;
    int32_t focusedInterface = FocusedInterface;
    QString focusedInterfaceName = FocusedInterfaceName;
    Reference cursorEffect = CursorEffect;
    int32_t cursorColor = CursorColor;
    float gameSpeed = GameSpeed;

    // Assigns copies and leaves the members intact, because one load may use it twice: after the
    // dry read, and again when the rebuild that follows fails.
    void PutBack() const {
        GameSettings = settings;
        Statistics = statistics;
        EquipmentAreas = equipmentAreas;
        InputControls = inputControls;
        GlobalScripts = globalScripts;
        Players = players;
        GlobalVariables = globalVariables;
        Switches = switches;
        Collections = collections;
        Tables = tables;
        Teams = teams;
        PlayTime = playTime;
        SaveCount = saveCount;
        StepCount = stepCount;
        SaveDisabled = saveDisabled;
        GamePaused = gamePaused;
        PlayingMusic = playingMusic;
        MemorizedMusic = memorizedMusic;
        SavedPlayingMusic = savedPlayingMusic;
        MusicLocked = musicLocked;
        FocusedInterface = focusedInterface;
        FocusedInterfaceName = focusedInterfaceName;
        CursorEffect = cursorEffect;
        CursorColor = cursorColor;
        GameSpeed = gameSpeed;
    }
};

// Everything a load rebuilds, kept so that a load that fails part-way puts
// the running game back as it was.
struct RunningGame {
    GameStateCopy state;
    MapList maps = Maps;
    std::vector<CallFrame> callStack = CallStack;
    std::vector<CallFrame> resumeStack = ResumeStack;
    int32_t resumeDepth = ResumeDepth;
    std::vector<CallBack> callBacks = CallBacks;
    std::vector<Lerp> lerps = Lerps;
    std::vector<Item> items = Items;
    std::array<std::vector<TileSet>, TileSetTypeCount> tileSets = TileSets;
    std::array<std::vector<SpriteSet>, SpriteCategoryCount> spriteSets = SpriteSets;
    std::vector<ActorTemplate> actorTemplates = ActorTemplates;
    std::vector<InputSet> inputSets = InputSets;
    int32_t loadedResourceKinds = LoadedResourceKinds;

    // Good for one call only, since the lists are moved out rather than copied. LoadGame destroys
    // the object soon afterwards.
    void PutBack() {
        state.PutBack();
        Maps = std::move(maps);
        CallStack = std::move(callStack);
        ResumeStack = std::move(resumeStack);
        ResumeDepth = resumeDepth;
        CallBacks = std::move(callBacks);
        Lerps = std::move(lerps);
        Items = std::move(items);
        TileSets = std::move(tileSets);
        SpriteSets = std::move(spriteSets);
        ActorTemplates = std::move(actorTemplates);
        InputSets = std::move(inputSets);
        // The icons of the state put back are loaded again.
        LoadedResourceKinds = loadedResourceKinds & ~IconResourceKinds;
        // With icon bits 0110 and kept kinds 1010, the global is first set to 1000 and then 0010
        // is asked for, so icons that were not loaded before are not requested.
        if ((loadedResourceKinds & IconResourceKinds) != 0)
            Session().InitResources(loadedResourceKinds & IconResourceKinds);
    }
};

// A save keeps only the identifier of a map known by reference; its file is
// found again by the identifier its header starts with, so that the map can
// be read by name when it is first used.
void NamePlaceholders() {
    std::vector<int32_t> unnamed;
    for (int32_t i = 0; i <= Maps.UpperBound(); ++i)
        if (Maps[i].NotLoaded && Maps[i].Name.isEmpty()) unnamed.push_back(i);
    // Without unnamed placeholders no map file is opened at all.
    if (unnamed.empty()) return;
    const QString extension = QStringLiteral(".qmp");
    for (const QString& fileName : GameFiles().FilesLike(QStringLiteral("*") + extension)) {
        const std::optional<Bytes> head = GameFiles().ReadFile(fileName, 20);
        // The first 4 bytes hold the version and the identifier follows, so a file that is
        // unreadable or shorter than the header is passed over, not treated as an error.
        if (!head || head->size() < 20) continue;
        int32_t version = 0;
        std::memcpy(&version, head->data(), 4);
        if (version < SavedHeadersVersion || version > FormatVersion) continue;
        UniqueId id;
        std::memcpy(id.bytes.data(), head->data() + 4, id.bytes.size());
        for (int32_t i : unnamed) {
            // The name is tested again because an earlier file may have filled it: the first file
            // with the identifier wins. The loop goes on after a match, so several placeholders
            // with the same identifier are all named.
            if (Maps[i].Name.isEmpty() && Maps[i].Id == id) {
                // "cave.qmp" has 8 characters and the extension 4, which leaves "cave".
                Maps[i].Name = fileName.left(fileName.size() - extension.size());
                RefreshMapIndex(i);
            }
        }
    }
}

// The steps of a load into the running game.
class LoadSteps : public SavedGameSteps {
public:
    void GameStateRead(int32_t) override {
        {
            // The inner block ends the pass once players' items, items, tile sets and sprite sets
            // are linked, before music and icons are handled.
            LinkingPass pass;
            for (int32_t p = 0; p < int32_t(Players.size()); ++p) LinkPlayerItems(p);
            for (int32_t i = 0; i < int32_t(Items.size()); ++i) LinkItem(i);
            for (int32_t type = 0; type < TileSetTypeCount; ++type)
                for (int32_t i = 0; i < int32_t(TileSets[size_t(type)].size()); ++i) LinkTileSet(type, i);
            for (int32_t category = 0; category < SpriteCategoryCount; ++category)
                for (int32_t i = 0; i < int32_t(SpriteSets[size_t(category)].size()); ++i)
                    LinkSpriteSet(category, i);
        }
        Session().RestoreMusic(SavedPlayingMusic);
        // Loads again the icon kinds that RebuildGame released before the read.
        Session().InitResources(IconResourceKinds);
    }
    void SizeMaps(int32_t upperBound) override {
        // Only the global map outlives the running game's maps.
        Maps.Resize(-1);
        // Growing again from -1 gives fresh records, so nothing of an old map shows through at an
        // index both games use.
        Maps.Resize(upperBound);
        // An upper bound of 8 gives 1 / 10, one tenth for each of the indexes -1 to 8. The added 2
        // also keeps the divisor at 1 when the bound is -1.
        progressStep_ = 1.0 / (double(upperBound) + 2.0);
    }
    GameMap& MapAt(int32_t index) override { return Maps[index]; }
    void Placeholder(int32_t index, const UniqueId& id) override {
        GameMap& map = Maps[index];
        map.NotLoaded = true;
        map.Id = id;
        map.Doors.clear();
        map.Zones.clear();
        map.Actors.clear();
        LookupListsChanged();
        map.Lights.clear();
        map.Speakers.clear();
        map.SpawnPoints.clear();
        map.Fields.clear();
    }
    std::optional<Bytes> BaseFile(const QString& name) override { return SavedGameBaseFile(name); }
    void MapRead(int32_t index) override {
        if (!Maps[index].NotLoaded) {
            Maps[index].FileName = Maps[index].Name;
            FinishMapObjects(index, true);
            // The global map at -1 is not prepared here, and the index is checked again after the
            // objects are finished.
            if (index >= 0 && Maps.Contains(index) && Maps[index].Preloaded) World().PrepareMap(index, false);
        }
        // The loading screen shows its interface as soon as that is read.
        if (GameSettings.LoadingInterface.Kind == -2) {
            // Resolved on a copy and stored only when the call returns, so an exception leaves the
            // setting as it was read.
            MapReference loading = GameSettings.LoadingInterface;
            ResolveMapReference(loading, true, false);
            GameSettings.LoadingInterface = std::move(loading);
        }
        Session().ShowLoadingProgress(QString(), progressStep_);
    }
    void MapsRead() override {
        // Names come first, so that loading the interfaces and linking the maps already find them
        // filled in.
        NamePlaceholders();
        LoadInterfaces();
        LinkAllMaps();
    }
    std::vector<CallBack>& CallBackList() override { return CallBacks; }
    std::vector<Lerp>& LerpList() override { return Lerps; }

private:
    double progressStep_ = 0;
};

// The scratch records of a dry read, which checks a whole save before the
// running game is touched.
class DryReadSteps : public SavedGameSteps {
public:
    // One slot more than the maps from 0 up, for the global map: an upper bound of 3 makes 5
    // slots, for the indexes -1 to 3.
    void SizeMaps(int32_t upperBound) override { maps_.assign(size_t(upperBound) + 2, GameMap{}); }
    // Index -1 falls on slot 0. An index outside the announced size makes at() throw, which ends
    // the dry read and so refuses the save.
    GameMap& MapAt(int32_t index) override { return maps_.at(size_t(index + 1)); }
    void Placeholder(int32_t index, const UniqueId&) override { MapAt(index).NotLoaded = true; }
    void MapRead(int32_t index) override {
        // Each map is checked and let go: the dry read never holds the game twice.
        maps_.at(size_t(index + 1)) = GameMap{};
    }
    std::optional<Bytes> BaseFile(const QString& name) override { return SavedGameBaseFile(name); }
    std::vector<CallBack>& CallBackList() override { return callBacks_; }
    std::vector<Lerp>& LerpList() override { return lerps_; }

private:
    std::vector<GameMap> maps_;
    std::vector<CallBack> callBacks_;
    std::vector<Lerp> lerps_;
};

Bytes ReadWholeFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        Fail(QStringLiteral("Could not open \"%1\": %2.").arg(path, file.errorString()));
    const QByteArray data = file.readAll();
    // readAll cannot report a failure itself and returns what it got, so the error state is asked
    // afterwards; otherwise a partial read would pass as the whole file.
    if (file.error() != QFileDevice::NoError)
        Fail(QStringLiteral("Could not read \"%1\": %2.").arg(path, file.errorString()));
    return Bytes(data.begin(), data.end());
}

// The save's uncompressed bytes, read through once into scratch records so
// that a damaged or truncated save is refused here. The game state read on
// the way is put back.
Bytes CheckedSave(const QString& path, const GameStateCopy& state) {
    const QString name = QFileInfo(path).fileName();
    Bytes bytes = InflateSavedGame(ReadWholeFile(path), name);
    DryReadSteps steps;
    try {
        // Replaces the game state globals as it reads, hence the PutBack on both ways out. The
        // scratch maps are freed on return, before the real rebuild starts.
        ReadSavedGame(bytes, name, steps, SessionReadContext());
    } catch (...) {
        state.PutBack();
        throw;
    }
    state.PutBack();
    return bytes;
}

// Undoes nothing itself when a step throws; LoadGame holds the copy and restores it. Sounds are
// stopped and icons released before the new state is read, and the active maps are refreshed only
// after all maps are in place.
void RebuildGame(const Bytes& bytes, const QString& name) {
    Session().StopAllSounds();
    Session().UpdateAudio();
    TerminateResources(IconResourceKinds);
    Session().LoadGameInformation(true);
    LinkDefaultInputSets();
    LoadActorTemplates();
    ApplyTemplateInheritance();
    LoadSteps steps;
    ReadSavedGame(bytes, name, steps, SessionReadContext());
    World().RefreshActiveMaps(0);
}

// An Error keeps its own number, bad_alloc gives 7, and an out_of_range from a scratch map gives
// -1.
int32_t NumberOf(const std::exception& error) {
    if (const auto* e = dynamic_cast<const Error*>(&error)) return e->number;
    // Memory ran out, or another failure without a number of its own.
    return dynamic_cast<const std::bad_alloc*>(&error) ? 7 : -1;
}

}  // namespace

// Failures leave as exceptions, whereas LoadGame turns them into a returned number.
void SaveGame(const QString& path) {
    Session().WriteLog(QStringLiteral("Saving game to \"%1\".").arg(path));
    GuardRenewal renewal(true);
    PrepareSavedGame();
    CompressedFileWriter file;
    file.Begin(path);
    WriteSavedGame([&](const Bytes& bytes) { file.Write(bytes); });
    file.End();
    // Reached only when End has returned, so a save that throws while being written is not
    // counted.
    CountCommittedSave();
}

int32_t LoadGame(const QString& path) {
    Session().WriteLog(QStringLiteral("Loading game from \"%1\".").arg(path));
    Session().ResetLoadingProgress();
    Session().ShowLoadingProgress(QStringLiteral("Loading game, please wait..."), 0);
    GuardRenewal renewal(false);
    const QFileInfo info(path);
    // A missing path and a directory both give 53, before anything of the running game is copied
    // or changed.
    if (!info.exists() || !info.isFile()) return FileNotFound;

    std::optional<RunningGame> before;
    try {
        // Inside the try because copying the game may itself run out of memory. The optional is
        // then still empty, nothing has been changed, and the handler only returns 7.
        before.emplace();
        const Bytes bytes = CheckedSave(path, before->state);
        RebuildGame(bytes, info.fileName());
    } catch (const std::exception& error) {
        if (before) before->PutBack();
        return NumberOf(error);
    }
    // Frees the copy of the old game before the script runs. From here on there is no way back: an
    // error in the script is returned, but the loaded game stays.
    before.reset();
    GuardStartTick = TickCount();
    // Without a valid local player the event runs with map index -1.
    const int32_t mapIndex = Players.empty() || LocalPlayer < 0 || size_t(LocalPlayer) >= Players.size()
                                 ? -1
                                 : Players[size_t(LocalPlayer)].MapIndex;
    try {
        RunEventScript(ScriptOwnerKind::System, LoadedGameScript, 0, -1, mapIndex, NoRelated, true, true);
    } catch (const Error& error) {
        return error.number;
    }
    return 0;
}

}  // namespace tk
