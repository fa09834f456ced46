#pragma once

// A session with a loopback audio device (nothing is heard until the test
// renders it) and a fresh list of sounds.

#include "engine/model/game_state.h"
#include "engine/model/resources.h"
#include "engine/session/audio_backend.h"
#include "engine/session/globals.h"
#include "engine/session/loading_progress.h"
#include "engine/session/music.h"
#include "engine/session/sound_resources.h"

#include "platform_audio/loopback.h"
#include "platform_audio/sound_fixtures.h"
#include "engine/objects/start_engine.h"

#include <gtest/gtest.h>

namespace tk::testing {

class SessionAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        SessionGlobals::ResetAll();
        StartEngine({});
        Reset(true);
    }
    void TearDown() override {
        InstallPorts({});
        SessionGlobals::ResetAll();
    }

    void Reset(bool want3D) {
        ReleaseAudio();
        Sounds.clear();
        PlayingMusic.clear();
        MusicEnded = false;
        IsLoadingFrame = false;
        SoundEnabled = true;
        InstallAudioDevice(OpenLoopback(want3D));
        ASSERT_NE(nullptr, AudioDevice());
    }

    // A sound record with its file; answers its index.
    int32_t AddSound(uint8_t kind, const SoundBytes& bytes, const QString& name, uint8_t loop = 0,
                     uint8_t positional = 0, int32_t maxOverlap = 1) {
        Sound sound;
        sound.Name = name;
        sound.Kind = kind;
        sound.Data = bytes;
        sound.NoData = bytes.empty();
        sound.Loop = loop;
        sound.Positional = positional;
        sound.MaxOverlap = maxOverlap;
        Sounds.push_back(sound);
        return int32_t(Sounds.size()) - 1;
    }
    // The same, with its audio object created.
    int32_t LoadedSound(uint8_t kind, const SoundBytes& bytes, const QString& name, uint8_t loop = 0,
                        uint8_t positional = 0, int32_t maxOverlap = 1) {
        const int32_t index = AddSound(kind, bytes, name, loop, positional, maxOverlap);
        LoadSoundResource(index, false);
        EXPECT_NE(0, Sounds[size_t(index)].Handle) << name.toStdString();
        return index;
    }

    audio::Device& Device() { return *AudioDevice(); }
    audio::Handle HandleOf(int32_t index) { return audio::Handle(Sounds[size_t(index)].Handle); }
    std::vector<float> Render(int milliseconds) { return RenderMs(Device(), milliseconds); }
    // After a change of level the mixer moves to it over a few milliseconds.
    double Loudness(int milliseconds = 50) {
        Render(10);
        return Rms(Render(milliseconds));
    }
};

}  // namespace tk::testing
