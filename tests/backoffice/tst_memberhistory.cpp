// One member's history, opened from the back office's member grid.
#include "accessiblegrid.h"
#include "backoffice/memberhistorywindow.h"
#include "backofficefixture.h"
#include "form.h"
#include "ui_backofficewindow.h"
#include "ui_memberhistorywindow.h"
#include "uidriver.h"
#include "xlsreadback.h"

#include "platform/ui/gridpreviewdialog.h"
#include <QTest>

namespace {

using Rows = QList<QStringList>;

// The rows under the details block, as shown.
Rows recordRows(const GridControl& g) {
    Rows rows;
    // Rows 0 to 7 are the eight details rows that detailsBlock checks, so the records always begin
    // at row 8 with the first part's header.
    for (int r = 8; r < g.rowCount(); ++r)
        rows << BackOfficeFixture::rowTexts(g, r);
    return rows;
}

// The first two labels are always read as text, and the last two read as "(hidden)" when hidden.
// The list keeps four entries in a fixed order, so the count card case can show its exchange
// labels hidden.
QStringList labels(const MemberHistoryWindow& w) {
    QStringList texts{form(w)->透明标签记录消费量->text(), form(w)->透明标签记录消费金额->text()};
    for (QLabel* l : {form(w)->透明标签记录兑换量, form(w)->透明标签记录兑换积分})
        texts << (l->isHidden() ? QStringLiteral("(hidden)") : l->text());
    return texts;
}

// The history of the member grid's row, as a double click opens it.
std::unique_ptr<MemberHistoryWindow> historyOf(BackOfficeWindow* office, int row) {
    // The window is given the grid itself, not a card number, so the current cell set here must
    // point at the wanted row before the window is built.
    GridControl* grid = form(office)->高级表格会员数据;
    grid->setCurrentCell(row, 2);
    return std::make_unique<MemberHistoryWindow>(*grid, office);
}

// Once records are loaded, the wording changes as well as gaining a count. For example, the second
// label becomes "当前共计消费金额：10元". A label that still reads like this list was never rewritten.
const QStringList initialLabels{"当前共有消费记录：", "当前消费金额共计：", "当前共有兑换记录：",
                                "当前兑换积分共计："};

} // namespace

