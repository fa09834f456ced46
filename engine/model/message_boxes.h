#pragma once

// The fifty built-in message boxes. Box 0 is the script's message box; the
// session builds the others with fixed texts and sizes at every session start
// and every load, and its save and load menus show boxes 19 to 21, 23 and 25.
// The session updates the box that has the keys; the renderer draws every
// visible box, revealing its text glyph by glyph. The number of the box whose
// keys the built-in menus handle is the world's MenuState (frame_update.h);
// while any of boxes 0 to 6 is visible or a menu is open the world does not
// evaluate the player's controls.

#include <calvix/records.h>

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace tk {

inline constexpr int32_t MessageBoxCount = 50;

// Indexes of the message-box colours in GameSettings.StyleColors. Colour 1 of
// a pair is the top of the glyphs' vertical gradient, colour 2 the bottom.
enum MessageBoxColor : int32_t {
    MessageBoxBackgroundColor = 0,
    MessageBoxBorderColor = 1,
    MessageBoxTextColor1 = 2,
    MessageBoxTextColor2 = 3,
    MessageBoxTextShadowColor = 4,
    MessageBoxDisabledTextColor1 = 5,
    MessageBoxDisabledTextColor2 = 6,
    MessageBoxDisabledSelectorColor = 7,
    MessageBoxUnselectedTextColor1 = 8,
    MessageBoxUnselectedTextColor2 = 9,
    MessageBoxUnselectedSelectorColor = 10,
    MessageBoxSelectedTextColor1 = 11,
    MessageBoxSelectedTextColor2 = 12,
    MessageBoxSelectedSelectorColor = 13,
};

// InputMode values.
enum MessageBoxInput : int32_t { NoEntry = 0, TextEntry = 1, NumberEntry = 2 };

struct MessageBoxOption {
    QString Text;  // box 0: the choice as given
    std::vector<int16_t> Glyphs;       // font 0, one per character, no breaks
    std::vector<int16_t> ValueGlyphs;  // drawn when the box has OptionValues
    calvix::TextureHandle Icon = 0;    // 0: none
    float IconU1 = 0.0f, IconV1 = 0.0f, IconU2 = 0.0f, IconV2 = 0.0f;
    // Box 0: the choice's position among those given (0 up, empty ones
    // counted).
    int32_t Number = 0;
    bool Disabled = false;
};

// A box is a window of 32-pixel cells; the window, frame included, is
// (Width + 1) x (Height + 1) cells.
struct BuiltInMessageBox {
    int32_t BackgroundColor = 0;  // 0 leaves the background out
    int32_t BorderColor = 0;      // 0 leaves the border out
    // 0: the positions are factors (0 left or top edge, 1 centred, 2 right or
    // bottom edge); 1: pixels of the window's top-left corner.
    int32_t PositionMode = 0;
    float HorizontalPosition = 0.0f;
    float VerticalPosition = 0.0f;
    // Box 0's width asked for; 0 means ScreenColumns - 2.
    int32_t WidthSetting = 0;
    // Text rows: above 0 that many visible rows (longer texts page); 0 fit
    // the content; below 0 fit it with at least -HeightSetting rows.
    int32_t HeightSetting = 0;
    int32_t Width = 0;   // inner cells
    int32_t Height = 0;  // inner cells
    // One glyph is revealed every TextSpeed x TextInterval ms.
    float TextSpeed = 0.0f;
    int32_t RevealTime = 0;  // ms since the text began to appear
    bool Visible = false;
    bool OptionsOnly = false;   // no text; options and entry at once
    bool TextRevealed = false;  // every glyph shown: options and entry appear
    bool PageFull = false;      // a paged text waits for confirm
    bool HideSelector = false;  // a plain list: no frames, selector or entry frame
    std::vector<int16_t> TextGlyphs;  // font 0, 234 breaks a line
    QString Text;
    int32_t LineCount = 0;
    int32_t FirstLine = 0;       // first text line shown (0 up)
    float ScrollOffset = 0.0f;   // pixels drawn higher; follows FirstLine x 32
    int32_t InputMode = NoEntry;
    QString InputText;  // the typed text, or the number in decimal
    std::vector<int16_t> InputGlyphs;
    int32_t MinimumValue = 0;
    // A number entry's largest value; a text entry's length limit (typing
    // appends while the text holds at most this many characters).
    int32_t MaximumValue = 0;
    bool OptionIcons = false;
    bool OptionValues = false;
    bool OptionsHidden = false;  // texts, icons and values not drawn; frames are
    // 0: every option row drawn; else rows FirstOptionRow to FirstOptionRow +
    // VisibleRows kept in view.
    int32_t VisibleRows = 0;
    int32_t Columns = 0;  // options per row; 0 counts as 1
    int32_t OptionsUpper = -1;
    std::vector<MessageBoxOption> Options;  // row by row
    int32_t DefaultOption = 0;
    int32_t SelectedOption = 0;
    float CursorColumn = 0.0f;  // where the selector is drawn; glides
    float CursorRow = 0.0f;
    float FirstOptionRow = 0.0f;
    float OptionWidth = 0.0f;  // cells of an option's text; columns OptionWidth + 2 apart
    float RowSpacing = 0.0f;   // an option row is (RowSpacing + 1) x 32 pixels
};

extern std::array<BuiltInMessageBox, MessageBoxCount> MessageBoxes;
// Int(screen width / 32) - 1, set before the boxes are laid out again.
extern int32_t ScreenColumns;
// The character shown as a 96 x 96 face in box 0 (-1 none) and its side.
extern int32_t MessageBoxFaceMap;
extern int32_t MessageBoxFaceActor;
extern bool MessageBoxFaceRight;

inline bool MessageBoxHasFace() { return MessageBoxFaceMap >= 0 && MessageBoxFaceActor >= 0; }

// Where the box's window goes on a screen of that size: its top-left corner
// in pixels, from the positions as factors (PositionMode 0) or as pixels.
struct WindowCorner {
    int32_t X = 0, Y = 0;
};
WindowCorner MessageBoxWindowCorner(const BuiltInMessageBox& box, int32_t screenWidth, int32_t screenHeight);

// One frame of the text's reveal: RevealTime grows by the frame's
// milliseconds and one glyph is revealed every TextSpeed x textInterval ms;
// the time of a glyph not yet complete is kept for the next frame, so short
// frames reveal too. A glyph time of 0 (or less) reveals at once. A paged
// text (HeightSetting > 0) stops at the line break that completes
// HeightSetting lines from FirstLine and sets PageFull, waiting there with
// its time held. Sets TextRevealed when the last glyph is shown. Answers the
// index of the last glyph to draw (-1: the box has none).
int32_t RevealMessageBoxText(BuiltInMessageBox& box, int32_t elapsed, int32_t textInterval);

}  // namespace tk
