// The loop guard's question in a test session: a script still running past
// the guard's limit, the question asked over the game window, and what each
// answer does to the script and the session.

#include "testplay_fixture.h"

#include "engine/model/script_state.h"
#include "engine/world/input_system.h"
#include "engine/world/update_systems.h"

namespace tk {
namespace {

using testing::TestPlayProjectOptions;
using testing::TestPlayTest;

class SlowScriptTest : public TestPlayTest {
protected:
    void TearDown() override {
        TheTestPlayHost().askSlowScript = AskSlowScriptBox;
        TestPlayTest::TearDown();
    }

    static QString ErrorLog() {
        QFile file(QDir(GameUserFolder).filePath(ErrorLogName));
        return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
    }
};

// Frames the session is left to run after the question before the test ends it.
constexpr int FramesAfterIgnore = 3;
// Far more than the script's pause takes.
constexpr int FramesUnasked = 100;

TEST_F(SlowScriptTest, EachAnswerToTheLoopGuardsQuestion) {
    const struct {
        const char* name;
        SlowScriptAnswer answer;
        bool scriptAborted;
        // Frames begun after the question; the script's own Quit ends the session otherwise.
        int framesAfter;
    } cases[] = {
        {"AbortStopsTheScriptAndEndsTheSession", SlowScriptAnswer::Abort, true, 0},
        {"RetryLetsTheScriptRunOnToItsQuit", SlowScriptAnswer::Retry, false, 0},
        {"IgnoreStopsTheScriptAndTheSessionGoesOn", SlowScriptAnswer::Ignore, true, FramesAfterIgnore},
    };
    TestPlayProjectOptions options;
    // Long enough for the guard to look at the clock several times.
    options.testScript = QStringLiteral("LOCAL i|Pause(10)|:top|SET i = i + 1|IF i < 1000|GOTO top|ENDIF|Quit");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // The fixture counts for the whole test.
        sessions = quits = 0;
        boxes.clear();
        ASSERT_NO_FATAL_FAILURE(Open(QStringLiteral("/maptest 128 128 0 test~Start /test %1"), options));
        std::vector<PlayerMessageBox> questions;
        TheTestPlayHost().askSlowScript = [&questions, answer = c.answer](const PlayerMessageBox& box) {
            questions.push_back(box);
            return answer;
        };
        int framesBefore = 0;
        int framesAfter = 0;
        duringSession = [&questions, &framesBefore, &framesAfter] {
            QFile::remove(QDir(GameUserFolder).filePath(ErrorLogName));
            InstallSystem(SystemSlot::Input, [&questions, &framesBefore, &framesAfter](int32_t) {
                RunInputSystem();
                if (!questions.empty()) {
                    if (++framesAfter == FramesAfterIgnore) QuitRequest = true;
                    return;
                }
                // Until it is asked, every frame's scripts start past the
                // guard's 3000 ms; a session that never asks is ended.
                GuardStartTick = static_cast<int32_t>(static_cast<uint32_t>(GuardStartTick) - 3001u);
                if (++framesBefore == FramesUnasked) QuitRequest = true;
            });
        };
        EXPECT_EQ(frmStart::ShowMenu(run), nullptr);
        // The update's table as the engine has it.
        ASSERT_TRUE(StartTestPlayEngine().empty());

        ASSERT_EQ(questions.size(), 1u);
        EXPECT_EQ(questions[0].text,
                  QStringLiteral("A script seems to be running in an infinite loop. Would you like to continue?"));
        EXPECT_EQ(questions[0].caption, QStringLiteral("Slow Script"));
        EXPECT_EQ(questions[0].icon, MessageIcon::Warning);
        EXPECT_NE(questions[0].parent, nullptr);
        EXPECT_EQ(framesAfter, c.framesAfter);
        EXPECT_EQ(ErrorLog().contains(QStringLiteral("Script aborted due to infinite loop.")), c.scriptAborted)
            << ErrorLog().toStdString();
        EXPECT_EQ(sessions, 1);
        EXPECT_EQ(quits, 1);
        EXPECT_EQ(CrashFlag(), QStringLiteral("0"));
        EXPECT_TRUE(boxes.empty());
    }
}

}  // namespace
}  // namespace tk
