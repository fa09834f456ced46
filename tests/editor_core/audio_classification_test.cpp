// The kind of sound an audio file makes: samples up to ten seconds, longer
// streams, tracker music and MIDI, each told by the decoder that accepts
// it, and files no decoder accepts refused with the kind untouched.

#include "editor/project/audio_classification.h"

#include "platform_audio/sound_fixtures.h"

#include "engine/model/resource_records.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tk {
namespace {

// frames frames of a 16-bit mono tone at 8000 Hz.
Bytes MonoWav(int frames) { return testing::SineWav(frames, 8000, {0.5}); }

using testing::MidiFile;
using testing::TrackerModule;

constexpr uint8_t Untouched = 77;

TEST(AudioClassificationTest, EachDecoderGivesItsKind) {
    const struct {
        const char* what;
        Bytes bytes;
        bool accepted;
        uint8_t kind;
    } cases[] = {
        {"one second of PCM", MonoWav(8000), true, SoundSample},
        {"exactly ten seconds", MonoWav(80000), true, SoundSample},
        {"ten seconds and one frame", MonoWav(80001), true, SoundStream},
        {"eleven seconds", MonoWav(88000), true, SoundStream},
        {"a tracker module", TrackerModule(), true, SoundTracker},
        {"a MIDI file", MidiFile(), true, SoundMidi},
        {"text", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '\n'}, false, Untouched},
        {"nothing", Bytes{}, false, Untouched},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        uint8_t kind = Untouched;
        EXPECT_EQ(ClassifyAudioBytes(c.bytes, kind), c.accepted);
        EXPECT_EQ(kind, c.kind);
    }
}

TEST(AudioClassificationTest, ReadsTheWholeFile) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("long.wav"));
    const Bytes bytes = MonoWav(96000);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())), qint64(bytes.size()));
    file.close();
    uint8_t kind = Untouched;
    EXPECT_TRUE(ClassifyAudioFile(path, kind));
    EXPECT_EQ(kind, SoundStream);
    kind = Untouched;
    EXPECT_FALSE(ClassifyAudioFile(folder.filePath(QStringLiteral("missing.wav")), kind));
    EXPECT_FALSE(ClassifyAudioFile(folder.path(), kind)) << "a folder";
    EXPECT_EQ(kind, Untouched);
}

}  // namespace
}  // namespace tk
