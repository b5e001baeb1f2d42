// The consumption, exchange and recharge pages of the back office.
#include "accessiblegrid.h"
#include "backoffice/pages/statisticspage.h"
#include "backofficefixture.h"
#include "form.h"
#include "platform/xlswriter.h"
#include "ui_backofficewindow.h"
#include "uidriver.h"
#include "xlsreadback.h"

#include "platform/ui/gridpreviewdialog.h"
#include <QDateEdit>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>

namespace {

using Page = BackOfficeWindow::Page;

// Returns the count label first, then each total label in the page's order, so the texts can be
// compared before and after a query.
QStringList labelTexts(const StatisticsPage& page) {
    QStringList texts{page.controls().countLabel->text()};
    for (QLabel* label : page.controls().totalLabels)
        texts << label->text();
    return texts;
}

// Only sets the date boxes; the query runs when the test clicks the query button.
void setRange(StatisticsPage& page, const QDate& start, const QDate& end) {
    page.controls().start->setDate(start);
    page.controls().end->setDate(end);
}

// Records on 5 and 6 January 2010, one per day, on the page's table.
void addTwoDays(BackOfficeFixture& f, Page page) {
    // MemberPage has no statistics table, so nothing is added for it.
    switch (page) {
    case Page::ConsumptionPage:
        // Consumption: 10.5+20 gives 30.5 in money, and 1+2 gives 3 uses.
        QVERIFY(f.addConsumption("A1001", "2010-01-05", 10.5, 1, "洗车"));
        QVERIFY(f.addConsumption("A1002", "2010-01-06", 20, 2, "打蜡"));
        break;
    case Page::ExchangePage:
        // Exchange: 50+70 gives 120 points.
        QVERIFY(f.addExchange("A1001", "2010-01-05", 50, "雨伞"));
        QVERIFY(f.addExchange("A1002", "2010-01-06", 70, "水杯"));
        break;
    case Page::RechargePage:
        // Recharge: 100+50.5 gives 150.5 in money, and 3+0 gives 3 uses.
        QVERIFY(f.addRecharge("A1001", "2010-01-05", 100, 3));
        QVERIFY(f.addRecharge("A1002", "2010-01-06", 50.5, 0));
        break;
    case Page::MemberPage:
        break;
    }
}

// Column of the page's grid holding the card number.
int cardColumn(Page page) {
    // The recharge grid has the card type before the card number, so its card is in column 2; the
    // other pages have it in column 1.
    return page == Page::RechargePage ? 2 : 1;
}

} // namespace

class TestStatistics : public QObject {
    Q_OBJECT

