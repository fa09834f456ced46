/*
 * Lets the user edit the drawing detail switches and the text interval. Load copies the global
 * settings into the widgets, and buttonOK_Click copies them back and has them written out. Until
 * then, moving the slider changes only the label.
 */
#include "player/frm_detail.h"

#include "player/option_dialog.h"

#include "engine/render/map_drawing.h"
#include "engine/session/user_settings.h"
#include "engine/world/frame_update.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace tk {

frmDetail::frmDetail(std::function<void()> closed, QWidget* parent)
    : QDialog(parent),
      checkTranslucent(new QCheckBox(QStringLiteral("Render translucent and transparent effects."), this)),
      checkShade(new QCheckBox(QStringLiteral("Render shading (smoother lighting, dials and text)."), this)),
      checkSpecular(new QCheckBox(QStringLiteral("Render high-light effects (object flashing, etc...)."), this)),
      sliderTextInterval(new QSlider(Qt::Horizontal, this)),
      txtInfo(new QLabel(this)),
      buttonOK(new QPushButton(QStringLiteral("&OK"), this)),
      buttonCancel(new QPushButton(QStringLiteral("&Cancel"), this)) {
    setObjectName(QStringLiteral("frmDetail"));
    setWindowTitle(QStringLiteral("Detail Options"));
    // The slider clamps what Load gives it: a TextInterval of 80 would show as 50, and OK would
    // then store 50.
    sliderTextInterval->setRange(1, 50);
    auto* column = new QVBoxLayout(this);
    column->addWidget(checkTranslucent);
    column->addWidget(checkShade);
    column->addWidget(checkSpecular);
    column->addWidget(sliderTextInterval);
    column->addWidget(txtInfo);
    column->addLayout(OptionButtonRow(this, buttonOK, buttonCancel, std::move(closed)));

    // valueChanged follows the slider while it is dragged as well.
    connect(sliderTextInterval, &QSlider::valueChanged, this, &frmDetail::sliderTextInterval_Change);
    connect(buttonOK, &QPushButton::clicked, this, &frmDetail::buttonOK_Click);
    Load();
}

void frmDetail::Load() {
    checkTranslucent->setChecked(DetailTranslucent);
    checkShade->setChecked(DetailShade);
    checkSpecular->setChecked(DetailSpecular);
    sliderTextInterval->setValue(TextInterval);
    // Called directly because setValue signals only a change. The slider already stands at 1 after
    // setRange, so an interval of 1 would otherwise leave the label empty.
    sliderTextInterval_Change();
    SpeakDialogTitle(this);
}

void frmDetail::sliderTextInterval_Change() {
    txtInfo->setText(QStringLiteral("Text Interval : %1ms per character").arg(sliderTextInterval->value()));
}

void frmDetail::buttonOK_Click() {
    DetailTranslucent = checkTranslucent->isChecked();
    DetailShade = checkShade->isChecked();
    DetailSpecular = checkSpecular->isChecked();
    // The globals are updated before WriteDetailSettings, which is passed no values of its own.
    TextInterval = sliderTextInterval->value();
    WriteDetailSettings();
    accept();
}

}  // namespace tk
