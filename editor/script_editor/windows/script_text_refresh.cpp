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

SchemeColors CurrentSchemeColors() {
    const ColorScheme scheme = TextColorScheme();
    SchemeColors colors;
    for (int32_t i = 0; i < static_cast<int32_t>(colors.size()); ++i)
        if (const clsColor* entry = scheme.Item(i + 1)) colors[static_cast<size_t>(i)] = SchemeQColor(entry->Color());
    return colors;
}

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

bool FormatShowsRun(const QTextCharFormat& format, const SchemeColors& colors, const ColourRun& run) {
    return format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().color() == RunColor(colors, run) &&
           (format.fontWeight() >= QFont::Bold) == run.bold && format.fontUnderline() == run.underline;
}

// Whether the block shows the line already, text and colours alike: a line
// coloured before is left alone.
bool BlockShows(const QTextBlock& block, const ColouredText& line, const SchemeColors& colors) {
    if (block.text() != line.text) return false;
    size_t first = 0;
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const int32_t from = fragment.position() - block.position();
        const int32_t to = from + fragment.length();
        while (first < line.runs.size() && line.runs[first].start + line.runs[first].length <= from) ++first;
        for (size_t r = first; r < line.runs.size() && line.runs[r].start < to; ++r)
            if (!FormatShowsRun(fragment.charFormat(), colors, line.runs[r])) return false;
    }
    return true;
}

void ReplaceLine(QTextDocument& document, const RecolouredLine& line, const SchemeColors& colors) {
    const QTextBlock block = document.findBlock(line.oldStart);
    if (block.position() == line.oldStart && BlockShows(block, line.coloured, colors)) return;
    QTextCursor cursor(&document);
    cursor.setPosition(line.oldStart);
    cursor.setPosition(line.oldStart + line.oldLength, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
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

}  // namespace

void RefreshCode(QPlainTextEdit& view, bool whole) {
    const QString text = view.toPlainText();
    if (text.isEmpty()) return;
    const QTextCursor old = view.textCursor();
    const int32_t selectionLength = old.selectionEnd() - old.selectionStart();
    const TextRecolouring recoloured = RecolourText(text, old.selectionStart(), whole);
    if (recoloured.lines.empty()) return;
    const SchemeColors colors = CurrentSchemeColors();
    QTextDocument& document = *view.document();
    FrozenView frozen(view);
    QTextCursor edit(&document);
    edit.beginEditBlock();
    // From the last line up, so that the old positions of the others hold.
    for (auto line = recoloured.lines.rbegin(); line != recoloured.lines.rend(); ++line)
        ReplaceLine(document, *line, colors);
    edit.endEditBlock();
    const int32_t last = document.characterCount() - 1;
    QTextCursor caret(&document);
    caret.setPosition(std::min(recoloured.caret, last));
    caret.setPosition(std::min(recoloured.caret + selectionLength, last), QTextCursor::KeepAnchor);
    view.setTextCursor(caret);
}

void ColorizeExpressionBox(QLineEdit& box) {
    if (ExpressionBoxHasError(box.text())) {
        SetBoxColors(box, QColor(255, 0, 0), QColor(255, 255, 255));
        return;
    }
    const QPalette system = QApplication::palette();
    SetBoxColors(box, system.color(QPalette::Button), system.color(QPalette::WindowText));
}

void SetTextViewBackground(QPlainTextEdit& view) {
    QPalette palette = view.palette();
    palette.setColor(QPalette::Base, SchemeQColor(TextScripterBackgroundColor()));
    view.setPalette(palette);
}

}  // namespace tk
