// The play window: text typed into the active message box, the close box,
// the window mode, and the sizing border that the project's resolution
// rule takes away.

#include "player/frm_main.h"
#include "player/game_icon.h"
#include "player/player_host.h"
#include "player/player_start.h"
#include "player/sdl_media.h"

#include "engine/base/settings.h"
#include "engine/hooks/ports.h"
#include "engine/input/input_devices.h"
#include "engine/model/game_state.h"
#include "engine/model/message_boxes.h"
#include "engine/render/direct3d.h"
#include "engine/session/globals.h"
#include "engine/session/logs.h"
#include "engine/session/user_settings.h"
#include "engine/session/window_mode.h"
#include "engine/objects/start_engine.h"
#include "engine/world/frame_update.h"
#include "engine/world/input_system.h"
#include "support/player_package.h"
#include "support/recording_host.h"
#include "world/text_layout_fonts.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <SDL.h>

#include <gtest/gtest.h>

namespace tk {
namespace {

using testing::TestGlyph;

// Gives each test a started SDL, reset session globals, a temporary user folder and a PlayerHost
// as the engine's host port. Message boxes are collected in a list rather than shown, so a test
// can count and inspect them.
class PlayWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        QString error;
        ASSERT_TRUE(StartSdl(error)) << error.toStdString();
        // The reset comes before the assignments below, so that it cannot undo them.
        SessionGlobals::ResetAll();
        CurrentHost = HostProgram::Player;
        ASSERT_TRUE(folder.isValid());
        GameUserFolder = folder.path();
        host.display = [this](const PlayerMessageBox& box) { boxes.push_back(box); };
        InstallPort(&EnginePorts::host, &host);
    }
    void TearDown() override {
        // The port holds a pointer to the fixture's host, so it is taken out before the members
        // are destroyed.
        InstallPorts({});
        SessionGlobals::ResetAll();
    }

    // Each log line ends in CR LF, so splitting "a\r\nb\r\n" gives "a", "b" and an empty piece,
    // which is dropped. A log that cannot be opened gives an empty list.
    QStringList RunLog() const {
        QFile file(QDir(folder.path()).filePath(RunLogName));
        if (!file.open(QIODevice::ReadOnly)) return {};
        QStringList lines = QString::fromLatin1(file.readAll()).split(QStringLiteral("\r\n"));
        if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
        return lines;
    }

    QTemporaryDir folder;
    PlayerHost host;
    std::vector<PlayerMessageBox> boxes;
};

// --------------------------------------------------------------- text entry

struct KeyCase {
    const char* name;
    // Also the index in MessageBoxes of the box that should get the keys.
    int32_t menuState;
    int32_t inputMode;
    QString before;
    // Character codes as KeyPress takes them; 8 is Backspace.
    std::vector<int> keys;
    QString after;
    bool relaidOut;  // the glyphs follow the text (else they stay as they were)
};

TEST_F(PlayWindowTest, TypedKeysGoToTheActiveTextEntryBox) {
    testing::LoadTestFont();
    // A marker put into the box before the keys: if it is still there afterwards, the glyphs were
    // not laid out again.
    const std::vector<int16_t> untouched = {99};
    const std::vector<KeyCase> cases = {
        {"a fourth character fits", 0, TextEntry, "abc", {'d'}, "abcd", true},
        {"a fifth does not", 0, TextEntry, "abcd", {'e'}, "abcd", true},
        {"backspace removes the last", 0, TextEntry, "abc", {8}, "ab", true},
        {"backspace on nothing", 0, TextEntry, "", {8}, "", true},
        {"control characters", 0, TextEntry, "ab", {1, 9, 13, 27, 31}, "ab", false},
        {"the open menu's box", 7, TextEntry, "x", {' ', 'y'}, "x y", true},
        {"a number entry takes no text", 0, NumberEntry, "12", {'a', 8}, "12", false},
        {"a box without entry", 0, NoEntry, "", {'a'}, "", false},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        MessageBoxes = {};
        MenuState = c.menuState;
        BuiltInMessageBox& box = MessageBoxes[static_cast<size_t>(c.menuState)];
        box.InputMode = c.inputMode;
        // A maximum of 3 lets four characters in: "abc" still takes a "d", while "abcd" refuses an
        // "e". The refused key has the glyphs laid out again all the same.
        box.MaximumValue = 3;
        box.InputText = c.before;
        box.InputGlyphs = untouched;
        frmMain window;
        for (int key : c.keys) window.KeyPress(key);
        EXPECT_EQ(box.InputText, c.after);
        if (c.relaidOut) {
            std::vector<int16_t> expected;
            for (QChar ch : c.after) expected.push_back(TestGlyph(static_cast<char>(ch.unicode())));
            // An empty text is laid out as a single space, so the glyph list does not become
            // empty.
            if (c.after.isEmpty()) expected = {TestGlyph(' ')};
            EXPECT_EQ(box.InputGlyphs, expected);
        } else {
            EXPECT_EQ(box.InputGlyphs, untouched);
        }
        // With another menu open, box 0 must not receive the text as well.
        if (c.menuState != 0) {
            EXPECT_TRUE(MessageBoxes[0].InputText.isEmpty());
        }
    }
}

