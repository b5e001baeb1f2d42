#pragma once
// The one byte copy of database files: the backups (quick and with progress)
// and the restore. The target is written to a temporary file in its own
// folder and renamed over the old one only when whole, so a failed copy
// leaves any older file as it was. The database's journal is DELETE, so the
// file between transactions is a whole database; the program's writes to it
// are held off for as long as the copy runs. The bytes are copied by the
// kernel where it can, through the program where it refuses.
#include <QString>

#include <functional>

enum class CopyOutcome { Copied, SamePath, Failed };

// Both name the same file, through "..", links or not.
bool isSameFile(const QString& a, const QString& b);

// Copies source over target. A target that is the source or one of the
// program's own files is SamePath. A missing, unreadable or empty source,
// a source inside an open transaction, an empty target, a folder, a missing
// or read-only folder and a short write fail. progress gets the percentage
// after each block, and may let window events run: a write they try fails.
CopyOutcome copyDatabaseFile(const QString& source, const QString& target,
                             const std::function<void(int)>& progress = {});

// The kernel's copy between two open files (copy_file_range), replaceable
// so that tests can refuse it: copies up to length bytes from inOffset to
// outOffset and gives the number copied, or -1 with errno set. An empty
// function puts the kernel's back.
using FileRangeCopy =
    std::function<qint64(int in, qint64 inOffset, int out, qint64 outOffset, qint64 length)>;
void setFileRangeCopy(FileRangeCopy copy);

// Puts a copy of backup in place of the member database. The copy goes
// whole to disk beside the database first and the current file is kept as
// fjsj.mdb.bak (a second name for it, or a copy where the folder takes no
// links); only then the copy takes the database's name, in one rename, and
// the folder is synced. Any failure before the sync leaves the current
// database in place, and a failed sync puts it back under its name.
bool replaceMemberDatabase(const QString& backup);

// The restore of the settings: checks that file is a whole database of this
// installation, lets the front desk's database go, then replaces it.
enum class RestoreOutcome { Replaced, NotADatabase, StillOpen, NotCopied };
RestoreOutcome restoreMemberDatabase(const QString& file);

// The backup operations' boxes for a copy that did not happen (title
// "数据备份"); true when there was one to show.
bool reportBackupFailure(CopyOutcome outcome);

// The database size as the backup window shows it: bytes / 1024 and "KB".
QString databaseSizeText(qint64 bytes);
