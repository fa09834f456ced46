/*
 * Draws the visible message boxes as textured quads, box by box in index order. DrawBox lays down
 * the window, then the text and, once the text is revealed, the entry field and the option grid,
 * with the face last. A running y value passes from the text to DrawEntry and on to DrawOptions,
 * so whatever is left out moves the rest up. Text and icons can leave another texture bound, so
 * the skin is bound again before its pieces are drawn. Drawing also changes the boxes: it reveals
 * text and may mark a box as revealed.
 */
#include "engine/render/message_box_drawing.h"

#include "engine/base/long_arithmetic.h"
#include "engine/base/settings.h"
#include "engine/model/game_state.h"
#include "engine/model/message_boxes.h"
#include "engine/render/character_layers.h"
#include "engine/render/direct3d.h"
#include "engine/render/drawing_state.h"
#include "engine/render/font_text.h"
#include "engine/render/frame_advance.h"
#include "engine/render/texture_table.h"
#include "engine/world/frame_update.h"

#include <algorithm>
#include <cmath>

namespace tk {

namespace {

constexpr int32_t BoxFont = 0;
constexpr int32_t Cell = 32;
// One cell is an eighth of the skin, so cell n of a row or column starts at n * 0.125.
constexpr float SkinStep = 0.125f;
constexpr float BorderColumn = 0.375f;  // the border pieces start at cell 3
constexpr int32_t White = -1;
constexpr int32_t FaceSize = 96;
// More pieces than any screen holds are not drawn: a frame's size comes
// from scripts.
constexpr int32_t MostPieces = 1024;
// The entry field's cells on the skin's fourth row: left end, middle, right end.
constexpr float EntryRow = 0.375f, EntryLeft = 0.375f, EntryMiddle = 0.5f, EntryRight = 0.625f;

int32_t Colour(int32_t index) { return GameSettings.StyleColors[size_t(index)]; }

void Bind(const TextureRef& texture) { CheckDevice(DrawingDevice().SetTexture(0, texture), "SetTexture"); }

int32_t Rounded(double value) { return ClampedRoundedLong(value); }

struct OptionColours {
    int32_t top, bottom, selector;
};

// The cases are tested in order: a hidden selector wins over a disabled option, and that over the
// selected one. columns must not be 0.
OptionColours ColoursOf(const BuiltInMessageBox& box, int32_t j, int32_t columns) {
    if (box.HideSelector) return {Colour(MessageBoxTextColor1), Colour(MessageBoxTextColor2), White};
    if (box.Options[size_t(j)].Disabled)
        return {Colour(MessageBoxDisabledTextColor1), Colour(MessageBoxDisabledTextColor2),
                Colour(MessageBoxDisabledSelectorColor)};
    // The selected colours wait until the cursor has reached the option's place. With 3 columns,
    // option 7 is at column 1, row 2; while CursorColumn or CursorRow still differs, it is
    // coloured as unselected.
    const bool arrived = box.CursorColumn == float(box.SelectedOption % columns) &&
                         box.CursorRow == float(box.SelectedOption / columns);
    if (arrived && j == box.SelectedOption)
        return {Colour(MessageBoxSelectedTextColor1), Colour(MessageBoxSelectedTextColor2),
                Colour(MessageBoxSelectedSelectorColor)};
    return {Colour(MessageBoxUnselectedTextColor1), Colour(MessageBoxUnselectedTextColor2),
            Colour(MessageBoxUnselectedSelectorColor)};
}

// Icons are smoothed when drawn smaller than their picture; point sampling is put back for
// whatever is drawn next.
void DrawIcon(const MessageBoxOption& option, float x, float y, int32_t colour) {
    gfx::Device& device = DrawingDevice();
    CheckDevice(device.SetTextureStageState(0, gfx::TssMinFilter, gfx::FilterLinear), "SetTextureStageState");
    DrawScreenQuad(FindTexture(option.Icon), x, y, Cell, Cell, option.IconU1, option.IconV1, option.IconU2,
                   option.IconV2, colour, 0);
    CheckDevice(device.SetTextureStageState(0, gfx::TssMinFilter, gfx::FilterPoint), "SetTextureStageState");
}

// The glyph row's offset in a 32-pixel row.
int32_t GlyphOffset() { return FontLoaded() ? Rounded(16.0 - FontLineHeight(BoxFont) / 2.0) : 0; }

// The entry's text and field; a moves below it.
void DrawEntry(const TextureRef& skin, const BuiltInMessageBox& box, int32_t index, int32_t textX, int32_t& a) {
    // The offset centres a text line in its 32-pixel row: a line height of 20 gives 16 - 10 = 6.
    const int32_t d = GlyphOffset();
    if (FontLoaded() && !box.InputText.isEmpty())
        DrawGlyphTail(BoxFont, box.InputGlyphs, textX + 8, a + d, Colour(MessageBoxTextColor1),
                      Colour(MessageBoxTextColor1), Colour(MessageBoxTextShadowColor), box.Width * Cell - 16);
    if (!box.HideSelector) {
        Bind(skin);
        // With its two ends the field is middle + 2 cells wide. A text entry in a box of Width 10
        // has 8 middle cells, 10 in all; other modes get 6 cells in box 3 and 4 elsewhere.
        const int32_t middle = box.InputMode == TextEntry ? box.Width - 2 : index == 3 ? 4 : 2;
        const float s = SkinStep;
        DrawBoundScreenQuad(float(textX), float(a), Cell, Cell, EntryLeft, EntryRow, EntryLeft + s, EntryRow + s,
                            White, 0);
        for (int32_t i = 1; i <= middle; ++i)
            DrawBoundScreenQuad(float(textX + Cell * i), float(a), Cell, Cell, EntryMiddle, EntryRow,
                                EntryMiddle + s, EntryRow + s, White, 0);
        DrawBoundScreenQuad(float(textX + Cell * (middle + 1)), float(a), Cell, Cell, EntryRight, EntryRow,
                            EntryRight + s, EntryRow + s, White, 0);
    }
    // The row is used up even when the field is hidden with the selector.
    a += Cell;
}

// Icon, label and value share one row and the colours picked by ColoursOf. Without a loaded font
// the icon is still drawn.
void DrawOption(const BuiltInMessageBox& box, int32_t j, int32_t columns, int32_t textX, int32_t colX, int32_t rowY,
                double pitch) {
    const MessageBoxOption& option = box.Options[size_t(j)];
    const OptionColours c = ColoursOf(box, j, columns);
    const bool icon = box.OptionIcons && option.Icon != 0;
    const int32_t d = GlyphOffset();
    if (FontLoaded()) {
        // With the selector shown, the label starts 8 pixels into its column, or 40 with an icon,
        // which itself fills pixels 4 to 36.
        const int32_t x = box.HideSelector ? textX + (icon ? 40 : 0) : textX + colX + 8 + (icon ? 32 : 0);
        GlyphRunStyle style{c.top, c.bottom, Colour(MessageBoxTextShadowColor), Cell};
        DrawGlyphRun(BoxFont, option.Glyphs, 0, int32_t(option.Glyphs.size()) - 1, x, rowY + d, style);
    }
    if (icon) DrawIcon(option, float(textX + colX + 4), float(rowY), c.selector);
    if (box.OptionValues && FontLoaded()) {
        std::vector<int16_t> value = option.ValueGlyphs;
        // The value is placed 8 pixels short of the next column: an OptionWidth of 4 makes pitch
        // 192, so its x is 184 from this column's start.
        DrawGlyphLine(BoxFont, value, Rounded(textX + colX + pitch - 8), rowY + d, c.top, c.bottom,
                      Colour(MessageBoxTextShadowColor), Cell);
    }
}

void DrawOptions(const TextureRef& skin, BuiltInMessageBox& box, int32_t textX, int32_t a) {
    // A count of 0 becomes 1 in the box itself, because the divisions by it here and in ColoursOf
    // would fail.
    if (box.Columns == 0) box.Columns = 1;
    const int32_t c = box.Columns;
    // A fraction in FirstOptionRow moves the whole grid up by that part of a row.
    const double m = box.FirstOptionRow, t = box.RowSpacing;
    const double rowHeight = (t + 1) * Cell;
    const double top = a;
    const double pitch = (double(box.OptionWidth) + 2) * Cell;
    // A frame covers one piece more than its counts, so these make it one pitch wide and one row
    // high: OptionWidth 4 gives 11, and 12 * 16 = 192 pixels.
    const float frameWide = box.OptionWidth * 2 + 3, frameHigh = float(t * 2 + 1);
    // Starts one row too high, since the option in column 0 adds a row height before it is placed.
    // With m 2.25 and a row height of 64 this is top - 80, and row 2 lands at top - 16.
    int64_t row = Rounded(top + (std::floor(m) - m - 1) * rowHeight);
    // The smaller bound keeps j inside Options even if OptionsUpper is larger.
    const int32_t upper = std::min<int32_t>(box.OptionsUpper, int32_t(box.Options.size()) - 1);
    for (int64_t j = int64_t(c) * int64_t(std::floor(m)); j <= upper; ++j) {
        if (j < 0) continue;
        // A VisibleRows of 0 sets no limit. Otherwise rows up to ceil(m) + VisibleRows pass: with
        // m 2 and VisibleRows 3, rows 2 to 5.
        if (box.VisibleRows != 0 && (j / c) - int64_t(std::ceil(m)) > box.VisibleRows) continue;
        const int32_t colX = Rounded(pitch * double(j % c));
        // An offset of 0 marks a new row. The step comes before the test for hidden options, so
        // the frames keep their places without labels.
        if (colX == 0) row = Rounded(double(row) + rowHeight);
        const int32_t rowY = int32_t(row);
        if (!box.OptionsHidden) DrawOption(box, int32_t(j), c, textX, colX, rowY, pitch);
        if (!box.HideSelector) {
            Bind(skin);
            DrawWindowFrame(float(textX + colX), float(rowY), frameWide, frameHigh, 16, BorderColumn, 0, SkinStep,
                            Colour(MessageBoxUnselectedSelectorColor));
        }
    }
    if (box.HideSelector || box.OptionsUpper < 0) return;
    Bind(skin);
    // The cursor's frame follows its own column and row, which may lie between options, and comes
    // after the unselected frames so that it covers them.
    DrawWindowFrame(float(Rounded(pitch * box.CursorColumn + textX)), float(Rounded(top + (box.CursorRow - m) * rowHeight)),
                    frameWide, frameHigh, 16, BorderColumn, 0, SkinStep, Colour(MessageBoxSelectedSelectorColor));
}

void DrawBox(const TextureRef& skin, int32_t index) {
    BuiltInMessageBox& box = MessageBoxes[size_t(index)];
    Bind(skin);
    const WindowCorner corner = MessageBoxWindowCorner(box, ScreenWidth, ScreenHeight);
    const float x = float(corner.X), y = float(corner.Y);
    // Background and border are separate sets of pieces in the skin, each with its own colour; the
    // border goes second to lie on top.
    DrawWindowFrame(x, y, float(box.Width), float(box.Height), Cell, 0, 0, SkinStep, box.BackgroundColor);
    DrawWindowFrame(x, y, float(box.Width), float(box.Height), Cell, BorderColumn, 0, SkinStep, box.BorderColor);
    const bool face = index == 0 && MessageBoxHasFace();
    int32_t textX = corner.X + 16;
    const int32_t d = GlyphOffset();
    int32_t a = corner.Y + 16;
    // With no text to reveal, the box must count as revealed, or its entry and options would be
    // skipped below.
    if (!FontLoaded() || box.OptionsOnly) {
        box.TextRevealed = true;
        box.PageFull = true;
    } else {
        // A later drawing of the frame shows what the first revealed.
        const int32_t shown = RevealMessageBoxText(box, DrawingAdvances ? FrameElapsed : 0, TextInterval);
        // A face on the left takes a 32-pixel margin and 96 pixels of picture, and the text starts
        // 16 after it: 32 + 96 + 16 = 144.
        if (face && !MessageBoxFaceRight) textX = corner.X + 144;
        GlyphRunStyle style{Colour(MessageBoxTextColor1), Colour(MessageBoxTextColor2),
                            Colour(MessageBoxTextShadowColor), Cell};
        style.firstVisibleLine = box.FirstLine;
        style.visibleLines = box.HeightSetting;
        const int32_t lastY = DrawGlyphRun(BoxFont, box.TextGlyphs, 0, shown, textX,
                                           Rounded(double(corner.Y) + d + 16 - box.ScrollOffset), style);
        // lastY includes the glyph offset; taking d off and adding a cell gives the top of the row
        // below the last line.
        a = lastY - d + Cell;
    }
    if (box.TextRevealed) {
        if (box.InputMode != NoEntry) DrawEntry(skin, box, index, textX, a);
        DrawOptions(skin, box, textX, a);
    }
    if (face) {
        // Either side leaves a 32-pixel margin, as the window is Width + 1 cells wide.
        const float faceX = MessageBoxFaceRight ? x + float(box.Width * Cell - FaceSize) : x + Cell;
        DrawCharacterLayers(MessageBoxFaceMap, MessageBoxFaceActor, faceX, y + Cell, FaceSize, FaceSize, White);
    }
}

}  // namespace

// The caller binds the texture first. Counts may be fractional: corners go to the exact place,
// while the number of pieces between them is rounded. With piecesHigh 2.5 and 32-pixel pieces the
// sides are at 32 and 64 and the bottom at 80, overlapping by 16. With a count of 1 the corners
// meet and nothing is repeated along that axis.
void DrawWindowFrame(float x, float y, float piecesWide, float piecesHigh, float pieceSize, float texLeft,
                     float texTop, float step, int32_t color) {
    auto piece = [&](int32_t column, int32_t row, float px, float py) {
        const float u = texLeft + float(column) * step, v = texTop + float(row) * step;
        DrawBoundScreenQuad(px, py, pieceSize, pieceSize, u, v, u + step, v + step, color, 0);
    };
    const float right = x + pieceSize * piecesWide, bottom = y + pieceSize * piecesHigh;
    piece(0, 0, x, y);
    piece(2, 0, right, y);
    piece(0, 2, x, bottom);
    piece(2, 2, right, bottom);
    const int32_t inner = std::min(Rounded(double(piecesHigh) - 1), MostPieces);
    const int32_t across = std::min(Rounded(double(piecesWide) - 1), MostPieces);
    for (int32_t i = 1; i <= inner; ++i) {
        piece(0, 1, x, y + pieceSize * float(i));
        piece(2, 1, right, y + pieceSize * float(i));
    }
    for (int32_t i = 1; i <= across; ++i) {
        piece(1, 0, x + pieceSize * float(i), y);
        piece(1, 2, x + pieceSize * float(i), bottom);
    }
    for (int32_t i = 1; i <= across; ++i)
        for (int32_t j = 1; j <= inner; ++j) piece(1, 1, x + pieceSize * float(i), y + pieceSize * float(j));
}

void DrawMessageBoxes(const TextureRef& skin) {
    for (int32_t index = 0; index < MessageBoxCount; ++index)
        if (MessageBoxes[size_t(index)].Visible) DrawBox(skin, index);
}

}  // namespace tk
