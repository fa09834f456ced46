// One editor per user through the lock in the user folder, the crash
// question's decision and the count of starts.

#include "editor/project/editor_instance.h"

#include "editor/project/editor_paths.h"
#include "engine/io/ini.h"
#include "user_home.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <memory>

namespace tk {
namespace {

// The base gives each lock and settings test a user home of its own. The CrashQuestion tests
// further down use plain TEST because they only pass values to functions.
class EditorInstanceTest : public test::UserHome {
protected:
    QString LockPath() const { return QDir(GetUserFolder()).filePath(EditorLockName); }
    QString Runs() const {
        return ReadIniString(EditorSettingsFile(), QStringLiteral("Editor"), QStringLiteral("Runs"),
                             QStringLiteral("<none>"));
    }
};

TEST_F(EditorInstanceTest, TheFirstEditorHoldsTheLockAndASecondSeesIt) {
    // Held by pointer so that it can be destroyed midway, while the second instance is still
    // alive.
    auto first = std::make_unique<EditorInstance>();
    EXPECT_FALSE(first->AnotherInstanceRunning());
    EXPECT_TRUE(first->HoldsLock());
    EXPECT_TRUE(QFile::exists(LockPath())) << "in the user folder";

    EditorInstance second;
    EXPECT_TRUE(second.AnotherInstanceRunning());
    EXPECT_FALSE(second.HoldsLock());

    first.reset();
    // The answer is fixed when an instance is built. The lock is free by now, yet second still
    // reports another editor; only third, built after the release, finds the lock free and takes
    // it.
    EXPECT_TRUE(second.AnotherInstanceRunning()) << "as of its start";
    EditorInstance third;
    EXPECT_FALSE(third.AnotherInstanceRunning());
    EXPECT_TRUE(third.HoldsLock());
}

TEST_F(EditorInstanceTest, ALongHeldLockStillCounts) {
    EditorInstance first;
    ASSERT_TRUE(first.HoldsLock());
    QFile lock(LockPath());
    ASSERT_TRUE(lock.open(QIODevice::ReadWrite));
    // Sets the lock's age to three hours. QLockFile by default treats a lock older than 30 seconds
    // as stale, and under that rule the second editor would take over the lock of one still
    // running.
    ASSERT_TRUE(lock.setFileTime(QDateTime::currentDateTime().addSecs(-3 * 3600), QFileDevice::FileModificationTime));
    lock.close();
    EditorInstance second;
    EXPECT_TRUE(second.AnotherInstanceRunning());
}

TEST_F(EditorInstanceTest, TheLockOfADeadEditorIsTakenOver) {
    // A process that has ended, whose number the lock will name.
    QProcess gone;
    gone.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    ASSERT_TRUE(gone.waitForStarted());
    // Must be read before the kill, as QProcess reports 0 for a process that is no longer running.
    const qint64 deadPid = gone.processId();
    gone.kill();
    ASSERT_TRUE(gone.waitForFinished());

    QByteArray contents;
    {
        // QLockFile writes the file itself, so the test needs to replace only the process number.
        // The contents are read before unlock(), which removes the file.
        QLockFile made(LockPath());
        ASSERT_TRUE(made.tryLock(0));
        QFile file(LockPath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        contents = file.readAll();
        made.unlock();
    }
    // The number is the file's first line. mid(lineEnd) keeps the newline and all that follows, so
    // "812\nrest" becomes the dead number followed by "\nrest".
    const qsizetype lineEnd = contents.indexOf('\n');
    ASSERT_GT(lineEnd, 0);
    contents = QByteArray::number(deadPid) + contents.mid(lineEnd);
    QFile left(LockPath());
    // WriteOnly empties the file first, so no old bytes remain behind a shorter number.
    ASSERT_TRUE(left.open(QIODevice::WriteOnly));
    ASSERT_EQ(left.write(contents), contents.size());
    left.close();

    EditorInstance editor;
    EXPECT_FALSE(editor.AnotherInstanceRunning());
    EXPECT_TRUE(editor.HoldsLock());
}

TEST_F(EditorInstanceTest, ALockThatCannotBeMadeTellsNothing) {
    // The folder is a regular file: no lock can be made in it.
    const QString blocked = Home() + QStringLiteral("/blocked");
    QFile file(blocked);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // Both answers are false here: not holding the lock does not mean that another editor runs, so
    // callers have to ask the two questions separately.
    EditorInstance editor(blocked);
    EXPECT_FALSE(editor.AnotherInstanceRunning());
    EXPECT_FALSE(editor.HoldsLock());
}

TEST(CrashQuestion, IsAskedForAMarkLeftWhenNoOtherEditorRuns) {
    struct Case {
        const char* mark;
        bool another;
        bool asked;
    };
    // The question needs a non-empty mark and no other editor. The single space in the last row
    // counts as a mark, so the text is not trimmed.
    const Case cases[] = {
        {"", false, false},
        {"", true, false},
        {"/home/ann/My Qel Games/Quest", false, true},
        {"/home/ann/My Qel Games/Quest", true, false},
        {" ", false, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShouldAskCrashQuestion(QString::fromUtf8(c.mark), c.another), c.asked) << c.mark << c.another;
}

TEST(CrashQuestion, TheGameNameIsTheFoldersLastPart) {
    // Either slash separates, even mixed in one path, and a trailing one is ignored:
    // "Mixed\Dungeon Two/" gives "Dungeon Two". A name without a separator comes back whole.
    const std::pair<const char*, const char*> cases[] = {
        {"/home/ann/My Qel Games/Quest", "Quest"},
        {"C:\\Games\\Old Quest\\", "Old Quest"},
        {"/home/ann/Mixed\\Dungeon Two/", "Dungeon Two"},
        {"Quest", "Quest"},
        {"", ""},
    };
    for (const auto& [mark, name] : cases)
        EXPECT_EQ(CrashGameName(QString::fromUtf8(mark)), QString::fromUtf8(name)) << mark;
}

TEST(CrashQuestion, NamesTheEditor) {
    EXPECT_EQ(CrashQuestionTitle(), QStringLiteral("Wow"));
    EXPECT_EQ(CrashQuestionText(),
              QStringLiteral("The last time you ran Tessark, something caused Tessark to crash. Would you like to "
                             "submit your project for diagnosis so it can eventually be fixed?"));
}

TEST_F(EditorInstanceTest, EachStartCountsARunAndTheQuestionStartsTheCountAgain) {
    EXPECT_EQ(CountEditorRun(), 1);
    EXPECT_EQ(Runs(), QStringLiteral("1"));
    EXPECT_EQ(CountEditorRun(), 2);
    EXPECT_EQ(Runs(), QStringLiteral("2"));
    ClearEditorRuns();
    EXPECT_EQ(Runs(), QStringLiteral("0"));
    EXPECT_EQ(EditorRuns(), 0);
    EXPECT_EQ(CountEditorRun(), 1);
}

TEST_F(EditorInstanceTest, TheCountStopsAtItsLargestValue) {
    // 2147483647 is the largest int32_t, and adding one to it would overflow. The count reaches it
    // from 2147483646 and then stays there, while 41 takes the ordinary step to 42.
    const std::pair<const char*, int32_t> cases[] = {{"2147483646", 2147483647}, {"2147483647", 2147483647},
                                                      {"41", 42}};
    for (const auto& [stored, counted] : cases) {
        ASSERT_TRUE(WriteIniString(EditorSettingsFile(), QStringLiteral("Editor"), QStringLiteral("Runs"),
                                   QString::fromUtf8(stored)));
        EXPECT_EQ(CountEditorRun(), counted) << stored;
        EXPECT_EQ(Runs(), QString::number(counted));
    }
}

TEST_F(EditorInstanceTest, TheCrashMarkIsTheEditorSectionsKey) {
    EXPECT_EQ(ReadCrashMark(), QString());
    ASSERT_TRUE(WriteIniString(EditorSettingsFile(), QStringLiteral("Editor"), QStringLiteral("Crash"),
                               QStringLiteral("/home/ann/Quest")));
    // The same key in another section must not be picked up, even though it is written later.
    ASSERT_TRUE(WriteIniString(EditorSettingsFile(), QStringLiteral("Other"), QStringLiteral("Crash"),
                               QStringLiteral("/elsewhere")));
    EXPECT_EQ(ReadCrashMark(), QStringLiteral("/home/ann/Quest"));
}

}  // namespace
}  // namespace tk
