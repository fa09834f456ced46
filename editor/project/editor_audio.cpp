/*
 * Opens the editor's audio device and applies the editor's settings to it. OpenEditorAudio tries
 * the attempts from best to silent, sets the volumes on the first device that opens and installs
 * it as the shared one. The sound font and 3-D functions then work on that shared device until
 * ReleaseEditorAudio lets it go.
 */
#include "editor/project/editor_audio.h"

#include "engine/base/globals_group.h"
#include "engine/session/audio_backend.h"

#include <QFile>

#include <array>

namespace tk {

// One list drives both the definition and the reset, so a global added here gets both.
#define TK_EDITOR_AUDIO_GLOBALS(X) X(EditorAudioVolumes, )

TK_EDITOR_AUDIO_GLOBALS(TK_DEFINE_GLOBAL)

void EditorAudioGlobals::Reset() {
    ReleaseEditorAudio();
    TK_EDITOR_AUDIO_GLOBALS(TK_RESET_GLOBAL)
}

namespace {

// A unit is a metre for Doppler; sound fades slowly with distance.
constexpr float DistanceFactor = 1.0f;
constexpr float RolloffFactor = 0.03125f;
constexpr float DopplerFactor = 1.0f;

void ApplyVolumes(audio::Device& device) {
    device.SetGlobalVolume(audio::VolumeGroup::Samples, EditorAudioVolumes.samples);
    device.SetGlobalVolume(audio::VolumeGroup::Streams, EditorAudioVolumes.streams);
    device.SetGlobalVolume(audio::VolumeGroup::Music, EditorAudioVolumes.music);
}

}  // namespace

AudioOpener SystemAudioOpener() {
    return [](const audio::DeviceOptions& options) { return audio::Device::Open(options); };
}

void SetFullVolumes() { EditorAudioVolumes = {1.0f, 1.0f, 1.0f}; }

audio::DeviceOptions AudioAttemptOptions(AudioAttempt attempt) {
    audio::DeviceOptions options;
    options.frequency = 44100;
    options.want3D = attempt == AudioAttempt::With3D;
    // An output of memory that nothing renders: the layer's objects work,
    // nothing is heard.
    options.loopback = attempt == AudioAttempt::NoOutput;
    return options;
}

bool OpenEditorAudio(const AudioOpener& open) {
    SoundEnabled = false;
    if (AudioDevice() != nullptr) return SoundEnabled;
    for (AudioAttempt attempt : {AudioAttempt::With3D, AudioAttempt::Without3D, AudioAttempt::NoOutput}) {
        // An empty opener counts as a failed attempt: all three fail and no device is installed.
        std::unique_ptr<audio::Device> device = open ? open(AudioAttemptOptions(attempt)) : nullptr;
        if (!device) continue;
        // The volumes go in before the move, after which this pointer is null.
        ApplyVolumes(*device);
        InstallAudioDevice(std::move(device));
        // The silent device is installed too, yet sound counts as off with it.
        SoundEnabled = attempt != AudioAttempt::NoOutput;
        break;
    }
    return SoundEnabled;
}

bool EditorAudio3D() { return Sound3D(); }

bool SetEditorSoundFont() {
    audio::Device* device = AudioDevice();
    // An empty file name stops here and never reaches the device.
    return device != nullptr && !SoundFontFile.isEmpty() &&
           device->SetSoundFont(QFile::encodeName(SoundFontFile).toStdString());
}

void ApplyEditorAudio3D() {
    if (Sound3D()) AudioDevice()->Set3DFactors(DistanceFactor, RolloffFactor, DopplerFactor);
}

void ReleaseEditorAudio() { ReleaseAudio(); }

}  // namespace tk
