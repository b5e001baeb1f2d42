/*
 * Checks EditMemberWindow against a CardDesk that holds two cards, "1001" stored before "100".
 * Helpers choose a card the way a user does: pick sets the index and emits activated, and type
 * clears the edit text and sends keys. save clicks the confirm button, and row reads a card's
 * stored fields as one '|'-joined string. Answers to message boxes are preset on m_desk->boxes
 * before the click that raises them; boxes then records each box's text, icon and title for
 * comparison. Each test starts from a fresh desk with both cards laid out by init.
 */
#include "carddesk.h"
#include "form.h"
#include "frontdeskprobe.h"
#include "members/editmemberwindow.h"
#include "uidriver.h"

#include "ui_editmemberwindow.h"

#include <QSignalSpy>
#include <QTest>

class TestEditMember : public QObject {
    Q_OBJECT

    std::unique_ptr<CardDesk> m_desk;

    // 1001 is stored before 100, so a "contains" search meets it first.
    void layOutCards() {
        // The insertion order matters: the list and the partial-number lookup both follow stored
        // order.
        QVERIFY(m_desk->addMember(QStringLiteral("1001"), QStringLiteral("消费卡"), QStringLiteral("李四"),
                                  QStringLiteral("ls"), QStringLiteral("常客")));
        QVERIFY(m_desk->addMember(QStringLiteral("100"), QStringLiteral("积分卡"), QStringLiteral("张三"),
                                  QStringLiteral("zhangs")));
        // Gives card 100 a value in every field that row reads, so the fill and save checks
        // compare real values. The expiry uses the "yyyy-MM-dd hh:mm:ss" form that the saves are
        // also expected to write.
        QVERIFY(m_desk->run(QStringLiteral("update huiyuanxinxi set 性别 = '男', 联系方式 = '13800000000', "
                                           "生日 = '正月初五', 联系地址 = '东街1号', 证件号码 = 'A1', "
                                           "到期时间 = '2011-06-30 00:00:00' where 卡号 = '100'")));
    }
    void pick(EditMemberWindow& w, const QString& number) {
        QComboBox* box = form(w)->组合框修改会员;
        const int index = box->findText(number);
        QVERIFY(index >= 0);
        // setCurrentIndex does not emit activated. The explicit emit makes the window react as it
        // would to a user's choice, and a findText of -1 fails the test first.
        box->setCurrentIndex(index);
        Q_EMIT box->activated(index);
    }
    // Typing into the pick box, key by key, as a card reader does.
    void type(EditMemberWindow& w, const QString& text) {
        // Clears the edit text first, so the keys build exactly the given number.
        form(w)->组合框修改会员->setEditText(QString());
        QTest::keyClicks(form(w)->组合框修改会员, text);
    }
    void save(EditMemberWindow& w) { QTest::mouseClick(form(w)->按钮确定修改, Qt::LeftButton); }
    QString row(const QString& number) {
        // ifnull turns NULL into an empty string, so a NULL column and a cleared column read the
        // same. For example, a saved card reads "张小三|zxs|女|13900000000|随便写|西街2号|改过|B2|2011-06-30
        // 00:00:00".
        return m_desk->text(
            QStringLiteral("select 姓名 || '|' || 助记码 || '|' || ifnull(性别, '') || '|' || "
                           "ifnull(联系方式, '') || '|' || ifnull(生日, '') || '|' || "
                           "ifnull(联系地址, '') || '|' || ifnull(备注, '') || '|' || "
                           "ifnull(证件号码, '') || '|' || ifnull(到期时间, '') "
                           "from huiyuanxinxi where 卡号 = ?"),
            {number});
    }

private Q_SLOTS:
    void init() {
        m_desk = std::make_unique<CardDesk>();
        QVERIFY(m_desk->isValid());
        layOutCards();
    }
    void cleanup() { m_desk.reset(); }

