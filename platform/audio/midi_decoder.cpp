// Standard MIDI files played by FluidSynth with a sound font. The player is
// timed by the samples rendered, so positions follow what was decoded and
// not the wall clock.

#include "platform/audio/decoder.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace tk::audio {

namespace {

// The player's status is checked after each block, so the end of a song is
// found to within a block.
constexpr int Block = 512;
constexpr int NoteOn = 0x90;
// A song longer than this is taken as endless for its length.
constexpr int64_t LongestSongSeconds = 4 * 3600;

// The song is over once the player has passed its last event. The player's
// own status turns to done only seconds later, after a grace period for
// notes to fade, which would leave a gap at every loop.
bool SongOver(fluid_player_t* player) {
    if (fluid_player_get_status(player) == FLUID_PLAYER_DONE) return true;
    const int total = fluid_player_get_total_ticks(player);
    return total > 0 && fluid_player_get_current_tick(player) >= total;
}

void QuietFluidSynth() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
            fluid_set_log_function(level, nullptr, nullptr);
    });
}

fluid_settings_t* NewSettings(int frequency, bool effects) {
    fluid_settings_t* settings = new_fluid_settings();
    if (!settings) return nullptr;
    fluid_settings_setnum(settings, "synth.sample-rate", frequency);
    fluid_settings_setnum(settings, "synth.gain", 0.5);
    fluid_settings_setint(settings, "synth.threadsafe-api", 0);
    fluid_settings_setint(settings, "synth.reverb.active", effects ? 1 : 0);
    fluid_settings_setint(settings, "synth.chorus.active", effects ? 1 : 0);
    fluid_settings_setstr(settings, "player.timing-source", "sample");
    return settings;
}

class MidiDecoder : public Decoder {
public:
    MidiDecoder(FileBytes bytes, bool mono, int frequency) : bytes_(std::move(bytes)), mono_(mono), frequency_(frequency) {}
    ~MidiDecoder() override {
        if (player_) {
            fluid_player_stop(player_);
            delete_fluid_player(player_);
        }
        if (synth_) delete_fluid_synth(synth_);
        if (settings_) delete_fluid_settings(settings_);
    }

    bool Open(const std::string& soundFont) {
        settings_ = NewSettings(frequency_, true);
        if (!settings_) return false;
        synth_ = new_fluid_synth(settings_);
        if (!synth_) return false;
        // Without a font the song plays silently, as it would with a font
        // that lacks its instruments.
        if (!soundFont.empty()) fluid_synth_sfload(synth_, soundFont.c_str(), 1);
        return StartPlayer();
    }

    int Channels() const override { return mono_ ? 1 : 2; }
    int Frequency() const override { return frequency_; }

    int64_t LengthFrames() override {
        if (length_ == Unmeasured) length_ = Measure();
        return length_;
    }

    size_t Read(int16_t* out, size_t frames) override {
        size_t done = 0;
        while (done < frames && !Finished()) {
            const int n = int(std::min<size_t>(Block, frames - done));
            RenderBlock(out + done * size_t(Channels()), n);
            done += size_t(n);
            frame_ += n;
        }
        return done;
    }

    bool Seek(int64_t frame) override {
        if (!StartPlayer()) return false;
        frame = std::max<int64_t>(0, frame);
        // Fast-forward with notes left out: programs, controllers and tempo
        // are those of the place reached, and nothing sounds.
        skipNotes_ = true;
        std::vector<int16_t> scratch(size_t(Block) * 2);
        while (frame_ < frame && !Finished()) {
            const int n = int(std::min<int64_t>(Block, frame - frame_));
            fluid_synth_write_s16(synth_, n, scratch.data(), 0, 2, scratch.data(), 1, 2);
            frame_ += n;
        }
        skipNotes_ = false;
        return true;
    }

private:
    static constexpr int64_t Unmeasured = -2;

