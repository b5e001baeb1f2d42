/*
 * Tests the card-return window. It lists points-card members and searches members of any type by
 * card number or by mnemonic. After a confirmation it deletes the chosen member together with its
 * consumption and exchange records. Each test starts from a fresh CardDesk with points-card
 * members 500 and 501, stored-value card 600 and count card 700. Tests work the window through the
 * search box, the card-swipe check box, list selection, the Enter key, the context menu and the
 * refresh button. They check the recorded boxes, the tables, the labels, the log and the sidebar's
 * reload signal. The last two tests fill the list with over a hundred rows to check rows read
 * after the first block.
 */
#include "carddesk.h"
#include "form.h"
#include "frontdeskprobe.h"
#include "members/returncardwindow.h"
#include "platform/database.h"
#include "services/cardtype.h"
#include "uidriver.h"

#include "ui_returncardwindow.h"

#include <QMenu>
#include <QSignalSpy>
#include <QTest>

class TestReturnCard : public QObject {
    Q_OBJECT

    std::unique_ptr<CardDesk> m_desk;

    QTreeView* list(ReturnCardWindow& w) { return form(w)->超级列表框会员退卡; }
    QString cell(ReturnCardWindow& w, int row, int column) {
        return list(w)->model()->index(row, column).data().toString();
    }
    QStringList listedNumbers(ReturnCardWindow& w) {
        QStringList numbers;
        for (int i = 0; i < list(w)->model()->rowCount(); ++i)
            numbers << cell(w, i, 0);
        return numbers;
    }
    // Returns the number in the first selected row, or a null string when nothing is selected.
    QString selectedNumber(ReturnCardWindow& w) {
        const auto selected = list(w)->selectionModel()->selectedRows();
        return selected.isEmpty() ? QString() : selected.first().data().toString();
    }
    void select(ReturnCardWindow& w, const QString& number) {
        // The row is found by the number in column 0, so the member must be listed; QVERIFY ends
        // the test otherwise.
        const int row = int(listedNumbers(w).indexOf(number));
        QVERIFY(row >= 0);
        list(w)->setCurrentIndex(list(w)->model()->index(row, 0));
    }
    int historyOf(const QString& number) {
        // Counts consumption and exchange rows for a number; recharge rows are not counted here.
        return m_desk->count(QStringLiteral("xiaofeijilu"), QStringLiteral("消费卡号 = ?"), {number}) +
               m_desk->count(QStringLiteral("duihuanjilu"), QStringLiteral("兑换卡号 = ?"), {number});
    }
    // Enter in the search box is one of the ways the tests ask for a return.
    void pressEnter(ReturnCardWindow& w) { QTest::keyClick(form(w)->编辑框退卡卡号, Qt::Key_Return); }

private Q_SLOTS:
    void init() {
        m_desk = std::make_unique<CardDesk>();
        QVERIFY(m_desk->isValid());
        QVERIFY(m_desk->addMember(QStringLiteral("500"), QStringLiteral("积分卡"), QStringLiteral("张三"),
                                  QStringLiteral("zs")));
        QVERIFY(m_desk->addMember(QStringLiteral("501"), QStringLiteral("积分卡"), QStringLiteral("李四"),
                                  QStringLiteral("ls")));
        QVERIFY(m_desk->addMember(QStringLiteral("600"), QStringLiteral("消费卡"), QStringLiteral("王五"),
                                  QStringLiteral("ww")));
        QVERIFY(m_desk->addMember(QStringLiteral("700"), QStringLiteral("次数卡"), QStringLiteral("赵六"),
                                  QStringLiteral("zl")));
        // 500 appears twice in this loop, so it gets two consumption and two exchange records
        // (history 4), and 501 gets one of each (history 2).
        for (const QString& number : {QStringLiteral("500"), QStringLiteral("500"), QStringLiteral("501")}) {
            QVERIFY(m_desk->addConsumption(number));
            QVERIFY(m_desk->addExchange(number));
        }
    }
    void cleanup() { m_desk.reset(); }

