// The multi-line text rows of the node editor, with spelling and variable
// references: the box's text, its misspelt words and the spelling menu.

#include "editor/script_editor/node_editor_model.h"

#include "editor/project/spell_checker.h"
#include "editor/script/script_text_helpers.h"

#include <algorithm>

namespace tk {

namespace {

constexpr int32_t BoxWidth = 353;
constexpr int32_t BoxHeight = 59;
constexpr int32_t RowHeight = 65;

// A stored text as the box shows it: without its quotes, every line break
// ("¶" or CR LF) a "\n".
QString BoxText(const QString& stored) {
    QString text = IsQuotedLiteral(stored) ? stored.mid(1, stored.size() - 2) : stored;
    text.replace(QChar(0x00B6), QLatin1Char('\n'));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QString ValueOfBoxText(QString text) { return text.replace(QLatin1Char('\n'), QStringLiteral("\r\n")); }

// Without a dictionary no word can be checked: none is marked.
bool Spelt(const QString& word) { return word.isEmpty() || !SpellChecker.IsOpen() || SpellChecker.IsKnown(word); }

}  // namespace

void NodeEditorModel::BuildMultiTextRow() {
    NodeRow& r = rows[size_t(loop_.Row)];
    r.multiText.box = {true, true, true, node_layout::LabelLeft, loop_.NextTop + 1, BoxWidth, BoxHeight};
    SetMultiText(loop_.Row, BoxText(loop_.ArgumentValue));
    r.useValue = {true, true, true, node_layout::UseValueLeft, loop_.NextTop - 18, node_layout::UseValueWidth,
                  node_layout::ValueHeight};
    loop_.NextTop += RowHeight;
}

bool NodeEditorModel::IsMultiTextRow(int32_t row) const {
    return row >= 1 && row < int32_t(rows.size()) && row <= int32_t(ArgumentValues.size()) &&
           rows[size_t(row)].multiText.box.exists;
}

void NodeEditorModel::SetMultiText(int32_t row, const QString& text) {
    MultiTextRowState& box = rows[size_t(row)].multiText;
    // Until the first change the value keeps its stored form.
    if (!Loading) ArgumentValues[size_t(row - 1)] = ValueOfBoxText(text);
    box.text = text;
    box.misspelt = MisspeltWords(text, Spelt);
}

void NodeEditorModel::MultiTextChanged(int32_t row, const QString& text) {
    if (IsMultiTextRow(row)) SetMultiText(row, text);
}

void NodeEditorModel::MultiTextSelectionChanged(int32_t row, int32_t start, int32_t length) {
    if (!IsMultiTextRow(row)) return;
    MultiTextRowState& box = rows[size_t(row)].multiText;
    box.selectionStart = start;
    box.selectionLength = length;
}

void NodeEditorModel::InsertMultiTextReference(int32_t row, const QString& text) {
    if (!IsMultiTextRow(row)) return;
    MultiTextRowState& box = rows[size_t(row)].multiText;
    const QString reference = QStringLiteral("\\V[") + text + QLatin1Char(']');
    const int32_t size = int32_t(box.text.size());
    const int32_t start = std::clamp(box.selectionStart, 0, size);
    const int32_t length = std::clamp(box.selectionLength, 0, size - start);
    SetMultiText(row, box.text.left(start) + reference + box.text.mid(start + length));
    // The caret stands after the reference, in the box.
    box.selectionStart = start + int32_t(reference.size());
    box.selectionLength = 0;
    box.selectionPending = true;
    box.focusPending = true;
}

NodeSpellingMenu NodeEditorModel::MultiTextRightClicked(int32_t row, int32_t position) {
    if (!IsMultiTextRow(row)) return {};
    MultiTextRowState& box = rows[size_t(row)].multiText;
    box.menuSelectionStart = box.selectionStart;
    box.menuSelectionLength = box.selectionLength;
    box.menuWord = SpellingWordAt(box.text, position);
    box.suggestions.clear();
    // Only a marked word has a menu: a word inside a reference is part of
    // an expression, which a suggestion would break.
    if (std::find(box.misspelt.begin(), box.misspelt.end(), box.menuWord) == box.misspelt.end()) {
        box.menuWord = {};
        return {};
    }
    const QString word = box.text.mid(box.menuWord.start, box.menuWord.length);
    box.suggestions = SpellChecker.Suggestions(word);
    return {true, box.suggestions};
}

void NodeEditorModel::MultiTextSpellingChosen(int32_t row, int32_t choice) {
    if (!IsMultiTextRow(row)) return;
    MultiTextRowState& box = rows[size_t(row)].multiText;
    if (box.menuWord.length == 0) return;
    const QString word = box.text.mid(box.menuWord.start, box.menuWord.length);
    QString chosen = word;
    if (choice >= 0 && choice < int32_t(box.suggestions.size())) chosen = box.suggestions[choice];
    // The word goes into the user's word list and is known from now on.
    if (choice == SpellingMenuAdd) SpellChecker.AddWord(word);
    // The text is set again in every case, so that it is checked again.
    SetMultiText(row, box.text.left(box.menuWord.start) + chosen +
                          box.text.mid(box.menuWord.start + box.menuWord.length));
    box.selectionStart = box.menuSelectionStart;
    box.selectionLength = box.menuSelectionLength;
    box.selectionPending = true;
    box.menuWord = {};
    box.suggestions.clear();
}

}  // namespace tk
