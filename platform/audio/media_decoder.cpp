// Files decoded by FFmpeg from memory, converted to 16-bit interleaved frames
// at the file's own rate, so that frame positions are exact.

#include "platform/audio/audio.h"
#include "platform/audio/decoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/log.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cstring>
#include <mutex>

namespace tk::audio {

namespace {

constexpr int IoBufferSize = 4096;
// Open refuses a file whose rate is above this, or not above zero, because the position arithmetic
// divides by the rate.
constexpr int MaxFrequency = 384000;
// A whole-file decode stops here rather than fill the memory (about 12
// minutes of stereo at 44.1 kHz).
constexpr size_t MaxDecodedSamples = size_t(1) << 26;

// The log level belongs to the whole process, so it is set once however many decoders are opened,
// even from several threads.
void QuietFfmpeg() {
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}

// Read hands out samples from pending_ and calls DecodeMore when they run out; DecodeMore feeds
// packets to the codec and Convert appends the result. Seek only sets the position, and the next
// Read does the decoding and dropping. FFmpeg holds a pointer to this object for its reads, so the
// object must stay at one address while it is open.
class MediaDecoder : public Decoder {
public:
    MediaDecoder(FileBytes bytes, bool mono) : bytes_(std::move(bytes)), mono_(mono) {}
    ~MediaDecoder() override { Close(); }

    bool Open();

    int Channels() const override { return outChannels_; }
    int SourceChannels() const override { return sourceChannels_; }
    int Frequency() const override { return rate_; }
    // Taken from the duration the file states and not from a count of decoded frames; -1 if the
    // file states none.
    int64_t LengthFrames() override { return length_; }
    size_t Read(int16_t* out, size_t frames) override;
    bool Seek(int64_t frame) override;

private:
    static int ReadIo(void* opaque, uint8_t* buffer, int size);
    static int64_t SeekIo(void* opaque, int64_t offset, int whence);

    void Close();
    bool Reopen();
    // Decodes at least one more frame into pending_; false at the end.
    bool DecodeMore();
    // False only when the first frame after a seek has no timestamp; a frame that yields nothing
    // still gives true.
    bool Convert();
    bool ConfigureResampler();

    FileBytes bytes_;
    bool mono_;
    size_t ioPos_ = 0;
    AVIOContext* io_ = nullptr;
    AVFormatContext* format_ = nullptr;
    // Null at the first opening, which makes FFmpeg probe the bytes. Close leaves it set for
    // Reopen.
    const AVInputFormat* inputFormat_ = nullptr;
    AVCodecContext* codec_ = nullptr;
    SwrContext* swr_ = nullptr;
    AVPacket* packet_ = nullptr;
    AVFrame* frame_ = nullptr;
    int stream_ = -1;
    AVRational timeBase_{1, 1};
    int64_t startTime_ = 0;
    int rate_ = 0;
    int sourceChannels_ = 0;
    int outChannels_ = 0;
    int64_t length_ = -1;
    // What the resampler was set up for.
    int swrFormat_ = -1;
    AVChannelLayout swrLayout_{};
    int swrRate_ = 0;

