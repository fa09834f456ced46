/*
 * Checks the functions that InstallMapTestWindows places in the global MapTestPort, through which
 * a test run disables or raises windows and shows its messages, and the close filter it puts on
 * the main window. The fixture installs them on two plain widgets, and the tests then call the
 * port directly or send close events. MapTestGlobals is reset around each test because the port is
 * shared state.
 */
#include "editor/map/windows/map_test_windows.h"

#include "editor/map/map_test_run.h"
#include "editor_test_support.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QMessageBox>
#include <QProcess>

#include <gtest/gtest.h>

#include <memory>

namespace tk {
namespace {

class MapTestWindows : public ::testing::Test {
protected:
    void SetUp() override {
        MapTestGlobals::Reset();
        main_ = std::make_unique<QWidget>();
        // A child of main_, so it is disabled and destroyed together with it.
        panel_ = new QWidget(main_.get());
        InstallMapTestWindows(main_.get(), panel_);
    }
    void TearDown() override { MapTestGlobals::Reset(); }

    std::unique_ptr<QWidget> main_;
    QWidget* panel_ = nullptr;
};

TEST_F(MapTestWindows, TheMainWindowIsDisabledWhileTheEngineRunsAndNoScriptEditorIsAsked) {
    EXPECT_FALSE(MapTestPort.editTestScript) << "there is no script editor to ask";
    MapTestPort.setMainWindowEnabled(false);
    EXPECT_FALSE(main_->isEnabled());
    EXPECT_FALSE(panel_->isEnabled());
    MapTestPort.setMainWindowEnabled(true);
    EXPECT_TRUE(main_->isEnabled());
    MapTestPort.raisePanel();

    // Once the windows are gone the answers reach none.
    main_.reset();
    // The port is global and outlives both widgets, so its functions must cope with their being
    // gone.
    MapTestPort.setMainWindowEnabled(false);
    MapTestPort.raisePanel();
}

TEST_F(MapTestWindows, ClosingTheMainWindowWhileTheEnginePlaysEndsTheEngineOnly) {
    // SetUp has installed once already; a repeat must not add a second filter.
    InstallMapTestWindows(main_.get(), panel_);
    EXPECT_EQ(main_->findChildren<QObject*>(QStringLiteral("StopTestOnClose")).size(), 1) << "one filter";

    QCloseEvent idle;
    QCoreApplication::sendEvent(main_.get(), &idle);
    EXPECT_TRUE(idle.isAccepted()) << "without a test the window closes as ever";

    QProcess engine;
    // A real process that would run for 30 seconds, so ending within the 5 second wait shows that
    // the close event stopped it.
    engine.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    ASSERT_TRUE(engine.waitForStarted());
    RunningTestEngine = &engine;
    QCloseEvent playing;
    QCoreApplication::sendEvent(main_.get(), &playing);
    EXPECT_FALSE(playing.isAccepted());
    EXPECT_TRUE(engine.waitForFinished(5000));
    EXPECT_EQ(engine.exitStatus(), QProcess::CrashExit) << "killed";
    // The pointer leads to a local QProcess and must be cleared before that goes out of scope.
    RunningTestEngine = nullptr;
}

TEST_F(MapTestWindows, TheCrashQuestionIsCriticalWithYesAndNoOverTheMainWindow) {
    for (const bool yes : {true, false}) {
        QWidget* owner = main_.get();
        // Set up before askCritical, which returns only once the box has been answered.
        test::OnModal<QMessageBox>([owner, yes](QMessageBox* box) {
            EXPECT_EQ(box->icon(), QMessageBox::Critical);
            EXPECT_EQ(box->windowTitle(), QStringLiteral("Test Error"));
            EXPECT_EQ(box->text(), QStringLiteral("Crashed?"));
            EXPECT_EQ(box->parentWidget(), owner);
            EXPECT_EQ(box->standardButtons(), QMessageBox::Yes | QMessageBox::No);
            box->button(yes ? QMessageBox::Yes : QMessageBox::No)->click();
        });
        EXPECT_EQ(MapTestPort.askCritical(QStringLiteral("Test Error"), QStringLiteral("Crashed?")), yes);
    }

    test::OnModal<QMessageBox>([](QMessageBox* box) {
        EXPECT_EQ(box->icon(), QMessageBox::Warning);
        EXPECT_EQ(box->text(), QStringLiteral("Unreadable."));
        box->accept();
    });
    MapTestPort.showMessage(QStringLiteral("Test"), QStringLiteral("Unreadable."), MessageIcon::Warning);
}

}  // namespace
}  // namespace tk
