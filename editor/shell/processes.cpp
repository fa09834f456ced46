#include "editor/shell/processes.h"

#include <QDesktopServices>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace tk {

std::unique_ptr<QProcess> StartProcess(const QString& program, const QStringList& arguments,
                                       const QString& folder) {
    auto process = std::make_unique<QProcess>();
    process->setProgram(program);
    process->setArguments(arguments);
    if (!folder.isEmpty()) process->setWorkingDirectory(folder);
    // The child's output reaches the editor's own, so its log stays visible.
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setStandardInputFile(QProcess::nullDevice());
    process->start();
    if (!process->waitForStarted(-1)) return nullptr;
    return process;
}

void WaitForProcess(QProcess& process) {
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    // The end is only noticed by the event loop, so it cannot pass between
    // this test and exec().
    if (process.state() == QProcess::NotRunning) return;
    loop.exec();
}

int32_t StartProgram(const QString& program, const QStringList& arguments, const QString& folder) {
    const std::unique_ptr<QProcess> process = StartProcess(program, arguments, folder);
    if (!process) return -1;
    WaitForProcess(*process);
    return 0;
}

int32_t ShellOpenFile(const QString& document) {
    const QFileInfo info(document);
    if (!info.exists()) return 2;
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()))) return 31;
    return 0;
}

}  // namespace tk
