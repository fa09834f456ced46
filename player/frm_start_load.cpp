/*
 * Builds a column of save-slot buttons, enables the ones whose file exists, and turns a click or
 * Return into a play session. ShowDialog constructs, loads and shows the window. A slot press ends
 * in ClickSlot, which unloads the dialog before it starts the session, while a close by the user
 * ends in closeEvent, which brings the start menu back. Both ways go through Unload, where
 * unloaded_ makes sure the window is torn down only once.
 */
#include "player/frm_start_load.h"

#include "engine/session/builtin_boxes.h"
#include "engine/session/speech.h"
#include "player/frm_start.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QKeyEvent>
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
    // The last button ends at 37 * SaveSlotCount + 4, so the 12 leaves 8 pixels below it, as above
    // the first.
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
    // The keys start on the first slot that can be played.
    for (QPushButton* button : buttonSlot) {
        if (!button->isEnabled()) continue;
        button->setFocus();
        break;
    }
    if (SpeechEnabled) Speak(QStringLiteral("Load Saved Game"), SpeakAtOnce);
}

void frmStartLoad::ClickSlot(int index) {
    if (index < 0 || index >= SaveSlotCount || !buttonSlot[size_t(index)]->isEnabled()) return;
    if (!SpeechEnabled) ReleaseSpeech();
    // Taken before Unload because the session needs the run, not the dialog; StartSessionFromMenu
    // expects its caller to have unloaded itself.
    StartMenuRun& run = run_;
    Unload();
    StartSessionFromMenu(run, SlotFilePath(index));
}

void frmStartLoad::Unload() {
    if (unloaded_) return;
    unloaded_ = true;
    hide();
    // Unload runs inside a button's signal or a window event, so deletion waits for the event loop
    // and those handlers can still return through live objects.
    deleteLater();
}

// Escape is the user's close; Return and Enter press the slot that has the
// focus, as a click does.
void frmStartLoad::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Escape) {
        close();
        return;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        for (int i = 0; i < SaveSlotCount; ++i) {
            if (buttonSlot[size_t(i)] != focusWidget()) continue;
            ClickSlot(i);
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void frmStartLoad::closeEvent(QCloseEvent* event) {
    event->accept();
    if (unloaded_) return;
    Unload();
    frmStart::ShowMenu(run_);
}

}  // namespace tk
