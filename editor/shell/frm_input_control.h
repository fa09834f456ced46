#pragma once

// "Control Combination": one combination of an input set, its ordered steps
// (keys, mouse and controller buttons or named controls, on press, release
// or both, and delays) and the script run when it is completed. It edits
// CurrentInputTrigger in place; the opener copies the trigger in before and
// back when DialogAccepted is true afterwards. While it is open it listens
// to the keyboard and the first game controller.

#include "engine/model/resource_records.h"

#include <QDialog>

#include <array>
#include <cstdint>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;

namespace tk {

class ucTime;

// The combination the dialog edits.
extern InputTrigger CurrentInputTrigger;

struct InputControlDialogGlobals {
    static void Reset();
};

class frmInputControl final : public QDialog {
    Q_OBJECT

public:
    explicit frmInputControl(QWidget* owner = nullptr);
    ~frmInputControl() override;

    // 0 nothing yet, 1 a named control, 2 keyboard, 4 mouse, 8 game controller.
    int32_t ButtonKind = 0;
    // A key code, a mouse button, a controller button or a control's index.
    int32_t ButtonCode = 0;

    // "Key / Gamepad", the mouse buttons 1 to 8, then every named control.
    QComboBox* listControls = nullptr;
    QLineEdit* txtboxButton = nullptr;
    // "Pressed", "Released", "Pressed and Released".
    std::array<QRadioButton*, 3> optionAction{};
    ucTime* txtboxDelay = nullptr;
    // 0 "Control", 1 "Delay".
    std::array<QPushButton*, 2> buttonInput{};
    QWidget* picControls = nullptr;
    QPushButton* buttonScript = nullptr;
    QPushButton* buttonOK = nullptr;
    QPushButton* buttonCancel = nullptr;
    QTimer* timerKey = nullptr;

    // One tick of the capture.
    void timerKey_Timer();
    void RefreshCombination();
    void reject() override;
    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buttonOK_Click();
    void buttonInput_Click(int index);
    void buttonScript_Click();
    void listControls_Click(int index);
    void FocusChanged();
};

}  // namespace tk
