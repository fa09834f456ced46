/*
 * Re-colours script text inside a QPlainTextEdit by comparing the wanted colour runs with what the
 * document shows and rewriting the lines that differ. RefreshCode gathers the text of a range of
 * blocks, has RecolourText colour it, replaces lines from the last to the first and then puts
 * caret and selection back. Offsets into the range's text and positions in the document differ by
 * the range's start, which is added at each crossing. Expression boxes and the view's background
 * are coloured through the widget's palette instead of character formats.
 */
#include "editor/script_editor/windows/script_text_refresh.h"

#include "editor/script_editor/script_text_colouring.h"
#include "editor/script_editor/text_color_scheme.h"

#include <QApplication>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <array>

namespace tk {

namespace {

using SchemeColors = std::array<QColor, 6>;

// Scheme entries count from 1 and the array from 0, so entry 1 lands in colors[0]. An entry the
// scheme lacks leaves an invalid QColor in its slot.
SchemeColors CurrentSchemeColors() {
    const ColorScheme scheme = TextColorScheme();
    SchemeColors colors;
    for (int32_t i = 0; i < static_cast<int32_t>(colors.size()); ++i)
        if (const clsColor* entry = scheme.Item(i + 1)) colors[static_cast<size_t>(i)] = SchemeQColor(entry->Color());
    return colors;
}

// An index outside 0 to 5 falls back to colour 0, so a run with index 6 or -1 looks like entry 1
// of the scheme. The result refers into colors, which must outlive it.
const QColor& RunColor(const SchemeColors& colors, const ColourRun& run) {
    const bool known = run.colorIndex >= 0 && run.colorIndex < static_cast<int32_t>(colors.size());
    return colors[known ? static_cast<size_t>(run.colorIndex) : 0];
}

QTextCharFormat RunFormat(const SchemeColors& colors, const ColourRun& run) {
    QTextCharFormat format;
    format.setForeground(RunColor(colors, run));
    format.setFontWeight(run.bold ? QFont::Bold : QFont::Normal);
    format.setFontUnderline(run.underline);
    return format;
}

// Checks the same properties that RunFormat sets, so the two must change together. The foreground
// has to be present, because a format without one reports a default black brush that could pass
// for a black run.
bool FormatShowsRun(const QTextCharFormat& format, const SchemeColors& colors, const ColourRun& run) {
    return format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().color() == RunColor(colors, run) &&
           (format.fontWeight() >= QFont::Bold) == run.bold && format.fontUnderline() == run.underline;
}

// Whether the block shows the line already, text and colours alike: a line
// coloured before is left alone.
bool BlockShows(const QTextBlock& block, const ColouredText& line, const SchemeColors& colors) {
    if (block.text() != line.text) return false;
    // Index of the first run that can still overlap the current fragment. Fragments come in
    // ascending order, so it moves forward only, which relies on runs sorted by start. With runs
    // 0-3 and 3-8, a fragment at 3-8 moves it to 1.
    size_t first = 0;
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const int32_t from = fragment.position() - block.position();
        const int32_t to = from + fragment.length();
        while (first < line.runs.size() && line.runs[first].start + line.runs[first].length <= from) ++first;
        // One fragment can span several runs, since Qt joins neighbouring text of equal format, so
        // each run it overlaps is compared.
        for (size_t r = first; r < line.runs.size() && line.runs[r].start < to; ++r)
            if (!FormatShowsRun(fragment.charFormat(), colors, line.runs[r])) return false;
    }
    return true;
}

void ReplaceLine(QTextDocument& document, int32_t offset, const RecolouredLine& line, const SchemeColors& colors) {
    const int32_t start = offset + line.oldStart;
    const QTextBlock block = document.findBlock(start);
    // findBlock returns the block that contains start, so the comparison means something only when
    // the line begins that block.
    if (block.position() == start && BlockShows(block, line.coloured, colors)) return;
    QTextCursor cursor(&document);
    cursor.setPosition(start);
    cursor.setPosition(start + line.oldLength, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    // The new text reaches the document through its runs alone, so the runs must cover the whole
    // line.
    for (const ColourRun& run : line.coloured.runs)
        cursor.insertText(line.coloured.text.mid(run.start, run.length), RunFormat(colors, run));
}

// Holds the view's drawing and scroll position while its lines are replaced.
class FrozenView {
public:
    explicit FrozenView(QPlainTextEdit& view)
        : view_(view), updates_(view.updatesEnabled()), horizontal_(view.horizontalScrollBar()->value()),
          vertical_(view.verticalScrollBar()->value()) {
        view_.setUpdatesEnabled(false);
    }
    // Scrolls back before updates return, so the interim position is not painted. Updates go back
    // to their earlier state, which may have been off already.
    ~FrozenView() {
        view_.horizontalScrollBar()->setValue(horizontal_);
        view_.verticalScrollBar()->setValue(vertical_);
        view_.setUpdatesEnabled(updates_);
    }
    FrozenView(const FrozenView&) = delete;
    FrozenView& operator=(const FrozenView&) = delete;

private:
    QPlainTextEdit& view_;
    bool updates_;
    int horizontal_;
    int vertical_;
};

void SetBoxColors(QLineEdit& box, const QColor& background, const QColor& text) {
    QPalette palette = box.palette();
    palette.setColor(QPalette::Base, background);
    palette.setColor(QPalette::Text, text);
    box.setPalette(palette);
}

// The text to re-colour and where it starts: the whole text, or the lines
// from the one before the caret's to the one after it, read from their
// blocks alone so that a keystroke costs the same in any length of script.
// The blocks' own text keeps every character as typed (the document's plain
// text would turn non-breaking spaces into spaces).
struct ColouredRange {
    QString text;
    int32_t start = 0;
};

ColouredRange RangeToColour(const QTextDocument& document, int32_t caret, bool whole) {
    const QTextBlock own = document.findBlock(caret);
    // At the first or last line the missing neighbour is replaced by the caret's own line: a caret
    // in the first of three lines gives the first two.
    QTextBlock first = own.previous().isValid() ? own.previous() : own;
    QTextBlock last = own.next().isValid() ? own.next() : own;
    if (whole) {
        first = document.firstBlock();
        last = document.lastBlock();
    }
    ColouredRange range{{}, first.position()};
    // The line break goes between blocks but not after the last, so an offset in the text plus the
    // range's start is a document position.
    for (QTextBlock block = first;; block = block.next()) {
        range.text += block.text();
        if (block == last) break;
        range.text += u'\n';
    }
    return range;
}

}  // namespace

void RefreshCode(QPlainTextEdit& view, bool whole) {
    QTextDocument& document = *view.document();
    if (document.isEmpty()) return;
    const QTextCursor old = view.textCursor();
    // Kept as a length because replacing lines can shift the end of the selection.
    const int32_t selectionLength = old.selectionEnd() - old.selectionStart();
    const ColouredRange range = RangeToColour(document, old.selectionStart(), whole);
    const TextRecolouring recoloured = RecolourText(range.text, old.selectionStart() - range.start, true);
    if (recoloured.lines.empty()) return;
    const SchemeColors colors = CurrentSchemeColors();
    // Lives until the function returns, so scrolling caused by setTextCursor at the end is undone
    // as well.
    FrozenView frozen(view);
    QTextCursor edit(&document);
    edit.beginEditBlock();
    // From the last line up, so that the old positions of the others hold.
    for (auto line = recoloured.lines.rbegin(); line != recoloured.lines.rend(); ++line)
        ReplaceLine(document, range.start, *line, colors);
    edit.endEditBlock();
    // characterCount includes the final block separator, so ten characters count as 11 and the
    // last valid caret position is 10. The clamping below matters when re-colouring has shortened
    // the text.
    const int32_t last = document.characterCount() - 1;
    const int32_t position = range.start + recoloured.caret;
    QTextCursor caret(&document);
    caret.setPosition(std::min(position, last));
    caret.setPosition(std::min(position + selectionLength, last), QTextCursor::KeepAnchor);
    // Up and Down after a re-colouring keep the column they came from.
    caret.setVerticalMovementX(old.verticalMovementX());
    view.setTextCursor(caret);
}

void ColorizeExpressionBox(QLineEdit& box) {
    if (ExpressionBoxHasError(box.text())) {
        SetBoxColors(box, QColor(255, 0, 0), QColor(255, 255, 255));
        return;
    }
    // Read at each call, so a changed application palette is picked up the next time the box is
    // coloured.
    const QPalette system = QApplication::palette();
    SetBoxColors(box, system.color(QPalette::Button), system.color(QPalette::WindowText));
}

void SetTextViewBackground(QPlainTextEdit& view) {
    QPalette palette = view.palette();
    palette.setColor(QPalette::Base, SchemeQColor(TextScripterBackgroundColor()));
    view.setPalette(palette);
}

}  // namespace tk
