// The program drovane itself, run as the editor runs it: each token of the
// command line its own argument, on a project folder made by our writers.

#include "support/testplay_project.h"

#include "engine/base/settings.h"
#include "engine/io/ini.h"
#include "engine/io/project_files.h"
#include "engine/model/globals.h"
#include "engine/session/globals.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tk {
namespace {

TEST(DrovaneProgram, AMapTestOfAProjectFolderEndsWithTheCrashFlagCleared) {
    SessionGlobals::ResetAll();
    const std::unique_ptr<testing::PlayerPackage> project = testing::BuildTestPlayProject();
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : {std::pair{"HOME", home.path()}, {"XDG_DATA_HOME", home.filePath("data")},
                                      {"XDG_CONFIG_HOME", home.filePath("config")},
                                      {"QT_QPA_PLATFORM", QStringLiteral("offscreen")},
                                      {"SDL_VIDEODRIVER", QStringLiteral("offscreen")},
                                      {"SDL_AUDIODRIVER", QStringLiteral("dummy")},
                                      {"ALSOFT_DRIVERS", QStringLiteral("null")}})
        environment.insert(QLatin1String(name), value);
    QProcess drovane;
    drovane.setProcessEnvironment(environment);
    drovane.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    drovane.start(QStringLiteral(DROVANE_PATH),
                  {QStringLiteral("/maptest"), QStringLiteral("128"), QStringLiteral("128"), QStringLiteral("0"),
                   testing::TestMapName, QStringLiteral("/test"), project->folder + QLatin1Char('/')});
    ASSERT_TRUE(drovane.waitForFinished(60000)) << drovane.errorString().toStdString();
    EXPECT_EQ(drovane.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(drovane.exitCode(), 0);
    EXPECT_EQ(ReadIniString(ProjectFilePath(project->folder, QStringLiteral("SETTINGS.INI")), QStringLiteral("Debug"),
                            QStringLiteral("Crash"), QStringLiteral("none")),
              QStringLiteral("0"));
    SessionGlobals::ResetAll();
}

}  // namespace
}  // namespace tk
