#pragma once
// One running copy per program directory: two copies writing the same
// member rows would overwrite each other's balances.
#include <QString>

#include <memory>

class QLockFile;

class InstanceLock {
public:
    InstanceLock();
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    enum class Outcome {
        Taken,
        HeldByRunningCopy,
        NotWritable, // the folder takes no lock file: read-only, full, or the name is taken
    };
    // Takes the lock beside the database of the program directory. The lock
    // of a process that no longer runs, or one that names no process, is
    // taken over.
    Outcome acquire();
    void release();
    bool isHeld() const;

    // <program directory>/dasj/fjsj.lock
    static QString lockFile();

private:
    std::unique_ptr<QLockFile> m_lock;
};
