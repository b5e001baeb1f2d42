// Adding, changing and deleting suppliers, and what the ledger shows after.
#include "form.h"
#include "ledger/addsupplierwindow.h"
#include "ledger/deletesupplierwindow.h"
#include "ledger/editsupplierwindow.h"
#include "ledger/purchasequerywindow.h"
#include "ledger/purchasereturnwindow.h"
#include "ledger/purchasewindow.h"
#include "ledger/returnquerywindow.h"
#include "ui_addsupplierwindow.h"
#include "ui_deletesupplierwindow.h"
#include "ui_editsupplierwindow.h"
#include "ui_purchaseledgerwindow.h"
// after the form classes
#include "ledgerfixture.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QSignalSpy>

namespace {

// Supplier names in the order their rows were inserted, so a comparison also catches an extra,
// missing or reordered row.
const QString kSuppliers = QStringLiteral("select 供货商名称 from gonghuoshangjilu order by rowid");

// The ways a typed text is finished: Enter in the box or on the combo, and
// the loss of focus.
void finishTyping(SupplierCombo* combo) {
    // Every way is tried in one call, so a test that expects no pick proves that none of them
    // turns typed text into one. The two focus-outs go straight to the combo and to its line edit,
    // with different reasons, without moving real focus, so the check does not depend on the
    // window being active.
    QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
    QTest::keyClick(combo, Qt::Key_Enter);
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(combo, &out);
    QFocusEvent boxOut(QEvent::FocusOut, Qt::MouseFocusReason);
    QCoreApplication::sendEvent(combo->lineEdit(), &boxOut);
}

// The prepayment defaults to empty, so a call without one also clears a prepayment left in the box
// from an earlier add.
void fillAdd(AddSupplierWindow& w, const QString& name, const QString& prepayment = {}) {
    form(w)->编辑框供货商名称->setText(name);
    form(w)->编辑框预存款->setText(prepayment);
}

} // namespace

// Each test starts from a fresh LedgerFixture built in init and dropped in cleanup. A message box
// answer is queued with boxes.answer before the click that raises the box; boxes.texts then lists
// every box shown, in order, until boxes.clear starts the list over.
class TestSuppliers : public QObject {
    Q_OBJECT

    std::unique_ptr<LedgerFixture> f;

    // 张三商行 and 李四粮油, each with a purchase and a return.
    void addTwoWithRecords() {
        // Name, phone and salesperson come from TestSupplier's defaults, which the edit tests read
        // back as 张三商行, 0592-1234567 and 李业务. The balance 2900 is the prepayment 3000 less the
        // total 100; the rename test checks that all three survive unchanged.
        TestSupplier zhang;
        zhang.prepayment = 3000;
        zhang.total = 100;
        zhang.balance = 2900;
        QVERIFY(f->addSupplier(zhang));
        TestSupplier li;
        li.name = "李四粮油";
        li.mnemonic = "lsly";
        QVERIFY(f->addSupplier(li));
        // One purchase of 100 and one return of 10 each, 张三商行 first, so the purchase and return
        // tables each hold two rows in that order for the rowid-ordered checks.
        for (const QString& name : {QStringLiteral("张三商行"), QStringLiteral("李四粮油")}) {
            QVERIFY(f->addPurchase({.supplier = name, .amount = 100}));
            QVERIFY(f->addReturn({.supplier = name, .amount = 10}));
        }
    }

private Q_SLOTS:
    void init() {
        f = std::make_unique<LedgerFixture>();
        // A fixture that failed to open fails the test here, before any step runs against it.
        QVERIFY(f->ok);
    }
    void cleanup() { f.reset(); }

