/*
 * Drives the card-replacement window through its controls against a fresh database per test, and
 * checks the message boxes, member and record rows, operation log and reload signal that result.
 * init builds a CardDesk and lays out the cards. cleanup drops the CardDesk, so no state carries
 * from one test to the next. Most tests go through replace(): it types the lost number into the
 * combo's edit text and the new number into the line edit, then clicks confirm. Each refusal row
 * is checked to leave the member, its six records and the log untouched.
 */
#include "carddesk.h"
#include "form.h"
#include "frontdeskprobe.h"
#include "members/replacecardwindow.h"
#include "uidriver.h"

#include "ui_replacecardwindow.h"

#include <QSignalSpy>
#include <QTest>

class TestReplaceCard : public QObject {
    Q_OBJECT

    std::unique_ptr<CardDesk> m_desk;

    // Lost card 100 of a stored-value member with its whole history; 101 is
    // another member's card, 102 an old number of a card replaced long ago.
    void layOutCards() {
        QVERIFY(m_desk->addMember(QStringLiteral("100"), QStringLiteral("消费卡"), QStringLiteral("张三"),
                                  QStringLiteral("zs"), QStringLiteral("此卡已挂失！")));
        QVERIFY(m_desk->run(QStringLiteral("update huiyuanxinxi set 存储金额 = 88.5, 次数 = 3, 积分 = 120, "
                                           "用户密码 = 'pw', 证件号码 = 'ID-1' where 卡号 = '100'")));
        QVERIFY(m_desk->addMember(QStringLiteral("101"), QStringLiteral("积分卡"), QStringLiteral("李四"),
                                  QStringLiteral("ls")));
        QVERIFY(m_desk->addLostNumber(QStringLiteral("100")));
        QVERIFY(m_desk->addLostNumber(QStringLiteral("102")));
        // Each pass adds one consumption, one exchange and one recharge. Because 100 is listed
        // twice, it ends with 6 records and 101 with 3, and the counts checked later rest on this.
        for (const QString& number : {QStringLiteral("100"), QStringLiteral("100"), QStringLiteral("101")}) {
            QVERIFY(m_desk->addConsumption(number));
            QVERIFY(m_desk->addExchange(number));
            QVERIFY(m_desk->addRecharge(number));
        }
    }
    // Sums the rows held under a card number across the consumption, exchange and recharge tables,
    // the three record tables a replacement is expected to move.
    int recordsUnder(const QString& number) {
        return m_desk->count(QStringLiteral("xiaofeijilu"), QStringLiteral("消费卡号 = ?"), {number}) +
               m_desk->count(QStringLiteral("duihuanjilu"), QStringLiteral("兑换卡号 = ?"), {number}) +
               m_desk->count(QStringLiteral("chongzhijilu"), QStringLiteral("充值卡号 = ?"), {number});
    }
    void replace(ReplaceCardWindow& w, const QString& lost, const QString& fresh) {
        // Setting the edit text rather than the current index lets a number that is not among the
        // combo's items be used.
        form(w)->组合框载入挂失数据->setEditText(lost);
        form(w)->编辑框会员补卡->setText(fresh);
        QTest::mouseClick(form(w)->按钮查询确定, Qt::LeftButton);
    }

private Q_SLOTS:
    void init() {
        m_desk = std::make_unique<CardDesk>();
        QVERIFY(m_desk->isValid());
        layOutCards();
    }
    void cleanup() { m_desk.reset(); }

    void listsTheLostNumbersInNumberOrder() {
        // The combo's items compare as text: '0999' comes before '100' because '0' sorts before
        // '1', although 999 is the larger number.
        QVERIFY(m_desk->addLostNumber(QStringLiteral("0999")));
        ReplaceCardWindow w(m_desk->desk);
        QComboBox* combo = form(w)->组合框载入挂失数据;
        QCOMPARE(combo->count(), 3);
        QCOMPARE(combo->itemText(0), QStringLiteral("0999"));
        QCOMPARE(combo->itemText(1), QStringLiteral("100"));
        QCOMPARE(combo->itemText(2), QStringLiteral("102"));
        // Opening the window selects no lost number.
        QVERIFY(combo->currentText().isEmpty());
        QVERIFY(FrontDeskProbe::leftNothingOpen(m_desk->desk));
    }

