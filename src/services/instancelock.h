#pragma once
// One running copy per program directory: two copies writing the same
// member rows would overwrite each other's balances.
#include <QString>

class InstanceLock {
public:
    InstanceLock();
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    enum class Outcome {
        Taken,
        HeldByRunningCopy,
        // the lock file can be neither opened for writing nor created, or its
        // name holds something else than a plain file of its own
        NotWritable,
    };
    // Takes an exclusive flock on the lock file beside the database and holds
    // it until release or the end of the process; the kernel drops it with
    // the process, so a file left behind is simply locked again. The file is
    // never removed or replaced: a copy that opened it a moment ago must lock
    // the same file as everyone else.
    //
    // Tests set MC_LOCK_HOLD_MS to pause that many milliseconds between
    // opening the file and locking it.
    Outcome acquire();
    void release();
    bool isHeld() const;

    // <program directory>/dasj/fjsj.lock
    static QString lockFile();

private:
    int m_fd = -1;
};
