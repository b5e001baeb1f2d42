// The backup of the full database as "备份数据" of the backup window runs
// it, beside its floor: the system's own copy of the file and a sync of the
// copy, run in turn with the backup so that both meet the same disk.
#include "bench.h"

#include "app/mainwindow.h"
#include "backoffice/backup/databasebackupwindow.h"
#include "services/installation.h"
#include "services/memberdatabase.h"
#include "services/settingsstore.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>

#include <fcntl.h>
#include <unistd.h>

namespace {

void copyAndSync(const QString& from, const QString& to) {
    if (QProcess::execute(QStringLiteral("cp"), {from, to}) != 0)
        qWarning("cp failed");
    const int fd = ::open(QFile::encodeName(to).constData(), O_WRONLY);
    if (fd < 0 || ::fsync(fd) != 0)
        qWarning("the sync of the copy failed");
    if (fd >= 0)
        ::close(fd);
}

void backupFigures(BenchRun& run) {
    const QString folder = programPath(QStringLiteral("bench-backups"));
    QDir().mkpath(folder);
    const QString target = folder + QStringLiteral("/hybf.dak");
    const QString floorTarget = folder + QStringLiteral("/cp.dak");
    writeSetting(Settings::BackupPath, target);
    const QString database = memberDatabaseFile();
    BenchRun::print(QStringLiteral("database size"),
                    QString::number(QFile(database).size() / (1024 * 1024)) + QStringLiteral(" MB"));

    DatabaseBackupWindow window(run.main);
    auto* button = window.findChild<QPushButton*>(QStringLiteral("按钮备份数据"));
    const auto backup = [button] { button->click(); };
    const auto floor = [&] { copyAndSync(database, floorTarget); };
    // The two in turn; each replaces its file of the run before.
    run.figureAndFloor(QStringLiteral("database backup"), backup,
                       QStringLiteral("database backup floor (cp + sync)"), floor);
    if (QFile(target).size() != QFile(database).size())
        qWarning("the backup is not the database's size");
    QDir(folder).removeRecursively();
}

} // namespace

MC_BENCH_GROUP(85, "database backup", backupFigures);
