#pragma once
// A disk whose sync fails, as a failing USB stick's does, for the length of
// a test: every sync to disk, or each that `fails` picks, gives EIO; the
// others reach the disk. Every sync is counted.
#include "platform/durablesave.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>

struct FailingSync {
    using Pick = std::function<bool(int fd)>;
    explicit FailingSync(Pick fails = {}) {
        setDiskSync([this, fails = std::move(fails)](int fd) {
            ++calls;
            if (fails && !fails(fd))
                return ::fsync(fd);
            errno = EIO;
            return -1;
        });
    }
    ~FailingSync() { setDiskSync({}); }
    FailingSync(const FailingSync&) = delete;
    FailingSync& operator=(const FailingSync&) = delete;
    int calls = 0;
};

// Whether the descriptor synced is a folder's.
inline bool isFolderSync(int fd) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
}
