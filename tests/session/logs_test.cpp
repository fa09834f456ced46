// The run log and the error log: what each session leaves in the files, and
// what an error shows on screen while playing.

#include "engine/session/logs.h"

#include "engine/base/error.h"
#include "engine/base/settings.h"
#include "engine/session/globals.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace tk {
namespace {

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class LogsTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        GameUserFolder = dir.path();
        SetMessageLogSink([this](const QString& text, bool merge) { shown.emplace_back(text, merge); });
    }
    void TearDown() override {
        CloseLog();
        SessionGlobals::Reset();
        GameUserFolder.clear();
        PlayingFlag = false;
    }
    QString RunLog() const { return QDir(dir.path()).filePath(RunLogName); }
    QString ErrorLog() const { return QDir(dir.path()).filePath(ErrorLogName); }

    QTemporaryDir dir;
    std::vector<std::pair<QString, bool>> shown;
};

TEST_F(LogsTest, EachSessionRecreatesTheRunLogAndTheErrorLogKeepsAll) {
    for (const char* session : {"one", "two"}) {
        ASSERT_TRUE(OpenLog(RunLog()));
        WriteLog(QStringLiteral("Starting %1.").arg(QLatin1String(session)));
        // Each line reaches the file at once, while the log is still open.
        EXPECT_EQ(ReadAll(RunLog()), "Starting " + QByteArray(session) + ".\r\n");
        ReportError(QStringLiteral("Error in %1.").arg(QLatin1String(session)));
        WriteLog(QStringLiteral("Done."));
        CloseLog();
    }
    EXPECT_EQ(ReadAll(RunLog()), "Starting two.\r\nDone.\r\n");
    EXPECT_EQ(ReadAll(ErrorLog()), "Error in one.\r\nError in two.\r\n");
    EXPECT_TRUE(shown.empty()) << "not playing: nothing on screen";
}

TEST_F(LogsTest, NothingIsWrittenWithoutAnOpenLog) {
    WriteLog(QStringLiteral("before"));
    ASSERT_TRUE(OpenLog(RunLog()));
    WriteLog(QStringLiteral("inside"));
    CloseLog();
    EXPECT_FALSE(IsLogOpen());
    WriteLog(QStringLiteral("after"));
    EXPECT_EQ(ReadAll(RunLog()), "inside\r\n");

    // A log that cannot be created leaves none open.
    EXPECT_FALSE(OpenLog(QDir(dir.path()).filePath(QStringLiteral("missing/log.txt"))));
    EXPECT_FALSE(IsLogOpen());
    WriteLog(QStringLiteral("nowhere"));
    EXPECT_EQ(ReadAll(RunLog()), "inside\r\n");
}

TEST_F(LogsTest, AMultiLineErrorIsTwoLinesInTheFileAndOneOnScreen) {
    PlayingFlag = true;
    const QString text = QStringLiteral("Script error in \"Town\":\r\nDivision by zero.");
    ReportError(text);
    EXPECT_EQ(ReadAll(ErrorLog()), "Script error in \"Town\":\r\nDivision by zero.\r\n");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].first, QStringLiteral("Script error in \"Town\":\u00B6Division by zero."));
    EXPECT_TRUE(shown[0].second) << "a repeat is merged";
}

TEST_F(LogsTest, TextIsWrittenInTheSingleByteCodePage) {
    ASSERT_TRUE(OpenLog(RunLog()));
    // é and € have Windows-1252 bytes; the Cyrillic letter and the emoji
    // (two UTF-16 units) have none and become one "?" each.
    const QString text = QStringLiteral("caf\u00E9 \u20AC5 \u0416 \U0001F600 end");
    WriteLog(text);
    ReportError(text);
    const QByteArray expected = QByteArray("caf\xE9 \x80" "5 ? ? end\r\n");
    EXPECT_EQ(ReadAll(RunLog()), expected);
    EXPECT_EQ(ReadAll(ErrorLog()), expected);

    // A long line arrives whole.
    const QString longLine(200000, QChar(u'\u00E9'));
    WriteLog(longLine);
    EXPECT_EQ(ReadAll(RunLog()).size(), expected.size() + 200002);
}

// A disk that takes no more: the text is still shown and goes to the run
// log (a file already open), and the reason is raised.
TEST_F(LogsTest, AnErrorLogThatCannotBeWrittenIsShownRunLoggedAndRaised) {
    const struct {
        const char* name;
        QString folder;
        const char* reason;
    } cases[] = {
        {"a folder that is gone", QDir(dir.path()).filePath(QStringLiteral("gone")), "cannot be opened"},
        {"no user folder", QString(), "no user folder is set"},
        {"a folder in the log's place", dir.path(), "cannot be opened"},
    };
    ASSERT_TRUE(QDir(dir.path()).mkdir(ErrorLogName));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        shown.clear();
        ASSERT_TRUE(OpenLog(RunLog()));
        PlayingFlag = true;
        GameUserFolder = c.folder;
        try {
            ReportError(QStringLiteral("Could not write\r\nthe save."));
            ADD_FAILURE() << "nothing raised";
        } catch (const Error& error) {
            EXPECT_TRUE(error.text.contains(QLatin1String(c.reason))) << error.text.toStdString();
        }
        CloseLog();
        EXPECT_EQ(shown, (std::vector<std::pair<QString, bool>>{{QStringLiteral("Could not write\u00B6the save."), true}}));
        EXPECT_EQ(ReadAll(RunLog()), "Could not write\r\nthe save.\r\n");
    }
    // Not playing: nothing is shown, the run log still has it.
    shown.clear();
    PlayingFlag = false;
    ASSERT_TRUE(OpenLog(RunLog()));
    EXPECT_THROW(ReportError(QStringLiteral("lost")), Error);
    CloseLog();
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(ReadAll(RunLog()), "lost\r\n");
}

}  // namespace
}  // namespace tk
