// The device's public calls: each takes the lock and works on the state.

#include "platform/audio/device_state.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>

namespace tk::audio {

namespace {

// Turns handle-based calls into changes on one shared State and the OpenAL sources behind it. A
// typical call locks, binds the context if it touches OpenAL, finds the record for the handle,
// changes its fields and then has State apply them to the source. Streams and sample playbacks are
// both Channels, told apart by dynamic_cast where they differ. A device with a real output runs a
// worker thread on the same State, while a loopback device has no thread and advances only inside
// Render. End notices gather in a list on the State until Pump runs them outside the lock.
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// Without a sound card OpenAL Soft's log and the ALSA library it loads each
// print their failures to standard error, many lines for one missing device;
// the program says in one line that sound is off instead. A log level the
// user has set is kept. The ALSA library is loaded here, when it exists, so
// that OpenAL's later load finds it with the silent handler in place.
void QuietenOutputLibraries() {
    // The flag is shared by the whole process, so opening a second device does not repeat this.
    static std::once_flag once;
    std::call_once(once, [] {
        setenv("ALSOFT_LOGLEVEL", "0", 0);
        // The handle is never closed: unloading the library would lose the handler installed in
        // it.
        void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
        if (alsa == nullptr) return;
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        using SetHandler = int (*)(Handler);
        if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(IgnoreAlsaError);
    });
}

}  // namespace

Device::Device(std::unique_ptr<State> state) : state_(std::move(state)) {}

// The quit flag is set under the mutex, but the lock is released before the join, since a thread
// waiting for that mutex could otherwise never finish. The join has to come before state_ is
// destroyed, because the thread works on a plain pointer to it.
Device::~Device() {
    {
        std::lock_guard lock(state_->mutex);
        state_->quit = true;
    }
    state_->wake.notify_all();
    // A loopback device never started a thread, so there is nothing to join.
    if (state_->thread.joinable()) state_->thread.join();
}

// Sets up in a fixed order: device, context, binding, then the OpenAL settings that need a current
// context, and the thread last. Each failure on the way returns nullptr before a Device or a
// thread exists.
std::unique_ptr<Device> Device::Open(const DeviceOptions& options) {
    QuietenOutputLibraries();
    auto state = std::make_unique<State>();
    state->loopback = options.loopback;
    // Out-of-range requests are pulled to the nearest limit rather than refused: 4000 becomes
    // 8000.
    const int frequency = std::clamp(options.frequency, 8000, 192000);
    if (options.loopback) {
        if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return nullptr;
        state->device = alcLoopbackOpenDeviceSOFT(nullptr);
    } else {
        state->device = alcOpenDevice(options.deviceName.empty() ? nullptr : options.deviceName.c_str());
    }
    if (!state->device) return nullptr;
    // The list is made of key and value pairs and must end with the single 0 pushed after the
    // optional parts.
    std::vector<ALCint> attributes = {ALC_FREQUENCY, frequency, ALC_HRTF_SOFT, ALC_FALSE};
    if (options.loopback) {
        attributes.insert(attributes.end(),
                          {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                           ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE});
        // Render hands its buffer over as interleaved stereo floats, so a device that cannot
        // produce that format is of no use here.
        if (!alcIsRenderFormatSupportedSOFT(state->device, frequency, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) return nullptr;
    }
    if (options.want3D) attributes.insert(attributes.end(), {ALC_MONO_SOURCES, 255, ALC_STEREO_SOURCES, 64});
    attributes.push_back(0);
    state->context = alcCreateContext(state->device, attributes.data());
    if (!state->context) return nullptr;
    state->is3D = options.want3D;
    const auto scope = state->Bind();
    // The device may settle on another rate than the one asked for. The rate read back is the one
    // kept, because Render converts frames to milliseconds with it.
    ALCint actual = frequency;
    alcGetIntegerv(state->device, ALC_FREQUENCY, 1, &actual);
    state->frequency = actual > 0 ? actual : frequency;
    alDistanceModel(AL_EXPONENT_DISTANCE_CLAMPED);
    alSpeedOfSound(SpeedOfSound);
    // The first three numbers are the front vector and the last three the up vector: looking along
    // -z with y up, until SetListener replaces them.
    const ALfloat orientation[6] = {0.0f, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f};
    alListenerfv(AL_ORIENTATION, orientation);
    if (IsSoundFont(DefaultSoundFont)) state->soundFont = DefaultSoundFont;
    // Taken before the move below, which leaves state null. The State object itself stays at the
    // same address, so the thread can keep this pointer.
    State* raw = state.get();
    std::unique_ptr<Device> device(new Device(std::move(state)));
    // Started last, so the thread meets a State that is completely set up.
    if (!raw->loopback) raw->thread = std::thread([raw] { raw->RunThread(); });
    return device;
}

// Read without the lock, as is the frequency below: Open sets both before the thread starts, and
// no call here changes them afterwards.
bool Device::Is3D() const { return state_->is3D; }
int Device::Frequency() const { return state_->frequency; }

// The file is checked before the lock is taken, so a slow load does not hold up the audio thread.
// MIDI streams that already exist keep their font, since CreateMidiStream copied the path when it
// opened them.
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
    // More units per metre make sound slower in world units: a distance of 2 halves the speed.
    // Zero is skipped as well as negative values, because it is the divisor.
    if (distance > 0.0f) alSpeedOfSound(SpeedOfSound / distance);
    if (doppler >= 0.0f) alDopplerFactor(doppler);
    // Rolloff is kept on the State and applied channel by channel, so a new value has to be pushed
    // to everything that exists now.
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
    // Stored before the loops below, which recompute gains for channels that fall silent at their
    // maximum distance. Those depend on where the listener stands, so moving the listener can mute
    // or unmute them.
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
    // The loops do not filter by group; every channel's gain is worked out again, whichever level
    // changed.
    for (auto& [handle, stream] : s.streams) s.ApplyGain(*stream);
    for (auto& [handle, slot] : s.sampleChannels) s.ApplyGain(*slot);
}

// Only the device is halted. The channels keep their playing flags, so IsPlaying still answers
// true during a pause. On a loopback device the flag alone does the work, as Render then writes
// silence.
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
    // Restarts the clock here, so that time measured from lastUpdate does not include the pause.
    state_->lastUpdate = std::chrono::steady_clock::now();
    if (!state_->loopback) alcDeviceResumeSOFT(state_->device);
}

