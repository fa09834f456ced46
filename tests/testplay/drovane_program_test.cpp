// The program drovane itself, run as the editor runs it: each token of the
// command line its own argument, on a project folder made by our writers.

#include "support/offscreen_program.h"
#include "support/testplay_project.h"

#include "engine/base/settings.h"
#include "engine/io/ini.h"
#include "engine/io/project_files.h"
#include "engine/model/globals.h"
#include "engine/session/globals.h"

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tk {
namespace {

// Each blank-separated token is its own argument, as the editor passes them;
// a token Qt would take for one of its own options is still the folder's.
TEST(DrovaneProgram, AMapTestOfAProjectFolderEndsWithTheCrashFlagCleared) {
    for (const char* gameName : {"TestGame", "Test -reverse Game"}) {
        SCOPED_TRACE(gameName);
        SessionGlobals::ResetAll();
        testing::TestPlayProjectOptions options;
        options.game.gameName = QLatin1String(gameName);
        const std::unique_ptr<testing::PlayerPackage> project = testing::BuildTestPlayProject(options);
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        const QProcessEnvironment environment =
            testing::OffscreenProgramEnvironment(home.path(), home.filePath("data"), home.filePath("config"));
        QProcess drovane;
        drovane.setProcessEnvironment(environment);
        drovane.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        const QStringList arguments = QStringLiteral("/maptest 128 128 0 %1 /test %2/")
                                          .arg(testing::TestMapName, project->folder)
                                          .split(QLatin1Char(' '));
        drovane.start(QStringLiteral(DROVANE_PATH), arguments);
        ASSERT_TRUE(drovane.waitForFinished(60000)) << drovane.errorString().toStdString();
        EXPECT_EQ(drovane.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(drovane.exitCode(), 0);
        EXPECT_EQ(ReadIniString(ProjectFilePath(project->folder, QStringLiteral("SETTINGS.INI")),
                                QStringLiteral("Debug"), QStringLiteral("Crash"), QStringLiteral("none")),
                  QStringLiteral("0"));
        SessionGlobals::ResetAll();
    }
}

// Help and a wrong option are answered before anything starts: no box, no
// window.
TEST(DrovaneProgram, HelpPrintsTheUsageAndAnUnknownOptionExitsWith2) {
    const struct {
        const char* argument;
        int code;
        bool usageOnOutput;
    } cases[] = {{"--help", 0, true}, {"-h", 0, true}, {"-x", 2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument);
        QProcess drovane;
        drovane.start(QStringLiteral(DROVANE_PATH), {QLatin1String(c.argument)});
        ASSERT_TRUE(drovane.waitForFinished(60000)) << drovane.errorString().toStdString();
        EXPECT_EQ(drovane.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(drovane.exitCode(), c.code);
        const QByteArray out = drovane.readAllStandardOutput();
        const QByteArray err = drovane.readAllStandardError();
        const QByteArray& usage = c.usageOnOutput ? out : err;
        EXPECT_TRUE(usage.startsWith("usage: drovane PROJECT-FOLDER\n") || usage.contains("\nusage: drovane "))
            << usage.toStdString();
        EXPECT_TRUE(usage.contains("/maptest X Y Z MAP")) << usage.toStdString();
        if (c.usageOnOutput) {
            EXPECT_TRUE(err.isEmpty()) << err.toStdString();
        } else {
            EXPECT_TRUE(out.isEmpty()) << out.toStdString();
            EXPECT_TRUE(err.startsWith("drovane: unknown option -x\n")) << err.toStdString();
        }
    }
}

}  // namespace
}  // namespace tk