    void addStoresWhatIsTyped() {
        PurchaseLedgerWindow* ledger = f->openLedger();
        AddSupplierWindow w(ledger);
        QCOMPARE(w.windowTitle(), QStringLiteral("添加供货商"));
        // The date box opens on 2010-01-07; it is set back to 2010-01-03 below to show that the
        // chosen day, not the opening day, is stored and then kept.
        QCOMPARE(form(w)->日期框预存时间->date(), QDate(2010, 1, 7));
        // Three decimals: the row keeps 1000.555 as typed, while the ledger's total shows it
        // rounded to two places, 1000.56.
        fillAdd(w, "张三商行", "1000.555");
        // The mnemonic follows the name as it is set: the first letter of each character's pinyin,
        // so 张三商行 gives zssx.
        QCOMPARE(form(w)->编辑框供货商助记码->text(), QStringLiteral("zssx"));
        form(w)->编辑框供货商电话->setText("0592-1");
        form(w)->编辑框业务员手机->setText("13800000000");
        form(w)->日期框预存时间->setDate(QDate(2010, 1, 3));
        // Ok to the "continue adding?" question keeps the window open for the next supplier.
        f->boxes.answer(MsgButton::Ok);
        form(w)->按钮添加供货商->click();
        QCOMPARE(f->boxes.texts(), QStringList{"供货商信息添加成功！是否继续添加？"});
        QCOMPARE(f->boxes.lastTitle(), QStringLiteral("供货商添加"));
        // Boxes left empty (address, salesperson name) are stored as NULL, and the purchase total
        // starts at 0.
        QCOMPARE(
            f->rows("select 供货商名称, 供货商助记码, 供货商电话, 供货商地址, 预存款, 预存时间, 进货总金额, "
                    "业务员姓名, 业务员手机 from gonghuoshangjilu"),
            QStringList{"张三商行|zssx|0592-1|NULL|1000.555|2010-01-03|0|NULL|13800000000"});
        // OK: the boxes empty for the next one, the date stays; the ledger shows it.
        QVERIFY(form(w)->编辑框供货商名称->text().isEmpty());
        QVERIFY(form(w)->编辑框预存款->text().isEmpty());
        QVERIFY(form(w)->编辑框业务员手机->text().isEmpty());
        QCOMPARE(form(w)->日期框预存时间->date(), QDate(2010, 1, 3));
        // The open ledger is refreshed by the add itself; its table grows by one row per supplier,
        // 3 here and 5 after the two adds below.
        QCOMPARE(form(ledger)->高级表格供货商信息->rowCount(), 3);
        QCOMPARE(form(ledger)->透明标签总计预存款->text(), QStringLiteral("总计预存款金额：1000.56元"));

        // No prepayment: neither it nor its day; a prepayment of 0 takes the day.
        fillAdd(w, "李四粮油");
        f->boxes.answer(MsgButton::Ok);
        form(w)->按钮添加供货商->click();
        // A name of two spaces passes the blank-name check, and a typed 0 counts as a prepayment,
        // so its day is stored.
        fillAdd(w, "  ", "0");
        f->boxes.answer(MsgButton::Cancel);
        // Shown first so that Cancel on the question can be seen to close the window.
        w.show();
        form(w)->按钮添加供货商->click();
        QVERIFY(!w.isVisible());
        // id > 1 skips 张三商行; the fixture renders NULL as the word NULL.
        QCOMPARE(f->rows("select 供货商名称, 预存款, 预存时间 from gonghuoshangjilu where id > 1"),
                 (QStringList{"李四粮油|0|NULL", "  |0|2010-01-03"}));
        QCOMPARE(form(ledger)->高级表格供货商信息->rowCount(), 5);
    }

    // With no ledger as parent and none open, the row is still written and the add opens no
    // ledger.
    void addWithoutAnOpenLedger() {
        AddSupplierWindow w;
        fillAdd(w, "张三商行");
        f->boxes.answer(MsgButton::Ok);
        form(w)->按钮添加供货商->click();
        QCOMPARE(f->boxes.texts(), QStringList{"供货商信息添加成功！是否继续添加？"});
        QVERIFY(!PurchaseLedgerWindow::current());
        QCOMPARE(f->rows(kSuppliers), QStringList{"张三商行"});
        // Opened afterwards, the ledger lists it.
        QCOMPARE(form(f->openLedger())->透明标签供货商数量->text(), QStringLiteral("共有供货商：1名"));
    }

