/*
 * Runs the Music and Sound script commands against a loopback audio device and checks them from
 * three sides: the command's answer or error, the shared list PlayingMusic, and the state of the
 * song's channel on the device. The fixture fills the global Sounds table, and tests reach a
 * channel through its index there. Audio moves on when a test renders, script waits move on with
 * PumpAudio and RunFrames, so a test decides which of the two happens first. PlayingMusic holds
 * sound indices in order, with the primary song first and -1 for a sound that was refused.
 */
#include "engine/base/error.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"
#include "engine/script/data_resolvers.h"
#include "engine/script/map_resolvers.h"
#include "engine/script/value_ops.h"
#include "engine/session/audio_backend.h"
#include "engine/session/music.h"
#include "engine/session/sound_resources.h"
#include "objects/object_world.h"
#include "platform_audio/loopback.h"
#include "platform_audio/sound_fixtures.h"

#include <gtest/gtest.h>

#include <vector>

namespace tk::testing {
namespace {

// The test world with a loopback audio device (nothing is heard until a
// test renders it) and these sounds: three songs streamed at 22050 Hz,
// "Theme" and "Battle" two seconds long, "Short" a quarter of a second; the
// sample "Blip" (a tenth of a second) and the positioned sample "Step".
class MusicSoundTest : public ObjectWorldTest {
protected:
    // The device is installed and checked before the sounds are loaded, and Sounds is emptied
    // first so that the five indices are 0 to 4 in load order. A failed ASSERT ends the setup
    // before any sound is loaded. The lengths follow from samples over rate: 44100 / 22050 is 2
    // seconds, 5512 / 22050 just under 250 ms, 2205 / 22050 is 100 ms, and "Step" with 22050
    // samples lasts a full second.
    void SetUp() override {
        ObjectWorldTest::SetUp();
        InstallAudioDevice(OpenLoopback(true));
        ASSERT_NE(nullptr, AudioDevice());
        ASSERT_TRUE(Sound3D());
        Sounds.clear();
        theme = Loaded(SoundStream, SineWav(44100, 22050, {0.5}), "Theme");
        battle = Loaded(SoundStream, SineWav(44100, 22050, {0.5}, 660.0), "Battle");
        shortSong = Loaded(SoundStream, SineWav(5512, 22050, {0.5}), "Short");
        blip = Loaded(SoundSample, SineWav(2205, 22050, {0.5}), "Blip");
        step = Loaded(SoundSample, SineWav(22050, 22050, {0.5}), "Step", 1);
    }

    // Appends a sound, loads it at once and returns its index, which is the size after the push
    // minus one. A handle of 0 means the load gave nothing. The check is an EXPECT because an
    // ASSERT can't stand in a function that returns a value.
    int32_t Loaded(uint8_t kind, const SoundBytes& bytes, const char* name, uint8_t positional = 0) {
        Sound sound;
        sound.Name = QString::fromUtf8(name);
        sound.Kind = kind;
        sound.Data = bytes;
        sound.NoData = false;
        sound.Positional = positional;
        Sounds.push_back(sound);
        const int32_t index = int32_t(Sounds.size()) - 1;
        LoadSoundResource(index, false);
        EXPECT_NE(0, Sounds.back().Handle) << name;
        return index;
    }

    audio::Device& Device() { return *AudioDevice(); }
    // Takes an index into Sounds, not an entry of PlayingMusic unseen: the -1 of a refused song
    // would turn into a huge subscript.
    audio::Handle HandleOf(int32_t sound) { return audio::Handle(Sounds[size_t(sound)].Handle); }
    float Volume(int32_t sound) { return Device().GetAttribute(HandleOf(sound), audio::Attribute::Volume); }
    float Frequency(int32_t sound) { return Device().GetAttribute(HandleOf(sound), audio::Attribute::Frequency); }
    std::vector<float> Render(int milliseconds) { return RenderMs(Device(), milliseconds); }
    // Loudness of one side (0 left, 1 right) of what was rendered, from..to milliseconds into it.
    double Loudness(const std::vector<float>& heard, int side, int from, int to) {
        // Whole samples per millisecond, so a rate of 44100 would give 44 and the windows begin
        // slightly early. The tests measure well inside the stretch they care about, for instance
        // 10 to 90 of a 100 ms sound.
        const size_t perMs = size_t(Device().Frequency()) / 1000;
        return Rms(heard, side, size_t(from) * perMs, size_t(to - from) * perMs);
    }