// SDL's text input and Backspace reach the box through the pumped events.
TEST_F(PlayWindowTest, PumpedTextInputAndBackspaceAreTyped) {
    MessageBoxes[0].InputMode = TextEntry;
    MessageBoxes[0].MaximumValue = 10;
    frmMain window;
    ASSERT_TRUE(window.Load());
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // The events carry the real window's ID, as SDL's own would, so that they can be matched to
    // this window.
    text.text.windowID = SDL_GetWindowID(window.Window());
    // C3 A9 is one character in UTF-8, so this is three characters in four bytes. The escape ends
    // before the "y" because that is not a hex digit. Backspace must then remove the "y" alone and
    // leave the accented letter whole.
    std::strcpy(text.text.text, "h\xC3\xA9y");
    SDL_Event backspace{};
    backspace.type = SDL_KEYDOWN;
    backspace.key.windowID = text.text.windowID;
    backspace.key.keysym.sym = SDLK_BACKSPACE;
    backspace.key.keysym.scancode = SDL_SCANCODE_BACKSPACE;
    ASSERT_EQ(SDL_PushEvent(&text), 1);
    ASSERT_EQ(SDL_PushEvent(&backspace), 1);
    // Events are handled in the order they were pushed; the other way round, Backspace would meet
    // an empty box and the "y" would stay.
    host.PumpEvents();
    EXPECT_EQ(MessageBoxes[0].InputText, QString::fromUtf8("h\xC3\xA9"));
}

// ----------------------------------------------------------------- the icon