    static int HandleEvent(void* data, fluid_midi_event_t* event) {
        auto* self = static_cast<MidiDecoder*>(data);
        if (self->skipNotes_ && fluid_midi_event_get_type(event) == NoteOn) return FLUID_OK;
        return fluid_synth_handle_midi_event(self->synth_, event);
    }

    bool Finished() const { return !player_ || SongOver(player_); }

    bool StartPlayer() {
        if (player_) {
            fluid_player_stop(player_);
            delete_fluid_player(player_);
            player_ = nullptr;
        }
        fluid_synth_system_reset(synth_);
        frame_ = 0;
        player_ = new_fluid_player(synth_);
        if (!player_) return false;
        fluid_player_set_playback_callback(player_, &HandleEvent, this);
        if (fluid_player_add_mem(player_, bytes_->data(), bytes_->size()) != FLUID_OK ||
            fluid_player_play(player_) != FLUID_OK) {
            delete_fluid_player(player_);
            player_ = nullptr;
            return false;
        }
        return true;
    }

    void RenderBlock(int16_t* out, int frames) {
        if (!mono_) {
            fluid_synth_write_s16(synth_, frames, out, 0, 2, out, 1, 2);
            return;
        }
        stereo_.resize(size_t(frames) * 2);
        fluid_synth_write_s16(synth_, frames, stereo_.data(), 0, 2, stereo_.data(), 1, 2);
        for (int i = 0; i < frames; ++i) out[i] = int16_t((int32_t(stereo_[2 * i]) + stereo_[2 * i + 1]) / 2);
    }

    // The song's length, from a silent run of its events on a synth of its
    // own (no font, no effects, every event dropped but the tempo, which the
    // player keeps itself).
    int64_t Measure() {
        fluid_settings_t* settings = NewSettings(frequency_, false);
        if (!settings) return -1;
        fluid_synth_t* synth = new_fluid_synth(settings);
        fluid_player_t* player = synth ? new_fluid_player(synth) : nullptr;
        int64_t frames = -1;
        if (player) {
            fluid_player_set_playback_callback(
                player, [](void*, fluid_midi_event_t*) { return int(FLUID_OK); }, nullptr);
            if (fluid_player_add_mem(player, bytes_->data(), bytes_->size()) == FLUID_OK &&
                fluid_player_play(player) == FLUID_OK) {
                std::vector<int16_t> scratch(size_t(Block) * 2);
                const int64_t limit = LongestSongSeconds * frequency_;
                frames = 0;
                while (!SongOver(player) && frames < limit) {
                    fluid_synth_write_s16(synth, Block, scratch.data(), 0, 2, scratch.data(), 1, 2);
                    frames += Block;
                }
                if (frames >= limit) frames = -1;
            }
            fluid_player_stop(player);
            delete_fluid_player(player);
        }
        if (synth) delete_fluid_synth(synth);
        delete_fluid_settings(settings);
        return frames;
    }

    FileBytes bytes_;
    bool mono_;
    int frequency_;
    fluid_settings_t* settings_ = nullptr;
    fluid_synth_t* synth_ = nullptr;
    fluid_player_t* player_ = nullptr;
    int64_t frame_ = 0;
    int64_t length_ = Unmeasured;
    bool skipNotes_ = false;
    std::vector<int16_t> stereo_;
};

}  // namespace

bool IsSoundFont(const std::string& path) {
    QuietFluidSynth();
    return !path.empty() && fluid_is_soundfont(path.c_str());
}

std::unique_ptr<Decoder> OpenMidiDecoder(FileBytes bytes, bool mono, int frequency, const std::string& soundFont) {
    QuietFluidSynth();
    // Only standard MIDI files: FluidSynth reads the rest only once it plays.
    if (!bytes || bytes->size() < 14 || std::memcmp(bytes->data(), "MThd", 4) != 0) return nullptr;
    frequency = std::clamp(frequency, 8000, 96000);
    auto decoder = std::make_unique<MidiDecoder>(std::move(bytes), mono, frequency);
    if (!decoder->Open(soundFont)) return nullptr;
    return decoder;
}

}  // namespace tk::audio
