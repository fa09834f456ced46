/*
 * Checks how the folders for a user's files are named and that they exist afterwards. The last
 * component of the game's path becomes a plain folder name below the games folder, and "Game"
 * takes over when nothing usable is left. The calls leave real directories in the platform's
 * writable location, so the tests ask the disk as well as the returned path.
 */
#include "engine/base/user_folders.h"

#include "engine/base/settings.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace tk {
namespace {

class UserFoldersTest : public ::testing::Test {
protected:
    // One test writes the global GameFolder; the reset keeps that value out of the next test.
    void TearDown() override { SettingsGlobals::ResetAll(); }
    static QString Games() {
        return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Qel/Games/");
    }
};

TEST_F(UserFoldersTest, AGameFolderIsNamedAfterItsLastComponent) {
    struct Case {
        QString folder, expected;
    };
    // A trailing separator does not make an empty last component, and a backslash parts components
    // just as a slash does.
    const Case cases[] = {
        {QStringLiteral("/tmp/somewhere/My Game"), QStringLiteral("My Game")},
        {QStringLiteral("/tmp/somewhere/Quest/"), QStringLiteral("Quest")},
        {QStringLiteral("C:\\Games\\Old Quest\\"), QStringLiteral("Old Quest")},
        {QStringLiteral("/tmp/.."), QStringLiteral("Game")},
        {QStringLiteral("/"), QStringLiteral("Game")},
    };
    for (const Case& c : cases) {
        const QString folder = GetGameUserFolder(c.folder);
        EXPECT_EQ(folder, Games() + c.expected) << c.folder.toStdString();
        EXPECT_TRUE(QFileInfo(folder).isDir()) << c.folder.toStdString();
    }
}

TEST_F(UserFoldersTest, NoFolderMeansTheGameFolder) {
    GameFolder = QStringLiteral("/tmp/packages/Dungeon");
    EXPECT_EQ(GetGameUserFolder(), Games() + QStringLiteral("Dungeon"));
}

TEST_F(UserFoldersTest, PlainNamesLoseSeparatorsAndControlCharacters) {
    // Separators and the tab are dropped, not replaced: nine characters become five.
    EXPECT_EQ(PlainFolderName(QStringLiteral("a/b\\c:d\te")), QStringLiteral("abcde"));
    EXPECT_EQ(PlainFolderName(QStringLiteral("  Quest  ")), QStringLiteral("Quest"));
    EXPECT_EQ(PlainFolderName(QStringLiteral("..")), QStringLiteral("Game"));
}

TEST_F(UserFoldersTest, TheUserFolderIsQelInTheDocuments) {
    const QString folder = GetUserFolder();
    EXPECT_TRUE(folder.endsWith(QStringLiteral("/Qel")));
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

}  // namespace
}  // namespace tk
