#include "backoffice/backup/databasecopy.h"

#include "platform/database.h"
#include "platform/durablesave.h"
#include "platform/seams.h"
#include "services/frontdesk.h"
#include "services/installation.h"
#include "services/memberdatabase.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace {
// Small enough to keep memory flat on a big database, large enough that an
// ordinary backup is a handful of blocks.
constexpr qint64 blockSize = 4 * 1024 * 1024;

qint64 kernelRangeCopy(int in, qint64 inOffset, int out, qint64 outOffset, qint64 length) {
    off_t from = inOffset;
    off_t to = outOffset;
    return ::copy_file_range(in, &from, out, &to, size_t(length), 0);
}

FileRangeCopy& rangeCopy() {
    static FileRangeCopy copy = kernelRangeCopy;
    return copy;
}

// The kernel will not copy between these two files (an older kernel, another
// file system, one without the call, a sandbox that forbids it): the bytes
// go through the program instead. A copy that really fails fails there too.
bool isRefused(int error) {
    switch (error) {
    case EXDEV:
    case ENOSYS:
    case EOPNOTSUPP:
#if ENOTSUP != EOPNOTSUPP
    case ENOTSUP:
#endif
    case EINVAL:
    case EPERM:
    case EBADF:
        return true;
    default:
        return false;
    }
}

