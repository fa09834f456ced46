#pragma once

// The actor dialog's behaviour settings: how the actor moves and sees, acts
// as a turret or camera, drives as a vehicle, moves on its own or by its AI,
// and its team, action icons, interface and cursor setting. Its frames are
// children of the page the dialog gives, for the dialog to place; every
// control writes CurrentObject's actor directly.

#include "editor/dialogs/actor_behaviour_rules.h"
#include "editor/dialogs/windows/actor_dialog_state.h"

#include <QObject>

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QWidget;

namespace tk {

class ActorBehaviourPage final : public QObject {
    Q_OBJECT

public:
    ActorBehaviourPage(ActorDialogState& state, QWidget* generalPage, QWidget* behaviourPage);

    // Fills the controls from the edited actor (the dialog sets the loading
    // flag around it).
    void Fill();
    // The driving kinds' and AI boxes' enabling rules, as their clicks apply them.
    void ApplyEnablingRules();

    QGroupBox* frameAction = nullptr;
    QGroupBox* frameTurret = nullptr;
    QGroupBox* frameDriving = nullptr;
    QGroupBox* frameTileBased = nullptr;
    QGroupBox* frameBehaviourGeneral = nullptr;

    QSlider* sliderSpeed = nullptr;
    QSlider* sliderTurn = nullptr;
    QSlider* sliderFOV = nullptr;
    QLineEdit* txtboxRange = nullptr;
    QLabel* labelRise = nullptr;
    QSlider* sliderRise = nullptr;
    QLabel* labelFall = nullptr;
    QSlider* sliderFall = nullptr;

    QComboBox* listTurnDirection = nullptr;
    QCheckBox* checkManual = nullptr;
    QCheckBox* checkAuto = nullptr;
    QSlider* sliderRange = nullptr;

    std::array<QCheckBox*, DrivingKindCount> checkType{};
    QLineEdit* txtboxGas = nullptr;
    QComboBox* listKeys = nullptr;
    std::array<QCheckBox*, 5> checkExit{};
    QSlider* sliderAcceleration = nullptr;
    QSlider* sliderMinVelocity = nullptr;

    QLabel* labelAutoMovement = nullptr;
    QPushButton* buttonAutoMovementStyle = nullptr;
    std::array<QCheckBox*, 2> checkAI{};
    QLabel* labelWeaponInterval = nullptr;
    QSlider* sliderAIWeaponInterval = nullptr;

    QCheckBox* checkCursorObstruct = nullptr;
    QComboBox* listTeams = nullptr;
    QComboBox* listActionIconsAlive = nullptr;
    QComboBox* listActionIconsDead = nullptr;
    QComboBox* listInterfaces = nullptr;

private:
    void BuildAction(QWidget* page);
    void BuildTurret(QWidget* page);
    void BuildDriving(QWidget* page);
    void BuildTileBased(QWidget* page);
    void BuildGeneral(QWidget* page);
    void Connect();
    void ConnectSliders();
    void FillLists();
    void KindClicked();
    void AiClicked();
    void EditAutoMovementClicked();

    ActorDialogState& state_;
};

}  // namespace tk
