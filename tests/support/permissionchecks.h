#pragma once
// Makes the kernel apply file permission bits to this thread while it lives,
// also when the tests run as root (as CI does): root's override of read,
// write and search rights is switched off and restored afterwards. Without
// it root reads a file of mode 0200 and writes into a folder of mode 0500.
class FilePermissionsApplied {
public:
    FilePermissionsApplied();
    ~FilePermissionsApplied();
    FilePermissionsApplied(const FilePermissionsApplied&) = delete;
    FilePermissionsApplied& operator=(const FilePermissionsApplied&) = delete;

    // False when the override could not be switched off.
    bool isValid() const { return m_ok; }

private:
    unsigned m_savedEffective = 0;
    bool m_changed = false;
    bool m_ok = false;
};
