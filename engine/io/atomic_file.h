#pragma once

// The one way a user's file is saved: the bytes go to a temporary file beside
// the target, unbuffered, each write checked; the file is synced and closed,
// checked again, and only then renamed over the target. Any failure raises
// tk::Error with the system's reason and drops the temporary file, so the old
// file stays as it was.

#include <QString>

#include <sys/types.h>

#include <cstdint>
#include <span>

namespace tk {

// What a save does when the target is a symbolic link: write the file the
// link leads to, or replace the link itself with the new file (for files
// whose names come from outside, which must never leave their folder).
enum class AtomicLinks { Follow, Replace };

// How failures read: "%1" is the target as given, "%2" the system's reason.
// create is used while the temporary file is being made, write afterwards.
struct AtomicFileTexts {
    QString create = QStringLiteral("Could not create \"%1\": %2.");
    QString write = QStringLiteral("Could not write \"%1\": %2.");
};

class AtomicFile {
public:
    // Makes the temporary file beside the target (or beside the file the
    // target links to, when links are followed).
    explicit AtomicFile(const QString& target, AtomicLinks links = AtomicLinks::Follow, AtomicFileTexts texts = {});
    // Drops the temporary file unless it was committed.
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Appends the bytes after the last ones written.
    void Write(std::span<const uint8_t> bytes);
    // Writes the bytes at the offset without moving the end.
    void WriteAt(int64_t offset, std::span<const uint8_t> bytes);
    // Syncs and closes the file; it keeps its temporary name, so it can be
    // read back before it takes the target's place. Nothing can be written
    // after.
    void Finish();
    // Finishes the file if need be and renames it over the target.
    void Commit();

    QString TemporaryPath() const { return temporary_; }

private:
    [[noreturn]] void FailWriting(int error);
    void WriteAll(int64_t offset, std::span<const uint8_t> bytes);

    QString target_;       // as given, for the error texts
    QString destination_;  // what the rename replaces
    QString temporary_;
    AtomicFileTexts texts_;
    int descriptor_ = -1;
    int64_t end_ = 0;
    bool committed_ = false;
};

// The system calls that put the bytes on the disk (pwrite's and fsync's
// forms). Tests put in ones that fail, as a full disk does; a null call
// restores the system's.
struct FileWriteCalls {
    ssize_t (*write)(int descriptor, const void* data, size_t size, off_t offset) = nullptr;
    int (*sync)(int descriptor) = nullptr;
};
void SetFileWriteCalls(FileWriteCalls calls);

}  // namespace tk
