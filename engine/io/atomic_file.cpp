/*
 * Saves a file by filling a temporary one and renaming it over the destination. The constructor
 * settles the destination and opens the temporary file, Write and WriteAt fill it through
 * WriteAll, and Commit runs Finish and then the rename. descriptor_ and temporary_ together hold
 * the state: open while the descriptor is valid, finished when only the name is left, failed when
 * both are gone. FailWriting brings about that last state before it raises the error.
 */
#include "engine/io/atomic_file.h"

#include "engine/base/error.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <system_error>

namespace tk {

namespace {

// Shared by every AtomicFile in the process and not locked; a null member means the system's own
// call.
FileWriteCalls writeCalls;

// A chain of links longer than this is left as it is, as the system does.
constexpr int MaxLinkDepth = 40;
constexpr int MaxNameAttempts = 100;
// Writes go in slices the system takes whole on every file system.
constexpr size_t MaxSlice = size_t(1) << 30;

std::atomic<uint32_t> temporaryCounter{0};

QByteArray Native(const QString& path) { return QFile::encodeName(path); }

QString Reason(int error) { return QString::fromStdString(std::system_category().message(error)); }

// The file a save through the path replaces.
QString Destination(const QString& target, AtomicLinks links) {
    if (links == AtomicLinks::Replace) return target;
    QFileInfo info(target);
    for (int depth = 0; depth < MaxLinkDepth && info.isSymLink(); ++depth) info.setFile(info.symLinkTarget());
    // If 40 steps still end at a link, as in a loop, the target itself is returned and the rename
    // replaces that link.
    return info.isSymLink() ? target : info.filePath();
}

ssize_t WriteCall(int descriptor, const void* data, size_t size, off_t offset) {
    return (writeCalls.write ? writeCalls.write : &::pwrite)(descriptor, data, size, offset);
}

int SyncCall(int descriptor) { return (writeCalls.sync ? writeCalls.sync : &::fsync)(descriptor); }

}  // namespace

AtomicFile::AtomicFile(const QString& target, AtomicLinks links, AtomicFileTexts texts)
    : target_(target), destination_(Destination(target, links)), texts_(std::move(texts)) {
    const auto failCreating = [&](int error) { Fail(texts_.create.arg(target_, Reason(error))); };
    // A file there keeps its permissions; one the user may not write is not replaced.
    struct stat existing {};
    const QByteArray destination = Native(destination_);
    // lstat does not follow links, so under Replace a link counts as neither directory nor regular
    // file, and no permissions are taken over from it.
    const bool exists = lstat(destination.constData(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode)) failCreating(EISDIR);
    const bool regular = exists && S_ISREG(existing.st_mode);
    if (regular && access(destination.constData(), W_OK) != 0) failCreating(errno);

    const QFileInfo info(destination_);
    const QString stem = info.path() + QLatin1Char('/') + info.fileName();
    for (int attempt = 0; attempt < MaxNameAttempts; ++attempt) {
        // For save.dat in process 812 the first name is save.dat.812-0.tmp. Staying in the same
        // folder lets a plain rename finish the save, and O_EXCL refuses a name already taken, so
        // the loop tries the next number.
        temporary_ = QStringLiteral("%1.%2-%3.tmp")
                         .arg(stem, QString::number(getpid()), QString::number(temporaryCounter++));
        descriptor_ = open(Native(temporary_).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor_ >= 0 || (errno != EEXIST && errno != EINTR)) break;
    }
    if (descriptor_ < 0) {
        const int error = errno;
        temporary_.clear();
        failCreating(error);
    }
    // The umask trims the mode given to open but not the one set here.
    if (regular) fchmod(descriptor_, existing.st_mode & 07777);
}

AtomicFile::~AtomicFile() {
    if (committed_) return;
    if (descriptor_ >= 0) close(descriptor_);
    if (!temporary_.isEmpty()) unlink(Native(temporary_).constData());
}

void AtomicFile::FailWriting(int error) {
    if (descriptor_ >= 0) close(descriptor_);
    descriptor_ = -1;
    if (!temporary_.isEmpty()) unlink(Native(temporary_).constData());
    temporary_.clear();
    Fail(texts_.write.arg(target_, Reason(error)));
}

void AtomicFile::WriteAll(int64_t offset, std::span<const uint8_t> bytes) {
    if (descriptor_ < 0) FailWriting(EBADF);
    size_t done = 0;
    while (done < bytes.size()) {
        const size_t slice = std::min(bytes.size() - done, MaxSlice);
        const ssize_t written = WriteCall(descriptor_, bytes.data() + done, slice, static_cast<off_t>(offset));
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) FailWriting(errno);
        // A write that takes nothing would never end.
        if (written == 0) FailWriting(EIO);
        // A short write is no error: the loop goes on with the rest from where this one stopped.
        done += static_cast<size_t>(written);
        offset += written;
    }
}

void AtomicFile::Write(std::span<const uint8_t> bytes) {
    WriteAll(end_, bytes);
    end_ += static_cast<int64_t>(bytes.size());
}

void AtomicFile::WriteAt(int64_t offset, std::span<const uint8_t> bytes) {
    WriteAll(offset, bytes);
    // With the end at 100, 8 bytes at offset 4 leave it there, and 8 bytes at 96 move it to 104.
    end_ = std::max(end_, offset + static_cast<int64_t>(bytes.size()));
}

void AtomicFile::Finish() {
    if (descriptor_ < 0) {
        // An empty name means an earlier failure; a name without a descriptor means Finish has
        // already run, so Commit may call it again.
        if (temporary_.isEmpty()) FailWriting(EBADF);
        return;
    }
    // A file system that keeps bytes back reports their failure here.
    if (SyncCall(descriptor_) != 0) FailWriting(errno);
    const int descriptor = descriptor_;
    // Cleared first, so that FailWriting cannot close the same number twice.
    descriptor_ = -1;
    if (close(descriptor) != 0 && errno != EINTR) FailWriting(errno);
}

void AtomicFile::Commit() {
    Finish();
    if (rename(Native(temporary_).constData(), Native(destination_).constData()) != 0) {
        FailWriting(errno);
    }
    committed_ = true;
}

void SetFileWriteCalls(FileWriteCalls calls) { writeCalls = calls; }

}  // namespace tk