    // The first click has an empty name and gets the blank-name box. Once a supplier with an empty
    // name exists, the same empty name gets the duplicate box instead, so the duplicate lookup
    // comes first. addSupplier({}) stores the default 张三商行, which the typed name then repeats.
    void addRefusals() {
        AddSupplierWindow w;
        form(w)->按钮添加供货商->click();
        TestSupplier nameless;
        nameless.name = "";
        QVERIFY(f->addSupplier(nameless));
        form(w)->按钮添加供货商->click();
        QVERIFY(f->addSupplier({}));
        fillAdd(w, "张三商行");
        form(w)->按钮添加供货商->click();
        QCOMPARE(f->boxes.texts(), (QStringList{"供货商名称不能为空", "已有此供货商记录！请勿重复添加！",
                                                "已有此供货商记录！请勿重复添加！"}));
        QCOMPARE(f->boxes.lastTitle(), QStringLiteral("供货商添加"));
        QCOMPARE(f->count("gonghuoshangjilu"), 2);
        // A refused add keeps what was typed.
        QCOMPARE(form(w)->编辑框供货商名称->text(), QStringLiteral("张三商行"));

        // Traced key by key: 3 kept, a refused, 0 gives 30, the point gives 30., 0 gives 30.0, the
        // second point is refused, 5 gives 30.05. setText above bypasses this filtering, which is
        // how 1000.555 got in.
        QTest::keyClicks(form(w)->编辑框预存款, "3a0.0.5");
        QCOMPARE(form(w)->编辑框预存款->text(), QStringLiteral("30.05"));
    }

    void addFailureIsNoSuccess() {
        AddSupplierWindow w;
        // The trigger aborts every insert into the supplier table, so the add's write fails; the
        // window reports it as a database error and keeps the typed name for another try.
        QVERIFY(f->db()->execute("create trigger refuse before insert on gonghuoshangjilu begin "
                                 "select raise(abort, 'refused'); end"));
        fillAdd(w, "张三商行");
        form(w)->按钮添加供货商->click();
        QCOMPARE(f->boxes.texts(), QStringList{"数据库连接错误！"});
        QCOMPARE(f->boxes.lastTitle(), QStringLiteral("供货商添加"));
        QCOMPARE(form(w)->编辑框供货商名称->text(), QStringLiteral("张三商行"));
    }

    void editRenameCarriesRecords() {
        addTwoWithRecords();
        EditSupplierWindow w;
        QCOMPARE(w.windowTitle(), QStringLiteral("修改供货商"));
        SupplierCombo* combo = form(w)->组合框修改供货商资料;
        // Both suppliers are listed and nothing is current on open, so no supplier counts as
        // picked until one is chosen.
        QCOMPARE(combo->count(), 2);
        QVERIFY(combo->currentText().isEmpty());
        LedgerFixture::pick(combo, "张三商行");
        QCOMPARE(form(w)->编辑框修改供货商名称->text(), QStringLiteral("张三商行"));
        QCOMPARE(form(w)->编辑框修改供货商电话->text(), QStringLiteral("0592-1234567"));
        QCOMPARE(form(w)->编辑框修改业务员姓名->text(), QStringLiteral("李业务"));
        QVERIFY(form(w)->编辑框修改供货商记录ID->isHidden());
        form(w)->编辑框修改供货商名称->setText("张三粮油");
        // Renaming recomputes the mnemonic: 张三粮油 gives zsly.
        QCOMPARE(form(w)->编辑框修改供货商助记码->text(), QStringLiteral("zsly"));
        // The cleared address is stored as an empty text, not NULL: the row below shows two bars
        // side by side where NULL would read NULL.
        form(w)->编辑框修改供货商地址->clear();
        f->boxes.answer(MsgButton::Ok);
        form(w)->按钮确定修改->click();
        QCOMPARE(f->boxes.texts(),
                 (QStringList{"您确定需要修改供货商：张三商行的资料吗？", "供货商资料修改成功！"}));
        // Prepayment, total and balance keep 3000, 100 and 2900: only name, mnemonic and the
        // edited fields change.
        QCOMPARE(f->rows("select 供货商名称, 供货商助记码, 供货商地址, 预存款, 进货总金额, 进货余款 from "
                         "gonghuoshangjilu where id = 1"),
                 QStringList{"张三粮油|zsly||3000|100|2900"});
        // The new name is carried into the purchase and return records, while 李四粮油's rows are left
        // as they were.
        QCOMPARE(f->rows("select 供货商 from jinhuojilu order by rowid"),
                 (QStringList{"张三粮油", "李四粮油"}));
        QCOMPARE(f->rows("select 退货供货商 from tuihuojilu order by rowid"),
                 (QStringList{"张三粮油", "李四粮油"}));
        // After success the boxes empty and the list shows the new name in the old place, with no
        // supplier picked.
        QVERIFY(form(w)->编辑框修改供货商名称->text().isEmpty());
        QCOMPARE(combo->itemText(0), QStringLiteral("张三粮油"));
        QVERIFY(!combo->hasSelectedItem());
    }

