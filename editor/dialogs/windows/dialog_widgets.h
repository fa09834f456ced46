#pragma once

// What the object dialogs' forms share: controls named as the dialogs name
// them, read-only boxes on the button face, the OK and Cancel row, the
// Scripting ID box and its check's message boxes, and the picture box their
// live preview presents into.

#include "editor/map/preview_loop.h"
#include "editor/map/scripting_id_check.h"
#include "editor/shell/translate_form.h"

#include <QMessageBox>
#include <QString>

#include <cstdint>
#include <memory>

class QDialog;
class QHBoxLayout;
class QLayout;
class QLineEdit;
class QPushButton;
class QWidget;

namespace tk {

class EditorMedia;

// The box's background in a system or editor colour.
void ShowBack(QWidget* box, uint32_t color);

// "OK" (buttonOK) and "Cancel" (buttonCancel) on the right; Enter presses
// neither of them by default.
QHBoxLayout* OkCancelRow(QWidget* form, QPushButton*& ok, QPushButton*& cancel);

// The form's layout: two columns over the button row.
void LayOutColumns(QWidget* form, QLayout* left, QLayout* right, QLayout* buttons);

// The box's text becomes the name when the edit is allowed (asking once);
// otherwise the box shows the name again, with loading set meanwhile so that
// its change handler ignores the reset, and the caret at its end. True when
// the edit was taken.
bool TakeScriptingIdEdit(QLineEdit* box, QString& name, bool& allowed, bool& loading, QWidget* owner);

// CheckScriptingId's notice and question as message boxes over the dialog,
// titled with its caption; the question offers OK and Cancel.
ScriptingIdPrompts ScriptingIdMessageBoxes(QWidget* dialog, QMessageBox::Icon noticeIcon = QMessageBox::Information);

// A widget as the preview loop presents into it.
class WidgetPreviewBox final : public PreviewBox {
public:
    WidgetPreviewBox(EditorMedia* media, QWidget* view) : media_(media), view_(view) {}
    gfx::WindowHandle Window() override;
    double InnerWidth() override;
    double InnerHeight() override;

private:
    EditorMedia* media_;
    QWidget* view_;
};

// An object dialog's live preview in its picture box over the preview map:
// run from the dialog's first show (with media) until OK or Cancel, without
// its own extent, so that MapExtent stays the edited map's, unless asked.
class DialogLiveView {
public:
    DialogLiveView(QDialog* dialog, EditorMedia* media, QWidget* view, bool setExtent = false);
    ~DialogLiveView();

    // From the dialog's show event.
    void Shown();
    // OK or Cancel: DialogAccepted set and the dialog closed, at once or
    // once the preview loop has ended.
    void Finish(bool accepted);

private:
    void Run();

    QDialog* dialog_;
    EditorMedia* media_;
    std::unique_ptr<PreviewBox> box_;
    bool activated_ = false;
    bool previewing_ = false;
    bool finished_ = false;
    bool setExtent_;
};

}  // namespace tk
