#pragma once

// What the four option dialogs share: the OK and Cancel row, the start
// menu's callback on closing, and the spoken title.

#include <QString>

#include <functional>

class QDialog;
class QHBoxLayout;
class QPushButton;

namespace tk {

// The row of OK (the default button) and Cancel (which rejects) that ends a
// dialog's layout; closed, when set, runs whenever the dialog finishes, by
// OK, Cancel or the close box.
QHBoxLayout* OptionButtonRow(QDialog* dialog, QPushButton* ok, QPushButton* cancel, std::function<void()> closed);

// Says the dialog's title without waiting, when the user has speech on.
void SpeakDialogTitle(const QDialog* dialog);

}  // namespace tk
