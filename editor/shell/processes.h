#pragma once

// Starting programs and documents for the editor (the test-play engine, the
// designer's graphic and audio editors) and waiting for them. While a call
// waits, the editor keeps handling its events, so its windows keep painting
// and answering input; callers must tolerate being used meanwhile.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

class QProcess;

namespace tk {

// Starts the program with the arguments, each handed over as it is (never
// through a command line that is split again), in the working folder (empty:
// the editor's current folder). The running process, or null when it cannot
// be started. The child's output reaches the editor's own; its input is
// empty.
std::unique_ptr<QProcess> StartProcess(const QString& program, const QStringList& arguments,
                                       const QString& folder);

// Returns once the process has ended (at once when it is not running),
// handling the editor's events meanwhile.
void WaitForProcess(QProcess& process);

// StartProcess and WaitForProcess: 0 once it has ended; -1 at once when it
// cannot be started.
int32_t StartProgram(const QString& program, const QStringList& arguments, const QString& folder);

// Hands the document to the desktop's program for it. The desktop gives no
// process to wait for, so the call returns once the document is handed
// over: 0, or the shell's error number: 2 when there is no such file, 31
// when no program takes it.
int32_t ShellOpenFile(const QString& document);

}  // namespace tk
