// The game loop: the frame clock with its bounds and speed, the error trap's
// report, the Alt+Enter switch with its one way back, a lost device, and a
// loading frame nested in the update.

#include "engine/base/error.h"
#include "engine/input/input_devices.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/script_state.h"
#include "engine/world/frame_stamp.h"
#include "engine/world/frame_update.h"
#include "engine/world/game_loop.h"
#include "world/loop_fixture.h"
#include "world/shown_map.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace tk::testing {
namespace {

TEST_F(LoopTest, APassGivesTheGameItsMeasuredTimeBoundedAndScaled) {
    const struct {
        int32_t minimumFramerate;
        float speed;
        std::vector<int32_t> passTimes;
        std::vector<int32_t> expected;
    } cases[] = {
        {30, 1.0f, {500}, {33}},
        {0, 1.0f, {500}, {500}},
        // 12.5 and 17.5: halves to even.
        {0, 0.5f, {25, 35}, {12, 18}},
    };
    for (const auto& c : cases) {
        SetUp();
        GameSettings.MinimumFramerate = c.minimumFramerate;
        GameSpeed = c.speed;
        loop.passTimes = c.passTimes;
        loop.passes = static_cast<int32_t>(c.passTimes.size());
        RunGameLoop();
        EXPECT_EQ(loop.drawnElapsed, c.expected) << c.minimumFramerate << " " << c.speed;
        EXPECT_EQ(session.log, (std::vector<QString>{"Starting game loop.", "Ending game loop."}));
        EXPECT_FALSE(LoopFailed);
    }
}

TEST_F(LoopTest, TheTestPlayEngineSpeedsUpAndSlowsDownOnTheGraveKey) {
    const struct {
        HostProgram host;
        std::vector<int> keys;
        int32_t expected;
    } cases[] = {
        {HostProgram::TestPlay, {41}, 90},
        {HostProgram::TestPlay, {41, 29}, 10},
        {HostProgram::TestPlay, {}, 30},
        {HostProgram::Player, {41}, 30},
    };
    for (const auto& c : cases) {
        SetUp();
        CurrentHost = c.host;
        for (int key : c.keys) KeyStates[static_cast<size_t>(key)] = 0x80;
        loop.passTimes = {30};
        RunGameLoop();
        EXPECT_EQ(loop.drawnElapsed, std::vector<int32_t>{c.expected}) << c.keys.size();
    }
}

TEST_F(LoopTest, AWindowedGameFollowsItsClientAreaAndFreezesInTheBackground) {
    // A new client size: the display takes it, the device is reset and the
    // shown maps listed again.
    loop.clientWidth = 1024;
    loop.clientHeight = 700;
    RunGameLoop();
    EXPECT_EQ((std::pair{loop.width, loop.height}), (std::pair{1024, 700}));
    EXPECT_EQ(loop.resets, 1);
    EXPECT_EQ(loop.refreshes, std::vector<int32_t>{0});

    // Minimised: left as it is.
    SetUp();
    loop.clientWidth = 0;
    loop.clientMinimised = true;
    RunGameLoop();
    EXPECT_EQ(loop.width, 800);
    EXPECT_EQ(loop.resets, 0);

    // No client area: the pass is skipped and the clock restarted; the
    // area comes back during the second pass's sleep.
    SetUp();
    int updates = 0;
    InstallSystem(SystemSlot::Input, [&](int32_t) { ++updates; });
    loop.clientWidth = 0;
    loop.passTimes = {5, 5};
    loop.onSleep = [&] {
        if (loop.sleeps.size() == 2) loop.clientWidth = 800;
    };
    RunGameLoop();
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(loop.drawnElapsed, std::vector<int32_t>{5});

    // In the background with FreezeWhenInactive: the audio pauses and the
    // game clock stands still.
    SetUp();
    GameSettings.FreezeWhenInactive = 1;
    loop.foregroundLost = 2;
    loop.passTimes = {40, 40, 7};
    RunGameLoop();
    EXPECT_EQ(loop.pauses, 2);
    EXPECT_EQ(loop.drawnElapsed, std::vector<int32_t>{7});
}

TEST_F(LoopTest, PassesArePacedToTheDisplayAndSleepAtLeastOneMillisecond) {
    loop.pacingRate = 50;
    loop.passes = 3;
    // The second pass's update and drawing took 15 ms, the third's 30.
    loop.onDraw = [this] {
        loop.now += loop.drawnElapsed.size() == 1 ? 15 : 30;
        SetTickCountOverride(loop.now);
    };
    RunGameLoop();
    EXPECT_EQ(loop.sleeps, (std::vector<int32_t>{20, 5, 1}));
    EXPECT_EQ(loop.drawnElapsed, (std::vector<int32_t>{20, 20, 31}));

    SetUp();
    PlayingFlag = false;
    loop.pacingRate = 50;
    loop.passes = 1;
    RunGameLoop();
    EXPECT_EQ(loop.sleeps, std::vector<int32_t>{10}) << "the editor's previews sleep 10 ms";
}

TEST_F(LoopTest, AnErrorInAMapSystemEndsTheLoopWithItsPhaseAndStep) {
    AppendInterfaceShowing(Maps.Append());
    InstallSystem(SystemSlot::Character, [](int32_t) {
        LoopStep = 13;
        throw Error(91, QStringLiteral("Object variable not set"));
    });
    loop.passes = 5;

    RunGameLoop();

    EXPECT_EQ(session.log, (std::vector<QString>{"Starting game loop.",
                                                 "Loop error #91 while performing: Character System (13)."}));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].caption, QStringLiteral("Critical Error #91"));
    EXPECT_EQ(host.messages[0].icon, MessageIcon::Error);
    // No web address set: the sentence that names it is left out.
    EXPECT_EQ(host.messages[0].text,
              QStringLiteral("An internal error occured dealing with the basic map construction. Help us help you, "
                             "by reporting the problem.\r\n\r\nSaving your map may lead to data loss."));
    EXPECT_TRUE(LoopFailed);
    EXPECT_TRUE(loop.drawnElapsed.empty());
}

