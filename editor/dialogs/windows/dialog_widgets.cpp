#include "editor/dialogs/windows/dialog_widgets.h"

#include "editor/shell/editor_media.h"
#include "editor/shell/system_colors.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

namespace tk {

void ShowBack(QWidget* box, uint32_t color) {
    box->setAutoFillBackground(true);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, DisplayColor(color));
    box->setPalette(palette);
}

QHBoxLayout* OkCancelRow(QWidget* form, QPushButton*& ok, QPushButton*& cancel) {
    ok = Named(new QPushButton(QStringLiteral("OK"), form), "buttonOK");
    cancel = Named(new QPushButton(QStringLiteral("Cancel"), form), "buttonCancel");
    ok->setAutoDefault(false);
    cancel->setAutoDefault(false);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}

void LayOutColumns(QWidget* form, QLayout* left, QLayout* right, QLayout* buttons) {
    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);
    auto* whole = new QVBoxLayout(form);
    whole->addLayout(columns);
    whole->addLayout(buttons);
}

gfx::WindowHandle WidgetPreviewBox::Window() { return media_ ? media_->HandleOf(view_) : 0; }
double WidgetPreviewBox::InnerWidth() { return view_->width(); }
double WidgetPreviewBox::InnerHeight() { return view_->height(); }

}  // namespace tk
