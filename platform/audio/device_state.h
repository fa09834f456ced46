#pragma once

// Inside the device: its channels, samples and streams, and the state that
// the public calls and the device's thread share under one lock.

#include "platform/audio/audio.h"
#include "platform/audio/decoder.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace tk::audio {

// Each playing stream keeps this much decoded ahead of what is heard.
inline constexpr size_t StreamBufferFrames = 2048;
inline constexpr int StreamBufferCount = 4;
inline constexpr auto UpdatePeriod = std::chrono::milliseconds(10);
inline constexpr float SpeedOfSound = 343.3f;  // metres per second
inline constexpr int MaxPlaybacks = 65535;

constexpr int AttributeIndex(Attribute attribute) { return attribute == Attribute::Volume ? 0 : 1; }

struct Slide {
    bool active = false;
    float from = 0.0f;
    float to = 0.0f;
    double duration = 0.0;  // ms
    double elapsed = 0.0;
};

struct Placement {
    Mode3D mode = Mode3D::Normal;
    float minDistance = 1.0f;
    float maxDistance = 1.0e9f;
    int innerAngle = 360;
    int outerAngle = 360;
    float outsideVolume = 1.0f;
    Vector3 position;
    Vector3 orientation;
    Vector3 velocity;
};

struct Notice {
    uint32_t id = 0;
    Device::NoticeProc proc;
};

// The world's left-handed axes (z away from the listener) to OpenAL's.
inline void ToAl(const Vector3& v, ALfloat out[3]) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = -v.z;
}

inline float Length3(float x, float y, float z) { return std::sqrt(x * x + y * y + z * z); }

// What every channel has: its attributes, slides, placement, notices and,
// while it plays, an OpenAL source.
struct Channel {
    virtual ~Channel() = default;
    Handle handle = 0;
    // Pushed streams carry their own level.
    bool grouped = true;
    VolumeGroup group = VolumeGroup::Samples;
    float volume = 1.0f;
    float frequency = 0.0f;
    float defaultFrequency = 44100.0f;
    int channels = 1;
    Slide slides[2];
    bool loop = false;
    bool threeD = false;
    bool muteAtMax = false;
    Placement place;
    ALuint source = 0;
    bool playing = false;
    std::vector<Notice> notices;

    int64_t BytesPerFrame() const { return int64_t(channels) * 2; }
};

struct Sample;

struct SampleChannel : Channel {
    Sample* sample = nullptr;
    int64_t stoppedFrame = 0;
};

struct Sample {
    Handle handle = 0;
    ALuint buffer = 0;
    int frequency = 0;
    int channels = 0;
    int64_t frames = 0;
    int maxPlaybacks = 1;
    uint32_t flags = 0;
    std::vector<std::unique_ptr<SampleChannel>> slots;
};

struct Stream : Channel {
    std::unique_ptr<Decoder> decoder;
    bool push = false;
    std::deque<int16_t> pushed;
    bool pushEnded = false;

    struct Queued {
        ALuint buffer;
        int64_t start;
        int64_t frames;
        bool end;  // the stream's end (or a loop's) is at this buffer's end
    };
    std::vector<ALuint> buffers;
    std::vector<ALuint> freeBuffers;
    std::deque<Queued> queue;
    // The frame the decoder gives next, a seek still to be made before the
    // next read (-1 none), the position while no source plays.
    int64_t decodeFrame = 0;
    int64_t pendingSeek = -1;
    int64_t stoppedPosition = 0;
    bool decoderEnded = false;
    // Asked of the decoder only when needed: measuring a MIDI song costs.
    int64_t lengthFrames = -1;
    bool lengthKnown = false;
    std::vector<int16_t> scratch;

    int64_t LengthFrames() {
        if (!lengthKnown && decoder) lengthFrames = decoder->LengthFrames();
        lengthKnown = true;
        return lengthFrames;
    }
};

struct Device::State {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool loopback = false;
    bool is3D = false;
    int frequency = 44100;

    mutable std::mutex mutex;
    std::thread thread;
    std::condition_variable wake;
    bool quit = false;
    std::chrono::steady_clock::time_point lastUpdate;

    Handle nextHandle = 1;
    uint32_t nextNotice = 1;
    std::unordered_map<Handle, std::unique_ptr<Sample>> samples;
    std::unordered_map<Handle, std::unique_ptr<Stream>> streams;
    std::unordered_map<Handle, SampleChannel*> sampleChannels;
    std::vector<ALuint> freeSources;
    std::vector<ALuint> allSources;

    float globalVolume[3] = {1.0f, 1.0f, 1.0f};
    float rolloff = 1.0f;
    bool paused = false;
    Vector3 listenerPosition;
    std::string soundFont;

    struct Raised {
        uint32_t id;
        NoticeProc proc;
        Handle channel;
    };
    std::vector<Raised> raised;

    ~State();
    // Makes the context current on the calling thread for the scope, and puts
    // back what was there: a thread must not end with our context current.
    class Scope {
    public:
        explicit Scope(ALCcontext* context) : previous_(alcGetThreadContext()), context_(context) {
            if (previous_ != context_) alcSetThreadContext(context_);
        }
        ~Scope() {
            if (previous_ != context_) alcSetThreadContext(previous_);
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        ALCcontext* previous_;
        ALCcontext* context_;
    };
    Scope Bind() const { return Scope(context); }
    Handle NewHandle() {
        Handle h = nextHandle++;
        if (nextHandle == 0 || nextHandle > 0x7FFFFFFF) nextHandle = 1;  // the engine keeps handles in a Long
        return h;
    }

    Channel* FindChannel(Handle handle) const;

    ALuint AcquireSource();
    void ReleaseSource(Channel& channel);
    float Distance(const Channel& channel) const;
    void ApplyGain(Channel& channel) const;
    void ApplyPitch(Channel& channel) const;
    void ApplyPlacement(Channel& channel) const;
    void ApplyAll(Channel& channel) const;

    void RaiseEnd(Channel& channel);
    void ResetSlot(SampleChannel& slot);
    void StopChannel(Channel& channel);
    bool PlayChannel(Channel& channel, bool restart);
    bool PlaySampleChannel(SampleChannel& slot, bool restart);
    bool PlayStream(Stream& stream, bool restart);
    void StopStream(Stream& stream, bool ended);
    int64_t StreamPosition(const Stream& stream) const;
    size_t Decode(Stream& stream, size_t frames, bool& end);
    void FillQueue(Stream& stream);
    void FreeStream(Stream& stream);
    void FreeSample(Sample& sample);

    Handle AddSample(const Pcm& pcm, int maxPlaybacks, uint32_t flags);
    Handle AddStream(std::unique_ptr<Decoder> decoder, uint32_t flags, VolumeGroup group);
    void Update(double elapsedMs);
    void UpdateSlides(Channel& channel, double elapsedMs);
    void RunThread();
};

}  // namespace tk::audio
