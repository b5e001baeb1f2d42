// The back office on a full database: the member grid, a month of the
// consumption statistics, the largest spreadsheet export and the history
// of a member with many records.
#include "app/mainwindow.h"
#include "backoffice/backofficewindow.h"
#include "backoffice/memberhistorywindow.h"
#include "backoffice/pages/membergridpage.h"
#include "backoffice/pages/officegridstore.h"
#include "backoffice/pages/statisticspage.h"
#include "bench.h"
#include "members.h"
#include "platform/database.h"
#include "platform/seams.h"
#include "platform/statement.h"
#include "platform/ui/gridcontrol.h"
#include "platform/ui/gridpreviewdialog.h"
#include "platform/ui/spreadsheetexport.h"
#include "services/membertable.h"

#include <QApplication>
#include <QDateEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>

namespace {

// Row 0 holds the column headings, so the grid carries 64999 data rows.
constexpr int kExportRows = 65000;
constexpr int kExportColumns = 16;

// Saves every export to one file, replacing it each time.
class FixedSavePath final : public FileDialogSeam {
public:
    explicit FixedSavePath(QString path) : m_path(std::move(path)) {}
    // Ignores the dialog's arguments, so every save goes to m_path. An open dialog always answers
    // with an empty name.
    QString saveFileName(const QString&, const QString&, const QString&) override { return m_path; }
    QString openFileName(const QString&, const QString&, const QString&) override { return {}; }

private:
    QString m_path;
};

// A member-page-like grid at the format's practical limit.
void fillExportGrid(GridControl& grid) {
    // The update object lives until the function returns, so it spans the whole fill.
    GridUpdate update(&grid);
    grid.setColumnCount(kExportColumns);
    grid.setRowCount(kExportRows);
    for (int c = 0; c < kExportColumns; ++c)
        grid.setCellText(0, c, QStringLiteral("列%1").arg(c + 1));
    // Every value is derived from r. For example, r = 7 gives 积分卡 (7 % 3 = 1), 会员7, 男 and 8月8日.
    for (int r = 1; r < kExportRows; ++r) {
        grid.setCellNumber(r, 0, r);
        grid.setCellText(r, 1, r % 3 ? QStringLiteral("积分卡") : QStringLiteral("消费卡"));
        grid.setCellText(r, 2, QStringLiteral("86-%1").arg(100000 + r));
        grid.setCellText(r, 3, QStringLiteral("会员%1").arg(r % 5000));
        grid.setCellText(r, 4, r % 2 ? QStringLiteral("男") : QStringLiteral("女"));
        grid.setCellText(r, 5, QStringLiteral("%1月%2日").arg(r % 12 + 1).arg(r % 28 + 1));
        grid.setCellNumber(r, 6, r % 1000);
        grid.setCellNumber(r, 7, r % 30);
        grid.setCellNumber(r, 8, (r % 10000) / 4.0);
        grid.setCellText(r, 9, QStringLiteral("2009年%1月%2日").arg(r % 12 + 1).arg(r % 28 + 1));
        grid.setCellText(r, 10, QStringLiteral("无限期使用"));
        grid.setCellText(r, 11, QStringLiteral("此卡尚未消费"));
        grid.setCellText(r, 12, QStringLiteral("138%1").arg(10000000 + r));
        grid.setCellText(r, 13, QStringLiteral("厦门市思明区鹭江道%1号").arg(r % 300));
        grid.setCellText(r, 14, QStringLiteral("35020019800101%1").arg(1000 + r % 9000));
        // Only every fiftieth row (r % 50 == 0) carries the loss text; the others are left empty.
        grid.setCellText(r, 15, r % 50 ? QString() : QStringLiteral("此卡已挂失！"));
    }
}

void officeFigures(BenchRun& run) {
    MainWindow& main = *run.main;
    // Noted so that the front desk can be shown again at the end if it was visible before.
    const bool frontDeskShown = main.isVisible();
    // Opened as the super administrator opens it: the grid shown with its
    // totals, beside one bare scan of the member table's rowids.
    const auto members = main.desk().connection();
    run.figureAndFloor(
        QStringLiteral("BackOfficeWindow open"),
        [&run] {
            BackOfficeWindow office(run.main->desk());
            office.show();
            // A direct repaint paints the grid inside the timed run instead of later from the
            // event queue.
            office.findChild<GridControl*>(QStringLiteral("高级表格会员数据"))->viewport()->repaint();
        },
        QStringLiteral("BackOfficeWindow floor (rowid scan)"),
        [&members] {
            if (!members)
                return;
            // Steps through every rowid and reads it; the value is thrown away, so only the scan
            // is timed.
            Statement scan(*members, QStringLiteral("select rowid from ") + MemberTable::name);
            while (scan.step())
                scan.integer(0);
        });
    {
        BackOfficeWindow office(run.main->desk());
        // One office serves every run, so each run reloads a grid that is already loaded.
        run.figure(QStringLiteral("loadMemberGrid"), [&office] { office.loadMemberGrid(); });
        // Read before the previews, so the difference printed afterwards shows what stays resident
        // once they are closed.
        const long beforePreview = residentMegabytes();
        BenchRun::print(QStringLiteral("rss before the print preview"),
                        QString::number(beforePreview) + QStringLiteral(" MB"));
        // Until the preview shows its first page, then closed: the count
        // under way stops.
        run.figure(QStringLiteral("printGridPreview first page"), [&office] {
            // The zero-delay timer fires at the next pass of the event loop. It then closes
            // whatever modal widget is active, which is how the preview opened below ends.
            QTimer::singleShot(0, [] {
                if (QWidget* preview = QApplication::activeModalWidget())
                    preview->close();
            });
            office.memberGridPage()->printPreview();
        });
        // Until the page count is known, then closed.
        int pages = 0;
        run.figure(QStringLiteral("printGridPreview page count"), [&office, &pages] {
            // pages ends up with the count from the last run. It stays 0 if no
            // GridPrintPreviewDialog was active when the timer fired.
            QTimer::singleShot(0, [&pages] {
                if (auto* preview =
                        qobject_cast<GridPrintPreviewDialog*>(QApplication::activeModalWidget())) {
                    pages = preview->pageCount();
                    preview->close();
                }
            });
            office.memberGridPage()->printPreview();
        });
        BenchRun::print(QStringLiteral("printGridPreview pages"), QString::number(pages));
        BenchRun::print(QStringLiteral("print preview left after close"),
                        QString::number(residentMegabytes() - beforePreview) + QStringLiteral(" MB"));
        // ru_maxrss is given in kilobytes on Linux, hence the division by 1024. It is the peak
        // over the whole process, not just over the previews.
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        BenchRun::print(QStringLiteral("peak-rss after the print preview"),
                        QString::number(usage.ru_maxrss / 1024) + QStringLiteral(" MB"));

        auto db = main.desk().connection();
        StatisticsPage* consumption = office.statisticsPage(BackOfficeWindow::ConsumptionPage);
        if (!db || !fillConsumptionRecords(db)) {
            BenchRun::print(QStringLiteral("queryStatisticsPage month"), QStringLiteral("no database"));
        } else {
            // The range is set once, so every run queries March 2023 again.
            consumption->controls().start->setDate(QDate(2023, 3, 1));
            consumption->controls().end->setDate(QDate(2023, 3, 31));
            run.figure(QStringLiteral("queryStatisticsPage month"),
                       [consumption] { consumption->queryStatisticsPage(); });
        }
    }

    // The directory and its export file are removed when dir goes out of scope; the dialog seam is
    // put back before then.
    QTemporaryDir dir;
    FileDialogSeam* previous = &fileDialogs();
    // Each run overwrites the same export.xls.
    FixedSavePath dialogs(dir.filePath(QStringLiteral("export.xls")));
    setFileDialogs(&dialogs);
    GridControl grid;
    fillExportGrid(grid);
    run.figure(QStringLiteral("exportGridToSpreadsheet 65000x16"), [&grid] {
        exportGridToSpreadsheet(grid,
                                {QStringLiteral("统计会员详细信息"),
                                 QStringLiteral("会员信息成功保存到：\r\n"), QStringLiteral("导出会员信息")});
    });
    setFileDialogs(previous);
    // Shown again only if it was visible when the group started.
    if (frontDeskShown)
        main.show();
}

constexpr int kHistoryRecords = 10000;

// The history as the member grid's double click opens it, until its first
// rows show, beside a bare select of the records it lists.
void historyFigures(BenchRun& run) {
    auto db = run.main->desk().connection();
    // An empty card means fillMemberHistory found no database or failed, and the figure is
    // skipped.
    const QString card = db ? fillMemberHistory(db, kHistoryRecords) : QString();
    if (card.isEmpty()) {
        BenchRun::print(QStringLiteral("MemberHistoryWindow open"), QStringLiteral("no database"));
        return;
    }
    // The member grid's row of the member: its card type and number.
    GridControl memberGrid;
    memberGrid.setColumnCount(16);
    memberGrid.setRowCount(2);
    memberGrid.setCellText(1, memberGridColumn(MemberColumn::cardType), QStringLiteral("积分卡"));
    memberGrid.setCellText(1, memberGridColumn(MemberColumn::cardNumber), card);
    memberGrid.setCurrentCell(1, memberGridColumn(MemberColumn::cardNumber));
    int records = 0;
    run.figure(QStringLiteral("MemberHistoryWindow open"), [&] {
        MemberHistoryWindow window(memberGrid);
        window.show();
        auto* grid = window.findChild<GridControl*>(QStringLiteral("高级表格单个会员信息"));
        grid->viewport()->repaint();
        // records keeps the grid's row count from the last run, to be printed below.
        records = grid->rowCount();
    });
    BenchRun::print(QStringLiteral("MemberHistoryWindow rows"), QString::number(records));
    run.figure(QStringLiteral("MemberHistoryWindow floor (bare select)"), [&] {
        // The same card is bound into both selects, and all three columns of each row are read, so
        // that the rows are actually fetched.
        for (const char* sql : {"select 消费时间, 消费金额, 消费商品 from xiaofeijilu where 消费卡号 = ?",
                                "select 兑换时间, 兑换积分, 兑换礼品 from duihuanjilu where 兑换卡号 = ?"}) {
            Statement select(*db, QString::fromUtf8(sql), {card});
            while (select.step()) {
                select.text(0);
                select.number(1);
                select.text(2);
            }
        }
    });
}

} // namespace

// Groups run by ascending rank, so this one runs after the consumption group (20) and before
// member history (32).
MC_BENCH_GROUP(30, "back office", officeFigures);
MC_BENCH_GROUP(32, "member history", historyFigures);
