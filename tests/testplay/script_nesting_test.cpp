// A map test whose start-up script evaluates its own text without end: the
// script ends at the nesting bound with a script error, and the test session
// plays on.

#include "testplay_fixture.h"

#include "support/script_nesting_probe.h"

namespace tk {
namespace {

using testing::TestPlayProjectOptions;
using testing::TestPlayTest;

// One report with the description, then one from each level out to the
// start-up script; a later script evaluates text again, and the session
// ends through its loop with the crash flag cleared.
TEST_F(TestPlayTest, AStartUpScriptThatEvaluatesItselfFailsAndTheTestPlaysOn) {
    TestPlayProjectOptions options;
    options.testScript = testing::SelfEvaluatingScript;
    ASSERT_NO_FATAL_FAILURE(Open(QStringLiteral("/maptest 128 128 0 test~Start /test %1"), options));
    testing::NestingSeen seen;
    probeAt = ProbeAt::Loop;
    duringSession = [&seen] {
        seen = testing::SeeNesting();
        QuitRequest = true;
    };
    EXPECT_EQ(frmStart::ShowMenu(run), nullptr);

    testing::ExpectOneNestingErrorAndTheGameGoingOn(seen);
    EXPECT_EQ(sessions, 1);
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(CrashFlag(), QStringLiteral("0"));
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(RunLog().contains(QStringLiteral("Ending game loop.")));
}

}  // namespace
}  // namespace tk
