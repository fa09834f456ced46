#pragma once

// "Auto-Movement": edits MovementValue, an actor's automatic movement, one
// click at a time (there is no cancel: the value when the window closes is
// the result), and builds MovementText, its description.

#include "editor/dialogs/movement_rules.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QRadioButton;

namespace tk {

class FrmCharAutoMovement final : public QDialog {
    Q_OBJECT

public:
    explicit FrmCharAutoMovement(QWidget* parent = nullptr);

    // Fills the controls from MovementValue and builds MovementText; does not show the window.
    void start();
    // The captions the description is made of, as the controls show them.
    AutoMovementCaptions Captions() const;

    // 0 "&Move", 1 "&Face".
    std::array<QCheckBox*, 2> chkFlag{};
    // 0 "No &Direction", then the directions of the bits 4 to 131072.
    std::array<QRadioButton*, AutoMoveDirectionCount> optFlag{};
    // 0 "Ignore &Collision Detection", 1 "&Keep In Same Area".
    std::array<QCheckBox*, 2> chkExtFlag{};

    void done(int result) override;

private:
    void UpdateMovementControls();
    void FlagClicked(int index);
    void OptionClicked(int k);
    void ExtFlagClicked(int index);
    void SetBits(int32_t bits, int32_t mask);

    bool loading_ = false;
};

// The description of an auto-movement value, as the dialog builds it
// without showing itself; MovementValue keeps the value afterwards.
QString EditAutoMovement(int32_t value);
// The dialog shown modally over the owner on the value; answers the value
// it was closed with (MovementText then describes it).
int32_t ShowAutoMovement(int32_t value, QWidget* owner);

}  // namespace tk
