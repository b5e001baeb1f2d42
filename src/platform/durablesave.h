#pragma once
// Finishing a QSaveFile so that success means the new file is on disk.
#include <QSaveFile>
#include <QString>

#include <functional>

// Flushes and syncs the temporary file, renames it over the target and
// syncs the folder, so the new name survives a power cut too. QSaveFile's own
// commit() ignores a failed sync and a write error at its final flush. On
// failure the temporary file is discarded and the target left as it was
// (unless only the folder's sync failed).
bool commitToDisk(QSaveFile& file);

// Syncs the folder itself, so that a rename or removal in it survives a
// power cut; false when it cannot be opened or its sync fails.
bool syncFolder(const QString& folder);

// The sync of an open file to disk (fsync), replaceable so that tests can
// fail it as a failing disk does: gives 0, or -1 with errno set. An empty
// function puts the system's back.
using DiskSync = std::function<int(int fd)>;
void setDiskSync(DiskSync sync);