// Games come from a case-insensitive file system: the icon is found
// whatever the letter case of its name.
TEST_F(PlayWindowTest, TheWindowIconIsFoundWhateverItsLetterCase) {
    const std::vector<std::pair<QString, bool>> cases = {
        {"icon.ico", true}, {"ICON.ICO", true}, {"Icon.Ico", true}, {"icon.bmp", false}};
    const Bytes icon = testing::BuildIconFile();
    for (const auto& [name, found] : cases) {
        SCOPED_TRACE(name.toStdString());
        // A new folder for each case, so that an icon written by an earlier one cannot be found.
        QTemporaryDir game;
        ASSERT_TRUE(game.isValid());
        GameFolder = game.path();
        // The last case writes the same valid icon data under another extension, so its failure
        // can only come from the name.
        QFile file(QDir(game.path()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(reinterpret_cast<const char*>(icon.data()), qint64(icon.size())), qint64(icon.size()));
        // Closing writes out what QFile has buffered, so the whole icon is on disk before it is
        // looked up.
        file.close();
        const QImage image = GameIconImage();
        ASSERT_EQ(image.isNull(), !found);
        if (found) {
            EXPECT_EQ(image.size(), QSize(16, 16));
            EXPECT_EQ(image.pixel(8, 8), 0xFFE02020u);
        }
    }
}

// ---------------------------------------------------------------- close box

TEST_F(PlayWindowTest, TheCloseBoxAsksToQuitAndKeepsTheWindow) {
    frmMain window;
    ASSERT_TRUE(window.Load());
    ASSERT_EQ(host.GameWindow(), &window);
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    close.window.windowID = SDL_GetWindowID(window.Window());
    ASSERT_EQ(SDL_PushEvent(&close), 1);
    ASSERT_FALSE(QuitRequest);
    host.PumpEvents();
    // The close box only raises the request; the window stays until Unload, which also withdraws
    // it from the host.
    EXPECT_TRUE(QuitRequest);
    EXPECT_NE(window.Window(), nullptr);
    window.Unload();
    EXPECT_EQ(host.GameWindow(), nullptr);
}

// -------------------------------------------------------------- window mode

class RecordingMouse : public input::InputDevice {
public:
    input::Result SetDataFormat(uint32_t) override { return input::Ok; }
    // Keeps every call's arguments, so a test can compare whole lists and thereby also see that
    // there was exactly one call.
    input::Result SetCooperativeLevel(uintptr_t window, uint32_t flags) override {
        levels.push_back(flags);
        windows.push_back(window);
        return input::Ok;
    }
    input::Result Acquire() override { return input::Ok; }
    input::Result Unacquire() override {
        ++unacquired;
        return input::Ok;
    }
    input::Result Poll() override { return input::Ok; }
    // Reports success without writing to the buffer, so this mouse is of no use to code that reads
    // the state.
    input::Result GetDeviceState(uint32_t, void*) override { return input::Ok; }

    std::vector<uint32_t> levels;
    std::vector<uintptr_t> windows;
    int unacquired = 0;
};

// One combination of window mode, mouse setting and quit request, followed by the cursor,
// placement and cooperative level it should lead to.
struct ModeCase {
    const char* name;
    bool windowed;
    Flag exclusiveMouse;
    bool quit;
    bool cursorShown;
    bool topMost;
    uint32_t level;
};

TEST_F(PlayWindowTest, ApplyWindowModeSetsTheMouseTheCursorAndThePlacement) {
    constexpr uint32_t Shared = input::CoopNonExclusive | input::CoopForeground;
    constexpr uint32_t Exclusive = input::CoopExclusive | input::CoopForeground;
    // Quitting wins over the other settings: the mouse is shared, the cursor shown and the window
    // not topmost. Otherwise the mouse is exclusive in full screen, even with the setting at 0, or
    // when the setting is -1, and the window is topmost in full screen only.
    const std::vector<ModeCase> cases = {
        {"windowed, shared mouse", true, 0, false, true, false, Shared},
        {"windowed, exclusive mouse", true, -1, false, false, false, Exclusive},
        {"full screen", false, 0, false, false, true, Exclusive},
        {"full screen, quitting", false, -1, true, true, false, Shared},
        {"windowed, exclusive, quitting", true, -1, true, true, false, Shared},
    };
    SdlMedia media;
    InstallPort(&EnginePorts::media, &media.Platform());
    frmMain window;
    ASSERT_TRUE(window.Load());
    const auto handle = reinterpret_cast<gfx::WindowHandle>(window.Window());
    PresentParameters.deviceWindow = handle;
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto made = std::make_unique<RecordingMouse>();
        // MouseDevice takes over the ownership, so this plain pointer is kept for the checks. It
        // is valid until the next case puts a new mouse in place, whose counts start from zero.
        RecordingMouse* mouse = made.get();
        MouseDevice = std::move(made);
        Windowed = c.windowed;
        GameSettings.ConstrainMouse = c.exclusiveMouse;
        QuitRequest = c.quit;
        ApplyWindowMode();
        EXPECT_EQ(mouse->unacquired, 1);
        EXPECT_EQ(mouse->levels, std::vector<uint32_t>{c.level});
        EXPECT_EQ(mouse->windows, std::vector<uintptr_t>{handle});
        EXPECT_EQ(SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE, c.cursorShown);
        EXPECT_EQ(media.TopMost(), c.topMost);
    }
    // With no mouse device at all the call must still go through and leave the system's cursor
    // visible.
    MouseDevice.reset();
    QuitRequest = true;
    ApplyWindowMode();
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
}

