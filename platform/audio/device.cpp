// The device: OpenAL Soft mixes and places every channel; this file keeps
// the channels, feeds the streams' buffer queues from their decoders, runs
// the slides and raises the end notices.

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

namespace {

// Each playing stream keeps this much decoded ahead of what is heard.
constexpr size_t StreamBufferFrames = 2048;
constexpr int StreamBufferCount = 4;
constexpr auto UpdatePeriod = std::chrono::milliseconds(10);
constexpr float SpeedOfSound = 343.3f;  // metres per second
constexpr int MaxPlaybacks = 65535;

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
void ToAl(const Vector3& v, ALfloat out[3]) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = -v.z;
}

float Length3(float x, float y, float z) { return std::sqrt(x * x + y * y + z * z); }

}  // namespace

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

Device::State::~State() {
    const auto scope = Bind();
    for (auto& [handle, stream] : streams) FreeStream(*stream);
    streams.clear();
    for (auto& [handle, sample] : samples) FreeSample(*sample);
    samples.clear();
    sampleChannels.clear();
    if (!allSources.empty()) alDeleteSources(ALsizei(allSources.size()), allSources.data());
    alcSetThreadContext(nullptr);
    if (context) alcDestroyContext(context);
    if (device) alcCloseDevice(device);
}

Channel* Device::State::FindChannel(Handle handle) const {
    if (handle == 0) return nullptr;
    if (auto s = streams.find(handle); s != streams.end()) return s->second.get();
    if (auto c = sampleChannels.find(handle); c != sampleChannels.end()) return c->second;
    return nullptr;
}

ALuint Device::State::AcquireSource() {
    if (!freeSources.empty()) {
        const ALuint source = freeSources.back();
        freeSources.pop_back();
        return source;
    }
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) return 0;
    allSources.push_back(source);
    return source;
}

void Device::State::ReleaseSource(Channel& channel) {
    if (!channel.source) return;
    alSourceStop(channel.source);
    alSourcei(channel.source, AL_BUFFER, 0);
    alSourcei(channel.source, AL_LOOPING, AL_FALSE);
    freeSources.push_back(channel.source);
    channel.source = 0;
}

float Device::State::Distance(const Channel& channel) const {
    if (!channel.threeD) return 0.0f;
    const Vector3& p = channel.place.position;
    switch (channel.place.mode) {
        case Mode3D::Normal:
            return Length3(p.x - listenerPosition.x, p.y - listenerPosition.y, p.z - listenerPosition.z);
        case Mode3D::Relative:
            return Length3(p.x, p.y, p.z);
        case Mode3D::Off:
            break;
    }
    return 0.0f;
}

void Device::State::ApplyGain(Channel& channel) const {
    if (!channel.source) return;
    float gain = channel.volume;
    if (channel.grouped) gain *= globalVolume[int(channel.group)];
    if (channel.threeD && channel.muteAtMax && channel.place.mode != Mode3D::Off &&
        Distance(channel) > channel.place.maxDistance)
        gain = 0.0f;
    alSourcef(channel.source, AL_GAIN, std::clamp(gain, 0.0f, 1.0f));
}

void Device::State::ApplyPitch(Channel& channel) const {
    if (!channel.source) return;
    const float frequency = channel.frequency > 0.0f ? channel.frequency : channel.defaultFrequency;
    alSourcef(channel.source, AL_PITCH, std::max(0.0001f, frequency / channel.defaultFrequency));
}

void Device::State::ApplyPlacement(Channel& channel) const {
    const ALuint s = channel.source;
    if (!s) return;
    const ALfloat zero[3] = {0.0f, 0.0f, 0.0f};
    if (!channel.threeD || channel.place.mode == Mode3D::Off) {
        alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
        alSourcefv(s, AL_POSITION, zero);
        alSourcefv(s, AL_VELOCITY, zero);
        alSourcefv(s, AL_DIRECTION, zero);
        alSourcef(s, AL_ROLLOFF_FACTOR, 0.0f);
        alSourcef(s, AL_CONE_INNER_ANGLE, 360.0f);
        alSourcef(s, AL_CONE_OUTER_ANGLE, 360.0f);
        return;
    }
    const Placement& p = channel.place;
    ALfloat v[3];
    alSourcei(s, AL_SOURCE_RELATIVE, p.mode == Mode3D::Relative ? AL_TRUE : AL_FALSE);
    ToAl(p.position, v);
    alSourcefv(s, AL_POSITION, v);
    ToAl(p.velocity, v);
    alSourcefv(s, AL_VELOCITY, v);
    ToAl(p.orientation, v);
    alSourcefv(s, AL_DIRECTION, v);
    alSourcef(s, AL_REFERENCE_DISTANCE, std::max(0.0001f, p.minDistance));
    alSourcef(s, AL_MAX_DISTANCE, std::max(p.minDistance, p.maxDistance));
    alSourcef(s, AL_ROLLOFF_FACTOR, rolloff);
    alSourcef(s, AL_CONE_INNER_ANGLE, float(std::clamp(p.innerAngle, 0, 360)));
    alSourcef(s, AL_CONE_OUTER_ANGLE, float(std::clamp(p.outerAngle, 0, 360)));
    alSourcef(s, AL_CONE_OUTER_GAIN, std::clamp(p.outsideVolume, 0.0f, 1.0f));
}

