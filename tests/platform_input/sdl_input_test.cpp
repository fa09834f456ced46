/*
 * Feeds SDL events to an SdlInput and checks what its keyboard, mouse and joystick devices report,
 * after two tests of the scancode table alone. The fixture prepares and acquires a keyboard and a
 * mouse, and its helpers turn a press, a movement or a focus change into an event for HandleEvent,
 * whose effect shows in a later GetDeviceState. Reading has side effects: a finished tap or a
 * movement is handed out by one read and gone in the next, so the order of events and reads is
 * part of each test. The joystick tests work without the fixture and bring SDL's joystick
 * subsystem up and down themselves.
 */
#include "platform/input/key_codes.h"
#include "platform/input/sdl_input.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace tk::input {
namespace {

TEST(KeyCodeTable, ScancodesGiveThePcScanCodes) {
    // Several keys differ from a partner only in the top bit: left Control is 0x1D and right
    // Control 0x1D + 0x80 = 0x9D. Scancodes without a PC code, such as F24 here, give 0.
    const struct {
        SDL_Scancode scancode;
        uint8_t code;
    } cases[] = {
        {SDL_SCANCODE_ESCAPE, 0x01}, {SDL_SCANCODE_1, 0x02},      {SDL_SCANCODE_0, 0x0B},
        {SDL_SCANCODE_Q, 0x10},      {SDL_SCANCODE_A, 0x1E},      {SDL_SCANCODE_Z, 0x2C},
        {SDL_SCANCODE_M, 0x32},      {SDL_SCANCODE_RETURN, 0x1C}, {SDL_SCANCODE_SPACE, 0x39},
        {SDL_SCANCODE_LSHIFT, 0x2A}, {SDL_SCANCODE_RSHIFT, 0x36}, {SDL_SCANCODE_LCTRL, 0x1D},
        {SDL_SCANCODE_RCTRL, 0x9D},  {SDL_SCANCODE_LALT, 0x38},   {SDL_SCANCODE_RALT, 0xB8},
        {SDL_SCANCODE_F1, 0x3B},     {SDL_SCANCODE_F10, 0x44},    {SDL_SCANCODE_F11, 0x57},
        {SDL_SCANCODE_F12, 0x58},    {SDL_SCANCODE_UP, 0xC8},     {SDL_SCANCODE_DOWN, 0xD0},
        {SDL_SCANCODE_LEFT, 0xCB},   {SDL_SCANCODE_RIGHT, 0xCD},  {SDL_SCANCODE_KP_ENTER, 0x9C},
        {SDL_SCANCODE_KP_0, 0x52},   {SDL_SCANCODE_KP_7, 0x47},   {SDL_SCANCODE_KP_DIVIDE, 0xB5},
        {SDL_SCANCODE_HOME, 0xC7},   {SDL_SCANCODE_PAGEDOWN, 0xD1}, {SDL_SCANCODE_DELETE, 0xD3},
        {SDL_SCANCODE_GRAVE, 0x29},  {SDL_SCANCODE_BACKSLASH, 0x2B}, {SDL_SCANCODE_LGUI, 0xDB},
        {SDL_SCANCODE_PAUSE, 0xC5},  {SDL_SCANCODE_UNKNOWN, 0x00}, {SDL_SCANCODE_F24, 0x00},
    };
    for (const auto& c : cases) EXPECT_EQ(KeyCodeFromScancode(c.scancode), c.code) << SDL_GetScancodeName(c.scancode);
}

TEST(KeyCodeTable, NoTwoKeysOfTheMainBlockShareACode) {
    uint8_t seen[256] = {};
    for (int s = SDL_SCANCODE_A; s <= SDL_SCANCODE_RGUI; ++s) {
        if (s == SDL_SCANCODE_NONUSHASH || s == SDL_SCANCODE_SYSREQ) continue;  // deliberate aliases
        const uint8_t code = KeyCodeFromScancode(static_cast<SDL_Scancode>(s));
        // 0 means that the scancode has no code, and many may share it, so it does not count as a
        // clash.
        if (code == 0) continue;
        EXPECT_EQ(seen[code], 0) << "code " << int(code) << " twice, again for " << s;
        seen[code] = 1;
    }
}

class SdlInputTest : public ::testing::Test {
protected:
    // Format and cooperative level are set before Acquire. A failed ASSERT here ends the set-up,
    // and the test body is then not run.
    void SetUp() override {
        ASSERT_EQ(input.CreateDevice(SysKeyboard, keyboard), Ok);
        ASSERT_EQ(keyboard->SetDataFormat(FormatKeyboard), Ok);
        ASSERT_EQ(keyboard->SetCooperativeLevel(1, CoopNonExclusive | CoopForeground), Ok);
        ASSERT_EQ(input.CreateDevice(SysMouse, mouse), Ok);
        ASSERT_EQ(mouse->SetDataFormat(FormatMouse2), Ok);
        ASSERT_EQ(mouse->SetCooperativeLevel(1, CoopNonExclusive | CoopForeground), Ok);
        ASSERT_EQ(keyboard->Acquire(), Ok);
        ASSERT_EQ(mouse->Acquire(), Ok);
    }

