/*
 * Checks the lookup from X keycodes to one-byte PC scan codes, both for real keys and for numbers
 * that stand for none.
 */
#include "platform/input/key_codes.h"

#include <gtest/gtest.h>

namespace tk::input {
namespace {

// X keycodes are the evdev codes + 8.
TEST(NativeKeyCodes, XKeycodesGiveThePcScanCodes) {
    // Escape is evdev code 1 and so X keycode 9. The rows that expect 0 cover inputs below the
    // offset of 8, where a plain subtraction would wrap, a gap at 99, and numbers at and beyond
    // the end of a byte.
    const std::pair<uint32_t, uint8_t> cases[] = {
        {9, KeyEscape},         {10, Key1},         {38, KeyA},        {36, KeyReturn},   {37, KeyLControl},
        {50, KeyLShift},        {64, KeyLMenu},     {65, KeySpace},    {95, KeyF11},      {96, KeyF12},
        {90, KeyNumpad0},       {94, KeyOem102},    {104, KeyNumpadEnter}, {105, KeyRControl}, {106, KeyDivide},
        {108, KeyRMenu},        {110, KeyHome},     {111, KeyUp},      {112, KeyPrior},   {113, KeyLeft},
        {114, KeyRight},        {115, KeyEnd},      {116, KeyDown},    {117, KeyNext},    {118, KeyInsert},
        {119, KeyDelete},       {127, KeyPause},    {133, KeyLWin},    {135, KeyApps},    {191, KeyF13},
        {0, 0},                 {7, 0},             {8, 0},            {99, 0},           {255, 0},
        {100000, 0},
    };
    for (const auto& [native, code] : cases) EXPECT_EQ(KeyCodeFromNativeScanCode(native), code) << native;
}

}  // namespace
}  // namespace tk::input
