#pragma once

// The DirectInput key codes: PC scan codes of set 1, extended keys with the
// high bit. Project files and scripts store these numbers.

#include <cstdint>

namespace tk::input {

enum KeyCode : uint8_t {
    KeyEscape = 0x01, Key1 = 0x02, Key2 = 0x03, Key3 = 0x04, Key4 = 0x05, Key5 = 0x06, Key6 = 0x07,
    Key7 = 0x08, Key8 = 0x09, Key9 = 0x0A, Key0 = 0x0B, KeyMinus = 0x0C, KeyEquals = 0x0D, KeyBack = 0x0E,
    KeyTab = 0x0F, KeyQ = 0x10, KeyW = 0x11, KeyE = 0x12, KeyR = 0x13, KeyT = 0x14, KeyY = 0x15, KeyU = 0x16,
    KeyI = 0x17, KeyO = 0x18, KeyP = 0x19, KeyLBracket = 0x1A, KeyRBracket = 0x1B, KeyReturn = 0x1C,
    KeyLControl = 0x1D, KeyA = 0x1E, KeyS = 0x1F, KeyD = 0x20, KeyF = 0x21, KeyG = 0x22, KeyH = 0x23,
    KeyJ = 0x24, KeyK = 0x25, KeyL = 0x26, KeySemicolon = 0x27, KeyApostrophe = 0x28, KeyGrave = 0x29,
    KeyLShift = 0x2A, KeyBackslash = 0x2B, KeyZ = 0x2C, KeyX = 0x2D, KeyC = 0x2E, KeyV = 0x2F, KeyB = 0x30,
    KeyN = 0x31, KeyM = 0x32, KeyComma = 0x33, KeyPeriod = 0x34, KeySlash = 0x35, KeyRShift = 0x36,
    KeyMultiply = 0x37, KeyLMenu = 0x38, KeySpace = 0x39, KeyCapital = 0x3A, KeyF1 = 0x3B, KeyF2 = 0x3C,
    KeyF3 = 0x3D, KeyF4 = 0x3E, KeyF5 = 0x3F, KeyF6 = 0x40, KeyF7 = 0x41, KeyF8 = 0x42, KeyF9 = 0x43,
    KeyF10 = 0x44, KeyNumLock = 0x45, KeyScroll = 0x46, KeyNumpad7 = 0x47, KeyNumpad8 = 0x48,
    KeyNumpad9 = 0x49, KeySubtract = 0x4A, KeyNumpad4 = 0x4B, KeyNumpad5 = 0x4C, KeyNumpad6 = 0x4D,
    KeyAdd = 0x4E, KeyNumpad1 = 0x4F, KeyNumpad2 = 0x50, KeyNumpad3 = 0x51, KeyNumpad0 = 0x52,
    KeyDecimal = 0x53, KeyOem102 = 0x56, KeyF11 = 0x57, KeyF12 = 0x58, KeyF13 = 0x64, KeyF14 = 0x65,
    KeyF15 = 0x66, KeyKana = 0x70, KeyAbntC1 = 0x73, KeyConvert = 0x79, KeyNoConvert = 0x7B, KeyYen = 0x7D,
    KeyAbntC2 = 0x7E, KeyNumpadEquals = 0x8D, KeyPrevTrack = 0x90, KeyNextTrack = 0x99,
    KeyNumpadEnter = 0x9C, KeyRControl = 0x9D, KeyMute = 0xA0, KeyCalculator = 0xA1, KeyPlayPause = 0xA2,
    KeyMediaStop = 0xA4, KeyVolumeDown = 0xAE, KeyVolumeUp = 0xB0, KeyWebHome = 0xB2, KeyNumpadComma = 0xB3,
    KeyDivide = 0xB5, KeySysRq = 0xB7, KeyRMenu = 0xB8, KeyPause = 0xC5, KeyHome = 0xC7, KeyUp = 0xC8,
    KeyPrior = 0xC9, KeyLeft = 0xCB, KeyRight = 0xCD, KeyEnd = 0xCF, KeyDown = 0xD0, KeyNext = 0xD1,
    KeyInsert = 0xD2, KeyDelete = 0xD3, KeyLWin = 0xDB, KeyRWin = 0xDC, KeyApps = 0xDD, KeyPower = 0xDE,
    KeySleep = 0xDF, KeyWebSearch = 0xE5, KeyWebFavorites = 0xE6, KeyWebRefresh = 0xE7, KeyWebStop = 0xE8,
    KeyWebForward = 0xE9, KeyWebBack = 0xEA, KeyMyComputer = 0xEB, KeyMail = 0xEC, KeyMediaSelect = 0xED,
};

// The key code of an SDL scancode (an SDL_Scancode value); 0 for a key
// that has none. Its users need no SDL header.
uint8_t KeyCodeFromScancode(int scancode);

// The key code of the native scan code of a window system key event, an
// X keycode (the Linux evdev code + 8, as xcb and Wayland report them); 0
// for a key that has none.
uint8_t KeyCodeFromNativeScanCode(uint32_t nativeScanCode);

}  // namespace tk::input
