/*
 * Turns key, mouse and clipboard events into edits of a plain text view and keeps a member list
 * and a parameter tip in step with the caret. keyPressEvent classifies the key, and HandleKey
 * either acts on it or leaves it to the base class. Text and caret signals lead to TrackMembers
 * and RefreshTextHelp, except while Updating is set, which compound edits do so that half-finished
 * text is not scanned. RefreshTextHelp works on help_ and, when something changed, fills and
 * places both popups. RefreshCode renews the colours after line moves, Enter, mouse presses and
 * pastes of several lines.
 */
#include "editor/script_editor/windows/script_text_view.h"

#include "editor/script_editor/text_color_scheme.h"
#include "editor/script_editor/windows/script_text_refresh.h"
#include "editor/shell/icon_lists.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>

namespace tk {

namespace {

constexpr int TagRole = Qt::UserRole;

QFont FixedFont(const QString& family) {
    QFont font(family);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPointSizeF(8.25);
    return font;
}

// Each piece is escaped on its own, so special characters in the tip show as text. Runs must be
// ascending and must not overlap, since at only moves on: for "f(a, b)" and a run at 2 of length
// 1, "f(" stays plain, "a" is underlined and ", b)" follows plain.
QString TipHtml(const TipText& tip) {
    QString html;
    int32_t at = 0;
    for (const TipRun& run : tip.underlined) {
        html += tip.text.mid(at, run.start - at).toHtmlEscaped();
        html += QStringLiteral("<u>") + tip.text.mid(run.start, run.length).toHtmlEscaped() + QStringLiteral("</u>");
        at = run.start + run.length;
    }
    html += tip.text.mid(at).toHtmlEscaped();
    return QStringLiteral("<span style=\"white-space:pre\">") + html + QStringLiteral("</span>");
}

// Line breaks as the document keeps them.
QString PlainLines(QString text) {
    // The pair is replaced first; otherwise each CR LF would turn into two line breaks.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

}  // namespace

ScriptTextView::ScriptTextView(QWidget* parent) : QPlainTextEdit(parent) {
    setObjectName(QStringLiteral("txtboxScript"));
    setFont(FixedFont(QStringLiteral("Courier New")));
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setTabChangesFocus(false);

    listMembers_ = new QListWidget(this);
    listMembers_->setObjectName(QStringLiteral("listMembers"));
    // The list never keeps the focus: typing goes on in the text.
    listMembers_->setFocusPolicy(Qt::NoFocus);
    listMembers_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Rows keep the order in which ShowMembers adds the entries.
    listMembers_->setSortingEnabled(false);
    listMembers_->resize(220, 140);
    listMembers_->hide();
    connect(listMembers_, &QListWidget::itemDoubleClicked, this, [this] { InsertMember(); });

    tip_ = new QLabel(this);
    tip_->setObjectName(QStringLiteral("tip"));
    tip_->setFont(FixedFont(QStringLiteral("Lucida Console")));
    tip_->setTextFormat(Qt::RichText);
    tip_->setFrameShape(QFrame::NoFrame);
    tip_->setAutoFillBackground(true);
    tip_->setPalette(QPalette(QColor(255, 255, 225)));
    tip_->setFocusPolicy(Qt::NoFocus);
    tip_->hide();

    // Works on a copy of ListContext, so the stored context is not changed by the script text put
    // in here.
    ArgumentValues = [this](const QString& keyword, ValueListSink& sink) {
        ScriptListContext context = ListContext;
        context.scriptText = toPlainText();
        bool showIds = false;
        BuildVariables(keyword, sink, -1, 0, showIds, -1, context);
    };

    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!Updating) TrackMembers();
    });
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, &ScriptTextView::CaretMoved);
}

// Modified follows from the key alone, before it is handled, so it can be set even when the text
// stays the same.
void ScriptTextView::keyPressEvent(QKeyEvent* event) {
    if (KeyMarksModified(event->key())) Modified = true;
    const TextKeyAction action = ClassifyTextKey(event->key(), event->modifiers());
    // SmartHomeKey has moved the caret by the time HandleKey sees Home, which is why that case
    // merely returns true. When there is nowhere to move, the key is still taken, so the base
    // class does not act on it.
    if (action.kind == TextKey::Home && !SmartHomeKey(event->modifiers().testFlag(Qt::ShiftModifier))) {
        event->accept();
        return;
    }
    if (HandleKey(event, action))
        event->accept();
    else
        QPlainTextEdit::keyPressEvent(event);
    // Comes after the key is handled, because moving the caret changes the format that the next
    // typed character would take.
    ResetTypingFormat();
}

