/*
 * Shows the speech settings in a dialog and stores them when OK is pressed. The constructor builds
 * the controls and calls Load, which copies the shared settings into them and lists the installed
 * voices; buttonOK_Click copies the controls back, writes the settings and closes. Nothing is
 * stored in between, so leaving the dialog another way needs no undoing.
 */
#include "player/frm_voice.h"

#include "player/option_dialog.h"

#include "engine/session/speech.h"
#include "engine/session/user_settings.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>

namespace tk {

frmVoice::frmVoice(std::function<void()> closed, QWidget* parent)
    : QDialog(parent),
      checkEnable(new QCheckBox(QStringLiteral("Enable Voice"), this)),
      listVoices(new QListWidget(this)),
      sliderRate(new QSlider(Qt::Horizontal, this)),
      sliderVolume(new QSlider(Qt::Horizontal, this)),
      buttonOK(new QPushButton(QStringLiteral("&OK"), this)),
      buttonCancel(new QPushButton(QStringLiteral("&Cancel"), this)) {
    setObjectName(QStringLiteral("frmVoice"));
    setWindowTitle(QStringLiteral("Voice Options"));
    sliderRate->setRange(-10, 10);
    sliderVolume->setRange(0, 100);
    auto* grid = new QGridLayout(this);
    grid->addWidget(checkEnable, 0, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Voice :"), this), 1, 0);
    grid->addWidget(listVoices, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Speed :"), this), 2, 0);
    grid->addWidget(sliderRate, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Volume :"), this), 3, 0);
    grid->addWidget(sliderVolume, 3, 1);
    grid->addLayout(OptionButtonRow(this, buttonOK, buttonCancel, std::move(closed)), 4, 0, 1, 2);

    connect(buttonOK, &QPushButton::clicked, this, &frmVoice::buttonOK_Click);
    Load();
}

void frmVoice::Load() {
    checkEnable->setChecked(SpeechEnabled);
    const int32_t voices = ListVoices();
    for (int32_t i = 0; i < voices; ++i) listVoices->addItem(VoiceDescription(i));
    // Rows follow the voice numbers, so the row is the index. With 2 voices a saved index of 5
    // falls back to row 0; with none, no row is selected.
    if (voices > 0) listVoices->setCurrentRow(VoiceIndex >= 0 && VoiceIndex < voices ? VoiceIndex : 0);
    // The slider holds the value within its range: a saved rate of 15 shows as 10, and OK then
    // stores 10.
    sliderRate->setValue(VoiceRate);
    sliderVolume->setValue(VoiceVolume);
    SpeakDialogTitle(this);
}

void frmVoice::buttonOK_Click() {
    SpeechEnabled = checkEnable->isChecked();
    // Without an installed voice the index stays as it was.
    if (listVoices->currentRow() >= 0) VoiceIndex = listVoices->currentRow();
    VoiceRate = sliderRate->value();
    VoiceVolume = sliderVolume->value();
    WriteVoiceSettings();
    accept();
}

}  // namespace tk
