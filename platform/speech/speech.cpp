// espeak-ng is one engine per process: it is started once, and every call
// into it is made under one lock. Each voice speaks its texts in order on a
// thread of its own, pushing the frames into a stream of the audio layer as
// they are made.

#include "platform/speech/speech.h"

#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace tk::speech {

namespace {

constexpr int NormalWordsPerMinute = 175;
// The end of a playback does not notify the worker, so SpeakJob wakes this often to check for it.
constexpr auto PlaybackPoll = std::chrono::milliseconds(5);

// Receives the frames of one synthesis; false stops it.
using Sink = std::function<bool(const int16_t* frames, int count)>;

// The voices and sample rate are written only by StartEngine, before the first Voice exists, and
// are read without the lock afterwards. The applied values are read and written under it.
struct Engine {
    std::mutex mutex;
    bool tried = false;
    bool started = false;
    int sampleRate = 0;
    std::vector<VoiceInfo> voices;
    std::string appliedVoice;
    // No real pace is negative, so the first synthesis always sets the rate.
    int appliedRate = -1;
};

Engine& TheEngine() {
    static Engine engine;
    return engine;
}

// The sink travels as the user data given to espeak_Synth. Returning 1 makes espeak abandon the
// text; a call without frames, such as the closing one, returns 0.
int SynthCallback(short* frames, int count, espeak_EVENT* events) {
    const Sink* sink = events ? static_cast<const Sink*>(events->user_data) : nullptr;
    if (!sink || !frames || count <= 0) return 0;
    return (*sink)(frames, count) ? 0 : 1;
}

// espeak packs a voice's languages as a priority byte, a name and a zero,
// repeated, ending with a zero; the first is the one it is known by.
std::string FirstLanguage(const espeak_VOICE& voice) {
    if (!voice.languages || voice.languages[0] == 0) return {};
    // Skips the priority byte; the string then ends at the zero after the name.
    return std::string(voice.languages + 1);
}

// Under the engine's lock.
bool StartEngine(Engine& engine) {
    // A failed start is remembered too, so later calls return false without trying again.
    if (engine.tried) return engine.started;
    engine.tried = true;
    // Synchronous output means espeak_Synth returns only after its last callback, which lets
    // callers pass a sink living on their stack. The option stops espeak from ending the process
    // when its data is missing.
    const int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
    if (rate <= 0) return false;
    espeak_SetSynthCallback(&SynthCallback);
    std::string defaultVoice;
    if (espeak_SetVoiceByName("en") == EE_OK) {
        if (const espeak_VOICE* current = espeak_GetCurrentVoice(); current && current->identifier)
            defaultVoice = current->identifier;
    }
    if (const espeak_VOICE** list = espeak_ListVoices(nullptr)) {
        for (size_t i = 0; list[i]; ++i) {
            const espeak_VOICE& v = *list[i];
            if (!v.name || !v.identifier) continue;
            engine.voices.push_back({v.name, v.identifier, FirstLanguage(v)});
        }
    }
    auto first = std::find_if(engine.voices.begin(), engine.voices.end(),
                              [&](const VoiceInfo& v) { return v.identifier == defaultVoice; });
    // Moves the default voice to the front and keeps the order of the rest: A B C D with C as
    // default becomes C A B D.
    if (first != engine.voices.end()) std::rotate(engine.voices.begin(), first, first + 1);
    engine.sampleRate = rate;
    engine.started = true;
    return true;
}

int WordsPerMinute(int rate) {
    // Each step of rate is a tenth of a tripling of the pace.
    const double wpm = NormalWordsPerMinute * std::pow(3.0, std::clamp(rate, -10, 10) / 10.0);
    return std::clamp(int(std::lround(wpm)), int(espeakRATE_MINIMUM), int(espeakRATE_MAXIMUM));
}

// Under the engine's lock.
void SynthesizeLocked(Engine& engine, const std::string& voice, int rate, const std::string& text, const Sink& sink) {
    // The engine is shared by all voices, so the voice and pace are set again whenever the last
    // user left others. A failed call leaves the remembered value alone, and the next synthesis
    // retries.
    if (voice != engine.appliedVoice && espeak_SetVoiceByName(voice.c_str()) == EE_OK) engine.appliedVoice = voice;
    const int wpm = WordsPerMinute(rate);
    if (wpm != engine.appliedRate && espeak_SetParameter(espeakRATE, wpm, 0) == EE_OK) engine.appliedRate = wpm;
    if (text.empty()) return;
    espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr,
                 const_cast<Sink*>(&sink));
}

}  // namespace