    void opensWithEveryCardAndNobodyPicked() {
        EditMemberWindow w(m_desk->desk);
        QComboBox* box = form(w)->组合框修改会员;
        // The list holds every card in stored order, with nothing chosen yet.
        QCOMPARE(box->count(), 2);
        QCOMPARE(box->itemText(0), QStringLiteral("1001"));
        QCOMPARE(box->itemText(1), QStringLiteral("100"));
        QVERIFY(box->currentText().isEmpty());
        QVERIFY(form(w)->编辑框ID->text().isEmpty());
        // The ID box stays hidden. An empty ID is how the window marks that no card is picked.
        QVERIFY(form(w)->编辑框ID->isHidden());
        QVERIFY(!form(w)->编辑框修改卡号->isEnabled());
        QVERIFY(!form(w)->组合框修改卡类型->isEnabled());
        // The lunar birthday lists are the default, and the solar lists start hidden.
        QVERIFY(form(w)->单选框农历->isChecked());
        QVERIFY(!form(w)->组合框生日月农历->isHidden());
        QVERIFY(form(w)->组合框生日月公历->isHidden());
        QVERIFY(m_desk->boxes.texts().isEmpty());
        // Opening the window shows no box and leaves nothing open on the desk.
        QVERIFY(FrontDeskProbe::leftNothingOpen(m_desk->desk));
    }

    void pickingAnExactNumberEditsThatCardOnly() {
        // A snapshot of the other card, used to prove that the save touched only card 100.
        const QString other = row(QStringLiteral("1001"));
        EditMemberWindow w(m_desk->desk);
        pick(w, QStringLiteral("100"));
        QCOMPARE(form(w)->编辑框修改卡号->text(), QStringLiteral("100"));
        QCOMPARE(form(w)->编辑框修改姓名->text(), QStringLiteral("张三"));
        QCOMPARE(form(w)->编辑框助记码->text(), QStringLiteral("zhangs")); // stored, not recomputed
        QCOMPARE(form(w)->组合框修改卡类型->currentText(), QStringLiteral("积分卡"));
        QCOMPARE(form(w)->组合框修改性别->currentText(), QStringLiteral("男"));
        QCOMPARE(form(w)->编辑框当前生日->text(), QStringLiteral("正月初五"));
        QCOMPARE(form(w)->日期框到期时间->date(), QDate(2011, 6, 30));
        QVERIFY(form(w)->按钮确定修改->isEnabled());

        form(w)->编辑框修改姓名->setText(QStringLiteral("张小三"));
        // The mnemonic is rebuilt as the name changes, here 张小三 giving "zxs".
        QCOMPARE(form(w)->编辑框助记码->text(), QStringLiteral("zxs"));
        form(w)->组合框修改性别->setCurrentIndex(1);
        form(w)->编辑框修改联系电话->setText(QStringLiteral("13900000000"));
        // Free text typed into the birthday box is saved exactly as typed.
        form(w)->编辑框当前生日->setText(QStringLiteral("随便写"));
        form(w)->编辑框修改地址->setText(QStringLiteral("西街2号"));
        form(w)->编辑框修改备注->setText(QStringLiteral("改过"));
        form(w)->编辑框证件号码->setText(QStringLiteral("B2"));
        m_desk->boxes.answer(MsgButton::Ok);
        // The spy is attached before the save so that it counts the reload request the save sends.
        QSignalSpy reload(&m_desk->desk, &FrontDesk::memberListReloadRequested);
        save(w);

        // The save raises two boxes: a question with the Question icon, then the result with the
        // Warning icon.
        QCOMPARE(m_desk->boxes.texts(), (QStringList{QStringLiteral("您确定修改卡号：100信息吗？"),
                                                     QStringLiteral("会员修改成功！")}));
        QCOMPARE(m_desk->boxes.boxes().first().icon, MsgIcon::Question);
        QCOMPARE(m_desk->boxes.boxes().last().icon, MsgIcon::Warning);
        QCOMPARE(m_desk->boxes.lastTitle(), QStringLiteral("会员修改"));
        QCOMPARE(row(QStringLiteral("100")),
                 QStringLiteral("张小三|zxs|女|13900000000|随便写|西街2号|改过|B2|2011-06-30 00:00:00"));
        QCOMPARE(row(QStringLiteral("1001")), other);
        // The log row holds the operator, the desk's day and a text that names the card number.
        QCOMPARE(m_desk->logRows(),
                 QStringList{
                     QStringLiteral("前台服务员|2010-01-05|会员信息修改： 修改了卡号：100的会员基本信息！")});
        // The sidebar lists the new name.
        QCOMPARE(reload.count(), 1);
        QVERIFY(FrontDeskProbe::leftNothingOpen(m_desk->desk));

        // The window is emptied and nobody is picked until the next lookup.
        for (QLineEdit* box : {form(w)->编辑框修改卡号, form(w)->编辑框修改姓名, form(w)->编辑框助记码,
                               form(w)->编辑框修改联系电话, form(w)->编辑框当前生日, form(w)->编辑框修改地址,
                               form(w)->编辑框修改备注, form(w)->编辑框证件号码, form(w)->编辑框ID})
            QVERIFY2(box->text().isEmpty(), qPrintable(box->objectName()));
        for (QComboBox* box : {form(w)->组合框修改卡类型, form(w)->组合框修改性别, form(w)->组合框修改会员})
            QCOMPARE(box->currentIndex(), -1);
        QVERIFY(form(w)->组合框修改会员->currentText().isEmpty());
        // After the save, the expiry box shows the desk's current day, 2010-01-05, not the card's
        // stored expiry.
        QCOMPARE(form(w)->日期框到期时间->date(), QDate(2010, 1, 5));
        // The pick list still holds both cards.
        QCOMPARE(form(w)->组合框修改会员->count(), 2);
    }