class TestMemberHistory : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Checks the eight-row details block for a member with a balance, points and a remark but no
    // records: its texts, column widths, merged ranges and the still-empty record parts.
    void detailsBlock() {
        BackOfficeFixture f;
        QVERIFY(f.ok);
        // The name, sex, birthday, dates, phone and ID in the expected rows are not set here, so
        // they come from officeMember's defaults.
        TestMember m = officeMember("JF100");
        // A balance of 10.5 is shown with two decimals, as "10.50".
        m.balance = 10.5;
        m.points = 120;
        m.remark = "老顾客";
        QVERIFY(f.addMember(m));
        // Row 0 of the member grid is its header, so the first member is at row 1.
        const auto w = historyOf(f.openBackOffice(), 1);
        QCOMPARE(w->windowTitle(), QStringLiteral("会员详细信息"));
        const GridControl& g = *form(w)->高级表格单个会员信息;
        // The three widths add up to 688.
        QCOMPARE(g.columnCount(), 3);
        QCOMPARE(g.columnWidth(0), 150);
        QCOMPARE(g.columnWidth(1), 170);
        QCOMPARE(g.columnWidth(2), 368);
        const Rows block{
            {"会员详细记录信息表", "", ""},
            {"卡类型：积分卡", "卡号：JF100", ""},
            {"姓名：张三", "性别：男", "生日：5月1日"},
            {"开卡时间：2009年3月2日", "到期时间：无限期使用", "最后消费时间：此卡尚未消费"},
            {"积分：120", "可用金额：10.50", "可用次数：0"},
            {"联系电话：13800138000", "", "证件号码：350200198001010011"},
            {"联系地址：厦门路1号", "", ""},
            {"备注：老顾客", "", ""},
        };
        for (int r = 0; r < 8; ++r)
            QCOMPARE(BackOfficeFixture::rowTexts(g, r), block[r]);
        QCOMPARE(g.cell(0, 0).style, CellStyle::Title);
        // Each range is first row, first column, last row, last column, matching the empty cells
        // above. {0,0,0,2} is the title over all three columns, {1,1,1,2} is the card number over
        // columns 1 and 2, and {5,0,5,1} is the phone over columns 0 and 1.
        const std::vector<CellRange> merges{
            {0, 0, 0, 2}, {1, 1, 1, 2}, {5, 0, 5, 1}, {6, 0, 6, 2}, {7, 0, 7, 2}};
        QCOMPARE(g.merges(), merges);
        QCOMPARE(form(w)->透明标签记录卡号->text(), QStringLiteral("JF100"));
        // Without any record: the two headers only, the labels as they were.
        QCOMPARE(recordRows(g),
                 Rows({{"消费时间", "消费金额", "消费商品"}, {"兑换时间", "兑换积分", "兑换礼品"}}));
        QCOMPARE(labels(*w), initialLabels);
        // Opening the window raises no message box.
        QVERIFY(f.boxes.texts().isEmpty());
    }

    // A screen reader finds the history a table, its merged lines one cell each.
    void historyReadsAsATable() {
        AccessibleEvents events;
        BackOfficeFixture f;
        QVERIFY(f.ok);
        QVERIFY(f.addMember(officeMember("JF100")));
        QVERIFY(f.addConsumption("JF100", "2010-01-05", 10.5, 1, "洗车"));
        const auto w = historyOf(f.openBackOffice(), 1);
        GridControl& g = *form(w)->高级表格单个会员信息;
        QAccessibleTableInterface* table = QAccessible::queryAccessibleInterface(&g)->tableInterface();
        // Asking for column 2 of the merged title row must give the same cell interface as column
        // 0.
        QAccessibleInterface* title = table->cellAt(0, 2);
        QCOMPARE(title, table->cellAt(0, 0));
        QCOMPARE(title->text(QAccessible::Name), QStringLiteral("会员详细记录信息表"));
        // The title reports a column extent of 3, which is the width of its merge.
        QCOMPARE(title->tableCellInterface()->columnExtent(), 3);
        // Column 2 of row 1 lands on the card number, whose merge starts at column 1.
        QCOMPARE(table->cellAt(1, 2)->text(QAccessible::Name), QStringLiteral("卡号：JF100"));
        checkGridReadable(g, events);
    }

    void records_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("consumed");
        QTest::addColumn<bool>("exchanged");
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<QStringList>("labelTexts");
        const QStringList moneyHeader{"消费时间", "消费金额", "消费商品"};
        const QStringList exchangeHeader{"兑换时间", "兑换积分", "兑换礼品"};
        // The record amounts show two decimals. The totals drop them: 7.50 and 2.50 give "10元",
        // and 30 and 20 give "50分".
        const Rows moneyRows{
            {"2010年1月4日", "7.50", "洗车"}, {"2010年1月6日", "2.50", "打蜡"}, {"消费合计：", "10元", ""}};
        const Rows exchangeRows{
            {"2010年1月5日", "30.00", "雨伞"}, {"2010年1月6日", "20.00", "杯子"}, {"兑换合计：", "50分", ""}};
        QTest::newRow("points card, both parts")
            << "积分卡" << true << true
            << (Rows{moneyHeader} + moneyRows + Rows{exchangeHeader} + exchangeRows)
            << QStringList{"当前共有消费记录：2条", "当前共计消费金额：10元", "当前共有兑换记录：2条",
                           "当前共计兑换积分：50分"};
        // With no exchanges, the exchange header still appears and the two exchange labels keep
        // their initial text.
        QTest::newRow("stored-value card, consumption only")
            << "消费卡" << true << false << (Rows{moneyHeader} + moneyRows + Rows{exchangeHeader})
            << QStringList{"当前共有消费记录：2条", "当前共计消费金额：10元", "当前共有兑换记录：",
                           "当前兑换积分共计："};
        // Exchanges are listed even with no consumptions. The consumption header stays, and its
        // labels stay as they were.
        QTest::newRow("exchanges outlive undone consumptions")
            << "积分卡" << false << true << (Rows{moneyHeader} + Rows{exchangeHeader} + exchangeRows)
            << QStringList{"当前共有消费记录：", "当前消费金额共计：", "当前共有兑换记录：2条",
                           "当前共计兑换积分：50分"};
        // A count card heads its second column differently and lists uses, 2 and 3, for a total of
        // "5次". It gets no exchange part and its exchange labels are hidden, even though exchanges
        // are stored for it.
        QTest::newRow("count card: uses, no exchange part")
            << "次数卡" << true << true
            << Rows{{"消费时间", "消费次数", "消费商品"},
                    {"2010年1月4日", "2.00", "洗车"},
                    {"2010年1月6日", "3.00", "打蜡"},
                    {"消费合计：", "5次", ""}}
            << QStringList{"当前共有消费记录：2条", "当前共计消费次数：5次", "(hidden)", "(hidden)"};
    }
    void records() {
        QFETCH(QString, type);
        QFETCH(bool, consumed);
        QFETCH(bool, exchanged);
        QFETCH(Rows, rows);
        QFETCH(QStringList, labelTexts);
        BackOfficeFixture f;
        QVERIFY(f.ok);
        TestMember m = officeMember("100");
        m.type = type;
        QVERIFY(f.addMember(m));
        // A count card stores its records as uses with a zero amount. Other cards store amounts
        // with zero uses.
        const bool countCard = type == QStringLiteral("次数卡");
        if (consumed) {
            QVERIFY(f.addConsumption("100", "2010-01-04", countCard ? 0 : 7.5, countCard ? 2 : 0, "洗车"));
            QVERIFY(f.addConsumption("100", "2010-01-06", countCard ? 0 : 2.5, countCard ? 3 : 0, "打蜡"));
        }
        if (exchanged) {
            QVERIFY(f.addExchange("100", "2010-01-05", 30, "雨伞"));
            QVERIFY(f.addExchange("100", "2010-01-06", 20, "杯子"));
        }
        // A card whose number begins with this one brings in nothing.
        QVERIFY(f.addConsumption("1001", "2010-01-05", 99, 99, "别的卡"));
        QVERIFY(f.addExchange("1001", "2010-01-05", 99, "别的礼品"));

        const auto w = historyOf(f.openBackOffice(), 1);
        const GridControl& g = *form(w)->高级表格单个会员信息;
        QCOMPARE(recordRows(g), rows);
        QCOMPARE(labels(*w), labelTexts);
        if (consumed)
            QVERIFY(g.cell(9, 1).isNumber); // the export writes the amounts as numbers
    }

    // Up and down through the merged cells of the details block keep the
    // column they came by, as a table view's keys do.
    void keysKeepTheirColumnThroughTheBlock_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QList<int>>("rows"); // the current cell after each key
        QTest::addColumn<QList<int>>("columns");
        // From the birthday at (2,2), Up lands on the card number merge, which starts at column 1.
        // Down then returns to column 2, the column the keys came by.
        QTest::newRow("up into the card number, down again")
            << 2 << 2 << QList<int>{Qt::Key_Up, Qt::Key_Down} << QList<int>{1, 2} << QList<int>{1, 2};
        // Rows 5 to 7 are merges that cover column 1 and start at column 0, so the current column
        // reads 0. Row 8 is unmerged, so column 1 comes back.
        QTest::newRow("down through the merged rows")
            << 4 << 1 << QList<int>(5, Qt::Key_Down) << QList<int>{5, 6, 7, 8, 9}
            << QList<int>{0, 0, 0, 1, 1};
        // Going up from (9,2), rows 7 and 6 report column 0 because their merges span all three
        // columns. Row 5's merge ends at column 1, so column 2 is kept there.
        QTest::newRow("and up again")
            << 9 << 2 << QList<int>(5, Qt::Key_Up) << QList<int>{8, 7, 6, 5, 4} << QList<int>{2, 0, 0, 2, 2};
    }
    void keysKeepTheirColumnThroughTheBlock() {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QList<int>, keys);
        QFETCH(QList<int>, rows);
        QFETCH(QList<int>, columns);
        BackOfficeFixture f;
        QVERIFY(f.ok);
        QVERIFY(f.addMember(officeMember("JF100")));
        const auto w = historyOf(f.openBackOffice(), 1);
        // The window is shown and exposed first, so the key clicks reach a visible grid.
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        GridControl* g = form(w)->高级表格单个会员信息;
        g->setCurrentCell(row, column);
        for (int i = 0; i < keys.size(); ++i) {
            QTest::keyClick(g, Qt::Key(keys[i]));
            QCOMPARE(QPoint(g->currentColumn(), g->currentRow()), QPoint(columns[i], rows[i]));
        }
    }

    // A restored or hand-edited database keys its records with any integer:
    // each row is its own record of this card, whatever its key and
    // whatever keys the other table and the other card hold.
    void recordsUnderAnyKey() {
        BackOfficeFixture f;
        QVERIFY(f.ok);
        QVERIFY(f.addMember(officeMember("JF1")));
        // 2 to the power of 40, a key beyond the 32-bit range.
        constexpr qint64 far = qint64(1) << 40;
        const auto consumption = [&](qint64 key, const QString& card, const QString& day, double amount,
                                     const QString& goods) {
            // The row is stored and then given the wanted key. The lambda fails if the insert
            // returns 0 or the rekeying fails.
            const qint64 id =
                storeConsumption(*f.db(), {.card = card, .day = day, .amount = amount, .goods = goods});
            return id != 0 && rekeyRow(*f.db(), "xiaofeijilu", id, key);
        };
        const auto exchange = [&](qint64 key, const QString& card, const QString& day, double points,
                                  const QString& gift) {
            const qint64 id =
                storeExchange(*f.db(), {.card = card, .day = day, .points = points, .gift = gift});
            return id != 0 && rekeyRow(*f.db(), "duihuanjilu", id, key);
        };
        // Stored in another order than the keys'.
        QVERIFY(consumption(far, "JF1", "2010-01-03", 4, "丙"));
        QVERIFY(consumption(-3, "JF1", "2010-01-01", 1.25, "甲"));
        QVERIFY(consumption(2, "JF1", "2010-01-02", 2.5, "乙"));
        QVERIFY(exchange(2, "JF1", "2010-02-02", 20, "杯子"));
        QVERIFY(exchange(-3, "JF1", "2010-02-01", 10, "雨伞"));
        QVERIFY(exchange(far, "JF1", "2010-02-03", 40, "水壶"));
        // Another card's records under the keys negated, and zero.
        for (const qint64 key : {qint64(3), qint64(-2), qint64(0), -far}) {
            QVERIFY(consumption(key, "JF2", "2011-01-01", 99, "别的卡"));
            QVERIFY(exchange(key, "JF2", "2011-01-01", 99, "别的礼品"));
        }

        const auto w = historyOf(f.openBackOffice(), 1);
        const GridControl& g = *form(w)->高级表格单个会员信息;
        // The totals are 1.25 + 2.5 + 4 = 7.75 and 10 + 20 + 40 = 70.
        QCOMPARE(recordRows(g), Rows({{"消费时间", "消费金额", "消费商品"},
                                      {"2010年1月1日", "1.25", "甲"},
                                      {"2010年1月2日", "2.50", "乙"},
                                      {"2010年1月3日", "4.00", "丙"},
                                      {"消费合计：", "7.75元", ""},
                                      {"兑换时间", "兑换积分", "兑换礼品"},
                                      {"2010年2月1日", "10.00", "雨伞"},
                                      {"2010年2月2日", "20.00", "杯子"},
                                      {"2010年2月3日", "40.00", "水壶"},
                                      {"兑换合计：", "70分", ""}}));
        QCOMPARE(labels(*w), QStringList({"当前共有消费记录：3条", "当前共计消费金额：7.75元",
                                          "当前共有兑换记录：3条", "当前共计兑换积分：70分"}));
    }

    // A part's total is its amounts added to the cent, however many there
    // are, not the binary remainder of their sum.
    void totalsToTheCent_data() {
        QTest::addColumn<QList<double>>("amounts");
        QTest::addColumn<int>("times"); // the amounts stored this often
        QTest::addColumn<QString>("total");
        // In doubles, 1.1 + 2.2 - 3.3 is not exactly zero, yet the total must read "0".
        QTest::newRow("remainder of tenths") << QList<double>{1.1, 2.2, -3.3} << 1 << "0";
        // Two 0.004s make 0.008, and the total must show 0.01.
        QTest::newRow("below a cent") << QList<double>{0.004, 0.004} << 1 << "0.01";
        // Three thousand additions of 0.1 drift in binary, yet the total must come to exactly 300.
        QTest::newRow("many tenths") << QList<double>{0.1} << 3000 << "300";
    }
    void totalsToTheCent() {
        QFETCH(QList<double>, amounts);
        QFETCH(int, times);
        QFETCH(QString, total);
        BackOfficeFixture f;
        QVERIFY(f.ok);
        QVERIFY(f.addMember(officeMember("JF9")));
        {
            // All inserts share one transaction, committed at the end of this block before the
            // window opens.
            DbTransaction fill(f.db());
            for (int i = 0; i < times; ++i)
                for (double amount : amounts) {
                    QVERIFY(f.addConsumption("JF9", "2010-01-05", amount));
                    QVERIFY(f.addExchange("JF9", "2010-01-05", amount, "雨伞"));
                }
            QVERIFY(fill.commit());
        }
        const auto w = historyOf(f.openBackOffice(), 1);
        const GridControl& g = *form(w)->高级表格单个会员信息;
        // Each amount becomes one consumption and one exchange, so both parts hold this many
        // records.
        const int records = int(amounts.size()) * times;
        // The row count is eight details rows, then a header, the records and a total for each
        // part. For 3000 records that gives 6012 rows.
        QCOMPARE(g.rowCount(), 8 + 1 + records + 1 + 1 + records + 1);
        // The consumption records occupy rows 9 to 8 + records, so the total follows at 9 +
        // records. For the three-tenths case that is row 12.
        QCOMPARE(BackOfficeFixture::rowTexts(g, 9 + records), QStringList({"消费合计：", total + "元", ""}));
        QCOMPARE(BackOfficeFixture::rowTexts(g, g.rowCount() - 1),
                 QStringList({"兑换合计：", total + "分", ""}));
        QCOMPARE(labels(*w), QStringList({"当前共有消费记录：" + QString::number(records) + "条",
                                          "当前共计消费金额：" + total + "元",
                                          "当前共有兑换记录：" + QString::number(records) + "条",
                                          "当前共计兑换积分：" + total + "分"}));
    }

    // The totals row has no card number: its texts in the block, no records.
    void totalsRowOpensWithoutRecords() {
        BackOfficeFixture f;
        // Both the member and the consumption have an empty card number, and the grid's last row
        // is the totals row.
        QVERIFY(f.addMember(officeMember("")));
        QVERIFY(f.addConsumption("", "2010-01-05", 5));
        BackOfficeWindow* office = f.openBackOffice();
        // The last row of the member grid has no card number, so it shows only the bare labels of
        // the block. The empty-card consumption stored above must not appear.
        const auto w = historyOf(office, form(office)->高级表格会员数据->rowCount() - 1);
        const GridControl& g = *form(w)->高级表格单个会员信息;
        QCOMPARE(g.cellText(1, 0), QStringLiteral("卡类型："));
        // Points on the totals row read 0.
        QCOMPARE(g.cellText(4, 0), QStringLiteral("积分：0"));
        QCOMPARE(recordRows(g),
                 Rows({{"消费时间", "消费金额", "消费商品"}, {"兑换时间", "兑换积分", "兑换礼品"}}));
        QCOMPARE(labels(*w), initialLabels);
    }

    void activationOpensItModally() {
        BackOfficeFixture f;
        TestMember m = officeMember("JF7");
        QVERIFY(f.addMember(m));
        QVERIFY(f.addConsumption("JF7", "2010-01-05", 4));
        BackOfficeWindow* office = f.openBackOffice();
        GridControl* grid = form(office)->高级表格会员数据;
        int shown = 0;
        QString card;
        bool modal = false;
        // Each call arms a handler for the next history window shown. The handler records the card
        // and modality, then closes the window.
        const auto watch = [&](int timeout) {
            whenShown<MemberHistoryWindow>(
                [&](MemberHistoryWindow* w) {
                    ++shown;
                    card = form(w)->透明标签记录卡号->text();
                    modal = w->isModal();
                    w->close();
                },
                timeout);
        };
        watch(5000);
        grid->setCurrentCell(1, 5);
        // The window opens modally while the signal is being emitted, and the handler closes it.
        // So by the time the emit returns, shown is already 1.
        Q_EMIT grid->cellActivated(1, 5);
        QCOMPARE(shown, 1);
        QCOMPARE(card, QStringLiteral("JF7"));
        QVERIFY(modal);

        // The header row is no member.
        watch(300);
        grid->setCurrentCell(0, 2);
        Q_EMIT grid->cellActivated(0, 2);
        QTest::qWait(400);
        QCOMPARE(shown, 1);
    }

    void printAndExport() {
        BackOfficeFixture f;
        QVERIFY(f.addMember(officeMember("JF5")));
        QVERIFY(f.addConsumption("JF5", "2010-01-05", 12.5, 0, "洗车"));
        const auto w = historyOf(f.openBackOffice(), 1);

        bool previewed = false;
        // The handler closes the preview, which lets the click below return.
        whenShown<GridPrintPreviewDialog>([&](GridPrintPreviewDialog* preview) {
            previewed = true;
            preview->close();
        });
        form(w)->按钮打印详情->click();
        QVERIFY(previewed);
        QCOMPARE(form(w)->高级表格单个会员信息->printTitle(), QString()); // no title of its own

        QTemporaryDir dir;
        const QString path = dir.filePath("history.xls");
        // The save dialog answers with this path.
        f.dialogs.nextPath = path;
        form(w)->按钮导出单个会员数据->click();
        // The proposed file name is the title text plus ".xls".
        QCOMPARE(f.dialogs.lastProposed, QStringLiteral("会员详细记录信息表.xls"));
        QCOMPARE(f.boxes.texts(), QStringList{"会员信息成功保存到：\n" + path});
        QCOMPARE(f.boxes.lastTitle(), QStringLiteral("数据保存"));
        const XlsReadBack back(path);
        QVERIFY2(back.ok(), qPrintable(back.error()));
        // There are 12 rows: eight details rows, then a header, one record, a total and the
        // exchange header.
        QCOMPARE(back.rowCount(), 12);
        QCOMPARE(back.text("A1"), QStringLiteral("会员详细记录信息表"));
        // Cell B5 is row 4, column 1, the available balance, which defaults to zero here.
        QCOMPARE(back.text("B5"), QStringLiteral("可用金额：0.00"));
        // B10 is the one consumption amount. It is written as a number, 12.5, while its total in
        // B11 is text.
        QCOMPARE(back.type("B10"), QStringLiteral("number"));
        QCOMPARE(back.number("B10"), 12.5);
        QCOMPARE(back.text("B11"), QStringLiteral("12.5元"));
    }
};

// Creates the test application and runs each private slot, including once per data row for the
// data-driven tests.
QTEST_MAIN(TestMemberHistory)
#include "tst_memberhistory.moc"