void Device::State::ApplyAll(Channel& channel) const {
    ApplyPlacement(channel);
    ApplyGain(channel);
    ApplyPitch(channel);
}

void Device::State::RaiseEnd(Channel& channel) {
    for (Notice& notice : channel.notices) raised.push_back({notice.id, std::move(notice.proc), channel.handle});
    channel.notices.clear();
}

void Device::State::ResetSlot(SampleChannel& slot) {
    const Sample& sample = *slot.sample;
    ReleaseSource(slot);
    slot.volume = 1.0f;
    slot.frequency = float(sample.frequency);
    slot.defaultFrequency = float(sample.frequency);
    slot.channels = sample.channels;
    slot.slides[0] = Slide{};
    slot.slides[1] = Slide{};
    slot.loop = (sample.flags & FlagLoop) != 0;
    slot.threeD = is3D && (sample.flags & Flag3D) != 0;
    slot.muteAtMax = (sample.flags & FlagMuteAtMax) != 0;
    slot.place = Placement{};
    slot.playing = false;
    slot.stoppedFrame = 0;
    slot.notices.clear();
}

void Device::State::StopChannel(Channel& channel) {
    if (auto* stream = dynamic_cast<Stream*>(&channel)) {
        StopStream(*stream, false);
        return;
    }
    auto& slot = static_cast<SampleChannel&>(channel);
    ReleaseSource(slot);
    slot.playing = false;
    slot.stoppedFrame = 0;
}

bool Device::State::PlayChannel(Channel& channel, bool restart) {
    if (auto* stream = dynamic_cast<Stream*>(&channel)) return PlayStream(*stream, restart);
    return PlaySampleChannel(static_cast<SampleChannel&>(channel), restart);
}

bool Device::State::PlaySampleChannel(SampleChannel& slot, bool restart) {
    if (slot.playing && !restart) return true;
    if (!slot.source) {
        slot.source = AcquireSource();
        if (!slot.source) return false;
        alSourcei(slot.source, AL_BUFFER, ALint(slot.sample->buffer));
        ApplyAll(slot);
    }
    alSourcei(slot.source, AL_LOOPING, slot.loop ? AL_TRUE : AL_FALSE);
    alSourceStop(slot.source);
    const int64_t start = restart ? 0 : std::min(slot.stoppedFrame, slot.sample->frames - 1);
    alSourcei(slot.source, AL_SAMPLE_OFFSET, ALint(std::max<int64_t>(0, start)));
    alSourcePlay(slot.source);
    slot.playing = true;
    return true;
}

int64_t Device::State::StreamPosition(const Stream& stream) const {
    if (!stream.source) return stream.stoppedPosition;
    ALint state = AL_STOPPED;
    alGetSourcei(stream.source, AL_SOURCE_STATE, &state);
    if (stream.queue.empty()) return stream.decodeFrame;
    if (state == AL_STOPPED) return stream.queue.back().start + stream.queue.back().frames;
    ALint offset = 0;
    alGetSourcei(stream.source, AL_SAMPLE_OFFSET, &offset);
    int64_t remaining = offset;
    for (const auto& queued : stream.queue) {
        if (remaining < queued.frames) return queued.start + remaining;
        remaining -= queued.frames;
    }
    return stream.decodeFrame;
}

size_t Device::State::Decode(Stream& stream, size_t frames, bool& end) {
    end = false;
    stream.scratch.resize(frames * size_t(stream.channels));
    if (stream.push) {
        const size_t available = stream.pushed.size() / size_t(stream.channels);
        const size_t n = std::min(frames, available);
        std::copy_n(stream.pushed.begin(), n * size_t(stream.channels), stream.scratch.begin());
        stream.pushed.erase(stream.pushed.begin(), stream.pushed.begin() + int64_t(n) * stream.channels);
        stream.decodeFrame += int64_t(n);
        end = n < frames && stream.pushEnded;
        if (end) stream.decoderEnded = true;
        return n;
    }
    if (stream.pendingSeek >= 0) {
        stream.decoder->Seek(stream.pendingSeek);
        stream.decodeFrame = stream.pendingSeek;
        stream.pendingSeek = -1;
    }
    const int64_t first = stream.decodeFrame;
    const size_t n = stream.decoder->Read(stream.scratch.data(), frames);
    stream.decodeFrame += int64_t(n);
    if (n < frames) {
        end = true;
        // Where the decoder ran out is the length, whatever the file claimed.
        stream.lengthFrames = stream.decodeFrame;
        stream.lengthKnown = true;
        // A stream that gives nothing from its start cannot loop.
        if (stream.loop && !(first == 0 && n == 0)) {
            stream.decoder->Seek(0);
            stream.decodeFrame = 0;
        } else {
            stream.decoderEnded = true;
        }
    }
    return n;
}

