// The purchase and return query windows: listings by supplier and by date
// range, the "统计" row and labels, 返回, export.
#include "form.h"
#include "ledger/purchasequerywindow.h"
#include "ledger/returnquerywindow.h"
#include "ui_purchasequerywindow.h"
#include "ui_returnquerywindow.h"
// after the form classes
#include "ledgerfixture.h"
#include "xlsreadback.h"

#include <QCheckBox>
#include <QLabel>
#include <QTemporaryDir>

// Drives the two query windows through their form widgets. The fixture is rebuilt for each test in
// init and dropped in cleanup, so every test starts on an empty database.
class TestLedgerQueries : public QObject {
    Q_OBJECT

    std::unique_ptr<LedgerFixture> f;

    // 张三商行 (zssh) bought 100 on 1-3, 250.5 on 1-5, 49.5 on 1-7; 李四粮油 (lsly) 70 on 1-5.
    void addPurchases() {
        // The default supplier and purchase fields give 张三商行 and the goods 大米, as the listings
        // below expect.
        QVERIFY(f->addSupplier({}));
        QVERIFY(f->addSupplierWith("李四粮油", "lsly", 0, 0, 0, 0));
        // 张三商行's three purchases total 100+250.5+49.5=400. Their days 1-3, 1-5 and 1-7 let the
        // date ranges include or leave out each one.
        QVERIFY(f->addPurchase({.voucher = "A1", .amount = 100, .day = "2010-01-03"}));
        QVERIFY(f->addPurchase({.supplier = "李四粮油", .voucher = "B1", .amount = 70, .day = "2010-01-05"}));
        QVERIFY(f->addPurchase({.voucher = "A2", .amount = 250.5, .day = "2010-01-05"}));
        QVERIFY(f->addPurchase({.voucher = "A3", .goods = "面粉", .amount = 49.5, .day = "2010-01-07"}));
    }
    // The record-count label, then the amount label.
    static QStringList labels(PurchaseQueryWindow& w) {
        return {form(w)->透明标签共有进货记录->text(), form(w)->透明标签共有进货金额->text()};
    }
    // Sets both bounds only; no check box is ticked and no query runs.
    static void range(PurchaseQueryWindow& w, const QDate& from, const QDate& to) {
        form(w)->日期框查询进货开始时间->setDate(from);
        form(w)->日期框查询进货结束时间->setDate(to);
    }

private Q_SLOTS:
    // QVERIFY ends the test at once when the program directory or the desk failed to open.
    void init() {
        f = std::make_unique<LedgerFixture>();
        QVERIFY(f->ok);
    }
    // Destroying the fixture deletes any open ledger window and closes the desk before the next
    // test.
    void cleanup() { f.reset(); }

    void opensReset() {
        addPurchases();
        PurchaseQueryWindow w;
        QCOMPARE(w.windowTitle(), QStringLiteral("进货查询窗口"));
        QCOMPARE(w.size(), QSize(600, 450));
        const GridControl& g = *form(w)->高级表格进货查询;
        // A fresh window shows only the header row and an empty 统计 row.
        QCOMPARE(g.rowCount(), 2);
        QCOMPARE(LedgerFixture::rowTexts(g, 0),
                 (QStringList{"编号", "供货商名称", "进货单据号", "进货金额", "进货时间", "进货商品"}));
        QCOMPARE(LedgerFixture::rowTexts(g, 1), (QStringList{"统计", "", "", "", "", ""}));
        QCOMPARE(labels(w), (QStringList{"当前共有进货记录：", "当前共计进货金额："}));
        // Two entries, the two stored suppliers, with none picked yet.
        QCOMPARE(form(w)->组合框进货供货商->count(), 2);
        QVERIFY(form(w)->组合框进货供货商->currentText().isEmpty());
        QVERIFY(form(w)->透明标签记录进货供货商信息->text().isEmpty());
        QVERIFY(!form(w)->选择框时间段查询总进货量->isChecked());
        // The start box opens on the fixture clock's day, 2010-01-07.
        QCOMPARE(form(w)->日期框查询进货开始时间->date(), QDate(2010, 1, 7));
    }

