// The clearing of the member table as "确定清空" with "会员信息" ticked runs
// it, beside a whole-table delete of the same rows without the totals'
// triggers. Each run starts from a fresh copy of the filled file, put in
// place as a restore puts one.
#include "bench.h"

#include "app/mainwindow.h"
#include "backoffice/backup/databasecopy.h"
#include "backoffice/settings/settingsdbstore.h"
#include "platform/database.h"
#include "services/installation.h"
#include "services/memberdatabase.h"
#include "services/membertable.h"
#include "services/membertotals.h"

#include <QFile>

namespace {

// The desk's database objects let go and the file replaced by a copy of from.
void startFrom(FrontDesk& desk, const QString& from) {
    if (!desk.releaseDatabase())
        qWarning("the database is still held open");
    if (!replaceMemberDatabase(from))
        qWarning("the fresh copy did not take the database's place");
}

// Whether the file holds no member and totals of zero.
bool clearedToZero(SqlConnection& db) {
    QStringList zero;
    for (const QString& column :
         MemberTotalsTable::columns() + QStringList{MemberTotalsTable::leftOut, MemberTotalsTable::size})
        zero << quotedIdentifier(column) + QStringLiteral(" = 0");
    return db.scalar(QStringLiteral("SELECT count(*) FROM ") + MemberTable::name).toInt() == 0 &&
           db.scalar(QStringLiteral("SELECT count(*) FROM ") + MemberTotalsTable::name +
                     QStringLiteral(" WHERE ") + zero.join(QStringLiteral(" AND ")))
                   .toInt() == 1;
}

void clearingFigures(BenchRun& run) {
    FrontDesk& desk = run.main->desk();
    const QString database = memberDatabaseFile();
    const QString filled = database + QStringLiteral(".bench.filled");
    const QString bare = database + QStringLiteral(".bench.bare");
    QFile::remove(filled);
    QFile::remove(bare);
    if (copyDatabaseFile(database, filled) != CopyOutcome::Copied ||
        copyDatabaseFile(database, bare) != CopyOutcome::Copied) {
        BenchRun::print(QStringLiteral("clearing the member table"), QStringLiteral("no copy"));
        return;
    }
    {
        // The floor's file: the same rows, no totals and no triggers.
        const auto db = SqlConnection::open(bare, installation().databasePassword);
        for (const QString& statement : memberTotalsDropped())
            if (!db || !db->execute(statement))
                qWarning("the floor's copy keeps its totals");
    }

    int runs = 0;
    int zeroed = 0;
    // Opened as the program opens it, the totals checked at the open.
    const auto freshFigure = [&] {
        startFrom(desk, filled);
        if (!desk.openDatabaseObjects())
            qWarning("the database does not open");
    };
    // Opened bare: the program's open would make the totals again.
    std::shared_ptr<SqlConnection> plain;
    const auto freshFloor = [&] {
        if (const std::shared_ptr<SqlConnection> db = desk.openedHandle()) {
            ++runs;
            zeroed += clearedToZero(*db);
        }
        startFrom(desk, bare);
        plain = SqlConnection::open(database, installation().databasePassword);
    };
    run.figureAndFloor(
        QStringLiteral("clearing the member table"),
        [] {
            if (!emptyTable(MemberTable::name))
                qWarning("the clearing failed");
        },
        QStringLiteral("clearing the member table floor (a whole-table delete of the same rows without "
                       "triggers)"),
        [&plain] {
            if (!plain || !plain->execute(QStringLiteral("DELETE FROM ") + MemberTable::name))
                qWarning("the floor's delete failed");
        },
        [&] {
            plain.reset();
            freshFigure();
        },
        freshFloor);
    plain.reset();
    BenchRun::print(QStringLiteral("clearing the member table left no member and totals of zero"),
                    QStringLiteral("%1 of %2 runs").arg(zeroed).arg(runs));
    if (zeroed != runs)
        qWarning("the clearing left members or totals behind");

    startFrom(desk, filled);
    if (!desk.openDatabaseObjects())
        qWarning("the database does not open again");
    QFile::remove(filled);
    QFile::remove(bare);
    QFile::remove(database + QStringLiteral(".bak"));
}

} // namespace

MC_BENCH_GROUP(80, "clearing of tables", clearingFigures);
