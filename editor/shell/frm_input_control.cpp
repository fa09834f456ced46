/*
 * Edits a combination of button presses and delays, together with its script, directly in
 * CurrentInputTrigger. The list or the capture timer sets ButtonKind and ButtonCode,
 * buttonInput_Click appends them or the typed delay to Bindings as a step, and the event filter
 * draws the steps and removes the last one on a right click. Since edits reach the shared trigger
 * at once, DialogAccepted is what tells the opener whether they were confirmed. The capture
 * devices are opened in the constructor and released when the dialog ends.
 */
#include "editor/shell/frm_input_control.h"

#include "editor/dialogs/windows/uc_trigger_list.h"
#include "editor/map/map_panel_state.h"
#include "editor/project/script_editor_kinds.h"
#include "editor/script_editor/windows/frm_script.h"
#include "editor/shell/controls/uc_time.h"
#include "editor/shell/input_capture.h"
#include "editor/shell/input_combination_drawing.h"
#include "editor/shell/system_colors.h"
#include "editor/shell/translate_form.h"
#include "editor/shell/warning_dialog.h"
#include "engine/model/game_state.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace tk {

// Whatever it holds when the dialog opens is shown and extended, as the constructor doesn't clear
// it. Cancel leaves steps already added in it.
InputTrigger CurrentInputTrigger;

void InputControlDialogGlobals::Reset() { CurrentInputTrigger = {}; }

namespace {

constexpr int CaptureInterval = 50;
constexpr int32_t LongestDelay = 86'400'000;  // a day
// The nine button items before the named controls.
constexpr int NamedControlItems = 9;

// The order matters: listControls_Click works out the mouse code from the position, and the number
// of items must equal NamedControlItems.
const char* const ButtonItems[] = {"Key / Gamepad",  "Left Click",     "Right Click",
                                   "Middle Click",   "Mouse Button 4", "Mouse Button 5",
                                   "Mouse Button 6", "Mouse Button 7", "Mouse Button 8"};
// The position of a caption is the action number stored in the step, so the order must match the
// Action constants.
const char* const ActionCaptions[] = {"Pressed", "Released", "Pressed and Released"};

}  // namespace

frmInputControl::frmInputControl(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmInputControl"));
    setWindowTitle(QStringLiteral("Control Combination"));
    listControls = Named(new QComboBox(this), "listControls");
    for (const char* item : ButtonItems) listControls->addItem(QString::fromLatin1(item));
    // The named controls follow the nine button items, so InputControls[0] becomes item 9.
    for (const InputControl& control : InputControls) listControls->addItem(control.Name);
    txtboxButton = Named(new QLineEdit(this), "txtboxButton");
    txtboxButton->setReadOnly(true);
    for (size_t i = 0; i < optionAction.size(); ++i) {
        optionAction[i] = Named(new QRadioButton(QString::fromLatin1(ActionCaptions[i]), this), "optionAction", int(i));
    }
    txtboxDelay = Named(new ucTime(this), "txtboxDelay");
    txtboxDelay->setMax(LongestDelay);
    buttonInput[0] = Named(new QPushButton(QStringLiteral("Control"), this), "buttonInput", 0);
    buttonInput[1] = Named(new QPushButton(QStringLiteral("Delay"), this), "buttonInput", 1);
    picControls = Named(new QWidget(this), "picControls");
    picControls->setFont(QFont(QStringLiteral("MS Serif")));
    // picControls is a plain QWidget; its painting and its clicks are handled in eventFilter.
    picControls->installEventFilter(this);
    buttonScript = Named(new QPushButton(QStringLiteral("&Edit Script"), this), "buttonScript");
    buttonOK = Named(new QPushButton(QStringLiteral("OK"), this), "buttonOK");
    buttonOK->setDefault(true);
    buttonCancel = Named(new QPushButton(QStringLiteral("Cancel"), this), "buttonCancel");
    timerKey = Named(new QTimer(this), "timerKey");
    timerKey->setInterval(CaptureInterval);

    listControls->setGeometry(8, 8, 200, 24);
    txtboxButton->setGeometry(8, 40, 200, 24);
    for (size_t i = 0; i < optionAction.size(); ++i) optionAction[i]->setGeometry(216, 8 + int(i) * 24, 170, 22);
    buttonInput[0]->setGeometry(392, 8, 80, 24);
    txtboxDelay->setGeometry(216, 84, 170, 24);
    buttonInput[1]->setGeometry(392, 84, 80, 24);
    picControls->setGeometry(8, 120, 464, 32);
    buttonScript->setGeometry(8, 160, 100, 24);
    buttonOK->setGeometry(304, 160, 80, 24);
    buttonCancel->setGeometry(392, 160, 80, 24);
    setFixedSize(480, 192);

    connect(listControls, &QComboBox::currentIndexChanged, this, &frmInputControl::listControls_Click);
    for (int i = 0; i < 2; ++i)
        connect(buttonInput[size_t(i)], &QPushButton::clicked, this, [this, i] { buttonInput_Click(i); });
    connect(buttonScript, &QPushButton::clicked, this, &frmInputControl::buttonScript_Click);
    connect(buttonOK, &QPushButton::clicked, this, &frmInputControl::buttonOK_Click);
    connect(buttonCancel, &QPushButton::clicked, this, &frmInputControl::reject);
    connect(timerKey, &QTimer::timeout, this, &frmInputControl::timerKey_Timer);
    // Fires for focus changes anywhere in the program, so FocusChanged ignores which widgets
    // changed and asks txtboxButton itself.
    connect(qApp, &QApplication::focusChanged, this, &frmInputControl::FocusChanged);

    TranslateForm(this);
    OpenCaptureDevices(this);
    // The list was filled before its signal was connected, so the state for item 0 is set by hand.
    listControls_Click(0);
    optionAction[ActionPressedAndReleased]->setChecked(true);
    txtboxDelay->setValue(1);
    RefreshCombination();
    timerKey->start();
}