// Decodes before any lock is taken and leaves the locking to CreateSample. No down-mix is asked
// for, whatever the flags say, so the sample keeps the channels it was decoded with.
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
// The copy lets a decoder go on reading after the caller has released its buffer. Missing or empty
// input gives a null pointer, which is passed on to the decoder's opener.
FileBytes CopyBytes(const uint8_t* data, size_t size) {
    if (!data || size == 0) return nullptr;
    return std::make_shared<const std::vector<uint8_t>>(data, data + size);
}
}  // namespace

// The decoder is opened before the lock is taken, so that parsing a large file does not stall the
// audio thread; the lock covers only the registration.
Handle Device::CreateStream(const uint8_t* data, size_t size, uint32_t flags) {
    auto decoder = OpenMediaDecoder(CopyBytes(data, size), (flags & FlagMono) != 0);
    std::lock_guard lock(state_->mutex);
    return state_->AddStream(std::move(decoder), flags, VolumeGroup::Streams);
}

// Follows the same steps as CreateStream but registers under the Music group, so tracker music has
// its own global level.
Handle Device::LoadMusic(const uint8_t* data, size_t size, uint32_t flags, int frequency) {
    auto decoder = OpenTrackerDecoder(CopyBytes(data, size), (flags & FlagMono) != 0, frequency);
    std::lock_guard lock(state_->mutex);
    return state_->AddStream(std::move(decoder), flags, VolumeGroup::Music);
}

// Locks twice: briefly to copy the font path, then again to register the stream. The decoder is
// opened in between without the lock, and a SetSoundFont call made meanwhile affects only later
// streams.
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

// Builds the Stream by hand instead of through AddStream, because there is no decoder behind it.
// Rates outside 1000 to 192000 and channel counts other than 1 or 2 answer 0.
Handle Device::CreatePushStream(int frequency, int channels, uint32_t flags) {
    if (frequency < 1000 || frequency > 192000 || channels < 1 || channels > 2) return 0;
    std::lock_guard lock(state_->mutex);
    State& s = *state_;
    auto stream = std::make_unique<Stream>();
    stream->handle = s.NewHandle();
    // Keeps the stream out of the global volume groups.
    stream->grouped = false;
    stream->push = true;
    stream->channels = channels;
    stream->defaultFrequency = float(frequency);
    stream->frequency = stream->defaultFrequency;
    stream->threeD = s.is3D && (flags & Flag3D) != 0;
    stream->muteAtMax = (flags & FlagMuteAtMax) != 0;
    // Kept aside because stream is null once it has been moved into the map.
    const Handle handle = stream->handle;
    s.streams.emplace(handle, std::move(stream));
    return handle;
}

