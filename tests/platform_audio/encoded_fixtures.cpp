/*
 * Encodes mono 16-bit samples into a complete compressed file in memory through FFmpeg. EncodeMono
 * picks an encoder, sets up the muxer over a MemoryFile and feeds the samples frame by frame; Fill
 * converts them to the encoder's sample format and Encoder::Drain moves finished packets to the
 * muxer. The order matters: the encoder is opened before its parameters are copied to the stream,
 * and the header, packets, flush and trailer follow in turn. Failures give an empty optional, with
 * Encoder's destructor freeing what was made so far.
 */
#include "platform_audio/encoded_fixtures.h"

extern "C" {
#include <libavutil/samplefmt.h>
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

#include <algorithm>
#include <cstring>

namespace tk::testing {

namespace {

bool Supports(const AVCodec* codec, AVSampleFormat format) {
    if (!codec->sample_fmts) return false;
    for (const AVSampleFormat* f = codec->sample_fmts; *f != AV_SAMPLE_FMT_NONE; ++f)
        if (*f == format) return true;
    return false;
}

// One channel: packed and planar layouts are the same.
void Fill(AVFrame* frame, const int16_t* samples, int count) {
    // Runs over the frame's size, not over count, so a short last block is padded with silence.
    for (int i = 0; i < frame->nb_samples; ++i) {
        const int16_t s = i < count ? samples[i] : 0;
        switch (av_get_packed_sample_fmt(AVSampleFormat(frame->format))) {
            case AV_SAMPLE_FMT_S16:
                reinterpret_cast<int16_t*>(frame->data[0])[i] = s;
                break;
            case AV_SAMPLE_FMT_S32:
                // Moves the sample to the top 16 bits: 16384 becomes 1073741824, half of full
                // scale in both formats.
                reinterpret_cast<int32_t*>(frame->data[0])[i] = int32_t(s) << 16;
                break;
            default:  // float, packed or planar: one channel either way
                reinterpret_cast<float*>(frame->data[0])[i] = float(s) / 32768.0f;
                break;
        }
    }
}

// A seekable file in memory, so that muxers go back and fill in their
// headers (sizes, packet counts, lengths) as they would in a real file.
struct MemoryFile {
    std::vector<uint8_t> bytes;
    size_t position = 0;

    static int Write(void* opaque, uint8_t* data, int size) {
        auto* file = static_cast<MemoryFile*>(opaque);
        if (size <= 0) return 0;
        // Grows only when a write passes the end. Four bytes written at position 4 of a 1000-byte
        // file replace old ones and leave the size alone; a gap left by a seek past the end is
        // filled with zeros.
        if (file->position + size_t(size) > file->bytes.size()) file->bytes.resize(file->position + size_t(size));
        std::memcpy(file->bytes.data() + file->position, data, size_t(size));
        file->position += size_t(size);
        return size;
    }
    static int64_t Seek(void* opaque, int64_t offset, int whence) {
        auto* file = static_cast<MemoryFile*>(opaque);
        // A question for the size, not a move: the position stays as it is.
        if (whence & AVSEEK_SIZE) return int64_t(file->bytes.size());
        // The flag may be combined with the origin and would spoil the comparisons below.
        whence &= ~AVSEEK_FORCE;
        const int64_t base = whence == SEEK_CUR ? int64_t(file->position)
                             : whence == SEEK_END ? int64_t(file->bytes.size())
                                                  : 0;
        if (base + offset < 0) return AVERROR(EINVAL);
        file->position = size_t(base + offset);
        return int64_t(file->position);
    }
};

// Owns the FFmpeg objects of one encoding, so EncodeMono can return at any step. The io context
// holds a pointer to file, so an Encoder must stay where it is once io is made.
struct Encoder {
    MemoryFile file;
    AVIOContext* io = nullptr;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    // Belongs to format and is freed with it.
    AVStream* stream = nullptr;

    ~Encoder() {
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        if (format) avformat_free_context(format);
        if (io) {
            // The buffer is freed through io because FFmpeg may have replaced the one first passed
            // in; avio_context_free leaves it to the caller.
            av_freep(&io->buffer);
            avio_context_free(&io);
        }
    }

    bool Drain() {
        for (;;) {
            const int got = avcodec_receive_packet(codec, packet);
            // EAGAIN means the encoder wants another frame, EOF that it is flushed. Both end the
            // draining normally.
            if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return true;
            if (got < 0) return false;
            // The muxer may change the stream's time base when it writes the header. With 1/1000,
            // a time of 44100 ticks at 44100 Hz becomes 1000.
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            // Takes over the packet's data and leaves the packet blank, so it is reused without an
            // unref.
            if (av_interleaved_write_frame(format, packet) < 0) return false;
        }
    }
};

}  // namespace

std::optional<std::vector<uint8_t>> EncodeMono(const std::string& container, const std::vector<std::string>& encoders,
                                               const std::vector<int16_t>& samples, int frequency) {
    const AVCodec* codec = nullptr;
    for (const std::string& name : encoders)
        if ((codec = avcodec_find_encoder_by_name(name.c_str()))) break;
    if (!codec) return std::nullopt;
    Encoder e;
    if (avformat_alloc_output_context2(&e.format, nullptr, container.c_str(), nullptr) < 0) return std::nullopt;
    e.stream = avformat_new_stream(e.format, nullptr);
    e.codec = avcodec_alloc_context3(codec);
    if (!e.stream || !e.codec) return std::nullopt;
    e.codec->sample_rate = frequency;
    av_channel_layout_default(&e.codec->ch_layout, 1);
    e.codec->sample_fmt = Supports(codec, AV_SAMPLE_FMT_S16)    ? AV_SAMPLE_FMT_S16
                          : Supports(codec, AV_SAMPLE_FMT_S16P) ? AV_SAMPLE_FMT_S16P
                                                                : codec->sample_fmts[0];
    // One tick is one sample, so the index of a block's first sample serves as its pts below.
    e.codec->time_base = AVRational{1, frequency};
    // Allows encoders marked experimental, such as FFmpeg's own "vorbis".
    e.codec->strict_std_compliance = FF_COMPLIANCE_EXPERIMENTAL;
    // Such containers keep the codec's headers apart from the packets; the flag has to be set
    // before the encoder is opened.
    if (e.format->oformat->flags & AVFMT_GLOBALHEADER) e.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(e.codec, codec, nullptr) < 0) return std::nullopt;
    if (avcodec_parameters_from_context(e.stream->codecpar, e.codec) < 0) return std::nullopt;
    e.stream->time_base = e.codec->time_base;
    auto* buffer = static_cast<uint8_t*>(av_malloc(4096));
    e.io = avio_alloc_context(buffer, 4096, 1, &e.file, nullptr, &MemoryFile::Write, &MemoryFile::Seek);
    // Without a context nothing else owns the buffer yet, so it is freed here.
    if (!e.io) {
        av_free(buffer);
        return std::nullopt;
    }
    e.format->pb = e.io;
    if (avformat_write_header(e.format, nullptr) < 0) return std::nullopt;
    e.packet = av_packet_alloc();
    e.frame = av_frame_alloc();
    // A frame size of 0 means the encoder takes blocks of any length.
    const int frameSize = e.codec->frame_size > 0 ? e.codec->frame_size : 1024;
    const bool smallLast = (codec->capabilities & AV_CODEC_CAP_SMALL_LAST_FRAME) != 0;
    for (size_t at = 0; at < samples.size(); at += size_t(frameSize)) {
        const int count = int(std::min(samples.size() - at, size_t(frameSize)));
        av_frame_unref(e.frame);
        // With blocks of 1152, 2500 samples give 1152, 1152 and 196; the last is sent as 196 or
        // padded to 1152, as the encoder allows.
        e.frame->nb_samples = smallLast ? count : frameSize;
        e.frame->format = e.codec->sample_fmt;
        e.frame->sample_rate = frequency;
        av_channel_layout_copy(&e.frame->ch_layout, &e.codec->ch_layout);
        if (av_frame_get_buffer(e.frame, 0) < 0) return std::nullopt;
        Fill(e.frame, samples.data() + at, count);
        e.frame->pts = int64_t(at);
        if (avcodec_send_frame(e.codec, e.frame) < 0 || !e.Drain()) return std::nullopt;
    }
    // A null frame flushes the encoder; without it the packets it still holds would be lost.
    if (avcodec_send_frame(e.codec, nullptr) < 0 || !e.Drain()) return std::nullopt;
    if (av_write_trailer(e.format) < 0) return std::nullopt;
    // Bytes may still sit in the io buffer, so they are pushed to the file before it is copied
    // out.
    avio_flush(e.io);
    return e.file.bytes;
}

}  // namespace tk::testing