// Shared by the callers and the worker thread; the mutex guards the queue, counters, settings and
// stream handle.
struct Voice::State {
    audio::Device* output = nullptr;

    mutable std::mutex mutex;
    std::condition_variable changed;
    std::thread worker;
    bool quit = false;

    size_t voiceIndex = 0;
    int rate = 0;
    int volume = 100;

    struct Job {
        uint64_t id;
        std::string text;
    };
    std::deque<Job> jobs;
    // Ids start at 1, so 0 in current means that no job is running.
    uint64_t nextJob = 1;
    // Jobs up to this one are over; jobs below cancelBelow are cut off.
    uint64_t finishedUpTo = 0;
    uint64_t cancelBelow = 0;
    uint64_t current = 0;
    audio::Handle stream = 0;

    bool Cancelled(uint64_t id) const { return quit || id < cancelBelow; }
    bool Over(uint64_t id) const { return id <= finishedUpTo || id < cancelBelow; }
    std::string VoiceIdentifier() const {
        const auto& voices = TheEngine().voices;
        return voiceIndex < voices.size() ? voices[voiceIndex].identifier : std::string();
    }

    // Under the lock.
    void Purge() {
        // With jobs 1 and 2 given out, nextJob is 3, so both count as cancelled while a job queued
        // afterwards gets id 3 and is spoken. The stream is only stopped here; SpeakJob frees it.
        cancelBelow = nextJob;
        jobs.clear();
        if (stream && output) output->Stop(stream);
        changed.notify_all();
    }

    void Run();
    void SpeakJob(const Job& job, const std::string& voice, int jobRate);
};

// Runs without the state's lock. The sink takes that lock while the engine's is held, so code
// holding the state's lock must never wait for the engine's, or the two could deadlock.
void Voice::State::SpeakJob(const Job& job, const std::string& voice, int jobRate) {
    Engine& engine = TheEngine();
    audio::Handle handle = 0;
    if (output) {
        handle = output->CreatePushStream(engine.sampleRate, 1, 0);
        std::lock_guard lock(mutex);
        stream = handle;
        // The volume is read under the same lock that publishes the stream, so a concurrent
        // SetVolume is either seen here or applied to the stream itself.
        output->SetAttribute(handle, audio::Attribute::Volume, float(volume) / 100.0f);
        output->Play(handle, true);
    }
    const Sink sink = [&](const int16_t* frames, int count) {
        {
            std::lock_guard lock(mutex);
            if (Cancelled(job.id)) return false;
        }
        if (handle) output->PushData(handle, frames, size_t(count));
        return true;
    };
    {
        std::lock_guard engineLock(engine.mutex);
        SynthesizeLocked(engine, voice, jobRate, job.text, sink);
    }
    if (!handle) return;
    output->EndPush(handle);
    std::unique_lock lock(mutex);
    while (!Cancelled(job.id) && output->IsPlaying(handle)) changed.wait_for(lock, PlaybackPoll);
    // Cleared under the lock before Free, so Purge and SetVolume cannot reach a freed handle.
    stream = 0;
    lock.unlock();
    output->Free(handle);
}