frmInputControl::~frmInputControl() {
    // The widgets' own teardown moves the focus; by then this is no longer a
    // frmInputControl.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    CloseCaptureDevices();
}

void frmInputControl::listControls_Click(int index) {
    txtboxButton->setEnabled(index == 0);
    buttonInput[0]->setEnabled(index >= 1);
    if (index <= 0) {
        // No button is picked yet, so the Control button stays off until timerKey_Timer reports a
        // capture.
        ButtonKind = 0;
        txtboxButton->clear();
    } else if (index < NamedControlItems) {
        ButtonKind = StepMouse;
        // Item 3, "Middle Click", gives mouse code 2.
        ButtonCode = index - 1;
    } else {
        ButtonKind = StepNamedControl;
        // The code is a position in InputControls, so it fits only while that list keeps its
        // order: item 11 gives 11 - 9 = 2, the third control.
        ButtonCode = index - NamedControlItems;
    }
}

void frmInputControl::timerKey_Timer() {
    if (CaptureTick(txtboxButton, ButtonKind, ButtonCode)) buttonInput[0]->setEnabled(true);
}

void frmInputControl::buttonInput_Click(int index) {
    if (index == 0) {
        int32_t action = ActionPressedAndReleased;
        for (size_t i = 0; i < optionAction.size(); ++i)
            if (optionAction[i]->isChecked()) action = int32_t(i);
        // The picked button stays set, so another click can add it again, perhaps with a different
        // action.
        CurrentInputTrigger.Bindings.push_back(ButtonStep(ButtonKind, ButtonCode, action));
    } else {
        CurrentInputTrigger.Bindings.push_back(DelayStep(txtboxDelay->value()));
    }
    RefreshCombination();
}

// update only queues a paint event; the drawing happens when that event reaches eventFilter.
void frmInputControl::RefreshCombination() { picControls->update(); }

// The picture shows the combination; a right click takes its last step away.
bool frmInputControl::eventFilter(QObject* watched, QEvent* event) {
    if (watched != picControls) return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::Paint) {
        QPainter painter(picControls);
        painter.fillRect(QRect(0, 0, picControls->width(), 32), DisplayColor(SystemButtonFace, palette()));
        painter.setPen(DisplayColor(SystemButtonText, palette()));
        DrawInputCombination(painter, CurrentInputTrigger.Bindings, 0);
        // Reports the paint event as handled, so it doesn't go on to picControls.
        return true;
    }
    if (event->type() == QEvent::MouseButtonPress) {
        // pop_back on an empty vector is undefined, hence the second test. Presses of other
        // buttons change nothing but are swallowed too.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton && !CurrentInputTrigger.Bindings.empty()) {
            CurrentInputTrigger.Bindings.pop_back();
            RefreshCombination();
        }
        return true;
    }
    return false;
}

// The program's script editor when it is installed (it detaches the map
// panel meanwhile), else the window itself; the script comes back only
// when it was saved.
void frmInputControl::buttonScript_Click() {
    // A reference, so a saved script goes straight into the shared trigger.
    EventScript& script = CurrentInputTrigger.Script;
    if (InstalledTriggerEditors.editScript)
        EditEventScript(script, ScriptKindInput, -1, this);
    else
        EditScript(script, ScriptKindInput, -1, this);
}

void frmInputControl::buttonOK_Click() {
    // The warning appears only for an empty combination. Declining it leaves the dialog open;
    // agreeing accepts a trigger without steps.
    if (CurrentInputTrigger.Bindings.empty() &&
        !frmWarning::Display(QStringLiteral("You currently don't have any controls applied for this combination."),
                             QString(), this))
        return;
    DialogAccepted = true;
    accept();
}

// Cancel, Esc and the close box.
void frmInputControl::reject() {
    DialogAccepted = false;
    QDialog::reject();
}

// The devices live while the dialog is open.
void frmInputControl::done(int result) {
    // The timer goes first, so that no tick reads closed devices.
    timerKey->stop();
    CloseCaptureDevices();
    QDialog::done(result);
}

// While the capture box has the focus, Enter and Esc are keys to capture,
// not OK and Cancel.
void frmInputControl::FocusChanged() { buttonOK->setDefault(!txtboxButton->hasFocus()); }

void frmInputControl::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const bool closing = key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter;
    // FocusChanged only takes Enter away from OK; Esc would still reach QDialog and cancel, so
    // both are stopped here. With the focus elsewhere they work as usual.
    if (closing && txtboxButton->hasFocus()) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace tk
