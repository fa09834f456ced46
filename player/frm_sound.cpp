#include "player/frm_sound.h"

#include "player/option_dialog.h"

#include "engine/session/audio_backend.h"
#include "engine/session/user_settings.h"

#include <QCheckBox>
#include <QGridLayout>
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
    grid->addLayout(OptionButtonRow(this, buttonOK, buttonCancel, std::move(closed)), 2, 0, 1, 2);

    connect(buttonOK, &QPushButton::clicked, this, &frmSound::buttonOK_Click);
    Load();
}

void frmSound::Load() {
    checkEnable->setChecked(SoundEnabled);
    sliderVolume->setValue(SoundVolume);
    SpeakDialogTitle(this);
}

void frmSound::buttonOK_Click() {
    SoundEnabled = checkEnable->isChecked();
    SoundVolume = sliderVolume->value();
    WriteSoundSettings();
    accept();
}

}  // namespace tk
