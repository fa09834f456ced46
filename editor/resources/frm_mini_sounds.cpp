/*
 * Edits the entries of Sounds in place, one selected record at a time. FillRecord puts the record
 * into the controls and queues DrawSelected, which paints the waveform while events keep running.
 * Handlers fetch their record through EditedSound, whose pointer is good only as long as the
 * Sounds vector is unchanged. waveIndex_ remembers which sound is drawn and has to be reset
 * whenever that index may stand for other data. drawing_ is shared with the running drawing, so it
 * can be told to stop after the panel has gone.
 */
#include "editor/resources/frm_mini_sounds.h"

#include "editor/resources/main_resource_windows.h"
#include "editor/resources/module/audio_actions.h"
#include "editor/resources/module/graphic_actions.h"
#include "editor/shell/mdi_main.h"
#include "editor/shell/translate_form.h"
#include "editor/shell/validation.h"
#include "engine/model/resources.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace tk {

namespace {
constexpr int32_t MostOverlapping = 65535;
constexpr int SoundBoxWidth = 320;
constexpr int SoundBoxHeight = 96;
}  // namespace

void SoundBox::mouseReleaseEvent(QMouseEvent* event) { emit released(event->button()); }

// The base is initialised before services_, so it reads the clipboard callback before services is
// moved from.
frmMiniSounds::frmMiniSounds(Services services, QWidget* parent)
    : ResourcePanelFrame(std::make_unique<SoundRecords>(), services.clearObjectClipboard, parent),
      services_(std::move(services)) {
    setObjectName(QStringLiteral("frmMiniSounds"));
    setWindowTitle(QStringLiteral("Sounds and Music"));
    std::vector<QWidget*> shown;
    auto* page = new QVBoxLayout(this);

    frameGeneral = Named(new QGroupBox(QStringLiteral("General"), this), "frameGeneral");
    auto* general = new QVBoxLayout(frameGeneral);
    general->addLayout(NameBoxesLayout(shown));
    auto* overlapLabel = new QLabel(QStringLiteral("&Maximum Overlapping:"), frameGeneral);
    txtboxSimultaneous = Named(new QLineEdit(frameGeneral), "txtboxSimultaneous");
    overlapLabel->setBuddy(txtboxSimultaneous);
    general->addWidget(overlapLabel);
    general->addWidget(txtboxSimultaneous);
    // textEdited reports typing but not setText, so filling the box does not come here. Typing
    // only marks the change; the number is stored by ValidateOverlap when editing finishes.
    connect(txtboxSimultaneous, &QLineEdit::textEdited, this, [this] {
        if (!Filling() && EditedSound()) SetDirty(true);
    });
    connect(txtboxSimultaneous, &QLineEdit::editingFinished, this, &frmMiniSounds::ValidateOverlap);
    page->addWidget(frameGeneral);

    frameAuditory = Named(new QGroupBox(QStringLiteral("Auditory"), this), "frameAuditory");
    auto* auditory = new QVBoxLayout(frameAuditory);
    for (int32_t i = 0; i < 2; ++i) {
        optType[size_t(i)] =
            Named(new QRadioButton(i == 0 ? QStringLiteral("Sound Effect") : QStringLiteral("Music"), frameAuditory),
                  "optType", i);
        auditory->addWidget(optType[size_t(i)]);
        connect(optType[size_t(i)], &QRadioButton::clicked, this, [this, i] { TypeClicked(i); });
    }
    auto* soundLabel = new QLabel(QStringLiteral("&Sound:"), frameAuditory);
    picSound = Named(new SoundBox(frameAuditory), "picSound");
    picSound->setFixedSize(SoundBoxWidth, SoundBoxHeight);
    picSound->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    picSound->setStyleSheet(QStringLiteral("background: black"));
    soundLabel->setBuddy(picSound);
    auditory->addWidget(soundLabel);
    auditory->addWidget(picSound);
    connect(picSound, &SoundBox::released, this, &frmMiniSounds::SoundReleased);
    page->addWidget(frameAuditory);
    page->addStretch(1);
    TranslateForm(this);
    // Must come last, since it touches the widgets made above. Inside the constructor the call
    // resolves to this class's Reload.
    Reload();
}

// The drawing holds its own share of this state, so it can still read the zero when the panel no
// longer exists.
frmMiniSounds::~frmMiniSounds() { *drawing_ = 0; }

Panel* frmMiniSounds::Make(mdiMain& main, QWidget* parent) {
    Services services;
    services.windows = std::make_unique<MainResourceWindows>(main);
    services.clearObjectClipboard = [&main] { main.ClearObjectClipboard(); };
    return new frmMiniSounds(std::move(services), parent);
}

Sound* frmMiniSounds::EditedSound() {
    const int32_t index = Selected();
    return index >= 0 && size_t(index) < Sounds.size() ? &Sounds[size_t(index)] : nullptr;
}