// The windowed game's cursor where SDL puts the mouse in the game window, as
// the input system reads it through the session's shell.
TEST_F(PlayWindowTest, TheWindowedGamesCursorIsWhereTheMouseIsInTheWindow) {
    SdlMedia media;
    EnginePorts ports;
    ports.host = &host;
    ports.media = &media.Platform();
    StartEngine(ports);
    frmMain window;
    ASSERT_TRUE(window.Load());
    int32_t x = -1, y = -1;
    // With 0 for the window there is nothing to measure against, so the call has to report
    // failure.
    EXPECT_FALSE(media.Platform().cursorInWindow(0, x, y));
    PresentParameters.deviceWindow = reinterpret_cast<gfx::WindowHandle>(window.Window());
    Windowed = true;
    GameSettings.ConstrainMouse = 0;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window.Window(), &w, &h);
    // The game's screen gets the size of the drawable, so no scaling comes between the two and
    // (30, 40) in the window is expected unchanged in the game. The size checks below make sure
    // that the point lies inside.
    ScreenWidth = w, ScreenHeight = h;
    ASSERT_GT(w, 40);
    ASSERT_GT(h, 40);
    // The offscreen driver gives the mouse no focus and no desktop position
    // of its own: with the window in the desktop's corner both agree.
    SDL_SetWindowPosition(window.Window(), 0, 0);
    // With a cursor graphic chosen the system's cursor must be hidden, or two would show.
    CursorEffect.Index = 2;
    SDL_WarpMouseInWindow(window.Window(), 30, 40);
    // Lets SDL take in the warp before the input system asks for the position.
    SDL_PumpEvents();
    RunInputSystem();
    EXPECT_EQ(GameCursor.X, 30);
    EXPECT_EQ(GameCursor.Y, 40);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    // Without a cursor graphic the system's shows over the game.
    CursorEffect.Index = -1;
    // A different point from the first, so that a position left over from the earlier run cannot
    // pass.
    SDL_WarpMouseInWindow(window.Window(), 12, 7);
    SDL_PumpEvents();
    RunInputSystem();
    EXPECT_EQ(GameCursor.X, 12);
    EXPECT_EQ(GameCursor.Y, 7);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
}

// ------------------------------------------------- sizing and device failure

// The device cannot be made here (no media platform): the session goes
// straight to the graphics' end and back, with the window as the project's
// rule left it.
TEST_F(PlayWindowTest, TheResolutionRuleDecidesTheSizingBorder) {
    for (bool allowed : {false, true}) {
        SCOPED_TRACE(allowed ? "resolution change allowed" : "resolution change forbidden");
        // Set before the window is made, so that the rule already holds when its border is
        // decided.
        AllowResolutionChange = allowed;
        boxes.clear();
        frmMain window;
        uint32_t flags = 0;
        bool unloaded = false;
        // The flags have to be read in this callback, while the window still exists: once start
        // has returned, Window() is null.
        window.unloaded = [&] {
            unloaded = true;
            flags = SDL_GetWindowFlags(window.Window());
        };
        QString save;
        // Runs the whole session and returns only after the unloading, so everything below looks
        // at the finished state.
        window.start(save);
        ASSERT_TRUE(unloaded);
        EXPECT_EQ((flags & SDL_WINDOW_RESIZABLE) != 0, allowed);
        EXPECT_EQ(window.Window(), nullptr);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].caption, QStringLiteral("Direct3D 8 Device Error"));
        EXPECT_NE(boxes[0].parent, nullptr);
        const QStringList log = RunLog();
        EXPECT_FALSE(log.contains(QStringLiteral("Terminating all resources.")));
        // Only the lines from the start of the graphics' end are compared, in order and up to the
        // last. If that line were missing, the index of -1 would keep the whole log and the
        // comparison would fail.
        const QStringList tail = log.mid(log.indexOf(QStringLiteral("Terminating DirectX.")));
        EXPECT_EQ(tail, (QStringList{"Terminating DirectX.", "Fixing window.", "Unloading.",
                                     "Unloading window finally.", "Closing log."}));
        EXPECT_FALSE(IsLogOpen());
        EXPECT_TRUE(PlayingFlag);
    }
}

}  // namespace
}  // namespace tk