void Voice::State::Run() {
    std::unique_lock lock(mutex);
    for (;;) {
        changed.wait(lock, [&] { return quit || !jobs.empty(); });
        if (quit) break;
        const Job job = std::move(jobs.front());
        jobs.pop_front();
        // Set under the same lock as the removal from the queue, so IsSpeaking sees no gap between
        // the two.
        current = job.id;
        // Voice and rate are fixed when a job starts, so a change affects the next job, whereas
        // SetVolume acts on the playing stream.
        const std::string voice = VoiceIdentifier();
        const int jobRate = rate;
        lock.unlock();
        SpeakJob(job, voice, jobRate);
        lock.lock();
        current = 0;
        finishedUpTo = std::max(finishedUpTo, job.id);
        changed.notify_all();
    }
}

Voice::Voice(std::unique_ptr<State> state) : state_(std::move(state)) {}

Voice::~Voice() {
    {
        std::lock_guard lock(state_->mutex);
        state_->quit = true;
        // Wakes the worker and stops its stream, so the join does not wait for the text to finish.
        // The join must come before the state is destroyed, as the worker uses it through a plain
        // pointer.
        state_->Purge();
    }
    if (state_->worker.joinable()) state_->worker.join();
}

std::unique_ptr<Voice> Voice::Create(audio::Device* output, int* error) {
    Engine& engine = TheEngine();
    {
        std::lock_guard lock(engine.mutex);
        if (!StartEngine(engine)) {
            if (error) *error = NoEngineError;
            return nullptr;
        }
    }
    if (error) *error = 0;
    auto state = std::make_unique<State>();
    state->output = output;
    State* raw = state.get();
    std::unique_ptr<Voice> voice(new Voice(std::move(state)));
    raw->worker = std::thread([raw] { raw->Run(); });
    return voice;
}

const std::vector<VoiceInfo>& Voice::Voices() const { return TheEngine().voices; }

bool Voice::SelectVoice(size_t index) {
    if (index >= TheEngine().voices.size()) return false;
    std::lock_guard lock(state_->mutex);
    state_->voiceIndex = index;
    return true;
}

void Voice::SetRate(int rate) {
    std::lock_guard lock(state_->mutex);
    state_->rate = std::clamp(rate, -10, 10);
}

void Voice::SetVolume(int volume) {
    std::lock_guard lock(state_->mutex);
    state_->volume = std::clamp(volume, 0, 100);
    if (state_->stream && state_->output)
        state_->output->SetAttribute(state_->stream, audio::Attribute::Volume, float(state_->volume) / 100.0f);
}

int Voice::SampleRate() const { return TheEngine().sampleRate; }

std::vector<int16_t> Voice::Synthesize(const std::string& text) {
    std::string voice;
    int rate = 0;
    {
        // The settings are copied and this lock released before the engine's is taken, which keeps
        // the lock order SpeakJob relies on.
        std::lock_guard lock(state_->mutex);
        voice = state_->VoiceIdentifier();
        rate = state_->rate;
    }
    std::vector<int16_t> frames;
    const Sink sink = [&](const int16_t* data, int count) {
        frames.insert(frames.end(), data, data + count);
        return true;
    };
    Engine& engine = TheEngine();
    std::lock_guard engineLock(engine.mutex);
    SynthesizeLocked(engine, voice, rate, text, sink);
    return frames;
}

void Voice::Speak(const std::string& text, uint32_t flags) {
    std::unique_lock lock(state_->mutex);
    // Purging comes before the new id is handed out, so the new text is not cut off with the old
    // ones.
    if (flags & SpeakPurge) state_->Purge();
    if (text.empty()) return;
    const uint64_t id = state_->nextJob++;
    state_->jobs.push_back({id, text});
    state_->changed.notify_all();
    if (flags & SpeakAsync) return;
    // A purge from another thread also ends this wait, since a cancelled job counts as over.
    state_->changed.wait(lock, [&] { return state_->Over(id); });
}

bool Voice::IsSpeaking() const {
    std::lock_guard lock(state_->mutex);
    // A purged job counts as silent at once, even while the worker is still winding it down.
    return !state_->jobs.empty() || (state_->current != 0 && !state_->Cancelled(state_->current));
}

}  // namespace tk::speech