void frmMiniSounds::FillRecord(int32_t index) {
    const Sound& sound = Sounds.at(size_t(index));
    txtboxSimultaneous->setText(QString::number(sound.MaxOverlap));
    const bool effect = sound.Kind == SoundSample;
    // A kind above SoundStream cannot become an effect: its "Sound Effect" button is disabled and
    // "Music" is checked.
    optType[0]->setEnabled(sound.Kind <= SoundStream);
    optType[effect ? 0 : 1]->setChecked(true);
    LockOverlap(!effect);
    // Drawn once the filling is done, so the drawing's events see a whole panel.
    QTimer::singleShot(0, this, &frmMiniSounds::DrawSelected);
}

void frmMiniSounds::Reload() {
    // After a reload an index may mean another sound, so the remembered one is dropped.
    waveIndex_ = -1;
    ResourcePanelFrame::Reload();
    const bool any = !Sounds.empty();
    frameGeneral->setVisible(any);
    frameAuditory->setVisible(any);
    buttonRemove->setEnabled(any);
    buttonExport->setEnabled(any);
}

void frmMiniSounds::DrawSelected() {
    const int32_t index = Selected();
    // Several queued calls for one sound draw it once.
    if (index < 0 || index == waveIndex_ || !EditedSound()) return;
    // Set before drawing, because the callback below processes events and may lead back here; the
    // same index then returns above.
    waveIndex_ = index;
    // A copy, because events handled during the drawing may change or remove the sound.
    const Bytes data = EditedSound()->Data;
    picSound->clear();
    // The panel may be closed while the drawing hands events on.
    const std::shared_ptr<WaveformState> drawing = drawing_;
    const QPointer<frmMiniSounds> self(this);
    const QImage picture = DrawWaveform(data, *drawing, SoundBoxWidth, SoundBoxHeight, [self, drawing](const QImage& sofar) {
        if (!self) {
            *drawing = 0;
            return;
        }
        self->picSound->setPixmap(QPixmap::fromImage(sofar));
        QCoreApplication::processEvents();
    });
    // self is tested first, since waveIndex_ and picSound belong to a panel that may be gone. The
    // index test keeps a drawing that finishes late from covering the waveform of a sound selected
    // meanwhile.
    if (self && !picture.isNull() && waveIndex_ == index) picSound->setPixmap(QPixmap::fromImage(picture));
}

void frmMiniSounds::LockOverlap(bool locked) {
    txtboxSimultaneous->setReadOnly(locked);
    txtboxSimultaneous->setBackgroundRole(locked ? QPalette::Button : QPalette::Base);
    txtboxSimultaneous->setAutoFillBackground(true);
}

void frmMiniSounds::TypeClicked(int32_t type) {
    Sound* sound = EditedSound();
    if (!sound || Filling()) return;
    // Tracker music, MIDI and WMA keep their kind: only their loader plays them.
    if (type == 0 || sound->Kind <= SoundStream) sound->Kind = uint8_t(type);
    // Both follow the stored kind, not the button. A MIDI sound clicked as "Music" keeps its kind
    // and gets Loop 1 and Positional 0.
    sound->Loop = sound->Kind > SoundSample ? 1 : 0;
    sound->Positional = sound->Kind == SoundSample ? 1 : 0;
    // setText raises neither textEdited nor editingFinished, so the record is set alongside the
    // box.
    if (type == 1) {
        txtboxSimultaneous->setText(QStringLiteral("1"));
        sound->MaxOverlap = 1;
    }
    LockOverlap(type == 1);
    SetDirty(true);
}

void frmMiniSounds::ValidateOverlap() {
    Sound* sound = EditedSound();
    if (!sound || Filling()) return;
    ValidateLongBox(true, txtboxSimultaneous, sound->MaxOverlap, 1, MostOverlapping);
}

// When saving starts with the cursor still in the box, editingFinished may not have fired yet, so
// the typed number is taken over here.
void frmMiniSounds::BeforeSave() { ValidateOverlap(); }

void frmMiniSounds::SoundReleased(Qt::MouseButton button) {
    Sound* sound = EditedSound();
    if (!sound) return;
    const int32_t action = button == Qt::LeftButton ? resource_action::Default : resource_action::Popup;
    if (!DoAudioAction(*services_.windows, action, sound->Data, sound->Kind, 0)) return;
    // Fetched again because the action can run windows, during which the list may change and leave
    // the old pointer dangling.
    sound = EditedSound();
    if (!sound) return;
    // The action may have replaced the data and the kind, so the fields that depend on them are
    // derived anew.
    sound->Loop = sound->Kind > SoundSample ? 1 : 0;
    sound->Positional = sound->Kind == SoundSample ? 1 : 0;
    if (sound->Kind != SoundSample) sound->MaxOverlap = 1;
    sound->NoData = sound->Data.empty();
    SetDirty(true);
    // The index is the same but the data may be new; without the reset DrawSelected would keep the
    // old waveform.
    waveIndex_ = -1;
    ShowSelected();
}

QString frmMiniSounds::ExportFilters() const { return QStringLiteral("Qel sound (*.qso)|*.qso"); }

}  // namespace tk
