#include "engine/session/game_information.h"

#include "engine/base/clock.h"
#include "engine/base/error.h"
#include "engine/base/settings.h"
#include "engine/formats/event_script_block.h"
#include "engine/formats/game_state_file.h"
#include "engine/formats/game_state_upgrades.h"
#include "engine/hooks/host_port.h"
#include "engine/io/byte_stream.h"
#include "engine/io/game_files.h"
#include "engine/language/builtin_symbols.h"
#include "engine/language/symbol_table.h"
#include "engine/load/data_defaults.h"
#include "engine/load/load_order.h"
#include "engine/load/map_linking.h"
#include "engine/load/read_context.h"
#include "engine/load/resource_release.h"
#include "engine/load/script_port.h"
#include "engine/load/session_port.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/script_state.h"
#include "engine/script/map_resolvers.h"
#include "engine/script/trigger_runner.h"
#include "engine/script/value_ops.h"
#include "engine/session/builtin_boxes.h"
#include "engine/session/interface_runtime.h"
#include "engine/session/loading_screen.h"
#include "engine/session/resource_loading.h"
#include "engine/world/active_maps.h"
#include "engine/world/game_loop.h"
#include "engine/world/map_moves.h"
#include "engine/world/placement.h"

#include <exception>
#include <optional>