    void typingAWholeNumberFindsThatCard() {
        EditMemberWindow w(m_desk->desk);
        // No activated signal is needed here: the lookup runs as the keys arrive, and the whole
        // number "100" matches its card exactly.
        type(w, QStringLiteral("100"));
        QCOMPARE(form(w)->编辑框修改卡号->text(), QStringLiteral("100"));
        QCOMPARE(form(w)->编辑框修改姓名->text(), QStringLiteral("张三"));
        m_desk->boxes.answer(MsgButton::Ok);
        save(w);
        QCOMPARE(m_desk->boxes.lastText(), QStringLiteral("会员修改成功！"));
        // Only card 100 is updated; the name of card 1001 stays 李四.
        QCOMPARE(row(QStringLiteral("1001")).section(QLatin1Char('|'), 0, 0), QStringLiteral("李四"));
    }

    void aPartOfANumberFillsTheFirstCardContainingIt() {
        EditMemberWindow w(m_desk->desk);
        // "10" is contained in both "1001" and "100". Card 1001 is stored first, so its fields
        // fill the window.
        type(w, QStringLiteral("10"));
        // The card number box keeps the typed "10" rather than the found "1001". The question and
        // the log row below quote "10", while the update lands on card 1001.
        QCOMPARE(form(w)->编辑框修改卡号->text(), QStringLiteral("10"));
        QCOMPARE(form(w)->编辑框修改姓名->text(), QStringLiteral("李四"));
        QCOMPARE(form(w)->组合框修改卡类型->currentText(), QStringLiteral("消费卡"));
        form(w)->编辑框修改地址->setText(QStringLiteral("北街3号"));
        m_desk->boxes.answer(MsgButton::Ok);
        save(w);
        QCOMPARE(m_desk->boxes.texts().first(), QStringLiteral("您确定修改卡号：10信息吗？"));
        QCOMPARE(m_desk->text(QStringLiteral("select 联系地址 from huiyuanxinxi where 卡号 = '1001'")),
                 QStringLiteral("北街3号"));
        QCOMPARE(m_desk->logRows().last(),
                 QStringLiteral("前台服务员|2010-01-05|会员信息修改： 修改了卡号：10的会员基本信息！"));
    }

