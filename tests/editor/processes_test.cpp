/*
 * Runs real child processes through StartProgram, StartProcess and WaitForProcess and checks the
 * exit codes, output files, process states and elapsed times that come back. A small shell script
 * in a temporary folder acts as the child, and its arguments and working folder are read back from
 * the files it writes. A timer in the test's own thread shows whether events are handled during a
 * wait. The time limits are loose and only tell a prompt return from a hang.
 */
#include "editor/shell/processes.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace tk {
namespace {

// A script that writes its working folder, waits a little and writes its
// other arguments, one a line.
QString WriteRecorder(const QString& folder) {
    // The blank in the script's own name adds to the one in the folder, so a command line split at
    // blanks would find no program.
    const QString path = folder + QStringLiteral("/record args.sh");
    QFile script(path);
    EXPECT_TRUE(script.open(QIODevice::WriteOnly));
    // The first argument names the file for the working folder and is shifted away. The sleep
    // delays args.txt, so a caller that returns too early finds it missing.
    script.write("#!/bin/sh\npwd > \"$1\"\nshift\nsleep 0.2\n"
                 "printf '%s\\n' \"$@\" >> \"$(dirname \"$0\")/args.txt\"\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// An unreadable file gives one marker line, so it can't pass for an empty one.
QStringList Lines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {QStringLiteral("<missing>")};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

TEST(Processes, StartProgramRunsAProgramWhosePathHasBlanksAndWaits) {
    QTemporaryDir root;
    const QString folder = root.filePath(QStringLiteral("with blanks"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString work = root.filePath(QStringLiteral("work dir"));
    ASSERT_TRUE(QDir().mkpath(work));
    const QString program = WriteRecorder(folder);
    const QString where = root.filePath(QStringLiteral("where.txt"));

    // Events keep being handled while the call waits.
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(1);
    // A shell in between would expand or split the last argument.
    const QStringList arguments = {where, QStringLiteral("/maptest"), QStringLiteral("two words"),
                                   QStringLiteral("\"quoted\" & $HOME; rm -rf x")};
    EXPECT_EQ(StartProgram(program, arguments, work), 0);
    // pwd may print the resolved path where the temporary folder lies behind a symbolic link.
    EXPECT_EQ(Lines(where), QStringList{QDir(work).canonicalPath()});
    // The program has ended: everything it writes is there, each argument as given.
    EXPECT_EQ(Lines(folder + QStringLiteral("/args.txt")), arguments.mid(1));
    EXPECT_GT(ticks, 0);
}

TEST(Processes, StartProgramGivesMinusOneAtOnceForWhatCannotStart) {
    QTemporaryDir root;
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(StartProgram(root.filePath(QStringLiteral("no such program")), {}, QString()), -1);
    QFile plain(root.filePath(QStringLiteral("not executable")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.write("#!/bin/sh\n");
    plain.close();
    EXPECT_EQ(StartProgram(plain.fileName(), {}, QString()), -1);
    EXPECT_EQ(StartProgram(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("true")},
                           root.filePath(QStringLiteral("no such folder"))),
              -1);
    EXPECT_LT(clock.elapsed(), 5000);
}

TEST(Processes, TheWaitEndsWithTheProcessHoweverItEnds) {
    // Killed while waited for: the wait ends, events handled meanwhile.
    std::unique_ptr<QProcess> process =
        StartProcess(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("exec sleep 30")}, QString());
    ASSERT_NE(process, nullptr);
    EXPECT_EQ(process->state(), QProcess::Running);
    // The exec in the command replaces the shell, so the kill reaches sleep itself.
    QTimer::singleShot(100, process.get(), [&process] { process->kill(); });
    QElapsedTimer clock;
    clock.start();
    WaitForProcess(*process);
    // Well below the 30 seconds of the sleep, so only the kill can have ended the wait.
    EXPECT_LT(clock.elapsed(), 10000);
    EXPECT_EQ(process->state(), QProcess::NotRunning);
    EXPECT_EQ(process->exitStatus(), QProcess::CrashExit);

    // Already ended: at once.
    process = StartProcess(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("exit 3")}, QString());
    ASSERT_NE(process, nullptr);
    ASSERT_TRUE(process->waitForFinished(5000));
    clock.restart();
    // The finish was already handled above, so a wait for a new finished signal would never end.
    WaitForProcess(*process);
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_EQ(process->exitCode(), 3);

    EXPECT_EQ(StartProcess(QStringLiteral("/no/such/program"), {}, QString()), nullptr);
}

TEST(Processes, ShellOpenFileReportsAMissingDocument) {
    QTemporaryDir root;
    EXPECT_EQ(ShellOpenFile(root.filePath(QStringLiteral("missing.png"))), 2);
}

}  // namespace
}  // namespace tk
