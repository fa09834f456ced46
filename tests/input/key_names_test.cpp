// The names of keyboard keys and of input buttons, as the editor and the
// test-play engine show them.

#include "engine/input/key_names.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>

namespace tk {
namespace {

// A code without a name gives an empty string, also at the ends of the int32_t range. The row for
// -0x9C shows that the sign is not dropped, which would give "#Enter".
TEST(KeyNames, KeyCodesGiveTheirNamesAndOthersNone) {
    const struct {
        int32_t code;
        const char16_t* name;
    } cases[] = {
        {0x01, u"Esc"},      {0x0B, u"0"},          {0x0E, u"Back"},    {0x1A, u"("},
        {0x1B, u")"},        {0x1C, u"Enter"},      {0x1D, u"LCtrl"},   {0x2B, u"\\"},
        {0x35, u"/"},        {0x37, u"#*"},         {0x3A, u"Caps Lock"}, {0x53, u"#."},
        {0x56, u"|"},        {0x58, u"F12"},        {0x66, u"F15"},     {0x7D, u"\u00A5"},
        {0x7E, u"#?"},       {0x8D, u"#="},         {0x95, u"Stop"},    {0xA4, u"Stop"},
        {0x9C, u"#Enter"},   {0x9D, u"RCtrl"},      {0xAE, u"Volume -"}, {0xB2, u"Web Home"},
        {0xD3, u"Del"},      {0xE3, u"Wake"},       {0xED, u"Media"},
        // Inside the range but unnamed, and outside it.
        {0x54, u""},         {0x55, u""},           {95, u""},          {0xE0, u""},
        {0, u""},            {0xEE, u""},           {0xFF, u""},        {0x100, u""},
        {-1, u""},           {-0x9C, u""},          {INT_MIN, u""},     {INT_MAX, u""},
    };
    for (const auto& c : cases) EXPECT_EQ(GetKeyName(c.code), QString::fromUtf16(c.name)) << "code " << c.code;
    // The size is counted in UTF-16 units. Reading the name's two UTF-8 bytes as separate
    // characters would give 2.
    EXPECT_EQ(GetKeyName(0x7D).size(), 1) << "the yen sign is one character";
}

TEST(KeyNames, EveryNameButStopIsGivenOnce) {
    std::map<QString, int> seen;
    int named = 0;
    // Walks all codes of one byte, so a name added, lost or doubled by a change to the table is
    // noticed here even if the list above does not mention it.
    for (int32_t code = 0; code <= 0xFF; ++code) {
        const QString name = GetKeyName(code);
        if (name.isEmpty()) continue;
        ++named;
        ++seen[name];
    }
    // Counts codes, not distinct names: "Stop" belongs to both 0x95 and 0xA4, so there are 143
    // different names.
    EXPECT_EQ(named, 144);
    for (const auto& [name, count] : seen) EXPECT_EQ(count, name == u"Stop" ? 2 : 1) << name.toStdString();
}

TEST(KeyNames, InputButtonsAreNamedByTheirDeviceKind) {
    // The kinds are single bits but are matched as whole values: Keyboard | 32 gives "None", not a
    // key's name.
    constexpr int32_t Keyboard = 2, Mouse = 4, Controller = 8;
    // Mouse and controller codes count from 0 and their labels from 1, so mouse code 3 is "Click
    // 4". Codes 8 to 10 are axes, and 11 goes on with "Click 12". For INT_MAX the label is
    // 2147483648, which does not fit in 32 signed bits, so the addition has to be done in a wider
    // type. Keyboard code 0x101 stays unnamed and is not cut down to 1.
    const struct {
        int32_t code;
        int32_t kind;
        const char16_t* name;
    } cases[] = {
        {1, Keyboard, u"Esc"},
        {0x9C, Keyboard, u"#Enter"},
        {0xB2, Keyboard, u"Web Home"},
        {0, Keyboard, u""},
        {84, Keyboard, u""},
        {0x100 + 1, Keyboard, u""},
        {0, Mouse, u"Left Click"},
        {1, Mouse, u"Right Click"},
        {2, Mouse, u"Middle Click"},
        {3, Mouse, u"Click 4"},
        {7, Mouse, u"Click 8"},
        {8, Mouse, u"Horizontal Cursor"},
        {9, Mouse, u"Vertical Cursor"},
        {10, Mouse, u"Mouse Wheel"},
        {11, Mouse, u"Click 12"},
        {-1, Mouse, u"Click 0"},
        {-2, Mouse, u"Click -1"},
        {0x100 + 2, Mouse, u"Click 259"},
        {INT_MAX, Mouse, u"Click 2147483648"},
        {0, Controller, u"Button 1"},
        {31, Controller, u"Button 32"},
        {32, Controller, u"Button 33"},
        {-1, Controller, u"Button 0"},
        {INT_MIN, Controller, u"Button -2147483647"},
        {5, 0, u"None"},
        {5, 1, u"None"},
        {5, 16, u"None"},
        {5, 3, u"None"},
        {1, Keyboard | 32, u"None"},
        {0, -1, u"None"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(InputButtonName(c.code, c.kind), QString::fromUtf16(c.name)) << c.code << " of kind " << c.kind;
}

}  // namespace
}  // namespace tk
