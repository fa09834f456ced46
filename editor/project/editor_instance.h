#pragma once

// One editor per user: a lock file in the user folder, held for the
// editor's life, says whether another editor was running when this one
// started. The crash mark of a project left open by an editor that did not
// end properly, the question it leads to, and the count of starts.

#include <QLockFile>
#include <QString>

#include <cstdint>
#include <memory>

namespace tk {

// The lock file's name in the user folder.
inline const QString EditorLockName = QStringLiteral("tessark.lock");

class EditorInstance {
public:
    // Takes the lock in the folder (the user folder when empty). A lock
    // left by an editor that has died does not count: it is taken over.
    explicit EditorInstance(const QString& folder = {});
    EditorInstance(const EditorInstance&) = delete;
    EditorInstance& operator=(const EditorInstance&) = delete;

    // Another editor held the lock when this one started. A lock that could
    // not be made for another reason (a folder that cannot be written)
    // tells nothing: false.
    bool AnotherInstanceRunning() const { return another_; }
    // This editor holds the lock.
    bool HoldsLock() const { return lock_->isLocked(); }

private:
    std::unique_ptr<QLockFile> lock_;
    bool another_ = false;
};

// The "Crash" key of the editor settings file: the folder of the project
// that was open when an editor last ended without closing it; empty when none.
QString ReadCrashMark();

// The crash question is asked only for a crash mark of this editor's own
// past, not one that a running editor has set for its open project.
bool ShouldAskCrashQuestion(const QString& crashMark, bool anotherInstanceRunning);

// The question's title and text.
QString CrashQuestionTitle();
QString CrashQuestionText();

// The folder's last component, the game's name: after its last "\" or "/"
// (a trailing one ignored).
QString CrashGameName(const QString& crashMark);

// "Runs", the number of starts since the last crash question: read (0 when
// missing or not a number), increased by one and written back; answers
// the new count.
int32_t CountEditorRun();
// "Runs" written as "0": the crash question was asked.
void ClearEditorRuns();
int32_t EditorRuns();

}  // namespace tk
