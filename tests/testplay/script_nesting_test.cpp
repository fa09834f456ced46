// A map test whose start-up script evaluates its own text without end: the
// script ends at the nesting bound with a script error, and the test session
// plays on.

#include "testplay_fixture.h"

#include "support/system_script_run.h"

#include "engine/model/script_state.h"
#include "engine/script/executor.h"
#include "engine/script/value_ops.h"

namespace tk {
namespace {

using testing::TestPlayProjectOptions;
using testing::TestPlayTest;

// One report with the description, then one from each level out to the
// start-up script; a later script evaluates text again, and the session
// ends through its loop with the crash flag cleared.
TEST_F(TestPlayTest, AStartUpScriptThatEvaluatesItselfFailsAndTheTestPlaysOn) {
    TestPlayProjectOptions options;
    // The Quit is never reached.
    options.testScript =
        QStringLiteral("LOCAL code|SET code = \"Structure.Evaluate(code)\"|Structure.Evaluate(code)|Quit");
    ASSERT_NO_FATAL_FAILURE(Open(QStringLiteral("/maptest 128 128 0 test~Start /test %1"), options));
    struct Seen {
        QString errorLog;
        int32_t depth = -1;
        bool stackEmpty = false;
        Variant later;
    } seen;
    probeAt = ProbeAt::Loop;
    duringSession = [&seen] {
        QFile log(QDir(GameUserFolder).filePath(ErrorLogName));
        if (log.open(QIODevice::ReadOnly)) seen.errorLog = QString::fromLatin1(log.readAll());
        seen.depth = ScriptNestingDepth();
        seen.stackEmpty = CallStack.empty();
        seen.later = testing::RunSystemScriptText(QStringLiteral("Return(Structure.Evaluate(\"Return(6)\") - 1)"));
        QuitRequest = true;
    };
    EXPECT_EQ(frmStart::ShowMenu(run), nullptr);

    EXPECT_EQ(seen.errorLog.count(QStringLiteral("Error: Scripts are nested too deeply: more than %1 scripts")
                                      .arg(MaxScriptNesting)),
              1)
        << seen.errorLog.left(2000).toStdString();
    EXPECT_EQ(seen.errorLog.count(QStringLiteral("  from System Script Trigger: 0\r\n")), MaxScriptNesting - 1);
    EXPECT_TRUE(seen.errorLog.endsWith(QStringLiteral("[3]: Structure.Evaluate(code)\r\n")));
    EXPECT_EQ(seen.depth, 0);
    EXPECT_TRUE(seen.stackEmpty);
    EXPECT_EQ(seen.later.type(), Variant::Long);
    EXPECT_EQ(ValueText(seen.later), QStringLiteral("5"));
    EXPECT_EQ(sessions, 1);
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(CrashFlag(), QStringLiteral("0"));
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(RunLog().contains(QStringLiteral("Ending game loop.")));
}

}  // namespace
}  // namespace tk
