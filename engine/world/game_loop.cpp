#include "engine/world/game_loop.h"

#include "engine/base/clock.h"
#include "engine/base/error.h"
#include "engine/base/long_arithmetic.h"
#include "engine/base/settings.h"
#include "engine/hooks/host_port.h"
#include "engine/input/input_devices.h"
#include "engine/io/ini.h"
#include "engine/load/session_port.h"
#include "engine/model/game_state.h"
#include "engine/model/script_state.h"
#include "engine/world/frame_stamp.h"
#include "engine/world/frame_update.h"
#include "engine/world/loop_port.h"

#include <QDir>

#include <algorithm>

namespace tk {

namespace {

constexpr int KeyLeftAlt = 56;
constexpr int KeyEnter = 28;
constexpr int KeyGrave = 41;
constexpr int KeyLeftControl = 29;

// The smallest full-screen size the Alt+Enter switch accepts from the
// user's settings.
constexpr int32_t SmallestWidth = 640;
constexpr int32_t SmallestHeight = 480;

bool KeyDown(int code) { return (KeyStates[static_cast<size_t>(code)] & 0x80) != 0; }

void MeasureOnce() {
    if (PlayingFlag || Loop().MeasureWhileNotPlaying()) {
        const int32_t now = TickCount();
        // The tick counter wraps: the difference modulo 2^32 is the time between.
        FrameElapsed = static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(LastFrameTick));
        LastFrameTick = now;
    } else {
        FrameElapsed = 0;
        LastFrameTick = 0;
    }
}

// The editor's and the test-play engine's fast and slow motion on the
// grave-accent key.
void ScaleForDebugKeys() {
    if (CurrentHost == HostProgram::Player || !KeyDown(KeyGrave)) return;
    const double scaled = KeyDown(KeyLeftControl) ? FrameElapsed / 3.0 : FrameElapsed * 3.0;
    FrameElapsed = ClampedRoundedLong(scaled);
}

// The full-screen size from the user's settings; one the display cannot
// show (below 640 x 480, beyond the desktop) gives the design size.
std::pair<int32_t, int32_t> FullScreenSize() {
    const auto design = Session().DesignScreenSize();
    const QString file = QDir(GameUserFolder).filePath(QStringLiteral("SETTINGS.INI"));
    const int32_t width = ReadIniInteger(file, QStringLiteral("Render"), QStringLiteral("Width"), design.first);
    const int32_t height = ReadIniInteger(file, QStringLiteral("Render"), QStringLiteral("Height"), design.second);
    LoopPort& loop = Loop();
    const bool tooSmall = width < SmallestWidth || height < SmallestHeight;
    const bool tooLarge = (loop.DesktopWidth() > 0 && width > loop.DesktopWidth()) ||
                          (loop.DesktopHeight() > 0 && height > loop.DesktopHeight());
    if (tooSmall || tooLarge) return design;
    return {width, height};
}

bool SwitchTo(bool fullScreen) {
    LoopPort& loop = Loop();
    if (fullScreen) {
        const auto [width, height] = FullScreenSize();
        loop.SetDisplaySize(width, height);
        loop.RefreshActiveMaps(0);
    }
    loop.PrepareDisplayMode(fullScreen);
    return loop.ResetDevice();
}

// One switch, and one way back when it fails; when the way back fails too
// the display is in no known mode and the session ends through the loop's
// error report.
void SwitchDisplayMode() {
    const bool toFullScreen = Loop().Windowed();
    if (SwitchTo(toFullScreen)) return;
    Host().ShowMessage(
        QStringLiteral("Could not change resolution.  The video settings might not be appropriately set."),
        QStringLiteral("Change Resolution Error"), MessageIcon::Information);
    if (SwitchTo(!toFullScreen)) return;
    Fail(QStringLiteral("Could not restore the display mode."));
}

// What a pass ends with: the next pass, a restart of the frame clock, or the
// end of the loop.
enum class PassEnd { Next, Restart, Quit };

// Waits out a lost device; Restart after a reset.
PassEnd CooperateWithDevice() {
    LoopPort& loop = Loop();
    for (;;) {
        const int32_t level = loop.TestCooperativeLevel();
        if (level == DeviceOk) return PassEnd::Next;
        if (level == DeviceNotReset) {
            loop.ResetDevice();
            return PassEnd::Restart;
        }
        // Drawn to a lost device, whose present is skipped.
        if (GameSettings.FreezeWhenInactive == 0) return PassEnd::Next;
        Host().PumpEvents();
        if (QuitRequest || !loop.DeviceExists()) return PassEnd::Quit;
        loop.Sleep(10);
    }
}

// Frozen while another window has the foreground or the display has no size.
bool Frozen() {
    if (!PlayingFlag || GameSettings.FreezeWhenInactive == 0) return false;
    LoopPort& loop = Loop();
    const bool frozen = (loop.Windowed() && loop.OtherWindowInForeground()) ||
                        (loop.DisplayWidth() < 1 && loop.DisplayHeight() < 1);
    if (frozen) loop.PauseAudio();
    return frozen;
}

// A windowed game follows its window's client size; a client area of no
// size skips the pass.
PassEnd FollowWindowSize() {
    LoopPort& loop = Loop();
    if (!loop.Windowed()) return PassEnd::Next;
    int32_t width = 0, height = 0;
    bool minimised = false;
    if (!loop.ClientArea(width, height, minimised) || minimised) return PassEnd::Next;
    if (width == loop.DisplayWidth() && height == loop.DisplayHeight()) return PassEnd::Next;
    if (width == 0 || height == 0) return PassEnd::Restart;
    loop.SetDisplaySize(width, height);
    loop.ResetDevice();
    loop.RefreshActiveMaps(0);
    return PassEnd::Next;
}

// 1 ms while playing (10 in the editor's previews), or while playing what is
// left of the display's frame since the last measurement when longer.
int32_t PassSleep() {
    if (!PlayingFlag) return 10;
    const int32_t rate = Loop().PacingRate();
    if (rate <= 0) return 1;
    const int64_t since = static_cast<uint32_t>(TickCount()) - static_cast<uint32_t>(LastFrameTick);
    return static_cast<int32_t>(std::clamp<int64_t>(1000 / rate - since, 1, 1000));
}

PassEnd RunPass() {
    LoopPort& loop = Loop();
    if (QuitRequest) return PassEnd::Quit;
    LoopPhase = QStringLiteral("Intro");
    loop.Sleep(PassSleep());
    Host().PumpEvents();
    if (!loop.DeviceExists() || QuitRequest) return PassEnd::Quit;

    LoopPhase = QStringLiteral("Co-Operation");
    if (const PassEnd end = CooperateWithDevice(); end != PassEnd::Next) return end;
    if (Frozen()) return PassEnd::Restart;

    LoopPhase = QStringLiteral("Tick");
    MeasureFrameTime();
    if (PlayingFlag) {
        loop.UpdateFrameRate();
        FrameElapsed = ClampedRoundedLong(static_cast<double>(GameSpeed) * FrameElapsed);
        ScaleForDebugKeys();
        if (FollowWindowSize() == PassEnd::Restart) return PassEnd::Restart;
    }

    StepElapsed = FrameElapsed;
    UpdateFrame();
    NextFrameStamp();
    loop.DrawFrame();

    LoopPhase = QStringLiteral("Special Keys");
    if (PlayingFlag && loop.FullscreenChangeAllowed() && KeyDown(KeyLeftAlt) && KeyDown(KeyEnter)) {
        SwitchDisplayMode();
        loop.ApplyWindowMode();
        return PassEnd::Restart;
    }
    return PassEnd::Next;
}

// "Either inform us ... (address) ..." and the like: the sentence that names
// the address, or nothing without one.
QString AddressSentence(const QString& before, const QString& after) {
    if (MakerWebAddress.isEmpty()) return QString();
    return before + MakerWebAddress + after;
}

QString CriticalText() {
    const QString help = QStringLiteral("Help us help you, by reporting the problem.");
    if (PlayingFlag)
        return QStringLiteral("An internal error occured dealing with the basic map construction. ") + help +
               AddressSentence(QStringLiteral(" Either inform us at our site ("),
                               QStringLiteral("), or restart Qel and use the report project bug feature.")) +
               QStringLiteral("\r\n\r\nSaving your map may lead to data loss.");
    if (CurrentHost != HostProgram::Player)
        return QStringLiteral("An internal error occured. ") + help +
               AddressSentence(QStringLiteral(" Either inform us at our site ("),
                               QStringLiteral("), or go back to Tessark and use the report project bug feature."));
    return QStringLiteral("An internal error occured.") +
           AddressSentence(QStringLiteral(" Help us help you, by reporting the problem on our web-site ("),
                           QStringLiteral("), giving a clear description on how you got this error."));
}

}  // namespace