    void Key(SDL_Scancode scancode, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = scancode;
        input.HandleEvent(e);
    }
    void Button(uint8_t button, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = button;
        input.HandleEvent(e);
    }
    void Move(int32_t dx, int32_t dy) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.xrel = dx;
        e.motion.yrel = dy;
        input.HandleEvent(e);
    }
    void Wheel(int32_t y) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.y = y;
        input.HandleEvent(e);
    }
    void Focus(bool gained) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
        input.HandleEvent(e);
    }
    KeyStates Keys() {
        KeyStates keys;
        // The filler is neither 0 nor 0x80, so a key that the device forgot to write cannot pass
        // for one that is up or down.
        keys.fill(0xEE);
        EXPECT_EQ(keyboard->GetDeviceState(256, keys.data()), Ok);
        return keys;
    }
    MouseState Mouse() {
        MouseState state;
        EXPECT_EQ(mouse->GetDeviceState(sizeof state, &state), Ok);
        return state;
    }

    // Members are destroyed in reverse order, so the devices go before the SdlInput that made
    // them.
    SdlInput input;
    std::unique_ptr<InputDevice> keyboard, mouse;
};

TEST_F(SdlInputTest, KeysAreDownBetweenTheirPressAndRelease) {
    Key(SDL_SCANCODE_W, true);
    Key(SDL_SCANCODE_RIGHT, true);
    KeyStates keys = Keys();
    EXPECT_EQ(keys[KeyW], 0x80);
    EXPECT_EQ(keys[KeyRight], 0x80);
    // The count shows that no third key was pressed by mistake.
    EXPECT_EQ(std::count(keys.begin(), keys.end(), 0x80), 2);
    Key(SDL_SCANCODE_W, false);
    keys = Keys();
    EXPECT_EQ(keys[KeyW], 0);
    EXPECT_EQ(keys[KeyRight], 0x80);
}

TEST_F(SdlInputTest, ATapBetweenTwoReadsIsDownInTheNextReadOnly) {
    Key(SDL_SCANCODE_RIGHT, true);  // held across the reads
    EXPECT_EQ(Keys()[KeyRight], 0x80);
    Key(SDL_SCANCODE_W, true);
    Key(SDL_SCANCODE_W, false);
    // W is already up again at this point; the device has to remember the press until it has been
    // read once.
    KeyStates keys = Keys();
    EXPECT_EQ(keys[KeyW], 0x80);
    EXPECT_EQ(keys[KeyRight], 0x80);
    EXPECT_EQ(std::count(keys.begin(), keys.end(), 0x80), 2);
    keys = Keys();
    EXPECT_EQ(keys[KeyW], 0);
    EXPECT_EQ(keys[KeyRight], 0x80);
    // Let go and tapped again between reads: down once more, then up.
    Key(SDL_SCANCODE_RIGHT, false);
    Key(SDL_SCANCODE_RIGHT, true);
    Key(SDL_SCANCODE_RIGHT, false);
    // The key is up by now, but the press made since the last read is still owed one read as down.
    EXPECT_EQ(Keys()[KeyRight], 0x80);
    EXPECT_EQ(Keys()[KeyRight], 0);
}

TEST_F(SdlInputTest, ATapIsSeenByEveryKeyboardInItsOwnNextRead) {
    std::unique_ptr<InputDevice> second;
    ASSERT_EQ(input.CreateDevice(SysKeyboard, second), Ok);
    ASSERT_EQ(second->SetDataFormat(FormatKeyboard), Ok);
    // Acquired before the tap, because a tap made earlier would not be reported.
    ASSERT_EQ(second->Acquire(), Ok);
    Key(SDL_SCANCODE_A, true);
    Key(SDL_SCANCODE_A, false);
    // This read uses up the tap for the first keyboard only. Were the pending taps kept once for
    // all devices, the second keyboard would find nothing below.
    EXPECT_EQ(Keys()[KeyA], 0x80);
    KeyStates keys{};
    ASSERT_EQ(second->GetDeviceState(256, keys.data()), Ok);
    EXPECT_EQ(keys[KeyA], 0x80);
    ASSERT_EQ(second->GetDeviceState(256, keys.data()), Ok);
    EXPECT_EQ(keys[KeyA], 0);
}

