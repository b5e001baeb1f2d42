#include "services/instancelock.h"

#include "services/installation.h"

#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>
#include <QThread>

#include <cerrno>
#include <optional>
#include <signal.h>

namespace {

bool processRuns(qint64 pid) {
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

// Why the lock file's name is taken; none when another try is worth it.
std::optional<InstanceLock::Outcome> whyNotTaken(QLockFile& lock, int attempt) {
    using Outcome = InstanceLock::Outcome;
    const QFileInfo file(lock.fileName());
    if (!file.isFile())
        return Outcome::NotWritable; // a folder or another entry has the name
    qint64 pid = 0;
    QString host, app;
    if (lock.getLockInfo(&pid, &host, &app)) {
        // A holder that is gone was found stale, but its file could not be removed.
        const bool elsewhere = !host.isEmpty() && host != QSysInfo::machineHostName();
        return elsewhere || processRuns(pid) ? Outcome::HeldByRunningCopy : Outcome::NotWritable;
    }
    if (!file.isReadable())
        return Outcome::HeldByRunningCopy; // someone else's lock: assume it is live
    // A file that names no process: a copy that has just created it writes
    // its pid at once; otherwise a crash left it behind.
    if (attempt == 0) {
        QThread::msleep(200);
        return std::nullopt;
    }
    // Refused while a holder keeps its file locked.
    if (attempt == 1 && lock.removeStaleLockFile())
        return std::nullopt;
    return Outcome::NotWritable;
}

} // namespace

InstanceLock::InstanceLock() = default;

InstanceLock::~InstanceLock() {
    release();
}

QString InstanceLock::lockFile() {
    return programPath(QStringLiteral("dasj/fjsj.lock"));
}

InstanceLock::Outcome InstanceLock::acquire() {
    if (isHeld())
        return Outcome::Taken;
    auto lock = std::make_unique<QLockFile>(lockFile());
    // A copy may run for days: only a holder that is gone makes the lock stale.
    lock->setStaleLockTime(0);
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (lock->tryLock(0)) {
            m_lock = std::move(lock);
            return Outcome::Taken;
        }
        // Permission and disk errors: Qt has removed what it created.
        if (lock->error() != QLockFile::LockFailedError)
            return Outcome::NotWritable;
        if (const auto why = whyNotTaken(*lock, attempt))
            return *why;
    }
    return Outcome::NotWritable;
}

void InstanceLock::release() {
    if (m_lock) {
        m_lock->unlock();
        m_lock.reset();
    }
}

bool InstanceLock::isHeld() const {
    return m_lock && m_lock->isLocked();
}