    std::vector<int16_t> pending_;
    size_t pendingStart_ = 0;  // in samples
    std::vector<int16_t> converted_;
    // The frame index of the next frame decoded, and the first one kept.
    int64_t decodeFrame_ = 0;
    int64_t skipTo_ = 0;
    // Set by Seek: decodeFrame_ is unknown until the next decoded frame's timestamp supplies it.
    bool afterSeek_ = false;
    // The codec has been told that no more packets come and is giving out what it still holds.
    bool flushed_ = false;
    bool ended_ = false;
};

int MediaDecoder::ReadIo(void* opaque, uint8_t* buffer, int size) {
    auto* self = static_cast<MediaDecoder*>(opaque);
    const std::vector<uint8_t>& bytes = *self->bytes_;
    // The end must be an error code here, since FFmpeg does not take a return of 0 as the end of
    // the data.
    if (size <= 0 || self->ioPos_ >= bytes.size()) return AVERROR_EOF;
    const size_t n = std::min(size_t(size), bytes.size() - self->ioPos_);
    std::memcpy(buffer, bytes.data() + self->ioPos_, n);
    self->ioPos_ += n;
    return int(n);
}

int64_t MediaDecoder::SeekIo(void* opaque, int64_t offset, int whence) {
    auto* self = static_cast<MediaDecoder*>(opaque);
    const int64_t size = int64_t(self->bytes_->size());
    // A query for the size only, which must not move the position.
    if (whence & AVSEEK_SIZE) return size;
    // The force flag may be combined with the origin and would make the comparisons below fail.
    whence &= ~AVSEEK_FORCE;
    int64_t base = 0;
    if (whence == SEEK_CUR)
        base = int64_t(self->ioPos_);
    else if (whence == SEEK_END)
        base = size;
    else if (whence != SEEK_SET)
        return AVERROR(EINVAL);
    // Checked before the addition so that it cannot overflow: base lies in 0..size, so the sum
    // stays within -size..2*size. With 1000 bytes, SEEK_END and -100 give 900. A target equal to
    // the size is allowed, and the next read there reports the end.
    if (offset > size || offset < -size) return AVERROR(EINVAL);
    const int64_t target = base + offset;
    if (target < 0 || target > size) return AVERROR(EINVAL);
    self->ioPos_ = size_t(target);
    return target;
}

// Works on a half-opened decoder too, as the free functions accept null and reset the pointers.
// The rate, channel counts, length and input format are kept, because Reopen compares or reuses
// them.
void MediaDecoder::Close() {
    av_frame_free(&frame_);
    av_packet_free(&packet_);
    swr_free(&swr_);
    av_channel_layout_uninit(&swrLayout_);
    swrFormat_ = -1;
    avcodec_free_context(&codec_);
    if (format_) avformat_close_input(&format_);
    if (io_) {
        // FFmpeg may have replaced the buffer given to it in Open, so the one the context holds
        // now is freed. This comes after the format is closed, as the format reads through io_.
        av_freep(&io_->buffer);
        avio_context_free(&io_);
    }
    stream_ = -1;
}

// A failure may leave some parts allocated; they stay in the members until Close, called by Reopen
// or the destructor, frees them.
bool MediaDecoder::Open() {
    QuietFfmpeg();
    ioPos_ = 0;
    auto* buffer = static_cast<uint8_t*>(av_malloc(IoBufferSize));
    if (!buffer) return false;
    io_ = avio_alloc_context(buffer, IoBufferSize, 0, this, &ReadIo, nullptr, &SeekIo);
    if (!io_) {
        av_free(buffer);
        return false;
    }
    format_ = avformat_alloc_context();
    if (!format_) return false;
    format_->pb = io_;
    // Marks io_ as ours, so that closing the format leaves it for Close to free.
    format_->flags |= AVFMT_FLAG_CUSTOM_IO;
    if (avformat_open_input(&format_, nullptr, inputFormat_, nullptr) < 0) {
        format_ = nullptr;  // freed by FFmpeg on failure
        return false;
    }
    inputFormat_ = format_->iformat;  // a reopening need not probe again
    if (avformat_find_stream_info(format_, nullptr) < 0) return false;
    const AVCodec* codec = nullptr;
    stream_ = av_find_best_stream(format_, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (stream_ < 0 || !codec) return false;
    AVStream* stream = format_->streams[stream_];
    codec_ = avcodec_alloc_context3(codec);
    if (!codec_) return false;
    if (avcodec_parameters_to_context(codec_, stream->codecpar) < 0) return false;
    codec_->pkt_timebase = stream->time_base;
    codec_->thread_count = 1;
    if (avcodec_open2(codec_, codec, nullptr) < 0) return false;
    if (codec_->sample_rate <= 0 || codec_->sample_rate > MaxFrequency) return false;
    if (codec_->ch_layout.nb_channels <= 0) return false;
    rate_ = codec_->sample_rate;
    sourceChannels_ = codec_->ch_layout.nb_channels;
    // More than two channels are mixed down: 6 become 2, while 1 stays 1 unless mono already asks
    // for it.
    outChannels_ = mono_ ? 1 : std::min(2, sourceChannels_);
    timeBase_ = stream->time_base;
    // Without a usable time base, one tick is taken as one frame, which keeps the rescaling from
    // dividing by zero.
    if (timeBase_.num <= 0 || timeBase_.den <= 0) timeBase_ = AVRational{1, rate_};
    // Timestamps may start above zero; this is subtracted from them so that frame 0 is the start
    // of the stream.
    startTime_ = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
    // The audio stream's own duration is preferred to the container's. With a time base of 1/1000,
    // a duration of 2500 at 44100 Hz gives 110250 frames.
    if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
        length_ = av_rescale_q(stream->duration, timeBase_, AVRational{1, rate_});
    else if (format_->duration != AV_NOPTS_VALUE && format_->duration > 0)
        length_ = av_rescale_q(format_->duration, AV_TIME_BASE_Q, AVRational{1, rate_});
    else
        length_ = -1;
    packet_ = av_packet_alloc();
    frame_ = av_frame_alloc();
    if (!packet_ || !frame_) return false;
    pending_.clear();
    pendingStart_ = 0;
    decodeFrame_ = 0;
    skipTo_ = 0;
    afterSeek_ = false;
    flushed_ = false;
    ended_ = false;
    return true;
}

// Starts again at frame 0 with the same bytes. Callers have already sized their buffers by the
// rate and channel count, so a different result counts as failure. The decoder is then closed and
// marked as ended, and Read gives nothing more.
bool MediaDecoder::Reopen() {
    const int64_t length = length_;
    Close();
    const int rate = rate_;
    const int channels = outChannels_;
    if (!Open() || rate_ != rate || outChannels_ != channels) {
        Close();
        ended_ = true;
        return false;
    }
    // Open has overwritten the length; a value known earlier is better than none.
    if (length_ < 0) length_ = length;
    return true;
}

// Keeps the resampler while the decoded frames keep their format, rate and layout, and rebuilds it
// when one of them changes within the file. The output side stays 16-bit at rate_ and
// outChannels_, so readers never see the change.
bool MediaDecoder::ConfigureResampler() {
    AVChannelLayout in{};
    if (frame_->ch_layout.nb_channels <= 0) return false;
    // Such a frame gives a channel count without saying which speaker each is, so the usual layout
    // for that count is assumed.
    if (frame_->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_default(&in, frame_->ch_layout.nb_channels);
    else if (av_channel_layout_copy(&in, &frame_->ch_layout) < 0)
        return false;
    if (swr_ && swrFormat_ == frame_->format && swrRate_ == frame_->sample_rate &&
        av_channel_layout_compare(&swrLayout_, &in) == 0) {
        av_channel_layout_uninit(&in);
        return true;
    }
    swr_free(&swr_);
    av_channel_layout_uninit(&swrLayout_);
    AVChannelLayout out{};
    av_channel_layout_default(&out, outChannels_);
    const int inRate = frame_->sample_rate > 0 ? frame_->sample_rate : rate_;
    const bool ok = swr_alloc_set_opts2(&swr_, &out, AV_SAMPLE_FMT_S16, rate_, &in, AVSampleFormat(frame_->format),
                                        inRate, 0, nullptr) >= 0 &&
                    swr_init(swr_) >= 0;
    av_channel_layout_uninit(&out);
    if (!ok) {
        swr_free(&swr_);
        av_channel_layout_uninit(&in);
        return false;
    }
    // The plain assignment hands over any memory the layout owns, so `in` must not be released
    // after this.
    swrLayout_ = in;
    swrFormat_ = frame_->format;
    // Stores the frame's own value and not the substituted inRate, since the next frame is
    // compared with its own value.
    swrRate_ = frame_->sample_rate;
    return true;
}

// Converts the decoded frame and keeps the part from skipTo_ on.
bool MediaDecoder::Convert() {
    // Only the first frame after a seek is placed by its timestamp; the later ones are placed by
    // counting converted frames, so rounding in timestamps does not add up.
    if (afterSeek_) {
        afterSeek_ = false;
        const int64_t ts = frame_->best_effort_timestamp;
        if (ts == AV_NOPTS_VALUE) return false;
        decodeFrame_ = std::max<int64_t>(0, av_rescale_q(ts - startTime_, timeBase_, AVRational{1, rate_}));
    }
    if (frame_->nb_samples <= 0) return true;
    if (!ConfigureResampler()) return true;  // a frame we cannot convert is left out
    // An upper bound that includes samples held in the resampler; swr_convert may return fewer.
    const int capacity = swr_get_out_samples(swr_, frame_->nb_samples);
    if (capacity <= 0) return true;
    converted_.resize(size_t(capacity) * size_t(outChannels_));
    auto* out = reinterpret_cast<uint8_t*>(converted_.data());
    const int got = swr_convert(swr_, &out, capacity, const_cast<const uint8_t**>(frame_->extended_data),
                                frame_->nb_samples);
    if (got <= 0) return true;
    // For a seek to 50000 that lands on 49152, a block of 1152 frames gives first = 848: 304
    // frames are kept and decodeFrame_ becomes 50304. A block that lies wholly before the target
    // gives first = got and is dropped.
    int64_t first = 0;
    if (decodeFrame_ < skipTo_) first = std::min<int64_t>(got, skipTo_ - decodeFrame_);
    decodeFrame_ += got;
    if (first < got) {
        if (pendingStart_ > 0 && pendingStart_ == pending_.size()) {
            pending_.clear();
            pendingStart_ = 0;
        }
        pending_.insert(pending_.end(), converted_.begin() + first * outChannels_,
                        converted_.begin() + int64_t(got) * outChannels_);
    }
    return true;
}

bool MediaDecoder::DecodeMore() {
    if (ended_ || !codec_) return false;
    // Success is measured by samples kept, so blocks dropped on the way to skipTo_ do not end the
    // loop.
    const size_t before = pending_.size() - pendingStart_;
    for (;;) {
        const int received = avcodec_receive_frame(codec_, frame_);
        if (received == 0) {
            const bool ok = Convert();
            av_frame_unref(frame_);
            if (!ok) {
                // No timestamp after a seek: start over and count from 0.
                const int64_t target = skipTo_;
                // Open clears skipTo_, hence the saved copy. It also clears afterSeek_, so Convert
                // does not ask for a timestamp again and this cannot repeat endlessly.
                if (!Reopen()) return false;
                skipTo_ = target;
                continue;
            }
            if (pending_.size() - pendingStart_ > before) return true;
            continue;
        }
        if (received == AVERROR_EOF) {
            ended_ = true;
            return false;
        }
        if (received != AVERROR(EAGAIN)) {
            ended_ = true;
            return false;
        }
        if (flushed_) {
            ended_ = true;
            return false;
        }
        const int read = av_read_frame(format_, packet_);
        // Any read failure is treated as the end of the file. The null packet makes the codec
        // release the frames it has delayed, which would otherwise be lost.
        if (read < 0) {
            avcodec_send_packet(codec_, nullptr);
            flushed_ = true;
            continue;
        }
        // The codec has just asked for input, so it has room for this packet.
        if (packet_->stream_index == stream_) avcodec_send_packet(codec_, packet_);  // a bad packet is skipped
        // Needed for packets of other streams as well, because each one read holds a reference.
        av_packet_unref(packet_);
    }
}

// Gives fewer frames than asked only when decoding has ended. With blocks of 1152 frames, a
// request for 4096 takes three whole blocks and 640 frames of a fourth; the other 512 wait in
// pending_ for the next call.
size_t MediaDecoder::Read(int16_t* out, size_t frames) {
    size_t done = 0;
    const size_t channels = size_t(outChannels_);
    while (done < frames) {
        const size_t available = (pending_.size() - pendingStart_) / channels;
        if (available == 0) {
            pending_.clear();
            pendingStart_ = 0;
            if (!DecodeMore()) break;
            continue;
        }
        const size_t n = std::min(available, frames - done);
        std::memcpy(out + done * channels, pending_.data() + pendingStart_, n * channels * sizeof(int16_t));
        pendingStart_ += n * channels;
        done += n;
    }
    return done;
}

// True means that the position was set, not that there is sound at it. A negative frame is taken
// as 0.
bool MediaDecoder::Seek(int64_t frame) {
    frame = std::max<int64_t>(0, frame);
    pending_.clear();
    pendingStart_ = 0;
    // Back to the packet at or before the frame; the decoded frames' times
    // then say how many to drop. Where the file cannot seek, decode again
    // from the start.
    const int64_t ts = av_rescale_q(frame, AVRational{1, rate_}, timeBase_) + startTime_;
    // The codec is null after a failed Reopen, and a seek then tries to open the file once more.
    if (!codec_ || av_seek_frame(format_, stream_, ts, AVSEEK_FLAG_BACKWARD) < 0) {
        if (!Reopen()) return false;
        // Must follow Reopen, which sets it to 0.
        skipTo_ = frame;
        return true;
    }
    // Discards frames from the old position and takes the codec out of its draining state, so a
    // seek also works after the end was reached.
    avcodec_flush_buffers(codec_);
    flushed_ = false;
    ended_ = false;
    afterSeek_ = true;
    skipTo_ = frame;
    return true;
}

}  // namespace

std::unique_ptr<Decoder> OpenMediaDecoder(FileBytes bytes, bool mono) {
    if (!bytes || bytes->empty()) return nullptr;
    auto decoder = std::make_unique<MediaDecoder>(std::move(bytes), mono);
    if (!decoder->Open()) return nullptr;
    return decoder;
}

// Decodes a copy of the data in one go. False means that the file could not be opened, gave no
// samples or was too long; in the last case `out` still holds the part decoded so far.
bool DecodeFile(const uint8_t* data, size_t size, bool mono, Pcm& out) {
    out = Pcm{};
    if (!data || size == 0) return false;
    auto bytes = std::make_shared<const std::vector<uint8_t>>(data, data + size);
    auto decoder = OpenMediaDecoder(bytes, mono);
    if (!decoder) return false;
    out.frequency = decoder->Frequency();
    out.channels = decoder->Channels();
    out.sourceChannels = decoder->SourceChannels();
    constexpr size_t Chunk = 4096;
    std::vector<int16_t> buffer(Chunk * size_t(out.channels));
    for (;;) {
        const size_t got = decoder->Read(buffer.data(), Chunk);
        if (got == 0) break;
        // Tested before the insertion, so the limit is never exceeded. A full stereo chunk is 8192
        // samples: 8192 such chunks just fit and one more frame fails.
        if (out.samples.size() + got * size_t(out.channels) > MaxDecodedSamples) return false;
        out.samples.insert(out.samples.end(), buffer.begin(), buffer.begin() + int64_t(got) * out.channels);
    }
    return !out.samples.empty();
}

}  // namespace tk::audio
