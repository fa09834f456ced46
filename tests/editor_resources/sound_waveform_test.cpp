// The waveform picture: bars centred on the middle row, column 0 never
// drawn, silence black, the colour table bounded for tall pictures, and a
// drawing that stops when its state flag is cleared.

#include "editor/resources/module/sound_waveform.h"

#include "platform_audio/sound_fixtures.h"

#include <gtest/gtest.h>

namespace tk {
namespace {

// A one-second sound at 8000 Hz spreads 160 samples, or 20 ms, over each of the 50 columns. With
// 100 rows the middle row is 50 and the colour table has 51 entries.
constexpr int Width = 50;
constexpr int Height = 100;

// A full-scale square wave (every sample at the extremes), mono 8000 Hz.
Bytes LoudWav(int frames) {
    auto samples = std::vector<int16_t>(size_t(frames));
    // Each level lasts 20 samples, so a 160-sample column holds four full periods and meets both
    // extremes.
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = (i / 20) % 2 ? int16_t(-32768) : int16_t(32767);
    return testing::Wav(samples, 1, 8000);
}

Bytes SilentWav(int frames) { return testing::Wav(std::vector<int16_t>(size_t(frames), 0), 1, 8000); }

// Tests the palette index and not the colour: index 0 is the black entry, so a single non-zero
// pixel makes the column count as drawn.
bool ColumnDrawn(const QImage& picture, int x) {
    for (int y = 0; y < picture.height(); ++y)
        if (picture.pixelIndex(x, y) != 0) return true;
    return false;
}

TEST(SoundWaveformTest, SilenceStaysBlack) {
    WaveformState state = 0;
    int steps = 0;
    const QImage picture = DrawWaveform(SilentWav(8000), state, Width, Height, [&](const QImage&) { ++steps; });
    ASSERT_FALSE(picture.isNull());
    // The step callback runs for silent columns as well, although they leave no mark.
    EXPECT_GT(steps, 0);
    for (int x = 0; x < Width; ++x) EXPECT_FALSE(ColumnDrawn(picture, x)) << x;
    EXPECT_EQ(state, 0);
}

TEST(SoundWaveformTest, FullScaleReachesRowsOneToNinetyNine) {
    WaveformState state = 0;
    const QImage picture = DrawWaveform(LoudWav(8000), state, Width, Height, {});
    ASSERT_EQ(picture.size(), QSize(Width, Height));
    EXPECT_FALSE(ColumnDrawn(picture, 0));
    for (int x = 1; x < Width; ++x) {
        // The index grows with the distance from the middle: row 50 has 1, row 49 has 2, and rows
        // 1 and 99 both reach 50, the last table entry. Row 0 stays black even at full scale.
        EXPECT_EQ(picture.pixelIndex(x, 0), 0) << x;
        EXPECT_EQ(picture.pixelIndex(x, 1), 50) << x;
        EXPECT_EQ(picture.pixelIndex(x, 99), 50) << x;
        EXPECT_EQ(picture.pixelIndex(x, 50), 1) << x;
        EXPECT_EQ(picture.pixelIndex(x, 49), 2) << x;
    }
    EXPECT_EQ(state, 0);
}

TEST(SoundWaveformTest, ShortSoundFillsOnlyTheLeft) {
    // 0.2 s at 20 ms a column: columns 1 to 10.
    WaveformState state = 0;
    const QImage picture = DrawWaveform(LoudWav(1600), state, Width, Height, {});
    ASSERT_FALSE(picture.isNull());
    for (int x = 1; x <= 10; ++x) EXPECT_TRUE(ColumnDrawn(picture, x)) << x;
    for (int x = 11; x < Width; ++x) EXPECT_FALSE(ColumnDrawn(picture, x)) << x;
}

TEST(SoundWaveformTest, UndecodableBytesGiveNoPicture) {
    // The state starts at 1 so that the final check can tell a cleared state from one that was
    // left alone.
    WaveformState state = 1;
    const Bytes text{'n', 'o', 't', ' ', 's', 'o', 'u', 'n', 'd'};
    EXPECT_TRUE(DrawWaveform(text, state, Width, Height, {}).isNull());
    EXPECT_TRUE(DrawWaveform({}, state, Width, Height, {}).isNull());
    EXPECT_EQ(state, 0);
}

TEST(SoundWaveformTest, ClearingTheStateStopsTheDrawing) {
    WaveformState state = 0;
    int steps = 0;
    const QImage picture = DrawWaveform(LoudWav(8000), state, Width, Height, [&](const QImage&) {
        ++steps;
        // The state is passed by reference, so this write is seen by the running drawing. The
        // callback comes after column 1 is drawn, and the partial picture is still returned.
        state = 0;
    });
    EXPECT_EQ(steps, 1);
    EXPECT_TRUE(ColumnDrawn(picture, 1));
    EXPECT_FALSE(ColumnDrawn(picture, 2));
}

TEST(SoundWaveformTest, ColorTableRunsFromDarkToLightBlue) {
    const QList<QRgb> table = WaveformColorTable(100);
    ASSERT_EQ(table.size(), 51);
    EXPECT_EQ(table[0], qRgb(0, 0, 0));
    // 63 + 64 / 50 = 64.28, 127 + 128 / 50 = 129.56.
    EXPECT_EQ(table[1], qRgb(64, 64, 130));
    // Halfway up, 63 + 25 * 64 / 50 = 95 and 127 + 25 * 128 / 50 = 191.
    EXPECT_EQ(table[25], qRgb(95, 95, 191));
    EXPECT_EQ(table[50], qRgb(127, 127, 255));
}

TEST(SoundWaveformTest, TallOrOddPicturesStayWithinTheTable) {
    for (const int height : {3, 101, 509, 510, 511, 600}) {
        const QList<QRgb> table = WaveformColorTable(height);
        EXPECT_LE(table.size(), 256) << height;
        for (const QRgb entry : table) EXPECT_LE(qBlue(entry), 255) << height;
    }
    // 3 / 2 = 1.5 rounds to 2: the raw blue of entry 2 would be 297.
    EXPECT_EQ(WaveformColorTable(3).back(), qRgb(148, 148, 255));
    // Half of 600 plus the black entry would make 301 entries, but an 8-bit pixel can index only
    // 256.
    EXPECT_EQ(WaveformColorTable(600).size(), 256);

    WaveformState state = 0;
    const QImage picture = DrawWaveform(LoudWav(8000), state, 20, 600, {});
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.pixelIndex(5, 300), 1);
    // Row 1 lies far enough from row 300 to ask for index 300, which is held at 255.
    EXPECT_EQ(picture.pixelIndex(5, 1), 255);
    EXPECT_EQ(picture.pixelIndex(5, 0), 0);
}

}  // namespace
}  // namespace tk