    void aTextNoCardContainsPicksNobody_data() {
        // '%' and '_' are LIKE wildcards. These rows expect them to match only as plain
        // characters, so "1%" and "1_0" find no card.
        QTest::addColumn<QString>("typed");
        QTest::newRow("unknown number") << "999";
        QTest::newRow("percent is a character") << "1%";
        QTest::newRow("underscore is a character") << "1_0";
    }
    void aTextNoCardContainsPicksNobody() {
        QFETCH(QString, typed);
        EditMemberWindow w(m_desk->desk);
        // Card 100 is picked first, so the test also shows that a failed lookup clears what the
        // earlier pick filled in.
        pick(w, QStringLiteral("100"));
        // All but the last character is set without key events, and one key click then completes
        // the text. Only one lookup runs, on the whole typed text.
        form(w)->组合框修改会员->setEditText(typed.left(typed.size() - 1));
        QTest::keyClick(form(w)->组合框修改会员, typed.back().toLatin1());
        QCOMPARE(m_desk->boxes.texts(),
                 QStringList{QStringLiteral("此卡号不存在或者尚未发行！请核对后重新输入！")});
        QCOMPARE(m_desk->boxes.boxes().last().icon, MsgIcon::Information);
        QVERIFY(form(w)->编辑框ID->text().isEmpty());
        QVERIFY(form(w)->编辑框修改姓名->text().isEmpty());
        QVERIFY(form(w)->编辑框证件号码->text().isEmpty());
        QCOMPARE(form(w)->组合框修改卡类型->currentIndex(), -1);
        // When no card is found, the expiry box falls back to 1899-12-30.
        QCOMPARE(form(w)->日期框到期时间->date(), QDate(1899, 12, 30));

        // A save then has nobody to update.
        m_desk->boxes.clear();
        // Ticking the expiry box makes the save write an expiry. Even so, the update matches no
        // card and reports failure.
        form(w)->选择框更改到期时间->setChecked(true);
        m_desk->boxes.answer(MsgButton::Ok);
        save(w);
        // The question quotes the typed text, not a stored card number.
        QCOMPARE(m_desk->boxes.texts(),
                 (QStringList{QStringLiteral("您确定修改卡号：") + typed + QStringLiteral("信息吗？"),
                              QStringLiteral("会员修改失败！")}));
        QCOMPARE(m_desk->boxes.boxes().last().icon, MsgIcon::Warning);
        QCOMPARE(m_desk->text(QStringLiteral("select 姓名 from huiyuanxinxi where 卡号 = '100'")),
                 QStringLiteral("张三"));
        QVERIFY(m_desk->logRows().isEmpty());
    }

    void aLostCardCannotBeSaved() {
        // The lost-card state is this exact note text stored in the 备注 column.
        QVERIFY(
            m_desk->run(QStringLiteral("update huiyuanxinxi set 备注 = '此卡已挂失！' where 卡号 = '1001'")));
        EditMemberWindow w(m_desk->desk);
        // The normal text colour is kept so the test can check that it comes back after a normal
        // card is picked.
        const QColor normal = form(w)->编辑框修改备注->palette().color(QPalette::Text);
        pick(w, QStringLiteral("1001"));
        QCOMPARE(m_desk->boxes.texts(),
                 QStringList{QStringLiteral("此卡已挂失！无法更改此卡会员信息！\r\n请解除挂失状态后更改！")});
        QCOMPARE(m_desk->boxes.boxes().last().icon, MsgIcon::Warning);
        // A lost card shows its note in red and disables saving.
        QCOMPARE(form(w)->编辑框修改备注->palette().color(QPalette::Text), QColor(Qt::red));
        QVERIFY(!form(w)->按钮确定修改->isEnabled());

        pick(w, QStringLiteral("100"));
        // Picking a normal card raises no further box, enables saving again and restores the note
        // colour.
        QCOMPARE(m_desk->boxes.count(), 1);
        QVERIFY(form(w)->按钮确定修改->isEnabled());
        QCOMPARE(form(w)->编辑框修改备注->palette().color(QPalette::Text), normal);
    }