    // The sidebar's list is asked for again when the window goes, not at
    // each return.
    void closingReloadsTheMainList() {
        ReturnCardWindow w(m_desk->desk);
        w.show();
        QSignalSpy reload(&m_desk->desk, &FrontDesk::memberListReloadRequested);
        select(w, QStringLiteral("500"));
        m_desk->boxes.answer(MsgButton::Ok);
        w.returnCard();
        QCOMPARE(m_desk->count(QStringLiteral("huiyuanxinxi"), QStringLiteral("卡号 = '500'")), 0);
        QCOMPARE(reload.count(), 0);
        w.close();
        QCOMPARE(reload.count(), 1);
    }

    void opensOnThePointsCardMembers() {
        ReturnCardWindow w(m_desk->desk);
        // Only the points-card members 500 and 501 are listed; 600 and 700 are left out.
        QCOMPARE(listedNumbers(w), (QStringList{QStringLiteral("500"), QStringLiteral("501")}));
        QCOMPARE(cell(w, 0, 1), QStringLiteral("张三"));
        QVERIFY(list(w)->selectionModel()->selectedRows().isEmpty());
        QCOMPARE(form(w)->标签会员数量->text(), QStringLiteral("2"));
        QCOMPARE(form(w)->状态条会员退卡->currentMessage(), QStringLiteral("当前共有积分卡会员：2名"));
        // Card-swipe search is on when the window opens.
        QVERIFY(form(w)->选择框刷卡查询->isChecked());
        QCOMPARE(form(w)->编辑框退卡卡号->text(), QStringLiteral("请输入卡号或者拼音首字母..."));
        QVERIFY(m_desk->boxes.texts().isEmpty()); // the hint was not searched for
        QVERIFY(FrontDeskProbe::leftNothingOpen(m_desk->desk));
    }

