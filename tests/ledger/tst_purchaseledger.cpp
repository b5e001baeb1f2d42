// The ledger window: the supplier grid with its totals and labels, the
// search, export and print, its menus and how it is opened.
#include "backoffice/backofficewindow.h"
#include "form.h"
#include "ledger/addsupplierwindow.h"
#include "ledger/editsupplierwindow.h"
#include "ledger/openers.h"
#include "ledger/purchasewindow.h"
#include "ui_addsupplierwindow.h"
#include "ui_backofficewindow.h"
#include "ui_editsupplierwindow.h"
#include "ui_purchaseledgerwindow.h"
#include "ui_purchasewindow.h"
// after the form classes
#include "accessiblegrid.h"
#include "dialogcatcher.h"
#include "ledgerfixture.h"
#include "uidriver.h"
#include "xlsreadback.h"

#include "platform/ui/gridpreviewdialog.h"
#include <QLabel>
#include <QTemporaryDir>

namespace {

const QStringList kHeaders{"编号",       "供货商名称", "供货商电话", "供货商地址", "供应商品",
                           "预存时间",   "预存款",     "进货总金额", "进货余款",   "进货欠款",
                           "业务员姓名", "业务员电话", "业务员手机"};

// The five label texts in a fixed order: the supplier count, then the four sums in the order the
// totals row lists them. Tests compare them as one list, or check that they are unchanged.
QStringList labels(PurchaseLedgerWindow* w) {
    return {form(w)->透明标签供货商数量->text(), form(w)->透明标签总计预存款->text(),
            form(w)->透明标签总计进货金额->text(), form(w)->透明标签总计进货余款->text(),
            form(w)->透明标签总计进货欠款->text()};
}

} // namespace

class TestPurchaseLedger : public QObject {
    Q_OBJECT

    std::unique_ptr<LedgerFixture> f;

    // 张三商行 with a prepayment, 李四粮油 without, 王五商号 half spent.
    void addThree() {
        // zhang keeps TestSupplier's defaults for every other field; the row check in
        // suppliersWithTotals shows them. Across the three suppliers the sums are 3000 + 500.5 =
        // 3500.5 and 200 + 100.25 = 300.25, with 400.25 and 200 coming from one supplier each. li
        // has no prepaidOn.
        TestSupplier zhang;
        zhang.prepayment = 3000;
        zhang.prepaidOn = "2010-01-04";
        QVERIFY(f->addSupplier(zhang));
        TestSupplier li;
        li.name = "李四粮油";
        li.mnemonic = "lsly";
        li.phone = "13900139000";
        li.total = 200;
        li.debt = 200;
        QVERIFY(f->addSupplier(li));
        TestSupplier wang;
        wang.name = "王五商号";
        wang.mnemonic = "wwsh";
        wang.prepayment = 500.5;
        wang.prepaidOn = "2009-12-01";
        wang.total = 100.25;
        wang.balance = 400.25;
        QVERIFY(f->addSupplier(wang));
    }

    // As the user closes it: the window goes at the next turn of the event loop.
    static void closeLedger() {
        // close() must accept. Sending the DeferredDelete events carries out the deletion before
        // current() is checked.
        QVERIFY(PurchaseLedgerWindow::current()->close());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!PurchaseLedgerWindow::current());
    }

