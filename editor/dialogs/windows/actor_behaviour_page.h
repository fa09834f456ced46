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

    QGroupBox* frameAction;
    QGroupBox* frameTurret;
    QGroupBox* frameDriving;
    QGroupBox* frameTileBased;
    QGroupBox* frameBehaviourGeneral;

    QSlider* sliderSpeed;
    QSlider* sliderTurn;
    QSlider* sliderFOV;
    QLineEdit* txtboxRange;
    QLabel* labelRise;
    QSlider* sliderRise;
    QLabel* labelFall;
    QSlider* sliderFall;

    QComboBox* listTurnDirection;
    QCheckBox* checkManual;
    QCheckBox* checkAuto;
    QSlider* sliderRange;

    std::array<QCheckBox*, DrivingKindCount> checkType{};
    QLineEdit* txtboxGas;
    QComboBox* listKeys;
    std::array<QCheckBox*, 5> checkExit{};
    QSlider* sliderAcceleration;
    QSlider* sliderMinVelocity;

    QLabel* labelAutoMovement;
    QPushButton* buttonAutoMovementStyle;
    std::array<QCheckBox*, 2> checkAI{};
    QLabel* labelWeaponInterval;
    QSlider* sliderAIWeaponInterval;

    QCheckBox* checkCursorObstruct;
    QComboBox* listTeams;
    QComboBox* listActionIconsAlive;
    QComboBox* listActionIconsDead;
    QComboBox* listInterfaces;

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
