// The wait for an external program, with the test editor program as the child.

#include "editor/resources/frm_external.h"

#include "editor/shell/processes.h"
#include "editor_test_support.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace tk {
namespace {

// The test editor program in a mode, started as the editor starts it.
class ExternalWait : public ::testing::Test {
protected:
    // A fatal assertion here makes the framework skip the test body, so no path is ever built from
    // a folder that could not be created.
    void SetUp() override { ASSERT_TRUE(folder_.isValid()); }
    // The mode lives in the test process's own environment, so leaving it set would hand it to
    // children of later tests.
    void TearDown() override { qunsetenv("TK_TEST_EDITOR_MODE"); }

    // The child picks up the mode from the environment it inherits at launch, so the variable must
    // be set before StartProcess. A failed start is only a non-fatal failure here and returns
    // null, so callers assert on the result before using it.
    std::unique_ptr<QProcess> Start(const char* mode) {
        qputenv("TK_TEST_EDITOR_MODE", mode);
        std::unique_ptr<QProcess> process =
            StartProcess(QStringLiteral(TK_TEST_EXTERNAL_EDITOR), {folder_.filePath(QStringLiteral("edit.png"))},
                         QString());
        EXPECT_NE(process, nullptr);
        if (process) Guard(*process);
        return process;
    }
    // A failing test must not hang on a child that never ends.
    static void Guard(QProcess& process) {
        // With the process as context object, destroying it cancels the timer, so the captured
        // reference cannot dangle. The timer needs a running event loop, which exec() supplies.
        QTimer::singleShot(15000, &process, [&process] {
            ADD_FAILURE() << "the child was still running";
            process.kill();
        });
    }
    // Waiting after the kill lets Qt see the child end before the QProcess is destroyed.
    static void Finish(QProcess& process) {
        process.kill();
        process.waitForFinished(5000);
    }

    QTemporaryDir folder_;
};

TEST_F(ExternalWait, TheWindowHasItsTitleAndForceClose) {
    frmExternal wait(nullptr);
    EXPECT_EQ(wait.objectName(), QStringLiteral("frmExternal"));
    EXPECT_EQ(wait.windowTitle(), QStringLiteral("External program is running."));
    EXPECT_EQ(wait.cmdClose->objectName(), QStringLiteral("cmdClose"));
    EXPECT_EQ(wait.cmdClose->text(), QStringLiteral("Force Close"));
    wait.show();
    EXPECT_NEAR(wait.width(), 293, 40);
    EXPECT_LE(wait.height(), 60);
}

TEST_F(ExternalWait, ClosesWhenTheProgramEnds) {
    std::unique_ptr<QProcess> process = Start("keep");
    ASSERT_NE(process, nullptr);
    frmExternal wait(process.get());
    EXPECT_EQ(wait.exec(), QDialog::Accepted);
    EXPECT_EQ(process->state(), QProcess::NotRunning);
    EXPECT_EQ(process->exitCode(), 0);
}

// The 0.3 second sleep keeps the child alive until the window is up, and runningWhenShown proves
// that the test took that path. Start is bypassed, so Guard has to be called by hand.
TEST_F(ExternalWait, ClosesWhenAProgramStillRunningWhenShownEnds) {
    std::unique_ptr<QProcess> process = StartProcess(
        QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("sleep 0.3")}, QString());
    ASSERT_NE(process, nullptr);
    Guard(*process);
    frmExternal wait(process.get());
    bool runningWhenShown = false;
    test::OnModal<frmExternal>([&](frmExternal*) { runningWhenShown = process->state() == QProcess::Running; });
    EXPECT_EQ(wait.exec(), QDialog::Accepted);
    EXPECT_TRUE(runningWhenShown);
    EXPECT_EQ(process->state(), QProcess::NotRunning);
    EXPECT_EQ(process->exitStatus(), QProcess::NormalExit);
}

TEST_F(ExternalWait, ClosesAtOnceWhenTheProgramHasAlreadyEnded) {
    std::unique_ptr<QProcess> process = Start("keep");
    ASSERT_NE(process, nullptr);
    // This wait uses up the finished signal before the window exists, so the window can only learn
    // of the end from the process's state.
    ASSERT_TRUE(process->waitForFinished(5000));
    test::ModalGuard guard;
    QElapsedTimer clock;
    clock.start();
    frmExternal wait(process.get());
    EXPECT_EQ(wait.exec(), QDialog::Accepted);
    EXPECT_LT(clock.elapsed(), 2000);
    EXPECT_EQ(guard.Shown(), 0) << "it closed itself";
}

TEST_F(ExternalWait, ForceCloseEndsOnlyItsOwnChild) {
    std::unique_ptr<QProcess> child = Start("hang");
    std::unique_ptr<QProcess> other = Start("hang");
    ASSERT_NE(child, nullptr);
    ASSERT_NE(other, nullptr);
    frmExternal wait(child.get());
    // Closing the window otherwise leaves it waiting for its child.
    bool stayed = false;
    test::OnModal<frmExternal>([&](frmExternal* shown) {
        // Neither rejecting nor closing may hide the window; only the button click then ends
        // exec(), with Accepted.
        shown->reject();
        shown->close();
        stayed = shown->isVisible();
        shown->cmdClose->click();
    });
    EXPECT_EQ(wait.exec(), QDialog::Accepted);
    EXPECT_TRUE(stayed);
    EXPECT_EQ(child->state(), QProcess::NotRunning);
    // Qt reports a killed child as CrashExit, which tells a forced end from one the child chose
    // itself.
    EXPECT_EQ(child->exitStatus(), QProcess::CrashExit);
    EXPECT_EQ(other->state(), QProcess::Running) << "a process started apart keeps running";
    Finish(*other);
}

TEST_F(ExternalWait, WithoutAProcessItWaitsForForceClose) {
    frmExternal wait(nullptr);
    bool stillShown = false;
    test::OnModal<frmExternal>([&](frmExternal* shown) {
        // The timer runs inside exec(), so it sees whether the window is still up after 300 ms
        // with no child to wait for.
        QTimer::singleShot(300, shown, [&stillShown, shown] {
            stillShown = shown->isVisible();
            shown->cmdClose->click();
        });
    });
    QElapsedTimer clock;
    clock.start();
    wait.exec();
    EXPECT_TRUE(stillShown);
    EXPECT_GE(clock.elapsed(), 300);
}

}  // namespace
}  // namespace tk
