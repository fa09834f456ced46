#pragma once

// The actor dialog's appearance: a sprite list and colour button per body
// part, the drawing flags, opacity, glow and magnification, and the attached
// effect. Its frames are children of the general page, for the dialog to
// place; every control writes CurrentObject's actor directly.

#include "editor/dialogs/windows/actor_dialog_state.h"

#include <QObject>

#include <array>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QWidget;

namespace tk {

class ucAngle;

class ActorAppearancePage final : public QObject {
    Q_OBJECT

public:
    // dial: the dialog's direction dial, whose snap step the body sets.
    ActorAppearancePage(ActorDialogState& state, QWidget* generalPage, ucAngle* dial);

    // The sprite lists, lighting, the attached effect's controls, the colour
    // buttons with the opacity and glow, the dial and the flips.
    void FillAppearance();
    void FillShadow();
    // "Invisible", "Initially Invincible", "Solid" and "Initially Existent".
    void FillFlags();
    void FillMagnification();
    // The effect list's enabling, as its click applies it.
    void ApplyEffectEnabling();

    QGroupBox* frameSprite = nullptr;
    QGroupBox* frameGeneral = nullptr;
    QGroupBox* frameAttachedEffect = nullptr;

    // Parts 9 (arms) and 10 (sleeves) have no row.
    std::array<QComboBox*, SpritePartCount> listTexture{};
    std::array<QPushButton*, SpritePartCount> buttonColor{};

    QCheckBox* checkFace = nullptr;
    QCheckBox* checkFlipH = nullptr;
    QCheckBox* checkFlipV = nullptr;
    QCheckBox* checkShadow = nullptr;
    QCheckBox* checkNoDraw = nullptr;
    QCheckBox* checkNoRect = nullptr;
    QCheckBox* checkExistent = nullptr;
    QCheckBox* checkBlock = nullptr;
    QSlider* sliderOpacity = nullptr;
    QPushButton* buttonSpecular = nullptr;
    QLineEdit* txtboxWidth = nullptr;
    QLineEdit* txtboxHeight = nullptr;
    QLineEdit* txtboxDepth = nullptr;

    QComboBox* listEffects = nullptr;
    QLabel* labelEffectColor = nullptr;
    QPushButton* buttonEffectColor = nullptr;
    QSlider* sliderEffectOpacity = nullptr;
    QLabel* labelEffectSpecular = nullptr;
    QPushButton* buttonEffectSpecular = nullptr;
    QCheckBox* checkEffectShadow = nullptr;
    QPushButton* buttonEffectShadowColor = nullptr;
    QSlider* sliderEffectShadowOpacity = nullptr;
    QLabel* labelEffectShadowSpecular = nullptr;
    QPushButton* buttonEffectShadowSpecular = nullptr;

    // A button's colour (a 24-bit colour, red in the low byte).
    static int32_t ColorOf(const QPushButton* button);

private:
    void BuildSprite(QWidget* page);
    void BuildGeneral(QWidget* page);
    void BuildEffect(QWidget* page);
    void Connect();
    void FillSpritePartList(int32_t part);
    void listTexture_Click(int32_t part);
    void buttonColor_Click(int32_t part);
    void StoreSpriteColors();
    void listEffects_Click();
    // The colour choice on a button: true when a colour was chosen.
    bool ChooseColor(QPushButton* button);
    static void SetColor(QPushButton* button, int32_t color);
    EffectInstance& Effect();

    ActorDialogState& state_;
    ucAngle* dial_;
};

}  // namespace tk
