/*
 * Stands in for what the game loop reaches through its ports, so a test can script a run
 * beforehand and read it back afterwards. FakeLoop's plain fields are the script and its vectors
 * and counters the record. Sleep moves the pinned tick count on, and DrawFrame ends the run by
 * raising QuitRequest once enough frames are drawn. LoopTest renews both before every test, so a
 * test sets its script in its own body, after SetUp.
 */
#pragma once

// A game loop driven by a pinned clock: the loop port's sleeps move the tick
// count on, every call the loop makes is recorded, and the session and host
// keep their run-log lines, reports and boxes.

#include "engine/base/clock.h"
#include "engine/base/settings.h"
#include "engine/hooks/ports.h"
#include "engine/load/session_port.h"
#include "engine/world/globals.h"
#include "engine/world/loop_port.h"
#include "engine/world/update_systems.h"
#include "support/recording_host.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace tk::testing {

class RecordingSession : public NullSessionPort {
public:
    void WriteLog(const QString& text) override { log.push_back(text); }
    void ReportError(const QString& text) override { errors.push_back(text); }
    std::vector<QString> log;
    std::vector<QString> errors;
};

class FakeLoop : public NullLoopPort {
public:
    // Each sleep moves the clock on by its length, or by the next of
    // passTimes for the pass's first sleep while any are left.
    void Sleep(int32_t milliseconds) override {
        sleeps.push_back(milliseconds);
        int32_t advance = milliseconds;
        // Only sleeps of 1 or 10 count as a pass's first and use up passTimes. With passTimes {16,
        // 40} the first two such sleeps advance the clock by 16 and 40; later ones advance it by
        // their own length.
        if (milliseconds == 1 || milliseconds == 10) {
            if (nextPass < passTimes.size()) advance = passTimes[nextPass++];
        }
        now += advance;
        // Set before onSleep runs, so the callback already sees the new time.
        SetTickCountOverride(now);
        if (onSleep) onSleep();
    }
    bool DeviceExists() override { return true; }
    int32_t PacingRate() override { return pacingRate; }
    int32_t TestCooperativeLevel() override {
        // Each call uses up one scripted level; once they are gone the device answers DeviceOk,
        // which lets a loop waiting for it go on.
        if (levels.empty()) return DeviceOk;
        const int32_t level = levels.front();
        levels.erase(levels.begin());
        return level;
    }
    bool ResetDevice() override {
        ++resets;
        return resetWorks;
    }
    bool Windowed() override { return windowed; }
    int32_t DisplayWidth() override { return width; }
    int32_t DisplayHeight() override { return height; }
    void SetDisplaySize(int32_t w, int32_t h) override {
        width = w;
        height = h;
    }
    int32_t DesktopWidth() override { return 1920; }
    int32_t DesktopHeight() override { return 1080; }
    bool FullscreenChangeAllowed() override { return true; }
    void PrepareDisplayMode(bool fullScreen) override {
        modes.push_back(fullScreen);
        windowed = !fullScreen;
    }
    // The keys are let go once the switch is made.
    void ApplyWindowMode() override {
        ++applied;
        onDraw = nullptr;
    }
    void DrawFrame() override {
        drawnElapsed.push_back(FrameElapsed);
        if (onDraw) onDraw();
        // The count covers all frames since SetUp: with passes = 3 the third frame raises the
        // request, after its onDraw has run. A second run in the same test needs a higher count or
        // a cleared drawnElapsed.
        if (static_cast<int32_t>(drawnElapsed.size()) >= passes) QuitRequest = true;
    }
    void PauseAudio() override { ++pauses; }
    bool ClientArea(int32_t& w, int32_t& h, bool& minimised) override {
        w = clientWidth;
        h = clientHeight;
        minimised = clientMinimised;
        return true;
    }
    bool OtherWindowInForeground() override {
        // Counts down by one per call: 2 answers true, true, then false from there on.
        if (foregroundLost == 0) return false;
        --foregroundLost;
        return true;
    }
    void RefreshActiveMaps(int32_t scope) override { refreshes.push_back(scope); }

    int32_t now = 100000;
    int32_t pacingRate = 0;
    std::vector<int32_t> passTimes;
    size_t nextPass = 0;
    int32_t passes = 1;
    std::vector<int32_t> sleeps;
    std::vector<int32_t> levels;
    std::vector<int32_t> drawnElapsed;
    std::vector<bool> modes;
    std::function<void()> onDraw;
    std::function<void()> onSleep;
    bool resetWorks = true;
    bool windowed = true;
    int32_t width = 800, height = 600;
    int resets = 0, applied = 0, pauses = 0;
    int32_t clientWidth = 800, clientHeight = 600;
    bool clientMinimised = false;
    // Passes in which another window has the foreground.
    int foregroundLost = 0;
    std::vector<int32_t> refreshes;
};

class LoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Assigning keeps the objects at their addresses, which the ports installed below point
        // to.
        loop = FakeLoop{};
        session = RecordingSession{};
        host.messages.clear();
        WorldGlobals::ResetAll();
        PortGlobals::Reset();
        EnginePorts ports;
        ports.host = &host;
        ports.session = &session;
        ports.loop = &loop;
        InstallPorts(ports);
        // The clock starts at the value Sleep adds to. A test that changes loop.now has to pin the
        // clock again, or the first sleep will jump.
        SetTickCountOverride(loop.now);
        PlayingFlag = true;
        CurrentHost = HostProgram::Player;
    }
    void TearDown() override {
        // The ports point at members of this fixture, so they are taken out before it is
        // destroyed.
        InstallPorts({});
        WorldGlobals::ResetAll();
    }

    RecordingHost host;
    RecordingSession session;
    FakeLoop loop;
};

}  // namespace tk::testing