    void theExpiryChangesOnlyWhenTicked_data() {
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<QString>("stored");
        // A ticked box stores the new date in the same "yyyy-MM-dd hh:mm:ss" form. An unticked box
        // keeps the stored 2011-06-30.
        QTest::newRow("ticked") << true << "2012-03-04 00:00:00";
        QTest::newRow("not ticked") << false << "2011-06-30 00:00:00";
    }
    void theExpiryChangesOnlyWhenTicked() {
        QFETCH(bool, ticked);
        QFETCH(QString, stored);
        EditMemberWindow w(m_desk->desk);
        pick(w, QStringLiteral("100"));
        form(w)->日期框到期时间->setDate(QDate(2012, 3, 4));
        form(w)->选择框更改到期时间->setChecked(ticked);
        m_desk->boxes.answer(MsgButton::Ok);
        save(w);
        QCOMPARE(m_desk->boxes.lastText(), QStringLiteral("会员修改成功！"));
        QCOMPARE(m_desk->text(QStringLiteral("select 到期时间 from huiyuanxinxi where 卡号 = '100'")),
                 stored);
        QCOMPARE(form(w)->选择框更改到期时间->isChecked(), ticked); // the tick stays after the save
    }

    void aFailedUpdateKeepsTheOldExpiry() {
        // The trigger aborts any update of 姓名, so the save's update fails. The expiry still
        // reading 2011-06-30 shows that no separate expiry write got through.
        QVERIFY(m_desk->run(QStringLiteral("create trigger refuse_name before update of 姓名 on huiyuanxinxi "
                                           "begin select raise(abort, 'refused'); end")));
        EditMemberWindow w(m_desk->desk);
        pick(w, QStringLiteral("100"));
        form(w)->日期框到期时间->setDate(QDate(2012, 3, 4));
        form(w)->选择框更改到期时间->setChecked(true);
        m_desk->boxes.answer(MsgButton::Ok);
        save(w);
        QCOMPARE(m_desk->boxes.lastText(), QStringLiteral("会员修改失败！"));
        QCOMPARE(m_desk->text(QStringLiteral("select 到期时间 from huiyuanxinxi where 卡号 = '100'")),
                 QStringLiteral("2011-06-30 00:00:00"));
        QVERIFY(m_desk->logRows().isEmpty());
        QCOMPARE(form(w)->编辑框修改姓名->text(), QStringLiteral("张三")); // the window keeps what it showed
    }

    void saveRefusalsWriteNothing_data() {
        QTest::addColumn<bool>("picked");
        QTest::addColumn<QStringList>("texts");
        // With nothing picked, the save refuses before asking any question, and the preset Cancel
        // goes unused.
        QTest::newRow("empty pick box") << false << QStringList{QStringLiteral("请选择或者输入会员卡号！")};
        QTest::newRow("cancel at the question")
            << true << QStringList{QStringLiteral("您确定修改卡号：100信息吗？")};
    }
    void saveRefusalsWriteNothing() {
        QFETCH(bool, picked);
        QFETCH(QStringList, texts);
        const QString before = row(QStringLiteral("100"));
        EditMemberWindow w(m_desk->desk);
        if (picked)
            pick(w, QStringLiteral("100"));
        // The name is changed so that a write, if one happened, would show in row.
        form(w)->编辑框修改姓名->setText(QStringLiteral("别人"));
        m_desk->boxes.answer(MsgButton::Cancel);
        save(w);
        QCOMPARE(m_desk->boxes.texts(), texts);
        QCOMPARE(m_desk->boxes.lastTitle(), QStringLiteral("会员修改"));
        QCOMPARE(row(QStringLiteral("100")), before);
        QVERIFY(m_desk->logRows().isEmpty());
    }