    // The window opens on the members of every type whose row says it can
    // be returned, and no other; a card of no known type has no type to be
    // listed by.
    void opensOnTheReturnableTypes_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("listed");
        // Adds one row per known card kind that has text, expecting the member to be listed
        // exactly when that kind's canBeReturned is set.
        for (const CardKind& kind : cardKinds)
            if (!kind.text.isEmpty())
                QTest::newRow(kind.text.toUtf8().constData()) << kind.text.toString() << kind.canBeReturned;
        // A type text outside the known kinds and an empty type are both expected to stay off the
        // list.
        QTest::newRow("no known type") << "会员卡" << false;
        QTest::newRow("no type") << "" << false;
    }
    void opensOnTheReturnableTypes() {
        QFETCH(QString, type);
        QFETCH(bool, listed);
        // Member 900 is added before the window opens, so the opening list decides whether it is
        // shown.
        QVERIFY(m_desk->addMember(QStringLiteral("900"), type, QStringLiteral("钱七"), QStringLiteral("qq")));
        ReturnCardWindow w(m_desk->desk);
        QCOMPARE(listedNumbers(w).contains(QStringLiteral("900")), listed);
    }

    void returnDeletesThePointsCardWithItsRecords() {
        // A log line about 500 is written first, to show a return deletes no earlier log rows.
        m_desk->desk.logOperation(QStringLiteral("会员挂失：卡号：500已挂失"));
        ReturnCardWindow w(m_desk->desk);
        w.show();
        select(w, QStringLiteral("500"));

        // Left to itself the question takes its default button: Cancel.
        w.returnCard();
        const QString question = QStringLiteral("确定卡号：500退卡吗？\r\n退卡后数据将不可恢复！");
        QCOMPARE(m_desk->boxes.texts(), QStringList{question});
        // The question's default is Cancel, and with no answer queued the return stops there: the
        // member and its history are untouched.
        QCOMPARE(m_desk->boxes.boxes().last().defaultButton, MsgButton::Cancel);
        QCOMPARE(m_desk->boxes.boxes().last().buttons, MsgButton::Ok | MsgButton::Cancel);
        QCOMPARE(m_desk->boxes.boxes().last().icon, MsgIcon::Question);
        QCOMPARE(m_desk->count(QStringLiteral("huiyuanxinxi"), QStringLiteral("卡号 = '500'")), 1);
        QCOMPARE(historyOf(QStringLiteral("500")), 4);

        m_desk->boxes.clear();
        m_desk->boxes.answer(MsgButton::Ok);
        w.returnCard();
        QCOMPARE(m_desk->boxes.texts(), (QStringList{question, QStringLiteral("卡号：500已成功退卡！")}));
        QCOMPARE(m_desk->boxes.lastTitle(), QStringLiteral("会员退卡"));
        QCOMPARE(m_desk->boxes.boxes().last().icon, MsgIcon::Information);
        // The card-type label shows the returned member's type.
        QCOMPARE(form(w)->标签卡类型->text(), QStringLiteral("积分卡"));
        QCOMPARE(m_desk->count(QStringLiteral("huiyuanxinxi"), QStringLiteral("卡号 = '500'")), 0);
        QCOMPARE(historyOf(QStringLiteral("500")), 0);
        QCOMPARE(historyOf(QStringLiteral("501")), 2);
        // The earlier log row about the card outlives it.
        QCOMPARE(m_desk->logRows(),
                 (QStringList{QStringLiteral("前台服务员|2010-01-05|会员挂失：卡号：500已挂失"),
                              QStringLiteral("前台服务员|2010-01-05|会员退卡：卡号：500已退卡")}));
        // The list drops 500 at once, but the count label and the status bar keep 2 until the
        // refresh button recounts to 1.
        QCOMPARE(listedNumbers(w), QStringList{QStringLiteral("501")});
        QCOMPARE(form(w)->标签会员数量->text(), QStringLiteral("2"));
        QCOMPARE(form(w)->状态条会员退卡->currentMessage(), QStringLiteral("当前共有积分卡会员：2名"));
        QVERIFY(FrontDeskProbe::leftNothingOpen(m_desk->desk));

        QTest::mouseClick(form(w)->按钮退卡刷新, Qt::LeftButton);
        QCOMPARE(form(w)->标签会员数量->text(), QStringLiteral("1"));
    }

    void soldCardsAreNotTakenBack_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("type");
        QTest::newRow("stored value") << "600"
                                      << "消费卡";
        QTest::newRow("count card") << "700"
                                    << "次数卡";
    }
    void soldCardsAreNotTakenBack() {
        QFETCH(QString, number);
        QFETCH(QString, type);
        // One consumption gives the card a history of 1, which must survive the refused return.
        QVERIFY(m_desk->addConsumption(number));
        ReturnCardWindow w(m_desk->desk);
        form(w)->编辑框退卡卡号->setText(number); // a swiped card: the search lists it, whatever its type
        QCOMPARE(listedNumbers(w), QStringList{number});
        // The search selects its first hit, so Enter acts on the typed card.
        QCOMPARE(selectedNumber(w), number);
        m_desk->boxes.answer(MsgButton::Ok);
        pressEnter(w);
        QCOMPARE(m_desk->boxes.texts(), QStringList{QStringLiteral("消费卡及次数卡已经销售概不退卡！")});
        QCOMPARE(m_desk->boxes.boxes().last().icon, MsgIcon::Warning);
        // Even on refusal the card-type label is filled with the member's type.
        QCOMPARE(form(w)->标签卡类型->text(), type);
        QCOMPARE(m_desk->count(QStringLiteral("huiyuanxinxi"), QStringLiteral("卡号 = ?"), {number}), 1);
        QCOMPARE(historyOf(number), 1);
        QVERIFY(m_desk->logRows().isEmpty());
    }

    void refusalsDeleteNothing_data() {
        // selectRow picks 500 before setUp changes the tables, so the window holds a selection the
        // database no longer backs.
        QTest::addColumn<bool>("selectRow");
        QTest::addColumn<QString>("setUp");
        QTest::addColumn<QString>("text");
        QTest::newRow("nothing selected") << false << ""
                                          << "请选择退卡会员！";
        QTest::newRow("card reported lost")
            << true << "insert into guashihuiyuan (挂失卡号, 挂失时间) values ('500', '2010-01-01')"
            << "此卡已挂失！请解除挂失状态后进行本操作！";
        // A member deleted after listing gives the same message as no selection at all.
        QTest::newRow("member gone since listing") << true << "delete from huiyuanxinxi where 卡号 = '500'"
                                                   << "请选择退卡会员！";
    }
    void refusalsDeleteNothing() {
        QFETCH(bool, selectRow);
        QFETCH(QString, setUp);
        QFETCH(QString, text);
        ReturnCardWindow w(m_desk->desk);
        if (selectRow)
            select(w, QStringLiteral("500"));
        if (!setUp.isEmpty())
            QVERIFY(m_desk->run(setUp));
        // The member count is taken after setUp, so a deleting setUp is not mistaken for a
        // return's deletion.
        const int members = m_desk->count(QStringLiteral("huiyuanxinxi"));
        m_desk->boxes.answer(MsgButton::Ok);
        pressEnter(w);
        QCOMPARE(m_desk->boxes.texts(), QStringList{text});
        QCOMPARE(m_desk->boxes.lastTitle(), QStringLiteral("会员退卡"));
        QCOMPARE(m_desk->count(QStringLiteral("huiyuanxinxi")), members);
        QCOMPARE(historyOf(QStringLiteral("500")), 4);
        QVERIFY(m_desk->logRows().isEmpty());
    }

    void aFailedRecordDeleteKeepsTheMember() {
        // Exchange deletes fail: the return reports failure, and the member and all four records
        // remain. That means even the consumption records are kept, and the list is unchanged.
        QVERIFY(m_desk->failWrites(QStringLiteral("delete"), QStringLiteral("duihuanjilu")));
        ReturnCardWindow w(m_desk->desk);
        select(w, QStringLiteral("500"));
        m_desk->boxes.answer(MsgButton::Ok);
        w.returnCard();
        QCOMPARE(m_desk->boxes.lastText(), QStringLiteral("卡号：500退卡失败！"));
        QCOMPARE(m_desk->count(QStringLiteral("huiyuanxinxi"), QStringLiteral("卡号 = '500'")), 1);
        QCOMPARE(historyOf(QStringLiteral("500")), 4);
        QVERIFY(m_desk->logRows().isEmpty());
        QCOMPARE(listedNumbers(w), (QStringList{QStringLiteral("500"), QStringLiteral("501")}));
    }

    void rightClickOffersTheMenuOnlyForASelectedRow() {
        ReturnCardWindow w(m_desk->desk);
        w.show();
        // Without a selection the menu stays hidden and an information box asks for a member.
        w.showReturnRecordMenu(QPoint(5, 5));
        QCOMPARE(m_desk->boxes.texts(), QStringList{QStringLiteral("请选择退卡会员！")});
        QCOMPARE(m_desk->boxes.boxes().last().icon, MsgIcon::Information);
        QVERIFY(!w.returnRecordMenu()->isVisible());

        select(w, QStringLiteral("501"));
        w.showReturnRecordMenu(QPoint(5, 5));
        QVERIFY(w.returnRecordMenu()->isVisible());
        QCOMPARE(w.returnRecordMenu()->title(), QStringLiteral("退卡记录"));
        // value(0) gives null when the menu has no actions, which QVERIFY catches before the
        // pointer is used.
        QAction* action = w.returnRecordMenu()->actions().value(0);
        QVERIFY(action);
        QCOMPARE(action->text(), QStringLiteral("退卡"));
        w.returnRecordMenu()->hide();
        m_desk->boxes.answer(MsgButton::Ok);
        // Triggering the menu's action returns the selected member 501.
        action->trigger();
        QCOMPARE(m_desk->boxes.lastText(), QStringLiteral("卡号：501已成功退卡！"));
    }

    void searchListsMatchesOfEveryType_data() {
        // byCard sets the card-swipe check box: when it is on, card numbers are searched; when
        // off, mnemonics.
        QTest::addColumn<bool>("byCard");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("listed"); // empty: nothing found
        // Every number contains '0', so all four members are found, including the stored-value and
        // count cards that the opening list leaves out.
        QTest::newRow("card number part") << true << "0" << QStringList{"500", "501", "600", "700"};
        QTest::newRow("whole card number") << true << "501" << QStringList{"501"};
        // Mnemonics zs and zl match 'z'; ls and ww do not.
        QTest::newRow("mnemonic") << false << "z" << QStringList{"500", "700"};
        // A mnemonic search ignores card numbers, so '600' finds no one.
        QTest::newRow("mnemonic is not the card") << false << "600" << QStringList{};
        // '%' and '_' are matched as plain characters; as patterns, '5_1' would have matched 501.
        QTest::newRow("percent is a character") << true << "%" << QStringList{};
        QTest::newRow("underscore is a character") << true << "5_1" << QStringList{};
    }
    void searchListsMatchesOfEveryType() {
        QFETCH(bool, byCard);
        QFETCH(QString, typed);
        QFETCH(QStringList, listed);
        ReturnCardWindow w(m_desk->desk);
        form(w)->选择框刷卡查询->setChecked(byCard);
        // Setting the text runs the search; no key press is needed.
        form(w)->编辑框退卡卡号->setText(typed);
        if (listed.isEmpty()) {
            // A search with no hits shows a message and keeps the opening list of points-card
            // members.
            QCOMPARE(m_desk->boxes.texts(),
                     QStringList{QStringLiteral("没有查找到您的数据！请核对后重新查询！")});
            QCOMPARE(m_desk->boxes.lastTitle(), QStringLiteral("会员退卡"));
            QCOMPARE(listedNumbers(w), (QStringList{QStringLiteral("500"), QStringLiteral("501")}));
        } else {
            QVERIFY(m_desk->boxes.texts().isEmpty());
            QCOMPARE(listedNumbers(w), listed);
            // A search with hits selects its first row.
            QCOMPARE(selectedNumber(w), listed.first());
        }
        QVERIFY(FrontDeskProbe::leftNothingOpen(m_desk->desk));
    }

    void aPressEmptiesTheBoxAndListsEveryone() {
        // 700 loses its mnemonic, so the test shows a null mnemonic does not keep a member off the
        // full list.
        QVERIFY(m_desk->run(QStringLiteral("update huiyuanxinxi set 助记码 = null where 卡号 = '700'")));
        ReturnCardWindow w(m_desk->desk);
        w.show();
        // The window must be active for the focus changes below to reach the box.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        HintLineEdit* box = form(w)->编辑框退卡卡号;
        form(w)->选择框刷卡查询->setChecked(false);
        box->setFocus();
        box->setText(QStringLiteral("ls"));
        QCOMPARE(listedNumbers(w), QStringList{QStringLiteral("501")});

        // A click on the box clears it and turns the text black. The empty search then lists all
        // four members in number order and selects 500.
        QTest::mouseClick(box, Qt::LeftButton);
        QVERIFY(box->text().isEmpty());
        QCOMPARE(box->palette().color(QPalette::Text), QColor(Qt::black));
        QCOMPARE(listedNumbers(w), (QStringList{QStringLiteral("500"), QStringLiteral("501"),
                                                QStringLiteral("600"), QStringLiteral("700")}));
        QCOMPARE(selectedNumber(w), QStringLiteral("500"));

        // Leaving the box empty brings the hint back, which finds nothing and says nothing.
        list(w)->setFocus();
        // Taking the focus away restores the grey hint. The hint is not searched, so no message
        // appears and the four rows stay.
        QCOMPARE(box->text(), QStringLiteral("请输入卡号或者拼音首字母..."));
        QCOMPARE(box->palette().color(QPalette::Text), QColor(192, 192, 192));
        QVERIFY(m_desk->boxes.texts().isEmpty());
        QCOMPARE(listedNumbers(w).size(), 4);
    }

    void withoutPointsMembersTheBoxRefusesOnce() {
        // With every points-card member deleted, the opening count is 0.
        QVERIFY(m_desk->run(QStringLiteral("delete from huiyuanxinxi where 卡类型 = '积分卡'")));
        ReturnCardWindow w(m_desk->desk);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(form(w)->标签会员数量->text(), QStringLiteral("0"));
        HintLineEdit* box = form(w)->编辑框退卡卡号;
        box->setFocus();
        // Clicking the box with no points-card members gives one information box and disables the
        // box.
        QTest::mouseClick(box, Qt::LeftButton);
        QCOMPARE(m_desk->boxes.texts(),
                 QStringList{QStringLiteral("您尚未添加任何会员信息！请添加完成后进行本操作")});
        QCOMPARE(m_desk->boxes.boxes().last().icon, MsgIcon::Information);
        QVERIFY(!box->isEnabled());
        // The focus left the disabled box and the hint came back, without a second refusal.
        QCOMPARE(box->text(), QStringLiteral("请输入卡号或者拼音首字母..."));
        QCOMPARE(m_desk->boxes.count(), 1);
    }

    // The rows are read a block at a time: every row past the first block
    // is there with its own name, and a return takes out exactly its row.
    void aLongListShowsEveryRowAndLosesOnlyTheReturnedOne() {
        QStringList expected{QStringLiteral("500"), QStringLiteral("501")};
        // Members 1000 to 1149 follow 500 and 501, so expected holds 152 numbers in listed order.
        for (int i = 0; i < 150; ++i) {
            const QString number = QString::number(1000 + i);
            QVERIFY(m_desk->addMember(number, QStringLiteral("积分卡"), QStringLiteral("会员") + number));
            expected << number;
        }
        // Rows from 2 on must carry the name '会员' plus their own number; rows 0 and 1 are 500 and
        // 501, whose names differ.
        const auto namesMatch = [this](ReturnCardWindow& w) {
            for (int row = 2; row < list(w)->model()->rowCount(); ++row)
                if (cell(w, row, 1) != QStringLiteral("会员") + cell(w, row, 0))
                    return false;
            return true;
        };
        ReturnCardWindow w(m_desk->desk);
        QCOMPARE(form(w)->标签会员数量->text(), QStringLiteral("152"));
        QCOMPARE(listedNumbers(w), expected);
        QVERIFY(namesMatch(w));

        // 1100 sits at row 102 (two rows before 1000, plus 100), and after its return row 102 must
        // hold 1101. 1001 sits at row 3, which then holds 1002.
        for (const QString& number : {QStringLiteral("1100"), QStringLiteral("1001")}) {
            select(w, number);
            const int row = int(expected.indexOf(number));
            m_desk->boxes.answer(MsgButton::Ok);
            w.returnCard();
            QCOMPARE(m_desk->boxes.lastText(),
                     QStringLiteral("卡号：") + number + QStringLiteral("已成功退卡！"));
            expected.removeOne(number);
            // Its place holds the next member, from the block read before.
            QCOMPARE(cell(w, row, 0), expected.at(row));
            QCOMPARE(listedNumbers(w), expected);
            QVERIFY(namesMatch(w));
        }
    }

    // A block that cannot be read while the list is shown empties the list
    // and says so, rather than showing blank rows.
    void anUnreadableBlockEmptiesTheList() {
        for (int i = 0; i < 100; ++i)
            QVERIFY(m_desk->addMember(QString::number(1000 + i)));
        ReturnCardWindow w(m_desk->desk);
        w.show();
        QCOMPARE(list(w)->model()->rowCount(), 102);
        // Statement failure is switched on only around the read of row 90, whose cell comes back
        // empty.
        failNthStatement(1);
        const QString unread = cell(w, 90, 0);
        failNthStatement(0);
        QVERIFY(unread.isEmpty());
        // QTRY_COMPARE polls, because the list need not be emptied during the read itself.
        QTRY_COMPARE(list(w)->model()->rowCount(), 0);
        // Exactly one box reports the failure, under the return title.
        QCOMPARE(m_desk->boxes.texts(), QStringList{QStringLiteral("数据库连接失败！")});
        QCOMPARE(m_desk->boxes.lastTitle(), QStringLiteral("会员退卡"));
    }
};

QTEST_MAIN(TestReturnCard)
#include "tst_returncard.moc"
