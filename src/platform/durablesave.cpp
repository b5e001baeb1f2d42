/*
 * Makes a QSaveFile's success mean the data is on disk: the temporary file is flushed and synced
 * before the rename, and the folder is synced after it. Every sync goes through one replaceable
 * function, so tests can make it fail.
 */
#include "platform/durablesave.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

namespace {

int systemSync(int fd) {
    return ::fsync(fd);
}

DiskSync& diskSync() {
    static DiskSync sync = systemSync;
    return sync;
}

} // namespace

bool syncFolder(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = diskSync()(fd) == 0;
    ::close(fd);
    return synced;
}

void setDiskSync(DiskSync sync) {
    // An empty function brings back the fsync wrapper, so the hook can always be called.
    diskSync() = sync ? std::move(sync) : DiskSync(systemSync);
}

bool commitToDisk(QSaveFile& file) {
    if (!file.flush() || file.handle() < 0 || diskSync()(file.handle()) != 0) {
        file.cancelWriting(); // the temporary file goes with the object
        return false;
    }
    if (!file.commit())
        return false;
    return syncFolder(QFileInfo(file.fileName()).absolutePath());
}
