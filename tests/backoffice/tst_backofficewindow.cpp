// The back office's member page, its page changes, menus and closing.
#include "accessiblegrid.h"
#include "backoffice/aboutwindow.h"
#include "backofficefixture.h"
#include "form.h"
#include "frontdeskprobe.h"
#include "ui_backofficewindow.h"
#include "uidriver.h"

#include "platform/ui/gridpreviewdialog.h"
#include <QKeyEvent>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <limits>

namespace {

// The sixteen texts of the member grid's header row, in column order. The load and search tests
// compare them whole against row 0.
const QStringList memberHeaders{"编号",     "卡类型",   "卡号",     "姓名",
                                "性别",     "生日",     "积分",     "可用次数",
                                "可用金额", "开卡时间", "到期时间", "最后一次使用时间",
                                "联系电话", "联系地址", "证件号码", "备注"};

// From officeMember() with its own card, points, balance and last use. Row 1 of the load test
// shows these as "120", "12.50" and a last-use date in place of the never-used text.
TestMember zhang() {
    TestMember m = officeMember();
    m.card = "A1001";
    m.points = 120;
    m.balance = 12.5;
    m.lastUse = "2010-01-04";
    return m;
}

// A count card with 8 uses, a balance of 7.25, an expiry and a remark, and no last use set. With
// zhang() the totals come to 120 points, 8 uses and 12.5 + 7.25 = 19.75.
TestMember li() {
    TestMember m = officeMember();
    m.card = "B2002";
    m.name = "李四";
    m.mnemonic = "LS";
    m.type = "次数卡";
    m.count = 8;
    m.balance = 7.25;
    m.expiry = "2011-12-31";
    m.phone = "13900139000";
    m.remark = "此卡已挂失！";
    return m;
}

// Whole cents as the totals row writes an amount: no trailing zeros.
QString centsText(qint64 cents) {
    // The whole units come from integer division and the cents from the remainder. For example,
    // 1950 gives "19" then ".50", and 1905 gives "19.05".
    QString text = QString::number(cents / 100);
    // A zero remainder adds no point at all, so 1900 gives "19" and 0 gives "0", as in the empty
    // table's money label.
    if (const qint64 part = cents % 100) {
        text += QLatin1Char('.') + QString::number(part).rightJustified(2, QLatin1Char('0'));
        // Only one zero can trail. A nonzero two-digit part that ends in 0 has a nonzero first
        // digit, so 1950 ends as "19.5".
        if (text.endsWith(QLatin1Char('0')))
            text.chop(1);
    }
    return text;
}

// A back office listing forty members, shown: rows enough to scroll.
GridControl* shownMemberGrid(BackOfficeFixture& f) {
    // Forty copies of zhang() with cards A2001 to A2040. With the header and totals rows the grid
    // holds 42 rows, enough to scroll.
    for (int i = 0; i < 40; ++i) {
        TestMember m = zhang();
        m.card = QStringLiteral("A%1").arg(2001 + i);
        // A failed insert gives nullptr so the caller's QVERIFY fails instead of dereferencing a
        // grid.
        if (!f.addMember(m))
            return nullptr;
    }
    BackOfficeWindow* w = f.openBackOffice();
    // Shown and exposed, so viewport geometry, visualRect and rowAt give real screen positions for
    // the click and scroll tests.
    w->show();
    if (!QTest::qWaitForWindowExposed(w))
        return nullptr;
    return form(w)->高级表格会员数据;
}

} // namespace

// Each slot builds its own BackOfficeFixture, so no database or message record is shared between
// cases.
class TestBackOfficeWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void creationHidesFrontDeskAndLoadsMembers() {
        BackOfficeFixture f;
        QVERIFY(f.ok);
        QVERIFY(f.addMember(zhang()) && f.addMember(li()));
        QSignalSpy hidden(f.desk.get(), &FrontDesk::sidebarHideRequested);
        BackOfficeWindow* w = f.openBackOffice();
        // Opening the back office asks the front desk to hide its sidebar exactly once.
        QCOMPARE(hidden.count(), 1);
        QCOMPARE(w->windowTitle(), QStringLiteral("后台窗口"));
        QCOMPARE(form(w)->高级选择夹1->currentIndex(), 0);
        // No search mode is chosen at first, which is the -1 that searchRefusals turns down.
        QCOMPARE(form(w)->组合框查询->currentIndex(), -1);

