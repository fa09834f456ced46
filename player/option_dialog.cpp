/*
 * Supplies the parts common to option dialogs. The button row connects Cancel but not OK, so each
 * dialog must connect its own OK handling.
 */
#include "player/option_dialog.h"

#include "engine/session/speech.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

namespace tk {

QHBoxLayout* OptionButtonRow(QDialog* dialog, QPushButton* ok, QPushButton* cancel, std::function<void()> closed) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    ok->setDefault(true);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    // Calling an empty std::function throws, so without a callback nothing is connected.
    if (closed) QObject::connect(dialog, &QDialog::finished, dialog, [closed = std::move(closed)] { closed(); });
    return row;
}

void SpeakDialogTitle(const QDialog* dialog) {
    if (SpeechEnabled) Speak(dialog->windowTitle(), SpeakAtOnce);
}

}  // namespace tk
