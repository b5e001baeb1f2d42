// The operation log viewer over a log of as many rows as members, three
// years of a busy counter: opening it (the whole log listed, the first
// screen painted), a month's query and a month's delete, each with the list
// shown again.
#include "bench.h"
#include "members.h"

#include "members/operationlogwindow.h"
#include "services/installation.h"
#include "services/memberdatabase.h"

#include <QApplication>
#include <QDate>
#include <QDateEdit>
#include <QPushButton>
#include <QTreeView>

#include <cstdio>

namespace {

void setRange(OperationLogWindow& window, const QDate& first, const QDate& last) {
    window.findChild<QDateEdit*>(QStringLiteral("日期框开始查询操作事件"))->setDate(first);
    window.findChild<QDateEdit*>(QStringLiteral("日期框结束查询操作事件"))->setDate(last);
}

int listed(OperationLogWindow& window) {
    return window.findChild<QTreeView*>(QStringLiteral("超级列表框操作信息"))->model()->rowCount();
}

void logFigures(BenchRun& run) {
    if (!fillInChild("the operation log", [&](QString* error) {
            return fillOperationLog(memberDatabaseFile(), installation().databasePassword, run.members,
                                    run.members, error);
        })) {
        std::fprintf(stderr, "could not fill the operation log\n");
        return;
    }
    run.figure(QStringLiteral("OperationLogWindow open"), [] {
        OperationLogWindow window;
        window.show();
        window.grab(); // paints the rows on screen, reading them
    });

    OperationLogWindow window;
    window.show();
    const QDate firstMonth(2023, 1, 1);
    setRange(window, QDate(2024, 6, 1), QDate(2024, 6, 30));
    auto* query = window.findChild<QPushButton*>(QStringLiteral("按钮查询操作事件"));
    run.figure(QStringLiteral("log query month"), [&] {
        query->click();
        window.grab();
    });

    // Each run deletes a month of its own, oldest first.
    auto* remove = window.findChild<QPushButton*>(QStringLiteral("按钮删除"));
    int month = 0;
    int before = -1;
    run.figure(QStringLiteral("log delete month"), [&] {
        const QDate first = firstMonth.addMonths(month++);
        setRange(window, first, first.addMonths(1).addDays(-1));
        if (before < 0) {
            window.refreshOperationLog();
            before = listed(window);
        }
        remove->click();
        window.grab();
    });
    // The deleted months are gone and nothing else: the rows of their days.
    window.refreshOperationLog();
    const qint64 days = firstMonth.daysTo(firstMonth.addMonths(month));
    const qint64 expected = (days * run.members + 1095) / 1096;
    if (before - listed(window) != expected)
        std::fprintf(stderr, "log delete month: %d rows deleted, expected %lld\n", before - listed(window),
                     expected);
}

} // namespace

// After the restore, whose figure is of the file without the log.
MC_BENCH_GROUP(95, "operation log", logFigures);