private Q_SLOTS:
    void init() {
        f = std::make_unique<LedgerFixture>();
        QVERIFY(f->ok);
    }
    void cleanup() { f.reset(); }

    // With no suppliers the grid still holds the header row and the totals row. Totals cells use
    // two decimals ("0.00"), while the labels write plain numbers ("0").
    void emptyTable() {
        PurchaseLedgerWindow* w = f->openLedger();
        QCOMPARE(w->windowTitle(), QStringLiteral("进货账本"));
        QCOMPARE(w->size(), QSize(720, 450));
        const GridControl& g = *form(w)->高级表格供货商信息;
        QCOMPARE(g.rowCount(), 2);
        QCOMPARE(LedgerFixture::rowTexts(g, 0), kHeaders);
        QCOMPARE(g.cellText(1, 0), QStringLiteral(" 统计"));
        QCOMPARE(g.cellText(1, 6), QStringLiteral("0.00"));
        QCOMPARE(labels(w), (QStringList{"共有供货商：0名", "总计预存款金额：0元", "总计进货金额：0元",
                                         "总计进货余款金额：0元", "总计欠款金额：0元"}));
        QCOMPARE(g.columnWidth(0), 50);
        QCOMPARE(g.columnWidth(12), 120);
    }

    // Rows 1 to 3 follow insertion order and are numbered from 1, and row 4 is the totals row.
    // Grid cells show two decimals and labels the short form: 3500.50 against 3500.5, and 200.00
    // against 200.
    void suppliersWithTotals() {
        addThree();
        PurchaseLedgerWindow* w = f->openLedger();
        const GridControl& g = *form(w)->高级表格供货商信息;
        QCOMPARE(g.rowCount(), 5);
        QCOMPARE(LedgerFixture::rowTexts(g, 1),
                 (QStringList{"1", "张三商行", "0592-1234567", "厦门路2号", "粮油", "2010年1月4日", "3000.00",
                              "0.00", "0.00", "0.00", "李业务", "", ""}));
        // No prepayment: no day.
        QCOMPARE(g.cellText(2, 5), QString());
        QCOMPARE(g.cellText(3, 0), QStringLiteral("3"));
        QCOMPARE(LedgerFixture::rowTexts(g, 4), (QStringList{" 统计", "", "", "", "", "", "3500.50", "300.25",
                                                             "400.25", "200.00", "", "", ""}));
        QCOMPARE(labels(w),
                 (QStringList{"共有供货商：3名", "总计预存款金额：3500.5元", "总计进货金额：300.25元",
                              "总计进货余款金额：400.25元", "总计欠款金额：200元"}));
    }

    // Totals to the cent: no binary remainder in the labels, the row or the sheet.
    // A screen reader finds the supplier grid a table of what it shows.
    void supplierGridReadsAsATable() {
        // Made before the ledger opens and handed to checkGridReadable with the filled grid.
        AccessibleEvents events;
        addThree();
        PurchaseLedgerWindow* w = f->openLedger();
        GridControl& g = *form(w)->高级表格供货商信息;
        QCOMPARE(g.rowCount(), 5);
        QAccessibleTableInterface* table = QAccessible::queryAccessibleInterface(&g)->tableInterface();
        // Table cells use the same row and column as cellText: row 3 is the third supplier, and
        // row 4, column 6 is the first sum.
        QCOMPARE(table->cellAt(3, 1)->text(QAccessible::Name), QStringLiteral("王五商号"));
        QCOMPARE(table->cellAt(4, 6)->text(QAccessible::Name), QStringLiteral("3500.50"));
        checkGridReadable(g, events);
    }

    // Added as doubles these sums leave remainders, yet the labels, the totals row and the sheet
    // must show them to the cent. Three prepayments of 0.004 make 0.012, shown as 0.01. Three
    // times 0.1 is 0.30000000000000004 and three times 0.2 is 0.6000000000000001, shown as 0.3 and
    // 0.6. The debts 1.1 + 2.2 − 3.3 leave about 4.4e-16, shown as 0.
    void totalsAreSummedToTheCent() {
        const QList<std::pair<const char*, double>> debts{{"甲", 1.1}, {"乙", 2.2}, {"丙", -3.3}};
        for (const auto& [name, debt] : debts)
            QVERIFY(f->addSupplierWith(name, "x", 0.004, 0.1, 0.2, debt));
        PurchaseLedgerWindow* w = f->openLedger();
        const GridControl& g = *form(w)->高级表格供货商信息;
        QCOMPARE(g.cellText(4, 9), QStringLiteral("0.00"));
        QCOMPARE(labels(w), (QStringList{"共有供货商：3名", "总计预存款金额：0.01元", "总计进货金额：0.3元",
                                         "总计进货余款金额：0.6元", "总计欠款金额：0元"}));
        QTemporaryDir out;
        f->dialogs.nextPath = out.filePath("totals.xls");
        form(w)->按钮导出供货商资料->click();
        const XlsReadBack sheet(f->dialogs.nextPath);
        QVERIFY2(sheet.ok(), qPrintable(sheet.error()));
        // Sheet row 5 is the totals row: the header is in row 1 and the three suppliers are in
        // rows 2 to 4.
        QCOMPARE(sheet.number("J5"), 0.0);
        QCOMPARE(sheet.number("I5"), 0.6);
    }

    void searchByMnemonic() {
        addThree();
        PurchaseLedgerWindow* w = f->openLedger();
        const GridControl& g = *form(w)->高级表格供货商信息;
        const QStringList totals = labels(w);
        // "sh" is contained in zssh and wwsh but not in lsly. The grid then holds the header and
        // the two matches, numbered 1 and 2 afresh, with no totals row. The labels keep the full
        // list's sums.
        QTest::keyClicks(form(w)->编辑框供货商查询, "sh");
        QCOMPARE(g.rowCount(), 3);
        QCOMPARE(g.cellText(1, 1), QStringLiteral("张三商行"));
        QCOMPARE(g.cellText(2, 0), QStringLiteral("2"));
        QCOMPARE(g.cellText(2, 1), QStringLiteral("王五商号"));
        QCOMPARE(labels(w), totals);
        QVERIFY(f->boxes.texts().isEmpty());

        // Export of the matches: the header row and the two rows.
        QTemporaryDir out;
        f->dialogs.nextPath = out.filePath("suppliers.xls");
        form(w)->按钮导出供货商资料->click();
        // The save dialog is offered a fixed file name, and the message appends the chosen path
        // after a newline. The sheet holds the header and the two matches only.
        QCOMPARE(f->dialogs.lastProposed, QStringLiteral("供货商详细资料.xls"));
        QCOMPARE(f->boxes.texts(), QStringList{"供货商详细信息成功保存到：\n" + f->dialogs.nextPath});
        QCOMPARE(f->boxes.lastTitle(), QStringLiteral("数据保存"));
        const XlsReadBack sheet(f->dialogs.nextPath);
        QVERIFY2(sheet.ok(), qPrintable(sheet.error()));
        QCOMPARE(sheet.rowCount(), 3);
        QCOMPARE(sheet.columnCount(), 13);
        QCOMPARE(sheet.text("B3"), QStringLiteral("王五商号"));
        QCOMPARE(sheet.number("G3"), 500.5);
        f->boxes.clear();

        // "返回" brings the full list back and leaves the text.
        form(w)->按钮返回供货商信息->click();
        QCOMPARE(g.rowCount(), 5);
        QCOMPARE(form(w)->编辑框供货商查询->text(), QStringLiteral("sh"));

        // A letter more that nothing contains: the message, then the full list.
        QTest::keyClicks(form(w)->编辑框供货商查询, "x");
        // The text is now "shx", which no mnemonic contains.
        QCOMPARE(f->boxes.texts(), QStringList{"没有查找到相关数据请核对后重新查询"});
        QCOMPARE(f->boxes.lastTitle(), QStringLiteral("供货商查询"));
        QCOMPARE(g.rowCount(), 5);
        QCOMPARE(g.cellText(4, 0), QStringLiteral(" 统计"));

        // Emptying the box lists everything with its totals.
        form(w)->编辑框供货商查询->setText("ly");
        // "ly" matches lsly only, giving the header plus one row. Clearing the box then brings
        // back all five rows.
        QCOMPARE(g.rowCount(), 2);
        form(w)->编辑框供货商查询->clear();
        QCOMPARE(g.rowCount(), 5);
        QCOMPARE(labels(w), totals);
    }

    // The search treats "%" as an ordinary character, and no mnemonic contains it, so the message
    // appears and the full list stays.
    void wildcardsAreLetters() {
        addThree();
        PurchaseLedgerWindow* w = f->openLedger();
        form(w)->编辑框供货商查询->setText("%");
        QCOMPARE(f->boxes.texts(), QStringList{"没有查找到相关数据请核对后重新查询"});
        QCOMPARE(form(w)->高级表格供货商信息->rowCount(), 5);
    }

    // A full export carries the totals row (A5 holds " 统计") and all thirteen columns through M.
    void fullExportAndPrint() {
        addThree();
        PurchaseLedgerWindow* w = f->openLedger();
        QTemporaryDir out;
        f->dialogs.nextPath = out.filePath("all.xls");
        form(w)->按钮导出供货商资料->click();
        const XlsReadBack sheet(f->dialogs.nextPath);
        QVERIFY2(sheet.ok(), qPrintable(sheet.error()));
        QCOMPARE(sheet.rowCount(), 5);
        QCOMPARE(sheet.text("A5"), QStringLiteral(" 统计"));
        QCOMPARE(sheet.text("M1"), QStringLiteral("业务员手机"));

        bool previewed = false;
        // The handler closes the preview it is handed, so the print click returns. previewed
        // proves that printing went through the preview.
        whenShown<GridPrintPreviewDialog>([&](GridPrintPreviewDialog* preview) {
            previewed = true;
            preview->close();
        });
        form(w)->按钮打印供货商->click();
        QVERIFY(previewed);
        QCOMPARE(form(w)->高级表格供货商信息->printTitle(), QStringLiteral("供货商详细资料"));
        QCOMPARE(form(w)->高级表格供货商信息->printFontName(), QStringLiteral("宋体"));
    }

    // The ledger opens non-modal. A second open call returns to the same window instead of adding
    // one, and after close and the deferred delete current() is null.
    void oneLedgerAtATime() {
        openPurchaseLedgerWindow(f->main.get());
        PurchaseLedgerWindow* w = PurchaseLedgerWindow::current();
        QVERIFY(w && w->isVisible());
        QVERIFY(!w->isModal());
        openPurchaseLedgerWindow(f->main.get());
        QCOMPARE(PurchaseLedgerWindow::current(), w);
        QCOMPARE(f->main->findChildren<PurchaseLedgerWindow*>().size(), 1);
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!PurchaseLedgerWindow::current());
    }

    // The first five menu items each open a modal window, in trigger order. The add and edit items
    // open non-modal windows that stay open once autoClose is off. A second trigger of the add
    // item shows no new window, and only one AddSupplierWindow exists.
    void menusOpenTheirWindows() {
        PurchaseLedgerWindow* w = f->openLedger();
        DialogCatcher catcher;
        for (QAction* item : {form(w)->菜单删除供货商, form(w)->菜单进货单查询, form(w)->菜单退货单查询,
                              form(w)->菜单进货, form(w)->菜单退货})
            item->trigger();
        QCOMPARE(catcher.classNames(),
                 (QStringList{"DeleteSupplierWindow", "PurchaseQueryWindow", "ReturnQueryWindow",
                              "PurchaseWindow", "PurchaseReturnWindow"}));
        for (const DialogCatcher::Shown& shown : catcher.shown)
            QVERIFY2(shown.modal, qPrintable(shown.className));
        catcher.shown.clear();
        catcher.autoClose = false;
        form(w)->菜单添加供货商->trigger();
        form(w)->菜单修改供货商->trigger();
        form(w)->菜单添加供货商->trigger();
        QCOMPARE(catcher.classNames(), (QStringList{"AddSupplierWindow", "EditSupplierWindow"}));
        QVERIFY(!catcher.shown[0].modal && !catcher.shown[1].modal);
        QCOMPARE(f->main->findChildren<AddSupplierWindow*>().size(), 1);
    }

    // The ledger closed beside an open "添加供货商": the window keeps what is
    // typed, stores it, and reloads the ledger opened next.
    void addWindowOutlivesTheLedger() {
        // Closing the ledger neither closes this add window nor clears its typed name.
        PurchaseLedgerWindow* ledger = f->openLedger();
        form(ledger)->菜单添加供货商->trigger();
        QPointer<AddSupplierWindow> add = f->main->findChild<AddSupplierWindow*>();
        QVERIFY(add && add->isVisible());
        form(add)->编辑框供货商名称->setText("张三商行");
        closeLedger();
        QVERIFY(add && add->isVisible());
        QCOMPARE(form(add)->编辑框供货商名称->text(), QStringLiteral("张三商行"));

        // Ok answers the question shown after the add. The window then stays visible for another
        // entry.
        f->boxes.answer(MsgButton::Ok);
        form(add)->按钮添加供货商->click();
        QCOMPARE(f->boxes.texts(), QStringList{"供货商信息添加成功！是否继续添加？"});
        QCOMPARE(f->rows("select 供货商名称 from gonghuoshangjilu"), QStringList{"张三商行"});
        QVERIFY(add && add->isVisible());

        // A ledger opened after the add lists the stored supplier. A further add from the same
        // window updates this new ledger's count and grid at once, without 返回.
        ledger = f->openLedger();
        QCOMPARE(form(ledger)->透明标签供货商数量->text(), QStringLiteral("共有供货商：1名"));
        QCOMPARE(form(ledger)->高级表格供货商信息->cellText(1, 1), QStringLiteral("张三商行"));
        form(add)->编辑框供货商名称->setText("李四粮油");
        f->boxes.answer(MsgButton::Ok);
        form(add)->按钮添加供货商->click();
        QCOMPARE(form(ledger)->透明标签供货商数量->text(), QStringLiteral("共有供货商：2名"));
        QCOMPARE(form(ledger)->高级表格供货商信息->cellText(2, 1), QStringLiteral("李四粮油"));
        // The new ledger's menu raises the window that is open, no second one.
        form(ledger)->菜单添加供货商->trigger();
        QCOMPARE(f->main->findChildren<AddSupplierWindow*>(), QList<AddSupplierWindow*>{add.data()});
    }

    // The edit window survives the ledger close in the same way, and after its confirmation and
    // success messages the phone is stored. A reopened ledger shows the change, but a later edit
    // reaches that ledger only after 返回 is clicked.
    void editWindowOutlivesTheLedger() {
        addThree();
        PurchaseLedgerWindow* ledger = f->openLedger();
        form(ledger)->菜单修改供货商->trigger();
        QPointer<EditSupplierWindow> edit = f->main->findChild<EditSupplierWindow*>();
        QVERIFY(edit && edit->isVisible());
        f->pick(form(edit)->组合框修改供货商资料, "李四粮油");
        form(edit)->编辑框修改供货商电话->setText("0592-2");
        closeLedger();
        QVERIFY(edit && edit->isVisible());
        QCOMPARE(form(edit)->编辑框修改供货商电话->text(), QStringLiteral("0592-2"));

        f->boxes.answer(MsgButton::Ok);
        form(edit)->按钮确定修改->click();
        QCOMPARE(f->boxes.texts(),
                 (QStringList{"您确定需要修改供货商：李四粮油的资料吗？", "供货商资料修改成功！"}));
        QCOMPARE(f->rows("select 供货商电话 from gonghuoshangjilu where 供货商名称 = '李四粮油'"),
                 QStringList{"0592-2"});
        QVERIFY(edit && edit->isVisible());

        ledger = f->openLedger();
        QCOMPARE(form(ledger)->高级表格供货商信息->cellText(2, 2), QStringLiteral("0592-2"));
        f->pick(form(edit)->组合框修改供货商资料, "王五商号");
        form(edit)->编辑框修改供货商电话->setText("0592-3");
        f->boxes.answer(MsgButton::Ok);
        form(edit)->按钮确定修改->click();
        QCOMPARE(f->boxes.lastText(), QStringLiteral("供货商资料修改成功！"));
        form(ledger)->按钮返回供货商信息->click();
        QCOMPARE(form(ledger)->高级表格供货商信息->cellText(3, 2), QStringLiteral("0592-3"));
        form(ledger)->菜单修改供货商->trigger();
        QCOMPARE(f->main->findChildren<EditSupplierWindow*>(), QList<EditSupplierWindow*>{edit.data()});
    }

    // A change written straight to the table is not seen until 返回. The label keeps 300.25, and
    // afterwards the sum is 999 + 200 + 100.25 = 1299.25.
    void totalsWaitForReturnAfterAChange() {
        addThree();
        PurchaseLedgerWindow* w = f->openLedger();
        QVERIFY(f->db()->execute("update gonghuoshangjilu set 进货总金额 = 999 where id = 1"));
        QCOMPARE(form(w)->透明标签总计进货金额->text(), QStringLiteral("总计进货金额：300.25元"));
        form(w)->按钮返回供货商信息->click();
        QCOMPARE(form(w)->高级表格供货商信息->cellText(4, 7), QStringLiteral("1299.25"));
        QCOMPARE(form(w)->透明标签总计进货金额->text(), QStringLiteral("总计进货金额：1299.25元"));
    }

    // The grid shows what it listed until "返回": a purchase and a rename
    // change neither the rows nor the totals row, wherever the grid was
    // scrolled, shown or exported, so each column adds up to its total.
    void rowsStayAsListedUntilReturn() {
        // Three hundred suppliers, each with a total of 1. Only the last gets "zuihou", which no
        // "g" mnemonic contains, so typing it finds that one supplier. The grid holds the header,
        // 300 rows and the totals row, 302 in all, with a total of 300.
        for (int i = 1; i <= 300; ++i)
            QVERIFY(f->addSupplierWith(QStringLiteral("供货商%1").arg(i),
                                       i == 300 ? QStringLiteral("zuihou") : QStringLiteral("g%1").arg(i), 0,
                                       1, 0, 0));
        PurchaseLedgerWindow* w = f->openLedger();
        w->show();
        GridControl& g = *form(w)->高级表格供货商信息;
        QCOMPARE(g.rowCount(), 302);
        const QString listedTotal = QStringLiteral("总计进货金额：300元");
        QCOMPARE(form(w)->透明标签总计进货金额->text(), listedTotal);
        // The first rows are shown, the last not yet.
        QCOMPARE(g.cellText(1, 1), QStringLiteral("供货商1"));

        {
            // A purchase of 200 for supplier 300. The window is destroyed at the end of this
            // block.
            PurchaseWindow buy;
            LedgerFixture::type(form(buy)->组合框选择进货供货商, "zuihou");
            form(buy)->编辑框进货金额->setText("200");
            LedgerFixture::pickDay(form(buy)->日期框进货时间, QDate(2010, 1, 5));
            form(buy)->按钮确定进货->click();
            QCOMPARE(f->boxes.lastText(), QStringLiteral("商品进货成功"));
        }
        form(w)->菜单修改供货商->trigger();
        QPointer<EditSupplierWindow> edit = f->main->findChild<EditSupplierWindow*>();
        QVERIFY(edit);
        // Supplier 299 is renamed through the edit window. The table then shows both changes: the
        // new name with total 1, and supplier 300 at 1 + 200 = 201.
        f->pick(form(edit)->组合框修改供货商资料, "供货商299");
        form(edit)->编辑框修改供货商名称->setText("新名字");
        f->boxes.answer(MsgButton::Ok);
        form(edit)->按钮确定修改->click();
        QCOMPARE(f->boxes.lastText(), QStringLiteral("供货商资料修改成功！"));
        QCOMPARE(f->rows("select 供货商名称, 进货总金额 from gonghuoshangjilu where id >= 299"),
                 (QStringList{"新名字|1", "供货商300|201"}));
        delete edit;

        // Row 299 is supplier 299's name, row 300 is supplier 300's total, and row 301 is the
        // totals row with its sum.
        const auto tail = [&g] {
            return QStringList{g.cellText(299, 1), g.cellText(300, 7), g.cellText(301, 0),
                               g.cellText(301, 7)};
        };
        // Scrolling to the end and rendering covers rows reached only now. They still show the
        // listed name, 1.00 and 300.00.
        g.scrollToBottom();
        g.grab();
        QCOMPARE(tail(), (QStringList{"供货商299", "1.00", " 统计", "300.00"}));
        QCOMPARE(form(w)->透明标签总计进货金额->text(), listedTotal);
        QTemporaryDir out;
        f->dialogs.nextPath = out.filePath("listed.xls");
        form(w)->按钮导出供货商资料->click();
        // Sheet rows are grid rows plus one: B300 is grid row 299, H301 is supplier 300's total,
        // and H302 is the totals row.
        const XlsReadBack sheet(f->dialogs.nextPath);
        QVERIFY2(sheet.ok(), qPrintable(sheet.error()));
        QCOMPARE(sheet.text("B300"), QStringLiteral("供货商299"));
        QCOMPARE(sheet.number("H301"), 1.0);
        QCOMPARE(sheet.number("H302"), 300.0);

        // After 返回 the grid is reloaded with the new name and 201.00, and the sum becomes 300 − 1
        // + 201 = 500.
        form(w)->按钮返回供货商信息->click();
        g.scrollToBottom();
        QCOMPARE(tail(), (QStringList{"新名字", "201.00", " 统计", "500.00"}));
        QCOMPARE(form(w)->透明标签总计进货金额->text(), QStringLiteral("总计进货金额：500元"));
    }

    // The back office menu opens the ledger as its own window, parented to the back office. A
    // second trigger reuses that window, and destroying the back office leaves current() null.
    void backOfficeOpensItWithoutGate() {
        auto office = std::make_unique<BackOfficeWindow>(*f->desk);
        office->show();
        form(office)->菜单进货账本->trigger();
        PurchaseLedgerWindow* w = PurchaseLedgerWindow::current();
        QVERIFY(w && w->isVisible());
        QCOMPARE(w->parentWidget(), office.get());
        QVERIFY(w->isWindow());
        form(office)->菜单进货账本->trigger();
        QCOMPARE(office->findChildren<PurchaseLedgerWindow*>().size(), 1);
        // Closed with the back office.
        office.reset();
        QVERIFY(!PurchaseLedgerWindow::current());
    }
};

QTEST_MAIN(TestPurchaseLedger)
#include "tst_purchaseledger.moc"