void MeasureFrameTime() {
    MeasureOnce();
    while (FrameElapsed < 0) {
        Loop().Sleep(0);
        MeasureOnce();
    }
    const int32_t rate = GameSettings.MinimumFramerate;
    if (rate > 0 && FrameElapsed > 1000 / rate) FrameElapsed = 1000 / rate;
    if (PlayingFlag) {
        Loop().StartAudio();
        Loop().UpdateAudio(ClampedLong(int64_t{2} * FrameElapsed));
    }
}

void ReportLoopError(int32_t number) {
    Session().WriteLog(QStringLiteral("Loop error #%1 while performing: %2 (%3).")
                           .arg(number)
                           .arg(LoopPhase)
                           .arg(LoopStep));
    if (number == 453) {
        QString text = QStringLiteral(
            "Your system contains an old version of a DLL. You must always use the installer when installing "
            "Drovane.");
        if (PlayingFlag) text += QStringLiteral("\r\n\r\nYou may save your map without any data loss.");
        Host().ShowMessage(text, QStringLiteral("DLL Error"), MessageIcon::Warning);
    } else {
        Host().ShowMessage(CriticalText(), QStringLiteral("Critical Error #%1").arg(number), MessageIcon::Error);
    }
    LoopFailed = true;
}

void RunGameLoop() {
    Session().WriteLog(QStringLiteral("Starting game loop."));
    try {
        for (;;) {
            LastFrameTick = TickCount();
            PassEnd end = PassEnd::Next;
            while ((end = RunPass()) == PassEnd::Next) {
            }
            if (end == PassEnd::Quit) break;
        }
    } catch (const Error& error) {
        ReportLoopError(error.number);
        return;
    } catch (const std::exception&) {
        ReportLoopError(-1);
        return;
    }
    Session().WriteLog(QStringLiteral("Ending game loop."));
}

void ResetLoopRunState() { LastFrameTick = TickCount(); }

void RunLoadingFrame() {
    const QString phase = LoopPhase;
    const int32_t step = LoopStep;
    const int32_t elapsed = FrameElapsed;
    // Whatever happens, the pass is not left in a loading frame; an error
    // leaves the frame's own phase and step for the report.
    struct Loading {
        bool was = IsLoadingFrame;
        Loading() { IsLoadingFrame = true; }
        ~Loading() { IsLoadingFrame = was; }
    } loading;
    MeasureFrameTime();
    UpdateFrame();
    NextFrameStamp();
    Loop().DrawFrame();
    LoopPhase = phase;
    LoopStep = step;
    FrameElapsed = elapsed;
}

}  // namespace tk
