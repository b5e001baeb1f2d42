// The restore of a backup over the full database, as "恢复数据" of the
// settings window runs it, beside what it cannot do without: two plain
// copies of the file (the copy aside and the old file kept) and the
// integrity check of the backup.
#include "bench.h"
#include "messagerecorder.h"

#include "app/mainwindow.h"
#include "backoffice/settings/settingswindow.h"
#include "services/installation.h"
#include "services/memberdatabase.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include <filesystem>
#include <utility>
#include <vector>

namespace {

// The median of repeats runs of timed, each after an untimed prepare.
double medianMs(const BenchRun& run, const std::function<void()>& prepare,
                const std::function<void()>& timed) {
    std::vector<double> ms;
    for (int i = 0; i <= run.repeats; ++i) {
        prepare();
        QElapsedTimer t;
        t.start();
        timed();
        if (i > 0) // the first run warms the page cache
            ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    return median(std::move(ms));
}

void plainCopy(const QString& from, const QString& to) {
    std::error_code error;
    std::filesystem::copy_file(QFile::encodeName(from).toStdString(), QFile::encodeName(to).toStdString(),
                               std::filesystem::copy_options::overwrite_existing, error);
    if (error)
        qWarning("plain copy failed: %s", error.message().c_str());
}

void restoreFigures(BenchRun& run) {
    const QString database = memberDatabaseFile();
    const QString backup = database + QStringLiteral(".bench.dak");
    const QString scratch = database + QStringLiteral(".bench.copy");
    plainCopy(database, backup);

    const double copies = medianMs(
        run, [] {},
        [&] {
            plainCopy(backup, scratch);
            plainCopy(database, scratch + QStringLiteral("2"));
        });
    BenchRun::printMs(QStringLiteral("restore: two plain copies"), copies);
    const double check = medianMs(
        run, [] {},
        [&] {
            if (!isMemberDatabaseFile(backup))
                qWarning("the backup does not pass the check");
        });
    BenchRun::printMs(QStringLiteral("restore: integrity check"), check);
    BenchRun::printMs(QStringLiteral("restore: copies + check"), copies + check);
    QFile::remove(scratch);
    QFile::remove(scratch + QStringLiteral("2"));

    ExitRecorder exit;
    FrontDesk& desk = run.main->desk();
    SettingsWindow window;
    auto* path = window.findChild<QLineEdit*>(QStringLiteral("编辑框恢复数据路径"));
    auto* restore = window.findChild<QPushButton*>(QStringLiteral("按钮恢复数据"));
    const double restored = medianMs(
        run,
        [&] {
            // The program would start again on the restored file.
            if (!desk.connection() && !desk.openDatabaseObjects())
                qWarning("the database does not open again");
            exit.exited = false;
            path->setText(backup);
        },
        [&] {
            restore->click();
            if (!exit.exited)
                qWarning("the restore did not finish");
        });
    BenchRun::printMs(QStringLiteral("restore"), restored);
    if (!desk.openDatabaseObjects())
        qWarning("the database does not open again");
    QFile::remove(backup);
    QFile::remove(database + QStringLiteral(".bak"));
}

} // namespace

MC_BENCH_GROUP(90, "restore", restoreFigures);