    void editRefusals() {
        addTwoWithRecords();
        EditSupplierWindow w;
        SupplierCombo* combo = form(w)->组合框修改供货商资料;
        // Found by typed letters: every box but the name, and no supplier picked.
        LedgerFixture::type(combo, "ly");
        QCOMPARE(form(w)->编辑框修改供货商助记码->text(), QStringLiteral("lsly"));
        QVERIFY(form(w)->编辑框修改供货商名称->text().isEmpty());
        form(w)->按钮确定修改->click();
        LedgerFixture::pick(combo, "张三商行");
        // Taking another supplier's name is refused as a duplicate, an empty name as blank, and
        // Cancel on the confirmation writes nothing, as the unchanged names show.
        form(w)->编辑框修改供货商名称->setText("李四粮油");
        form(w)->按钮确定修改->click();
        form(w)->编辑框修改供货商名称->clear();
        form(w)->按钮确定修改->click();
        form(w)->编辑框修改供货商名称->setText("张三商号");
        f->boxes.answer(MsgButton::Cancel);
        form(w)->按钮确定修改->click();
        QCOMPARE(f->boxes.texts(),
                 (QStringList{"请选择需要修改的供货商！", "已有此供货商记录！请勿重复添加！",
                              "供货商名称不能为空", "您确定需要修改供货商：张三商行的资料吗？"}));
        QCOMPARE(f->boxes.lastTitle(), QStringLiteral("供货商修改"));
        QCOMPARE(f->rows(kSuppliers), (QStringList{"张三商行", "李四粮油"}));

        // Gone meanwhile: the update changes no row.
        f->boxes.clear();
        // The picked row is deleted behind the window; the update then matches no row, which is
        // reported as a failure, and the typed new name stays.
        QVERIFY(f->db()->execute("delete from gonghuoshangjilu where id = 1"));
        f->boxes.answer(MsgButton::Ok);
        form(w)->按钮确定修改->click();
        QCOMPARE(f->boxes.lastText(), QStringLiteral("供货商资料修改失败！"));
        QCOMPARE(form(w)->编辑框修改供货商名称->text(), QStringLiteral("张三商号"));

        // Emptying the typed text empties the boxes.
        combo->setTypedText(QString());
        LedgerFixture::type(combo, "l");
        QVERIFY(!form(w)->编辑框修改供货商电话->text().isEmpty());
        LedgerFixture::erase(combo);
        QVERIFY(form(w)->编辑框修改供货商电话->text().isEmpty());
        QVERIFY(form(w)->编辑框修改供货商名称->text().isEmpty());
    }

    // 张三 is a prefix of 张三商行 and has a purchase of 5 but no return; the delete must touch only
    // rows whose supplier equals 张三 exactly.
    void deleteByEqualName() {
        addTwoWithRecords();
        TestSupplier zhang;
        zhang.name = "张三";
        zhang.mnemonic = "zs";
        QVERIFY(f->addSupplier(zhang));
        QVERIFY(f->addPurchase({.supplier = "张三", .amount = 5}));
        PurchaseLedgerWindow* ledger = f->openLedger();
        DeleteSupplierWindow w(ledger);
        QCOMPARE(w.windowTitle(), QStringLiteral("删除供货商"));
        QVERIFY(form(w)->透明标签记录删除供货商名称->isHidden());
        LedgerFixture::pick(form(w)->组合框删除供货商, "张三");
        QCOMPARE(form(w)->透明标签供货商用户名->text(), QStringLiteral("确定删除供货商：张三"));
        f->boxes.answer(MsgButton::Ok);
        form(w)->按钮删除供货商->click();
        QCOMPARE(f->boxes.texts(), (QStringList{"您确定删除供货商：张三吗？", "供货商删除成功！"}));
        // The confirmation's default button is Cancel, so Enter alone on it deletes nothing.
        QCOMPARE(f->boxes.boxes().first().defaultButton, MsgButton::Cancel);
        QCOMPARE(f->rows(kSuppliers), (QStringList{"张三商行", "李四粮油"}));
        QCOMPARE(f->rows("select 供货商 from jinhuojilu order by rowid"),
                 (QStringList{"张三商行", "李四粮油"}));
        // Still two returns: 张三 had none, and the other two belong to the suppliers that stay.
        QCOMPARE(f->count("tuihuojilu"), 2);
        QCOMPARE(form(ledger)->透明标签供货商数量->text(), QStringLiteral("共有供货商：2名"));

        // The same pick again: there is no row left to delete, the failure is reported, and the
        // count stays.
        f->boxes.clear();
        f->boxes.answer(MsgButton::Ok);
        form(w)->按钮删除供货商->click();
        QCOMPARE(f->boxes.lastText(), QStringLiteral("供货商删除失败！"));
        QCOMPARE(f->count("gonghuoshangjilu"), 2);
    }

