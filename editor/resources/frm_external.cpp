#include "editor/resources/frm_external.h"

#include "editor/shell/translate_form.h"

#include <QCloseEvent>
#include <QProcess>
#include <QPushButton>
#include <QVBoxLayout>

namespace tk {

frmExternal::frmExternal(QProcess* process, QWidget* owner) : QDialog(owner), process_(process) {
    setObjectName(QStringLiteral("frmExternal"));
    setWindowTitle(QStringLiteral("External program is running."));
    cmdClose = new QPushButton(QStringLiteral("Force Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(cmdClose);
    resize(293, 29);
    connect(cmdClose, &QPushButton::clicked, this, &frmExternal::cmdClose_Click);
    if (process_) {
        connect(process_, &QProcess::finished, this, &frmExternal::ProcessEnded);
        connect(process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart || error == QProcess::Crashed) ProcessEnded();
        });
    }
    TranslateForm(this);
}

bool frmExternal::ProcessRunning() const {
    return process_ && !ended_ && process_->state() != QProcess::NotRunning;
}

void frmExternal::ProcessEnded() {
    ended_ = true;
    done(QDialog::Accepted);
}

void frmExternal::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A process that ended before the window was shown sends no signal any
    // more; the modal loop is entered after this, so the close is queued.
    if (process_ && !ProcessRunning())
        QMetaObject::invokeMethod(this, &frmExternal::ProcessEnded, Qt::QueuedConnection);
}

void frmExternal::reject() {
    if (!ProcessRunning()) QDialog::reject();
}

void frmExternal::closeEvent(QCloseEvent* event) {
    if (ProcessRunning())
        event->ignore();
    else
        QDialog::closeEvent(event);
}

void frmExternal::cmdClose_Click() {
    // Only our own child is ended; its end then closes the window.
    if (ProcessRunning())
        process_->kill();
    else
        done(QDialog::Rejected);
}

}  // namespace tk