void Device::State::FillQueue(Stream& stream) {
    const ALuint source = stream.source;
    ALint processed = 0;
    alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
    while (processed-- > 0 && !stream.queue.empty()) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(source, 1, &buffer);
        const Stream::Queued done = stream.queue.front();
        stream.queue.pop_front();
        stream.freeBuffers.push_back(done.buffer);
        if (done.end) RaiseEnd(stream);
    }
    while (!stream.freeBuffers.empty() && !stream.decoderEnded) {
        bool end = false;
        const int64_t start = stream.decodeFrame;
        const size_t frames = Decode(stream, StreamBufferFrames, end);
        if (frames > 0) {
            const ALuint buffer = stream.freeBuffers.back();
            stream.freeBuffers.pop_back();
            alBufferData(buffer, stream.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, stream.scratch.data(),
                         ALsizei(frames * size_t(stream.channels) * sizeof(int16_t)), ALsizei(stream.defaultFrequency));
            alSourceQueueBuffers(source, 1, &buffer);
            stream.queue.push_back({buffer, start, int64_t(frames), end});
        } else if (end) {
            if (!stream.queue.empty())
                stream.queue.back().end = true;
            else
                RaiseEnd(stream);
        }
        if (frames == 0 && !end) break;  // a pushed stream waiting for data
        if (end && stream.loop && stream.decodeFrame == 0 && frames == 0) break;
    }
}

bool Device::State::PlayStream(Stream& stream, bool restart) {
    if (stream.playing && !restart) return true;
    if (stream.source) StopStream(stream, false);
    if (!stream.push) {
        const bool atEnd = stream.lengthKnown && stream.lengthFrames >= 0 && stream.stoppedPosition >= stream.lengthFrames;
        if (restart || atEnd) stream.stoppedPosition = 0;
        if (stream.stoppedPosition != stream.decodeFrame || restart || atEnd)
            stream.pendingSeek = stream.stoppedPosition;
        stream.decodeFrame = stream.stoppedPosition;
        stream.decoderEnded = false;
    }
    stream.source = AcquireSource();
    if (!stream.source) return false;
    if (stream.buffers.empty()) {
        stream.buffers.resize(StreamBufferCount);
        alGetError();
        alGenBuffers(StreamBufferCount, stream.buffers.data());
        if (alGetError() != AL_NO_ERROR) {
            stream.buffers.clear();
            ReleaseSource(stream);
            return false;
        }
    }
    stream.freeBuffers = stream.buffers;
    stream.queue.clear();
    alSourcei(stream.source, AL_LOOPING, AL_FALSE);
    ApplyAll(stream);
    stream.playing = true;
    FillQueue(stream);
    if (!stream.queue.empty()) alSourcePlay(stream.source);
    return true;
}

void Device::State::StopStream(Stream& stream, bool ended) {
    if (stream.source) {
        stream.stoppedPosition = ended ? stream.decodeFrame : StreamPosition(stream);
        ReleaseSource(stream);
        stream.queue.clear();
        stream.freeBuffers = stream.buffers;
        if (!stream.push && !ended) {
            // What was decoded ahead is thrown away: decode again from here.
            stream.pendingSeek = stream.stoppedPosition;
            stream.decodeFrame = stream.stoppedPosition;
            stream.decoderEnded = false;
        }
    }
    stream.playing = false;
}

void Device::State::FreeStream(Stream& stream) {
    ReleaseSource(stream);
    if (!stream.buffers.empty()) alDeleteBuffers(ALsizei(stream.buffers.size()), stream.buffers.data());
    stream.buffers.clear();
}

void Device::State::FreeSample(Sample& sample) {
    for (auto& slot : sample.slots) {
        ReleaseSource(*slot);
        sampleChannels.erase(slot->handle);
    }
    sample.slots.clear();
    if (sample.buffer) alDeleteBuffers(1, &sample.buffer);
    sample.buffer = 0;
}

Handle Device::State::AddSample(const Pcm& pcm, int maxPlaybacks, uint32_t flags) {
    if (pcm.channels < 1 || pcm.channels > 2 || pcm.frequency <= 0 || pcm.samples.empty() ||
        pcm.samples.size() % size_t(pcm.channels) != 0)
        return 0;
    if (pcm.samples.size() * sizeof(int16_t) > size_t(0x7FFFFFFF)) return 0;
    // OpenAL places only one-channel sounds.
    if (is3D && (flags & Flag3D) && pcm.channels != 1) return 0;
    const auto scope = Bind();
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) return 0;
    alBufferData(buffer, pcm.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, pcm.samples.data(),
                 ALsizei(pcm.samples.size() * sizeof(int16_t)), pcm.frequency);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    auto sample = std::make_unique<Sample>();
    sample->handle = NewHandle();
    sample->buffer = buffer;
    sample->frequency = pcm.frequency;
    sample->channels = pcm.channels;
    sample->frames = int64_t(pcm.Frames());
    sample->maxPlaybacks = std::clamp(maxPlaybacks, 1, MaxPlaybacks);
    sample->flags = flags;
    const Handle handle = sample->handle;
    samples.emplace(handle, std::move(sample));
    return handle;
}

