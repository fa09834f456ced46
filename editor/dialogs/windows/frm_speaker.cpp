/*
 * Edits a speaker in speaker_, a copy of CurrentObject.speaker, on top of the shared area form,
 * and lets the user hear the chosen sound. Choosing a sound or focusing the list loads a sample
 * and plays it; losing focus, closing or destroying the form stops and frees it. previewSample_
 * holds that one sample, 0 for none, and the functions in SpeakerPreviewAudio do the loading and
 * playing.
 */
#include "editor/dialogs/windows/frm_speaker.h"

#include "editor/dialogs/windows/uc_amplitude_graph.h"
#include "editor/map/map_object_engine.h"
#include "editor/map/windows/object_dialogs.h"
#include "editor/project/resource_list_fillers.h"
#include "editor/shell/combo_list_sink.h"
#include "editor/shell/translate_form.h"
#include "engine/base/conversions.h"
#include "engine/base/globals_group.h"
#include "engine/model/resources.h"
#include "engine/session/audio_backend.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>

namespace tk {

namespace {

// The device is asked for at each call, so the functions can be called when there is none: load
// then returns 0, as for empty data, and the others do nothing.
SoundPreviewAudio DeviceAudio() {
    SoundPreviewAudio a;
    a.load = [](const Bytes& data) -> uint32_t {
        audio::Device* device = AudioDevice();
        return device && !data.empty() ? device->LoadSample(data.data(), data.size(), 1, 0) : 0;
    };
    a.play = [](uint32_t sample) {
        if (audio::Device* device = AudioDevice())
            PlayChannel(static_cast<int32_t>(device->SampleGetChannel(sample)), true);
    };
    a.stop = [](uint32_t sample) {
        if (audio::Device* device = AudioDevice()) device->SampleStop(sample);
    };
    a.free = [](uint32_t sample) {
        if (audio::Device* device = AudioDevice()) device->Free(sample);
    };
    return a;
}

}  // namespace

// One list serves both to define the globals and to reset them, so a global added here gets both.
#define TK_SPEAKER_PREVIEW_GLOBALS(X) X(SpeakerPreviewAudio, DeviceAudio())
TK_SPEAKER_PREVIEW_GLOBALS(TK_DEFINE_GLOBAL)
void SpeakerPreviewGlobals::Reset() { TK_SPEAKER_PREVIEW_GLOBALS(TK_RESET_GLOBAL) }

// The base form gets pointers into speaker_, which stay valid because Fill assigns to that object
// in place.
FrmSpeaker::FrmSpeaker(QWidget* parent)
    : AreaObjectForm(QStringLiteral("frmSpeaker"), QStringLiteral("Speaker"),
                     {&speaker_.Name, &speaker_.Title, &speaker_.X, &speaker_.Y, &speaker_.Z, &speaker_.On,
                      &speaker_.Radius, &speaker_.StartAngle, &speaker_.EndAngle, &speaker_.Sharpness,
                      &speaker_.Amplitudes, &speaker_.TimeSpan},
                     parent),
      frameSound(new QGroupBox(QStringLiteral("Sound"), this)),
      listSound(new QComboBox(frameSound)) {
    frameSound->setObjectName(QStringLiteral("frameSound"));
    listSound->setObjectName(QStringLiteral("listSound"));
    Arrange(frameSound, "Sound:", listSound);
    TranslateForm(this);

    listSound->installEventFilter(this);
    connect(listSound, &QComboBox::currentIndexChanged, this, &FrmSpeaker::SoundChosen);
    connect(this, &QDialog::finished, this, &FrmSpeaker::StopSoundPreview);
}

FrmSpeaker::~FrmSpeaker() { StopSoundPreview(); }

void FrmSpeaker::Fill() {
    loading_ = true;
    // Copied before FillShared, so that the shared fields are filled from this object and not from
    // the former contents.
    speaker_ = CurrentObject.speaker;
    FillShared();
    ComboListSink sink(listSound);
    FillSoundList(sink, speaker_.SoundIndex, true);
    loading_ = false;
    graph->DrawAmplitudeGraph();
}

void FrmSpeaker::StoreCopy() { CurrentObject.speaker = speaker_; }

bool FrmSpeaker::eventFilter(QObject* watched, QEvent* event) {
    if (watched == listSound) {
        if (event->type() == QEvent::FocusIn) PlaySoundPreview();
        else if (event->type() == QEvent::FocusOut) StopSoundPreview();
    }
    return AreaObjectForm::eventFilter(watched, event);
}

void FrmSpeaker::SoundChosen() {
    if (listSound->currentIndex() < 0) return;
    PlaySoundPreview();
    speaker_.SoundIndex = listSound->currentData().toInt();
    const int32_t index = speaker_.SoundIndex;
    if (index >= 0 && size_t(index) < Sounds.size()) CopyUniqueId(speaker_.SoundId, Sounds[size_t(index)].Id);
}

// The old sample is stopped first, since previewSample_ has room for one and the former would
// never be freed. A load result of 0 means there is nothing to play. The new sample is noted
// before it plays, so StopSoundPreview frees it even without a play function.
void FrmSpeaker::PlaySoundPreview() {
    if (!SoundEnabled) return;
    StopSoundPreview();
    const int32_t index = listSound->currentData().toInt();
    if (index < 0 || size_t(index) >= Sounds.size() || !SpeakerPreviewAudio.load) return;
    const uint32_t sample = SpeakerPreviewAudio.load(Sounds[size_t(index)].Data);
    if (sample == 0) return;
    previewSample_ = sample;
    if (SpeakerPreviewAudio.play) SpeakerPreviewAudio.play(sample);
}

// Does nothing at 0, so focus loss, the finished signal and the destructor may all call it for the
// same sample.
void FrmSpeaker::StopSoundPreview() {
    if (previewSample_ == 0) return;
    if (SpeakerPreviewAudio.stop) SpeakerPreviewAudio.stop(previewSample_);
    if (SpeakerPreviewAudio.free) SpeakerPreviewAudio.free(previewSample_);
    previewSample_ = 0;
}

void RegisterSpeakerDialog() {
    ObjectDialogs::Register(object_kind::Speaker, RunAreaObjectForm<FrmSpeaker>);
}

}  // namespace tk