    void replacementMovesTheMemberAndAllItsRecords() {
        ReplaceCardWindow w(m_desk->desk);
        QComboBox* combo = form(w)->组合框载入挂失数据;
        combo->setCurrentIndex(combo->findText(QStringLiteral("100")));
        form(w)->编辑框会员补卡->setText(QStringLiteral("200"));
        // The spy is made before the click so the reload request sent by a successful replacement
        // is counted.
        QSignalSpy reload(&m_desk->desk, &FrontDesk::memberListReloadRequested);
        QTest::mouseClick(form(w)->按钮查询确定, Qt::LeftButton);

        QCOMPARE(m_desk->boxes.texts(), QStringList{QStringLiteral("会员卡号：100补卡成功")});
        QCOMPARE(m_desk->boxes.lastTitle(), QStringLiteral("会员补卡"));
        QCOMPARE(m_desk->boxes.boxes().last().icon, MsgIcon::Information);
        QCOMPARE(m_desk->count(QStringLiteral("huiyuanxinxi"), QStringLiteral("卡号 = '100'")), 0);
        // The fields joined with '|' show each value carried to the row under 200. 次数 and 积分 come
        // back as 3.0 and 120.0, and the empty last field shows the lost-card remark was not
        // carried over.
        QCOMPARE(m_desk->text(
                     QStringLiteral("select 姓名 || '|' || 存储金额 || '|' || 次数 || '|' || 积分 || '|' || "
                                    "用户密码 || '|' || 证件号码 || '|' || ifnull(备注, '') "
                                    "from huiyuanxinxi where 卡号 = '200'")),
                 QStringLiteral("张三|88.5|3.0|120.0|pw|ID-1|"));
        QCOMPARE(recordsUnder(QStringLiteral("100")), 0);
        QCOMPARE(recordsUnder(QStringLiteral("200")), 6);
        QCOMPARE(recordsUnder(QStringLiteral("101")), 3);
        // The old number stays blocked.
        QCOMPARE(m_desk->count(QStringLiteral("guashihuiyuan"), QStringLiteral("挂失卡号 = '100'")), 1);
        QCOMPARE(m_desk->logRows(), QStringList{QStringLiteral(
                                        "前台服务员|2010-01-05|会员补卡： 挂失卡号：100 补新卡号为：200")});
        // The sidebar lists the new number.
        QCOMPARE(reload.count(), 1);
        QVERIFY(combo->currentText().isEmpty());
        // Two items means the combo still holds 100 and 102 after the replacement.
        QCOMPARE(combo->count(), 2); // filled only at opening
        // The new-number box returns to its hint, which the palette check pins to grey
        // 192,192,192.
        QVERIFY(form(w)->编辑框会员补卡->showsHint());
        QCOMPARE(form(w)->编辑框会员补卡->palette().color(QPalette::Text), QColor(192, 192, 192));
        QVERIFY(FrontDeskProbe::leftNothingOpen(m_desk->desk));

        // Nobody holds 100 any more: a second replacement finds no member.
        m_desk->boxes.clear();
        // No member holds 100 now, so this attempt fails: 200 keeps its six records, no member 300
        // appears and no second log row is written.
        replace(w, QStringLiteral("100"), QStringLiteral("300"));
        QCOMPARE(m_desk->boxes.texts(), QStringList{QStringLiteral("会员补卡失败！")});
        QCOMPARE(m_desk->boxes.boxes().last().icon, MsgIcon::Warning);
        QCOMPARE(recordsUnder(QStringLiteral("200")), 6);
        QCOMPARE(m_desk->count(QStringLiteral("huiyuanxinxi"), QStringLiteral("卡号 = '300'")), 0);
        QCOMPARE(m_desk->logRows().size(), 1);
    }

