// The map and state saves with their one backup generation: no backup for a
// new file, the backup holding the previous save, the backup questions and
// their No, and a failed write that leaves the old file and its backup as
// they were.

#include "editor/project/project_saving.h"

#include "editor_core/user_home.h"
#include "engine/base/error.h"
#include "engine/base/settings.h"
#include "engine/formats/game_state_file.h"
#include "engine/formats/map_file.h"
#include "engine/hooks/ports.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/session/globals.h"
#include "support/project_fixture.h"
#include "support/recording_host.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>

namespace tk {
namespace {

// Keeps the questions and answers them in turn (No when none is left).
class AnsweringHost : public RecordingHost {
public:
    // The question is recorded before an answer is looked for, so one that no test planned for
    // still shows up in the list.
    bool AskYesNo(const QString& question) override {
        questions.push_back(question);
        if (answers.empty()) return false;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::deque<bool> answers;
    std::vector<QString> questions;
};

// A file that cannot be opened reads as empty, just like an empty file; tests that need the
// difference ask QFile::exists.
Bytes ReadAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    return Bytes(bytes.begin(), bytes.end());
}

// Each test starts as the editor, with one map in Maps[0] and its own project folder.
// SaveMapWithBackup is given just a path and takes the map from the globals, so a test calls Edit
// first, then Expected for the bytes that the save should write.
class ProjectSavingTest : public test::UserHome {
protected:
    void SetUp() override {
        UserHome::SetUp();
        SessionGlobals::ResetAll();
        PortGlobals::Reset();
        ProjectSavingGlobals::Reset();
        CurrentHost = HostProgram::Editor;
        ASSERT_TRUE(folder.isValid());
        GameFolder = folder.path();
        host.Install();
        // Maps[0] is usable after Resize(0): Edit writes to it on the next line.
        Maps.Resize(0);
        Edit(QStringLiteral("First"));
        path = folder.filePath(QStringLiteral("Cave.qmp"));
    }
    void TearDown() override {
        // This also removes a writer that a test put in with SetProjectFileWriter, which would
        // otherwise fail the saves of later tests.
        ProjectSavingGlobals::Reset();
        SessionGlobals::ResetAll();
        PortGlobals::Reset();
        UserHome::TearDown();
    }
    // The map being edited, told apart by its display name.
    static void Edit(const QString& shown) {
        Maps[0].Name = QStringLiteral("Cave");
        Maps[0].FileName = QStringLiteral("Cave");
        Maps[0].DisplayName = shown;
    }
    static Bytes Expected() {
        // Prepared on a copy, so that the map being edited reaches the save untouched. The tests
        // rely on the same map giving the same bytes each time it is built.
        GameMap map = Maps[0];
        PrepareMapForSave(map);
        return BuildMapFile(map);
    }
    QString Backup() const { return path + QStringLiteral(".BAK"); }