    void pages_data() {
        QTest::addColumn<int>("page");
        QTest::newRow("consumption") << int(Page::ConsumptionPage);
        QTest::newRow("exchange") << int(Page::ExchangePage);
        QTest::newRow("recharge") << int(Page::RechargePage);
    }

private Q_SLOTS:
    void layoutAndTotals_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QStringList>("headers");
        QTest::addColumn<QList<int>>("widths");
        QTest::addColumn<QStringList>("firstRow");
        QTest::addColumn<QStringList>("totalsRow");
        QTest::addColumn<QStringList>("labels");
        // The grid shows money with two decimals (30.50) while the label shows the shortest form
        // (30.5元).
        QTest::newRow("consumption")
            << int(Page::ConsumptionPage)
            << QStringList{"编号", "消费卡号", "消费姓名", "消费时间", "消费金额", "消费次数", "消费商品"}
            << QList<int>{80, 150, 100, 100, 100, 100, 250}
            << QStringList{"1", "A1001", "张三", "2010年1月5日", "10.50", "1", "洗车"}
            << QStringList{"统计：", "", "", "", "30.50", "3", ""}
            << QStringList{"共有消费记录：2条", "共计消费金额：30.5元", "共计消费次数：3次"};
        QTest::newRow("exchange") << int(Page::ExchangePage)
                                  << QStringList{"编号",     "兑换卡号", "兑换姓名",
                                                 "兑换时间", "兑换积分", "兑换礼品"}
                                  << QList<int>{80, 150, 100, 100, 100, 250}
                                  << QStringList{"1", "A1001", "李四", "2010年1月5日", "50", "雨伞"}
                                  << QStringList{"统计：", "", "", "", "120", ""}
                                  << QStringList{"共有兑换记录：2条", "共计兑换积分：120分"};
        QTest::newRow("recharge")
            << int(Page::RechargePage)
            << QStringList{"编号", "充值卡类型", "充值卡号", "充值姓名", "充值时间", "充值金额", "充值次数"}
            << QList<int>{80, 150, 100, 100, 100, 100, 100}
            << QStringList{"1", "消费卡", "A1001", "王五", "2010年1月5日", "100.00", "3"}
            << QStringList{"统计：", "", "", "", "", "150.50", "3"}
            << QStringList{"共有充值记录：2条", "共计充值金额：150.5元", "共计充值次数：3次"};
    }
    void layoutAndTotals() {
        QFETCH(int, page);
        QFETCH(QStringList, headers);
        QFETCH(QList<int>, widths);
        QFETCH(QStringList, firstRow);
        QFETCH(QStringList, totalsRow);
        QFETCH(QStringList, labels);
        BackOfficeFixture f;
        addTwoDays(f, Page(page));
        BackOfficeWindow* w = f.openBackOffice();
        // Page values double as tab indexes: consumption is tab 1 and recharge is tab 3, as other
        // tests here set them directly.
        form(w)->高级选择夹1->setCurrentIndex(page);
        StatisticsPage& p = *w->statisticsPage(Page(page));
        const GridControl& g = *p.controls().grid;
        // Heading, two records and the totals row make 4 rows.
        QCOMPARE(g.rowCount(), 4);
        QCOMPARE(BackOfficeFixture::rowTexts(g, 0), headers);
        for (int c = 0; c < widths.size(); ++c) {
            QCOMPARE(g.columnWidth(c), widths[c]);
            QCOMPARE(g.cell(0, c).style, CellStyle::Header);
        }
        QCOMPARE(BackOfficeFixture::rowTexts(g, 1), firstRow);
        // The running number in column 0 is held as a number and not as text.
        QVERIFY(g.cell(1, 0).isNumber);
        QCOMPARE(BackOfficeFixture::rowTexts(g, 3), totalsRow);
        QCOMPARE(labelTexts(p), labels);
        // The column kinds are saved so the query result can be checked against them.
        QList<ColumnKind> kinds;
        for (int c = 0; c < headers.size(); ++c)
            kinds << g.columnKind(c);

        // A query has the same form: a one-day range gives one row and its own totals.
        setRange(p, QDate(2010, 1, 5), QDate(2010, 1, 5));
        p.controls().query->click();
        // Heading, one record and the totals row make 3 rows.
        QCOMPARE(g.rowCount(), 3);
        QCOMPARE(BackOfficeFixture::rowTexts(g, 0), headers);
        QCOMPARE(BackOfficeFixture::rowTexts(g, 1), firstRow);
        QCOMPARE(g.cellText(2, 0), QStringLiteral("统计："));
        for (int c = 0; c < headers.size(); ++c)
            QCOMPARE(g.columnKind(c), kinds[c]);
        // After the query the count label must read 1条 where the full table read 2条.
        QCOMPARE(p.controls().countLabel->text(), QString(labels.first()).replace("2条", "1条"));

        p.controls().back->click(); // "返回": the whole table again
        QCOMPARE(g.rowCount(), 4);
        QCOMPARE(labelTexts(p), labels);
        QVERIFY(f.boxes.texts().isEmpty());
    }

    // A screen reader finds the page's grid a table of what it shows.
    void gridReadsAsATable() {
        AccessibleEvents events;
        BackOfficeFixture f;
        addTwoDays(f, Page::RechargePage);
        BackOfficeWindow* w = f.openBackOffice();
        form(w)->高级选择夹1->setCurrentIndex(int(Page::RechargePage));
        GridControl& g = *w->statisticsPage(Page::RechargePage)->controls().grid;
        QCOMPARE(g.rowCount(), 4);
        QAccessibleTableInterface* table = QAccessible::queryAccessibleInterface(&g)->tableInterface();
        // Cell (1,5) is the first record's money and (3,5) is the totals row; the accessible names
        // carry the grid's two-decimal text.
        QCOMPARE(table->cellAt(1, 5)->text(QAccessible::Name), QStringLiteral("100.00"));
        QCOMPARE(table->cellAt(3, 5)->text(QAccessible::Name), QStringLiteral("150.50"));
        checkGridReadable(g, events);
    }

    // 0.1 plus 0.2 is slightly off 0.3 in binary doubles, yet the label must still read 30.8元 and
    // not a long fraction.
    void consumptionTotalsAreSums() {
        BackOfficeFixture f;
        QVERIFY(f.addConsumption("A1001", "2010-01-05", 10.5));
        QVERIFY(f.addConsumption("A1001", "2010-01-05", 20));
        QVERIFY(f.addConsumption("A1001", "2010-01-05", 0.1));
        QVERIFY(f.addConsumption("A1001", "2010-01-05", 0.2));
        BackOfficeWindow* w = f.openBackOffice();
        form(w)->高级选择夹1->setCurrentIndex(1);
        const GridControl& g = *form(w)->高级表格统计消费记录;
        // Heading, four records and then the totals row at index 5.
        QCOMPARE(g.cellText(5, 0), QStringLiteral("统计："));
        QCOMPARE(g.cellNumber(5, 4), 30.8);
        QCOMPARE(form(w)->透明标签消费金额统计->text(), QStringLiteral("共计消费金额：30.8元"));
    }

    // Both the start and the end day are included. The last row uses the widest range a date box
    // can hold.
    void range_data() {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        QTest::addColumn<QStringList>("cards");
        const QDate d4(2010, 1, 4), d5(2010, 1, 5), d6(2010, 1, 6), d7(2010, 1, 7);
        QTest::newRow("one day, the first") << d5 << d5 << QStringList{"A1001"};
        QTest::newRow("one day, the second") << d6 << d6 << QStringList{"A1002"};
        QTest::newRow("end day included") << d4 << d5 << QStringList{"A1001"};
        QTest::newRow("both days") << d5 << d6 << QStringList{"A1001", "A1002"};
        QTest::newRow("start day included") << d6 << d7 << QStringList{"A1002"};
        QTest::newRow("up to the last day a date box holds")
            << QDate(2000, 1, 1) << QDate(9999, 12, 31) << QStringList{"A1001", "A1002"};
    }
    void range() {
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        QFETCH(QStringList, cards);
        BackOfficeFixture f;
        QVERIFY(f.addConsumption("A1001", "2010-01-05", 10.5));
        QVERIFY(f.addConsumption("A1002", "2010-01-06", 20));
        BackOfficeWindow* w = f.openBackOffice();
        form(w)->高级选择夹1->setCurrentIndex(1);
        StatisticsPage& p = *w->statisticsPage(Page::ConsumptionPage);
        setRange(p, start, end);
        p.controls().query->click();
        const GridControl& g = *p.controls().grid;
        QVERIFY(f.boxes.texts().isEmpty());
        // The heading and the totals row add two rows to the matching records.
        QCOMPARE(g.rowCount(), cards.size() + 2);
        for (int i = 0; i < cards.size(); ++i) {
            // Numbering starts again at 1 within the query result.
            QCOMPARE(g.cellText(i + 1, 0), QString::number(i + 1));
            QCOMPARE(g.cellText(i + 1, 1), cards[i]);
        }
        QCOMPARE(p.controls().countLabel->text(), QStringLiteral("共有消费记录：%1条").arg(cards.size()));
    }

    // A start after the end is refused with a box. The grid (heading, one record, totals, so 3
    // rows) and the labels stay as they were when loaded.
    void startAfterEndIsRefused() {
        BackOfficeFixture f;
        QVERIFY(f.addConsumption("A1001", "2010-01-05", 10.5));
        BackOfficeWindow* w = f.openBackOffice();
        form(w)->高级选择夹1->setCurrentIndex(1);
        StatisticsPage& p = *w->statisticsPage(Page::ConsumptionPage);
        const QStringList before = labelTexts(p);
        setRange(p, QDate(2010, 1, 6), QDate(2010, 1, 5));
        p.controls().query->click();
        QCOMPARE(f.boxes.texts(), QStringList{"查询的结束时间不能小于开始查询时间！"});
        QCOMPARE(f.boxes.lastTitle(), QStringLiteral("查询记录"));
        QCOMPARE(p.controls().grid->rowCount(), 3);
        QCOMPARE(labelTexts(p), before);
    }

    // Each page titles its no-data box with its own query name.
    void emptyRangeKeepsThePage_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("title");
        QTest::newRow("consumption") << int(Page::ConsumptionPage) << "消费查询";
        QTest::newRow("exchange") << int(Page::ExchangePage) << "兑换查询";
        QTest::newRow("recharge") << int(Page::RechargePage) << "充值查询";
    }
    // A range with no records keeps the full table and its labels instead of showing an empty
    // result.
    void emptyRangeKeepsThePage() {
        QFETCH(int, page);
        QFETCH(QString, title);
        BackOfficeFixture f;
        addTwoDays(f, Page(page));
        BackOfficeWindow* w = f.openBackOffice();
        form(w)->高级选择夹1->setCurrentIndex(page);
        StatisticsPage& p = *w->statisticsPage(Page(page));
        const QStringList before = labelTexts(p);
        // 7 January to 1 February lies after both records.
        setRange(p, QDate(2010, 1, 7), QDate(2010, 2, 1));
        p.controls().query->click();
        QCOMPARE(f.boxes.texts(), QStringList{"没有查询到相关数据！请核对后重新查询"});
        QCOMPARE(f.boxes.lastTitle(), title);
        QCOMPARE(f.boxes.boxes().last().icon, MsgIcon::Information);
        QCOMPARE(p.controls().grid->rowCount(), 4);
        QCOMPARE(labelTexts(p), before);
    }

    // Tab 3 is the recharge page. With no records the grid holds the heading and a totals row of
    // zeros: money is 0.00 in the grid but 0元 in the label.
    void emptyTableShowsZeroTotals() {
        BackOfficeFixture f;
        BackOfficeWindow* w = f.openBackOffice();
        form(w)->高级选择夹1->setCurrentIndex(3);
        const GridControl& g = *form(w)->高级表格统计充值记录;
        QCOMPARE(g.rowCount(), 2);
        QCOMPARE(BackOfficeFixture::rowTexts(g, 1), QStringList({"统计：", "", "", "", "", "0.00", "0"}));
        QCOMPARE(labelTexts(*w->statisticsPage(Page::RechargePage)),
                 QStringList({"共有充值记录：0条", "共计充值金额：0元", "共计充值次数：0次"}));
        QVERIFY(f.boxes.texts().isEmpty());
    }

    void printPreviewHoldsTitleAndRows_data() { pages_data(); }
    void printPreviewHoldsTitleAndRows() {
        QFETCH(int, page);
        BackOfficeFixture f;
        addTwoDays(f, Page(page));
        BackOfficeWindow* w = f.openBackOffice();
        form(w)->高级选择夹1->setCurrentIndex(page);
        StatisticsPage& p = *w->statisticsPage(Page(page));
        bool previewed = false;
        // The preview is closed as soon as it appears, so the test does not stay on it.
        whenShown<GridPrintPreviewDialog>([&](GridPrintPreviewDialog* preview) {
            previewed = true;
            preview->close();
        });
        p.controls().print->click();
        QVERIFY(previewed);
        const GridControl& g = *p.controls().grid;
        QCOMPARE(g.printTitle(), p.description().title);
        QCOMPARE(g.printFontName(), QStringLiteral("宋体"));

        QTemporaryDir dir;
        // Whitespace is removed from the printed text and from each expected word, so only the
        // characters and their order are compared.
        const QString text =
            BackOfficeFixture::printed(g, dir.path()).all().remove(QRegularExpression("\\s"));
        QStringList words{p.description().title, "统计："};
        // Takes the card column and columns 3 and 4 of every row, heading and totals included; the
        // empty cells of the totals row match any text.
        for (int r = 0; r < g.rowCount(); ++r)
            for (int c : {cardColumn(Page(page)), 3, 4})
                words << g.cellText(r, c);
        for (const QString& word : words)
            QVERIFY2(text.contains(QString(word).remove(' ')), qPrintable(word + " missing in: " + text));
    }

    void exportUsesThePageName_data() { pages_data(); }
    // The proposed name is the page's title plus .xls. The message uses the same prefix and the
    // 数据保存 title on every page.
    void exportUsesThePageName() {
        QFETCH(int, page);
        BackOfficeFixture f;
        addTwoDays(f, Page(page));
        BackOfficeWindow* w = f.openBackOffice();
        form(w)->高级选择夹1->setCurrentIndex(page);
        StatisticsPage& p = *w->statisticsPage(Page(page));
        QTemporaryDir dir;
        f.dialogs.nextPath = dir.filePath("page.xls");
        p.controls().exportButton->click();
        QCOMPARE(f.dialogs.lastProposed, p.description().title + ".xls");
        QCOMPARE(f.boxes.texts(), QStringList{"会员信息成功保存到：\n" + f.dialogs.nextPath});
        QCOMPARE(f.boxes.lastTitle(), QStringLiteral("数据保存"));
        const XlsReadBack back(f.dialogs.nextPath);
        QVERIFY2(back.ok(), qPrintable(back.error()));
        QCOMPARE(back.rowCount(), 4);
        QCOMPARE(back.text("A4"), QStringLiteral("统计："));
        QCOMPARE(back.type("A2"), QStringLiteral("number"));
        // excelColumnName takes a 1-based column, so grid column c becomes c+1: the recharge card
        // column 2 is C and column 1 on the other pages is B. Row 3 is the second record after the
        // heading.
        QCOMPARE(back.text(excelColumnName(cardColumn(Page(page)) + 1) + "3"), QStringLiteral("A1002"));
    }
};

QTEST_MAIN(TestStatistics)
#include "tst_statistics.moc"