Handle Device::State::AddStream(std::unique_ptr<Decoder> decoder, uint32_t flags, VolumeGroup group) {
    if (!decoder || decoder->Channels() < 1 || decoder->Channels() > 2 || decoder->Frequency() <= 0) return 0;
    auto stream = std::make_unique<Stream>();
    stream->handle = NewHandle();
    stream->group = group;
    stream->channels = decoder->Channels();
    stream->defaultFrequency = float(decoder->Frequency());
    stream->frequency = stream->defaultFrequency;
    stream->loop = (flags & FlagLoop) != 0;
    stream->threeD = is3D && (flags & Flag3D) != 0;
    stream->muteAtMax = (flags & FlagMuteAtMax) != 0;
    stream->decoder = std::move(decoder);
    const Handle handle = stream->handle;
    streams.emplace(handle, std::move(stream));
    return handle;
}

void Device::State::UpdateSlides(Channel& channel, double elapsedMs) {
    for (int i = 0; i < 2; ++i) {
        Slide& slide = channel.slides[i];
        if (!slide.active) continue;
        slide.elapsed += elapsedMs;
        const bool done = slide.elapsed >= slide.duration;
        const bool fadeOut = i == 0 && slide.to < 0.0f;
        const float to = fadeOut ? 0.0f : slide.to;
        const float t = done ? 1.0f : float(slide.elapsed / slide.duration);
        const float value = slide.from + (to - slide.from) * t;
        if (i == 0) {
            channel.volume = value;
            ApplyGain(channel);
        } else {
            channel.frequency = value;
            ApplyPitch(channel);
        }
        if (done) {
            slide.active = false;
            if (fadeOut) StopChannel(channel);
        }
    }
}

void Device::State::Update(double elapsedMs) {
    for (auto& [handle, stream] : streams) {
        UpdateSlides(*stream, elapsedMs);
        if (!stream->playing || !stream->source) continue;
        // The state before refilling: a source that had stopped has every
        // buffer processed, so after the refill its queue holds only new ones.
        ALint state = AL_STOPPED;
        alGetSourcei(stream->source, AL_SOURCE_STATE, &state);
        FillQueue(*stream);
        if (state == AL_PLAYING) continue;
        if (!stream->queue.empty()) {
            // Ran dry, or was waiting for pushed data: what is queued now is new.
            alSourcePlay(stream->source);
            continue;
        }
        const bool finished = stream->push ? stream->pushEnded && stream->pushed.empty() : stream->decoderEnded;
        if (finished) StopStream(*stream, true);
    }
    for (auto& [handle, sample] : samples) {
        for (auto& slot : sample->slots) {
            UpdateSlides(*slot, elapsedMs);
            if (!slot->playing || !slot->source) continue;
            ALint state = AL_STOPPED;
            alGetSourcei(slot->source, AL_SOURCE_STATE, &state);
            if (state == AL_STOPPED) {
                ReleaseSource(*slot);
                slot->playing = false;
                slot->stoppedFrame = 0;
                RaiseEnd(*slot);
            }
        }
    }
}

void Device::State::RunThread() {
    std::unique_lock lock(mutex);
    const auto scope = Bind();
    lastUpdate = std::chrono::steady_clock::now();
    while (!quit) {
        wake.wait_for(lock, UpdatePeriod);
        if (quit) break;
        const auto now = std::chrono::steady_clock::now();
        const double elapsed = std::chrono::duration<double, std::milli>(now - lastUpdate).count();
        lastUpdate = now;
        if (!paused) Update(elapsed);
    }
}

// ------------------------------------------------------------------ device

Device::Device(std::unique_ptr<State> state) : state_(std::move(state)) {}

Device::~Device() {
    {
        std::lock_guard lock(state_->mutex);
        state_->quit = true;
    }
    state_->wake.notify_all();
    if (state_->thread.joinable()) state_->thread.join();
}

