#pragma once
// A disk whose sync fails, as a failing USB stick's does, for the length of
// a test: every sync to disk gives EIO and is counted.
#include "platform/durablesave.h"

#include <cerrno>

struct FailingSync {
    FailingSync() {
        setDiskSync([this](int) {
            ++calls;
            errno = EIO;
            return -1;
        });
    }
    ~FailingSync() { setDiskSync({}); }
    FailingSync(const FailingSync&) = delete;
    FailingSync& operator=(const FailingSync&) = delete;
    int calls = 0;
};
