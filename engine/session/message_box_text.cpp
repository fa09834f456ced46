/*
 * Builds the state of MessageBoxes[0] from a marked-up text and moves a visible box on by one
 * frame from the local player's keys. SetMessageBoxText resets the face, style and size settings,
 * splits the text and passes the parts to LayoutMessageBox, which fills the glyphs, options and
 * height and puts selection and scrolling back to the start. UpdateMessageBox works on that state:
 * hidden lines take the confirm key first, otherwise the option grid or the number entry takes the
 * arrows. A key acted on is marked held in the player's record, so one press counts once.
 */
#include "engine/session/message_box_text.h"

#include "engine/base/long_arithmetic.h"
#include "engine/base/settings.h"
#include "engine/formats/render_port.h"
#include "engine/hooks/ports.h"
#include "engine/load/session_port.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"
#include "engine/model/script_state.h"
#include "engine/world/text_layout.h"

#include <QStringList>

#include <algorithm>

namespace tk {

namespace {

const QString EntryMark = QStringLiteral("\\T");
const QString ChoiceMark = QStringLiteral("\\Q");

RenderPort& Layout() {
    static NullRenderPort none;
    RenderPort* port = InstalledPorts().render;
    return port ? *port : none;
}

// Pixels of a glyph row, the running sum rounded after each glyph.
int32_t GlyphsWidth(const std::vector<int16_t>& glyphs) {
    const Font* font = FindFont(0);
    if (font == nullptr) return 0;
    int32_t width = 0;
    // Rounding inside the loop changes the sum: three glyphs of Width 0.05 add 12.8 each and give
    // 13, 26, 39, where one rounding at the end would give 38.
    for (int16_t g : glyphs)
        if (const FontGlyph* glyph = GlyphAt(*font, g)) width = ClampedRoundedLong(width + double(glyph->Width) * 256.0);
    return width;
}

// Moves value toward target by step, landing on it exactly.
float Toward(float value, float target, float step) {
    if (value < target) return std::min(target, value + step);
    if (value > target) return std::max(target, value - step);
    return value;
}

void ScrollText(BuiltInMessageBox& box) {
    // FirstLine 1 puts the target at 32 pixels, reached after about 100 units of FrameElapsed. The
    // offset only grows here; LayoutMessageBox sets it back to 0.
    const float target = float(box.FirstLine) * 32.0f;
    if (box.ScrollOffset >= target) return;
    box.ScrollOffset += 0.32f * float(FrameElapsed);
    if (box.ScrollOffset > target) box.ScrollOffset = target + 0.1f;
}

int32_t PressedArrow(const Player& keys) {
    // With several arrows down the order of this list decides: up and left together count as up.
    for (int32_t arrow : {ArrowUp, ArrowDown, ArrowLeft, ArrowRight})
        if (keys.ArrowKeys & arrow) return arrow;
    return 0;
}

void UpdateOptions(BuiltInMessageBox& box, Player* keys) {
    const int32_t columns = std::max(box.Columns, 1);
    // Without keys the selection stays, but the cursor and the rows below still glide.
    if (keys && !keys->ArrowHeld) {
        if (const int32_t arrow = PressedArrow(*keys)) {
            box.SelectedOption = MoveGridSelection(box.SelectedOption, columns, box.OptionsUpper, arrow);
            keys->ArrowHeld = true;
        }
    }
    const float step = 0.01f * float(FrameElapsed);
    box.CursorColumn = Toward(box.CursorColumn, float(box.SelectedOption % columns), step);
    box.CursorRow = Toward(box.CursorRow, float(box.SelectedOption / columns), step);
    if (box.VisibleRows == 0) return;
    const float row = float(box.SelectedOption / columns);
    const float lowest = row - float(box.VisibleRows);
    // Rows FirstOptionRow to FirstOptionRow + VisibleRows need no scrolling. With VisibleRows 3
    // and the first row at 0, selecting row 5 makes lowest 2, and the first row glides to 2 and is
    // held there.
    if (row > box.FirstOptionRow + float(box.VisibleRows)) {
        box.FirstOptionRow += step;
        if (box.FirstOptionRow >= lowest) box.FirstOptionRow = lowest;
    } else if (row < box.FirstOptionRow) {
        box.FirstOptionRow -= step;
        if (box.FirstOptionRow <= row) box.FirstOptionRow = row;
    }
}

void UpdateNumberEntry(BuiltInMessageBox& box, Player* keys) {
    if (!keys || keys->ArrowHeld) return;
    const int32_t arrow = PressedArrow(*keys);
    if (arrow == 0) return;
    // The text itself is the stored value, so it is read, stepped and written back: "12" with a
    // maximum of 15 and the right arrow becomes "15".
    const int32_t value = StepNumberEntry(EntryNumber(box.InputText), box.MinimumValue, box.MaximumValue, arrow);
    box.InputText = QString::number(value);
    box.InputGlyphs = CharacterGlyphs(box.InputText);
    keys->ArrowHeld = true;
}

}  // namespace

Player* LocalKeys() {
    if (LocalPlayer < 0 || size_t(LocalPlayer) >= Players.size()) return nullptr;
    return &Players[size_t(LocalPlayer)];
}

// "Hi\QYes\QNo\T5" gives the message "Hi", the choices "Yes" and "No" and the entry text "5". In
// "Hi\T5\QYes" the choice mark comes after the entry mark, so it stays part of the entry text and
// there are no choices.
MessageMarkup SplitMessageMarkup(const QString& text) {
    MessageMarkup markup;
    QString rest = text;
    const qsizetype entry = rest.indexOf(EntryMark);
    if (entry >= 0) {
        markup.WithEntry = true;
        markup.EntryText = rest.mid(entry + EntryMark.size());
        rest.truncate(entry);
    }
    const qsizetype choice = rest.indexOf(ChoiceMark);
    if (choice < 0) {
        markup.Message = rest;
        return markup;
    }
    markup.Message = rest.left(choice);
    for (const QString& part : rest.mid(choice + ChoiceMark.size()).split(ChoiceMark)) markup.Choices.push_back(part);
    return markup;
}

std::vector<int16_t> CharacterGlyphs(const QString& text) {
    std::vector<int16_t> glyphs;
    glyphs.reserve(size_t(text.size()));
    const Font* font = FindFont(0);
    // Without a font each QChar becomes glyph 0, so the row keeps the text's length.
    for (QChar c : text) glyphs.push_back(font ? int16_t(FindGlyph(*font, c.unicode())) : int16_t(0));
    return glyphs;
}

std::vector<int16_t> UnwrappedGlyphs(const QString& text) {
    int32_t lines = 0;
    return Layout().WrapText(0, text, 0, lines);
}

void SetMessageBoxText(const QString& text) {
    // The face is cleared before the layout, whose wrap width depends on MessageBoxHasFace.
    MessageBoxFaceMap = -1;
    MessageBoxFaceActor = -1;
    BuiltInMessageBox& box = MessageBoxes[0];
    box.BackgroundColor = GameSettings.StyleColors[MessageBoxBackgroundColor];
    box.BorderColor = GameSettings.StyleColors[MessageBoxBorderColor];
    box.HorizontalPosition = 1.0f;
    box.VerticalPosition = 0.1f;
    box.WidthSetting = 0;
    // A negative height is a minimum: 4 lines here, more when the content needs them.
    box.HeightSetting = -4;
    box.Columns = 0;
    const MessageMarkup markup = SplitMessageMarkup(text);
    LayoutMessageBox(markup.Message, markup.Choices, markup.WithEntry, markup.EntryText);
}

void LayoutMessageBox(const QString& message, const std::vector<QString>& choices, bool withEntry,
                      const QString& entryText) {
    BuiltInMessageBox& box = MessageBoxes[0];
    box.Width = box.WidthSetting != 0 ? box.WidthSetting : ScreenColumns - 2;
    box.RevealTime = 0;
    // Only these two modes are set here, so NumberEntry has to be chosen after the layout.
    box.InputMode = withEntry ? TextEntry : NoEntry;
    box.InputText = entryText;
    box.InputGlyphs = CharacterGlyphs(entryText);
    box.Visible = true;
    if (CurrentHost != HostProgram::Editor && Session().SpeechEnabled()) Session().Speak(message, 3);

    box.Text = message.isEmpty() ? QStringLiteral(" ") : message;
    const int32_t wrapWidth = box.Width * 32 - (MessageBoxHasFace() ? 128 : 0);
    int32_t lines = 0;
    box.TextGlyphs = Layout().WrapText(0, box.Text, wrapWidth, lines);
    // An empty message is one blank line, whatever the box showed before.
    box.LineCount = message.isEmpty() ? 1 : lines;

    box.Options.clear();
    int32_t widest = 0;
    for (size_t i = 0; i < choices.size(); ++i) {
        if (choices[i].isEmpty()) continue;
        MessageBoxOption option;
        option.Text = choices[i];
        // Number is the place in choices, with the skipped empty ones counted: "A", "", "B" give
        // options numbered 0 and 2.
        option.Number = int32_t(i);
        option.Glyphs = CharacterGlyphs(choices[i]);
        widest = std::max(widest, GlyphsWidth(option.Glyphs));
        box.Options.push_back(std::move(option));
    }
    box.OptionsUpper = int32_t(box.Options.size()) - 1;
    box.OptionWidth = float(widest / 32);

    box.SelectedOption = 0;
    box.CursorColumn = 0;
    box.CursorRow = 0;
    box.FirstLine = 0;
    box.ScrollOffset = 0;

    if (box.HeightSetting > 0) {
        box.Height = box.HeightSetting;
        return;
    }
    // OptionsUpper is one less than the option count, which the final 1 makes up for: 2 lines and
    // 3 options give 2 + 2 + 0 + 1 = 5, and 2 lines alone give 2.
    box.Height = box.LineCount + box.OptionsUpper + (box.InputMode != NoEntry ? 1 : 0) + 1;
    if (box.HeightSetting < 0) box.Height = std::max(box.Height, -box.HeightSetting);
}

void UpdateMessageBox(int32_t index) {
    if (index < 0 || index >= MessageBoxCount) return;
    BuiltInMessageBox& box = MessageBoxes[size_t(index)];
    if (!box.Visible) return;
    ScrollText(box);
    // Only a fixed height hides lines. With a height of 4 and 6 lines, FirstLine 0 and 1 still
    // hide some and 2 does not, so two confirms reach the options or the entry.
    const bool hiddenLines = box.HeightSetting > 0 && box.FirstLine + box.HeightSetting < box.LineCount;
    if (box.OptionsUpper < 0 && box.InputMode == NoEntry && !hiddenLines) return;
    Player* keys = LocalKeys();
    if (hiddenLines) {
        if (!keys) return;
        if (box.PageFull) {
            if (keys->EnterDown && !keys->EnterHeld) {
                ++box.FirstLine;
                keys->EnterHeld = true;
            }
        } else if (keys->EnterDown) {
            // Until the page is full confirm is swallowed, so it cannot skip
            // one; a key that is up is left alone, so its next press counts.
            keys->EnterHeld = true;
        }
        return;
    }
    // A single option leaves nothing to select, so the arrows can then go to a number entry.
    if (box.OptionsUpper > 0) {
        UpdateOptions(box, keys);
    } else if (box.InputMode == NumberEntry) {
        UpdateNumberEntry(box, keys);
    }
}

int32_t MoveGridSelection(int32_t selected, int32_t columns, int32_t upper, int32_t arrow) {
    const int32_t c = std::max(columns, 1);
    const int32_t count = upper + 1;
    // An empty grid has to leave here, as the left and right cases divide by count.
    if (count <= 0) return selected;
    int32_t s = selected;
    switch (arrow) {
    case ArrowUp:
        s -= c;
        // The remainder is zero or negative. With 3 columns and upper 8, option 1 becomes -2 and
        // wraps to 6, the bottom of the column before.
        if (s < 0) s = s % c + upper;
        break;
    case ArrowDown:
        s += c;
        // The reverse of the wrap above: option 6 becomes 9 and wraps to 1, the top of the next
        // column.
        if (s > upper) s = (s % c + 1) % c;
        break;
    case ArrowLeft: s = (s + upper) % count; break;
    case ArrowRight: s = (s + 1) % count; break;
    default: break;
    }
    return s;
}

int32_t StepNumberEntry(int32_t value, int32_t minimum, int32_t maximum, int32_t arrow) {
    // Widened so that adding or subtracting 10 cannot overflow near the ends of the 32-bit range.
    const int64_t v = value;
    switch (arrow) {
    // A value already past the limit is kept, while the steps of 10 pull it in: 20 with a maximum
    // of 15 stays 20 on up and becomes 15 on right.
    case ArrowUp: return v >= maximum ? value : value + 1;
    case ArrowDown: return v <= minimum ? value : value - 1;
    case ArrowLeft: return int32_t(std::max<int64_t>(v - 10, minimum));
    case ArrowRight: return int32_t(std::min<int64_t>(v + 10, maximum));
    default: return value;
    }
}

int32_t EntryNumber(const QString& text) {
    bool number = false;
    const double value = text.trimmed().toDouble(&number);
    return number ? ClampedRoundedLong(value) : 0;
}

}  // namespace tk
