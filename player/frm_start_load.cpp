#include "player/frm_start_load.h"

#include "engine/session/builtin_boxes.h"
#include "engine/session/speech.h"
#include "player/frm_start.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QPushButton>

namespace tk {

namespace {

constexpr int SlotLeft = 8;
constexpr int SlotWidth = 200;
constexpr int SlotHeight = 33;

}  // namespace

frmStartLoad::frmStartLoad(StartMenuRun& run) : run_(run) {
    setObjectName(QStringLiteral("frmStartLoad"));
    setWindowTitle(QStringLiteral("Load Saved Game"));
    setFixedSize(SlotWidth + 2 * SlotLeft, SaveSlotCount * (SlotHeight + 4) + 12);
    for (int i = 0; i < SaveSlotCount; ++i) {
        QPushButton* button = new QPushButton(this);
        button->setObjectName(QStringLiteral("buttonSlot%1").arg(i));
        button->setGeometry(SlotLeft, 8 + i * (SlotHeight + 4), SlotWidth, SlotHeight);
        connect(button, &QPushButton::clicked, this, [this, i] { ClickSlot(i); });
        buttonSlot[size_t(i)] = button;
    }
}

frmStartLoad* frmStartLoad::ShowDialog(StartMenuRun& run) {
    frmStartLoad* dialog = new frmStartLoad(run);
    dialog->Load();
    dialog->show();
    return dialog;
}

void frmStartLoad::Load() {
    for (int i = 0; i < SaveSlotCount; ++i) {
        buttonSlot[size_t(i)]->setText(SlotCaption(i));
        buttonSlot[size_t(i)]->setEnabled(QFileInfo(SlotFilePath(i)).isFile());
    }
    if (SpeechEnabled) Speak(QStringLiteral("Load Saved Game"), SpeakAtOnce);
}

void frmStartLoad::ClickSlot(int index) {
    if (index < 0 || index >= SaveSlotCount || !buttonSlot[size_t(index)]->isEnabled()) return;
    if (!SpeechEnabled) ReleaseSpeech();
    StartMenuRun& run = run_;
    Unload();
    StartSessionFromMenu(run, SlotFilePath(index));
}

void frmStartLoad::Unload() {
    if (unloaded_) return;
    unloaded_ = true;
    hide();
    deleteLater();
}

void frmStartLoad::closeEvent(QCloseEvent* event) {
    event->accept();
    if (unloaded_) return;
    Unload();
    frmStart::ShowMenu(run_);
}

}  // namespace tk
