#pragma once

// The message boxes' small game: font 0 written and read back through the
// font file (the text tests' font: glyph i is character 32 + i, 8 pixels
// wide, "W" 20), the local player's keys, and the text layout of the font
// records; and a keyboard whose keys a test sets frame by frame.

#include "engine/base/settings.h"
#include "engine/formats/font_file.h"
#include "engine/formats/render_port.h"
#include "engine/hooks/ports.h"
#include "engine/input/input_devices.h"
#include "engine/model/game_state.h"
#include "engine/model/globals.h"
#include "engine/model/message_boxes.h"
#include "engine/model/resources.h"
#include "engine/model/script_state.h"
#include "engine/render/direct3d.h"
#include "engine/world/frame_update.h"
#include "engine/world/text_layout.h"
#include "world/text_layout_fonts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

namespace tk::testing {

inline constexpr int16_t BreakGlyph = LineBreakMark;

// The keyboard: the keys of the frame the test is in.
class KeyFrames : public input::InputDevice {
public:
    explicit KeyFrames(std::set<int32_t>& down) : down_(down) {}
    input::Result SetDataFormat(uint32_t) override { return input::Ok; }
    input::Result SetCooperativeLevel(uintptr_t, uint32_t) override { return input::Ok; }
    input::Result Acquire() override { return input::Ok; }
    input::Result Unacquire() override { return input::Ok; }
    input::Result Poll() override { return input::Ok; }
    input::Result GetDeviceState(uint32_t size, void* data) override {
        std::memset(data, 0, size);
        for (int32_t key : down_) static_cast<uint8_t*>(data)[key] = 0x80;
        return input::Ok;
    }

private:
    std::set<int32_t>& down_;
};

class MessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameDataGlobals::ResetAll();
        ScriptStateGlobals::ResetAll();
        // Font 0 as its file holds it.
        Fonts.Reset(0);
        ReadFont(BuildFontFile(MakeTestFont()), 0, QStringLiteral("Box font.qfo"));
        Players.resize(1);
        LocalPlayer = 0;
        ScreenWidth = 640;
        ScreenHeight = 480;
        ScreenColumns = 19;
        TextInterval = 15;
        FrameElapsed = 16;
        MenuState = 0;
        EnginePorts ports = InstalledPorts();
        ports.render = &layout;
        InstallPorts(ports);
    }
    void TearDown() override {
        InstallPorts({});
        GameDataGlobals::ResetAll();
        ScriptStateGlobals::ResetAll();
        MenuState = 0;
    }

    Player& Keys() { return Players[0]; }
    // This frame's keys as the input step leaves them: each newly down.
    void Press(bool enter, bool escape, int32_t arrows) {
        Keys().EnterDown = enter;
        Keys().EscapeDown = escape;
        Keys().ArrowKeys = arrows;
        Keys().EnterHeld = Keys().EscapeHeld = Keys().ArrowHeld = false;
    }

    FontTextLayout layout;
};

}  // namespace tk::testing
