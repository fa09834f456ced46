/*
 * Tells at start-up whether another editor is running, whether to ask about an earlier crash, and
 * how many starts have been counted. The lock taken by EditorInstance gives the second argument of
 * ShouldAskCrashQuestion, so the instance must exist before the question is decided. The crash
 * mark and the count live in the settings file, apart from the lock.
 */
#include "editor/project/editor_instance.h"

#include "editor/project/editor_paths.h"
#include "engine/io/ini.h"

#include <QDir>

#include <algorithm>
#include <limits>

namespace tk {

namespace {

const QString EditorSection = QStringLiteral("Editor");
const QString RunsKey = QStringLiteral("Runs");

}  // namespace

EditorInstance::EditorInstance(const QString& folder) {
    const QString where = folder.isEmpty() ? GetUserFolder() : folder;
    lock_ = std::make_unique<QLockFile>(QDir(where).filePath(EditorLockName));
    // The editor holds the lock for hours without touching it: only a lock
    // whose process is gone is stale, never one that is merely old.
    lock_->setStaleLockTime(0);
    // A wait of 0 answers at once, so a held lock does not delay the start.
    if (!lock_->tryLock(0)) another_ = lock_->error() == QLockFile::LockFailedError;
}

QString ReadCrashMark() { return ReadIniString(EditorSettingsFile(), EditorSection, QStringLiteral("Crash"), {}); }

bool ShouldAskCrashQuestion(const QString& crashMark, bool anotherInstanceRunning) {
    return !crashMark.isEmpty() && !anotherInstanceRunning;
}

QString CrashQuestionTitle() { return QStringLiteral("Wow"); }

QString CrashQuestionText() {
    return QStringLiteral(
        "The last time you ran Tessark, something caused Tessark to crash. Would you like to submit your project "
        "for diagnosis so it can eventually be fixed?");
}

QString CrashGameName(const QString& crashMark) {
    QString folder = crashMark;
    while (folder.endsWith(QLatin1Char('\\')) || folder.endsWith(QLatin1Char('/'))) folder.chop(1);
    // A missing separator gives -1, so a bare name is returned whole. "C:\Games\Duel\" loses its
    // last "\", the cut is at 8, and "Duel" remains.
    const qsizetype cut = std::max(folder.lastIndexOf(QLatin1Char('\\')), folder.lastIndexOf(QLatin1Char('/')));
    return folder.mid(cut + 1);
}

int32_t EditorRuns() { return ReadIniInteger(EditorSettingsFile(), EditorSection, RunsKey, 0); }

int32_t CountEditorRun() {
    const int32_t read = EditorRuns();
    // The count stays at the largest 32-bit value, since adding one there would overflow.
    const int32_t runs = read < std::numeric_limits<int32_t>::max() ? read + 1 : read;
    WriteIniString(EditorSettingsFile(), EditorSection, RunsKey, QString::number(runs));
    return runs;
}

void ClearEditorRuns() { WriteIniString(EditorSettingsFile(), EditorSection, RunsKey, QStringLiteral("0")); }

}  // namespace tk
