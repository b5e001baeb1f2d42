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

    // Takes the lock beside the database of the program directory; false
    // while another running process holds it. The lock of a process that
    // no longer runs is taken over.
    bool acquire();
    void release();
    bool isHeld() const;

    // <program directory>/dasj/fjsj.lock
    static QString lockFile();

private:
    std::unique_ptr<QLockFile> m_lock;
};
