#include "services/instancelock.h"

#include "services/installation.h"

#include <QByteArray>
#include <QFile>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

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
    // Not inherited by the programs this one starts. Never through a link,
    // never blocking on a pipe, never emptied at open: whatever stands at
    // that name other than the program's own plain file (a link to the
    // database, a pipe, a folder) is left exactly as it is.
    const int fd = ::open(QFile::encodeName(lockFile()).constData(),
                          O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0)
        return Outcome::NotWritable;
    // A hard link is a second name of some other file.
    struct stat st = {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1) {
        ::close(fd);
        return Outcome::NotWritable;
    }
    if (const int holdMs = qEnvironmentVariableIntValue("MC_LOCK_HOLD_MS"); holdMs > 0)
        QThread::msleep(holdMs);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        return error == EWOULDBLOCK ? Outcome::HeldByRunningCopy : Outcome::NotWritable;
    }
    m_fd = fd;
    // The holder's process id, for people to read; nothing reads it back, so
    // a failed write (a full disk) is no reason to stop.
    const QByteArray pid = QByteArray::number(qint64(::getpid())) + '\n';
    [[maybe_unused]] const bool noted =
        ::ftruncate(fd, 0) == 0 && ::write(fd, pid.constData(), size_t(pid.size())) == pid.size();
    return Outcome::Taken;
}

void InstanceLock::release() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

bool InstanceLock::isHeld() const {
    return m_fd >= 0;
}
