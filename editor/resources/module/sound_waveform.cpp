/*
 * Decodes a sound in short readings and paints the loudest sample of each column as a coloured
 * bar. DrawWaveform opens the bytes, takes the length from CountFrames to fix how many frames a
 * column covers, then reads on and paints whenever the position reaches a new column. The caller's
 * step runs inside that loop and can clear the shared state, which ends the drawing after the
 * column just painted.
 */
#include "editor/resources/module/sound_waveform.h"

#include "editor/resources/module/audio_actions.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tk {

namespace {

constexpr int DecodeFrequency = 8000;
constexpr int MaxTableEntries = 256;
// Each level reading decodes this much of the sound.
constexpr double ReadingSeconds = 0.02;

// In the default rounding mode halves go to the even number: 2.5 gives 2 and 3.5 gives 4.
int RoundEven(double value) { return int(std::nearbyint(value)); }

// Frames in the whole sound: counted by decoding when the decoder cannot
// tell, then rewound.
int64_t CountFrames(audio::Decoder& decoder) {
    int64_t frames = decoder.LengthFrames();
    if (frames >= 0) return frames;
    std::vector<int16_t> buffer(size_t(4096) * size_t(std::max(1, decoder.Channels())));
    frames = 0;
    while (const size_t read = decoder.Read(buffer.data(), 4096)) frames += int64_t(read);
    // Counting has used up the decoder, so it must return to the start before the drawing reads
    // it. If it cannot, -1 makes DrawWaveform give up.
    return decoder.Seek(0) ? frames : -1;
}

// The loudest absolute sample of the frames read, 0 to 32768.
int Peak(const std::vector<int16_t>& samples, size_t count) {
    int peak = 0;
    // Widened to int before the absolute value, since 32768, the result for -32768, does not fit
    // 16 bits.
    for (size_t i = 0; i < count; ++i) peak = std::max(peak, std::abs(int(samples[i])));
    return peak;
}

}  // namespace

QList<QRgb> WaveformColorTable(int height) {
    const double half = height / 2.0;
    const int last = std::min(RoundEven(half), MaxTableEntries - 1);
    QList<QRgb> table{qRgb(0, 0, 0)};
    for (int i = 1; i <= last; ++i) {
        // At height 100, half is 50: entry 25 gets light 63 + 32 = 95 and blue 127 + 64 = 191.
        const int light = std::min(255, RoundEven(63 + 64 * i / half));
        const int blue = std::min(255, RoundEven(127 + 128 * i / half));
        table.push_back(qRgb(light, light, blue));
    }
    return table;
}

QImage DrawWaveform(const Bytes& audio, WaveformState& state, int width, int height, const WaveformStep& step) {
    // When a running drawing's step makes this call, the flag is 0 again on return, so the outer
    // loop ends too.
    if (state == 1) state = 0;
    if (width < 2 || height < 1) return {};
    const auto decoder = OpenAudioBytes(audio, true, DecodeFrequency);
    if (!decoder || decoder->Frequency() <= 0) return {};
    const int64_t length = CountFrames(*decoder);
    if (length < 0) return {};

    const int channels = std::max(1, decoder->Channels());
    const int64_t readingFrames = std::max<int64_t>(1, std::llround(decoder->Frequency() * ReadingSeconds));
    // The width check above keeps the divisor from being 0. At 8000 Hz and width 101, 80000 frames
    // give 800 a column, or five readings of 160. A sound of 8000 frames would give 80, less than
    // one reading, so it takes 160 and fills only about half the width.
    const int64_t perColumn = std::max<int64_t>(length / (width - 1), readingFrames);

    QImage picture(width, height, QImage::Format_Indexed8);
    const QList<QRgb> table = WaveformColorTable(height);
    picture.setColorTable(table);
    picture.fill(0);
    const double half = height / 2.0;
    const int middle = height / 2;
    const int topEntry = int(table.size()) - 1;

    std::vector<int16_t> buffer(size_t(readingFrames) * size_t(channels));
    state = 1;
    int peak = 0;
    int lastColumn = 0;
    int64_t position = 0;
    while (state == 1) {
        const size_t read = decoder->Read(buffer.data(), size_t(readingFrames));
        if (read == 0) break;
        position += int64_t(read);
        peak = std::max(peak, Peak(buffer, read * size_t(channels)));
        const int column = RoundEven(double(position) / double(perColumn));
        if (column == lastColumn) continue;
        // perColumn is rounded down, so the tail of a sound can land past the last column.
        if (column < lastColumn || column > width - 1) break;
        // With half 50, a peak of 16384 gives 25 - 1 = 24 rows on each side of the middle. Silence
        // gives -1, and the loop paints nothing.
        const int halfHeight = RoundEven(peak * half / 32768.0 - 1);
        for (int j = 0; j <= halfHeight; ++j) {
            const auto entry = uchar(std::min(j + 1, topEntry));
            if (middle - j >= 0) picture.setPixel(column, middle - j, entry);
            if (middle + j < height) picture.setPixel(column, middle + j, entry);
        }
        peak = 0;
        lastColumn = column;
        if (step) step(picture);
    }
    state = 0;
    return picture;
}

}  // namespace tk