TEST_F(LoopTest, TheWebAddressIsNamedOnceSet) {
    MakerWebAddress = QStringLiteral("https://example.org");
    PlayingFlag = false;
    ReportLoopError(5);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text,
              QStringLiteral("An internal error occured. Help us help you, by reporting the problem on our web-site "
                             "(https://example.org), giving a clear description on how you got this error."));
}

// After the update's poll, as the user holds the keys during the pass.
void PressAltEnter(FakeLoop& loop) {
    loop.onDraw = [] {
        KeyStates[56] = 0x80;
        KeyStates[28] = 0x80;
    };
}

TEST_F(LoopTest, AFailedDisplaySwitchRevertsOnceThenEndsTheSession) {
    const struct {
        bool revertWorks;
        std::vector<bool> modes;
        bool failed;
    } cases[] = {
        {true, {true, false}, false},
        {false, {true, false}, true},
    };
    for (const auto& c : cases) {
        SetUp();
        PressAltEnter(loop);
        loop.passes = 2;
        // The switch's reset fails; the way back works when the case says so.
        loop.resetWorks = false;
        // The box comes between the two tries: it decides the way back, and
        // the keys are let go.
        struct FlipOnBox : RecordingHost {
            FakeLoop* target = nullptr;
            bool flip = false;
            void ShowMessage(const QString& text, const QString& caption, MessageIcon icon) override {
                RecordingHost::ShowMessage(text, caption, icon);
                if (flip) target->resetWorks = true;
                target->onDraw = nullptr;
            }
        } box;
        box.target = &loop;
        box.flip = c.revertWorks;
        InstallPort(&EnginePorts::host, &box);

        RunGameLoop();

        EXPECT_EQ(loop.modes, c.modes);
        ASSERT_GE(box.messages.size(), 1u);
        EXPECT_EQ(box.messages[0].caption, QStringLiteral("Change Resolution Error"));
        EXPECT_EQ(box.messages[0].text,
                  QStringLiteral("Could not change resolution.  The video settings might not be appropriately set."));
        EXPECT_EQ(LoopFailed, c.failed);
        if (c.failed) {
            EXPECT_EQ(box.messages.size(), 2u);
            EXPECT_EQ(session.log.back(), QStringLiteral("Loop error #-1 while performing: Special Keys (0)."));
        } else {
            EXPECT_EQ(box.messages.size(), 1u);
            EXPECT_EQ(loop.applied, 1);
            EXPECT_EQ(session.log.back(), QStringLiteral("Ending game loop."));
        }
    }
}