    void aTypedLostNumberNeedNotBeListed() {
        ReplaceCardWindow w(m_desk->desk);
        // Member 105 is added after the window opened, so it is missing from the combo and reaches
        // the window only as typed text.
        QVERIFY(m_desk->addMember(QStringLiteral("105")));
        QVERIFY(m_desk->addLostNumber(QStringLiteral("105")));
        replace(w, QStringLiteral("105"), QStringLiteral("205"));
        QCOMPARE(m_desk->boxes.texts(), QStringList{QStringLiteral("会员卡号：105补卡成功")});
        QCOMPARE(m_desk->count(QStringLiteral("huiyuanxinxi"), QStringLiteral("卡号 = '205'")), 1);
    }

    void refusalsChangeNothing_data() {
        QTest::addColumn<QString>("lost");
        QTest::addColumn<QString>("fresh"); // null: the hint stays
        QTest::addColumn<QString>("text");  // empty: no message at all
        const QString issued = QStringLiteral("此卡已经发行，请勿重复发行");
        const QString unknown = QStringLiteral("没查到次会员相对应数据，请勿补卡！");
        QTest::newRow("no lost number") << ""
                                        << "200"
                                        << "请输入或者选择挂失卡号！";
        QTest::newRow("new number is the hint") << "100" << QString() << "请输入新卡号！";
        // The '101' and '100 ' rows show the lookup takes only numbers in the lost list and
        // compares them exactly as typed, without trimming.
        QTest::newRow("card not reported lost") << "101"
                                                << "200" << unknown;
        QTest::newRow("number never reported") << "999"
                                               << "200" << unknown;
        QTest::newRow("lost number with a blank") << "100 "
                                                  << "200" << unknown;
        // An empty new number, unlike the hint left in place, is refused without any message box.
        QTest::newRow("empty new number") << "100"
                                          << ""
                                          << "";
        // The new number is refused when a member already holds it (101, or 100 itself) or when it
        // is still in the lost list (102).
        QTest::newRow("new number issued") << "100"
                                           << "101" << issued;
        QTest::newRow("new number still blocked") << "100"
                                                  << "102" << issued;
        QTest::newRow("new number is the lost one") << "100"
                                                    << "100" << issued;
    }
    void refusalsChangeNothing() {
        QFETCH(QString, lost);
        QFETCH(QString, fresh);
        QFETCH(QString, text);
        ReplaceCardWindow w(m_desk->desk);
        form(w)->组合框载入挂失数据->setEditText(lost);
        // A null fresh leaves the box untouched, so it still shows its hint text.
        if (!fresh.isNull())
            form(w)->编辑框会员补卡->setText(fresh);
        QTest::mouseClick(form(w)->按钮查询确定, Qt::LeftButton);
        // An empty expected text means no message box at all.
        QCOMPARE(m_desk->boxes.texts(), text.isEmpty() ? QStringList{} : QStringList{text});
        if (!text.isEmpty()) {
            QCOMPARE(m_desk->boxes.lastTitle(), QStringLiteral("会员补卡"));
            QCOMPARE(m_desk->boxes.boxes().last().icon, MsgIcon::Warning);
        }
        QCOMPARE(m_desk->count(QStringLiteral("huiyuanxinxi"), QStringLiteral("卡号 = '100'")), 1);
        QCOMPARE(recordsUnder(QStringLiteral("100")), 6);
        QVERIFY(m_desk->logRows().isEmpty());
        // A refusal leaves the typed lost number in the combo.
        QCOMPARE(form(w)->组合框载入挂失数据->currentText(), lost);
    }

    void aFailedMemberUpdateLeavesTheRecordsWithTheMember() {
        // With updates of the member table made to fail, the records stay under 100 and none
        // appear under 200. So the record tables are not left under the new number when the member
        // row cannot move, and no log row is written.
        QVERIFY(m_desk->failWrites(QStringLiteral("update"), QStringLiteral("huiyuanxinxi")));
        ReplaceCardWindow w(m_desk->desk);
        replace(w, QStringLiteral("100"), QStringLiteral("200"));
        QCOMPARE(m_desk->boxes.texts(), QStringList{QStringLiteral("会员补卡失败！")});
        QCOMPARE(recordsUnder(QStringLiteral("100")), 6);
        QCOMPARE(recordsUnder(QStringLiteral("200")), 0);
        QVERIFY(m_desk->logRows().isEmpty());
    }
};

QTEST_MAIN(TestReplaceCard)
#include "tst_replacecard.moc"
