#pragma once

// A disk that fills up, for the atomic saves: while one of these lives, the
// writes of every AtomicFile take the given room in bytes (counted over all
// files), a write that finds less room takes what fits, and a write that finds
// none fails as a full disk does, with ENOSPC. With syncFails the writes all
// land but the sync fails (a file system that allocates late).

#include "engine/io/atomic_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace tk::testing {

class FullDisk {
public:
    explicit FullDisk(size_t room, bool syncFails = false) {
        Room() = room;
        SyncFails() = syncFails;
        SetFileWriteCalls({&Write, &Sync});
    }
    ~FullDisk() { SetFileWriteCalls({}); }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    static size_t& Room() {
        static size_t room = 0;
        return room;
    }
    static bool& SyncFails() {
        static bool fails = false;
        return fails;
    }
    static ssize_t Write(int descriptor, const void* data, size_t size, off_t offset) {
        if (Room() == 0) {
            errno = ENOSPC;
            return -1;
        }
        const ssize_t written = ::pwrite(descriptor, data, size < Room() ? size : Room(), offset);
        if (written > 0) Room() -= static_cast<size_t>(written);
        return written;
    }
    static int Sync(int descriptor) {
        if (SyncFails()) {
            errno = ENOSPC;
            return -1;
        }
        return ::fsync(descriptor);
    }
};

}  // namespace tk::testing
