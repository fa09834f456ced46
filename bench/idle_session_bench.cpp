// An idle play session: an interface is shown, its camera view looks at a
// map with a few actors, and nothing moves. The game loop runs on the real
// clock for 10 s and must use under 2 % of a core: each pass sleeps (what
// is left of a 60 Hz display frame, at least 1 ms), none busy-waits. The figure is the process's CPU time over the wall time, beside
// the run's frame count; the run checks that the game time it gave the world
// is the time that passed.

#include "engine/base/clock.h"
#include "engine/base/settings.h"
#include "engine/hooks/ports.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/world/game_loop.h"
#include "engine/world/globals.h"
#include "engine/world/loop_port.h"
#include "engine/world/update_systems.h"
#include "world/shown_map.h"

#include <benchmark/benchmark.h>

#include <ctime>

namespace {

using namespace tk;

double Seconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// A device that is always there and a frame that draws nothing; the run
// ends once its time is up.
class IdleLoop : public NullLoopPort {
public:
    explicit IdleLoop(int32_t milliseconds) : end_(TickCount() + milliseconds) {}
    bool DeviceExists() override { return true; }
    // A 60 Hz display, as the session's provider gives when it knows none.
    int32_t PacingRate() override { return 60; }
    void DrawFrame() override {
        ++frames;
        if (TickCount() - end_ >= 0) QuitRequest = true;
    }
    int64_t frames = 0;

private:
    int32_t end_;
};

void BuildIdleSession() {
    WorldGlobals::ResetAll();
    PlayingFlag = true;
    CurrentHost = HostProgram::Player;
    const int32_t map = Maps.Append();
    Maps[map].UpperX = Maps[map].UpperY = 31;
    for (int i = 0; i < 20; ++i) {
        Actor actor;
        actor.X = static_cast<float>(32 * i);
        actor.Y = 100;
        Maps[map].Actors.push_back(actor);
    }
    const int32_t hud = testing::AppendInterfaceShowing(map);
    for (int i = 0; i < 10; ++i) Maps[hud].Fields.push_back(InterfaceField{});
}

void BM_IdleSession(benchmark::State& state) {
    const auto milliseconds = static_cast<int32_t>(state.range(0));
    for (auto _ : state) {
        BuildIdleSession();
        IdleLoop loop(milliseconds);
        EnginePorts ports;
        ports.loop = &loop;
        InstallPorts(ports);

        const double wallStart = Seconds(CLOCK_MONOTONIC);
        const double cpuStart = Seconds(CLOCK_PROCESS_CPUTIME_ID);
        RunGameLoop();
        const double cpu = Seconds(CLOCK_PROCESS_CPUTIME_ID) - cpuStart;
        const double wall = Seconds(CLOCK_MONOTONIC) - wallStart;
        InstallPorts({});

        if (LoopFailed) {
            state.SkipWithError("the loop ended through its error report");
            return;
        }
        // Every pass gave the world its time: the game time is the time that
        // passed, to a pass, and the shown interface was updated throughout.
        const double played = PlayTime / 1000.0;
        if (loop.frames < 1 || played < wall - 0.05 || played > wall + 0.001 || Maps[1].MapTime != PlayTime) {
            state.SkipWithError("the session did not run for its time");
            return;
        }
        state.counters["cpu_percent"] = 100.0 * cpu / wall;
        state.counters["frames"] = static_cast<double>(loop.frames);
        state.counters["frames/s"] = static_cast<double>(loop.frames) / wall;
    }
    WorldGlobals::ResetAll();
}

BENCHMARK(BM_IdleSession)->Arg(10000)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