    // For argument lists made up of names alone; Args is the one for lists that mix names with
    // numbers.
    std::vector<Variant> Names(std::vector<const char*> names) {
        std::vector<Variant> out;
        for (const char* name : names) out.emplace_back(name);
        return out;
    }

    // -1 until SetUp has loaded the sound; afterwards an index into Sounds.
    int32_t theme = -1, battle = -1, shortSong = -1, blip = -1, step = -1;
};

// Raised while PlayingMusic is empty. A list whose first entry is -1 isn't empty and doesn't raise
// it.
const QString NoPrimarySong = QStringLiteral("There is currently no primary song playing right now.");

std::vector<Variant> Args(std::initializer_list<Variant> values) { return values; }

TEST_F(MusicSoundTest, PlayWithOneNameLoopsAtFullVolumeAndTheSameSongGoesOn) {
    Call("Music.Play", Args({Variant("Theme")}));
    EXPECT_EQ(std::vector<int32_t>{theme}, PlayingMusic);
    EXPECT_TRUE(Device().IsPlaying(HandleOf(theme)));
    EXPECT_TRUE(Device().IsLooping(HandleOf(theme)));
    EXPECT_EQ(1.0f, Volume(theme));
    EXPECT_EQ(22050.0f, Frequency(theme));
    EXPECT_EQ(Variant(std::vector<Variant>{Variant("Theme")}), Call("Music.Playing"));
    EXPECT_EQ(Variant("Theme"), Call("Music.PlayingPrimary"));

    // The position has to be above 0 before the second Play, or a restart would look the same as
    // going on. Nothing is rendered between the two readings, so a restarted song would read 0 and
    // fail the comparison.
    Render(200);
    const int64_t position = Device().Position(HandleOf(theme));
    ASSERT_GT(position, 0);
    Call("Music.Play", Args({Variant("Theme")}));
    EXPECT_GE(Device().Position(HandleOf(theme)), position) << "not restarted";

    // The expected text comes from the resolver itself, so the test holds the command to the same
    // error without repeating its wording. The unchanged list shows that the name is resolved
    // before the current music is touched.
    EXPECT_EQ(ErrorOf([] { FindSoundIndex(QStringLiteral("Nope"), true); }),
              CallError("Music.Play", Args({Variant("Nope")})));
    EXPECT_EQ(std::vector<int32_t>{theme}, PlayingMusic);
}

TEST_F(MusicSoundTest, TheLongFormTakesFadeVolumeSpeedKeepOnceAndResume) {
    Call("Music.Play", Args({Variant("Theme")}));
    Render(300);
    // Replace, once, restart: both songs from the start, rising to half volume.
    Call("Music.Play", Args({Variant("Battle"), Variant("Short"), Variant(1000), Variant(0.5), Variant(1),
                             Variant("false"), Variant("true"), Variant("false")}));
    EXPECT_EQ((std::vector<int32_t>{battle, shortSong}), PlayingMusic);
    EXPECT_FALSE(Device().IsPlaying(HandleOf(theme)));
    // Nothing has been rendered since the Play, so the slide is set up but still stands at its
    // starting volume of 0.
    for (const int32_t song : {battle, shortSong}) {
        EXPECT_FALSE(Device().IsLooping(HandleOf(song)));
        EXPECT_EQ(0.0f, Volume(song));
        EXPECT_TRUE(Device().IsSliding(HandleOf(song), audio::Attribute::Volume));
    }
    EXPECT_EQ(Variant(std::vector<Variant>{Variant("Battle"), Variant("Short")}), Call("Music.Playing"));
    EXPECT_EQ(Variant("Battle"), Call("Music.PlayingPrimary"));
    // 50 ms more than the fade, so the slide is complete and the volume can be compared exactly.
    // The short song runs out during this render, so the battle song is the one to measure.
    Render(1050);
    EXPECT_EQ(0.5f, Volume(battle));

    // Keep and resume: the theme follows the list from where it stopped, at twice its speed.
    const int64_t stoppedAt = Device().Position(HandleOf(theme));
    ASSERT_GT(stoppedAt, 0);
    Call("Music.Play", Args({Variant("Theme"), Variant(0), Variant(0.8), Variant(2), Variant("true"),
                             Variant("false"), Variant("true")}));
    // Keep appends to the list instead of replacing it. The short song still has its place
    // although its quarter second is over.
    EXPECT_EQ((std::vector<int32_t>{battle, shortSong, theme}), PlayingMusic);
    EXPECT_EQ(stoppedAt, Device().Position(HandleOf(theme)));
    EXPECT_TRUE(Device().IsLooping(HandleOf(theme)));
    EXPECT_EQ(0.8f, Volume(theme));
    // Speed is a factor on the song's own rate: 22050 * 2.
    EXPECT_EQ(44100.0f, Frequency(theme));

    // Another list with restart: the theme alone, from its start.
    Render(100);
    Call("Music.Play", Args({Variant("Theme"), Variant(0), Variant(1), Variant(1), Variant("false"),
                             Variant("false"), Variant("false")}));
    EXPECT_EQ(std::vector<int32_t>{theme}, PlayingMusic);
    EXPECT_LT(Device().Position(HandleOf(theme)), stoppedAt);
    EXPECT_FALSE(Device().IsPlaying(HandleOf(battle)));
}

// More than one argument to Music.Play selects the long form, which then needs all six trailing
// values, so two bare names are too few. The other cases each lack their last value: resume, the
// fade of StopSpecific, or the speed that must come with a volume.
TEST_F(MusicSoundTest, LongFormsWithoutAllTheirTrailingValuesRaiseTheIndexError) {
    const struct {
        const char* command;
        std::vector<Variant> arguments;
    } cases[] = {
        {"Music.Play", Names({"Theme", "Battle"})},
        {"Music.Play", Args({Variant("Theme"), Variant(0), Variant(1), Variant(1), Variant("false"), Variant("true")})},
        {"Music.StopSpecific", Names({"Theme"})},
        {"Sound.Play", Args({Variant("Blip"), Variant(0.5)})},
        {"Sound.PlayPos", Args({Variant("Step"), Variant("Keep"), Variant(0), Variant(0), Variant(0), Variant(0.5)})},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(int32_t(ErrorSubscriptOutOfRange), CallErrorNumber(each.command, each.arguments))
            << each.command << " with " << each.arguments.size();
    }
    // The count is checked before anything starts: no song is in the list and the rendered audio
    // is exactly silent.
    EXPECT_TRUE(PlayingMusic.empty());
    EXPECT_EQ(0.0, Rms(Render(50))) << "nothing played";
}

TEST_F(MusicSoundTest, StopEndsEveryPlayingSongAtOnceOrFadingAndStopSpecificOnlyTheNamed) {
    // Both songs start at once without a fade, which leaves two entries to tell StopSpecific from
    // Stop. StopSpecific takes names followed by one fade value.
    Call("Music.Play", Args({Variant("Theme"), Variant("Battle"), Variant(0), Variant(1), Variant(1),
                             Variant("false"), Variant("false"), Variant("false")}));
    Call("Music.StopSpecific", Args({Variant("Battle"), Variant(0)}));
    EXPECT_EQ(std::vector<int32_t>{theme}, PlayingMusic);
    EXPECT_FALSE(Device().IsPlaying(HandleOf(battle)));
    EXPECT_TRUE(Device().IsPlaying(HandleOf(theme)));

    // With a fade the list empties immediately while the channel plays on until the slide ends.
    // The two renders bracket that moment: 450 ms is short of the 500, 450 + 100 = 550 is past it.
    Call("Music.Stop", Args({Variant(500)}));
    EXPECT_EQ(Variant(std::vector<Variant>{}), Call("Music.Playing")) << "empty at once";
    EXPECT_EQ(Variant(QString()), Call("Music.PlayingPrimary"));
    EXPECT_TRUE(Device().IsPlaying(HandleOf(theme))) << "fading out";
    Render(450);
    EXPECT_TRUE(Device().IsPlaying(HandleOf(theme)));
    Render(100);
    EXPECT_FALSE(Device().IsPlaying(HandleOf(theme)));

    Call("Music.Play", Args({Variant("Battle")}));
    // Without an argument there is no fade, so the channel stops together with the list.
    Call("Music.Stop");
    EXPECT_TRUE(PlayingMusic.empty());
    EXPECT_FALSE(Device().IsPlaying(HandleOf(battle)));
    Call("Music.Stop");  // nothing playing: nothing to do
}

TEST_F(MusicSoundTest, WaitPlayResumesTheScriptOnceTheSongHasEnded) {
    // Played once, since a looping song would have no end to wait for.
    Call("Music.Play", Args({Variant("Short"), Variant(0), Variant(1), Variant(1), Variant("false"),
                             Variant("true"), Variant("false")}));
    // The script sets Music.Locked after the wait, so MusicLocked tells whether it got past that
    // point.
    RunScript("Music.WaitPlay|SET Music.Locked = 1");
    RunFrames(2, 16);
    // The song lasts 250 ms: it still plays after 200 and has ended after 200 + 100 = 300.
    // PumpAudio passes on the notice of the end, and the script goes on in the next frame, so the
    // value must still be 0 between the two calls.
    Render(200);
    PumpAudio();
    RunFrames(1, 16);
    EXPECT_EQ(0, MusicLocked) << "the song still plays";
    Render(100);
    PumpAudio();
    EXPECT_EQ(0, MusicLocked) << "resumed by the frame, not by the notice";
    RunFrames(1, 16);
    EXPECT_EQ(1, MusicLocked);
    EXPECT_EQ(QString(), FirstErrorLine());
}

TEST_F(MusicSoundTest, ALoopingSongWaitsUntilTheMusicStops) {
    Call("Music.Play", Args({Variant("Short")}));
    ASSERT_TRUE(Device().IsLooping(HandleOf(shortSong)));
    RunScript("Music.WaitPlay|SET Music.Locked = 1");
    // Past the loop point twice over: a looping song never ends.
    Render(600);
    PumpAudio();
    RunFrames(2, 16);
    EXPECT_EQ(0, MusicLocked);
    // The wait ends with the music's stop, not with its silence: the 200 ms fade hasn't been
    // rendered at all when the next frame resumes the script.
    Call("Music.Stop", Args({Variant(200)}));
    RunFrames(1, 16);
    EXPECT_EQ(1, MusicLocked);
}

TEST_F(MusicSoundTest, WaitPlayWaitsForNothingWhileSoundIsOffOrThePrimarySongCouldNotPlay) {
    // With sound on, an empty list is an error for both commands; with sound off, WaitPlay returns
    // before it looks at the list.
    EXPECT_EQ(NoPrimarySong, CallError("Music.WaitPlay"));
    EXPECT_EQ(NoPrimarySong, CallError("Music.TimePrimary"));

    SoundEnabled = false;
    RunScript("Music.WaitPlay|SET Music.Locked = 1");
    EXPECT_EQ(1, MusicLocked) << "no wait, and no error for the empty list";

    SoundEnabled = true;
    // The marker is reset so that the second script has to set it again.
    MusicLocked = 0;
    // A sample can't be played as music, so Play raises, yet it leaves -1 in the list. WaitPlay
    // then finds a primary entry without a song and answers a plain value, not a wait signal, so
    // the script runs through without a frame.
    EXPECT_NE(QString(), CallError("Music.Play", Args({Variant("Blip")})));
    ASSERT_EQ(std::vector<int32_t>{-1}, PlayingMusic);
    EXPECT_EQ(ObjectType::Value, Command("Music.WaitPlay", false).ObjectType);
    RunScript("Music.WaitPlay|SET Music.Locked = 1");
    EXPECT_EQ(1, MusicLocked);
    EXPECT_EQ(QString(), FirstErrorLine());
}

TEST_F(MusicSoundTest, MemorizedMusicComesBackWhereItWas) {
    // Makes sure nothing is remembered yet, which the first half of the test depends on.
    MemorizedMusic.clear();
    Call("Music.Play", Args({Variant("Battle")}));
    Call("Music.PlayMemorized", Args({Variant(0)}));
    EXPECT_EQ(std::vector<int32_t>{battle}, PlayingMusic) << "nothing remembered: the music goes on";

    Call("Music.Play", Args({Variant("Theme"), Variant(0), Variant(0.6), Variant(1), Variant("false"),
                             Variant("false"), Variant("false")}));
    Render(400);
    Call("Music.Memorize");
    ASSERT_EQ(1u, MemorizedMusic.size());
    // Copied before the battle song plays, then compared with the channel's position right after
    // PlayMemorized. With no render in between, the two must be equal, and the volume of 0.6 must
    // come back with it.
    const int32_t remembered = MemorizedMusic[0].Position;
    EXPECT_GT(remembered, 0);

    Call("Music.Play", Args({Variant("Battle")}));
    Render(300);
    Call("Music.PlayMemorized", Args({Variant(0)}));
    EXPECT_EQ(std::vector<int32_t>{theme}, PlayingMusic);
    EXPECT_FALSE(Device().IsPlaying(HandleOf(battle)));
    EXPECT_TRUE(Device().IsPlaying(HandleOf(theme)));
    EXPECT_EQ(remembered, Device().Position(HandleOf(theme)));
    EXPECT_EQ(0.6f, Volume(theme));
    EXPECT_EQ(Variant("Theme"), Call("Music.PlayingPrimary"));
}

TEST_F(MusicSoundTest, PlayingSkipsTheEntriesOfSoundsThatCouldNotPlay) {
    Call("Music.Play", Args({Variant("Theme")}));
    // The refusal raises after the list has been changed: with keep on, -1 goes in behind the
    // theme.
    EXPECT_EQ(QStringLiteral("Cannot play \"Blip\" as it is set to be played as a sound and not music."),
              CallError("Music.Play", Args({Variant("Blip"), Variant(0), Variant(1), Variant(1), Variant("true"),
                                            Variant("false"), Variant("false")})));
    ASSERT_EQ((std::vector<int32_t>{theme, -1}), PlayingMusic);
    EXPECT_EQ(Variant(std::vector<Variant>{Variant("Theme")}), Call("Music.Playing"));

    // Stopping takes the entry with the music; a song kept after a new refusal leaves it the primary one.
    Call("Music.Stop");
    EXPECT_TRUE(PlayingMusic.empty());
    EXPECT_EQ(NoPrimarySong, CallError("Music.TimePrimary"));
    EXPECT_NE(QString(), CallError("Music.Play", Args({Variant("Blip")})));
    Call("Music.Play", Args({Variant("Theme"), Variant(0), Variant(1), Variant(1), Variant("true"),
                             Variant("false"), Variant("false")}));
    // The refused song came first, so its -1 stays the primary entry when the theme is kept behind
    // it. The primary name then reads as empty text and its time as 0, without the error an empty
    // list gives.
    ASSERT_EQ((std::vector<int32_t>{-1, theme}), PlayingMusic);
    EXPECT_EQ(Variant(QString()), Call("Music.PlayingPrimary"));
    EXPECT_EQ(Variant(int32_t(0)), Call("Music.TimePrimary"));
    EXPECT_EQ(Variant(std::vector<Variant>{Variant("Theme")}), Call("Music.Playing"));

    // Both properties can be read but not assigned, and the refused assignment leaves the list as
    // it was.
    const QString refused = QStringLiteral("You cannot directly play music this way. Use Play Music.");
    EXPECT_EQ(refused, AssignError("Music.Playing", Variant("Battle")));
    EXPECT_EQ(refused, AssignError("Music.PlayingPrimary", Variant("Battle")));
    EXPECT_EQ((std::vector<int32_t>{-1, theme}), PlayingMusic);

    // Replacing the music starts the list again: its first song is the primary one.
    Call("Music.Play", Args({Variant("Battle"), Variant("Short"), Variant(0), Variant(1), Variant(1),
                             Variant("false"), Variant("true"), Variant("false")}));
    EXPECT_EQ((std::vector<int32_t>{battle, shortSong}), PlayingMusic);
    EXPECT_EQ(Variant("Battle"), Call("Music.PlayingPrimary"));
}

TEST_F(MusicSoundTest, LengthTimeAndTimePrimaryInMilliseconds) {
    // 5512 samples at 22050 Hz are 249.98 ms, so the answer of 250 for the short song is rounded,
    // not cut off.
    EXPECT_EQ(Variant(int32_t(2000)), Call("Music.Length", Args({Variant("Theme")})));
    EXPECT_EQ(Variant(int32_t(250)), Call("Music.Length", Args({Variant("Short")})));
    EXPECT_EQ(QStringLiteral("You cannot alter the length of a song. Consider using a timer, stop the music, and "
                             "restart it."),
              ErrorOf([&] { Command("Music.Length", true, Variant(5), Args({Variant("Theme")})); }));

    Call("Music.Play", Args({Variant("Theme")}));
    Render(500);
    const int32_t time = Call("Music.Time", Args({Variant("Theme")})).asLong();
    EXPECT_NEAR(500, time, 5);
    // The same reading twice, since no audio is rendered between the calls.
    EXPECT_EQ(Variant(time), Call("Music.TimePrimary"));
    EXPECT_EQ(Variant(int32_t(0)), Call("Music.Time", Args({Variant("Battle")}))) << "never played";

    // Off: the length and the primary song's time read 0, the time of a song still reads.
    SoundEnabled = false;
    EXPECT_EQ(Variant(int32_t(0)), Call("Music.Length", Args({Variant("Theme")})));
    // The assignment that raised above is ignored here: the sound switch is looked at before the
    // refusal.
    EXPECT_EQ(QString(), ErrorOf([&] { Command("Music.Length", true, Variant(5), Args({Variant("Theme")})); }));
    EXPECT_EQ(Variant(int32_t(0)), Call("Music.TimePrimary"));
    EXPECT_EQ(Variant(time), Call("Music.Time", Args({Variant("Theme")})));
}

TEST_F(MusicSoundTest, ChangeVolumeSlidesAndSeekMovesTheSongsChannel) {
    Call("Music.Play", Args({Variant("Theme")}));
    Call("Music.ChangeVolume", Args({Variant("Theme"), Variant(0.25), Variant(100)}));
    EXPECT_TRUE(Device().IsSliding(HandleOf(theme), audio::Attribute::Volume));
    // 50 ms past the end of the slide, so the volume has reached its target exactly.
    Render(150);
    EXPECT_EQ(0.25f, Volume(theme));

    Call("Music.Seek", Args({Variant("Theme"), Variant(1500)}));
    EXPECT_EQ(Variant(int32_t(1500)), Call("Music.Time", Args({Variant("Theme")})));
    // 1500 + 100 stays below the song's 2000 ms, so the loop doesn't wrap the time around.
    Render(100);
    EXPECT_NEAR(1600, Call("Music.Time", Args({Variant("Theme")})).asLong(), 5);
}

TEST_F(MusicSoundTest, LockedBindsTheGameStatesFlag) {
    // The flag accepts the words and numbers of a boolean, is stored as 0 or 1 and reads back as a
    // byte; a word that is no boolean raises.
    Assign("Music.Locked", Variant("yes"));
    EXPECT_EQ(1, MusicLocked);
    EXPECT_EQ(Variant(uint8_t(1)), Call("Music.Locked"));
    Assign("Music.Locked", Variant(0));
    EXPECT_EQ(0, MusicLocked);
    EXPECT_NE(QString(), AssignError("Music.Locked", Variant("perhaps")));
}

TEST_F(MusicSoundTest, WhileSoundIsOffOnlyTheCommandsThatAlwaysActDoAnything) {
    Call("Music.Play", Args({Variant("Theme")}));
    Render(200);
    SoundEnabled = false;
    // None of these may raise, not even with a song, sound or map that doesn't exist, so the
    // switch is tested before the names are resolved.
    const struct {
        const char* command;
        std::vector<Variant> arguments;
    } ignored[] = {
        {"Music.Play", Names({"Battle"})},
        {"Music.Play", Names({"Nope"})},
        {"Music.Stop", {}},
        {"Music.StopSpecific", Args({Variant("Theme"), Variant(0)})},
        {"Music.ChangeVolume", Args({Variant("Theme"), Variant(0.1), Variant(0)})},
        {"Music.Seek", Args({Variant("Theme"), Variant(1500)})},
        {"Sound.Play", Names({"Nope"})},
        {"Sound.PlayPos", Args({Variant("Step"), Variant("Nowhere"), Variant(0), Variant(0), Variant(0)})},
    };
    for (const auto& each : ignored) EXPECT_EQ(QString(), CallError(each.command, each.arguments)) << each.command;
    EXPECT_EQ(std::vector<int32_t>{theme}, PlayingMusic);
    EXPECT_EQ(1.0f, Volume(theme));
    // The theme stands near 200 ms; had the ignored Seek to 1500 acted, the time would be above
    // 1000.
    EXPECT_LT(Call("Music.Time", Args({Variant("Theme")})).asLong(), 1000);

    // Playing, Memorize and PlayMemorized act all the same.
    EXPECT_EQ(Variant(std::vector<Variant>{Variant("Theme")}), Call("Music.Playing"));
    Call("Music.Memorize");
    ASSERT_EQ(1u, MemorizedMusic.size());
    // Called directly because Music.Stop does nothing while sound is off. Memorize has to come
    // first, while the theme is still in the list.
    StopMusic(PlayingMusic, 0);
    Call("Music.PlayMemorized", Args({Variant(0)}));
    EXPECT_EQ(std::vector<int32_t>{theme}, PlayingMusic);
}

TEST_F(MusicSoundTest, SoundPlayTakesVolumeAndSpeed) {
    Call("Sound.Play", Names({"Blip"}));
    const auto plain = Render(150);
    // The sound ends at 100 ms. The first window lies inside it, the second starts 10 ms after its
    // end.
    EXPECT_GT(Loudness(plain, 0, 10, 90), 0.1);
    EXPECT_EQ(0.0, Loudness(plain, 0, 110, 150)) << "played once";

    // Half the volume, twice the speed: over in half the time.
    Call("Sound.Play", Args({Variant("Blip"), Variant(0.5), Variant(2)}));
    const auto fast = Render(150);
    // At twice the speed the 100 ms last 50, so 10 to 40 lies inside both sounds and 60 onwards is
    // silent.
    EXPECT_NEAR(Loudness(plain, 0, 10, 40) / 2, Loudness(fast, 0, 10, 40), 0.01);
    EXPECT_EQ(0.0, Loudness(fast, 0, 60, 150));
}

TEST_F(MusicSoundTest, SoundPlayPosPlacesTheSoundBetweenItsMinimumAndMaximumDistance) {
    // Left and right loudness of the sound placed at (x, 0, 0), the listener at the origin.
    const auto heardAt = [&](float x, std::vector<Variant> volumeAndSpeed = {}) {
        std::vector<Variant> arguments = {Variant("Step"), Variant("Keep"), Variant(x), Variant(0), Variant(0)};
        arguments.insert(arguments.end(), volumeAndSpeed.begin(), volumeAndSpeed.end());
        Call("Sound.PlayPos", arguments);
        const auto heard = Render(100);
        return std::make_pair(Loudness(heard, 0, 20, 80), Loudness(heard, 1, 20, 80));
    };
    const auto close = heardAt(1.0f);
    EXPECT_EQ(0.0, close.first) << "to the right of the listener";
    EXPECT_GT(close.second, 0.1);
    EXPECT_NEAR(close.second, heardAt(32.0f).second, 1e-4) << "no fading within the minimum distance";
    EXPECT_LT(heardAt(64.0f).second, close.second - 1e-3);
    // The sound is still clearly heard at 1024 and gone one unit further, so it is cut off at the
    // maximum distance and doesn't fade to nothing before it.
    EXPECT_GT(heardAt(1024.0f).second, 0.1);
    const auto beyond = heardAt(1025.0f);
    EXPECT_EQ(0.0, beyond.first + beyond.second) << "silent past the maximum distance";
    EXPECT_NEAR(close.second / 2, heardAt(1.0f, {Variant(0.5), Variant(1)}).second, 0.01);

    // With the listener far away, a plain sound is heard all the same.
    Device().SetListener({5000, 0, 0}, {}, {0, 1, 0}, {0, 0, 1});
    EXPECT_EQ(0.0, heardAt(1.0f).second);
    Call("Sound.Play", Names({"Step"}));
    const auto plain = Render(100);
    EXPECT_GT(Loudness(plain, 0, 20, 80), 0.1);
    EXPECT_NEAR(Loudness(plain, 0, 20, 80), Loudness(plain, 1, 20, 80), 1e-4) << "in the middle";
}

TEST_F(MusicSoundTest, SoundsThatGiveNoChannelAndUnknownMapsRaise) {
    // Taken from the map resolver and checked to be non-empty, so that the comparison can't pass
    // on two empty texts.
    const QString unknownMap = ErrorOf([] { ResolveMapId(QStringLiteral("Nowhere"), true, true); });
    ASSERT_NE(QString(), unknownMap);
    EXPECT_EQ(unknownMap, CallError("Sound.PlayPos", Args({Variant("Step"), Variant("Nowhere"), Variant(0),
                                                           Variant(0), Variant(0)})));
    EXPECT_EQ(0.0, Rms(Render(50))) << "nothing played";

    // "Theme" is loaded properly but is a stream, which Sound.Play reports in the same words as a
    // sound whose handle is 0.
    EXPECT_EQ(QStringLiteral("Could not play sound \"Theme\" since it is broken or empty."),
              CallError("Sound.Play", Names({"Theme"})));
    Sounds[size_t(blip)].Handle = 0;  // never loaded
    EXPECT_EQ(QStringLiteral("Could not play sound \"Blip\" since it is broken or empty."),
              CallError("Sound.Play", Names({"Blip"})));
    EXPECT_EQ(ErrorOf([] { FindSoundIndex(QStringLiteral("Nope"), true); }),
              CallError("Sound.Play", Names({"Nope"})));

    // Comes last, since the checks above need the device.
    ReleaseAudio();
    EXPECT_EQ(QStringLiteral("Could not play sound \"Step\" due to error 8."),
              CallError("Sound.PlayPos", Args({Variant("Step"), Variant("Keep"), Variant(0), Variant(0), Variant(0)})));
}

}  // namespace
}  // namespace tk::testing
