// The sound records behind the sounds panel: a new sound is the blank
// sound with an id of its own, and Save writes the changed sounds as
// numbered ".qso" files and deletes every file past the last.

#include "editor/resources/module/resource_panel_records.h"

#include "editor/project/default_records.h"
#include "editor/project/file_copies.h"
#include "engine/formats/sound_file.h"
#include "engine/model/globals.h"
#include "engine/model/resources.h"

#include "platform_audio/sound_fixtures.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tk {
namespace {

// Puts the shared record functions through the same add, remove and save cycle for sounds, which
// form a single list, so the tests pass category 0. Each test starts from reset globals and an
// empty temporary folder. AddSounds fills the global Sounds list, Save writes it out, and ReadBack
// parses a numbered file again to compare it with memory.
class SoundRecordsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetAll();
        ASSERT_TRUE(folder_.isValid());
    }
    void TearDown() override { ResetAll(); }
    static void ResetAll() {
        GameDataGlobals::Reset();
        DefaultRecordGlobals::Reset();
    }
    void AddSounds(const QString& letters) {
        for (const QChar letter : letters) {
            const int32_t n = AddRecord(sounds_, 0);
            Sounds[size_t(n)].DisplayName = letter;
            // The first argument grows with the letter, 80 for 'A' and 320 for 'D', so every sound
            // has different data and a mix-up of files shows in the comparison.
            Sounds[size_t(n)].Data = testing::SineWav(80 * (letter.unicode() - u'A' + 1), 8000, {0.5});
            Sounds[size_t(n)].NoData = false;
        }
    }
    QStringList Files() const { return QDir(folder_.path()).entryList(QDir::Files, QDir::Name); }
    Sound ReadBack(int32_t index) const {
        return ReadSoundRecord(ReadFileBytes(RecordFilePath(sounds_, folder_.path(), 0, index)));
    }
    // Returns an empty string on success.
    QString Save() { return SaveRecords(sounds_, folder_.path()); }

    SoundRecords sounds_;
    QTemporaryDir folder_;
};

TEST_F(SoundRecordsTest, ANewSoundIsTheBlankSoundWithItsOwnId) {
    AddSounds(QStringLiteral("AB"));
    ASSERT_EQ(Sounds.size(), 2u);
    EXPECT_EQ(Sounds[0].Name, DefaultSound.Name);
    EXPECT_EQ(Sounds[0].MaxOverlap, DefaultSound.MaxOverlap);
    EXPECT_TRUE(Sounds[0].Changed);
    EXPECT_NE(Sounds[0].Id, Sounds[1].Id);
    EXPECT_NE(Sounds[0].Id, DefaultSound.Id);
}

TEST_F(SoundRecordsTest, SaveNumbersTheFilesAndDeletesThosePastTheEnd) {
    AddSounds(QStringLiteral("ABCD"));
    ASSERT_EQ(Save(), QString());
    EXPECT_EQ(Files(), (QStringList{"0.qso", "1.qso", "2.qso", "3.qso"}));
    // A save clears the Changed flags, so nothing is left to write.
    EXPECT_TRUE(PlanRecordSave(sounds_, folder_.path()).writes.empty());

    // The higher index goes first, so index 0 still means A afterwards. C and D move down to 0 and
    // 1, and their files must be rewritten.
    RemoveRecord(sounds_, 0, 1);
    RemoveRecord(sounds_, 0, 0);
    ASSERT_EQ(Save(), QString());
    EXPECT_EQ(Files(), (QStringList{"0.qso", "1.qso"}));
    const QString names[] = {"C", "D"};
    for (int32_t i = 0; i < 2; ++i) {
        const Sound read = ReadBack(i);
        EXPECT_EQ(read.DisplayName, names[i]);
        EXPECT_EQ(read.Data, Sounds[size_t(i)].Data);
    }

    // Emptying the list is the edge case: no record is left to write, yet both remaining files
    // must be deleted.
    RemoveRecord(sounds_, 0, 1);
    RemoveRecord(sounds_, 0, 0);
    ASSERT_EQ(Save(), QString());
    EXPECT_TRUE(Files().isEmpty());
}

}  // namespace
}  // namespace tk
