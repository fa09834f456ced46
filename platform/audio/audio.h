#pragma once

// Our audio layer: samples, streams decoded from memory, tracker music and
// MIDI, played through OpenAL Soft with 3-D sound and a listener. It knows
// nothing of the engine.
//
// Every object and every channel is a handle (0 = none). A sample is a
// decoded sound held in memory; each playback of it is a channel taken with
// SampleGetChannel. Streams (files, tracker music, MIDI, pushed data) are
// their own channel. A call on a handle that does not exist, or that another
// playback has taken over, does nothing and answers false, 0 or -1.
//
// Decoding runs on the device's own thread. Notices raised there are queued
// and delivered by Pump on the thread that calls it.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tk::audio {

using Handle = uint32_t;

// Flags of the objects; their values follow the platform whose calls the
// engine was written against.
enum Flag : uint32_t {
    // Streams decode to one channel; a sample's data is kept as it is.
    FlagMono = 0x2,
    FlagLoop = 0x4,
    // Positioned in 3-D space (on a device opened with 3-D sound). A sample
    // with it must hold one channel of audio.
    Flag3D = 0x8,
    // Silent beyond the channel's maximum distance.
    FlagMuteAtMax = 0x20,
    // When every playback of a sample is in use, SampleGetChannel takes over
    // the quietest one, or the one farthest from the listener. Without either
    // it fails.
    FlagOverrideQuietest = 0x10000,
    FlagOverrideDistant = 0x30000,
};
inline constexpr uint32_t OverrideMask = 0x30000;

enum class Attribute { Volume, Frequency };

// How a channel is placed: at its own position in the world, relative to the
// listener, or not at all (plain two-dimensional sound).
enum class Mode3D { Normal = 0, Relative = 1, Off = 2 };

// The global volumes: one level for all samples, one for streams (files,
// MIDI) and one for tracker music.
enum class VolumeGroup { Samples, Streams, Music };

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

struct DeviceOptions {
    int frequency = 44100;
    bool want3D = true;
    // Empty: the system's default output.
    std::string deviceName;
    // Render into memory (Render) instead of an output; nothing plays until
    // Render is called, so a test hears exactly what it renders.
    bool loopback = false;
};

// Decoded audio: interleaved 16-bit frames.
struct Pcm {
    int frequency = 0;
    int channels = 0;
    // The channels the file itself holds (before any down-mix).
    int sourceChannels = 0;
    std::vector<int16_t> samples;

    size_t Frames() const { return channels > 0 ? samples.size() / size_t(channels) : 0; }
};

// Decodes a whole file in memory (any format FFmpeg reads); down-mixed to
// one channel when mono is set. False when the data cannot be decoded.
bool DecodeFile(const uint8_t* data, size_t size, bool mono, Pcm& out);

// The sound font file used when none is set: the General MIDI font of
// Debian's timgm6mb-soundfont.
inline constexpr const char* DefaultSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

class Device {
public:
    using NoticeProc = std::function<void(Handle channel)>;

    // Opens the output; nullptr when it cannot be opened.
    static std::unique_ptr<Device> Open(const DeviceOptions& options);
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    bool Is3D() const;
    int Frequency() const;

    // The sound font of MIDI streams created from now on; false when the
    // file is not a readable sound font (the font in force stays).
    bool SetSoundFont(const std::string& path);
    // Units per metre (for Doppler), how fast sound fades with distance, and
    // the strength of the Doppler effect. Values below 0 leave a factor.
    void Set3DFactors(float distance, float rolloff, float doppler);
    // The listener, in the engine's world coordinates (z up is just another
    // axis here: front and top give the orientation).
    void SetListener(const Vector3& position, const Vector3& velocity, const Vector3& front, const Vector3& top);
    // 0 to 1.
    void SetGlobalVolume(VolumeGroup group, float level);
    // Pauses every playing channel; Start resumes them.
    void Pause();
    void Start();

    // Objects. Each copies the bytes it is given.
    Handle LoadSample(const uint8_t* data, size_t size, int maxPlaybacks, uint32_t flags);
    Handle CreateSample(const Pcm& pcm, int maxPlaybacks, uint32_t flags);
    Handle CreateStream(const uint8_t* data, size_t size, uint32_t flags);
    Handle LoadMusic(const uint8_t* data, size_t size, uint32_t flags, int frequency);
    Handle CreateMidiStream(const uint8_t* data, size_t size, uint32_t flags, int frequency);
    // A stream of frames pushed by the caller; it ends once EndPush was
    // called and everything pushed has played. Not touched by the global
    // volumes.
    Handle CreatePushStream(int frequency, int channels, uint32_t flags);
    bool PushData(Handle stream, const int16_t* samples, size_t frames);
    bool EndPush(Handle stream);
    // Frees a sample (with its playbacks) or a stream.
    bool Free(Handle object);

    // A playback of a sample: a free one, or one taken over as the sample's
    // override flag says; 0 when none can be had.
    Handle SampleGetChannel(Handle sample);
    // Stops every playback of a sample.
    bool SampleStop(Handle sample);

    // Channels: sample playbacks and streams.
    bool Play(Handle channel, bool restart);
    // Stops; a stream keeps its position and plays on from it, a sample's
    // playback becomes free.
    bool Stop(Handle channel);
    bool IsPlaying(Handle channel) const;
    bool SetAttribute(Handle channel, Attribute attribute, float value);
    // -1 when the channel does not exist.
    float GetAttribute(Handle channel, Attribute attribute) const;
    // Moves an attribute to a value over a time; a volume slide to -1 fades
    // out and stops the channel. Setting the attribute ends its slide.
    bool SlideAttribute(Handle channel, Attribute attribute, float value, int milliseconds);
    bool IsSliding(Handle channel, Attribute attribute) const;
    bool SetLoop(Handle channel, bool loop);
    bool IsLooping(Handle channel) const;
    // Positions and lengths in bytes of the decoded 16-bit frames; -1 when
    // unknown.
    int64_t Position(Handle channel) const;
    bool SetPosition(Handle channel, int64_t bytes);
    int64_t Length(Handle channel) const;
    double BytesToSeconds(Handle channel, int64_t bytes) const;
    int64_t SecondsToBytes(Handle channel, double seconds) const;
    // Of a channel or an object: its audio channels and its own frequency.
    int Channels(Handle handle) const;
    float DefaultFrequency(Handle handle) const;

    // 3-D, only for channels of objects with Flag3D on a 3-D device. Angles
    // in whole degrees; outside volume 0 to 1.
    bool Set3DAttributes(Handle channel, Mode3D mode, float minDistance, float maxDistance, int innerAngle,
                         int outerAngle, float outsideVolume);
    // A null vector leaves that part as it is.
    bool Set3DPosition(Handle channel, const Vector3* position, const Vector3* orientation, const Vector3* velocity);

    // A one-time notice when the channel reaches its end (a stream's also
    // when it loops there; a looping sample's playback never ends); delivered
    // by Pump. Answers its handle, 0 when the channel does not exist.
    uint32_t SetEndNotice(Handle channel, NoticeProc proc);
    bool RemoveNotice(Handle channel, uint32_t notice);
    // Delivers the notices raised since the last call, on the calling thread.
    void Pump();

    // Loopback devices only: renders frames of interleaved stereo floats,
    // advancing decoding, slides and notices with the rendered time.
    bool Render(float* out, size_t frames);

    struct State;

private:
    explicit Device(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

}  // namespace tk::audio
