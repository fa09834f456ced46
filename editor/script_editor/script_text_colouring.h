#pragma once

// The text view's colourer: one script line at a time is classified,
// checked against the object model and the project's global variables,
// written back in its normalised spelling and spacing, and returned as a
// small coloured fragment whose colour numbers are the text colour scheme's
// entries. It keeps no state and needs no window, so the text view and any
// expression box can use it.
//
// A fragment holds the shown text with "\" "{" "}" escaped ("\\", "\{",
// "\}") and the control words "\cfN" (colour number N), "\par" (a line
// break), "\b"/"\b0" (bold on/off) and "\ul"/"\ul0" (underline on/off); a
// control word ends at the first character that is not part of it, and a
// single space right after it belongs to it.

#include <QString>

#include <cstdint>
#include <vector>

namespace tk {

// The colour numbers of the scheme's entries.
enum TextColorIndex : int32_t {
    TextColorNormal = 0,
    TextColorKeyword = 1,
    TextColorString = 2,
    TextColorSymbol = 3,
    TextColorComment = 4,
    TextColorError = 5,
};

// What an operand may be; tested against the model node's Style bits
// (1 method, 2 function, 4 property).
enum OperandKinds : int32_t {
    OperandCommand = 1,
    OperandFunction = 2,
    OperandProperty = 4,
    OperandLiteral = 8,
};

// One line coloured: the leading spaces followed by the coloured body. The
// line is rewritten as a side effect (trimmed, normalised). lengthChange is
// how much the shown text grew (or, negative, shrank) against the line as
// passed in; escapes and control words are not shown. Never fails: a line
// that does not pass comes back in the error colour as typed.
QString ParseCode(QString& line, int32_t& lengthChange);

// Checks one expression and appends it, re-spaced, to output (which is never
// cleared). True means failure. Operator words are capitalised in the
// expression itself.
bool NormalizeExpression(QString& expression, QString& output);

// Checks one operand of the allowed kinds (OperandKinds bits) and appends it
// in the model's spelling. True means failure; the operand then gets back
// the minus or Not prefix it lost, in its normalised form.
bool NormalizeOperand(QString& operand, QString& output, int32_t kinds);

// Text copied into a fragment: "\" doubled, then "{" and "}" escaped.
QString EscapeFragmentText(const QString& text);

struct ColourRun {
    int32_t start = 0;
    int32_t length = 0;
    int32_t colorIndex = TextColorNormal;
    bool bold = false;
    bool underline = false;

    bool operator==(const ColourRun&) const = default;
};

struct ColouredText {
    QString text;
    // Consecutive stretches of one format covering the whole text in order.
    std::vector<ColourRun> runs;
};

// The shown text of a fragment and its runs ("\par" gives "\n"). Every input
// is display text: only the control words above are read; any other
// backslash sequence or brace is shown as it stands. Colour, bold and
// underline start off (colour 0).
ColouredText FragmentToRuns(const QString& fragment);

// The text of an expression box is valid when the statement "Return(" +
// text + ")" colours without error; an empty box is always valid.
bool ExpressionBoxHasError(const QString& text);

// One line of a re-coloured range: where it was in the old text and what it
// shows now (TABs written as four spaces; an empty line stays empty).
struct RecolouredLine {
    int32_t oldStart = 0;
    int32_t oldLength = 0;
    ColouredText coloured;
};

struct TextRecolouring {
    // In text order; together they cover the re-coloured range.
    std::vector<RecolouredLine> lines;
    // Where the caret stands in the new text: lines before its own move it by
    // their change of length; in its own line it keeps its place among the
    // line's characters other than blanks; lines after it do not move it.
    int32_t caret = 0;
};

// Re-colours a text whose lines are separated by "\n": the whole text, or
// the caret's line and the lines before and after it. Nothing for an empty
// text.
TextRecolouring RecolourText(const QString& text, int32_t caret, bool whole);

}  // namespace tk