        const GridControl& g = *form(w)->高级表格会员数据;
        // Four rows: the header, the two members, and the totals row.
        QCOMPARE(g.rowCount(), 4);
        QCOMPARE(BackOfficeFixture::rowTexts(g, 0), memberHeaders);
        QCOMPARE(g.cell(0, 15).style, CellStyle::Header);
        // One width per column, in the order of memberHeaders.
        const int widths[] = {50, 60, 100, 80, 50, 60, 80, 80, 80, 120, 120, 150, 100, 200, 150, 100};
        for (int c = 0; c < 16; ++c)
            QCOMPARE(g.columnWidth(c), widths[c]);
        // The grid shows the money column with two places ("12.50") and dates in a month-day form,
        // while expiry and last use fall back to fixed texts when unset.
        QCOMPARE(BackOfficeFixture::rowTexts(g, 1),
                 QStringList({"1", "积分卡", "A1001", "张三", "男", "5月1日", "120", "0", "12.50",
                              "2009年3月2日", "无限期使用", "2010年1月4日", "13800138000", "厦门路1号",
                              "350200198001010011", ""}));
        QCOMPARE(BackOfficeFixture::rowTexts(g, 2),
                 QStringList({"2", "次数卡", "B2002", "李四", "男", "5月1日", "0", "8", "7.25",
                              "2009年3月2日", "2011年12月31日", "此卡尚未消费", "13900139000", "厦门路1号",
                              "350200198001010011", "此卡已挂失！"}));
        // The row number and money cells are held as numbers, not text.
        QVERIFY(g.cell(1, 0).isNumber && g.cell(1, 8).isNumber);
        QCOMPARE(g.cellText(3, 0), QStringLiteral("合计："));
        QCOMPARE(g.cellText(3, 6), QStringLiteral("120"));
        QCOMPARE(g.cellText(3, 7), QStringLiteral("8"));
        // The totals row sums the members: 120 + 0 points, 0 + 8 uses and 12.50 + 7.25 money.
        QCOMPARE(g.cellText(3, 8), QStringLiteral("19.75"));
        QCOMPARE(form(w)->透明标签当前会员数量->text(), QStringLiteral("当前共有会员：2名"));
        QCOMPARE(form(w)->透明标签当前共计积分->text(), QStringLiteral("共计可用积分：120分"));
        QCOMPARE(form(w)->透明标签当前共计金额->text(), QStringLiteral("共计可用金额：￥19.75元"));
        QCOMPARE(form(w)->透明标签当前共计次数->text(), QStringLiteral("共计可用次数：8次"));
        // A normal load raises no message box.
        QVERIFY(f.boxes.texts().isEmpty());
    }

    // A screen reader finds the member grid a table of what it shows.
    void memberGridReadsAsATable() {
        // Constructed before the fixture and window, so it is in place before the grid exists.
        AccessibleEvents events;
        BackOfficeFixture f;
        QVERIFY(f.ok);
        QVERIFY(f.addMember(zhang()) && f.addMember(li()));
        BackOfficeWindow* w = f.openBackOffice();
        GridControl& g = *form(w)->高级表格会员数据;
        QCOMPARE(g.rowCount(), 4);
        QAccessibleTableInterface* table = QAccessible::queryAccessibleInterface(&g)->tableInterface();
        // Row 2 is li()'s row, since row 0 is the header; column 2 holds the card and column 8 the
        // money.
        QCOMPARE(table->cellAt(2, 2)->text(QAccessible::Name), QStringLiteral("B2002"));
        QCOMPARE(table->cellAt(2, 8)->text(QAccessible::Name), QStringLiteral("7.25"));
        checkGridReadable(g, events);
    }

    // The grid lists the members' keys and reads each one when it is shown.
    void rowsAreReadWhenShown() {
        BackOfficeFixture f;
        TestMember third = zhang();
        third.card = "C3003";
        QVERIFY(f.addMember(zhang()) && f.addMember(li()) && f.addMember(third));
        // Far from the others: read by its own key.
        TestMember far = li();
        far.card = "D4004";
        // An explicit rowid of 1000 puts this member's key far from those of the three added
        // before.
        QVERIFY(f.db()->execute("insert into huiyuanxinxi (rowid, 卡号, 姓名) values (1000, ?, ?)",
                                {far.card, far.name}));
        BackOfficeWindow* w = f.openBackOffice();
        // The delete happens after the listing but before any cell is read. The grid keeps the
        // key, and the read of row 2 finds no record.
        QVERIFY(f.db()->execute("delete from huiyuanxinxi where 卡号 = 'B2002'"));
        const GridControl& g = *form(w)->高级表格会员数据;
        // Six rows: the header, the four keys listed at opening, and the totals row.
        QCOMPARE(g.rowCount(), 6);
        QCOMPARE(g.cellText(1, 2), QStringLiteral("A1001"));
        QCOMPARE(g.cellText(2, 0), QStringLiteral("2")); // gone since the listing: its number only
        QCOMPARE(g.cellText(2, 2), QString());
        QCOMPARE(g.cellText(3, 2), QStringLiteral("C3003"));
        QCOMPARE(g.cellText(4, 2), QStringLiteral("D4004"));
        QCOMPARE(g.cellText(4, 0), QStringLiteral("4"));
        // The count label keeps the four members counted at opening.
        QCOMPARE(form(w)->透明标签当前会员数量->text(), QStringLiteral("当前共有会员：4名"));
    }

    // Keys over the whole 64-bit range (a hand-edited database): each
    // member listed once in key order, read so on screen and in print.
    void keysOverTheWholeRange() {
        BackOfficeFixture f;
        QVERIFY(f.ok);
        // The smallest, zero and the largest 64-bit keys. The grid must order them as signed
        // values and list each member once.
        const qint64 keys[] = {std::numeric_limits<qint64>::min(), 0, std::numeric_limits<qint64>::max()};
        QStringList cards;
        for (const qint64 key : keys) {
            TestMember m = zhang();
            m.card = QStringLiteral("K%1").arg(key);
            cards << m.card;
            QVERIFY(f.addMember(m));
        }
        // The last stored first: none takes a key another holds.
        for (int i = 2; i >= 0; --i)
            QVERIFY(rekeyRow(*f.db(), "huiyuanxinxi", i + 1, keys[i]));
        BackOfficeWindow* w = f.openBackOffice();
        const GridControl& g = *form(w)->高级表格会员数据;
        // The header, three members and the totals row.
        QCOMPARE(g.rowCount(), 5);
        for (int r = 1; r <= 3; ++r) {
            QCOMPARE(g.cellText(r, 0), QString::number(r));
            QCOMPARE(g.cellText(r, 2), cards[r - 1]);
        }
        // Three members of 120 points each make 360.
        QCOMPARE(g.cellText(4, 6), QStringLiteral("360"));
        QCOMPARE(form(w)->透明标签当前会员数量->text(), QStringLiteral("当前共有会员：3名"));
        QTemporaryDir dir;
        // A narrow column wraps its text over lines.
        const QString printed =
            BackOfficeFixture::printed(g, dir.path()).all().remove(QRegularExpression("\\s"));
        // Each search starts where the previous card was found, so the loop checks order as well
        // as presence.
        qsizetype at = 0;
        for (const QString& card : cards) {
            at = printed.indexOf(card, at);
            QVERIFY2(at >= 0, qPrintable(card + " missing or out of order in: " + printed));
        }
    }

    // A record that cannot be read when its row is shown is no empty record:
    // the listing goes and the page says why.
    void anUnreadableRowEmptiesTheGrid() {
        BackOfficeFixture f;
        QVERIFY(f.addMember(zhang()) && f.addMember(li()));
        BackOfficeWindow* w = f.openBackOffice();
        const GridControl& g = *form(w)->高级表格会员数据;
        QCOMPARE(g.rowCount(), 4);
        // Cleared so that only the message raised by the failed read is compared.
        f.boxes.clear();
        // The statement failure is armed only around the first read of row 1's card and turned
        // back with 0 right after, so later queries run normally.
        failNthStatement(1);
        const QString shown = g.cellText(1, 2);
        failNthStatement(0);
        QCOMPARE(shown, QString());
        // QTRY_COMPARE polls, since the box need not have appeared when cellText returns.
        QTRY_COMPARE(f.boxes.texts(), QStringList{QStringLiteral("数据库连接失败！")});
        // Only the header row remains once the listing is dropped.
        QCOMPARE(g.rowCount(), 1);
    }

    void emptyTableGivesTotalsOfZero() {
        BackOfficeFixture f;
        BackOfficeWindow* w = f.openBackOffice();
        const GridControl& g = *form(w)->高级表格会员数据;
        // An empty table still has the header and a totals row.
        QCOMPARE(g.rowCount(), 2);
        QCOMPARE(g.cellText(1, 0), QStringLiteral("合计："));
        QCOMPARE(form(w)->透明标签当前会员数量->text(), QStringLiteral("当前共有会员：0名"));
        QCOMPARE(form(w)->透明标签当前共计积分->text(), QStringLiteral("共计可用积分：0分"));
        // The money label of zero shows no decimal places, as centsText(0) gives "0".
        QCOMPARE(form(w)->透明标签当前共计金额->text(), QStringLiteral("共计可用金额：￥0元"));
        QCOMPARE(form(w)->透明标签当前共计次数->text(), QStringLiteral("共计可用次数：0次"));
    }

    // A single-precision sum would give 16777216: the points of a large shop
    // must add up exactly.
    void totalsAreExactBeyondSinglePrecision() {
        BackOfficeFixture f;
        TestMember a = zhang();
        // 16777216 is 2^24, the largest integer from which a float still counts up by one.
        a.points = 16777216;
        TestMember b = li();
        b.points = 1;
        b.count = 0.1;
        a.count = 0.2;
        QVERIFY(f.addMember(a) && f.addMember(b));
        BackOfficeWindow* w = f.openBackOffice();
        QCOMPARE(form(w)->透明标签当前共计积分->text(), QStringLiteral("共计可用积分：16777217分"));
        // 0.2 + 0.1 is shown as 0.3, not with the double's full digits.
        QCOMPARE(form(w)->透明标签当前共计次数->text(), QStringLiteral("共计可用次数：0.3次"));
    }

    // The totals row against the members' values summed apart in whole
    // units and cents, for a few members and for several thousand.
    void totalsEqualASumTakenApart_data() {
        QTest::addColumn<int>("members");
        QTest::newRow("a few") << 3;
        QTest::newRow("several thousand") << 6000;
    }
    void totalsEqualASumTakenApart() {
        QFETCH(int, members);
        BackOfficeFixture f;
        QVERIFY(f.ok);
        qint64 points = 0;
        qint64 uses = 0;
        qint64 cents = 0;
        {
            // All inserts go through one transaction committed at the end, so thousands of rows
            // are stored together.
            DbTransaction adding(f.db());
            for (int i = 0; i < members; ++i) {
                // Each member's points, uses and cents follow from its index. For example, i = 1
                // gives 7919 points, 31 uses and 104730 cents, stored as 1047.30.
                const qint64 p = (qint64(i) * 7919) % 100000;
                const qint64 u = (qint64(i) * 31) % 50;
                const qint64 c = (qint64(i) * 104729 + 1) % 1000000; // 0.01 to 9999.99
                QVERIFY(f.db()->execute(
                    "insert into huiyuanxinxi (卡号, 积分, 次数, 存储金额) values (?, ?, ?, ?)",
                    {QString::number(i), double(p), double(u), double(c) / 100}));
                points += p;
                uses += u;
                cents += c;
            }
            QVERIFY(adding.commit());
        }
        BackOfficeWindow* w = f.openBackOffice();
        const GridControl& g = *form(w)->高级表格会员数据;
        // The members plus the header and totals rows.
        QCOMPARE(g.rowCount(), members + 2);
        const int totals = members + 1;
        QCOMPARE(g.cellText(totals, 0), QStringLiteral("合计："));
        QCOMPARE(g.cellText(totals, 6), QString::number(points));
        QCOMPARE(g.cellText(totals, 7), QString::number(uses));
        // The money column shows two places; the label the total as written.
        QCOMPARE(g.cellText(totals, 8),
                 QString::number(cents / 100) + "." + QString::number(cents % 100).rightJustified(2, '0'));
        QCOMPARE(form(w)->透明标签当前共计积分->text(), "共计可用积分：" + QString::number(points) + "分");
        // The label drops a trailing zero through centsText. For example, 104730 cents reads
        // "1047.30" in the grid and "1047.3" in the label.
        QCOMPARE(form(w)->透明标签当前共计金额->text(), "共计可用金额：￥" + centsText(cents) + "元");
        QCOMPARE(form(w)->透明标签当前共计次数->text(), "共计可用次数：" + QString::number(uses) + "次");
    }

    // Values the database cannot total in whole cents are added up from
    // the members themselves: three of 0.004 points total 0.01, not 0.
    void totalsOfValuesNotInWholeCents() {
        BackOfficeFixture f;
        QVERIFY(f.ok);
        for (const char* card : {"C1", "C2", "C3"})
            QVERIFY(
                f.db()->execute("insert into huiyuanxinxi (卡号, 积分, 次数, 存储金额) values (?, ?, ?, ?)",
                                {QString::fromLatin1(card), 0.004, 1.0 / 3, 0.5}));
        BackOfficeWindow* w = f.openBackOffice();
        const GridControl& g = *form(w)->高级表格会员数据;
        QCOMPARE(g.rowCount(), 5);
        // Three of 0.004 make 0.012, shown to two places as 0.01.
        QCOMPARE(g.cellText(4, 6), QStringLiteral("0.01"));
        // Three of 1/3 total 1 and three of 0.5 total 1.50.
        QCOMPARE(g.cellText(4, 7), QStringLiteral("1"));
        QCOMPARE(g.cellText(4, 8), QStringLiteral("1.50"));
        QCOMPARE(form(w)->透明标签当前共计积分->text(), QStringLiteral("共计可用积分：0.01分"));
    }

    // Mode is the search box's index: 0 for card, 1 for mnemonic, 2 for phone. The rows expect
    // exact matches, letter case ignored for cards and mnemonics, and no partial or padded text.
    void search_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("cards"); // empty: not found
        QTest::newRow("card") << 0 << "B2002" << QStringList{"B2002"};
        QTest::newRow("card without letter case") << 0 << "b2002" << QStringList{"B2002"};
        QTest::newRow("part of a card") << 0 << "B200" << QStringList{};
        // Both zhang() members share the mnemonic, so both are found, in card order.
        QTest::newRow("mnemonic") << 1 << "ZS" << QStringList{"A1001", "C3003"};
        QTest::newRow("mnemonic without letter case") << 1 << "ls" << QStringList{"B2002"};
        QTest::newRow("the name itself") << 1 << "张三" << QStringList{};
        QTest::newRow("part of a mnemonic") << 1 << "Z" << QStringList{};
        QTest::newRow("phone") << 2 << "13900139000" << QStringList{"B2002"};
        QTest::newRow("phone with a blank") << 2 << "13900139000 " << QStringList{};
    }
    void search() {
        QFETCH(int, mode);
        QFETCH(QString, typed);
        QFETCH(QStringList, cards);
        BackOfficeFixture f;
        TestMember third = zhang();
        third.card = "C3003";
        QVERIFY(f.addMember(zhang()) && f.addMember(li()) && f.addMember(third));
        BackOfficeWindow* w = f.openBackOffice();
        // Captured before the search so the test can show that a search leaves the four summary
        // labels as they were.
        const QStringList labelsBefore{
            form(w)->透明标签当前会员数量->text(), form(w)->透明标签当前共计积分->text(),
            form(w)->透明标签当前共计金额->text(), form(w)->透明标签当前共计次数->text()};
        form(w)->组合框查询->setCurrentIndex(mode);
        form(w)->编辑框查询内容->setText(typed);
        form(w)->按钮查询会员信息->click();

        const GridControl& g = *form(w)->高级表格会员数据;
        // An empty expected list means a not-found message under its own title, with the grid left
        // as loaded.
        if (cards.isEmpty()) {
            QCOMPARE(f.boxes.texts(), QStringList{"没能查到相关的数据！请核对后重新查询！"});
            QCOMPARE(f.boxes.lastTitle(), QStringLiteral("会员查询"));
            QCOMPARE(g.rowCount(), 5); // the full load with its totals, untouched
            QCOMPARE(g.cellText(4, 0), QStringLiteral("合计："));
            return;
        }
        QVERIFY(f.boxes.texts().isEmpty());
        // Search results have the header and the found members but no totals row.
        QCOMPARE(g.rowCount(), 1 + cards.size()); // no totals row
        QCOMPARE(BackOfficeFixture::rowTexts(g, 0), memberHeaders);
        for (int i = 0; i < cards.size(); ++i) {
            // Found rows are numbered again from 1.
            QCOMPARE(g.cellText(i + 1, 0), QString::number(i + 1));
            QCOMPARE(g.cellText(i + 1, 2), cards[i]);
        }
        // The money column keeps its money kind in search results.
        QCOMPARE(g.columnKind(8), ColumnKind::Money);
        const QStringList labelsAfter{
            form(w)->透明标签当前会员数量->text(), form(w)->透明标签当前共计积分->text(),
            form(w)->透明标签当前共计金额->text(), form(w)->透明标签当前共计次数->text()};
        QCOMPARE(labelsAfter, labelsBefore);

        form(w)->按钮刷新列表->click(); // "返回" brings the full load back
        QCOMPARE(g.rowCount(), 5);
        QCOMPARE(g.cellText(4, 0), QStringLiteral("合计："));
    }

    void searchRefusals_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        // Index -1 means no search mode is chosen.
        QTest::newRow("no mode") << -1 << "A1001"
                                 << "请选择查询方式";
        QTest::newRow("no text") << 0 << ""
                                 << "请输入查找内容";
    }
    void searchRefusals() {
        QFETCH(int, mode);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        BackOfficeFixture f;
        QVERIFY(f.addMember(zhang()));
        BackOfficeWindow* w = f.openBackOffice();
        form(w)->组合框查询->setCurrentIndex(mode);
        form(w)->编辑框查询内容->setText(typed);
        form(w)->按钮查询会员信息->click();
        QCOMPARE(f.boxes.texts(), QStringList{message});
        QCOMPARE(f.boxes.lastTitle(), QStringLiteral("数据查询"));
        QCOMPARE(f.boxes.boxes().last().icon, MsgIcon::Information);
        // The refused search leaves the loaded grid of header, one member and totals.
        QCOMPARE(form(w)->高级表格会员数据->rowCount(), 3);
    }

    void pageChangesReloadAndSetDates() {
        BackOfficeFixture f;
        QVERIFY(f.addMember(zhang()));
        QVERIFY(f.addConsumption("A1001", "2010-01-05", 10));
        QVERIFY(f.addExchange("A1001", "2010-01-05", 50, "雨伞"));
        QVERIFY(f.addRecharge("A1001", "2010-01-05", 100, 0));
        BackOfficeWindow* w = f.openBackOffice();
        // The date boxes of the consumption and exchange pages take this date when their page
        // opens. The recharge page keeps whatever was set before.
        const QDate today(2010, 1, 7);
        const QDate chosen(2009, 6, 1);
        // Every date box is set to the chosen date first, so a page that resets its boxes can be
        // told from one that does not.
        for (QDateEdit* box : w->findChildren<QDateEdit*>())
            box->setDate(chosen);

        form(w)->高级选择夹1->setCurrentIndex(1);
        QCOMPARE(form(w)->高级表格统计消费记录->rowCount(), 3);
        QCOMPARE(form(w)->日期框开始查询消费记录->date(), today);
        QCOMPARE(form(w)->日期框结束查询消费记录->date(), today);
        form(w)->高级选择夹1->setCurrentIndex(2);
        QCOMPARE(form(w)->高级表格统计兑换记录->rowCount(), 3);
        QCOMPARE(form(w)->日期框开始查询兑换记录->date(), today);
        QCOMPARE(form(w)->日期框结束查询兑换记录->date(), today);
        form(w)->高级选择夹1->setCurrentIndex(3);
        QCOMPARE(form(w)->高级表格统计充值记录->rowCount(), 3);
        QCOMPARE(form(w)->日期框开始查询充值记录->date(), chosen);
        QCOMPARE(form(w)->日期框结束查询充值记录->date(), chosen);

        // Back on the member page after a search: the full load again, with a member added meanwhile.
        form(w)->高级选择夹1->setCurrentIndex(0);
        form(w)->组合框查询->setCurrentIndex(0);
        form(w)->编辑框查询内容->setText("A1001");
        form(w)->按钮查询会员信息->click();
        // The header and the one member found, with no totals row.
        QCOMPARE(form(w)->高级表格会员数据->rowCount(), 2);
        QVERIFY(f.addMember(li()));
        // Leaving the member page and coming back reloads the full list, including li(), which was
        // added after the window opened.
        form(w)->高级选择夹1->setCurrentIndex(1);
        form(w)->高级选择夹1->setCurrentIndex(0);
        QCOMPARE(form(w)->高级表格会员数据->rowCount(), 4);
        // The summary label now counts both members.
        QCOMPARE(form(w)->透明标签当前会员数量->text(), QStringLiteral("当前共有会员：2名"));
        QVERIFY(f.boxes.texts().isEmpty());
    }

    void menus() {
        BackOfficeFixture f;
        BackOfficeWindow* w = f.openBackOffice();
        QStringList titles;
        for (QAction* a : form(w)->菜单栏->actions())
            titles << a->text();
        // The menu bar's top-level menus, in order.
        QCOMPARE(titles, QStringList({"系统", "商品设置", "账本", "关于"}));
        QCOMPARE(form(w)->菜单系统->actions().first()->text(), QStringLiteral("选项设置"));
        QCOMPARE(form(w)->菜单商品设置->actions().size(), 2);
        QCOMPARE(form(w)->菜单账本->actions().first()->text(), QStringLiteral("进货账本"));

        QString aboutTitle;
        QString aboutLine;
        // The handler runs when an AboutWindow appears, records it, checks that it is modal and
        // closes it so the test does not wait on it.
        whenShown<AboutWindow>([&](AboutWindow* about) {
            aboutTitle = about->windowTitle();
            aboutLine = about->findChild<QLabel*>("标签关于")->text();
            QVERIFY(about->isModal());
            about->close();
        });
        form(w)->菜单关于软件->trigger();
        QCOMPARE(aboutTitle, QStringLiteral("关于"));
        QCOMPARE(aboutLine, QStringLiteral("鹭汀会员管理软件致力于为您的事业服务"));

        // The help action opens the program folder's help file through the fake desktop, and only
        // once.
        form(w)->菜单帮助->trigger();
        QCOMPARE(f.desktop.opened.size(), 1);
        QCOMPARE(f.desktop.opened.first().toLocalFile(), f.dir.file("帮助文档.html"));
        QVERIFY(f.boxes.texts().isEmpty());
        // Neither menu action ends the program.
        QVERIFY(!f.exit.exited);
    }

    void closingEndsTheProgramAtOnce() {
        BackOfficeFixture f;
        BackOfficeWindow* w = f.openBackOffice();
        w->show();
        QTest::keyClick(w, Qt::Key_Escape); // not a way out of the run
        QVERIFY(!f.exit.exited);
        QVERIFY(w->isVisible());
        w->close();
        // Closing the window ends the run at once with exit code 0.
        QVERIFY(f.exit.exited);
        QCOMPARE(f.exit.exitCode, 0);
        QVERIFY(f.boxes.texts().isEmpty());
        // No database close on the way out.
        QVERIFY(FrontDeskProbe::connected(*f.desk));
        QVERIFY(FrontDeskProbe::handleOpen(*f.desk));
    }

    void printPreviewShowsTitleAndRows() {
        BackOfficeFixture f;
        QVERIFY(f.addMember(zhang()) && f.addMember(li()));
        BackOfficeWindow* w = f.openBackOffice();
        bool previewed = false;
        // The preview dialog is closed as soon as it shows.
        whenShown<GridPrintPreviewDialog>([&](GridPrintPreviewDialog* preview) {
            previewed = true;
            preview->close();
        });
        form(w)->按钮打印->click();
        QVERIFY(previewed);
        const GridControl& g = *form(w)->高级表格会员数据;
        // The print button leaves the grid's print title and font set.
        QCOMPARE(g.printTitle(), QStringLiteral("统计会员详细信息"));
        QCOMPARE(g.printFontName(), QStringLiteral("宋体"));

        QTemporaryDir dir;
        // The grid is printed to a file in the temporary folder, and its text is then searched.
        const PdfText pdf = BackOfficeFixture::printed(g, dir.path());
        // A narrow column wraps its text over lines.
        const QString text = pdf.all().remove(QRegularExpression("\\s"));
        const QStringList words{"统计会员详细信息", "最后一次使用时间", "A1001",  "张三", "B2002", "李四",
                                "此卡已挂失！",     "无限期使用",       "合计：", "19.75"};
        for (const QString& word : words)
            QVERIFY2(text.contains(word), qPrintable(word + " missing in: " + text));
        QVERIFY2(pdf.fonts.contains("CJKsc", Qt::CaseInsensitive),
                 qPrintable(pdf.fonts)); // Simplified Chinese forms
    }

    // A click brings its cell into view a moment later, unless the user
    // scrolls meanwhile: then the view stays where the user took it.
    void scrollSoonAfterAClickStays_data() {
        QTest::addColumn<QString>("scroll");
        QTest::newRow("wheel") << "wheel";
        QTest::newRow("vertical bar") << "vertical bar";
        QTest::newRow("horizontal bar") << "horizontal bar";
    }
    void scrollSoonAfterAClickStays() {
        QFETCH(QString, scroll);
        BackOfficeFixture f;
        QVERIFY(f.ok);
        GridControl* g = shownMemberGrid(f);
        QVERIFY(g);
        QCOMPARE(g->rowCount(), 42);
        // The click lands on row 5's card cell, which makes row 5 current.
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(5, 2)).center());
        QCOMPARE(g->currentRow(), 5);
        if (scroll == "wheel") {
            turnWheel(g->viewport(), -3);
            QCOMPARE(g->rowAt(0), 9);
        } else if (scroll == "vertical bar") {
            dragSlider(g->verticalScrollBar(), 120);
            QVERIFY(g->rowAt(0) > 5);
        } else {
            dragSlider(g->horizontalScrollBar(), 200);
            QVERIFY(g->columnAt(0) > 2);
        }
        const int firstRow = g->rowAt(0);
        const int firstColumn = g->columnAt(0);
        // The wait of a second outlasts the delayed bring-into-view, so any such scroll would have
        // moved the view by now.
        QTest::qWait(1000);
        QCOMPARE(g->rowAt(0), firstRow);
        QCOMPARE(g->columnAt(0), firstColumn);
        // The scroll moves the view but keeps the clicked row current.
        QCOMPARE(g->currentRow(), 5);
    }

    // Without a scroll, the clicked cell that the viewport's edges cut comes into view.
    void clickBringsAHalfHiddenCellIntoView() {
        BackOfficeFixture f;
        QVERIFY(f.ok);
        GridControl* g = shownMemberGrid(f);
        QVERIFY(g);
        const QRect shown = g->viewport()->rect();
        // Two pixels in from the bottom-right corner, so the point lies in the viewport on a cell
        // that crosses both edges, as the next check confirms.
        const QPoint corner = shown.bottomRight() - QPoint(2, 2);
        const QModelIndex cell = g->indexAt(corner);
        const QRect before = g->visualRect(cell);
        QVERIFY(before.bottom() >= shown.height() && before.right() >= shown.width());
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, corner);
        QCOMPARE(g->currentIndex(), cell);
        // The cell does not move at once, so it stays under the pointer for the click.
        QCOMPARE(g->visualRect(cell), before); // not under the pointer at once
        // QTRY_VERIFY polls until the cell lies fully inside the viewport.
        QTRY_VERIFY(shown.contains(g->visualRect(cell)));
        QCOMPARE(g->currentIndex(), cell);
    }

    // The member grid reads its rows by key and sizes them for printing from
    // the texts that may not fit one line; the print is the same as of a
    // grid holding the same cells: every word on the same page at the same height.
    void printOfKeyedMemberRowsAsOfHeldCells_data() {
        QTest::addColumn<int>("partsFrom");
        QTest::newRow("one thread") << 0;
        // Read and measured in parts at once, each on a connection of its own.
        QTest::newRow("in parts") << 50;
    }
    void printOfKeyedMemberRowsAsOfHeldCells() {
        QFETCH(int, partsFrom);
        BackOfficeFixture f;
        const QStringList addresses{"厦门路1号", "福建省厦门市思明区湖滨南路123号湖滨南路123号", "",
                                    "Flat 12B\nBlock 3", QStringLiteral("笑\U0001F600")};
        // The 150 members mix short, long, empty, multi-line and surrogate-pair addresses, valid,
        // impossible and empty expiry dates, and very large money and point values, so row heights
        // and number texts vary.
        for (int i = 0; i < 150; ++i) {
            TestMember m = i % 2 ? zhang() : li();
            m.card = QStringLiteral("A%1").arg(1000 + i);
            m.address = addresses[i % addresses.size()];
            m.remark = i % 7 == 0 ? QStringLiteral("此卡已挂失！此卡已挂失！") : QString();
            m.expiry = i % 3 == 0   ? QStringLiteral("2026-12-31")
                       : i % 3 == 1 ? QStringLiteral("2026-13-40")
                                    : QString();
            m.lastUse = i % 4 == 0 ? QStringLiteral("2010-01-05 10:20:30") : QString();
            m.balance = i % 5 == 0 ? 123456789.125 : i * 0.5;
            m.points = i % 6 == 0 ? 1e13 + 0.5 : i;
            m.idNumber = i % 2 ? std::optional<QString>(QStringLiteral("350200198001011234")) : std::nullopt;
            QVERIFY(f.addMember(m));
        }
        BackOfficeWindow* w = f.openBackOffice();
        const GridControl& keyed = *form(w)->高级表格会员数据;
        // The 150 members plus the header and totals rows.
        QCOMPARE(keyed.rowCount(), 152);
        // A plain grid given the keyed grid's font, sizes, column widths, kinds and cells. Its
        // print is the reference.
        GridControl held;
        held.setFont(keyed.font());
        held.setColumnCount(keyed.columnCount());
        held.setRowCount(keyed.rowCount());
        for (int c = 0; c < keyed.columnCount(); ++c) {
            held.setColumnWidth(c, keyed.columnWidth(c));
            held.setColumnKind(c, keyed.columnKind(c));
        }
        for (int r = 0; r < keyed.rowCount(); ++r) {
            for (int c = 0; c < keyed.columnCount(); ++c) {
                const GridCell& cell = keyed.cell(r, c);
                // Numbers are copied as numbers, so both grids format them the same way.
                if (cell.isNumber)
                    held.setCellNumber(r, c, cell.number);
                else
                    held.setCellText(r, c, cell.text);
            }
        }
        // Styles the first row as the header across all columns, as the keyed grid's row 0 is.
        held.setHeaderStyle({0, 0, 0, keyed.columnCount() - 1});
        for (GridControl* g : {const_cast<GridControl*>(&keyed), &held}) {
            g->setPrintTitle(QStringLiteral("统计会员详细信息"));
            g->setPrintFontName(QStringLiteral("宋体"));
        }
        QTemporaryDir a, b;
        // The parts setting applies only to the keyed grid's print and is set back to 0 before the
        // held one prints.
        setPrintPartsFrom(partsFrom);
        const PdfText fromKeys = BackOfficeFixture::printed(keyed, a.path());
        setPrintPartsFrom(0);
        const PdfText fromCells = BackOfficeFixture::printed(held, b.path());
        // More than three pages, so page breaks take part in the comparison.
        QVERIFY(fromCells.pages.size() > 3);
        // The difference is empty when every word falls on the same page at the same height in
        // both prints.
        const QString difference = differenceOfWords(fromCells, fromKeys);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }
};

// Generates main() to run every slot of TestBackOfficeWindow under a QApplication.
QTEST_MAIN(TestBackOfficeWindow)
#include "tst_backofficewindow.moc"
