#pragma once

// The ports a game's loading and start are watched through: the run log and
// the loading screen, a host that can quit while it pumps, the script
// runner's events and the commands the scripts call, with the map of the
// frame that calls them. The fixture installs them over the ports in force
// and puts those back, with the session's globals reset before and after.

#include "support/recording_host.h"

#include "engine/base/clock.h"
#include "engine/base/settings.h"
#include "engine/hooks/ports.h"
#include "engine/load/map_linker.h"
#include "engine/load/script_port.h"
#include "engine/load/session_port.h"
#include "engine/model/script_state.h"
#include "engine/script/game_variable_lists.h"
#include "engine/script/script_library.h"
#include "engine/session/globals.h"
#include "engine/session/loading_screen.h"
#include "engine/world/world_provider.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <functional>
#include <tuple>
#include <utility>
#include <vector>

namespace tk::testing {

inline constexpr int32_t PinnedTick = 424242;

// The run log, and the loading screen as the session shows it.
class LoggingSession : public NullSessionPort {
public:
    void WriteLog(const QString& text) override { log << text; }
    void ShowLoadingProgress(const QString& text, double step) override { tk::ShowLoadingProgress(text, step); }
    void ResetLoadingProgress() override { tk::ResetLoadingProgress(); }
    QStringList log;
};

class QuittingHost : public RecordingHost {
public:
    void PumpEvents() override {
        if (quitWhen && quitWhen()) QuitRequest = true;
    }
    std::function<bool()> quitWhen;
};

// The commands a script calls, with the map of the frame that calls them.
class RecordingLibrary : public NullScriptLibrary {
public:
    void AccessGlobalCommand(int32_t symbol, ScriptValue&, std::vector<ScriptValue>&, int32_t, ScriptValue&, bool,
                             const Variant&, bool) override {
        calls.emplace_back(symbol, TopFrame().MapIndex);
    }
    std::vector<std::pair<int32_t, int32_t>> calls;
};

class RecordingScripts : public NullScriptPort {
public:
    void FireEntityEvent(const EntityEvent& event) override {
        events.emplace_back(event.ownerKind, event.ownerIndex, event.eventSymbol, event.mapIndex);
    }
    std::vector<std::tuple<ScriptOwnerKind, int32_t, int32_t, int32_t>> events;
};

class GameInformationPorts : public ::testing::Test {
protected:
    void SetUp() override {
        kept = InstalledPorts();
        SessionGlobals::ResetAll();
        EnginePorts ports;
        ports.host = &host;
        ports.session = &session;
        ports.script = &scripts;
        ports.mapLinker = &linker;
        ports.world = &world;
        ports.library = &library;
        ports.variableLists = &GameStateVariableLists();
        InstallPorts(ports);
        SetTickCountOverride(PinnedTick);
    }
    void TearDown() override {
        SetTickCountOverride(std::nullopt);
        SessionGlobals::ResetAll();
        InstallPorts(kept);
    }

    EnginePorts kept;
    QuittingHost host;
    LoggingSession session;
    RecordingScripts scripts;
    LoadMapLinker linker;
    WorldProvider world;
    RecordingLibrary library;
};

}  // namespace tk::testing