    void birthdayListsComposeTheBirthday() {
        EditMemberWindow w(m_desk->desk);
        // The window is shown because the later isVisible checks need it on screen.
        w.show();
        pick(w, QStringLiteral("100"));
        QComboBox* lunarMonth = form(w)->组合框生日月农历;
        QComboBox* lunarDay = form(w)->组合框生日日农历;
        // The lists offer 12 lunar months and 30 lunar days, with index 19 reading "廿十".
        QCOMPARE(lunarMonth->count(), 12);
        QCOMPARE(lunarDay->count(), 30);
        QCOMPARE(lunarDay->itemText(19), QStringLiteral("廿十"));
        lunarMonth->setCurrentIndex(1);
        // Each activated signal rebuilds the birthday text: the month alone gives "二月", and adding
        // the day gives "二月初五".
        Q_EMIT lunarMonth->activated(1);
        QCOMPARE(form(w)->编辑框当前生日->text(), QStringLiteral("二月"));
        lunarDay->setCurrentIndex(4);
        Q_EMIT lunarDay->activated(4);
        QCOMPARE(form(w)->编辑框当前生日->text(), QStringLiteral("二月初五"));

        // Switching to solar swaps which lists are visible but leaves the text alone until a solar
        // list is chosen.
        form(w)->单选框公历->setChecked(true);
        QVERIFY(!lunarMonth->isVisible());
        QVERIFY(form(w)->组合框生日月公历->isVisible());
        QCOMPARE(form(w)->编辑框当前生日->text(), QStringLiteral("二月初五"));
        form(w)->组合框生日日公历->setCurrentIndex(14);
        Q_EMIT form(w)->组合框生日日公历->activated(14);
        // Choosing a solar day replaces the whole text with "15日", dropping the lunar month.
        QCOMPARE(form(w)->编辑框当前生日->text(), QStringLiteral("15日"));
        form(w)->单选框农历->setChecked(true);
        QCOMPARE(lunarMonth->currentText(), QStringLiteral("二月")); // selections stay

        m_desk->boxes.answer(MsgButton::Ok);
        save(w);
        // The save stores whatever the birthday box last held.
        QCOMPARE(m_desk->text(QStringLiteral("select 生日 from huiyuanxinxi where 卡号 = '100'")),
                 QStringLiteral("15日"));
    }

    // One warning for the swipe of a lost card, however the focus leaves the
    // pick box: the box then picks the listed number it holds, which is still
    // the same typed number.
    void aSwipeLooksUpOnce_data() {
        // The row flag selects which way the focus leaves the pick box.
        QTest::addColumn<bool>("boxTakesFocus");
        QTest::newRow("the operator moves on") << false;
        QTest::newRow("the warning takes the focus") << true;
    }
    void aSwipeLooksUpOnce() {
        QFETCH(bool, boxTakesFocus);
        QVERIFY(
            m_desk->run(QStringLiteral("update huiyuanxinxi set 备注 = '此卡已挂失！' where 卡号 = '100'")));
        EditMemberWindow w(m_desk->desk);
        w.show();
        // The window has to be active, or the focus changes below would send no focus-out events
        // to the pick box.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        form(w)->组合框修改会员->setFocus();
        if (boxTakesFocus)
            m_desk->boxes.onShow = [&w](const MessageRequest&) { form(w)->编辑框修改姓名->setFocus(); };
        QTest::keyClicks(form(w)->组合框修改会员, QStringLiteral("100"));
        QTest::keyClick(form(w)->组合框修改会员, Qt::Key_Return);
        // The hook is removed so that the later setFocus runs without it.
        m_desk->boxes.onShow = nullptr;
        // Leaving the box makes it pick the listed number it holds.
        form(w)->编辑框修改姓名->setFocus();
        // Index 1 is "100", the number that was typed.
        QCOMPARE(form(w)->组合框修改会员->currentIndex(), 1);
        // Neither Enter nor the focus loss repeats the warning, and Enter
        // does not close the window.
        QCOMPARE(m_desk->boxes.texts(),
                 QStringList{QStringLiteral("此卡已挂失！无法更改此卡会员信息！\r\n请解除挂失状态后更改！")});
        QVERIFY(w.isVisible());
    }
};

QTEST_MAIN(TestEditMember)
#include "tst_editmember.moc"
