// The device's state: OpenAL Soft mixes and places every channel; this keeps
// the channels, feeds the streams' buffer queues from their decoders, runs
// the slides and raises the end notices.

#include "platform/audio/device_state.h"

#include <algorithm>

namespace tk::audio {

// Tears down in dependency order: the channels give up their sources and buffers while the context
// is still bound, then the pooled sources are deleted, and only then do the context and device go.
// Deleting a buffer that is still attached to a source fails in OpenAL, so the sources can't
// simply be left for last with their queues intact.
Device::State::~State() {
    const auto scope = Bind();
    for (auto& [handle, stream] : streams) FreeStream(*stream);
    streams.clear();
    for (auto& [handle, sample] : samples) FreeSample(*sample);
    samples.clear();
    sampleChannels.clear();
    if (!allSources.empty()) alDeleteSources(ALsizei(allSources.size()), allSources.data());
    // The context must not be current on this thread when it is destroyed.
    alcSetThreadContext(nullptr);
    if (context) alcDestroyContext(context);
    if (device) alcCloseDevice(device);
}

// Looks in the streams first, then in the sample playback slots. The handle of a sample itself
// matches neither map and gives null, as does 0, the value the Add methods return on failure. The
// pointer is borrowed and lasts only as long as the stream or sample that owns the channel.
Channel* Device::State::FindChannel(Handle handle) const {
    if (handle == 0) return nullptr;
    if (auto s = streams.find(handle); s != streams.end()) return s->second.get();
    if (auto c = sampleChannels.find(handle); c != sampleChannels.end()) return c->second;
    return nullptr;
}

// Reuses a released source before generating a new one. Returns 0 when OpenAL can't supply more,
// which the play methods report as a failed start. Each generated source is also recorded in
// allSources, so the destructor deletes it whether it is in use or free.
ALuint Device::State::AcquireSource() {
    if (!freeSources.empty()) {
        const ALuint source = freeSources.back();
        freeSources.pop_back();
        return source;
    }
    // Clears any older error, so the check below reflects only alGenSources.
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) return 0;
    allSources.push_back(source);
    return source;
}

// Returns the source to the pool and marks the channel as having none; calling it again is
// harmless. Callers that need the play position must read it first, because the source is the only
// place it lives.
void Device::State::ReleaseSource(Channel& channel) {
    if (!channel.source) return;
    alSourceStop(channel.source);
    // Detaches a sample's buffer or a stream's whole queue. OpenAL refuses this on a playing
    // source, hence the stop first.
    alSourcei(channel.source, AL_BUFFER, 0);
    alSourcei(channel.source, AL_LOOPING, AL_FALSE);
    freeSources.push_back(channel.source);
    channel.source = 0;
}

// Relative positions are already offsets from the listener, so their length is the distance.
// Channels without placement count as being at distance 0.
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

// Recomputes the gain from the channel's own settings, so it can be called after any change to
// volume, group volume or placement. A volume of 0.8 in a group at 0.5 gives 0.4; OpenAL applies
// distance attenuation on top of that.
void Device::State::ApplyGain(Channel& channel) const {
    if (!channel.source) return;
    float gain = channel.volume;
    if (channel.grouped) gain *= globalVolume[int(channel.group)];
    // OpenAL's attenuation need not reach silence at the maximum distance, so the cut-off is made
    // here.
    if (channel.threeD && channel.muteAtMax && channel.place.mode != Mode3D::Off &&
        Distance(channel) > channel.place.maxDistance)
        gain = 0.0f;
    alSourcef(channel.source, AL_GAIN, std::clamp(gain, 0.0f, 1.0f));
}

void Device::State::ApplyPitch(Channel& channel) const {
    if (!channel.source) return;
    // A frequency of zero or less means the default rate. A 44100 Hz sound set to 22050 gets pitch
    // 0.5, an octave down. The default is above zero because AddSample and AddStream refuse other
    // rates.
    const float frequency = channel.frequency > 0.0f ? channel.frequency : channel.defaultFrequency;
    alSourcef(channel.source, AL_PITCH, std::max(0.0001f, frequency / channel.defaultFrequency));
}