bool writeAll(int fd, const char* data, qint64 length, qint64 offset) {
    while (length > 0) {
        const ssize_t n = ::pwrite(fd, data, size_t(length), off_t(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        length -= n;
        offset += n;
    }
    return true;
}

// Copies length bytes at offset, in the kernel while it takes the two
// files, else through buffer. Until the block is whole, and never longer:
// a copy that gives nothing before the source's end is a failure.
bool copyBlock(int in, int out, qint64 offset, qint64 length, bool& inKernel, QByteArray& buffer) {
    while (length > 0) {
        qint64 n = 0;
        if (inKernel) {
            n = rangeCopy()(in, offset, out, offset, length);
            if (n < 0 && isRefused(errno)) {
                inKernel = false;
                continue;
            }
        } else {
            if (buffer.isEmpty())
                buffer.resize(blockSize);
            n = ::pread(in, buffer.data(), size_t(qMin<qint64>(length, buffer.size())), off_t(offset));
            if (n > 0 && !writeAll(out, buffer.constData(), n, offset))
                return false;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        offset += n;
        length -= n;
    }
    return true;
}

} // namespace

void setFileRangeCopy(FileRangeCopy copy) {
    rangeCopy() = copy ? std::move(copy) : FileRangeCopy(kernelRangeCopy);
}

bool isSameFile(const QString& a, const QString& b) {
    const QString ca = canonicalFilePath(a);
    return !ca.isEmpty() && ca == canonicalFilePath(b);
}

CopyOutcome copyDatabaseFile(const QString& source, const QString& target,
                             const std::function<void(int)>& progress) {
    if (source.isEmpty() || target.isEmpty())
        return CopyOutcome::Failed;
    // Over the source, or over a file the program itself needs to start.
    if (isSameFile(source, target) || isProgramFile(target))
        return CopyOutcome::SamePath;
    // The copy is the database at one moment: no write of this program
    // lands in the file until the copy is whole, also from the window
    // events that run between its blocks.
    const DatabaseWriteFreeze freeze(source);
    if (!freeze.isWhole())
        return CopyOutcome::Failed;
    QFile in(source);
    if (!QFileInfo(source).isFile() || !in.open(QIODevice::ReadOnly))
        return CopyOutcome::Failed;
    const qint64 size = in.size();
    if (size <= 0)
        return CopyOutcome::Failed;
    // A write-protected backup stays as it is, although its folder would
    // let the rename replace it.
    if (QFile old(target); old.exists() && !old.open(QIODevice::WriteOnly | QIODevice::Append))
        return CopyOutcome::Failed;
    // The temporary file and its rename are the save file's; the bytes go
    // straight between the two descriptors, so that the kernel can copy
    // them without passing them through the program.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly) || out.handle() < 0)
        return CopyOutcome::Failed;
    bool inKernel = true;
    QByteArray buffer;
    for (qint64 copied = 0; copied < size;) {
        const qint64 length = qMin(blockSize, size - copied);
        if (!copyBlock(in.handle(), out.handle(), copied, length, inKernel, buffer)) {
            out.cancelWriting();
            return CopyOutcome::Failed;
        }
        copied += length;
        if (progress)
            progress(int(copied * 100 / size));
    }
    // On disk before it takes the target's name: a failed sync is a failed
    // copy, and the older file stays.
    return commitToDisk(out) ? CopyOutcome::Copied : CopyOutcome::Failed;
}

namespace {

std::string nativePath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// The current database under the name kept, as a second name for the same
// file rather than a second copy of every byte: the rename that puts the
// restored copy in place then leaves the old file under that name alone.
// False, with nothing changed, where the folder takes no links or the kept
// name is one a copy would not replace either.
bool linkAside(const QString& database, const QString& kept) {
    if (isSameFile(database, kept) || isProgramFile(kept))
        return false;
    if (QFile old(kept); old.exists() && !old.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    const DatabaseWriteFreeze freeze(database);
    if (!freeze.isWhole())
        return false;
    const QString link = kept + QStringLiteral(".link");
    QFile::remove(link);
    std::error_code error;
    std::filesystem::create_hard_link(nativePath(database), nativePath(link), error);
    if (error)
        return false;
    std::filesystem::rename(nativePath(link), nativePath(kept), error);
    if (error) {
        QFile::remove(link);
        return false;
    }
    return true;
}

} // namespace

bool replaceMemberDatabase(const QString& backup) {
    const QString database = memberDatabaseFile();
    const QString incoming = database + QStringLiteral(".restore");
    const QString kept = database + QStringLiteral(".bak");
    if (copyDatabaseFile(backup, incoming) != CopyOutcome::Copied) {
        QFile::remove(incoming);
        return false;
    }
    const bool linked = linkAside(database, kept);
    if (!linked && copyDatabaseFile(database, kept) != CopyOutcome::Copied) {
        QFile::remove(incoming);
        return false;
    }
    std::error_code error;
    std::filesystem::rename(nativePath(incoming), nativePath(database), error);
    if (error) {
        // The kept file must not go on sharing the database's bytes.
        if (linked)
            copyDatabaseFile(database, kept);
        QFile::remove(incoming);
        return false;
    }
    // The new name on disk before the restore counts as done, or a power
    // cut could bring the old database back after the success is told.
    // Where it cannot be synced the old database takes its name back: the
    // restore failed, and the database is the one it was.
    const QString folder = QFileInfo(database).absolutePath();
    if (!syncFolder(folder)) {
        std::filesystem::rename(nativePath(kept), nativePath(database), error);
        return false;
    }
    // A journal of the old file would be rolled into the new one at the
    // next open; its removal goes to disk before the success too.
    if (QFile::remove(database + QStringLiteral("-journal")) && !syncFolder(folder))
        return false;
    return true;
}

bool reportBackupFailure(CopyOutcome outcome) {
    const QString title = QStringLiteral("数据备份");
    switch (outcome) {
    case CopyOutcome::Copied:
        return false;
    case CopyOutcome::SamePath:
        showMessage(QStringLiteral("备份路径不可与数据库文件相同，请重新选择！"), title);
        return true;
    case CopyOutcome::Failed:
        showMessage(QStringLiteral("数据备份失败！请检查备份路径"), title, MsgIcon::Warning);
        return true;
    }
    return false;
}

QString databaseSizeText(qint64 bytes) {
    return QString::number(bytes / 1024) + QStringLiteral("KB");
}

RestoreOutcome restoreMemberDatabase(const QString& file) {
    // Only a whole database of this installation replaces the shop's data;
    // anything else leaves the program running on the current one.
    if (!isMemberDatabaseFile(file))
        return RestoreOutcome::NotADatabase;
    // Something else still holding the file open would go on writing to
    // the replaced one.
    if (!releaseDeskDatabase())
        return RestoreOutcome::StillOpen;
    return replaceMemberDatabase(file) ? RestoreOutcome::Replaced : RestoreOutcome::NotCopied;
}
