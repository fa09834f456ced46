// Tracker modules rendered by libopenmpt. The module plays once; looping is
// the stream's own business, so that it sees where each pass ends.

#include "platform/audio/decoder.h"

#include <libopenmpt/libopenmpt.h>

#include <algorithm>

namespace tk::audio {

namespace {

// The length is the song's own, as libopenmpt computes it, and Read delivers
// exactly that many frames: libopenmpt's rendering may end a few frames to
// either side of it (each tick is a whole number of frames), so the last
// frames are cut or made up with silence.
class TrackerDecoder : public Decoder {
public:
    TrackerDecoder(openmpt_module* module, bool mono, int frequency)
        : module_(module), mono_(mono), frequency_(frequency) {
        const double seconds = openmpt_module_get_duration_seconds(module_);
        length_ = seconds > 0 ? int64_t(seconds * frequency_ + 0.5) : -1;
    }
    ~TrackerDecoder() override { openmpt_module_destroy(module_); }

    int Channels() const override { return mono_ ? 1 : 2; }
    int Frequency() const override { return frequency_; }
    int64_t LengthFrames() override { return length_; }
    size_t Read(int16_t* out, size_t frames) override {
        if (length_ >= 0) frames = size_t(std::clamp<int64_t>(length_ - position_, 0, int64_t(frames)));
        size_t n = frames == 0 ? 0
                   : mono_     ? openmpt_module_read_mono(module_, frequency_, frames, out)
                               : openmpt_module_read_interleaved_stereo(module_, frequency_, frames, out);
        if (length_ >= 0 && n < frames) {
            std::fill(out + n * size_t(Channels()), out + frames * size_t(Channels()), int16_t(0));
            n = frames;
        }
        position_ += int64_t(n);
        return n;
    }
    bool Seek(int64_t frame) override {
        position_ = std::max<int64_t>(0, frame);
        openmpt_module_set_position_seconds(module_, double(position_) / frequency_);
        return true;
    }

private:
    openmpt_module* module_;
    bool mono_;
    int frequency_;
    int64_t length_ = -1;
    int64_t position_ = 0;
};

}  // namespace

std::unique_ptr<Decoder> OpenTrackerDecoder(FileBytes bytes, bool mono, int frequency) {
    if (!bytes || bytes->empty()) return nullptr;
    frequency = std::clamp(frequency, 8000, 192000);
    int error = 0;
    openmpt_module* module =
        openmpt_module_create_from_memory2(bytes->data(), bytes->size(), &openmpt_log_func_silent, nullptr,
                                           &openmpt_error_func_ignore, nullptr, &error, nullptr, nullptr);
    if (!module) return nullptr;
    openmpt_module_set_repeat_count(module, 0);
    // No fade-out after the song's end: a pass ends where the song does, so
    // the length holds and a loop joins its passes without a gap.
    openmpt_module_ctl_set_text(module, "play.at_end", "stop");
    return std::make_unique<TrackerDecoder>(module, mono, frequency);
}

}  // namespace tk::audio