    QTemporaryDir folder;
    AnsweringHost host;
    QString path;
};

TEST_F(ProjectSavingTest, AFirstSaveMakesNoBackupAndASecondKeepsTheFirstInIt) {
    const Bytes first = Expected();
    ASSERT_TRUE(SaveMapWithBackup(path));
    EXPECT_EQ(ReadAll(path), first);
    EXPECT_FALSE(QFile::exists(Backup()));
    Edit(QStringLiteral("Second"));
    const Bytes second = Expected();
    // Guards the checks below: with equal bytes they could not tell the file from its backup.
    ASSERT_NE(first, second);
    ASSERT_TRUE(SaveMapWithBackup(path));
    EXPECT_EQ(ReadAll(path), second);
    EXPECT_EQ(ReadAll(Backup()), first);
    // One generation: the third save's backup is the second save.
    Edit(QStringLiteral("Third"));
    ASSERT_TRUE(SaveMapWithBackup(path));
    EXPECT_EQ(ReadAll(Backup()), second);
    EXPECT_TRUE(host.questions.empty());
    EXPECT_TRUE(host.messages.empty());
    // The save told the map its name on disk is its name now.
    EXPECT_EQ(Maps[0].FileName, Maps[0].Name);
}

TEST_F(ProjectSavingTest, NoAtABackupQuestionLeavesTheFileAsItWas) {
    const Bytes old = Expected();
    ASSERT_TRUE(SaveMapWithBackup(path));
    // A folder in the backup's place can be neither deleted nor copied over.
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("Cave.qmp.BAK/inside")));
    Edit(QStringLiteral("Changed"));
    // Each case lists the answers to give and how the questions they lead to begin. A No at the
    // first question means the second is not asked.
    const struct {
        const char* name;
        std::deque<bool> answers;
        std::vector<QString> openings;
    } cases[] = {
        {"No at the first question", {false}, {"Could not destroy back-up file.  Error "}},
        {"No at the second question",
         {true, false},
         {"Could not destroy back-up file.  Error ", "Could not create back-up file.  Error "}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host.questions.clear();
        // Copied for each case, because the host removes answers as it gives them.
        host.answers = c.answers;
        EXPECT_FALSE(SaveMapWithBackup(path));
        EXPECT_EQ(ReadAll(path), old);
        // Fatal on a mismatch, since the loop below indexes both lists by the same number.
        ASSERT_EQ(host.questions.size(), c.openings.size());
        // The error's number and text come from the system, so just the fixed wording around them
        // is compared.
        for (size_t i = 0; i < c.openings.size(); ++i) {
            EXPECT_TRUE(host.questions[i].startsWith(c.openings[i])) << host.questions[i].toStdString();
            EXPECT_TRUE(host.questions[i].contains(QStringLiteral(" occured:\r\n")));
            EXPECT_TRUE(host.questions[i].endsWith(QStringLiteral("\r\n\r\nContinue saving anyway?")));
        }
    }
    // Yes at both: the map is saved all the same.
    host.questions.clear();
    // Neither deleting nor copying the backup works here, and two Yes answers let the save go on
    // without one.
    host.answers = {true, true};
    const Bytes changed = Expected();
    EXPECT_TRUE(SaveMapWithBackup(path));
    EXPECT_EQ(ReadAll(path), changed);
    EXPECT_EQ(host.questions.size(), 2u);
}

TEST_F(ProjectSavingTest, AFailedWriteLeavesTheOldFileAndItsBackupAndSaysWhy) {
    ASSERT_TRUE(SaveMapWithBackup(path));
    Edit(QStringLiteral("Second"));
    const Bytes second = Expected();
    ASSERT_TRUE(SaveMapWithBackup(path));
    Edit(QStringLiteral("Third"));
    // Stands in for a full disk. It replaces the writing of the map but not the making of the
    // backup, which still happens.
    SetProjectFileWriter([](const QString&, std::span<const uint8_t>) {
        throw Error(-1, QStringLiteral("No space left on device"));
    });
    // The Error does not leave SaveMapWithBackup; it becomes a false result and one message box.
    EXPECT_FALSE(SaveMapWithBackup(path));
    EXPECT_EQ(ReadAll(path), second);
    // The backup is the file as it was before this save.
    EXPECT_EQ(ReadAll(Backup()), second);
    // The message is built from the thrown Error: its code -1 and its text.
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text,
              QStringLiteral("Could not save file.  Error -1 occured:\r\nNo space left on device"));
    EXPECT_EQ(host.messages[0].caption, QStringLiteral("Error"));
    EXPECT_EQ(host.messages[0].icon, MessageIcon::Error);
}

TEST_F(ProjectSavingTest, ATargetInsideARegularFileFailsWithTheSystemsReason) {
    // A path below a regular file cannot be opened, and POSIX systems report that as "Not a
    // directory".
    test::WriteFixtureFile(folder.filePath(QStringLiteral("plain")), Bytes{1, 2, 3});
    EXPECT_FALSE(SaveMapWithBackup(folder.filePath(QStringLiteral("plain/Cave.qmp"))));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_TRUE(host.messages[0].text.startsWith(QStringLiteral("Could not save file.  Error ")))
        << host.messages[0].text.toStdString();
    EXPECT_TRUE(host.messages[0].text.contains(QStringLiteral("Not a directory")))
        << host.messages[0].text.toStdString();
    EXPECT_EQ(ReadAll(folder.filePath(QStringLiteral("plain"))), (Bytes{1, 2, 3}));
}