    // Every window's supplier combo: a typed name equal to an item stays
    // typed text; only the list picks.
    void typedNameIsNoPick() {
        addTwoWithRecords();
        const std::vector<std::pair<const char*, std::function<QDialog*()>>> windows{
            {"edit", [] { return new EditSupplierWindow; }},
            {"delete", [] { return new DeleteSupplierWindow; }},
            {"purchase", [] { return new PurchaseWindow; }},
            {"return", [] { return new PurchaseReturnWindow; }},
            {"purchase query", [] { return new PurchaseQueryWindow; }},
            {"return query", [] { return new ReturnQueryWindow; }},
        };
        for (const auto& [name, make] : windows) {
            const std::unique_ptr<QDialog> w(make());
            auto* combo = w->findChild<SupplierCombo*>();
            QVERIFY2(combo, name);
            const QSignalSpy picked(combo, &SupplierCombo::supplierPicked);
            // The full name typed exactly, then every way of finishing it: no supplierPicked, no
            // selected item, and the text stays as typed.
            LedgerFixture::enter(combo, "李四粮油");
            finishTyping(combo);
            QVERIFY2(picked.isEmpty(), name);
            QVERIFY2(!combo->hasSelectedItem(), name);
            QCOMPARE(combo->currentText(), QStringLiteral("李四粮油"));

            // Chosen in the open list, it is a pick.
            combo->showPopup();
            // Row 1 is 李四粮油, since items follow insertion order; Return in the open view is a pick
            // and emits the name once.
            combo->view()->setCurrentIndex(combo->model()->index(1, 0));
            QTest::keyClick(combo->view(), Qt::Key_Return);
            QCOMPARE(picked.count(), 1);
            QCOMPARE(picked.first().first().toString(), QStringLiteral("李四粮油"));
            QVERIFY2(combo->hasSelectedItem(), name);
        }
    }

    void typedNameDeletesNothingElse() {
        // Two suppliers, each with a purchase of 5 and a return of 1, so the delete can be seen to
        // leave the other's rows in all three tables.
        for (const auto& [name, mnemonic] : {std::pair{"张三", "zs"}, std::pair{"李四批发", "lspf"}}) {
            TestSupplier s;
            s.name = name;
            s.mnemonic = mnemonic;
            QVERIFY(f->addSupplier(s));
            QVERIFY(f->addPurchase({.supplier = name, .amount = 5}));
            QVERIFY(f->addReturn({.supplier = name, .amount = 1}));
        }
        DeleteSupplierWindow w;
        SupplierCombo* combo = form(w)->组合框删除供货商;
        // Both labels: the one shown and the hidden one that 删除 takes.
        const auto labels = [&w] {
            return QStringList{form(w)->透明标签供货商用户名->text(),
                               form(w)->透明标签记录删除供货商名称->text()};
        };
        const QStringList zhang{"确定删除供货商：张三", "张三"};
        const auto deleteAnsweringOk = [&] {
            f->boxes.clear();
            f->boxes.answer(MsgButton::Ok);
            form(w)->按钮删除供货商->click();
            return f->boxes.texts();
        };
        // zs finds 张三 through its mnemonic and fills both labels.
        LedgerFixture::type(combo, "zs");
        QCOMPARE(labels(), zhang);
        // Selecting all first makes the entered name replace zs rather than follow it. The lookup
        // finds nothing for it and says so, and the labels keep 张三.
        combo->lineEdit()->selectAll();
        LedgerFixture::enter(combo, "李四批发");
        QCOMPARE(f->boxes.texts(), QStringList{"没有查询到相关数据，请核对后重新查询"});
        finishTyping(combo);
        QCOMPARE(labels(), zhang);
        // The delete goes to 张三, found earlier, not to 李四批发, typed last.
        QCOMPARE(deleteAnsweringOk(), (QStringList{"您确定删除供货商：张三吗？", "供货商删除成功！"}));
        QCOMPARE(f->rows(kSuppliers), QStringList{"李四批发"});
        QCOMPARE(f->rows("select 供货商 from jinhuojilu"), QStringList{"李四批发"});
        QCOMPARE(f->rows("select 退货供货商 from tuihuojilu"), QStringList{"李四批发"});
        // Both labels keep the deleted name; deleting it again fails.
        QCOMPARE(labels(), zhang);
        QCOMPARE(deleteAnsweringOk(), (QStringList{"您确定删除供货商：张三吗？", "供货商删除失败！"}));
        QCOMPARE(f->count("gonghuoshangjilu"), 1);
    }

