/*
 * Edits one packed ARGB value through a colour button and an opacity slider. The controls hold the
 * working state: Form_Load splits ColorValue between them at the first show, and each change
 * handler packs it again from both. ColorValue therefore changes while the window is open, and
 * Cancel does not put the old value back, so the opener must check the answer of exec() before
 * using it.
 */
#include "editor/shell/color_dialog.h"

#include "editor/project/colors.h"
#include "editor/shell/system_colors.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

namespace tk {

namespace {

// Kept apart from the label because sliderOpacity_Change rebuilds the whole caption from it,
// shortcut mark included.
const QString OpacityText = QStringLiteral("&Opacity:");

}  // namespace

frmColor::frmColor(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmColor"));
    setWindowTitle(QStringLiteral("Color"));
    lblColor = new QLabel(QStringLiteral("&Color:"), this);
    lblColor->setObjectName(QStringLiteral("lblColor"));
    buttonColor = new QPushButton(this);
    buttonColor->setObjectName(QStringLiteral("buttonColor"));
    buttonColor->setMinimumWidth(64);
    lblColor->setBuddy(buttonColor);
    lblOpacity = new QLabel(OpacityText, this);
    lblOpacity->setObjectName(QStringLiteral("lblOpacity"));
    sliderOpacity = new QSlider(Qt::Horizontal, this);
    sliderOpacity->setObjectName(QStringLiteral("sliderOpacity"));
    // This range lets the handlers narrow the slider's value to a byte without loss.
    sliderOpacity->setRange(0, 255);
    lblOpacity->setBuddy(sliderOpacity);
    buttonOK = new QPushButton(QStringLiteral("OK"), this);
    buttonOK->setObjectName(QStringLiteral("buttonOK"));
    buttonOK->setDefault(true);
    buttonCancel = new QPushButton(QStringLiteral("Cancel"), this);
    buttonCancel->setObjectName(QStringLiteral("buttonCancel"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(lblColor, 0, 0);
    grid->addWidget(buttonColor, 0, 1);
    grid->addWidget(lblOpacity, 1, 0);
    grid->addWidget(sliderOpacity, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(buttonOK);
    buttons->addWidget(buttonCancel);
    grid->addLayout(buttons, 2, 0, 1, 2);

    connect(buttonColor, &QPushButton::clicked, this, &frmColor::buttonColor_Click);
    connect(sliderOpacity, &QSlider::valueChanged, this, &frmColor::sliderOpacity_Change);
    connect(buttonOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void frmColor::showEvent(QShowEvent* event) {
    // ColorValue has to be set before the first show. Later show events, such as after minimising,
    // leave the user's choices in the controls.
    if (!loaded_) Form_Load();
    QDialog::showEvent(event);
}

void frmColor::Form_Load() {
    loaded_ = true;
    int32_t color = 0;
    uint8_t opacity = 0;
    ArgbToColor(ColorValue, color, opacity);
    // The button comes before the slider: a change of the slider runs sliderOpacity_Change, which
    // packs ColorValue from the button's colour and would otherwise pick up the old one.
    SetButtonColor(buttonColor, color);
    sliderOpacity->setValue(opacity);
}

void frmColor::buttonColor_Click() {
    CommonDialog.setColor(ButtonColor(buttonColor));
    const int32_t chosen = CommonDialog.ShowSimpleColor(this);
    // Black is 0 and a valid choice; a negative answer means the dialog was cancelled and the
    // button keeps its colour.
    if (chosen >= 0) SetButtonColor(buttonColor, chosen);
    ColorValue = ColorToArgb(ButtonColor(buttonColor), static_cast<uint8_t>(sliderOpacity->value()));
}

void frmColor::sliderOpacity_Change() {
    // Red is 0x0000FF as an editor colour; with the slider at 128 the packed value is 0x80FF0000.
    ColorValue = ColorToArgb(ButtonColor(buttonColor), static_cast<uint8_t>(sliderOpacity->value()));
    lblOpacity->setText(OpacityText + QLatin1Char(' ') + QString::number(sliderOpacity->value()));
}

}  // namespace tk