bool ScriptTextView::HandleKey(QKeyEvent* event, const TextKeyAction& action) {
    switch (action.kind) {
    case TextKey::Paste:
        listMembers_->hide();
        if (const QMimeData* data = QGuiApplication::clipboard()->mimeData(); data && data->hasText())
            insertFromMimeData(data);
        return true;
    case TextKey::LineUp:
    case TextKey::LineDown:
        // isHidden reads the list's own hide flag, so the answer does not depend on whether the
        // view itself is on screen.
        if (!listMembers_->isHidden()) {
            MoveListSelection(action.kind == TextKey::LineDown ? 1 : -1);
        } else {
            // The base class moves the caret first. The line just left is then a neighbour of the
            // new one, so re-colouring around the caret covers both.
            QPlainTextEdit::keyPressEvent(event);
            Recolour(false);
        }
        return true;
    case TextKey::Sideways:
        CaretMoved();
        return false;
    case TextKey::Tab:
    case TextKey::BackTab:
        // An open list comes first, then a selection over several lines, and only then are spaces
        // typed. With an open list and nothing picked, InsertMember just closes it.
        if (!listMembers_->isHidden())
            InsertMember();
        else if (SelectionSpansLines(toPlainText(), Selection()))
            IndentBlock(action.kind == TextKey::BackTab);
        else
            ReplaceSelection(IndentSpaces);
        return true;
    case TextKey::Home:
        return true;
    case TextKey::Escape:
        listMembers_->hide();
        tip_->hide();
        return true;
    case TextKey::Enter:
        // Completes a picked member before the line is broken. Without a pick this only hides the
        // list, and the new line follows either way.
        InsertMember();
        TypeIndented();
        return true;
    case TextKey::HelpRequest:
        RefreshTextHelp(true, false);
        if (!Updating) TrackMembers();
        return true;
    case TextKey::Space:
        // The member goes in here, and the false result lets the base class type the space after
        // it.
        if (!listMembers_->isHidden() && PickedItem()) {
            InsertMember();
            return false;
        }
        InsertTyped(QStringLiteral(" "));
        return true;
    case TextKey::MemberEnd:
        // The member is inserted before the typed character, so the character follows the
        // completed name.
        InsertMember();
        InsertTyped(QString(action.character));
        return true;
    case TextKey::Other:
        return false;
    }
    return false;
}

void ScriptTextView::focusInEvent(QFocusEvent* event) {
    if (SaveButton) SaveButton->setDefault(false);
    QPlainTextEdit::focusInEvent(event);
}

void ScriptTextView::focusOutEvent(QFocusEvent* event) {
    if (SaveButton) SaveButton->setDefault(true);
    QPlainTextEdit::focusOutEvent(event);
}

void ScriptTextView::mousePressEvent(QMouseEvent* event) {
    // Re-coloured before the base class handles the press, so the click is mapped to a position in
    // the text as it stands after lines were replaced.
    Recolour(true);
    QPlainTextEdit::mousePressEvent(event);
}

void ScriptTextView::insertFromMimeData(const QMimeData* source) {
    if (!source || !source->hasText()) return;
    const QString text = PlainLines(source->text());
    ReplaceSelection(text);
    // Text with a line break can touch more lines than the caret's neighbours, so the whole script
    // is coloured.
    if (text.contains(u'\n')) Recolour(true);
}

void ScriptTextView::MoveListSelection(int step) {
    const int count = listMembers_->count();
    if (count == 0) return;
    QListWidgetItem* picked = PickedItem();
    // With nothing picked, both directions land on row 0. The ends do not wrap: in a list of
    // three, Down on row 2 gives 3 and is ignored.
    const int row = picked ? listMembers_->row(picked) + step : 0;
    if (row < 0 || row >= count) return;
    listMembers_->setCurrentRow(row);
    listMembers_->scrollToItem(listMembers_->item(row));
}

