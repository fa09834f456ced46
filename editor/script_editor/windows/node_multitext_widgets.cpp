// The node dialog's widgets of the multi-line text rows: a rich text box
// whose misspelt words show in the error colour with a spelling underline,
// the spelling menu on a right click, and Enter kept for new lines while
// the box has the focus.

#include "editor/script_editor/windows/node_row_widgets.h"

#include "editor/script_editor/text_color_scheme.h"
#include "editor/script_editor/windows/frm_script_node.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QTextEdit>

#include <functional>

namespace tk {

// txtMULTITEXT: its right button's release and its focus reported; no menu
// of its own.
class MultiTextBox final : public QTextEdit {
public:
    using QTextEdit::QTextEdit;
    std::function<void(QPoint inViewport, QPoint global)> rightReleased;
    std::function<void(bool focused)> focusChanged;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        QTextEdit::mouseReleaseEvent(event);
        if (event->button() == Qt::RightButton && rightReleased)
            rightReleased(event->position().toPoint(), event->globalPosition().toPoint());
    }
    void contextMenuEvent(QContextMenuEvent* event) override { event->accept(); }
    void focusInEvent(QFocusEvent* event) override {
        QTextEdit::focusInEvent(event);
        if (focusChanged) focusChanged(true);
    }
    void focusOutEvent(QFocusEvent* event) override {
        QTextEdit::focusOutEvent(event);
        if (focusChanged) focusChanged(false);
    }
};

// The misspelt words' look, laid over the text without changing it.
class SpellingMarks final : public QSyntaxHighlighter {
public:
    using QSyntaxHighlighter::QSyntaxHighlighter;
    void Show(const std::vector<TextSpan>& marks, const QColor& colour) {
        if (marks == marks_ && colour == colour_) return;
        marks_ = marks;
        colour_ = colour;
        rehighlight();
    }

protected:
    void highlightBlock(const QString& text) override {
        const int32_t begin = currentBlock().position();
        const int32_t end = begin + int32_t(text.size());
        QTextCharFormat look;
        look.setForeground(colour_);
        look.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
        look.setUnderlineColor(colour_);
        for (const TextSpan& mark : marks_) {
            const int32_t from = std::max(mark.start, begin);
            const int32_t to = std::min(mark.start + mark.length, end);
            if (from < to) setFormat(from - begin, to - from, look);
        }
    }

private:
    std::vector<TextSpan> marks_;
    QColor colour_;
};

std::vector<QWidget*> MultiTextWidgets::All() const {
    return box ? std::vector<QWidget*>{box} : std::vector<QWidget*>{};
}

namespace {

// The text view's colours: normal text, errors and the background.
QColor SchemeColour(int32_t position) {
    const ColorScheme scheme = TextColorScheme();
    const clsColor* entry = scheme.Item(position);
    return entry ? SchemeQColor(entry->Color()) : QColor(Qt::black);
}
constexpr int32_t NormalColour = 1;
constexpr int32_t ErrorColour = 6;

// The spelling menu (mnuSpelling) at the pointer: the suggestions, or
// "No Suggestions" disabled, and "Add to Dictionary". Answers the choice.
int32_t ShowSpellingMenu(QWidget* owner, const NodeSpellingMenu& menu, QPoint at) {
    QMenu popup(owner);
    popup.setObjectName(QStringLiteral("mnuSpelling"));
    std::vector<QAction*> words;
    for (const QString& suggestion : menu.suggestions) words.push_back(popup.addAction(suggestion));
    if (words.empty()) popup.addAction(QStringLiteral("No Suggestions"))->setEnabled(false);
    for (QAction* word : words) word->setObjectName(QStringLiteral("mnuSpellingWord"));
    popup.addSeparator()->setObjectName(QStringLiteral("mnuSpellingLine1"));
    QAction* add = popup.addAction(QStringLiteral("Add to Dictionary"));
    add->setObjectName(QStringLiteral("mnuSpellingAdd"));
    const QAction* chosen = popup.exec(at);
    if (chosen == nullptr) return SpellingMenuNothing;
    if (chosen == add) return SpellingMenuAdd;
    const auto found = std::find(words.begin(), words.end(), chosen);
    return found == words.end() ? SpellingMenuNothing : int32_t(found - words.begin());
}

}  // namespace

void BuildMultiTextWidgets(const RowWidgetPlace& place, const NodeRow& state, MultiTextWidgets& widgets) {
    if (!state.multiText.box.exists) return;
    frmScriptNode& dialog = place.dialog;
    const int32_t row = place.row;
    auto* box = RowControl(new MultiTextBox(place.content), "txtMULTITEXT", size_t(row));
    box->setAcceptRichText(false);
    widgets.box = box;
    widgets.marks = new SpellingMarks(box->document());

    QObject::connect(box, &QTextEdit::textChanged, &dialog, [&dialog, row, box] {
        dialog.Model().MultiTextChanged(row, box->toPlainText());
        dialog.ShowState();
    });
    QObject::connect(box, &QTextEdit::cursorPositionChanged, &dialog, [&dialog, row, box] {
        const QTextCursor cursor = box->textCursor();
        dialog.Model().MultiTextSelectionChanged(row, cursor.selectionStart(),
                                                 cursor.selectionEnd() - cursor.selectionStart());
    });
    box->rightReleased = [&dialog, row, box](QPoint inViewport, QPoint global) {
        const int32_t position = box->cursorForPosition(inViewport).position();
        const NodeSpellingMenu menu = dialog.Model().MultiTextRightClicked(row, position);
        if (!menu.shown) return;
        dialog.Model().MultiTextSpellingChosen(row, ShowSpellingMenu(&dialog, menu, global));
        dialog.ShowState();
    };
    // While the box has the focus, Enter makes a new line in it rather than
    // pressing a default OK.
    auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("cmdOK"));
    auto okWasDefault = std::make_shared<bool>(false);
    box->focusChanged = [ok, okWasDefault](bool focused) {
        if (ok == nullptr) return;
        if (focused) {
            *okWasDefault = ok->isDefault();
            ok->setDefault(false);
        } else {
            ok->setDefault(*okWasDefault);
        }
    };
}

void ShowMultiTextWidgets(NodeRow& state, MultiTextWidgets& widgets) {
    if (widgets.box == nullptr) return;
    MultiTextBox* box = widgets.box;
    MultiTextRowState& shown = state.multiText;
    if (box->toPlainText() != shown.text) {
        // Set again whole; the view stays where it was.
        const int scrolled = box->verticalScrollBar()->value();
        box->setPlainText(shown.text);
        box->verticalScrollBar()->setValue(scrolled);
    }
    widgets.marks->Show(shown.misspelt, SchemeColour(ErrorColour));
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, SchemeQColor(TextScripterBackgroundColor()));
    palette.setColor(QPalette::Text, SchemeColour(NormalColour));
    box->setPalette(palette);
    if (shown.selectionPending) {
        const int32_t size = int32_t(shown.text.size());
        const int32_t start = std::clamp(shown.selectionStart, 0, size);
        QTextCursor cursor(box->document());
        cursor.setPosition(start);
        cursor.setPosition(std::clamp(start + shown.selectionLength, start, size), QTextCursor::KeepAnchor);
        box->setTextCursor(cursor);
        shown.selectionPending = false;
    }
    if (shown.focusPending) {
        box->setFocus();
        shown.focusPending = false;
    }
    PlaceRowWidget(box, shown.box);
}

}  // namespace tk
