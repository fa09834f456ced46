#include "player/frm_sound.h"

#include "engine/session/audio_backend.h"
#include "engine/session/speech.h"
#include "engine/session/user_settings.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

namespace tk {

frmSound::frmSound(std::function<void()> closed, QWidget* parent)
    : QDialog(parent),
      checkEnable(new QCheckBox(QStringLiteral("Enable Sound Effects and Music"), this)),
      sliderVolume(new QSlider(Qt::Horizontal, this)),
      buttonOK(new QPushButton(QStringLiteral("&OK"), this)),
      buttonCancel(new QPushButton(QStringLiteral("&Cancel"), this)) {
    setObjectName(QStringLiteral("frmSound"));
    setWindowTitle(QStringLiteral("Sound Options"));
    sliderVolume->setRange(0, 100);
    auto* grid = new QGridLayout(this);
    grid->addWidget(checkEnable, 0, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Volume :"), this), 1, 0);
    grid->addWidget(sliderVolume, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(buttonOK);
    buttons->addWidget(buttonCancel);
    grid->addLayout(buttons, 2, 0, 1, 2);
    buttonOK->setDefault(true);

    connect(buttonOK, &QPushButton::clicked, this, &frmSound::buttonOK_Click);
    connect(buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
    if (closed) connect(this, &QDialog::finished, this, [closed = std::move(closed)] { closed(); });
    Load();
}

void frmSound::Load() {
    checkEnable->setChecked(SoundEnabled);
    sliderVolume->setValue(SoundVolume);
    if (SpeechEnabled) Speak(QStringLiteral("Sound Options"), SpeakAtOnce);
}

void frmSound::buttonOK_Click() {
    SoundEnabled = checkEnable->isChecked();
    SoundVolume = sliderVolume->value();
    WriteSoundSettings();
    accept();
}

}  // namespace tk