TEST_F(LoopTest, TheFullScreenSizeFromTheSettingsIsOneTheDisplayCanShow) {
    QTemporaryDir folder;
    GameUserFolder = folder.path();
    const struct {
        const char* ini;
        int32_t width, height;
    } cases[] = {
        {"[Render]\r\nWidth=1024\r\nHeight=768\r\n", 1024, 768},
        {"[Render]\r\nWidth=640\r\nHeight=480\r\n", 640, 480},
        {"[Render]\r\nWidth=639\r\nHeight=480\r\n", 800, 600},
        {"[Render]\r\nWidth=2560\r\nHeight=1080\r\n", 800, 600},
        {"", 800, 600},
    };
    for (const auto& c : cases) {
        SetUp();
        GameUserFolder = folder.path();
        QFile file(QDir(folder.path()).filePath(QStringLiteral("SETTINGS.INI")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.ini);
        file.close();
        PressAltEnter(loop);
        loop.passes = 2;
        RunGameLoop();
        EXPECT_EQ(loop.modes, std::vector<bool>{true}) << c.ini;
        EXPECT_EQ(loop.width, c.width) << c.ini;
        EXPECT_EQ(loop.height, c.height) << c.ini;
    }
}

TEST_F(LoopTest, ALostDeviceIsWaitedForWithASleepPerTestWhenFrozen) {
    for (const bool freeze : {true, false}) {
        SetUp();
        GameSettings.FreezeWhenInactive = freeze ? 1 : 0;
        loop.levels = {DeviceLost, DeviceLost, DeviceLost};
        loop.passes = 1;
        RunGameLoop();
        const std::vector<int32_t> frozen{1, 10, 10, 10};
        const std::vector<int32_t> running{1};
        EXPECT_EQ(loop.sleeps, freeze ? frozen : running) << freeze;
        EXPECT_EQ(loop.drawnElapsed.size(), 1u);
    }
}

TEST_F(LoopTest, ALoadingFrameGivesThePassBackItsPhaseStepAndTime) {
    LoopPhase = QStringLiteral("Character System");
    LoopStep = 7;
    FrameElapsed = 50;
    LastFrameTick = loop.now;
    loop.now += 40;
    SetTickCountOverride(loop.now);
    QString phaseInside;
    bool loadingInside = false;
    InstallSystem(SystemSlot::Spawn, [&](int32_t) {
        phaseInside = LoopPhase;
        loadingInside = IsLoadingFrame;
    });
    const int32_t loading = Maps.Append();
    Maps[loading].IsInterface = true;
    GameSettings.LoadingInterface.Kind = loading;

    RunLoadingFrame();

    EXPECT_EQ(phaseInside, QStringLiteral("Spawn System"));
    EXPECT_TRUE(loadingInside);
    EXPECT_EQ(loop.drawnElapsed, std::vector<int32_t>{40});
    EXPECT_EQ(PlayTime, 40);
    EXPECT_EQ(LoopPhase, QStringLiteral("Character System"));
    EXPECT_EQ(LoopStep, 7);
    EXPECT_EQ(FrameElapsed, 50);
    EXPECT_FALSE(IsLoadingFrame);

    // A frame that fails keeps its phase and step for the report, and the
    // pass is no longer loading.
    InstallSystem(SystemSlot::Field, [](int32_t) {
        LoopStep = 4;
        throw Error(5, QStringLiteral("broken"));
    });
    EXPECT_THROW(RunLoadingFrame(), Error);
    EXPECT_EQ(LoopPhase, QStringLiteral("Field System"));
    EXPECT_EQ(LoopStep, 4);
    EXPECT_FALSE(IsLoadingFrame);
}

// Whatever draws a frame, each drawing of the loop is a frame of its own:
// the passes' and a loading frame's.
TEST_F(LoopTest, EachFrameDrawnHasANumberOfItsOwn) {
    ASSERT_EQ(FrameStamp, 0u) << "no loop frame yet";
    std::vector<uint32_t> stamps;
    loop.onDraw = [&] { stamps.push_back(FrameStamp); };
    loop.passes = 3;
    RunGameLoop();
    QuitRequest = false;
    RunLoadingFrame();
    EXPECT_EQ(stamps, (std::vector<uint32_t>{1, 2, 3, 4}));

    // The count never comes back to 0, the stamp of no frame.
    FrameStamp = 0xFFFFFFFEu;
    NextFrameStamp();
    EXPECT_EQ(FrameStamp, 0xFFFFFFFFu);
    NextFrameStamp();
    EXPECT_EQ(FrameStamp, 1u);
}

}  // namespace
}  // namespace tk::testing