std::unique_ptr<Device> Device::Open(const DeviceOptions& options) {
    auto state = std::make_unique<State>();
    state->loopback = options.loopback;
    const int frequency = std::clamp(options.frequency, 8000, 192000);
    if (options.loopback) {
        if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return nullptr;
        state->device = alcLoopbackOpenDeviceSOFT(nullptr);
    } else {
        state->device = alcOpenDevice(options.deviceName.empty() ? nullptr : options.deviceName.c_str());
    }
    if (!state->device) return nullptr;
    std::vector<ALCint> attributes = {ALC_FREQUENCY, frequency, ALC_HRTF_SOFT, ALC_FALSE};
    if (options.loopback) {
        attributes.insert(attributes.end(),
                          {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                           ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE});
        if (!alcIsRenderFormatSupportedSOFT(state->device, frequency, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) return nullptr;
    }
    if (options.want3D) attributes.insert(attributes.end(), {ALC_MONO_SOURCES, 255, ALC_STEREO_SOURCES, 64});
    attributes.push_back(0);
    state->context = alcCreateContext(state->device, attributes.data());
    if (!state->context) return nullptr;
    state->is3D = options.want3D;
    const auto scope = state->Bind();
    ALCint actual = frequency;
    alcGetIntegerv(state->device, ALC_FREQUENCY, 1, &actual);
    state->frequency = actual > 0 ? actual : frequency;
    alDistanceModel(AL_EXPONENT_DISTANCE_CLAMPED);
    alSpeedOfSound(SpeedOfSound);
    const ALfloat orientation[6] = {0.0f, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f};
    alListenerfv(AL_ORIENTATION, orientation);
    if (IsSoundFont(DefaultSoundFont)) state->soundFont = DefaultSoundFont;
    State* raw = state.get();
    std::unique_ptr<Device> device(new Device(std::move(state)));
    if (!raw->loopback) raw->thread = std::thread([raw] { raw->RunThread(); });
    return device;
}

bool Device::Is3D() const { return state_->is3D; }
int Device::Frequency() const { return state_->frequency; }

bool Device::SetSoundFont(const std::string& path) {
    if (!IsSoundFont(path)) return false;
    std::lock_guard lock(state_->mutex);
    state_->soundFont = path;
    return true;
}

void Device::Set3DFactors(float distance, float rolloff, float doppler) {
    std::lock_guard lock(state_->mutex);
    State& s = *state_;
    const auto scope = s.Bind();
    if (distance > 0.0f) alSpeedOfSound(SpeedOfSound / distance);
    if (doppler >= 0.0f) alDopplerFactor(doppler);
    if (rolloff >= 0.0f) {
        s.rolloff = rolloff;
        for (auto& [handle, stream] : s.streams) s.ApplyPlacement(*stream);
        for (auto& [handle, slot] : s.sampleChannels) s.ApplyPlacement(*slot);
    }
}

void Device::SetListener(const Vector3& position, const Vector3& velocity, const Vector3& front, const Vector3& top) {
    std::lock_guard lock(state_->mutex);
    State& s = *state_;
    const auto scope = s.Bind();
    ALfloat v[3];
    ToAl(position, v);
    alListenerfv(AL_POSITION, v);
    ToAl(velocity, v);
    alListenerfv(AL_VELOCITY, v);
    ALfloat orientation[6];
    ToAl(front, orientation);
    ToAl(top, orientation + 3);
    alListenerfv(AL_ORIENTATION, orientation);
    s.listenerPosition = position;
    for (auto& [handle, stream] : s.streams)
        if (stream->muteAtMax) s.ApplyGain(*stream);
    for (auto& [handle, slot] : s.sampleChannels)
        if (slot->muteAtMax) s.ApplyGain(*slot);
}

void Device::SetGlobalVolume(VolumeGroup group, float level) {
    std::lock_guard lock(state_->mutex);
    State& s = *state_;
    const auto scope = s.Bind();
    s.globalVolume[int(group)] = std::clamp(level, 0.0f, 1.0f);
    for (auto& [handle, stream] : s.streams) s.ApplyGain(*stream);
    for (auto& [handle, slot] : s.sampleChannels) s.ApplyGain(*slot);
}

void Device::Pause() {
    std::lock_guard lock(state_->mutex);
    if (state_->paused) return;
    state_->paused = true;
    if (!state_->loopback) alcDevicePauseSOFT(state_->device);
}

void Device::Start() {
    std::lock_guard lock(state_->mutex);
    if (!state_->paused) return;
    state_->paused = false;
    state_->lastUpdate = std::chrono::steady_clock::now();
    if (!state_->loopback) alcDeviceResumeSOFT(state_->device);
}

Handle Device::LoadSample(const uint8_t* data, size_t size, int maxPlaybacks, uint32_t flags) {
    Pcm pcm;
    if (!DecodeFile(data, size, false, pcm)) return 0;
    return CreateSample(pcm, maxPlaybacks, flags);
}

Handle Device::CreateSample(const Pcm& pcm, int maxPlaybacks, uint32_t flags) {
    std::lock_guard lock(state_->mutex);
    return state_->AddSample(pcm, maxPlaybacks, flags);
}

namespace {
FileBytes CopyBytes(const uint8_t* data, size_t size) {
    if (!data || size == 0) return nullptr;
    return std::make_shared<const std::vector<uint8_t>>(data, data + size);
}
}  // namespace

Handle Device::CreateStream(const uint8_t* data, size_t size, uint32_t flags) {
    auto decoder = OpenMediaDecoder(CopyBytes(data, size), (flags & FlagMono) != 0);
    std::lock_guard lock(state_->mutex);
    return state_->AddStream(std::move(decoder), flags, VolumeGroup::Streams);
}

Handle Device::LoadMusic(const uint8_t* data, size_t size, uint32_t flags, int frequency) {
    auto decoder = OpenTrackerDecoder(CopyBytes(data, size), (flags & FlagMono) != 0, frequency);
    std::lock_guard lock(state_->mutex);
    return state_->AddStream(std::move(decoder), flags, VolumeGroup::Music);
}

Handle Device::CreateMidiStream(const uint8_t* data, size_t size, uint32_t flags, int frequency) {
    std::string font;
    {
        std::lock_guard lock(state_->mutex);
        font = state_->soundFont;
    }
    auto decoder = OpenMidiDecoder(CopyBytes(data, size), (flags & FlagMono) != 0, frequency, font);
    std::lock_guard lock(state_->mutex);
    return state_->AddStream(std::move(decoder), flags, VolumeGroup::Streams);
}

Handle Device::CreatePushStream(int frequency, int channels, uint32_t flags) {
    if (frequency < 1000 || frequency > 192000 || channels < 1 || channels > 2) return 0;
    std::lock_guard lock(state_->mutex);
    State& s = *state_;
    auto stream = std::make_unique<Stream>();
    stream->handle = s.NewHandle();
    stream->grouped = false;
    stream->push = true;
    stream->channels = channels;
    stream->defaultFrequency = float(frequency);
    stream->frequency = stream->defaultFrequency;
    stream->threeD = s.is3D && (flags & Flag3D) != 0;
    stream->muteAtMax = (flags & FlagMuteAtMax) != 0;
    const Handle handle = stream->handle;
    s.streams.emplace(handle, std::move(stream));
    return handle;
}

bool Device::PushData(Handle handle, const int16_t* samples, size_t frames) {
    std::lock_guard lock(state_->mutex);
    auto it = state_->streams.find(handle);
    if (it == state_->streams.end() || !it->second->push || it->second->pushEnded) return false;
    Stream& stream = *it->second;
    stream.pushed.insert(stream.pushed.end(), samples, samples + frames * size_t(stream.channels));
    return true;
}

bool Device::EndPush(Handle handle) {
    std::lock_guard lock(state_->mutex);
    auto it = state_->streams.find(handle);
    if (it == state_->streams.end() || !it->second->push) return false;
    it->second->pushEnded = true;
    return true;
}

bool Device::Free(Handle handle) {
    std::lock_guard lock(state_->mutex);
    State& s = *state_;
    const auto scope = s.Bind();
    if (auto it = s.streams.find(handle); it != s.streams.end()) {
        s.FreeStream(*it->second);
        s.streams.erase(it);
        return true;
    }
    if (auto it = s.samples.find(handle); it != s.samples.end()) {
        s.FreeSample(*it->second);
        s.samples.erase(it);
        return true;
    }
    return false;
}

Handle Device::SampleGetChannel(Handle handle) {
    std::lock_guard lock(state_->mutex);
    State& s = *state_;
    const auto scope = s.Bind();
    auto it = s.samples.find(handle);
    if (it == s.samples.end()) return 0;
    Sample& sample = *it->second;
    SampleChannel* slot = nullptr;
    for (auto& candidate : sample.slots) {
        if (!candidate->playing) {
            slot = candidate.get();
            break;
        }
    }
    if (!slot && int(sample.slots.size()) < sample.maxPlaybacks) {
        sample.slots.push_back(std::make_unique<SampleChannel>());
        slot = sample.slots.back().get();
        slot->sample = &sample;
    }
    if (!slot) {
        const uint32_t override = sample.flags & OverrideMask;
        if (override == FlagOverrideQuietest) {
            for (auto& candidate : sample.slots)
                if (!slot || candidate->volume < slot->volume) slot = candidate.get();
        } else if (override == FlagOverrideDistant) {
            for (auto& candidate : sample.slots)
                if (!slot || s.Distance(*candidate) > s.Distance(*slot)) slot = candidate.get();
        }
        if (!slot) return 0;
    }
    if (slot->handle) s.sampleChannels.erase(slot->handle);
    s.ResetSlot(*slot);
    slot->handle = s.NewHandle();
    s.sampleChannels.emplace(slot->handle, slot);
    return slot->handle;
}

bool Device::SampleStop(Handle handle) {
    std::lock_guard lock(state_->mutex);
    State& s = *state_;
    const auto scope = s.Bind();
    auto it = s.samples.find(handle);
    if (it == s.samples.end()) return false;
    for (auto& slot : it->second->slots) s.StopChannel(*slot);
    return true;
}

bool Device::Play(Handle handle, bool restart) {
    std::lock_guard lock(state_->mutex);
    const auto scope = state_->Bind();
    Channel* channel = state_->FindChannel(handle);
    return channel && state_->PlayChannel(*channel, restart);
}

bool Device::Stop(Handle handle) {
    std::lock_guard lock(state_->mutex);
    const auto scope = state_->Bind();
    Channel* channel = state_->FindChannel(handle);
    if (!channel) return false;
    channel->slides[0] = Slide{};
    state_->StopChannel(*channel);
    return true;
}

bool Device::IsPlaying(Handle handle) const {
    std::lock_guard lock(state_->mutex);
    const Channel* channel = state_->FindChannel(handle);
    return channel && channel->playing;
}

bool Device::SetAttribute(Handle handle, Attribute attribute, float value) {
    std::lock_guard lock(state_->mutex);
    const auto scope = state_->Bind();
    Channel* channel = state_->FindChannel(handle);
    if (!channel) return false;
    channel->slides[AttributeIndex(attribute)] = Slide{};
    if (attribute == Attribute::Volume) {
        channel->volume = std::max(0.0f, value);
        state_->ApplyGain(*channel);
    } else {
        channel->frequency = value > 0.0f ? value : channel->defaultFrequency;
        state_->ApplyPitch(*channel);
    }
    return true;
}

float Device::GetAttribute(Handle handle, Attribute attribute) const {
    std::lock_guard lock(state_->mutex);
    const Channel* channel = state_->FindChannel(handle);
    if (!channel) return -1.0f;
    return attribute == Attribute::Volume ? channel->volume : channel->frequency;
}

bool Device::SlideAttribute(Handle handle, Attribute attribute, float value, int milliseconds) {
    std::lock_guard lock(state_->mutex);
    const auto scope = state_->Bind();
    Channel* channel = state_->FindChannel(handle);
    if (!channel) return false;
    Slide& slide = channel->slides[AttributeIndex(attribute)];
    slide = Slide{};
    slide.from = attribute == Attribute::Volume ? channel->volume : channel->frequency;
    slide.to = attribute == Attribute::Volume ? (value < 0.0f ? -1.0f : value) : std::max(1.0f, value);
    slide.duration = std::max(0, milliseconds);
    slide.active = true;
    if (milliseconds <= 0) state_->UpdateSlides(*channel, 0.0);
    return true;
}

bool Device::IsSliding(Handle handle, Attribute attribute) const {
    std::lock_guard lock(state_->mutex);
    const Channel* channel = state_->FindChannel(handle);
    return channel && channel->slides[AttributeIndex(attribute)].active;
}

bool Device::SetLoop(Handle handle, bool loop) {
    std::lock_guard lock(state_->mutex);
    const auto scope = state_->Bind();
    Channel* channel = state_->FindChannel(handle);
    if (!channel) return false;
    channel->loop = loop;
    if (auto* stream = dynamic_cast<Stream*>(channel)) {
        // Turned on after the decoder has reached the end: nothing more to loop.
        if (loop && stream->decoderEnded && stream->playing) {
            stream->decoderEnded = false;
            stream->pendingSeek = 0;
        }
    } else if (channel->source) {
        alSourcei(channel->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    }
    return true;
}

bool Device::IsLooping(Handle handle) const {
    std::lock_guard lock(state_->mutex);
    const Channel* channel = state_->FindChannel(handle);
    return channel && channel->loop;
}

int64_t Device::Position(Handle handle) const {
    std::lock_guard lock(state_->mutex);
    const auto scope = state_->Bind();
    const Channel* channel = state_->FindChannel(handle);
    if (!channel) return -1;
    if (const auto* stream = dynamic_cast<const Stream*>(channel))
        return state_->StreamPosition(*stream) * stream->BytesPerFrame();
    const auto* slot = static_cast<const SampleChannel*>(channel);
    if (!slot->source) return slot->stoppedFrame * slot->BytesPerFrame();
    ALint offset = 0;
    alGetSourcei(slot->source, AL_SAMPLE_OFFSET, &offset);
    return int64_t(offset) * slot->BytesPerFrame();
}

bool Device::SetPosition(Handle handle, int64_t bytes) {
    std::lock_guard lock(state_->mutex);
    State& s = *state_;
    const auto scope = s.Bind();
    Channel* channel = s.FindChannel(handle);
    if (!channel || bytes < 0) return false;
    const int64_t frame = bytes / channel->BytesPerFrame();
    if (auto* stream = dynamic_cast<Stream*>(channel)) {
        if (stream->push) return false;
        const int64_t length = stream->LengthFrames();
        if (length >= 0 && frame > length) return false;
        const bool wasPlaying = stream->playing;
        s.StopStream(*stream, false);
        stream->stoppedPosition = frame;
        stream->pendingSeek = frame;
        stream->decodeFrame = frame;
        stream->decoderEnded = false;
        if (wasPlaying) s.PlayStream(*stream, false);
        return true;
    }
    auto* slot = static_cast<SampleChannel*>(channel);
    if (frame >= slot->sample->frames) return false;
    if (slot->source)
        alSourcei(slot->source, AL_SAMPLE_OFFSET, ALint(frame));
    else
        slot->stoppedFrame = frame;
    return true;
}

int64_t Device::Length(Handle handle) const {
    std::lock_guard lock(state_->mutex);
    Channel* channel = state_->FindChannel(handle);
    if (!channel) {
        auto it = state_->samples.find(handle);
        return it == state_->samples.end() ? -1 : it->second->frames * it->second->channels * 2;
    }
    if (auto* stream = dynamic_cast<Stream*>(channel)) {
        if (stream->push) return -1;
        const int64_t length = stream->LengthFrames();
        return length < 0 ? -1 : length * stream->BytesPerFrame();
    }
    const auto* slot = static_cast<const SampleChannel*>(channel);
    return slot->sample->frames * slot->BytesPerFrame();
}

double Device::BytesToSeconds(Handle handle, int64_t bytes) const {
    std::lock_guard lock(state_->mutex);
    const Channel* channel = state_->FindChannel(handle);
    if (!channel || bytes < 0) return -1.0;
    return double(bytes / channel->BytesPerFrame()) / channel->defaultFrequency;
}

int64_t Device::SecondsToBytes(Handle handle, double seconds) const {
    std::lock_guard lock(state_->mutex);
    const Channel* channel = state_->FindChannel(handle);
    if (!channel || !(seconds >= 0.0)) return -1;
    return int64_t(seconds * channel->defaultFrequency) * channel->BytesPerFrame();
}

int Device::Channels(Handle handle) const {
    std::lock_guard lock(state_->mutex);
    if (const Channel* channel = state_->FindChannel(handle)) return channel->channels;
    auto it = state_->samples.find(handle);
    return it == state_->samples.end() ? 0 : it->second->channels;
}

float Device::DefaultFrequency(Handle handle) const {
    std::lock_guard lock(state_->mutex);
    if (const Channel* channel = state_->FindChannel(handle)) return channel->defaultFrequency;
    auto it = state_->samples.find(handle);
    return it == state_->samples.end() ? 0.0f : float(it->second->frequency);
}

bool Device::Set3DAttributes(Handle handle, Mode3D mode, float minDistance, float maxDistance, int innerAngle,
                             int outerAngle, float outsideVolume) {
    std::lock_guard lock(state_->mutex);
    const auto scope = state_->Bind();
    Channel* channel = state_->FindChannel(handle);
    if (!channel || !channel->threeD) return false;
    Placement& p = channel->place;
    p.mode = mode;
    p.minDistance = std::max(0.0001f, minDistance);
    p.maxDistance = std::max(p.minDistance, maxDistance);
    p.innerAngle = innerAngle;
    p.outerAngle = outerAngle;
    p.outsideVolume = outsideVolume;
    state_->ApplyPlacement(*channel);
    state_->ApplyGain(*channel);
    return true;
}

bool Device::Set3DPosition(Handle handle, const Vector3* position, const Vector3* orientation,
                           const Vector3* velocity) {
    std::lock_guard lock(state_->mutex);
    const auto scope = state_->Bind();
    Channel* channel = state_->FindChannel(handle);
    if (!channel || !channel->threeD) return false;
    if (position) channel->place.position = *position;
    if (orientation) channel->place.orientation = *orientation;
    if (velocity) channel->place.velocity = *velocity;
    state_->ApplyPlacement(*channel);
    state_->ApplyGain(*channel);
    return true;
}

uint32_t Device::SetEndNotice(Handle handle, NoticeProc proc) {
    std::lock_guard lock(state_->mutex);
    Channel* channel = state_->FindChannel(handle);
    if (!channel || !proc) return 0;
    const uint32_t id = state_->nextNotice++;
    if (state_->nextNotice == 0) state_->nextNotice = 1;
    channel->notices.push_back({id, std::move(proc)});
    return id;
}

bool Device::RemoveNotice(Handle handle, uint32_t notice) {
    std::lock_guard lock(state_->mutex);
    State& s = *state_;
    // A notice already raised but not yet delivered is taken back too.
    const auto raisedBefore = s.raised.size();
    std::erase_if(s.raised, [&](const State::Raised& r) { return r.id == notice && r.channel == handle; });
    bool removed = s.raised.size() != raisedBefore;
    if (Channel* channel = s.FindChannel(handle))
        removed |= std::erase_if(channel->notices, [&](const Notice& n) { return n.id == notice; }) > 0;
    return removed;
}

void Device::Pump() {
    std::vector<State::Raised> raised;
    {
        std::lock_guard lock(state_->mutex);
        raised.swap(state_->raised);
    }
    for (auto& r : raised) r.proc(r.channel);
}

bool Device::Render(float* out, size_t frames) {
    State& s = *state_;
    if (!s.loopback) return false;
    // Small steps, so that slides and refills keep pace with what is heard.
    const size_t step = size_t(std::max(1, s.frequency / 100));
    while (frames > 0) {
        const size_t n = std::min(step, frames);
        {
            std::lock_guard lock(s.mutex);
            const auto scope = s.Bind();
            if (s.paused) {
                std::fill_n(out, n * 2, 0.0f);
            } else {
                s.Update(1000.0 * double(n) / s.frequency);
                alcRenderSamplesSOFT(s.device, out, ALCsizei(n));
            }
        }
        out += n * 2;
        frames -= n;
    }
    return true;
}

}  // namespace tk::audio
