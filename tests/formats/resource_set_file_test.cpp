// What every resource-set file shares: names and numbering without gaps.

#include "engine/formats/resource_set_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tk {
namespace {

// Checks that a resource-set file is named by its position and its kind's extension, and that
// counting one kind in a folder starts at 0 and ends at the first gap.
TEST(ResourceSetFileTest, FilesAreNamedByTheirPositionAndKind) {
    EXPECT_EQ(ResourceSetFileName(0, TileSetExtension(2)), QStringLiteral("0.qt2"));
    EXPECT_EQ(ResourceSetFileName(12, SpriteSetExtension(11)), QStringLiteral("12.qc11"));
    EXPECT_EQ(ResourceSetFileName(3, DoorSetExtension), QStringLiteral("3.qdo"));
    EXPECT_EQ(ResourceSetFileName(40, EffectExtension), QStringLiteral("40.qdy"));
}

TEST(ResourceSetFileTest, CountingStopsAtTheFirstMissingNumber) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // 1.QDY counts despite its capitals, so effects 0 and 1 give 2, while 3 lies behind the gap.
    for (const char* name : {"0.qdy", "1.QDY", "3.qdy", "0.qdo", "2.qdo"}) {
        QFile file(QDir(folder.path()).filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // If the folder counted, the door sets would run 0, 1, 2 and give 3 instead of 1.
    QDir(folder.path()).mkdir(QStringLiteral("1.qdo"));  // a folder is not a file
    EXPECT_EQ(CountResourceSetFiles(folder.path(), EffectExtension), 2);
    EXPECT_EQ(CountResourceSetFiles(folder.path(), DoorSetExtension), 1);
    EXPECT_EQ(CountResourceSetFiles(folder.path(), TileSetExtension(0)), 0);
}

}  // namespace
}  // namespace tk