TEST_F(SdlInputTest, ATapBeforeTheAcquisitionIsNotReported) {
    ASSERT_EQ(keyboard->Unacquire(), Ok);
    ASSERT_EQ(mouse->Unacquire(), Ok);
    // These events arrive while neither device is acquired, so Acquire has to start with no taps
    // or clicks pending.
    Key(SDL_SCANCODE_W, true);
    Key(SDL_SCANCODE_W, false);
    Button(SDL_BUTTON_LEFT, true);
    Button(SDL_BUTTON_LEFT, false);
    ASSERT_EQ(keyboard->Acquire(), Ok);
    ASSERT_EQ(mouse->Acquire(), Ok);
    EXPECT_EQ(Keys()[KeyW], 0);
    EXPECT_EQ(Mouse().buttons[0], 0);
}

TEST_F(SdlInputTest, AClickBetweenTwoReadsIsDownInTheNextReadOnly) {
    Button(SDL_BUTTON_RIGHT, true);  // held across the reads
    EXPECT_EQ(Mouse().buttons[1], 0x80);
    Button(SDL_BUTTON_X1, true);
    Button(SDL_BUTTON_X1, false);
    MouseState state = Mouse();
    // Index 1 is the right button, still held, and index 3 is the X1 button, already released but
    // not yet read.
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(state.buttons[i], i == 1 || i == 3 ? 0x80 : 0) << i;
    state = Mouse();
    EXPECT_EQ(state.buttons[3], 0);
    EXPECT_EQ(state.buttons[1], 0x80);
}

TEST_F(SdlInputTest, MouseButtonsMapToTheirPlatformIndexes) {
    // SDL numbers the middle button 2 and the right one 3, while the state array has right before
    // middle, so subtracting 1 from SDL's number would swap the two.
    const struct {
        uint8_t sdl;
        size_t index;
    } cases[] = {{SDL_BUTTON_LEFT, 0}, {SDL_BUTTON_RIGHT, 1}, {SDL_BUTTON_MIDDLE, 2}, {SDL_BUTTON_X1, 3},
                 {SDL_BUTTON_X2, 4}};
    for (const auto& c : cases) {
        Button(c.sdl, true);
        MouseState state = Mouse();
        for (size_t i = 0; i < 8; ++i) EXPECT_EQ(state.buttons[i], i == c.index ? 0x80 : 0) << int(c.sdl);
        // Without this release the next case would find two buttons down. The press has been read
        // already, so the button reads as up at once.
        Button(c.sdl, false);
        EXPECT_EQ(Mouse().buttons[c.index], 0);
    }
}

TEST_F(SdlInputTest, MouseMovementIsReportedOnceSinceTheLastRead) {
    Move(3, -2);
    Move(4, 1);
    Wheel(2);
    Wheel(-1);
    MouseState state = Mouse();
    // Movements between reads add up: 3 + 4 = 7 and -2 + 1 = -1. A wheel step counts 120, so 2 - 1
    // steps give 120.
    EXPECT_EQ(state.x, 7);
    EXPECT_EQ(state.y, -1);
    EXPECT_EQ(state.z, 120);
    state = Mouse();
    EXPECT_EQ(state.x, 0);
    EXPECT_EQ(state.y, 0);
    EXPECT_EQ(state.z, 0);
}

TEST_F(SdlInputTest, LosingTheFocusLetsGoOfEverythingUntilAcquiredAgain) {
    Key(SDL_SCANCODE_SPACE, true);
    Button(SDL_BUTTON_LEFT, true);
    Move(5, 5);
    Focus(false);
    KeyStates keys{};
    EXPECT_EQ(keyboard->GetDeviceState(256, keys.data()), ErrNotAcquired);
    MouseState state;
    EXPECT_EQ(mouse->GetDeviceState(sizeof state, &state), ErrNotAcquired);
    // Both devices were set up for the foreground only, so they cannot be taken back while the
    // focus is elsewhere.
    EXPECT_EQ(keyboard->Acquire(), ErrOtherAppHasPriority);
    Focus(true);
    ASSERT_EQ(keyboard->Acquire(), Ok);
    ASSERT_EQ(mouse->Acquire(), Ok);
    // Space and the left button never got a release event, and the movement was never read; the
    // focus loss alone must have cleared all of it.
    keys = Keys();
    EXPECT_TRUE(std::all_of(keys.begin(), keys.end(), [](uint8_t k) { return k == 0; }));
    state = Mouse();
    EXPECT_EQ(state.x, 0);
    EXPECT_EQ(state.buttons[0], 0);
}

