/*
 * Edits the global MovementValue as a set of bits, each click replacing only its own group of them
 * through SetBits. start copies the value into the controls with loading_ set, which turns SetBits
 * off, and then builds MovementText from the value. It reads the global, so MovementValue has to
 * be set before start is called. Closing the window runs start once more, through done.
 */
#include "editor/dialogs/windows/frm_auto_movement.h"

#include "editor/shell/translate_form.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QRadioButton>
#include <QVBoxLayout>

#include <utility>

namespace tk {

namespace {

// Index 0 gives bit 19, 524288, and index 1 gives bit 20, 1048576.
constexpr int32_t ExtFlagBit(int index) { return int32_t{1} << (19 + index); }

QFrame* Separator(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

template <typename Control>
Control* Member(const QString& caption, const char* name, int index, QWidget* parent) {
    auto* control = new Control(caption, parent);
    control->setObjectName(QString::fromLatin1(name));
    control->setProperty(ControlIndexProperty, index);
    return control;
}

}  // namespace

FrmCharAutoMovement::FrmCharAutoMovement(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmCharAutoMovement"));
    setWindowTitle(QStringLiteral("Auto-Movement"));
    const AutoMovementCaptions captions;
    auto* column = new QVBoxLayout(this);
    chkFlag[0] = Member<QCheckBox>(captions.move, "chkFlag", 0, this);
    chkFlag[1] = Member<QCheckBox>(captions.face, "chkFlag", 1, this);
    for (QCheckBox* box : chkFlag) column->addWidget(box);
    column->addWidget(Separator(this));
    auto* options = new QButtonGroup(this);
    for (int k = 0; k < AutoMoveDirectionCount; ++k) {
        QRadioButton*& option = optFlag[size_t(k)];
        option = Member<QRadioButton>(captions.directions[size_t(k)], "optFlag", k, this);
        options->addButton(option, k);
        column->addWidget(option);
        // Gaps after no direction, the compass, the actor's own and the random ones.
        if (k == 0 || k == 8 || k == 12 || k == 14) column->addSpacing(6);
        // Only a user's click writes the value: setChecked does not emit clicked, so code that
        // selects an option has to call OptionClicked itself.
        connect(option, &QRadioButton::clicked, this, [this, k] { OptionClicked(k); });
    }
    column->addWidget(Separator(this));
    chkExtFlag[0] = Member<QCheckBox>(QStringLiteral("Ignore &Collision Detection"), "chkExtFlag", 0, this);
    chkExtFlag[1] = Member<QCheckBox>(QStringLiteral("&Keep In Same Area"), "chkExtFlag", 1, this);
    for (QCheckBox* box : chkExtFlag) column->addWidget(box);
    for (int i = 0; i < 2; ++i) {
        connect(chkFlag[size_t(i)], &QCheckBox::clicked, this, [this, i] { FlagClicked(i); });
        connect(chkExtFlag[size_t(i)], &QCheckBox::clicked, this, [this, i] { ExtFlagClicked(i); });
    }
    TranslateForm(this);
}

// Read from the controls and not from the defaults, so the description uses the captions as
// TranslateForm left them.
AutoMovementCaptions FrmCharAutoMovement::Captions() const {
    AutoMovementCaptions captions;
    captions.move = chkFlag[0]->text();
    captions.face = chkFlag[1]->text();
    for (size_t k = 0; k < optFlag.size(); ++k) captions.directions[k] = optFlag[k]->text();
    return captions;
}

void FrmCharAutoMovement::start() {
    // The earlier state is kept and put back at the end instead of plain false, so a nested call
    // would not end the outer one's loading.
    const bool wasLoading = std::exchange(loading_, true);
    // Bit 1 is Move and bit 2 is Face, so a value of 3 checks both.
    for (int i = 0; i < 2; ++i) chkFlag[size_t(i)]->setChecked((MovementValue & (1 << i)) != 0);
    UpdateMovementControls();
    // Has to follow UpdateMovementControls, which selects option 0 when neither flag is checked
    // and would overwrite the direction set here.
    optFlag[size_t(DirectionOption(MovementValue))]->setChecked(true);
    for (int i = 0; i < 2; ++i) chkExtFlag[size_t(i)]->setChecked((MovementValue & ExtFlagBit(i)) != 0);
    MovementText = AutoMovementText(MovementValue, Captions());
    loading_ = wasLoading;
}

// A direction needs Move or Face, while the two extra flags need Move itself. What loses its
// ground is reset as well as disabled: after a click that clears the last flag, the direction bits
// and both extra bits leave the value too. During start the same calls change only the controls.
void FrmCharAutoMovement::UpdateMovementControls() {
    const bool move = chkFlag[0]->isChecked();
    const bool moving = move || chkFlag[1]->isChecked();
    for (QRadioButton* option : optFlag) option->setEnabled(moving);
    if (!moving) {
        optFlag[0]->setChecked(true);
        OptionClicked(0);
    }
    for (int i = 0; i < 2; ++i) {
        QCheckBox* box = chkExtFlag[size_t(i)];
        box->setEnabled(move);
        if (!move && box->isChecked()) {
            box->setChecked(false);
            ExtFlagClicked(i);
        }
    }
}

void FrmCharAutoMovement::FlagClicked(int index) {
    UpdateMovementControls();
    // Index 1 has the mask 2: checking Face sets that bit, unchecking it passes 0 under the same
    // mask and so clears it.
    SetBits(chkFlag[size_t(index)]->isChecked() ? 1 << index : 0, 1 << index);
}

// The mask covers all direction bits, so the previous direction goes when the new one is set.
void FrmCharAutoMovement::OptionClicked(int k) { SetBits(DirectionOptionBit(k), AutoMoveDirectionMask); }

void FrmCharAutoMovement::ExtFlagClicked(int index) {
    SetBits(chkExtFlag[size_t(index)]->isChecked() ? ExtFlagBit(index) : 0, ExtFlagBit(index));
}

void FrmCharAutoMovement::SetBits(int32_t bits, int32_t mask) {
    if (loading_) return;
    MovementValue = SetMovementBits(MovementValue, bits, mask);
}

void FrmCharAutoMovement::done(int result) {
    // However the window closes, the text describes the final value.
    start();
    QDialog::done(result);
}

QString EditAutoMovement(int32_t value) {
    MovementValue = value;
    FrmCharAutoMovement form;
    form.start();
    return MovementText;
}

int32_t ShowAutoMovement(int32_t value, QWidget* owner) {
    MovementValue = value;
    FrmCharAutoMovement form(owner);
    form.start();
    form.exec();
    return MovementValue;
}

}  // namespace tk