    void pickListsEveryPurchaseOfTheSupplier() {
        addPurchases();
        PurchaseQueryWindow w;
        LedgerFixture::pick(form(w)->组合框进货供货商, "张三商行");
        const GridControl& g = *form(w)->高级表格进货查询;
        // The header, three purchases and 统计 make 5 rows. The grid shows 400.00, while the label
        // shows 400元 without decimals.
        QCOMPARE(g.rowCount(), 5);
        QCOMPARE(LedgerFixture::rowTexts(g, 1),
                 (QStringList{"1", "张三商行", "A1", "100.00", "2010年1月3日", "大米"}));
        QCOMPARE(LedgerFixture::rowTexts(g, 4), (QStringList{"统计", "", "", "400.00", "", ""}));
        QCOMPARE(labels(w), (QStringList{"当前共有进货记录：3条", "当前共计进货金额：400元"}));
        QCOMPARE(form(w)->透明标签记录进货供货商信息->text(), QStringLiteral("张三商行"));

        // 返回: reset, supplier gone, the labels kept.
        form(w)->按钮查询返回->click();
        // 返回 clears the grid back to two rows but keeps the last counts in the labels.
        QCOMPARE(g.rowCount(), 2);
        QVERIFY(form(w)->组合框进货供货商->currentText().isEmpty());
        QVERIFY(form(w)->透明标签记录进货供货商信息->text().isEmpty());
        QCOMPARE(labels(w), (QStringList{"当前共有进货记录：3条", "当前共计进货金额：400元"}));

        // A supplier without purchases: the 统计 row with 0.
        QVERIFY(f->addSupplierWith("王五商号", "wwsh", 0, 0, 0, 0));
        // A new window built after 王五商号 was stored, picked with no purchases.
        PurchaseQueryWindow again;
        LedgerFixture::pick(form(again)->组合框进货供货商, "王五商号");
        // The header and 统计 rows only, with the sum shown as 0.00.
        QCOMPARE(form(again)->高级表格进货查询->rowCount(), 2);
        QCOMPARE(form(again)->高级表格进货查询->cellText(1, 3), QStringLiteral("0.00"));
        QCOMPARE(labels(again), (QStringList{"当前共有进货记录：0条", "当前共计进货金额：0元"}));
    }

    void typedInitialsTakeThePrefix() {
        addPurchases();
        PurchaseQueryWindow w;
        SupplierCombo* combo = form(w)->组合框进货供货商;
        // Upper-case "LS" matches the mnemonic lsly, so 李四粮油 is taken and its one purchase listed:
        // 3 rows and no message.
        LedgerFixture::type(combo, "LS");
        QCOMPARE(form(w)->透明标签记录进货供货商信息->text(), QStringLiteral("李四粮油"));
        QCOMPARE(form(w)->高级表格进货查询->rowCount(), 3);
        QVERIFY(f->boxes.texts().isEmpty());
        // "sh" is inside 张三商行's mnemonic, not at its start.
        combo->setTypedText(QString());
        // "s" starts neither zssh nor lsly, so a message box appears, the label empties and the
        // last listing stays.
        LedgerFixture::type(combo, "s");
        QCOMPARE(f->boxes.texts(), QStringList{"没有查到相对应的数据！请核对后重新查询"});
        QCOMPARE(f->boxes.lastTitle(), QStringLiteral("供货商名称查询"));
        QVERIFY(form(w)->透明标签记录进货供货商信息->text().isEmpty());
        QCOMPARE(form(w)->高级表格进货查询->rowCount(), 3);
    }

    void dateRanges() {
        addPurchases();
        PurchaseQueryWindow w;
        const GridControl& g = *form(w)->高级表格进货查询;
        // Neither box ticked: nothing.
        range(w, QDate(2010, 1, 5), QDate(2010, 1, 7));
        // With neither range box ticked, confirming lists nothing and shows no message.
        form(w)->按钮确定查询->click();
        QCOMPARE(g.rowCount(), 2);
        QVERIFY(f->boxes.texts().isEmpty());

        // All suppliers: both bounds included, the combo's text emptied.
        LedgerFixture::type(form(w)->组合框进货供货商, "zs");
        form(w)->选择框时间段查询总进货量->setChecked(true);
        form(w)->按钮确定查询->click();
        // From 1-5 to 1-7 both ends are included: A2, B1 and A3 make 5 rows, and the sum is
        // 250.5+70+49.5=370.
        QCOMPARE(g.rowCount(), 5);
        // A3, the latest, is in the last data row.
        QCOMPARE(g.cellText(3, 2), QStringLiteral("A3"));
        QCOMPARE(g.cellText(4, 3), QStringLiteral("370.00"));
        // The all-suppliers query empties the combo's text, but the supplier label keeps 张三商行.
        QVERIFY(form(w)->组合框进货供货商->currentText().isEmpty());
        QCOMPARE(form(w)->透明标签记录进货供货商信息->text(), QStringLiteral("张三商行"));

        range(w, QDate(2010, 1, 7), QDate(2010, 1, 7));
        form(w)->按钮确定查询->click();
        // A one-day range 1-7 to 1-7 still finds A3: 3 rows.
        QCOMPARE(g.rowCount(), 3);

        // Nothing in the range: the message, the listing kept.
        range(w, QDate(2010, 2, 1), QDate(2010, 2, 3));
        form(w)->按钮确定查询->click();
        QCOMPARE(f->boxes.texts(), QStringList{"没有查询到相对应的进货数据！"});
        QCOMPARE(f->boxes.lastTitle(), QStringLiteral("进货查询"));
        // An empty range shows the message under the 进货查询 title and keeps the earlier listing.
        QCOMPARE(g.rowCount(), 3);

        range(w, QDate(2010, 1, 8), QDate(2010, 1, 7));
        // Clears the recorded message so the next comparison sees only the date-order error.
        f->boxes.clear();
        form(w)->按钮确定查询->click();
        QCOMPARE(f->boxes.texts(), QStringList{"查询的结束时间不能小于开始查询时间！"});
        // An end before the start is refused and the listing kept.
        QCOMPARE(g.rowCount(), 3);
    }

