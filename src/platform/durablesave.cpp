#include "platform/durablesave.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

namespace {

bool syncFolder(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

} // namespace

bool commitToDisk(QSaveFile& file) {
    if (!file.flush() || file.handle() < 0 || ::fsync(file.handle()) != 0) {
        file.cancelWriting(); // the temporary file goes with the object
        return false;
    }
    if (!file.commit())
        return false;
    return syncFolder(QFileInfo(file.fileName()).absolutePath());
}
