// Sound files: golden bytes with and without data, the round trip, the old
// layouts and what a bad file does.

#include "engine/formats/sound_file.h"

#include "engine/formats/resource_set_file.h"
#include "resource_set_test_support.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>

namespace tk {
namespace {

using testing::ByteBuilder;
using testing::ErrorOf;
using testing::Filled;
using testing::SameBytes;
using testing::SameLayout;

// The values are set apart so that mistakes show: the two names differ, Loop is 1 but Positional
// 2, and the four bytes of Owner all differ, which reveals a wrong byte order.
Sound DistinctSound() {
    Sound sound;
    sound.Id = Filled(0x61);
    sound.Owner = 0x11223344;
    sound.Data = {0x52, 0x49, 0x46, 0x46, 9};
    sound.NoData = false;
    sound.Name = QStringLiteral("Bell");
    sound.DisplayName = QStringLiteral("Church bell");
    sound.Kind = SoundMidi;
    sound.MaxOverlap = 7;
    sound.Loop = 1;
    sound.Positional = 2;
    return sound;
}

// A file of the version as the format's history lays it out.
ByteBuilder SoundBytes(const Sound& sound, int32_t version) {
    ByteBuilder b;
    b.Long(version, "version").Id(sound.Id, "Id");
    // Owner is stored from 100494 and DisplayName from 100629. For an older version the builder
    // leaves out what the sound holds there, and the reader has to fill the gap.
    if (version >= 100494) b.Long(sound.Owner, "Owner");
    b.Long(int32_t(sound.Data.size()), "data length");
    // The length before this is stored even when it is 0; the name then follows it directly.
    if (!sound.Data.empty()) b.Raw(sound.Data, "data");
    b.Text(sound.Name, "Name");
    if (version >= 100629) b.Text(sound.DisplayName, "DisplayName");
    b.Byte(sound.Kind, "Kind").Long(sound.MaxOverlap, "MaxOverlap");
    b.Byte(sound.Loop, "Loop").Byte(sound.Positional, "Positional");
    return b;
}

class SoundFileTest : public testing::ResourceSetTest {
protected:
    // ReadSound fills an element of the shared Sounds array, so the second parameter is what that
    // element holds beforehand and lets a test see which old values survive. The result is a
    // reference into the array, and the next call overwrites what it refers to.
    const Sound& Read(const Bytes& bytes, Sound before = {}) {
        Sounds.resize(2);
        Sounds[0] = std::move(before);
        ReadSound(bytes, 0, QStringLiteral("0.qso"));
        return Sounds[0];
    }
};

TEST_F(SoundFileTest, WritesTheCurrentLayout) {
    Sound sound = DistinctSound();
    // The version is a literal rather than FormatVersion, so a change of the written version shows
    // up here.
    EXPECT_TRUE(SameLayout(BuildSoundFile(sound), SoundBytes(sound, 100711)));

    // Without data: the identifier, the owner and a length of 0 before the name.
    sound.Data.clear();
    const Bytes bytes = BuildSoundFile(sound);
    EXPECT_TRUE(SameLayout(bytes, SoundBytes(sound, 100711)));
    // Starts at -1 so that the 0 can only come from the file. The length lies at byte 24, after 4
    // bytes of version, 16 of identifier and 4 of owner.
    int32_t length = -1;
    std::memcpy(&length, bytes.data() + 4 + 16 + 4, 4);
    EXPECT_EQ(length, 0);
}

TEST_F(SoundFileTest, ReadsBackWhatItWrites) {
    const Sound sound = DistinctSound();
    const Bytes bytes = BuildSoundFile(sound);
    const Sound& read = Read(bytes);
    EXPECT_EQ(read.Id, sound.Id);
    EXPECT_EQ(read.Owner, sound.Owner);
    EXPECT_EQ(read.Data, sound.Data);
    EXPECT_FALSE(read.NoData);
    EXPECT_EQ(read.Name, sound.Name);
    EXPECT_EQ(read.DisplayName, sound.DisplayName);
    EXPECT_EQ(read.Kind, sound.Kind);
    EXPECT_EQ(read.MaxOverlap, 7);
    EXPECT_EQ(read.Loop, 1);
    EXPECT_EQ(read.Positional, 2);
    EXPECT_TRUE(SameBytes(BuildSoundFile(read), bytes));
}

// A sound without data keeps nothing of what the element held, so that
// saving it again writes no data either.
TEST_F(SoundFileTest, ASoundWithoutDataHasTheNoDataFlag) {
    Sound empty = DistinctSound();
    empty.Data.clear();
    const Bytes bytes = BuildSoundFile(empty);
    // The element starts out as a complete sound, so leftover data or a NoData that stayed false
    // would show.
    const Sound& read = Read(bytes, DistinctSound());
    EXPECT_TRUE(read.NoData);
    EXPECT_TRUE(read.Data.empty());
    EXPECT_TRUE(SameBytes(BuildSoundFile(read), bytes));
}

TEST_F(SoundFileTest, OldFilesDeriveWhatTheyLack) {
    // The stored kind, loop and positional go in, and the values ending in After must come out. At
    // 100410 the kind decides both flags: a SoundStream stored with 0 and 1 reads as 1 and 0,
    // while at 100411 the same input keeps 0 and 1. The rows 100493 and 100494 lie on either side
    // of the version that adds Owner.
    struct Case {
        int32_t version;
        uint8_t kind, loop, positional;
        uint8_t loopAfter, positionalAfter;
        int32_t ownerAfter;
        const char* displayAfter;
    } cases[] = {
        {100410, SoundStream, 0, 1, 1, 0, 5, "Bell"},  // music loops and is not placed, whatever is stored
        {100410, SoundSample, 1, 0, 0, 1, 5, "Bell"},  // a sound effect is placed and does not loop
        {100411, SoundStream, 0, 1, 0, 1, 5, "Bell"},  // from 100411 as stored
        {100493, SoundWma, 1, 0, 1, 0, 5, "Bell"},
        {100494, SoundWma, 1, 0, 1, 0, 0x11223344, "Bell"},
        {100629, SoundTracker, 0, 0, 0, 0, 0x11223344, "Church bell"},
    };
    for (const Case& c : cases) {
        Sound sound = DistinctSound();
        sound.Kind = c.kind;
        sound.Loop = c.loop;
        sound.Positional = c.positional;
        Sound before;
        // A file before 100494 has no owner, so the element's 5 must stay; later files replace it
        // with 0x11223344.
        before.Owner = 5;
        const Sound& read = Read(SoundBytes(sound, c.version).bytes(), before);
        EXPECT_EQ(read.Loop, c.loopAfter) << c.version;
        EXPECT_EQ(read.Positional, c.positionalAfter) << c.version;
        EXPECT_EQ(read.Owner, c.ownerAfter) << c.version;
        // Before 100629 the display name is a copy of Name.
        EXPECT_EQ(read.DisplayName, QString::fromLatin1(c.displayAfter)) << c.version;
        EXPECT_EQ(read.Data, sound.Data) << c.version;
    }
}

TEST_F(SoundFileTest, ABadFileFailsNamingTheFileAndLeavesTheElement) {
    const Bytes good = BuildSoundFile(DistinctSound());
    // A single element, which makes index 1 invalid for the last check of this test.
    Sounds.resize(1);
    Sounds[0].Name = QStringLiteral("Before");
    Sounds[0].Data = {1};

    // The length 1 << 30 claims about a billion bytes where five data bytes and a few fields
    // follow. Both cases fail before Name is read, so their messages say only "sound", without a
    // name.
    struct Case {
        const char* name;
        int32_t length;
        const char* error;
    } cases[] = {
        {"negative", -1, "0.qso: sound: DataLength: Sound data length -1 is negative."},
        {"past the end", 1 << 30, "0.qso: sound: Data: Not enough data"},
    };
    for (const Case& c : cases) {
        Bytes bad = good;
        std::memcpy(bad.data() + 4 + 16 + 4, &c.length, 4);
        const QString error = ErrorOf([&] { ReadSound(bad, 0, QStringLiteral("0.qso")); });
        EXPECT_TRUE(error.startsWith(QString::fromLatin1(c.error))) << c.name << ": " << error.toStdString();
        // A failed read must leave the element as it was, so the reader may change it only once
        // the whole file has been read.
        EXPECT_EQ(Sounds[0].Name, QStringLiteral("Before")) << c.name;
        EXPECT_EQ(Sounds[0].Data, Bytes{1}) << c.name;
    }

    // Only the last byte, Positional, is missing. Name has been read by then and therefore appears
    // in the message.
    const Bytes cut(good.begin(), good.end() - 1);
    EXPECT_TRUE(ErrorOf([&] { ReadSound(cut, 0, QStringLiteral("0.qso")); })
                    .startsWith(QStringLiteral("0.qso: sound \"Bell\": Positional: Unexpected end of data")));

    Bytes newer = good;
    // One above the current version is the lowest number that must be refused. It overwrites the
    // first four bytes of the file.
    const int32_t next = FormatVersion + 1;
    std::memcpy(newer.data(), &next, 4);
    EXPECT_TRUE(ErrorOf([&] { ReadSound(newer, 0, QStringLiteral("0.qso")); })
                    .endsWith(QStringLiteral("Resource is too new for this version of Tessark.")));
    EXPECT_EQ(Sounds[0].Name, QStringLiteral("Before"));
    EXPECT_FALSE(ErrorOf([&] { ReadSound(good, 1, QStringLiteral("1.qso")); }).isEmpty());
}

TEST_F(SoundFileTest, WritesThroughATemporaryFile) {
    // Declared before the file object, so that the file is closed before the folder is removed.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    Sounds = {DistinctSound()};
    const QString path = folder.filePath(QStringLiteral("0.qso"));
    WriteSoundSetFile(path, 0);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    EXPECT_EQ(Bytes(written.begin(), written.end()), BuildSoundFile(Sounds[0]));
    // Sounds holds only element 0, so writing index 1 has to throw.
    EXPECT_THROW(WriteSoundSetFile(path, 1), Error);
}

}  // namespace
}  // namespace tk