// Adds the state file to the map fixture. State sets the genre in the globals, where it stays, and
// returns the bytes that the next SaveProjectState should write.
class StateSavingTest : public ProjectSavingTest {
protected:
    void SetUp() override {
        ProjectSavingTest::SetUp();
        statePath = folder.filePath(GameStateFile);
    }
    // The state as the globals hold it now, in the project form.
    static Bytes State(const QString& genre) {
        GameSettings.GenreKey = genre;
        PrepareGameStateForSave();
        ByteStream stream;
        WriteGameState(stream, false);
        // Trimmed so that the buffer can be compared whole with the file's content.
        stream.Trim();
        return stream.buffer;
    }
    QString statePath;
};

TEST_F(StateSavingTest, TheStateKeepsItsPreviousContentAsTheBackup) {
    const Bytes first = State(QStringLiteral("RPG Pro"));
    SaveProjectState();
    EXPECT_EQ(ReadAll(statePath), first);
    EXPECT_FALSE(QFile::exists(statePath + QStringLiteral(".BAK")));
    const Bytes second = State(QStringLiteral("Platformer"));
    // Without this difference the backup check below would prove nothing.
    ASSERT_NE(first, second);
    SaveProjectState();
    EXPECT_EQ(ReadAll(statePath), second);
    EXPECT_EQ(ReadAll(statePath + QStringLiteral(".BAK")), first);
}

TEST_F(StateSavingTest, TheStateFileIsFoundInAnyLetterCase) {
    const QString upper = folder.filePath(QStringLiteral("INTRO.QST"));
    test::WriteFixtureFile(upper, Bytes{9, 9});
    const Bytes state = State(QStringLiteral("RPG Pro"));
    SaveProjectState();
    EXPECT_EQ(ReadAll(upper), state);
    EXPECT_EQ(ReadAll(upper + QStringLiteral(".BAK")), (Bytes{9, 9}));
    // A second file beside INTRO.QST would mean the existing one was not recognised. The check
    // needs a file system that tells letter case apart.
    EXPECT_FALSE(QFile::exists(statePath));
}

TEST_F(StateSavingTest, ABackupThatCannotBeDeletedStaysAndTheStateIsStillWritten) {
    test::WriteFixtureFile(statePath, Bytes{1});
    // A folder with something in it cannot be removed as a file, so the old backup stays where it
    // is.
    ASSERT_TRUE(QDir(folder.path()).mkpath(GameStateFile + QStringLiteral(".BAK/kept")));
    const Bytes state = State(QStringLiteral("RPG Pro"));
    SaveProjectState();
    EXPECT_EQ(ReadAll(statePath), state);
    EXPECT_TRUE(QFileInfo(folder.filePath(GameStateFile + QStringLiteral(".BAK/kept"))).isDir());
    // Unlike the map's save, the state's save asks nothing and shows nothing when the backup
    // fails.
    EXPECT_TRUE(host.questions.empty());
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(StateSavingTest, AFailedStateWriteRaisesAndLeavesTheOldFile) {
    test::WriteFixtureFile(statePath, Bytes{1, 2});
    SetProjectFileWriter([](const QString&, std::span<const uint8_t>) { throw Error(-1, QStringLiteral("full")); });
    (void)State(QStringLiteral("RPG Pro"));
    // The state's save has no result to return, so the Error goes on to the caller.
    EXPECT_THROW(SaveProjectState(), Error);
    EXPECT_EQ(ReadAll(statePath), (Bytes{1, 2}));
    // The backup was made before the write failed, so both files hold the old content.
    EXPECT_EQ(ReadAll(statePath + QStringLiteral(".BAK")), (Bytes{1, 2}));
    // The real writer: the state's folder is a regular file.
    ProjectSavingGlobals::Reset();
    // With a regular file as the project folder, the state's own path lies below that file and
    // cannot be opened.
    GameFolder = statePath;
    EXPECT_THROW(SaveProjectState(), Error);
    EXPECT_EQ(ReadAll(statePath), (Bytes{1, 2}));
}

}  // namespace
}  // namespace tk