// The length is counted in frames, not values: 100 frames on a stereo stream append 200 numbers.
// Streams fed by a decoder, and push streams already ended, refuse data.
bool Device::PushData(Handle handle, const int16_t* samples, size_t frames) {
    std::lock_guard lock(state_->mutex);
    auto it = state_->streams.find(handle);
    if (it == state_->streams.end() || !it->second->push || it->second->pushEnded) return false;
    Stream& stream = *it->second;
    stream.pushed.insert(stream.pushed.end(), samples, samples + frames * size_t(stream.channels));
    return true;
}

// Only marks that no more data will come; frames already pushed stay queued. A second call changes
// nothing and still answers true.
bool Device::EndPush(Handle handle) {
    std::lock_guard lock(state_->mutex);
    auto it = state_->streams.find(handle);
    if (it == state_->streams.end() || !it->second->push) return false;
    it->second->pushEnded = true;
    return true;
}

// The record is released through State first and erased afterwards, since erasing destroys it. A
// sample playback's handle is in neither map searched here, so it answers false.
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

// Looks for a playback in three steps: an idle slot, a new slot while the sample has fewer than
// maxPlaybacks, then a takeover if the flags allow one. With maxPlaybacks 2, both playing and no
// override flag, the answer is 0.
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
        // Slots are held by unique_ptr because sampleChannels stores plain pointers to them, and
        // those must survive the vector growing.
        sample.slots.push_back(std::make_unique<SampleChannel>());
        slot = sample.slots.back().get();
        slot->sample = &sample;
    }
    if (!slot) {
        // The masked bits are compared as a whole: FlagOverrideDistant (0x30000) contains the bit
        // of FlagOverrideQuietest (0x10000), so testing single bits would confuse the two.
        const uint32_t override = sample.flags & OverrideMask;
        if (override == FlagOverrideQuietest) {
            // Compares the channels' own volumes, without the global level. The strict comparison
            // leaves ties with the earlier slot: of 0.8, 0.3 and 0.3 the second is taken.
            for (auto& candidate : sample.slots)
                if (!slot || candidate->volume < slot->volume) slot = candidate.get();
        } else if (override == FlagOverrideDistant) {
            for (auto& candidate : sample.slots)
                if (!slot || s.Distance(*candidate) > s.Distance(*slot)) slot = candidate.get();
        }
        if (!slot) return 0;
    }
    // Removing the old handle makes it dead for whoever held the slot before, so their later calls
    // cannot disturb the new playback.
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
    // Volume is the first Attribute, so this drops a running fade, which would otherwise still be
    // pending when the channel is played again.
    channel->slides[0] = Slide{};
    state_->StopChannel(*channel);
    return true;
}

bool Device::IsPlaying(Handle handle) const {
    std::lock_guard lock(state_->mutex);
    const Channel* channel = state_->FindChannel(handle);
    return channel && channel->playing;
}

