/*
 * Plays the project's songs one after another through a replaceable back end. PlayJukeSong starts
 * JukeSong and asks for a notice of its end; the notice queues NextJukeSong on the main thread,
 * which chooses by JukeMode and calls PlayJukeSong again, so the chain keeps itself going.
 * JukeSong and JukeMode are the shared state that steers it.
 */
#include "editor/project/editor_music.h"

#include "editor/project/editor_state.h"
#include "engine/model/resources.h"
#include "engine/session/audio_backend.h"
#include "engine/session/sound_resources.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>

#include <random>

namespace tk {

namespace {

JukeBackend Backend = DeviceJukeBackend();
// Nothing else of the editor pumps the device's notices.
QPointer<QTimer> NoticePump;

void StartNoticePump() {
    // The pointer clears itself when the application deletes its timer, so a later application
    // gets a new one.
    if (NoticePump || !QCoreApplication::instance()) return;
    NoticePump = new QTimer(QCoreApplication::instance());
    QObject::connect(NoticePump, &QTimer::timeout, [] { PumpAudio(); });
    NoticePump->start(100);
}

// Does not check the index; the caller must pass one that is in range.
audio::Handle HandleOf(int32_t sound) { return audio::Handle(Sounds[size_t(sound)].Handle); }

bool InRange(int32_t sound) { return sound >= 0 && size_t(sound) < Sounds.size(); }

int32_t FirstJukeSound() {
    for (size_t i = 0; i < Sounds.size(); ++i)
        if (IsJukeSound(int32_t(i))) return int32_t(i);
    return -1;
}

int32_t CountJukeSounds() {
    int32_t count = 0;
    for (size_t i = 0; i < Sounds.size(); ++i) count += IsJukeSound(int32_t(i)) ? 1 : 0;
    return count;
}

void Call(const std::function<void()>& f) {
    if (f) f();
}

// Handed to the main thread, where the player's state lives.
void SongEnded() {
    QCoreApplication* app = QCoreApplication::instance();
    if (app) QMetaObject::invokeMethod(app, [] { NextJukeSong(); }, Qt::QueuedConnection);
}

// Walks forward and wraps round. With 5 sounds of which 0 and 4 are songs, from 4 the first step
// gives (4 + 1) % 5 = 0. The last step comes back to the start, so a lone song follows itself.
int32_t FollowingJukeSound(int32_t from) {
    const auto count = int32_t(Sounds.size());
    for (int32_t step = 1; step <= count; ++step) {
        const int32_t i = (from + step) % count;
        if (IsJukeSound(i)) return i;
    }
    return from;
}

// Draws until it hits a song other than the current one, so a song never follows itself while
// there are two. With 6 sounds a draw of 0.5 gives index 3.
int32_t ShuffledJukeSound(int32_t from) {
    if (CountJukeSounds() < 2 && IsJukeSound(from)) return from;
    for (;;) {
        const double r = Backend.random ? Backend.random() : 0.0;
        const auto i = int32_t(r * double(Sounds.size()));
        if (i != from && InRange(i) && IsJukeSound(i)) return i;
    }
}

}  // namespace

JukeBackend DeviceJukeBackend() {
    JukeBackend backend;
    backend.isActive = [](int32_t sound) {
        audio::Device* device = AudioDevice();
        return device && HandleOf(sound) != 0 && device->IsPlaying(HandleOf(sound));
    };
    backend.stopAllSounds = [] { StopAllSounds(); };
    backend.play = [](int32_t sound) {
        // Loading comes first because it may create the handle that the next line reads.
        LoadSoundResource(sound, true);
        PlayChannel(Sounds[size_t(sound)].Handle, false);
    };
    backend.notifyEnd = [](int32_t sound, std::function<void()> onEnd) {
        audio::Device* device = AudioDevice();
        if (!device) return;
        Sounds[size_t(sound)].EndSync =
            int32_t(device->SetEndNotice(HandleOf(sound), [onEnd](audio::Handle) { onEnd(); }));
        StartNoticePump();
    };
    backend.random = [] {
        // Seeded once, on the first draw, and then kept for the run.
        static std::mt19937 generator{std::random_device{}()};
        return std::uniform_real_distribution<double>(0.0, 1.0)(generator);
    };
    return backend;
}

void SetJukeBackend(JukeBackend backend) { Backend = std::move(backend); }

bool IsJukeSound(int32_t sound) { return InRange(sound) && Sounds[size_t(sound)].Kind != SoundSample; }

void PlayJukeSong() {
    if (JukeMode == 0) return;
    if (JukeSong >= int32_t(Sounds.size())) {
        NextJukeSong();
        return;
    }
    // The window keeps a song while the player is on; without one there is
    // nothing to play.
    if (JukeSong < 0) return;
    if (Backend.isActive && Backend.isActive(JukeSong)) return;
    // Everything else stops first, so two songs never sound together.
    Call(Backend.stopAllSounds);
    if (Backend.play) Backend.play(JukeSong);
    // The notice is attached to the sound's handle, which may exist only after play.
    if (Backend.notifyEnd) Backend.notifyEnd(JukeSong, SongEnded);
}

void NextJukeSong() {
    if (JukeSong >= int32_t(Sounds.size())) {
        // The first song is in range, so PlayJukeSong does not hand back here and the two calls
        // cannot loop. With no song left the player switches itself off.
        JukeSong = FirstJukeSound();
        if (JukeSong < 0) {
            JukeMode = 0;
            Call(Backend.stopAllSounds);
            return;
        }
        PlayJukeSong();
        return;
    }
    if (JukeSong < 0 || CountJukeSounds() == 0) return;
    // Any other mode leaves JukeSong alone, which repeats the song. In mode 0 PlayJukeSong returns
    // at once, so a late notice starts nothing.
    if (JukeMode == 1) JukeSong = FollowingJukeSound(JukeSong);
    else if (JukeMode == 2) JukeSong = ShuffledJukeSound(JukeSong);
    PlayJukeSong();
}

void EditorMusicGlobals::Reset() {
    // Deleting the timer also clears the pointer, so StartNoticePump can make a new one.
    delete NoticePump.data();
    Backend = DeviceJukeBackend();
}

}  // namespace tk
