#pragma once

// txtboxScript: the script editor's text view. Plain script text in a
// fixed-pitch font, re-coloured line by line as it is edited, with the member
// list listMembers (the members of the object before a ".", the globals on
// Ctrl+Space, the values of the argument being typed) and the parameter tip
// of the call around the caret. Enter indents like the line before, Tab and
// Shift+Tab move selected lines by one unit, Home toggles between the
// indentation and the line start, and a paste is always plain text.

#include "editor/script_editor/member_list.h"
#include "editor/script_editor/text_editing.h"
#include "editor/script_editor/value_lists.h"

#include <QPlainTextEdit>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace tk {

class ImageList;

class ScriptTextView : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit ScriptTextView(QWidget* parent = nullptr);

    // The window's state: while Updating is set the view's own change and
    // caret handling does nothing; Modified is set by every key that can
    // change the script.
    bool Updating = false;
    bool Modified = false;
    // The window's Save button: the default button only while the view has
    // no focus, so Enter reaches the text.
    QPushButton* SaveButton = nullptr;
    // The icons of the member list ("property", "method"); none when null.
    const ImageList* MemberIcons = nullptr;
    // The window's values the argument lists read; the script text is the
    // view's own at each call.
    ScriptListContext ListContext;
    // The values offered for an argument of a type keyword: the argument
    // value lists under ListContext unless replaced.
    ArgumentValuesFunction ArgumentValues;

    QListWidget* listMembers() const { return listMembers_; }
    QLabel* tip() const { return tip_; }
    const TextHelpState& HelpState() const { return help_; }

    // Fills, places, shows or hides the member list and the tip for the text
    // before the caret.
    void RefreshTextHelp(bool request, bool keep);
    // Puts the picked member in place of the word at the caret and hides the list.
    void InsertMember();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // True when the key was taken; false leaves it to the text box.
    bool HandleKey(QKeyEvent* event, const TextKeyAction& action);
    void MoveListSelection(int step);
    void TypeIndented();
    void IndentBlock(bool outdent);
    bool SmartHomeKey(bool shift);
    void ReplaceSelection(const QString& text);
    void InsertTyped(const QString& text);
    void TrackMembers();
    void CaretMoved();
    void Recolour(bool whole);
    void ResetTypingFormat();
    void ShowMembers(const TextHelpUpdate& update);
    void ShowTip(const TextHelpUpdate& update);
    QPoint TextPoint(int32_t position) const;
    TextSelection Selection() const;
    void Select(TextSelection selection);
    QListWidgetItem* PickedItem() const;

    QListWidget* listMembers_ = nullptr;
    QLabel* tip_ = nullptr;
    TextHelpState help_;
};

}  // namespace tk
