#pragma once

// The editor's audio device: opened once at start-up with three attempts
// (the default output with 3-D sound, then without, then an output that
// plays nothing), the global volumes, the sound font and the 3-D factors,
// and its release at shut-down. Without a real output the editor works on
// with SoundEnabled clear.

#include "platform/audio/audio.h"

#include <functional>
#include <memory>

namespace tk {

// Opens an audio device as the audio layer does; tests give their own.
using AudioOpener = std::function<std::unique_ptr<audio::Device>(const audio::DeviceOptions&)>;
// audio::Device::Open.
AudioOpener SystemAudioOpener();

// The three global volumes (samples, streams, tracker music), 0 to 1,
// given to the device when it opens.
struct EditorVolumes {
    float samples = 1.0f;
    float streams = 1.0f;
    float music = 1.0f;
    bool operator==(const EditorVolumes&) const = default;
};
extern EditorVolumes EditorAudioVolumes;

// Every global volume at full scale.
void SetFullVolumes();

// The attempts, in order, with what each asks of the opener.
enum class AudioAttempt { With3D, Without3D, NoOutput };
audio::DeviceOptions AudioAttemptOptions(AudioAttempt attempt);

// SoundEnabled is cleared first, and stays so when a device is open
// already. Otherwise the attempts in order
// until one opens: the device becomes the run's (with the sound font of
// SoundFontFile and the 3-D factors) and receives the global volumes;
// SoundEnabled is set when the first or the second opened, else cleared.
// Answers SoundEnabled.
bool OpenEditorAudio(const AudioOpener& open);

// The open device plays 3-D sound.
bool EditorAudio3D();
// The sound font of MIDI streams: SoundFontFile; false when there is no
// device or the file is not a sound font.
bool SetEditorSoundFont();
// The 3-D factors the editor previews with; nothing without 3-D sound.
void ApplyEditorAudio3D();

// The sound font goes with the device: the device is released (with the
// sounds' audio objects and the speech voice). Nothing when none is open.
void ReleaseEditorAudio();

struct EditorAudioGlobals {
    // The device released, the volumes at full scale.
    static void Reset();
};

}  // namespace tk