TEST_F(SdlInputTest, AReadInAnotherFormatThanTheDevicesFails) {
    // The format is changed between Unacquire and Acquire, not on an acquired device.
    ASSERT_EQ(mouse->Unacquire(), Ok);
    ASSERT_EQ(mouse->SetDataFormat(FormatMouse), Ok);
    ASSERT_EQ(mouse->Acquire(), Ok);
    MouseState state;
    // The size passed is the one that fits FormatMouse2, and the device now has FormatMouse, so
    // the read must fail.
    EXPECT_EQ(mouse->GetDeviceState(sizeof state, &state), ErrInvalidParam);
    EXPECT_EQ(keyboard->SetDataFormat(FormatMouse), ErrInvalidParam);
}

TEST(SdlJoystick, NoneAttachedMeansNoneListedAndNoneMade) {
    SdlInput input;
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    EXPECT_TRUE(input.EnumDevices(ClassGameController, EnumAttachedOnly).empty());
    std::unique_ptr<InputDevice> joystick;
    EXPECT_EQ(input.CreateDevice("{00000000-0000-0000-0000-000000000000}", joystick), ErrDeviceNotRegistered);
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

TEST(SdlJoystick, AxesHatAndButtonsReadInThePlatformsRanges) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    // The virtual stick has 8 axes, 4 buttons and 1 hat.
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 8, 4, 1);
    ASSERT_GE(index, 0) << SDL_GetError();
    {
        // The inner block destroys the device and the SdlInput before the stick is detached and
        // the subsystem shut down.
        SdlInput input;
        const auto found = input.EnumDevices(ClassGameController, EnumAttachedOnly);
        ASSERT_EQ(found.size(), 1u);
        std::unique_ptr<InputDevice> joystick;
        ASSERT_EQ(input.CreateDevice(found[0].instanceGuid, joystick), Ok);
        ASSERT_EQ(joystick->SetDataFormat(FormatJoystick), Ok);
        ASSERT_EQ(joystick->SetCooperativeLevel(1, CoopNonExclusive | CoopForeground), Ok);
        ASSERT_EQ(joystick->Acquire(), Ok);
        // SDL finds a joystick by instance ID only once it has been opened, so this also shows
        // that the device opened it. The pointer is borrowed and not closed here.
        SDL_Joystick* sdl = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
        ASSERT_NE(sdl, nullptr);
        SDL_JoystickSetVirtualAxis(sdl, 0, -32768);
        SDL_JoystickSetVirtualAxis(sdl, 1, 32767);
        SDL_JoystickSetVirtualAxis(sdl, 6, 0);
        SDL_JoystickSetVirtualHat(sdl, 0, SDL_HAT_LEFT);
        SDL_JoystickSetVirtualButton(sdl, 2, 1);
        // SDL applies values set on a virtual stick at its next joystick update, so a Poll has to
        // come before the read.
        ASSERT_EQ(joystick->Poll(), Ok);
        JoystickState state;
        ASSERT_EQ(joystick->GetDeviceState(sizeof state, &state), Ok);
        // Signed axis values are shifted by 32768: -32768 becomes 0, 0 becomes 32768 and 32767
        // becomes 65535. Axis 6 arrives as the first slider.
        EXPECT_EQ(state.x, 0);
        EXPECT_EQ(state.y, 65535);
        EXPECT_EQ(state.sliders[0], 32768);
        // Hats are given in hundredths of a degree clockwise from up, so left is 270 * 100 =
        // 27000. All bits set means centred, which a hat the stick does not have also reports.
        EXPECT_EQ(state.pov[0], 27000u);
        EXPECT_EQ(state.pov[1], 0xFFFFFFFFu);
        EXPECT_EQ(state.buttons[2], 0x80);
        EXPECT_EQ(state.buttons[0], 0);
        SDL_JoystickSetVirtualHat(sdl, 0, SDL_HAT_CENTERED);
        ASSERT_EQ(joystick->Poll(), Ok);
        ASSERT_EQ(joystick->GetDeviceState(sizeof state, &state), Ok);
        EXPECT_EQ(state.pov[0], 0xFFFFFFFFu);
    }
    SDL_JoystickDetachVirtual(index);
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

}  // namespace
}  // namespace tk::input
