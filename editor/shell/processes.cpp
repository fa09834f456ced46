#include "editor/shell/processes.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <QUrl>

namespace tk {

int32_t StartProgram(const QString& program, const QStringList& arguments, const QString& folder) {
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    if (!folder.isEmpty()) process.setWorkingDirectory(folder);
    // The child's output reaches the editor's own, so its log stays visible.
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted(-1)) return -1;
    // Test the process without blocking and handle the editor's events in between.
    while (process.state() != QProcess::NotRunning) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (!process.waitForFinished(5)) QThread::yieldCurrentThread();
    }
    return 0;
}

int32_t ShellOpenFile(const QString& document) {
    const QFileInfo info(document);
    if (!info.exists()) return 2;
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()))) return 31;
    return 0;
}

}  // namespace tk
