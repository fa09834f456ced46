// The demo's script test, played by the program drovane as the editor
// starts it: the test script of the generated project folder runs, leaves
// its line in the game's user settings and ends the session normally.

#include "examples/demo/demo_layout.h"
#include "examples/demo/demo_project.h"

#include "engine/base/user_folders.h"
#include "engine/io/ini.h"
#include "engine/io/project_files.h"
#include "support/offscreen_program.h"
#include "support/own_data_home.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tk::demo {
namespace {

#ifdef DROVANE_PATH

TEST(DemoScriptTest, DrovanesScriptTestPlaysTheDemosTestScript) {
    QTemporaryDir output, home;
    ASSERT_TRUE(output.isValid() && home.isValid());
    // The child's data folder is this one: its game user folder is ours to read.
    testing::OwnDataHome dataHome;
    ASSERT_TRUE(dataHome.isValid());
    const DemoProject project = BuildDemoProject(output.path());
    const QString settings =
        QDir(GetGameUserFolder(project.paths.projectFolder)).filePath(QStringLiteral("SETTINGS.INI"));
    const QString none = QStringLiteral("none");
    ASSERT_EQ(ReadIniString(settings, ScriptTestSection, ScriptTestKey, none), none);

    const QProcessEnvironment environment =
        testing::OffscreenProgramEnvironment(home.path(), dataHome.path(), home.filePath("config"));
    QProcess drovane;
    drovane.setProcessEnvironment(environment);
    drovane.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    drovane.start(QStringLiteral(DROVANE_PATH),
                  {QStringLiteral("/scripttest"), QStringLiteral("/test"), project.paths.projectFolder + '/'});
    // Without a script that quits, the session would not end by itself.
    if (!drovane.waitForFinished(60000)) {
        drovane.kill();
        drovane.waitForFinished();
        FAIL() << "the script test did not end";
    }
    EXPECT_EQ(drovane.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(drovane.exitCode(), 0);
    EXPECT_EQ(ReadIniString(settings, ScriptTestSection, ScriptTestKey, none), ScriptTestLine);
    EXPECT_EQ(ReadIniString(ProjectFilePath(project.paths.projectFolder, QStringLiteral("SETTINGS.INI")),
                            QStringLiteral("Debug"), QStringLiteral("Crash"), none),
              QStringLiteral("0"));
}

#endif

}  // namespace
}  // namespace tk::demo