void ScriptTextView::TypeIndented() {
    // Keeps the signals of the two insertions below from refreshing the list and the tip halfway.
    Updating = true;
    const QString text = toPlainText();
    const TextSelection selection = Selection();
    // Measured before the break goes in, while the selection's start still refers to this text.
    const int32_t indent = text.isEmpty() ? 0 : EnterIndent(text, selection.start);
    ReplaceSelection(QStringLiteral("\n"));
    // The finished line gets its colours now.
    Recolour(false);
    // Added after the re-colouring, which therefore sees the new line without its indentation.
    ReplaceSelection(QString(indent, u' '));
    Updating = false;
}

void ScriptTextView::IndentBlock(bool outdent) {
    const BlockIndent plan = PlanBlockIndent(toPlainText(), Selection(), outdent);
    Select(plan.block);
    if (plan.count == 0) return;
    // Spaces go in and out at the line starts, so every line keeps its colours.
    QTextCursor edit(document());
    edit.beginEditBlock();
    // Goes from the last line up, since each change shifts the positions after it. With line
    // starts 0 and 10, editing at 10 first leaves 0 valid.
    for (auto line = plan.lineStarts.rbegin(); line != plan.lineStarts.rend(); ++line) {
        edit.setPosition(*line);
        if (outdent) {
            // Removes IndentUnit characters without looking at them, so the plan must list only
            // lines that begin with that much indentation.
            edit.setPosition(*line + IndentUnit, QTextCursor::KeepAnchor);
            edit.removeSelectedText();
        } else {
            edit.insertText(IndentSpaces);
        }
    }
    edit.endEditBlock();
    Select(plan.Reselected());
}

bool ScriptTextView::SmartHomeKey(bool shift) {
    const std::optional<TextSelection> moved = SmartHome(toPlainText(), Selection(), shift);
    if (!moved) return false;
    QTextCursor cursor = textCursor();
    // For example, start 4 and length 6 put the anchor at 10 and the caret at 4, so a further
    // Shift move extends from the same end.
    if (moved->length > 0) {
        // The caret stands at the new place, the anchor at the old selection's end.
        cursor.setPosition(moved->start + moved->length);
        cursor.setPosition(moved->start, QTextCursor::KeepAnchor);
    } else {
        cursor.setPosition(moved->start);
    }
    setTextCursor(cursor);
    return true;
}

// textCursor returns a copy; inserting through it replaces the selection, and setting it back puts
// the view's caret after the new text.
void ScriptTextView::ReplaceSelection(const QString& text) {
    QTextCursor cursor = textCursor();
    cursor.insertText(text);
    setTextCursor(cursor);
}

// Signals raised by the insertion are ignored, and the help is refreshed once afterwards with the
// finished text.
void ScriptTextView::InsertTyped(const QString& text) {
    Updating = true;
    ReplaceSelection(text);
    Updating = false;
    RefreshTextHelp(false, false);
}

// When no entry fits, the list stays open with nothing picked, so Enter or Tab closes it without
// inserting a member.
void ScriptTextView::TrackMembers() {
    if (listMembers_->isHidden()) return;
    std::vector<QString> texts;
    texts.reserve(static_cast<size_t>(listMembers_->count()));
    for (int i = 0; i < listMembers_->count(); ++i) texts.push_back(listMembers_->item(i)->text());
    const int32_t row = TrackedEntry(toPlainText(), textCursor().position(), texts);
    if (row < 0) {
        listMembers_->setCurrentRow(-1);
        listMembers_->clearSelection();
        return;
    }
    listMembers_->setCurrentRow(row);
    listMembers_->scrollToItem(listMembers_->item(row));
}

void ScriptTextView::CaretMoved() {
    if (!Updating) RefreshTextHelp(false, true);
}

void ScriptTextView::Recolour(bool whole) { RefreshCode(*this, whole); }

void ScriptTextView::ResetTypingFormat() {
    // A selection keeps its colours; only what is typed next is plain.
    if (textCursor().hasSelection()) return;
    const ColorScheme scheme = TextColorScheme();
    const clsColor* normal = scheme.Item(1);
    if (!normal) return;
    QTextCharFormat format;
    format.setForeground(SchemeQColor(normal->Color()));
    mergeCurrentCharFormat(format);
}

