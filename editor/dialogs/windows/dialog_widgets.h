#pragma once

// What the object dialogs' forms share: controls named as the dialogs name
// them, read-only boxes on the button face, the OK and Cancel row, and the
// picture box their live preview presents into.

#include "editor/map/preview_loop.h"
#include "editor/shell/translate_form.h"


#include <cstdint>

class QHBoxLayout;
class QLayout;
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

}  // namespace tk
