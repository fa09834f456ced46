#pragma once

// "Input": picks one button for a named control's default binding, a key
// or controller button by pressing it, a mouse button from a list. The
// opener sets DialogAccepted false, shows it modally and, when it is true
// afterwards, reads ButtonKind and ButtonCode. While it is open it listens
// to the keyboard and the first game controller.

#include <QDialog>

#include <cstdint>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTimer;

namespace tk {

class frmInputButton final : public QDialog {
    Q_OBJECT

public:
    explicit frmInputButton(QWidget* owner = nullptr);
    ~frmInputButton() override;

    // 0 nothing picked yet, 2 keyboard, 4 mouse, 8 game controller.
    int32_t ButtonKind = 0;
    // A key code, a mouse button 0 to 7 or a controller button 0 to 31.
    int32_t ButtonCode = 0;

    // "Key / Gamepad", then the mouse buttons 1 to 8.
    QComboBox* listControls = nullptr;
    QLineEdit* txtboxButton = nullptr;
    QPushButton* buttonOK = nullptr;
    QTimer* tmrKey = nullptr;

    // One tick of the capture.
    void tmrKey_Timer();
    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buttonOK_Click();
    void listControls_Click(int index);
};

}  // namespace tk
