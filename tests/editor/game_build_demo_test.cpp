// The demo game built by the "Build Game" window with the real packer and
// the real player programs, then played: the plain folder as it is, and the
// installer bundle once its setup program has installed it. The player
// must start from the folder alone (its library beside it), and the demo's
// scripted walk-through must pass on the package the build wrote.

#include "editor/project/game_build.h"
#include "editor/shell/frm_build.h"
#include "editor_test_support.h"
#include "engine/base/settings.h"
#include "engine/model/globals.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QRadioButton>
#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

namespace tk {
namespace {

#if defined(TK_DEMO_PROJECT) && defined(TK_ENGINE_FOLDER) && defined(TK_DEMO_WALKTHROUGH)

class DemoBuild : public test::TemporaryHome {
protected:
    void SetUp() override {
        test::TemporaryHome::SetUp();
        Restore();
        const QString project = Home() + QStringLiteral("/Brightwater");
        ASSERT_TRUE(QDir().mkpath(project));
        const QDir demo(QStringLiteral(TK_DEMO_PROJECT));
        for (const QString& name : demo.entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(demo.filePath(name), project + QLatin1Char('/') + name)) << name.toStdString();
        SetEngineFolder(QStringLiteral(TK_ENGINE_FOLDER));
        GameFolder = project;
        GameName = QStringLiteral("Brightwater");
    }
    void TearDown() override {
        Restore();
        test::TemporaryHome::TearDown();
    }
    static void Restore() {
        SettingsGlobals::Reset();
        GameDataGlobals::ResetAll();
        SetEngineFolder(QString());
    }

    // Builds with the window as the user does, answering its boxes.
    QStringList Build(int kind, const QString& output) {
        frmBuild window;
        window.show();
        window.txtOutput->setText(output);
        window.optType[kind]->setChecked(true);
        QStringList shown;
        QTimer answer;
        answer.setInterval(5);
        QObject::connect(&answer, &QTimer::timeout, [&shown] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                shown << box->windowTitle() + QStringLiteral(": ") + box->text();
                box->accept();
            }
        });
        answer.start();
        window.cmdBuild->click();
        return shown;
    }

    // Runs a program to its end in a home of the test's own, headless.
    QProcess::ExitStatus Run(const QString& program, const QStringList& arguments, int& code, QString& output) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        const QString runtime = Home() + QStringLiteral("/run");
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        environment.insert(QStringLiteral("SDL_VIDEODRIVER"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
        environment.insert(QStringLiteral("ALSOFT_DRIVERS"), QStringLiteral("null"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Whether the game plays is asked here, not whether it frees everything.
        environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program, arguments);
        if (!process.waitForFinished(240000)) process.kill();
        code = process.exitCode();
        output = QString::fromUtf8(process.readAll());
        return process.exitStatus();
    }

    // The game folder holds the player under the game's name, its library
    // and the package; the player starts from it and the package plays.
    void ExpectPlayable(const QString& folder) {
        for (const char* name : {"Brightwater", "libcalvix.so", "DATA.qRC"})
            EXPECT_TRUE(QFile::exists(folder + QLatin1Char('/') + QLatin1String(name))) << name;
        int code = -1;
        QString output;
        EXPECT_EQ(Run(folder + QStringLiteral("/Brightwater"), {QStringLiteral("--help")}, code, output),
                  QProcess::NormalExit);
        EXPECT_EQ(code, 0) << output.toStdString();
        EXPECT_TRUE(output.startsWith(QStringLiteral("usage: "))) << output.toStdString();
        EXPECT_EQ(Run(QStringLiteral(TK_DEMO_WALKTHROUGH), {folder + QStringLiteral("/DATA.qRC")}, code, output),
                  QProcess::NormalExit);
        EXPECT_EQ(code, 0) << output.toStdString();
        EXPECT_TRUE(output.contains(QStringLiteral("The walk-through passed."))) << output.toStdString();
    }
};

TEST_F(DemoBuild, ThePlainFolderPlays) {
    const QString output = Home() + QStringLiteral("/Game");
    EXPECT_EQ(Build(1, output), QStringList{QStringLiteral("Build Game: Finished.")});
    ExpectPlayable(output);
    EXPECT_FALSE(QFile::exists(GameFolder + QStringLiteral("/DATA.qRC"))) << "no package left in the project";
}

TEST_F(DemoBuild, TheInstalledBundlePlays) {
    const QString output = Home() + QStringLiteral("/Setup");
    EXPECT_EQ(Build(0, output), QStringList{QStringLiteral("Build Game: Finished.")});
    const QString bundle = output + QStringLiteral("/Brightwater Setup");
    ASSERT_TRUE(QFile::exists(bundle));
    const QString installed = Home() + QStringLiteral("/Installed");
    int code = -1;
    QString text;
    EXPECT_EQ(Run(bundle, {installed}, code, text), QProcess::NormalExit);
    ASSERT_EQ(code, 0) << text.toStdString();
    ExpectPlayable(installed);
}

#endif

}  // namespace
}  // namespace tk
