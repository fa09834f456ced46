/*
 * Works out the script view's editing moves as plain calculations on a text and 0-based positions,
 * changing no text itself. ClassifyTextKey names the action for a key press, and the other
 * functions answer where a caret goes, how many spaces a new line gets or which lines a block
 * indent touches. LineStart and LineEnd supply the line bounds for these calculations.
 */
#include "editor/script_editor/text_editing.h"

#include <algorithm>

namespace tk {

namespace {

bool Exactly(Qt::KeyboardModifiers modifiers, Qt::KeyboardModifiers wanted) {
    // The keypad flag says where a key is, not how it is held.
    return (modifiers & ~Qt::KeypadModifier) == wanted;
}

int32_t LineStart(const QString& text, int32_t position) {
    // The search begins one character before the position, so a caret standing on a break belongs
    // to the line that break ends. Position 0 is answered apart, because lastIndexOf takes -1 as
    // the last character of the text. With no break before it, -1 + 1 gives 0.
    return position <= 0 ? 0 : static_cast<int32_t>(text.lastIndexOf(u'\n', position - 1)) + 1;
}

int32_t LineEnd(const QString& text, int32_t position) {
    const qsizetype end = text.indexOf(u'\n', position);
    return end < 0 ? static_cast<int32_t>(text.size()) : static_cast<int32_t>(end);
}

int32_t LeadingUnits(QStringView line) {
    int32_t blanks = 0;
    while (blanks < line.size() && line[blanks] == u' ') ++blanks;
    // Whole units count: six spaces make one unit, 6 / 4 = 1.
    return blanks / IndentUnit;
}

}  // namespace

TextKeyAction ClassifyTextKey(int key, Qt::KeyboardModifiers modifiers) {
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    const bool none = Exactly(modifiers, Qt::NoModifier);
    switch (key) {
    case Qt::Key_V:
        // Ctrl+Shift+V pastes too, since the other modifiers are not looked at.
        return {ctrl ? TextKey::Paste : TextKey::Other, {}};
    case Qt::Key_Up:
        return {none ? TextKey::LineUp : TextKey::Other, {}};
    case Qt::Key_Down:
        return {none ? TextKey::LineDown : TextKey::Other, {}};
    case Qt::Key_Left:
    case Qt::Key_Right:
        return {TextKey::Sideways, {}};
    case Qt::Key_Tab:
        return {modifiers.testFlag(Qt::ShiftModifier) ? TextKey::BackTab : TextKey::Tab, {}};
    case Qt::Key_Backtab:
        return {TextKey::BackTab, {}};
    case Qt::Key_Home:
        return {ctrl ? TextKey::Other : TextKey::Home, {}};
    case Qt::Key_Escape:
        return {TextKey::Escape, {}};
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return {TextKey::Enter, {}};
    case Qt::Key_Space:
        return {Exactly(modifiers, Qt::ControlModifier) ? TextKey::HelpRequest : TextKey::Space, {}};
    case Qt::Key_Comma:
        return none ? TextKeyAction{TextKey::MemberEnd, u','} : TextKeyAction{};
    case Qt::Key_Period:
        return none ? TextKeyAction{TextKey::MemberEnd, u'.'} : TextKeyAction{};
    case Qt::Key_ParenLeft:
    case Qt::Key_ParenRight: {
        // Typed with Shift on most layouts, without it on some.
        const bool plain = none || Exactly(modifiers, Qt::ShiftModifier);
        return plain ? TextKeyAction{TextKey::MemberEnd, key == Qt::Key_ParenLeft ? u'(' : u')'} : TextKeyAction{};
    }
    default:
        return {};
    }
}

bool KeyMarksModified(int key) {
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
        return false;
    default:
        return true;
    }
}

int32_t EnterIndent(const QString& text, int32_t caret) {
    caret = std::clamp(caret, 0, static_cast<int32_t>(text.size()));
    int32_t blanks = 0;
    // Stopping at the caret keeps a break inside the indentation from adding spaces: a caret after
    // two of four blanks gives 2.
    for (int32_t i = LineStart(text, caret); i < caret && text[i] == u' '; ++i) ++blanks;
    return blanks;
}

std::optional<TextSelection> SmartHome(const QString& text, TextSelection selection, bool shift) {
    if (text.isEmpty()) return std::nullopt;
    const int32_t caret = std::clamp(selection.start, 0, static_cast<int32_t>(text.size()));
    const int32_t start = LineStart(text, caret);
    const int32_t end = LineEnd(text, caret);
    if (end - start < 2) return std::nullopt;
    // The target is the last full unit, not the first non-blank: with six leading blanks it is
    // start + 4.
    const int32_t indented = start + IndentUnit * LeadingUnits(QStringView(text).sliced(start, end - start));
    const int32_t moved = caret == indented ? start : indented;
    if (!shift) return TextSelection{moved, 0};
    // The old end minus the new caret: caret 10, length 3 and moved 4 give 9, so the selection
    // still ends at 13.
    return TextSelection{moved, std::max(0, caret - moved + selection.length)};
}

bool SelectionSpansLines(const QString& text, TextSelection selection) {
    return selection.length > 0 && QStringView(text).sliced(selection.start, selection.length).contains(u'\n');
}

BlockIndent PlanBlockIndent(const QString& text, TextSelection selection, bool outdent) {
    BlockIndent plan;
    const int32_t start = LineStart(text, selection.start);
    // The last selected character, or the caret itself for an empty selection. In "ab\ncd" a
    // selection of start 1 and length 2 ends on the break, so both lines change: block {0, 5},
    // lineStarts 0 and 3, count 2.
    const int32_t last = std::max(selection.start, selection.start + selection.length - 1);
    // A selection ending on a line break takes in the line after it.
    const int32_t end = LineEnd(text, last < text.size() && text[last] == u'\n' ? last + 1 : last);
    plan.block = {start, end - start};
    for (int32_t line = start; line <= end; line = LineEnd(text, line) + 1) {
        if (!outdent) {
            plan.lineStarts.push_back(line);
            ++plan.count;
        } else if (QStringView(text).sliced(line).startsWith(IndentSpaces)) {
            // A line with fewer than four leading spaces is left out and keeps them.
            plan.lineStarts.push_back(line);
            --plan.count;
        }
        if (LineEnd(text, line) >= end) break;
    }
    return plan;
}

}  // namespace tk