// Writes the placement settings even for flat sounds, since a pooled source may still carry those
// of the 3D channel that used it before.
void Device::State::ApplyPlacement(Channel& channel) const {
    const ALuint s = channel.source;
    if (!s) return;
    const ALfloat zero[3] = {0.0f, 0.0f, 0.0f};
    if (!channel.threeD || channel.place.mode == Mode3D::Off) {
        // Sitting at the listener's own origin with no rolloff, velocity or cone keeps a flat
        // sound free of panning, attenuation and Doppler shift.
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
    // Keeps the maximum from falling below the minimum when the two are set inconsistently.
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

// Moves the notices into the raised list and clears them, so each fires once: a looping stream
// reports its first end and later passes are silent unless a new notice is added.
void Device::State::RaiseEnd(Channel& channel) {
    for (Notice& notice : channel.notices) raised.push_back({notice.id, std::move(notice.proc), channel.handle});
    channel.notices.clear();
}

// Makes a slot ready for a new playback with the sample's defaults. Notices left from the previous
// use are dropped without being raised. The handle is left as it is.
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

// A stopped sample slot goes back to frame 0, while a stream keeps its position for a later
// resume. Neither path raises end notices.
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

// Starts or resumes a slot. Without restart, a slot already playing is left alone; otherwise
// playback begins at stoppedFrame. Returns false only if no source can be had.
bool Device::State::PlaySampleChannel(SampleChannel& slot, bool restart) {
    if (slot.playing && !restart) return true;
    if (!slot.source) {
        slot.source = AcquireSource();
        if (!slot.source) return false;
        alSourcei(slot.source, AL_BUFFER, ALint(slot.sample->buffer));
        ApplyAll(slot);
    }
    // Set on each start because ReleaseSource turns looping off on the source.
    alSourcei(slot.source, AL_LOOPING, slot.loop ? AL_TRUE : AL_FALSE);
    alSourceStop(slot.source);
    // Holds the offset inside the sample: with 1000 frames, a stored 1000 becomes 999, the last
    // valid frame.
    const int64_t start = restart ? 0 : std::min(slot.stoppedFrame, slot.sample->frames - 1);
    alSourcei(slot.source, AL_SAMPLE_OFFSET, ALint(std::max<int64_t>(0, start)));
    alSourcePlay(slot.source);
    slot.playing = true;
    return true;
}

// Finds the frame being heard, not the one being decoded, which runs ahead by the queued buffers.
// OpenAL counts the offset from the head of the queue. With buffers starting at 10000 and 14000,
// 4000 frames each, offset 5000 passes the first and lands 1000 into the second: 15000. Storing a
// start per buffer keeps this right across a loop.
int64_t Device::State::StreamPosition(const Stream& stream) const {
    if (!stream.source) return stream.stoppedPosition;
    ALint state = AL_STOPPED;
    alGetSourcei(stream.source, AL_SOURCE_STATE, &state);
    if (stream.queue.empty()) return stream.decodeFrame;
    // A stopped source reports offset 0, so the end of the last queued buffer is used instead.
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

// Fills scratch with up to the requested frames and returns how many it got. A short result sets
// end for a decoder, but for a pushed stream only once pushEnded is set, since more data may still
// come. On a looping stream end can be true while decoding goes on from frame 0.
size_t Device::State::Decode(Stream& stream, size_t frames, bool& end) {
    end = false;
    stream.scratch.resize(frames * size_t(stream.channels));
    if (stream.push) {
        // Whole frames only: 1500 stereo values are 750 frames.
        const size_t available = stream.pushed.size() / size_t(stream.channels);
        const size_t n = std::min(frames, available);
        std::copy_n(stream.pushed.begin(), n * size_t(stream.channels), stream.scratch.begin());
        stream.pushed.erase(stream.pushed.begin(), stream.pushed.begin() + int64_t(n) * stream.channels);
        stream.decodeFrame += int64_t(n);
        end = n < frames && stream.pushEnded;
        if (end) stream.decoderEnded = true;
        return n;
    }
    // Seeks are deferred to here, so several position changes before the next decode cost one
    // seek.
    if (stream.pendingSeek >= 0) {
        stream.decoder->Seek(stream.pendingSeek);
        stream.decodeFrame = stream.pendingSeek;
        stream.pendingSeek = -1;
    }
    // Taken after the seek, so the loop check below sees where this read really began.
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

// First takes back the buffers already played, then decodes into the free ones until none is left,
// the data ends or a pushed stream runs short. The queue list mirrors OpenAL's queue in the same
// order, which is why its front matches the buffer just unqueued.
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
        // The end is announced when the last buffer has played out, not when it was decoded.
        if (done.end) RaiseEnd(stream);
    }
    while (!stream.freeBuffers.empty() && !stream.decoderEnded) {
        bool end = false;
        // Read before Decode, which advances decodeFrame and may wrap it to 0. Whoever sets
        // pendingSeek must therefore set decodeFrame to the same value.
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
            // The data ended exactly on a buffer boundary, so the end belongs to the buffer queued
            // before. With nothing queued, it has already been reached.
            if (!stream.queue.empty())
                stream.queue.back().end = true;
            else
                RaiseEnd(stream);
        }
        if (frames == 0 && !end) break;  // a pushed stream waiting for data
        // A loop that wrapped without yielding frames leaves the next read for a later call.
        if (end && stream.loop && stream.decodeFrame == 0 && frames == 0) break;
    }
}

// Resumes from stoppedPosition, or from 0 on restart or when the stream had reached its known end.
// Returns true even if nothing could be queued yet: the stream then counts as playing and Update
// starts the source when data arrives.
bool Device::State::PlayStream(Stream& stream, bool restart) {
    if (stream.playing && !restart) return true;
    if (stream.source) StopStream(stream, false);
    if (!stream.push) {
        const bool atEnd = stream.lengthKnown && stream.lengthFrames >= 0 && stream.stoppedPosition >= stream.lengthFrames;
        if (restart || atEnd) stream.stoppedPosition = 0;
        // A seek is requested only if the decoder is elsewhere; one already left pending by
        // StopStream stays in force.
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
    // The source has just come from the pool with nothing attached, so every buffer is free.
    stream.freeBuffers = stream.buffers;
    stream.queue.clear();
    alSourcei(stream.source, AL_LOOPING, AL_FALSE);
    ApplyAll(stream);
    stream.playing = true;
    FillQueue(stream);
    if (!stream.queue.empty()) alSourcePlay(stream.source);
    return true;
}

// With ended set, everything decoded has been heard and the position is simply decodeFrame.
// Otherwise the heard position is kept, and it must be read before ReleaseSource empties the
// queue.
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

// The source goes first, because buffers still queued on it can't be deleted.
void Device::State::FreeStream(Stream& stream) {
    ReleaseSource(stream);
    if (!stream.buffers.empty()) alDeleteBuffers(ALsizei(stream.buffers.size()), stream.buffers.data());
    stream.buffers.clear();
}

void Device::State::FreeSample(Sample& sample) {
    for (auto& slot : sample.slots) {
        ReleaseSource(*slot);
        // sampleChannels holds plain pointers to the slots, so the entry must go before the slot
        // is destroyed.
        sampleChannels.erase(slot->handle);
    }
    sample.slots.clear();
    if (sample.buffer) alDeleteBuffers(1, &sample.buffer);
    sample.buffer = 0;
}

// Copies the sound into one OpenAL buffer that its slots share. Returns 0 without registering
// anything if the data is empty, has a partial frame, isn't mono or stereo, or is refused by
// OpenAL.
Handle Device::State::AddSample(const Pcm& pcm, int maxPlaybacks, uint32_t flags) {
    if (pcm.channels < 1 || pcm.channels > 2 || pcm.frequency <= 0 || pcm.samples.empty() ||
        pcm.samples.size() % size_t(pcm.channels) != 0)
        return 0;
    // alBufferData takes its size as a signed 32-bit byte count.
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

// Takes ownership of the decoder, which is destroyed if the stream is refused. No source or
// buffers are claimed until PlayStream, so idle streams cost no OpenAL objects.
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

// Slide 0 moves the volume, slide 1 the frequency, both linearly. From 1.0 to 0.5 over 1000 ms,
// 250 ms gives 0.875. A negative volume target means fade to silence and then stop.
void Device::State::UpdateSlides(Channel& channel, double elapsedMs) {
    for (int i = 0; i < 2; ++i) {
        Slide& slide = channel.slides[i];
        if (!slide.active) continue;
        slide.elapsed += elapsedMs;
        const bool done = slide.elapsed >= slide.duration;
        const bool fadeOut = i == 0 && slide.to < 0.0f;
        const float to = fadeOut ? 0.0f : slide.to;
        // Testing for done first lands exactly on the target and avoids dividing by a zero
        // duration.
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

// One pass over the channels: slides first, as a finished fade may stop the channel, then refills
// and end detection. Slides also advance on channels that aren't playing.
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
        // Reached with the source not playing and nothing queued. That alone isn't the end, since
        // a pushed stream may just be waiting for more data.
        const bool finished = stream->push ? stream->pushEnded && stream->pushed.empty() : stream->decoderEnded;
        if (finished) StopStream(*stream, true);
    }
    for (auto& [handle, sample] : samples) {
        for (auto& slot : sample->slots) {
            UpdateSlides(*slot, elapsedMs);
            if (!slot->playing || !slot->source) continue;
            ALint state = AL_STOPPED;
            alGetSourcei(slot->source, AL_SOURCE_STATE, &state);
            // Looping slots don't reach this state by themselves. The source returns to the pool
            // here, so finished sounds don't hold on to one.
            if (state == AL_STOPPED) {
                ReleaseSource(*slot);
                slot->playing = false;
                slot->stoppedFrame = 0;
                RaiseEnd(*slot);
            }
        }
    }
}

// Holds the mutex except while waiting, so updates never overlap with other code that takes the
// same lock. The context is bound here because the binding is per thread.
void Device::State::RunThread() {
    std::unique_lock lock(mutex);
    const auto scope = Bind();
    lastUpdate = std::chrono::steady_clock::now();
    while (!quit) {
        wake.wait_for(lock, UpdatePeriod);
        // The wait can end early on a wake-up, so quit is checked again before any more work.
        if (quit) break;
        const auto now = std::chrono::steady_clock::now();
        const double elapsed = std::chrono::duration<double, std::milli>(now - lastUpdate).count();
        // Advanced even while paused, so slides don't jump by the length of the pause afterwards.
        lastUpdate = now;
        if (!paused) Update(elapsed);
    }
}

}  // namespace tk::audio