// Clears the attribute's slide first, or the slide would overwrite the new value. Volume has a
// floor of 0 but no ceiling; a frequency of 0 or less returns to the channel's own rate.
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
    // Any negative volume becomes the exact marker -1, so -0.5 also means fade out and stop.
    // Frequencies end at 1 or higher.
    slide.to = attribute == Attribute::Volume ? (value < 0.0f ? -1.0f : value) : std::max(1.0f, value);
    slide.duration = std::max(0, milliseconds);
    slide.active = true;
    // Without a duration the slide is carried out at once instead of waiting for the next update.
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
    // The two kinds loop differently: a stream by going back in its decoder, a sample playback by
    // OpenAL repeating its buffer. A playback without a source only remembers the setting in loop.
    if (auto* stream = dynamic_cast<Stream*>(channel)) {
        // Turned on after the decoder has reached the end: nothing more to loop.
        if (loop && stream->decoderEnded && stream->playing) {
            // Both fields change together: clearing the end mark lets decoding go on, and the
            // pending seek makes it go on from frame 0.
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
    // The plain cast is enough, since a channel that is not a Stream is a SampleChannel.
    const auto* slot = static_cast<const SampleChannel*>(channel);
    // Without a source there is nothing to ask OpenAL, so the frame remembered on the slot
    // answers.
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
    // Rounds down to a whole frame, so a position never falls between the channels of one: with 4
    // bytes per frame, 1003 gives frame 250.
    const int64_t frame = bytes / channel->BytesPerFrame();
    if (auto* stream = dynamic_cast<Stream*>(channel)) {
        if (stream->push) return false;
        const int64_t length = stream->LengthFrames();
        // A stream may be set exactly to its end, while a sample's position further down must lie
        // before it. An unknown length lets every frame through.
        if (length >= 0 && frame > length) return false;
        const bool wasPlaying = stream->playing;
        // The order matters: the position fields are written after the stop, replacing whatever it
        // left in them, and before playback resumes, which has to start from the new frame.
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

// Also accepts a sample's own handle, where the length is frames times channels times 2 bytes:
// 44100 stereo frames give 176400. Push streams have no known length.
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

// Uses the channel's own rate, not the one set through SetAttribute, so changing the pitch does
// not change the answer. Incomplete frames are dropped first.
double Device::BytesToSeconds(Handle handle, int64_t bytes) const {
    std::lock_guard lock(state_->mutex);
    const Channel* channel = state_->FindChannel(handle);
    if (!channel || bytes < 0) return -1.0;
    return double(bytes / channel->BytesPerFrame()) / channel->defaultFrequency;
}

int64_t Device::SecondsToBytes(Handle handle, double seconds) const {
    std::lock_guard lock(state_->mutex);
    const Channel* channel = state_->FindChannel(handle);
    // Written as a negated comparison so that a NaN is refused along with negative times.
    if (!channel || !(seconds >= 0.0)) return -1;
    // Truncates to whole frames before multiplying, so the result is always a frame boundary: 0.5
    // seconds of 16-bit mono at 22050 gives 11025 frames, or 22050 bytes.
    return int64_t(seconds * channel->defaultFrequency) * channel->BytesPerFrame();
}

// Channels are searched before samples; an unknown handle gives 0, here and in DefaultFrequency.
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
    // Keeps the minimum above zero and the maximum no smaller than the minimum: 10 and 5 are
    // stored as 10 and 10.
    p.minDistance = std::max(0.0001f, minDistance);
    p.maxDistance = std::max(p.minDistance, maxDistance);
    p.innerAngle = innerAngle;
    p.outerAngle = outerAngle;
    p.outsideVolume = outsideVolume;
    state_->ApplyPlacement(*channel);
    // The gain is refreshed too, because a channel that is silent beyond its maximum distance
    // depends on the values just set.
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
    // Moving the channel can carry it across its maximum distance, so its gain is worked out again
    // as well.
    state_->ApplyGain(*channel);
    return true;
}

uint32_t Device::SetEndNotice(Handle handle, NoticeProc proc) {
    std::lock_guard lock(state_->mutex);
    Channel* channel = state_->FindChannel(handle);
    if (!channel || !proc) return 0;
    const uint32_t id = state_->nextNotice++;
    // Skips 0 when the counter wraps around, since 0 is the answer for failure.
    if (state_->nextNotice == 0) state_->nextNotice = 1;
    channel->notices.push_back({id, std::move(proc)});
    return id;
}

bool Device::RemoveNotice(Handle handle, uint32_t notice) {
    std::lock_guard lock(state_->mutex);
    State& s = *state_;
    // A notice already raised but not yet delivered is taken back too.
    const auto raisedBefore = s.raised.size();
    // Works even if the channel itself is gone, as it searches the raised list by notice and
    // channel handle. Once Pump has taken that list, a notice can no longer be withdrawn.
    std::erase_if(s.raised, [&](const State::Raised& r) { return r.id == notice && r.channel == handle; });
    bool removed = s.raised.size() != raisedBefore;
    if (Channel* channel = s.FindChannel(handle))
        removed |= std::erase_if(channel->notices, [&](const Notice& n) { return n.id == notice; }) > 0;
    return removed;
}

// The list is swapped out under the lock and the procedures run without it, so they may call back
// into the device, for instance to play the next sound. Notices raised meanwhile wait for the next
// Pump.
void Device::Pump() {
    std::vector<State::Raised> raised;
    {
        std::lock_guard lock(state_->mutex);
        raised.swap(state_->raised);
    }
    for (auto& r : raised) r.proc(r.channel);
}

// Stands in for the worker thread on a loopback device. At 44100 a step is 441 frames, or 10 ms,
// so a request for 1000 frames runs as 441, 441 and 118. The lock is taken anew for each step,
// which lets other threads' calls in between.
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
            // While paused the buffer is still filled, but Update is not called, so slides and
            // streams stand still.
            if (s.paused) {
                std::fill_n(out, n * 2, 0.0f);
            } else {
                // Runs before the rendering, so the state is brought up to date for the frames
                // about to be produced.
                s.Update(1000.0 * double(n) / s.frequency);
                alcRenderSamplesSOFT(s.device, out, ALCsizei(n));
            }
        }
        // Moves two floats per frame, as the output is stereo.
        out += n * 2;
        frames -= n;
    }
    return true;
}

}  // namespace tk::audio
