/*
 * Lets the user choose one button, by pressing it or by picking a mouse button from a list, and
 * leaves it in ButtonKind and ButtonCode. While the dialog is open a timer calls CaptureTick with
 * both fields; a capture enables OK, and a mouse item enables it at once. OK sets DialogAccepted,
 * the flag shared with the opener. The capture devices are opened in the constructor and closed
 * when the dialog ends.
 */
#include "editor/shell/frm_input_button.h"

#include "editor/map/map_panel_state.h"
#include "editor/shell/input_capture.h"
#include "editor/shell/translate_form.h"
#include "editor/shell/translate_form.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace tk {

namespace {

// Milliseconds, so 20 ticks a second.
constexpr int CaptureInterval = 50;

const char* const MouseItems[] = {"Left Click",     "Right Click",    "Middle Click",   "Mouse Button 4",
                                  "Mouse Button 5", "Mouse Button 6", "Mouse Button 7", "Mouse Button 8"};

}  // namespace

frmInputButton::frmInputButton(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmInputButton"));
    setWindowTitle(QStringLiteral("Input"));
    listControls = new QComboBox(this);
    listControls->setObjectName(QStringLiteral("listControls"));
    listControls->addItem(QStringLiteral("Key / Gamepad"));
    for (const char* item : MouseItems) listControls->addItem(QString::fromLatin1(item));
    txtboxButton = new QLineEdit(this);
    txtboxButton->setObjectName(QStringLiteral("txtboxButton"));
    txtboxButton->setReadOnly(true);
    buttonOK = new QPushButton(QStringLiteral("OK"), this);
    buttonOK->setObjectName(QStringLiteral("buttonOK"));
    tmrKey = new QTimer(this);
    tmrKey->setObjectName(QStringLiteral("tmrKey"));
    tmrKey->setInterval(CaptureInterval);

    listControls->setGeometry(8, 8, 160, 24);
    txtboxButton->setGeometry(8, 40, 160, 24);
    buttonOK->setGeometry(176, 8, 80, 24);
    setFixedSize(264, 72);

    connect(buttonOK, &QPushButton::clicked, this, &frmInputButton::buttonOK_Click);
    connect(listControls, &QComboBox::currentIndexChanged, this, &frmInputButton::listControls_Click);
    connect(tmrKey, &QTimer::timeout, this, &frmInputButton::tmrKey_Timer);

    TranslateForm(this);
    OpenCaptureDevices(this);
    // Called by hand, since the list was filled before its signal was connected: the dialog starts
    // on item 0 with OK disabled.
    listControls_Click(0);
    tmrKey->start();
}

// done closes the devices as well; this covers a dialog destroyed without being closed first.
frmInputButton::~frmInputButton() { CloseCaptureDevices(); }

void frmInputButton::listControls_Click(int index) {
    txtboxButton->setEnabled(index == 0);
    buttonOK->setEnabled(index >= 1);
    if (index == 0) {
        // Drops an earlier pick, so OK stays off until something is captured.
        ButtonKind = 0;
        txtboxButton->clear();
    } else {
        ButtonKind = StepMouse;
        // Item 0 is the capture entry, so codes are one lower than items: "Middle Click" is item 3
        // and gives code 2.
        ButtonCode = index - 1;
    }
}

void frmInputButton::tmrKey_Timer() {
    if (CaptureTick(txtboxButton, ButtonKind, ButtonCode)) buttonOK->setEnabled(true);
}

// There is no Cancel: the close box leaves DialogAccepted as the opener set it.
void frmInputButton::buttonOK_Click() {
    DialogAccepted = true;
    accept();
}

// The devices live while the dialog is open.
void frmInputButton::done(int result) {
    // Stopped before the devices close, so that no further tick reads them.
    tmrKey->stop();
    CloseCaptureDevices();
    QDialog::done(result);
}

// No default and no cancel button: Enter and Esc are keys to capture, and a
// focused button still takes Enter itself.
void frmInputButton::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace tk
