#pragma once

// The message boxes' small game: font 0 made here (every printable ASCII
// character, 10 pixels wide, "W" 40; glyph i is character 32 + i), the
// local player's keys, and the text layout of the font records.

#include "engine/base/settings.h"
#include "engine/formats/render_port.h"
#include "engine/hooks/ports.h"
#include "engine/model/game_state.h"
#include "engine/model/globals.h"
#include "engine/model/message_boxes.h"
#include "engine/model/resources.h"
#include "engine/model/script_state.h"
#include "engine/render/direct3d.h"
#include "engine/world/frame_update.h"
#include "engine/world/text_layout.h"

#include <gtest/gtest.h>

namespace tk::testing {

inline constexpr int16_t BreakGlyph = LineBreakMark;

inline Font MessageBoxFont() {
    Font font;
    font.Name = QStringLiteral("Box font");
    for (int16_t code = 32; code < 127; ++code) {
        FontGlyph glyph;
        glyph.Code = code;
        glyph.Width = (code == 'W' ? 40.0f : 10.0f) / 256.0f;
        glyph.Height = 16.0f / 256.0f;
        font.Glyphs.push_back(glyph);
    }
    font.LineHeight = 16;
    return font;
}

class MessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameDataGlobals::ResetAll();
        ScriptStateGlobals::ResetAll();
        Fonts.SetUpperBound(0);
        Fonts[0] = MessageBoxFont();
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