    // 删除 takes the supplier picked, whatever the hidden label holds.
    void theHiddenNameIsWrittenNotRead() {
        addTwoWithRecords();
        DeleteSupplierWindow w;
        LedgerFixture::pick(form(w)->组合框删除供货商, "张三商行");
        form(w)->透明标签记录删除供货商名称->setText(QStringLiteral("李四粮油"));
        f->boxes.answer(MsgButton::Ok);
        form(w)->按钮删除供货商->click();
        QCOMPARE(f->boxes.texts(), (QStringList{"您确定删除供货商：张三商行吗？", "供货商删除成功！"}));
        QCOMPARE(f->rows(kSuppliers), QStringList{"李四粮油"});
    }

    void deleteNamesTheSupplierThatGoes() {
        addTwoWithRecords();
        DeleteSupplierWindow w;
        SupplierCombo* combo = form(w)->组合框删除供货商;
        // Letters before anything was found: nothing to delete.
        combo->setTypedText("zz");
        form(w)->按钮删除供货商->click();
        QCOMPARE(f->boxes.texts(), QStringList{"请选择需要删除的供货商"});
        QCOMPARE(f->boxes.lastTitle(), QStringLiteral("供货商删除"));
        f->boxes.clear();
        combo->setTypedText(QString());
        // ly finds 李四粮油 through its mnemonic and names it in the shown label.
        LedgerFixture::type(combo, "ly");
        QCOMPARE(form(w)->透明标签供货商用户名->text(), QStringLiteral("确定删除供货商：李四粮油"));
        // Letters matching nothing keep the supplier found.
        LedgerFixture::type(combo, "q");
        QCOMPARE(f->boxes.texts(), QStringList{"没有查询到相关数据，请核对后重新查询"});
        QCOMPARE(form(w)->透明标签供货商用户名->text(), QStringLiteral("确定删除供货商：李四粮油"));
        f->boxes.clear();
        form(w)->按钮删除供货商->click(); // the default answer: Cancel
        QCOMPARE(f->boxes.texts(), QStringList{"您确定删除供货商：李四粮油吗？"});
        QCOMPARE(f->count("gonghuoshangjilu"), 2);
        // With Ok queued, 李四粮油 goes along with its return rows.
        f->boxes.answer(MsgButton::Ok);
        form(w)->按钮删除供货商->click();
        QCOMPARE(f->rows(kSuppliers), QStringList{"张三商行"});
        QCOMPARE(f->rows("select 退货供货商 from tuihuojilu"), QStringList{"张三商行"});
        // Emptied text: the label goes back, and nothing is deleted.
        LedgerFixture::erase(combo);
        QCOMPARE(form(w)->透明标签供货商用户名->text(), QStringLiteral("删除供货商名称："));
        f->boxes.clear();
        form(w)->按钮删除供货商->click();
        QCOMPARE(f->boxes.texts(), QStringList{"请选择需要删除的供货商"});
    }
};

QTEST_MAIN(TestSuppliers)
#include "tst_suppliers.moc"