void ScriptTextView::RefreshTextHelp(bool request, bool keep) {
    // The tk qualifier is needed because the method's own name hides the free function. The
    // visibility of both popups is passed in as their present state.
    const TextHelpUpdate update = tk::RefreshTextHelp(help_, toPlainText(), Selection().start, request, keep,
                                                      !listMembers_->isHidden(), !tip_->isHidden(), ArgumentValues);
    if (!update.changed) return;
    ShowMembers(update);
    ShowTip(update);
}

void ScriptTextView::ShowMembers(const TextHelpUpdate& update) {
    listMembers_->clear();
    for (const ValueListEntry& entry : update.entries) {
        // The list owns the item through the parent argument, and clear deletes it on the next
        // fill.
        auto* item = new QListWidgetItem(entry.text, listMembers_);
        item->setData(TagRole, entry.tag);
        if (MemberIcons && !entry.icon.isEmpty()) {
            const QImage picture = MemberIcons->Picture(entry.icon);
            if (!picture.isNull()) item->setIcon(QPixmap::fromImage(picture));
        }
    }
    if (!update.showList) {
        listMembers_->hide();
        return;
    }
    QPoint at = TextPoint(update.scan.listPosition);
    const int line = fontMetrics().height();
    // The column comes from the list position and the row from the caret's line. A call in
    // progress pushes the list one line further down to leave room for the tip: with a line height
    // of 14 and the caret's line at 28, the list stands at 44 without a callee and at 58 with one.
    at.setY(TextPoint(Selection().start).y() + line + 2 + (update.scan.callee.isEmpty() ? 0 : line));
    listMembers_->move(at);
    listMembers_->show();
    listMembers_->raise();
    listMembers_->scrollToTop();
    // A fresh list starts with nothing picked, so Enter cannot insert an entry nobody chose.
    listMembers_->setCurrentRow(-1);
    listMembers_->clearSelection();
}

void ScriptTextView::ShowTip(const TextHelpUpdate& update) {
    if (!update.showTip) {
        tip_->hide();
        return;
    }
    tip_->setText(TipHtml(update.tip));
    const QFontMetrics metrics(tip_->font());
    // Measured from the plain text, which matches the display because TipHtml keeps spaces and
    // line layout as they are.
    tip_->resize(metrics.horizontalAdvance(update.tip.text) + 4, metrics.height() + 2);
    QPoint at = TextPoint(update.scan.tipPosition);
    at.setY(TextPoint(Selection().start).y() + fontMetrics().height() + 2);
    tip_->move(at);
    tip_->show();
    tip_->raise();
}

QPoint ScriptTextView::TextPoint(int32_t position) const {
    QTextCursor cursor(document());
    // Positions from the last scan are clamped to the document, whose last caret position is
    // characterCount less one.
    cursor.setPosition(std::clamp(position, 0, document()->characterCount() - 1));
    // cursorRect is relative to the viewport, while the popups are children of the view, so the
    // viewport's offset is added.
    return viewport()->geometry().topLeft() + cursorRect(cursor).topLeft();
}

// The start is the smaller end whichever way the selection was made, so the side the caret is on
// is not kept.
TextSelection ScriptTextView::Selection() const {
    const QTextCursor cursor = textCursor();
    return {cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart()};
}

void ScriptTextView::Select(TextSelection selection) {
    QTextCursor cursor = textCursor();
    cursor.setPosition(selection.start);
    cursor.setPosition(selection.start + selection.length, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

// Goes by the selection and not by the current row, which can exist without being selected.
QListWidgetItem* ScriptTextView::PickedItem() const {
    const QList<QListWidgetItem*> picked = listMembers_->selectedItems();
    return picked.isEmpty() ? nullptr : picked.front();
}

void ScriptTextView::InsertMember() {
    if (QListWidgetItem* picked = PickedItem(); picked && !listMembers_->isHidden()) {
        // The word's span is selected and overwritten: a word at 10 of length 3 has positions 10
        // to 13 replaced by the member's text. Updating keeps TrackMembers from changing the pick
        // in between.
        const WordSpan word = WordAtCaret(toPlainText(), Selection().start);
        const ValueListEntry entry{picked->text(), {}, picked->data(TagRole).toString()};
        Updating = true;
        Select({word.start, word.length});
        ReplaceSelection(InsertedMemberValue(entry));
        Updating = false;
    }
    listMembers_->hide();
}

}  // namespace tk
