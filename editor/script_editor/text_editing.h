#pragma once

// The script text view's editing rules, without widgets: which keys the view
// takes over, the indent a new line gets, block indentation of whole lines
// and the smart Home key. Text positions are 0-based; lines are separated by
// "\n"; one indentation unit is four spaces and no TAB is ever typed.

#include <QChar>
#include <QString>

#include <Qt>

#include <cstdint>
#include <optional>
#include <vector>

namespace tk {

inline constexpr int32_t IndentUnit = 4;
inline const QString IndentSpaces = QStringLiteral("    ");

// What the view does with a key before its own handling.
enum class TextKey {
    Paste,        // Ctrl+V: plain text only
    LineUp,       // Up or Down alone: the member list's selection, or a line
    LineDown,
    Sideways,     // Left or Right: the aids follow before the caret moves
    Tab,
    BackTab,      // Shift+Tab
    Home,         // smart Home; Ctrl+Home is left to the view
    Escape,
    Enter,
    HelpRequest,  // Ctrl+Space
    Space,
    MemberEnd,    // a character that ends a member name: , . ( )
    Other,        // left to the view
};

struct TextKeyAction {
    TextKey kind = TextKey::Other;
    QChar character;  // for MemberEnd
};

TextKeyAction ClassifyTextKey(int key, Qt::KeyboardModifiers modifiers);

// Whether the key marks the script changed: moving around does not.
bool KeyMarksModified(int key);

// Spaces a line broken at the caret starts with: the leading blanks of the
// caret's line up to the caret.
int32_t EnterIndent(const QString& text, int32_t caret);

struct TextSelection {
    int32_t start = 0;
    int32_t length = 0;
    bool operator==(const TextSelection&) const = default;
};

// Where Home puts the caret: right after the line's indentation, or at the
// line's start when it stands there already. With shift the selection runs
// from the new caret to the old selection's end (empty when that lies
// before). None on an empty text or a line shorter than two characters.
std::optional<TextSelection> SmartHome(const QString& text, TextSelection selection, bool shift);

bool SelectionSpansLines(const QString& text, TextSelection selection);

// Indenting or outdenting the whole lines a selection touches by one unit.
struct BlockIndent {
    // The block of whole lines and its length before the change.
    TextSelection block;
    // Starts of the lines that change, in the text before the change.
    std::vector<int32_t> lineStarts;
    // Lines changed: +1 for each indented, -1 for each outdented.
    int32_t count = 0;
    // The block selected after the change.
    TextSelection Reselected() const { return {block.start, block.length + IndentUnit * count}; }
};

BlockIndent PlanBlockIndent(const QString& text, TextSelection selection, bool outdent);

}  // namespace tk
