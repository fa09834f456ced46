// The Music and Sound commands: playing, stopping, fading and asking about
// the music list, waiting for a song's end, and playing sounds plainly or at
// a place in the world. Most of them do nothing while sound is off.

#include "engine/base/error.h"
#include "engine/model/game_state.h"
#include "engine/model/music_memory.h"
#include "engine/model/resources.h"
#include "engine/model/script_state.h"
#include "engine/objects/session_commands.h"
#include "engine/script/data_resolvers.h"
#include "engine/script/global_commands.h"
#include "engine/script/map_resolvers.h"
#include "engine/script/value_ops.h"
#include "engine/session/audio_backend.h"
#include "engine/session/music.h"

#include <algorithm>
#include <numbers>
#include <utility>
#include <vector>

namespace tk {

namespace {

// What the audio library answers when a sound gives no channel: the codes
// scripts see in the "due to error" message.
enum ChannelError : int32_t {
    ChannelErrorInvalidHandle = 5,  // not a playable sample
    ChannelErrorNoDevice = 8,
    ChannelErrorNoFreeChannel = 18,
};

// Where a positioned sound starts to fade and where it falls silent.
constexpr float PositionedMinimumDistance = 32.0f;
constexpr float PositionedMaximumDistance = 1024.0f;
// Cone angles of a full circle: no cone.
constexpr float NoCone = float(2.0 * std::numbers::pi);

const QString& NoPrimarySong() {
    static const QString text = QStringLiteral("There is currently no primary song playing right now.");
    return text;
}


int32_t SoundArgument(const CommandCall& call, int32_t n) { return FindSoundIndex(call.TextArgument(n), true); }

// Bytes of a channel as whole milliseconds (half to even); 0 for what the
// channel cannot tell.
int32_t Milliseconds(audio::Handle channel, int64_t bytes) {
    audio::Device* device = AudioDevice();
    if (device == nullptr || channel == 0 || bytes < 0) return 0;
    const double seconds = device->BytesToSeconds(channel, bytes);
    if (!(seconds >= 0)) return 0;
    return ValueToLong(Variant(seconds * 1000.0));
}

int32_t PositionMilliseconds(int32_t sound) {
    audio::Device* device = AudioDevice();
    const audio::Handle channel = ChannelOf(sound);
    if (device == nullptr || channel == 0) return 0;
    return Milliseconds(channel, device->Position(channel));
}

// The sounds named by arguments first to last.
std::vector<int32_t> SoundArguments(const CommandCall& call, int32_t first, int32_t last) {
    std::vector<int32_t> sounds;
    for (int32_t n = first; n <= last; ++n) sounds.push_back(SoundArgument(call, n));
    return sounds;
}

// ---------------------------------------------------------------- music

void PlayCommand(CommandCall& call) {
    if (!SoundEnabled) return;
    const int32_t count = call.LastArgument + 1;
    if (count <= 1) {
        PlayMusic({SoundArgument(call, 1)}, 0, 1.0f, 1.0f, true, true, true);
        return;
    }
    // The long form needs all six values after the names.
    const int32_t options = count - 6;
    call.Argument(7);
    const std::vector<int32_t> sounds = SoundArguments(call, 1, options);
    const int32_t fadeIn = call.LongArgument(options + 1);
    const float volume = call.SingleArgument(options + 2);
    const float speed = call.SingleArgument(options + 3);
    const bool keep = call.BooleanArgument(options + 4);
    const bool once = call.BooleanArgument(options + 5);
    const bool resume = call.BooleanArgument(options + 6);
    PlayMusic(sounds, fadeIn, volume, speed, !keep, !once, !resume);
}

void StopCommand(CommandCall& call) {
    if (!SoundEnabled || PlayingMusic.empty()) return;
    const int32_t fadeOut = call.LastArgument >= 0 ? call.LongArgument(1) : 0;
    StopMusic(PlayingMusic, fadeOut);
}

void StopSpecificCommand(CommandCall& call) {
    if (!SoundEnabled) return;
    // The names, then the fade-out: at least one of each.
    const int32_t last = std::max(call.LastArgument + 1, 2);
    const int32_t fadeOut = call.LongArgument(last);
    StopMusic(SoundArguments(call, 1, last - 1), fadeOut);
}

void ChangeVolumeCommand(CommandCall& call) {
    if (!SoundEnabled) return;
    const int32_t sound = SoundArgument(call, 1);
    const float volume = call.SingleArgument(2);
    const int32_t time = call.LongArgument(3);
    if (audio::Device* device = AudioDevice(); device != nullptr && ChannelOf(sound) != 0)
        device->SlideAttribute(ChannelOf(sound), audio::Attribute::Volume, volume, time);
}

void SeekCommand(CommandCall& call) {
    if (!SoundEnabled) return;
    const int32_t sound = SoundArgument(call, 1);
    const double position = ValueToDouble(call.Argument(2).Value);
    audio::Device* device = AudioDevice();
    const audio::Handle channel = ChannelOf(sound);
    if (device == nullptr || channel == 0) return;
    device->SetPosition(channel, device->SecondsToBytes(channel, position / 1000.0));
}

void LengthCommand(CommandCall& call) {
    call.Value = Variant(int32_t(0));
    if (!SoundEnabled) return;
    if (call.IsSet)
        Fail(QStringLiteral("You cannot alter the length of a song. Consider using a timer, stop the music, and "
                            "restart it."));
    const int32_t sound = SoundArgument(call, 1);
    audio::Device* device = AudioDevice();
    const audio::Handle channel = ChannelOf(sound);
    if (device != nullptr && channel != 0) call.Value = Variant(Milliseconds(channel, device->Length(channel)));
}

void TimeCommand(CommandCall& call) { call.Value = Variant(PositionMilliseconds(SoundArgument(call, 1))); }

void TimePrimaryCommand(CommandCall& call) {
    call.Value = Variant(int32_t(0));
    if (!SoundEnabled) return;
    if (PlayingMusic.empty()) Fail(NoPrimarySong());
    if (PlayingMusic.front() >= 0) call.Value = Variant(PositionMilliseconds(PlayingMusic.front()));
}

void RefuseDirectPlay(const CommandCall& call) {
    if (call.IsSet) Fail(QStringLiteral("You cannot directly play music this way. Use Play Music."));
}

// A -1 entry is a sound that could not play: it has no name to give.
void PlayingCommand(CommandCall& call) {
    RefuseDirectPlay(call);
    std::vector<Variant> names;
    for (const int32_t sound : PlayingMusic)
        if (sound >= 0) names.emplace_back(Sounds[size_t(sound)].Name);
    call.Value = Variant(std::move(names));
}

void PlayingPrimaryCommand(CommandCall& call) {
    RefuseDirectPlay(call);
    const bool named = !PlayingMusic.empty() && PlayingMusic.front() >= 0;
    call.Value = Variant(named ? Sounds[size_t(PlayingMusic.front())].Name : QString());
}

void LockedCommand(CommandCall& call) { call.Binding = FieldBinding::OfBoolean(MusicLocked); }

void MemorizeCommand(CommandCall&) { MemorizeMusic(MemorizedMusic); }

void PlayMemorizedCommand(CommandCall& call) {
    const int32_t fadeIn = call.LongArgument(1);
    if (!MemorizedMusic.empty()) RestoreMusic(MemorizedMusic, fadeIn);
}

void WaitPlayCommand(CommandCall& call) {
    if (!SoundEnabled) return;
    if (PlayingMusic.empty()) Fail(NoPrimarySong());
    if (PlayingMusic.front() < 0) return;
    CommandWait wait;
    wait.Flags = WaitMusicEnded;
    call.Wait(wait);
    WaitForMusicEnd();
}

// ---------------------------------------------------------------- sounds

struct SoundPlayback {
    int32_t Sound = -1;
    float Volume = 1.0f;
    float Speed = 1.0f;
};

// The sound of argument 1 and, in the long form, its volume and speed from
// the two arguments at volumeArgument; a volume without its speed raises 9.
SoundPlayback PlaybackArguments(const CommandCall& call, int32_t volumeArgument) {
    SoundPlayback playback;
    playback.Sound = SoundArgument(call, 1);
    if (call.LastArgument + 1 >= volumeArgument) {
        playback.Volume = call.SingleArgument(volumeArgument);
        playback.Speed = call.SingleArgument(volumeArgument + 1);
    }
    return playback;
}

// A channel of the sound's sample with the playback's volume and frequency.
int32_t TakeChannel(const SoundPlayback& playback) {
    const Sound& sound = Sounds[size_t(playback.Sound)];
    audio::Device* device = AudioDevice();
    int32_t error = ChannelErrorNoDevice;
    audio::Handle channel = 0;
    if (device != nullptr) {
        const bool isSample = sound.Kind == SoundSample && sound.Handle > 0;
        if (isSample) channel = device->SampleGetChannel(audio::Handle(sound.Handle));
        error = isSample ? ChannelErrorNoFreeChannel : ChannelErrorInvalidHandle;
    }
    if (channel == 0) {
        if (error == ChannelErrorInvalidHandle)
            Fail(QStringLiteral("Could not play sound \"%1\" since it is broken or empty.").arg(sound.Name));
        Fail(QStringLiteral("Could not play sound \"%1\" due to error %2.").arg(sound.Name).arg(error));
    }
    device->SetAttribute(channel, audio::Attribute::Volume, playback.Volume);
    device->SetAttribute(channel, audio::Attribute::Frequency, playback.Speed * sound.DefaultFrequency);
    return int32_t(channel);
}

void SoundPlayCommand(CommandCall& call) {
    if (!SoundEnabled) return;
    const SoundPlayback playback = PlaybackArguments(call, 2);
    PlayChannel2D(TakeChannel(playback), true);
}

void SoundPlayPosCommand(CommandCall& call) {
    if (!SoundEnabled) return;
    const QString map = call.TextArgument(2);
    const float x = call.SingleArgument(3), y = call.SingleArgument(4), z = call.SingleArgument(5);
    const SoundPlayback playback = PlaybackArguments(call, 6);
    // Only its errors count (an unknown map, one that cannot load): the
    // position is in world units whatever the map.
    ResolveMapId(map, true, true);
    PlayChannelAt(TakeChannel(playback), x, y, z, PositionedMinimumDistance, PositionedMaximumDistance, NoCone,
                  NoCone, 0.0f);
}

}  // namespace

void RegisterMusicSoundCommands() {
    static const std::pair<const char*, CommandHandler> commands[] = {
        {"Music.Play", &PlayCommand},
        {"Music.Stop", &StopCommand},
        {"Music.StopSpecific", &StopSpecificCommand},
        {"Music.ChangeVolume", &ChangeVolumeCommand},
        {"Music.Seek", &SeekCommand},
        {"Music.Length", &LengthCommand},
        {"Music.Time", &TimeCommand},
        {"Music.TimePrimary", &TimePrimaryCommand},
        {"Music.Playing", &PlayingCommand},
        {"Music.PlayingPrimary", &PlayingPrimaryCommand},
        {"Music.Locked", &LockedCommand},
        {"Music.Memorize", &MemorizeCommand},
        {"Music.PlayMemorized", &PlayMemorizedCommand},
        {"Music.WaitPlay", &WaitPlayCommand},
        {"Sound.Play", &SoundPlayCommand},
        {"Sound.PlayPos", &SoundPlayPosCommand},
    };
    for (const auto& [name, handler] : commands) RegisterGlobalCommand(name, handler);
}

}  // namespace tk
