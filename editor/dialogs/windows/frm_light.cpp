/*
 * Edits one light on a private copy, light_, so CurrentObject changes only when StoreCopy assigns
 * the copy back. The constructor gives the base form the addresses of the shared fields and
 * handles colour and darkness itself. Fill loads the copy and then the controls, and later edits
 * go straight into light_.
 */
#include "editor/dialogs/windows/frm_light.h"

#include "editor/dialogs/windows/uc_amplitude_graph.h"
#include "editor/map/map_object_engine.h"
#include "editor/map/windows/object_dialogs.h"
#include "editor/project/colors.h"
#include "editor/shell/translate_form.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>

namespace tk {

// The base is constructed before light_, so these are only addresses at this point and nothing may
// be read through them yet.
FrmLight::FrmLight(QWidget* parent)
    : AreaObjectForm(QStringLiteral("frmLight"), QStringLiteral("Light"),
                     {&light_.Name, &light_.Title, &light_.X, &light_.Y, &light_.Z, &light_.On, &light_.Radius,
                      &light_.StartAngle, &light_.EndAngle, &light_.Sharpness, &light_.Amplitudes, &light_.TimeSpan},
                     parent),
      frameColor(new QGroupBox(QStringLiteral("Color"), this)),
      buttonColor(new QPushButton(frameColor)),
      checkDark(new QCheckBox(QStringLiteral("&Dark Light (removes light components)"), frameColor)) {
    frameColor->setObjectName(QStringLiteral("frameColor"));
    buttonColor->setObjectName(QStringLiteral("buttonColor"));
    checkDark->setObjectName(QStringLiteral("checkDark"));
    Arrange(frameColor, "&Color:", buttonColor)->addWidget(checkDark, 1, 0, 1, 2);
    TranslateForm(this);

    connect(buttonColor, &QPushButton::clicked, this, &FrmLight::PickLightColour);
    // clicked fires for the user's clicks but not for setChecked, so Fill can set the box without
    // writing to light_.
    connect(checkDark, &QCheckBox::clicked, this, [this](bool dark) { light_.Dark = dark ? 1 : 0; });
}

void FrmLight::Fill() {
    loading_ = true;
    light_ = CurrentObject.light;
    FillShared();
    // Red sits in the lowest byte: red 255, green 128, blue 0 gives 255 + 128 * 256 = 33023.
    SetButtonColor(light_.Red | light_.Green << 8 | light_.Blue << 16);
    checkDark->setChecked(light_.Dark != 0);
    loading_ = false;
    // The label shows the number and Sharpness the slider's hundredths.
    FadeChanged();
    graph->DrawAmplitudeGraph();
}

void FrmLight::StoreCopy() { CurrentObject.light = light_; }

// Keeps color_ and the button's look in step; light_ is left to the caller.
void FrmLight::SetButtonColor(int32_t color) {
    color_ = color;
    const QColor shown(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
    QPalette palette = buttonColor->palette();
    palette.setColor(QPalette::Button, shown);
    buttonColor->setPalette(palette);
    buttonColor->setAutoFillBackground(true);
    buttonColor->setStyleSheet(QStringLiteral("background-color: %1").arg(shown.name()));
}

void FrmLight::PickLightColour() {
    commonDialog_.setColor(color_);
    const int32_t chosen = commonDialog_.ShowSimpleColor(this);
    if (chosen >= 0) SetButtonColor(chosen);
    // Runs after a negative result too; color_ is then unchanged, so its same colour is written
    // again.
    ColorToRgbBytes(color_, light_.Red, light_.Green, light_.Blue);
}

void RegisterLightDialog() {
    ObjectDialogs::Register(object_kind::Light, RunAreaObjectForm<FrmLight>);
}

}  // namespace tk