namespace tk {

namespace {

constexpr int32_t FontKinds = 1;
constexpr int32_t EffectKinds = 4;
constexpr int32_t PartyMap = -1;
// The message boxes' texts and layout made again.
constexpr int32_t RelayoutAll = -1;

void Log(const char* text) { Session().WriteLog(QString::fromLatin1(text)); }

// Why the fonts and effects stopped loading: the user quit, or an error whose
// box InitResources has shown already.
enum class Outcome { Loaded, Quit, Failed };

// An error's number may be negative, even -1, the answer for a quit: a quit
// is told by QuitRequest.
bool LoadFailed(int32_t result) { return result != 0 && !QuitRequest; }

Outcome LoadFontsAndEffects() {
    ResetLoadingProgress();
    // LoadFontSets writes its own line, "Loading font sets.".
    LoadFontSets();
    Log("Loading font resources.");
    if (LoadFailed(InitResources(FontKinds))) return Outcome::Failed;
    Log("Initializing screen.");
    RefreshActiveMaps(RelayoutAll);
    Log("Loading effect sets.");
    LoadSoundAndEffectSets();
    if (QuitRequest) return Outcome::Quit;
    Log("Loading effect resources.");
    if (LoadFailed(InitResources(EffectKinds))) return Outcome::Failed;
    if (QuitRequest) return Outcome::Quit;
    ShowLoadingProgress(QStringLiteral("Loading data packages..."), 0);
    LastFrameTick = TickCount();
    return Outcome::Loaded;
}

void ReadIntroState() {
    const Bytes bytes = ReadGameFile(QString::fromLatin1(GameStateFileName));
    ByteStream stream(bytes);
    // The reader takes no log of its own; its line is written for it.
    Log("Loading state.");
    ReadGameState(stream, false, QString::fromLatin1(GameStateFileName), false, SessionReadContext());
}

void ShowStateError(const QString& what) {
    Host().ShowMessage(QStringLiteral("Cannot load game information from file:\r\n") + what,
                       QStringLiteral("State Error"), MessageIcon::Error);
}

// A font, sound or effect file that cannot be read: the reader's text names
// the file and what is wrong with it.
bool FontsAndEffectsLoaded() {
    try {
        switch (LoadFontsAndEffects()) {
            case Outcome::Loaded: return true;
            case Outcome::Quit:
            case Outcome::Failed: return false;
        }
    } catch (const std::exception& error) {
        ShowStateError(QString::fromUtf8(error.what()));
    }
    return false;
}

void FireActorEvent(int32_t actor, int32_t symbol) {
    Scripts().FireEntityEvent({ScriptOwnerKind::Actor, actor, symbol, PartyMap});
}

// The test-play engine's tests, by TestMode; any other mode plays the game.
constexpr int32_t MapTest = 2;
constexpr int32_t InterfaceTest = 3;
constexpr int32_t ScriptTest = 4;

void FireStartEvents() {
    // Index loops: the events run scripts that may change the party.
    for (int32_t a = 0; a < int32_t(Maps[PartyMap].Actors.size()); ++a) {
        FireActorEvent(a, BuiltInSymbols.TriggerActorLoaded);
        if (a < int32_t(Maps[PartyMap].Actors.size()) && Maps[PartyMap].Actors[size_t(a)].NonExistent == 0)
            FireActorEvent(a, BuiltInSymbols.TriggerActorExistenceChanged);
    }
}

void PlaceParty(float x, float y, float z) {
    for (Actor& actor : Maps[PartyMap].Actors) {
        actor.X = x;
        actor.Y = y;
        actor.Z = z;
    }
}

// Each move leaves a husk behind, so the indices of the rest stay. A party's
// members follow the first of them moved: their husks stay. playersOnly
// leaves the characters no player controls on the global map.
void MoveParty(int32_t map, bool playersOnly) {
    for (int32_t a = 0; a < int32_t(Maps[PartyMap].Actors.size()); ++a) {
        const Actor& actor = Maps[PartyMap].Actors[size_t(a)];
        if (actor.RemovalRequest >= 0 || (playersOnly && actor.PlayerIndex < 0)) continue;
        MoveActorToMap(a, PartyMap, map, false, false);
    }
}

// A game that names a start map which cannot be had says so before it
// begins without one.
void ShowStartMapError(const QString& name) {
    const QString file = name + QStringLiteral(".qmp");
    const QString why = !name.isEmpty() && GameFiles().ReadFile(file).has_value()
                            ? QStringLiteral("Its file \"%1\" could not be loaded as it is corrupt.").arg(file)
                            : QStringLiteral("No map of that name is among the game's files.");
    Host().ShowMessage(
        QStringLiteral("Cannot load the start map \"%1\".  %2  The game starts without a map.").arg(name, why),
        QStringLiteral("Map Error"), MessageIcon::Error);
}

// The start map resolved (and loaded), the party placed and moved there.
// A reference left unresolved (-2) named a map that could not be had; none
// at all (-1) is a game that starts without a map.
int32_t BeginOnStartMap() {
    Linker().ResolveMapReference(GameSettings.StartMap, false, true);
    if (GameSettings.StartMap.Kind == -2) ShowStartMapError(GameSettings.StartMap.Name);
    if (GameSettings.StartMap.Kind < 0) GameSettings.StartMap.Kind = -1;
    const int32_t startMap = GameSettings.StartMap.Kind;
    if (startMap >= 0) {
        PlaceParty(float(GameSettings.StartX), float(GameSettings.StartY), float(GameSettings.StartZ));
        MoveParty(startMap, false);
    }
    return startMap;
}

// The editor's script for the test becomes system script 0; without its
// file there is none to run. A file that cannot be read ends the session
// as any read failure does, naming the file.
void ReadTestScript(const QString& name) {
    EventScript& system = GlobalScripts[0];
    const std::optional<Bytes> bytes = GameFiles().ReadFile(name);
    if (!bytes) {
        system.IsCompiled = false;
        return;
    }
    ByteStream stream(*bytes);
    EventScript script;
    try {
        ReadEventScript(stream, script, false, SessionReadContext());
    } catch (const Error& error) {
        throw Error(error.number, QStringLiteral("The test script \"%1\" cannot be read: %2").arg(name, error.text));
    }
    system = std::move(script);
}

// The map (or interface) system script 0 runs on.
int32_t BeginTest() {
    switch (TestMode) {
        case MapTest: {
            ReadTestScript(QStringLiteral("TEST.qsc"));
            const int32_t map = ValueToLong(ResolveMapId(TestName, true, false).Value);
            PlaceParty(float(TestPositionX), float(TestPositionY), float(TestPositionZ));
            if (map >= 0) MoveParty(map, true);
            return map;
        }
        case InterfaceTest: {
            ReadTestScript(QStringLiteral("INTTEST.qsc"));
            const int32_t tested = ValueToLong(ResolveInterfaceId(TestName, false).Value);
            if (tested >= 0) FocusInterface(tested);
            return tested;
        }
        case ScriptTest: ReadTestScript(QStringLiteral("SCRIPTTEST.qsc")); return -1;
        default: return BeginOnStartMap();
    }
}

}  // namespace

bool LoadGameInformation(bool full) {
    Log("Initializing symbols.");
    InitializeSymbols();
    Log("Initializing data.");
    InitializeData(full);
    QuitRequest = false;
    FrameInProgress = 0;
    GuardStartTick = TickCount();
    if (LoadedResourceKinds == 0 && !FontsAndEffectsLoaded()) return false;
    try {
        ReadIntroState();
    } catch (const std::exception&) {
        // The error's own text means nothing to a player.
        ShowStateError(QString::fromLatin1(GameStateFileName));
        return false;
    }
    InitializeMessageBoxes(true);
    Log("Initializing Calvix.");
    LinkGridSettings();
    Log("Finished starting game.");
    return true;
}

void StartNewGame() {
    FireStartEvents();
    const int32_t map = CurrentHost == HostProgram::TestPlay ? BeginTest() : BeginOnStartMap();
    RunEventScript(ScriptOwnerKind::System, 0, 0, -1, map, NoRelated, true, true);
}

}  // namespace tk
