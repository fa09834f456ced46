/*
 * Turns a binding's button code and device kind into the text shown for it. InputButtonName picks
 * by kind: keyboard codes go to GetKeyName, which looks them up in a table built at compile time,
 * while mouse and controller codes get a fixed name or a number. The table is constant and nothing
 * else is kept between calls.
 */
#include "engine/input/key_names.h"

#include <array>
#include <string_view>

namespace tk {

namespace {

// One row of the sparse list; the view points at a literal, which lives as long as the program.
struct KeyName {
    int32_t code;
    std::u16string_view name;
};

// DirectInput key codes; keypad keys begin with "#".
constexpr KeyName KeyNameList[] = {
    {0x01, u"Esc"}, {0x02, u"1"}, {0x03, u"2"}, {0x04, u"3"}, {0x05, u"4"}, {0x06, u"5"}, {0x07, u"6"},
    {0x08, u"7"}, {0x09, u"8"}, {0x0A, u"9"}, {0x0B, u"0"}, {0x0C, u"-"}, {0x0D, u"="}, {0x0E, u"Back"},
    {0x0F, u"Tab"},
    {0x10, u"Q"}, {0x11, u"W"}, {0x12, u"E"}, {0x13, u"R"}, {0x14, u"T"}, {0x15, u"Y"}, {0x16, u"U"},
    {0x17, u"I"}, {0x18, u"O"}, {0x19, u"P"}, {0x1A, u"("}, {0x1B, u")"}, {0x1C, u"Enter"}, {0x1D, u"LCtrl"},
    {0x1E, u"A"}, {0x1F, u"S"},
    {0x20, u"D"}, {0x21, u"F"}, {0x22, u"G"}, {0x23, u"H"}, {0x24, u"J"}, {0x25, u"K"}, {0x26, u"L"},
    {0x27, u";"}, {0x28, u"'"}, {0x29, u"`"}, {0x2A, u"LShift"}, {0x2B, u"\\"}, {0x2C, u"Z"}, {0x2D, u"X"},
    {0x2E, u"C"}, {0x2F, u"V"},
    {0x30, u"B"}, {0x31, u"N"}, {0x32, u"M"}, {0x33, u","}, {0x34, u"."}, {0x35, u"/"}, {0x36, u"RShift"},
    {0x37, u"#*"}, {0x38, u"LAlt"}, {0x39, u"Space"}, {0x3A, u"Caps Lock"}, {0x3B, u"F1"}, {0x3C, u"F2"},
    {0x3D, u"F3"}, {0x3E, u"F4"}, {0x3F, u"F5"},
    {0x40, u"F6"}, {0x41, u"F7"}, {0x42, u"F8"}, {0x43, u"F9"}, {0x44, u"F10"}, {0x45, u"Num Lock"},
    {0x46, u"Scroll Lock"}, {0x47, u"#7"}, {0x48, u"#8"}, {0x49, u"#9"}, {0x4A, u"#-"}, {0x4B, u"#4"},
    {0x4C, u"#5"}, {0x4D, u"#6"}, {0x4E, u"#+"}, {0x4F, u"#1"},
    {0x50, u"#2"}, {0x51, u"#3"}, {0x52, u"#0"}, {0x53, u"#."}, {0x56, u"|"}, {0x57, u"F11"}, {0x58, u"F12"},
    {0x64, u"F13"}, {0x65, u"F14"}, {0x66, u"F15"},
    {0x70, u"Kana"}, {0x73, u"?"}, {0x79, u"Convert"}, {0x7B, u"No Convert"}, {0x7D, u"\u00A5"}, {0x7E, u"#?"},
    {0x8D, u"#="},
    {0x90, u"Prev Track"}, {0x91, u"@"}, {0x92, u":"}, {0x93, u"_"}, {0x94, u"Kanji"}, {0x95, u"Stop"},
    {0x96, u"Ax"}, {0x97, u"Unlabeled"}, {0x99, u"Next Track"}, {0x9C, u"#Enter"}, {0x9D, u"RCtrl"},
    {0xA0, u"Mute"}, {0xA1, u"Calculator"}, {0xA2, u"Play/Pause"}, {0xA4, u"Stop"}, {0xAE, u"Volume -"},
    {0xB0, u"Volume +"}, {0xB2, u"Web Home"}, {0xB3, u"#,"}, {0xB5, u"#/"}, {0xB7, u"Sys Req"}, {0xB8, u"RAlt"},
    {0xC5, u"Pause"}, {0xC7, u"Home"}, {0xC8, u"Up"}, {0xC9, u"PgUp"}, {0xCB, u"Left"}, {0xCD, u"Right"},
    {0xCF, u"End"},
    {0xD0, u"Down"}, {0xD1, u"PgDn"}, {0xD2, u"Ins"}, {0xD3, u"Del"}, {0xDB, u"LWin"}, {0xDC, u"RWin"},
    {0xDD, u"App"}, {0xDE, u"Power"}, {0xDF, u"Sleep"},
    {0xE3, u"Wake"}, {0xE5, u"Web Search"}, {0xE6, u"Web Favorites"}, {0xE7, u"Web Refresh"},
    {0xE8, u"Web Stop"}, {0xE9, u"Web Forward"}, {0xEA, u"Web Back"}, {0xEB, u"My Computer"}, {0xEC, u"Mail"},
    {0xED, u"Media"},
};

// Codes above the last named one have no name.
constexpr int32_t LastNamedCode = 0xED;

// Spreads the list over an array indexed by key code, slots 0 to 0xED, so a lookup is a single
// index. Codes missing from the list, such as 0x54, keep an empty view. A row with a code above
// LastNamedCode would index past the array and stop the build, so that constant has to rise along
// with a higher code.
constexpr std::array<std::u16string_view, LastNamedCode + 1> KeyNameTable = [] {
    std::array<std::u16string_view, LastNamedCode + 1> table{};
    for (const KeyName& key : KeyNameList) table[static_cast<size_t>(key.code)] = key.name;
    return table;
}();

// Shows zero-based codes counted from one: the prefix "Click " with code 3 gives "Click 4", and
// 2147483647 gives 2147483648 instead of overflowing.
QString Numbered(const char16_t* prefix, int32_t code) {
    // 64-bit, so that the last code still has its successor.
    return QString::fromUtf16(prefix) + QString::number(int64_t{code} + 1);
}

}  // namespace

QString GetKeyName(int32_t code) {
    // Guards the index below: negative and too large codes have no slot, and slot 0 has no name.
    if (code < 1 || code > LastNamedCode) return QString();
    const std::u16string_view name = KeyNameTable[static_cast<size_t>(code)];
    return QString::fromUtf16(name.data(), static_cast<qsizetype>(name.size()));
}

QString InputButtonName(int32_t code, int32_t kind) {
    switch (kind) {
        case 2: return GetKeyName(code);
        case 4:
            switch (code) {
                case 0: return QStringLiteral("Left Click");
                case 1: return QStringLiteral("Right Click");
                case 2: return QStringLiteral("Middle Click");
                // Codes 8 to 10 are axes, not buttons, so they get names of their own; 3 to 7 and
                // anything past 10 fall to the numbered form.
                case 8: return QStringLiteral("Horizontal Cursor");
                case 9: return QStringLiteral("Vertical Cursor");
                case 10: return QStringLiteral("Mouse Wheel");
                default: return Numbered(u"Click ", code);
            }
        case 8: return Numbered(u"Button ", code);
        default: return QStringLiteral("None");
    }
}

}  // namespace tk
