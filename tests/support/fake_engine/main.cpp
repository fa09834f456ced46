// A stand-in for the test-play engine in the editor's tests. It writes its
// arguments to $TK_FAKE_ENGINE_RECORD, one a line, then "--" and the names
// of the files in the folder of its last argument (the project folder), one
// a line; then acts by TK_FAKE_ENGINE_MODE:
//   "" or "normal"  ends;
//   "crash"         sets the project's crash flag ([Debug] "Crash" of the
//                   folder's SETTINGS.INI, "-1") and ends;
//   "hang"          sleeps until it is killed.
// Exit code 0 when done, 1 when it could not do what was asked.

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <chrono>
#include <cstdio>
#include <thread>

namespace {

bool Record(const QStringList& arguments) {
    QFile record(QString::fromLocal8Bit(qgetenv("TK_FAKE_ENGINE_RECORD")));
    if (!record.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    QStringList lines = arguments;
    lines << QStringLiteral("--");
    if (!arguments.isEmpty()) lines << QDir(arguments.last()).entryList(QDir::Files, QDir::Name);
    return record.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8()) >= 0 && record.flush();
}

bool SetCrashFlag(const QString& folder) {
    QFile settings(QDir(folder).filePath(QStringLiteral("SETTINGS.INI")));
    if (!settings.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    return settings.write("[Debug]\r\nCrash=-1\r\n") > 0 && settings.flush();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    if (!Record(arguments)) return 1;
    const QByteArray mode = qgetenv("TK_FAKE_ENGINE_MODE");
    if (mode.isEmpty() || mode == "normal") return 0;
    if (mode == "crash") return !arguments.isEmpty() && SetCrashFlag(arguments.last()) ? 0 : 1;
    if (mode == "hang") {
        for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    std::fprintf(stderr, "tk-test-fake-engine: unknown TK_FAKE_ENGINE_MODE \"%s\"\n", mode.constData());
    return 1;
}
