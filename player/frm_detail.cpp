#include "player/frm_detail.h"

#include "engine/render/map_drawing.h"
#include "engine/session/speech.h"
#include "engine/session/user_settings.h"
#include "engine/world/frame_update.h"

#include <QCheckBox>
#include <QHBoxLayout>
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
    sliderTextInterval->setRange(1, 50);
    auto* column = new QVBoxLayout(this);
    column->addWidget(checkTranslucent);
    column->addWidget(checkShade);
    column->addWidget(checkSpecular);
    column->addWidget(sliderTextInterval);
    column->addWidget(txtInfo);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(buttonOK);
    buttons->addWidget(buttonCancel);
    column->addLayout(buttons);
    buttonOK->setDefault(true);

    // valueChanged follows the slider while it is dragged as well.
    connect(sliderTextInterval, &QSlider::valueChanged, this, &frmDetail::sliderTextInterval_Change);
    connect(buttonOK, &QPushButton::clicked, this, &frmDetail::buttonOK_Click);
    connect(buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
    if (closed) connect(this, &QDialog::finished, this, [closed = std::move(closed)] { closed(); });
    Load();
}

void frmDetail::Load() {
    checkTranslucent->setChecked(DetailTranslucent);
    checkShade->setChecked(DetailShade);
    checkSpecular->setChecked(DetailSpecular);
    sliderTextInterval->setValue(TextInterval);
    sliderTextInterval_Change();
    if (SpeechEnabled) Speak(QStringLiteral("Detail Options"), SpeakAtOnce);
}

void frmDetail::sliderTextInterval_Change() {
    txtInfo->setText(QStringLiteral("Text Interval : %1ms per character").arg(sliderTextInterval->value()));
}

void frmDetail::buttonOK_Click() {
    DetailTranslucent = checkTranslucent->isChecked();
    DetailShade = checkShade->isChecked();
    DetailSpecular = checkSpecular->isChecked();
    TextInterval = sliderTextInterval->value();
    WriteDetailSettings();
    accept();
}

}  // namespace tk
