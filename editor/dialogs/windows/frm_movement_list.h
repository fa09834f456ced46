#pragma once

// "Movement": edits MovementList, a script's list of movement steps and
// delays. Each list entry keeps its step in its item data; the last entry is
// empty, the place where new steps go in front of the selected one. OK
// replaces the list with the steps shown; Cancel leaves it.

#include "editor/dialogs/movement_rules.h"

#include <QDialog>

#include <array>
#include <cstdint>

class QListWidget;
class QPushButton;
class QRadioButton;

namespace tk {

class ucTime;

class FrmCharMove final : public QDialog {
    Q_OBJECT

public:
    explicit FrmCharMove(QWidget* parent = nullptr);

    QPushButton* buttonMoveDelay;
    QPushButton* buttonRemove;
    QPushButton* buttonOK;
    QPushButton* buttonCancel;
    // The direction of bit 2^(index + 2): "&Left" to "Away from Player(s)".
    std::array<QPushButton*, 16> buttonMove{};
    // 0 "Move and Face", 1 "Move", 2 "Face".
    std::array<QRadioButton*, 3> optAction{};
    QListWidget* listMovements;
    ucTime* txtboxMoveDelay;

private:
    void FillList();
    void InsertStep(int32_t entry);
    void Remove();
    void StoreList();
    int Action() const;

    // The auto-movement dialog's captions, translated, that describe the moves.
    AutoMovementCaptions captions_;
};

// The dialog shown modally over the owner on MovementList; false when cancelled.
bool EditMovementList(QWidget* owner);

}  // namespace tk
