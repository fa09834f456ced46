// Tracker modules rendered by libopenmpt. The module plays once; looping is
// the stream's own business, so that it sees where each pass ends.

#include "platform/audio/decoder.h"

#include <libopenmpt/libopenmpt.h>

#include <algorithm>

namespace tk::audio {

namespace {

class TrackerDecoder : public Decoder {
public:
    TrackerDecoder(openmpt_module* module, bool mono, int frequency)
        : module_(module), mono_(mono), frequency_(frequency) {}
    ~TrackerDecoder() override { openmpt_module_destroy(module_); }

    int Channels() const override { return mono_ ? 1 : 2; }
    int Frequency() const override { return frequency_; }
    int64_t LengthFrames() override {
        const double seconds = openmpt_module_get_duration_seconds(module_);
        return seconds > 0 ? int64_t(seconds * frequency_ + 0.5) : -1;
    }
    size_t Read(int16_t* out, size_t frames) override {
        return mono_ ? openmpt_module_read_mono(module_, frequency_, frames, out)
                     : openmpt_module_read_interleaved_stereo(module_, frequency_, frames, out);
    }
    bool Seek(int64_t frame) override {
        openmpt_module_set_position_seconds(module_, double(std::max<int64_t>(0, frame)) / frequency_);
        return true;
    }

private:
    openmpt_module* module_;
    bool mono_;
    int frequency_;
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
    return std::make_unique<TrackerDecoder>(module, mono, frequency);
}

}  // namespace tk::audio
