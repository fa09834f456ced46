/*
 * Translates key numbers from two sources into the one-byte key codes the input layer uses to
 * index its key states. SDL scancodes go through an array built at compile time from a list of
 * pairs, so a lookup is a single read. Native scan codes are first shifted down to evdev numbers,
 * then either passed through unchanged or searched for in a second, short list. Both paths answer
 * 0 for a key they do not know. All the tables are constant, so the functions keep no state and
 * need no set-up call.
 */
#include "platform/input/key_codes.h"

#include <SDL_scancode.h>

#include <array>
#include <utility>

namespace tk::input {

namespace {

// SDL scancodes name a key's position and not the letter a layout prints on it, as the key codes
// do. Two codes have two sources each: KeyBackslash also comes from the non-US hash key, and
// KeySysRq from both Print Screen and SysReq. The list therefore cannot be turned round into a
// one-to-one map.
constexpr std::pair<SDL_Scancode, uint8_t> Table[] = {
    {SDL_SCANCODE_ESCAPE, KeyEscape}, {SDL_SCANCODE_1, Key1}, {SDL_SCANCODE_2, Key2}, {SDL_SCANCODE_3, Key3},
    {SDL_SCANCODE_4, Key4}, {SDL_SCANCODE_5, Key5}, {SDL_SCANCODE_6, Key6}, {SDL_SCANCODE_7, Key7},
    {SDL_SCANCODE_8, Key8}, {SDL_SCANCODE_9, Key9}, {SDL_SCANCODE_0, Key0}, {SDL_SCANCODE_MINUS, KeyMinus},
    {SDL_SCANCODE_EQUALS, KeyEquals}, {SDL_SCANCODE_BACKSPACE, KeyBack}, {SDL_SCANCODE_TAB, KeyTab},
    {SDL_SCANCODE_Q, KeyQ}, {SDL_SCANCODE_W, KeyW}, {SDL_SCANCODE_E, KeyE}, {SDL_SCANCODE_R, KeyR},
    {SDL_SCANCODE_T, KeyT}, {SDL_SCANCODE_Y, KeyY}, {SDL_SCANCODE_U, KeyU}, {SDL_SCANCODE_I, KeyI},
    {SDL_SCANCODE_O, KeyO}, {SDL_SCANCODE_P, KeyP}, {SDL_SCANCODE_LEFTBRACKET, KeyLBracket},
    {SDL_SCANCODE_RIGHTBRACKET, KeyRBracket}, {SDL_SCANCODE_RETURN, KeyReturn}, {SDL_SCANCODE_LCTRL, KeyLControl},
    {SDL_SCANCODE_A, KeyA}, {SDL_SCANCODE_S, KeyS}, {SDL_SCANCODE_D, KeyD}, {SDL_SCANCODE_F, KeyF},
    {SDL_SCANCODE_G, KeyG}, {SDL_SCANCODE_H, KeyH}, {SDL_SCANCODE_J, KeyJ}, {SDL_SCANCODE_K, KeyK},
    {SDL_SCANCODE_L, KeyL}, {SDL_SCANCODE_SEMICOLON, KeySemicolon}, {SDL_SCANCODE_APOSTROPHE, KeyApostrophe},
    {SDL_SCANCODE_GRAVE, KeyGrave}, {SDL_SCANCODE_LSHIFT, KeyLShift}, {SDL_SCANCODE_BACKSLASH, KeyBackslash},
    {SDL_SCANCODE_NONUSHASH, KeyBackslash}, {SDL_SCANCODE_Z, KeyZ}, {SDL_SCANCODE_X, KeyX},
    {SDL_SCANCODE_C, KeyC}, {SDL_SCANCODE_V, KeyV}, {SDL_SCANCODE_B, KeyB}, {SDL_SCANCODE_N, KeyN},
    {SDL_SCANCODE_M, KeyM}, {SDL_SCANCODE_COMMA, KeyComma}, {SDL_SCANCODE_PERIOD, KeyPeriod},
    {SDL_SCANCODE_SLASH, KeySlash}, {SDL_SCANCODE_RSHIFT, KeyRShift}, {SDL_SCANCODE_KP_MULTIPLY, KeyMultiply},
    {SDL_SCANCODE_LALT, KeyLMenu}, {SDL_SCANCODE_SPACE, KeySpace}, {SDL_SCANCODE_CAPSLOCK, KeyCapital},
    {SDL_SCANCODE_F1, KeyF1}, {SDL_SCANCODE_F2, KeyF2}, {SDL_SCANCODE_F3, KeyF3}, {SDL_SCANCODE_F4, KeyF4},
    {SDL_SCANCODE_F5, KeyF5}, {SDL_SCANCODE_F6, KeyF6}, {SDL_SCANCODE_F7, KeyF7}, {SDL_SCANCODE_F8, KeyF8},
    {SDL_SCANCODE_F9, KeyF9}, {SDL_SCANCODE_F10, KeyF10}, {SDL_SCANCODE_NUMLOCKCLEAR, KeyNumLock},
    {SDL_SCANCODE_SCROLLLOCK, KeyScroll}, {SDL_SCANCODE_KP_7, KeyNumpad7}, {SDL_SCANCODE_KP_8, KeyNumpad8},
    {SDL_SCANCODE_KP_9, KeyNumpad9}, {SDL_SCANCODE_KP_MINUS, KeySubtract}, {SDL_SCANCODE_KP_4, KeyNumpad4},
    {SDL_SCANCODE_KP_5, KeyNumpad5}, {SDL_SCANCODE_KP_6, KeyNumpad6}, {SDL_SCANCODE_KP_PLUS, KeyAdd},
    {SDL_SCANCODE_KP_1, KeyNumpad1}, {SDL_SCANCODE_KP_2, KeyNumpad2}, {SDL_SCANCODE_KP_3, KeyNumpad3},
    {SDL_SCANCODE_KP_0, KeyNumpad0}, {SDL_SCANCODE_KP_PERIOD, KeyDecimal},
    {SDL_SCANCODE_NONUSBACKSLASH, KeyOem102}, {SDL_SCANCODE_F11, KeyF11}, {SDL_SCANCODE_F12, KeyF12},
    {SDL_SCANCODE_F13, KeyF13}, {SDL_SCANCODE_F14, KeyF14}, {SDL_SCANCODE_F15, KeyF15},
    {SDL_SCANCODE_INTERNATIONAL2, KeyKana}, {SDL_SCANCODE_INTERNATIONAL1, KeyAbntC1},
    {SDL_SCANCODE_INTERNATIONAL4, KeyConvert}, {SDL_SCANCODE_INTERNATIONAL5, KeyNoConvert},
    {SDL_SCANCODE_INTERNATIONAL3, KeyYen}, {SDL_SCANCODE_KP_EQUALS, KeyNumpadEquals},
    {SDL_SCANCODE_AUDIOPREV, KeyPrevTrack}, {SDL_SCANCODE_AUDIONEXT, KeyNextTrack},
    {SDL_SCANCODE_KP_ENTER, KeyNumpadEnter}, {SDL_SCANCODE_RCTRL, KeyRControl}, {SDL_SCANCODE_MUTE, KeyMute},
    {SDL_SCANCODE_CALCULATOR, KeyCalculator}, {SDL_SCANCODE_AUDIOPLAY, KeyPlayPause},
    {SDL_SCANCODE_AUDIOSTOP, KeyMediaStop}, {SDL_SCANCODE_VOLUMEDOWN, KeyVolumeDown},
    {SDL_SCANCODE_VOLUMEUP, KeyVolumeUp}, {SDL_SCANCODE_AC_HOME, KeyWebHome},
    {SDL_SCANCODE_KP_COMMA, KeyNumpadComma}, {SDL_SCANCODE_KP_DIVIDE, KeyDivide},
    {SDL_SCANCODE_PRINTSCREEN, KeySysRq}, {SDL_SCANCODE_SYSREQ, KeySysRq}, {SDL_SCANCODE_RALT, KeyRMenu},
    {SDL_SCANCODE_PAUSE, KeyPause}, {SDL_SCANCODE_HOME, KeyHome}, {SDL_SCANCODE_UP, KeyUp},
    {SDL_SCANCODE_PAGEUP, KeyPrior}, {SDL_SCANCODE_LEFT, KeyLeft}, {SDL_SCANCODE_RIGHT, KeyRight},
    {SDL_SCANCODE_END, KeyEnd}, {SDL_SCANCODE_DOWN, KeyDown}, {SDL_SCANCODE_PAGEDOWN, KeyNext},
    {SDL_SCANCODE_INSERT, KeyInsert}, {SDL_SCANCODE_DELETE, KeyDelete}, {SDL_SCANCODE_LGUI, KeyLWin},
    {SDL_SCANCODE_RGUI, KeyRWin}, {SDL_SCANCODE_APPLICATION, KeyApps}, {SDL_SCANCODE_POWER, KeyPower},
    {SDL_SCANCODE_SLEEP, KeySleep}, {SDL_SCANCODE_AC_SEARCH, KeyWebSearch},
    {SDL_SCANCODE_AC_BOOKMARKS, KeyWebFavorites}, {SDL_SCANCODE_AC_REFRESH, KeyWebRefresh},
    {SDL_SCANCODE_AC_STOP, KeyWebStop}, {SDL_SCANCODE_AC_FORWARD, KeyWebForward},
    {SDL_SCANCODE_AC_BACK, KeyWebBack}, {SDL_SCANCODE_COMPUTER, KeyMyComputer}, {SDL_SCANCODE_MAIL, KeyMail},
    {SDL_SCANCODE_MEDIASELECT, KeyMediaSelect},
};

constexpr std::array<uint8_t, SDL_NUM_SCANCODES> BuildLookup() {
    // The braces fill the array with zeros, which is what makes an unlisted scancode come out as
    // 0.
    std::array<uint8_t, SDL_NUM_SCANCODES> lookup{};
    // A scancode listed twice would take its later entry without a warning. An entry outside the
    // array would stop the build, since this is evaluated at compile time.
    for (const auto& [scancode, code] : Table) lookup[static_cast<size_t>(scancode)] = code;
    return lookup;
}

// Indexed by SDL scancode, one byte for each number below SDL_NUM_SCANCODES.
constexpr std::array<uint8_t, SDL_NUM_SCANCODES> Lookup = BuildLookup();

// Evdev codes 1 to 88 are the set-1 codes themselves; these are the others.
constexpr std::pair<uint16_t, uint8_t> EvdevTable[] = {
    {89, KeyAbntC1}, {92, KeyConvert}, {93, KeyKana}, {94, KeyNoConvert}, {96, KeyNumpadEnter},
    {97, KeyRControl}, {98, KeyDivide}, {99, KeySysRq}, {100, KeyRMenu}, {102, KeyHome}, {103, KeyUp},
    {104, KeyPrior}, {105, KeyLeft}, {106, KeyRight}, {107, KeyEnd}, {108, KeyDown}, {109, KeyNext},
    {110, KeyInsert}, {111, KeyDelete}, {113, KeyMute}, {114, KeyVolumeDown}, {115, KeyVolumeUp},
    {116, KeyPower}, {117, KeyNumpadEquals}, {119, KeyPause}, {121, KeyNumpadComma}, {124, KeyYen},
    {125, KeyLWin}, {126, KeyRWin}, {127, KeyApps}, {128, KeyWebStop}, {140, KeyCalculator},
    {142, KeySleep}, {155, KeyMail}, {156, KeyWebFavorites}, {157, KeyMyComputer}, {158, KeyWebBack},
    {159, KeyWebForward}, {163, KeyNextTrack}, {164, KeyPlayPause}, {165, KeyPrevTrack}, {166, KeyMediaStop},
    {172, KeyWebHome}, {173, KeyWebRefresh}, {183, KeyF13}, {184, KeyF14}, {185, KeyF15},
    {217, KeyWebSearch}, {226, KeyMediaSelect},
};

// The last number of the shared run, F12 in evdev. Raising it would bypass EvdevTable for the
// codes from 89 on, where the two numberings part.
constexpr uint32_t LastSet1Evdev = 88;
// X11 keycodes are evdev codes plus 8, because X11 reserves the numbers below 8.
constexpr uint32_t EvdevOffset = 8;

}  // namespace

// Expects native codes in the X11 style. Native 9 becomes evdev 1 and is returned as 1, Escape;
// native 110 becomes 102, lies past the shared run, and is found in the table as KeyHome.
uint8_t KeyCodeFromNativeScanCode(uint32_t nativeScanCode) {
    // Must come before the subtraction, which is unsigned and would wrap to a huge number for 0 to
    // 7.
    if (nativeScanCode < EvdevOffset) return 0;
    const uint32_t evdev = nativeScanCode - EvdevOffset;
    // The lower bound keeps evdev 0, native code 8, out of the shortcut; it has no table entry
    // either and ends as 0. The upper bound also makes the cast to one byte lossless.
    if (evdev >= 1 && evdev <= LastSet1Evdev) return uint8_t(evdev);
    // A plain search is enough for a few dozen entries, and their order does not matter because no
    // evdev code is repeated.
    for (const auto& [code, key] : EvdevTable)
        if (code == evdev) return key;
    return 0;
}

// Takes the SDL scancode as an int, so callers need not include SDL's header for its type.
uint8_t KeyCodeFromScancode(int scancode) {
    // A negative scancode turns into a very large size_t, so the single comparison below refuses
    // it together with numbers past the end.
    const auto index = static_cast<size_t>(scancode);
    return index < Lookup.size() ? Lookup[index] : 0;
}

}  // namespace tk::input