    // Up to the last day a date box holds: there is no day after it.
    void rangeToTheLastDay() {
        addPurchases();
        QVERIFY(f->addReturn({.amount = 120, .day = "2010-01-05"}));
        // A return on 9999-12-31, the last day the box holds, must still fall in the range.
        QVERIFY(f->addReturn({.supplier = "李四粮油", .amount = 30.5, .day = "9999-12-31"}));
        const QDate first(2000, 1, 1), last(9999, 12, 31);
        PurchaseQueryWindow buy;
        QCOMPARE(form(buy)->日期框查询进货结束时间->maximumDate(), last);
        range(buy, first, last);
        form(buy)->选择框时间段查询总进货量->setChecked(true);
        form(buy)->按钮确定查询->click();
        // All four purchases plus two rows; the sum is 400+70=470.
        QCOMPARE(form(buy)->高级表格进货查询->rowCount(), 6);
        QCOMPARE(labels(buy), (QStringList{"当前共有进货记录：4条", "当前共计进货金额：470元"}));
        ReturnQueryWindow back;
        form(back)->日期框查询退货开始时间->setDate(first);
        form(back)->日期框查询退货结束时间->setDate(last);
        form(back)->选择框时间段查询单一进货商退货量->setChecked(true);
        LedgerFixture::pick(form(back)->组合框退货供货商, "李四粮油");
        form(back)->按钮确定查询->click();
        // Only 李四粮油's return, dated on the last day, is listed, with the header and 统计.
        QCOMPARE(form(back)->高级表格退货查询->rowCount(), 3);
        QCOMPARE(form(back)->高级表格退货查询->cellText(1, 3), QStringLiteral("9999年12月31日"));
        form(back)->选择框时间段查询单一进货商退货量->setChecked(false);
        form(back)->选择框时间段查询总退货量->setChecked(true);
        form(back)->按钮确定查询->click();
        // Unticking the single box and ticking the total lists both returns: 4 rows and no
        // message.
        QCOMPARE(form(back)->高级表格退货查询->rowCount(), 4);
        QVERIFY(f->boxes.texts().isEmpty());
    }

    void oneSupplierInARange() {
        addPurchases();
        PurchaseQueryWindow w;
        const GridControl& g = *form(w)->高级表格进货查询;
        form(w)->选择框时间段查询单一进货商进货量->setChecked(true);
        range(w, QDate(2010, 1, 4), QDate(2010, 1, 7));
        form(w)->按钮确定查询->click();
        // The single-supplier query with no supplier picked asks for one.
        QCOMPARE(f->boxes.texts(), QStringList{"请选择供货商"});
        // Picked while ticked: the supplier in force only.
        LedgerFixture::pick(form(w)->组合框进货供货商, "张三商行");
        // Picking while the range box is ticked does not list anything yet.
        QCOMPARE(g.rowCount(), 2);
        form(w)->按钮确定查询->click();
        // From 1-4 to 1-7, 张三商行 has A2 and A3: 4 rows with A2 first, totalling 250.5+49.5=300.
        QCOMPARE(g.rowCount(), 4);
        QCOMPARE(g.cellText(1, 2), QStringLiteral("A2"));
        QCOMPARE(labels(w), (QStringList{"当前共有进货记录：2条", "当前共计进货金额：300元"}));
        // Both ticked: all suppliers listed, then the single query has no supplier.
        f->boxes.clear();
        form(w)->选择框时间段查询总进货量->setChecked(true);
        form(w)->按钮确定查询->click();
        // With both boxes ticked the all-suppliers listing shows, and the single query, whose
        // supplier text was emptied, asks for a supplier again.
        QCOMPARE(g.rowCount(), 5);
        QCOMPARE(f->boxes.texts(), QStringList{"请选择供货商"});
    }

