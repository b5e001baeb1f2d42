#include "app/services/instancelock.h"

#include "app/services/installation.h"

#include <QLockFile>

InstanceLock::InstanceLock() = default;

InstanceLock::~InstanceLock() {
    release();
}

QString InstanceLock::lockFile() {
    return programPath(QStringLiteral("dasj/fjsj.lock"));
}

bool InstanceLock::acquire() {
    if (isHeld())
        return true;
    auto lock = std::make_unique<QLockFile>(lockFile());
    // A copy may run for days: only a holder that is gone makes the lock stale.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return false;
    m_lock = std::move(lock);
    return true;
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
