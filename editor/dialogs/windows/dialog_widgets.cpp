/*
 * Supplies the common pieces of the object dialogs and runs their live preview. Shown queues Run,
 * which stays inside RunPreviewLoop while the dialog is in use. Finish records the answer in
 * DialogAccepted and either stops the loop, whose callback then closes the dialog, or closes it
 * directly.
 */
#include "editor/dialogs/windows/dialog_widgets.h"

#include "editor/map/map_panel_state.h"
#include "editor/map/map_view_state.h"
#include "editor/map/windows/presented_view.h"
#include "editor/shell/editor_media.h"
#include "editor/shell/scripting_id.h"
#include "editor/shell/system_colors.h"
#include "editor/shell/window_utilities.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

namespace tk {

bool TakeScriptingIdEdit(QLineEdit* box, QString& name, bool& allowed, bool& loading, QWidget* owner) {
    if (ConfirmScriptingIdEdit(allowed, owner)) {
        name = box->text();
        return true;
    }
    // The flag is the caller's own, and setText calls the caller's change handler before it
    // returns. It is left false afterwards whatever it was, so call this only while not loading,
    // as AreaObjectForm::NameChanged does.
    loading = true;
    box->setText(name);
    box->setCursorPosition(int(box->text().size()));
    loading = false;
    return false;
}

// The prompts keep the dialog pointer and read its caption when shown, so they must not be used
// after the dialog is gone.
ScriptingIdPrompts ScriptingIdMessageBoxes(QWidget* dialog, QMessageBox::Icon noticeIcon) {
    return {[dialog, noticeIcon](const QString& text) { ShowMessageBox(dialog, noticeIcon, dialog->windowTitle(), text); },
            [dialog](const QString& text) {
                return QMessageBox::question(dialog, dialog->windowTitle(), text,
                                             QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
            }};
}

void ShowBack(QWidget* box, uint32_t color) {
    box->setAutoFillBackground(true);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, DisplayColor(color));
    box->setPalette(palette);
}

QHBoxLayout* OkCancelRow(QWidget* form, QPushButton*& ok, QPushButton*& cancel) {
    ok = Named(new QPushButton(QStringLiteral("OK"), form), "buttonOK");
    cancel = Named(new QPushButton(QStringLiteral("Cancel"), form), "buttonCancel");
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would press one.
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

DialogLiveView::DialogLiveView(QDialog* dialog, EditorMedia* media, QWidget* view, bool setExtent)
    : dialog_(dialog), media_(media), box_(std::make_unique<PresentedPreviewBox>(media, view)), setExtent_(setExtent) {}

DialogLiveView::~DialogLiveView() = default;

void DialogLiveView::Shown() {
    if (activated_ || media_ == nullptr) return;
    activated_ = true;
    // Run blocks, so it waits for the event loop and lets the show event finish first. With the
    // dialog as context, the call is dropped if the dialog is destroyed before then.
    QTimer::singleShot(0, dialog_, [this] { Run(); });
}

void DialogLiveView::Run() {
    // OK or Cancel may have come before the queued call.
    if (finished_) return;
    PreviewRequest request;
    request.map = PreviewMapSlot;
    request.zoom = 1.0f;
    request.setDesignSize = setExtent_;
    // Reads DialogAccepted when called, not now, so it sees the answer Finish has set.
    request.closeDialog = [this] { dialog_->done(DialogAccepted ? QDialog::Accepted : QDialog::Rejected); };
    previewing_ = true;
    const PreviewOutcome outcome = RunPreviewLoop(*box_, request);
    previewing_ = false;
    // The loop was refused, so the dialog closes as cancelled, unless Finish has already given an
    // answer that this would overwrite.
    if (outcome == PreviewOutcome::TooDeep && !finished_) Finish(false);
}

void DialogLiveView::Finish(bool accepted) {
    DialogAccepted = accepted;
    finished_ = true;
    // With a loop running and stopped, closing is left to closeDialog; otherwise nobody else would
    // close the dialog. The answer is set above because the callback reads it.
    if (!previewing_ || !StopPreview(*box_)) dialog_->done(accepted ? QDialog::Accepted : QDialog::Rejected);
}

}  // namespace tk