    void exportOfAResetGrid() {
        addPurchases();
        PurchaseQueryWindow w;
        QTemporaryDir out;
        // The fake save dialog returns this path when the export asks for one.
        f->dialogs.nextPath = out.filePath("reset.xls");
        form(w)->按钮导出进货数据->click();
        QCOMPARE(f->dialogs.lastProposed, QStringLiteral("进货信息资料.xls"));
        QCOMPARE(f->boxes.texts(), QStringList{"进货详细资料成功保存到：\n" + f->dialogs.nextPath});
        const XlsReadBack reset(f->dialogs.nextPath);
        QVERIFY2(reset.ok(), qPrintable(reset.error()));
        // Exporting the reset grid writes only the header and the 统计 row, with 统计 in cell A2.
        QCOMPARE(reset.rowCount(), 2);
        QCOMPARE(reset.text("A2"), QStringLiteral("统计"));
    }

    void returnsListedTheSameWay() {
        QVERIFY(f->addSupplier({}));
        QVERIFY(f->addReturn({.amount = 120, .day = "2010-01-05"}));
        QVERIFY(f->addReturn({.amount = 30.5, .day = "2010-01-06", .goods = "面粉"}));
        // 张三商号 differs from 张三商行, so this return stays out of 张三商行's listing.
        QVERIFY(f->addReturn({.supplier = "张三商号", .amount = 9, .day = "2010-01-06"}));
        ReturnQueryWindow w;
        QCOMPARE(w.windowTitle(), QStringLiteral("退货查询窗口"));
        QCOMPARE(w.size(), QSize(600, 452));
        const GridControl& g = *form(w)->高级表格退货查询;
        QCOMPARE(LedgerFixture::rowTexts(g, 0),
                 (QStringList{"编号", "供货商名称", "退货金额", "退货时间", "退货商品"}));
        LedgerFixture::pick(form(w)->组合框退货供货商, "张三商行");
        // Two returns for 张三商行: 120+30.5=150.50 in the grid, 150.5元 in the label.
        QCOMPARE(g.rowCount(), 4);
        QCOMPARE(LedgerFixture::rowTexts(g, 2),
                 (QStringList{"2", "张三商行", "30.50", "2010年1月6日", "面粉"}));
        QCOMPARE(LedgerFixture::rowTexts(g, 3), (QStringList{"统计", "", "150.50", "", ""}));
        QCOMPARE(form(w)->透明标签共有退货记录->text(), QStringLiteral("当前共有退货记录：2条"));
        QCOMPARE(form(w)->透明标签共计退货金额->text(), QStringLiteral("当前共计退货金额：150.5元"));

        QTemporaryDir out;
        f->dialogs.nextPath = out.filePath("returns.xls");
        form(w)->按钮导出退货数据->click();
        QCOMPARE(f->boxes.texts(), QStringList{"退货信息资料成功保存到：\n" + f->dialogs.nextPath});
        const XlsReadBack sheet(f->dialogs.nextPath);
        QVERIFY2(sheet.ok(), qPrintable(sheet.error()));
        QCOMPARE(sheet.rowCount(), 4);
        QCOMPARE(sheet.columnCount(), 5);
        // The 统计 sum is read back from the sheet as a number in column C, row 4.
        QCOMPARE(sheet.number("C4"), 150.5);

        f->boxes.clear();
        form(w)->选择框时间段查询总退货量->setChecked(true);
        form(w)->日期框查询退货开始时间->setDate(QDate(2010, 1, 6));
        form(w)->按钮确定查询->click();
        // From 1-6, with the end box left as it was, every supplier's returns on 1-6 count:
        // 30.5+9=39.50.
        QCOMPARE(g.rowCount(), 4);
        QCOMPARE(g.cellText(3, 2), QStringLiteral("39.50"));
        form(w)->日期框查询退货开始时间->setDate(QDate(2010, 1, 8));
        form(w)->按钮确定查询->click();
        // A start after the end is refused under the 退货查询 title.
        QCOMPARE(f->boxes.texts(), QStringList{"查询的结束时间不能小于开始查询时间！"});
        QCOMPARE(f->boxes.lastTitle(), QStringLiteral("退货查询"));
    }
};

// A full application main, since the tests build and click real widgets.
QTEST_MAIN(TestLedgerQueries)
#include "tst_ledgerqueries.moc"
