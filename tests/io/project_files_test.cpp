/*
 * Checks that names given to a project stay inside its folder and are found in any letter case,
 * and that a save either replaces the file whole or leaves things as they were. IsPlainFileName is
 * tested by itself; the other tests run on ProjectFolder, which gives each one a fresh folder on
 * disk, so they can run in any order.
 */
#include "engine/io/project_files.h"

#include "engine/base/error.h"
#include "engine/base/types.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tk {
namespace {

void WriteText(const QString& path, const QByteArray& text) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

QByteArray ReadText(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(ProjectFiles, PlainFileNames) {
    // The name with a zero character has to be built from a QChar, because a plain literal would
    // end at the zero.
    const struct {
        QString name;
        bool plain;
    } cases[] = {
        {"map.qmp", true},
        {"Level 1....qmp", true},  // dots inside a name cannot leave the folder
        {"", false},
        {".", false},
        {"..", false},
        {"../map.qmp", false},
        {"sub/map.qmp", false},
        {"sub\\map.qmp", false},
        {"/etc/passwd", false},
        {"C:\\x.qmp", false},
        {QString("a") + QChar(0) + "b", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsPlainFileName(c.name), c.plain) << c.name.toStdString();
    }
}

class ProjectFolder : public ::testing::Test {
protected:
    // A failed ASSERT here makes the test fail without running its body.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        project = dir.filePath("project");
        ASSERT_TRUE(QDir().mkpath(project + "/Maps"));
        WriteText(project + "/Intro.QST", "state");
        // This lies one level above the project, so "../outside.txt" names a real file, and an
        // empty result comes from the refusal and not from a missing file.
        WriteText(dir.filePath("outside.txt"), "secret");
    }
    QTemporaryDir dir;
    QString project;
};

TEST_F(ProjectFolder, FindsAFileInAnyLetterCase) {
    EXPECT_EQ(FindProjectFile(project, "Intro.QST"), project + "/Intro.QST");
    EXPECT_EQ(FindProjectFile(project, "intro.qst"), project + "/Intro.QST");
    EXPECT_EQ(FindProjectFile(project, "INTRO.qst"), project + "/Intro.QST");
    EXPECT_TRUE(FindProjectFile(project, "missing.qst").isEmpty());
    EXPECT_TRUE(FindProjectFile(project, "maps").isEmpty());  // folders are not files
}

TEST_F(ProjectFolder, PrefersTheExactName) {
    // The two names are separate files only where the file system tells letter case apart.
    WriteText(project + "/intro.qst", "lower");
    EXPECT_EQ(FindProjectFile(project, "intro.qst"), project + "/intro.qst");
    EXPECT_EQ(FindProjectFile(project, "Intro.QST"), project + "/Intro.QST");
}

TEST_F(ProjectFolder, NamesNeverLeaveTheFolder) {
    EXPECT_TRUE(FindProjectFile(project, "../outside.txt").isEmpty());
    EXPECT_TRUE(FindProjectFile(project, dir.filePath("outside.txt")).isEmpty());
    EXPECT_TRUE(FindProjectFile(project, "..\\outside.txt").isEmpty());
    // FindProjectFile answers such a name with an empty string, while this call throws.
    EXPECT_THROW(ProjectFilePath(project, "../outside.txt"), Error);
}

TEST_F(ProjectFolder, ProjectFilePathKeepsAnExistingFileOrNamesANewOne) {
    EXPECT_EQ(ProjectFilePath(project, "INTRO.QST"), project + "/Intro.QST");
    EXPECT_EQ(ProjectFilePath(project, "New.qmp"), project + "/New.qmp");
}

TEST_F(ProjectFolder, SaveFileAtomicWritesAndReplaces) {
    const QString path = project + "/DATA.INI";
    const Bytes first = {'a', 'b', 'c', 'd', 'e'};
    const Bytes second = {'x'};
    SaveFileAtomic(path, first);
    EXPECT_EQ(ReadText(path), "abcde");
    SaveFileAtomic(path, second);  // shorter: the old tail is gone
    EXPECT_EQ(ReadText(path), "x");
    SaveFileAtomic(path, Bytes{});
    EXPECT_EQ(ReadText(path), "");
    // Counts Intro.QST and DATA.INI; the Maps folder isn't listed.
    EXPECT_EQ(QDir(project).entryList(QDir::Files).size(), 2);  // no temporary left behind
}

TEST_F(ProjectFolder, SaveFileAtomicFailureRaisesAndLeavesNothing) {
    const Bytes bytes = {'1', '2'};
    try {
        SaveFileAtomic(project + "/Intro.QST/child.txt", bytes);  // parent is a regular file
        // Reached only if the save did not throw; the catch is there to check the message.
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_TRUE(e.text.startsWith("Could not save \"")) << e.text.toStdString();
    }
    EXPECT_THROW(SaveFileAtomic(project + "/" + QString(300, 'n'), bytes), Error);  // name too long
    EXPECT_EQ(ReadText(project + "/Intro.QST"), "state");
    EXPECT_EQ(QDir(project).entryList(QDir::Files).size(), 1);
}

}  // namespace
}  // namespace tk
