// The member windows as the sidebar opens them, and its member list after
// they changed members.
#include "form.h"
#include "frontdeskprobe.h"
#include "members/addmemberwindow.h"
#include "members/editmemberwindow.h"
#include "members/replacecardwindow.h"
#include "members/reportlosswindow.h"
#include "members/returncardwindow.h"
#include "sidebardesk.h"
#include "uidriver.h"

#include "ui_addmemberwindow.h"
#include "ui_editmemberwindow.h"
#include "ui_replacecardwindow.h"
#include "ui_reportlosswindow.h"
#include "ui_returncardwindow.h"

#include <QTest>

// Each test function gets a new SidebarDesk from init, and cleanup destroys it.
class TestSidebarMembers : public QObject {
    Q_OBJECT

    std::unique_ptr<SidebarDesk> m_desk;

    // Reads the member count label on the main sidebar window, for example 当前共有会员：2名 after a
    // second member is added.
    QString memberCount() {
        return control<QLabel>(&m_desk->main, QStringLiteral("标签显示会员数量"))->text();
    }
    // The points-card members of the return window and two others.
    void layOutReturnCards() {
        // QVERIFY inside a helper returns only from the helper. The calling test is marked failed
        // but carries on with whatever members were added.
        QVERIFY(m_desk->addMember(QStringLiteral("500"), QStringLiteral("积分卡"), QStringLiteral("张三"),
                                  QStringLiteral("zs")));
        QVERIFY(m_desk->addMember(QStringLiteral("501"), QStringLiteral("积分卡"), QStringLiteral("李四"),
                                  QStringLiteral("ls")));
        QVERIFY(m_desk->addMember(QStringLiteral("600"), QStringLiteral("消费卡"), QStringLiteral("王五"),
                                  QStringLiteral("ww")));
        QVERIFY(m_desk->addMember(QStringLiteral("700"), QStringLiteral("次数卡"), QStringLiteral("赵六"),
                                  QStringLiteral("zl")));
    }
    // Scans column 0 of every row and makes each row whose number equals the given one current, so
    // with duplicates the last one wins. A number not in the list leaves nothing selected and
    // fails the check.
    static void selectReturnRow(ReturnCardWindow& w, const QString& number) {
        QTreeView* list = form(w)->超级列表框会员退卡;
        for (int row = 0; row < list->model()->rowCount(); ++row)
            if (list->model()->index(row, 0).data().toString() == number)
                list->setCurrentIndex(list->model()->index(row, 0));
        QVERIFY(!list->selectionModel()->selectedRows().isEmpty());
    }
    // Chooses the points-card type by its text. Should that text be missing, findText gives -1 and
    // the combo box is left with no type chosen.
    void fillNewMember(AddMemberWindow& w, const QString& card, const QString& name) {
        form(w)->编辑框卡号->setText(card);
        form(w)->组合框卡类型->setCurrentIndex(form(w)->组合框卡类型->findText(QStringLiteral("积分卡")));
        form(w)->编辑框姓名->setText(name);
    }

private Q_SLOTS:
    void init() {
        m_desk = std::make_unique<SidebarDesk>();
        QVERIFY(m_desk->isValid());
    }
    void cleanup() { m_desk.reset(); }

    void editButtonOpensItModally() {
        bool seen = false;
        // The handler closes the window with its cancel button; seen proves the button's click
        // opened it.
        whenShown<EditMemberWindow>([&](EditMemberWindow* w) {
            seen = true;
            QCOMPARE(w->windowTitle(), QStringLiteral("会员修改窗口"));
            QVERIFY(w->isModal());
            form(w)->按钮取消修改->click();
        });
        control<QToolButton>(&m_desk->main, QStringLiteral("超级按钮会员修改"))->click();
        QVERIFY(seen);
    }

    void replaceCardButtonOpensItModally() {
        bool seen = false;
        whenShown<ReplaceCardWindow>([&](ReplaceCardWindow* w) {
            seen = true;
            QCOMPARE(w->windowTitle(), QStringLiteral("会员补卡窗口"));
            QVERIFY(w->isModal());
            // The card field opens with its prompt text rather than empty.
            QCOMPARE(form(w)->编辑框会员补卡->text(), QStringLiteral("请输入新卡卡号..."));
            form(w)->按钮取消查询->click();
        });
        control<QToolButton>(&m_desk->main, QStringLiteral("超级按钮会员补卡"))->click();
        QVERIFY(seen);
    }

    void reportLossButtonOpensItModally() {
        bool seen = false;
        whenShown<ReportLossWindow>([&](ReportLossWindow* w) {
            seen = true;
            QCOMPARE(w->windowTitle(), QStringLiteral("会员挂失窗口"));
            QVERIFY(w->isModal());
            QCOMPARE(form(w)->编辑框会员挂失->text(), QStringLiteral("请输入挂失卡号..."));
            // The prompt is drawn in grey, RGB 192,192,192.
            QCOMPARE(form(w)->编辑框会员挂失->palette().color(QPalette::Text), QColor(192, 192, 192));
            form(w)->按钮取消挂失->click();
        });
        control<QToolButton>(&m_desk->main, QStringLiteral("超级按钮会员挂失"))->click();
        QVERIFY(seen);
    }

    void returnCardButtonOpensItAndClosingReloadsTheMainList() {
        // Four members, two of them on points cards, are loaded into the main list before the
        // window opens.
        layOutReturnCards();
        m_desk->main.loadMemberList();
        bool seen = false;
        whenShown<ReturnCardWindow>([&](ReturnCardWindow* w) {
            seen = true;
            QCOMPARE(w->windowTitle(), QStringLiteral("会员退卡窗口"));
            QVERIFY(w->isModal());
            selectReturnRow(*w, QStringLiteral("500"));
            // The Ok answer is given before returnCard, ahead of any box it raises.
            m_desk->boxes.answer(MsgButton::Ok);
            w->returnCard();
            // The main list is not rebuilt while the window is open: the
            // returned member's row stays in place, its texts gone with it.
            QCOMPARE(m_desk->mainListNumbers(), (QStringList{QString(), QStringLiteral("501"),
                                                             QStringLiteral("600"), QStringLiteral("700")}));
            // Cancelling closes the window, and the closing reloads the main list, which then
            // lacks 500.
            form(w)->按钮取消退卡->click();
        });
        control<QToolButton>(&m_desk->main, QStringLiteral("超级按钮会员退卡"))->click();
        QVERIFY(seen);
        QCOMPARE(m_desk->mainListNumbers(),
                 (QStringList{QStringLiteral("501"), QStringLiteral("600"), QStringLiteral("700")}));
    }

    void returnCardCloseBoxReloadsTheMainListToo() {
        layOutReturnCards();
        m_desk->main.loadMemberList();
        ReturnCardWindow w(m_desk->main.desk());
        w.show();
        // 501 is deleted straight from the database while the window is open. The window is then
        // closed with close() rather than a button, to show that closing this way also reloads the
        // main list.
        QVERIFY(m_desk->run(QStringLiteral("delete from huiyuanxinxi where 卡号 = '501'")));
        w.close();
        QVERIFY(!m_desk->mainListNumbers().contains(QStringLiteral("501")));
    }

    void addedMemberShowsInTheMainList() {
        QVERIFY(m_desk->addMember(QStringLiteral("A100")));
        m_desk->main.loadMemberList();
        // The main window is passed as the add window's parent.
        AddMemberWindow w(m_desk->main.desk(), &m_desk->main);
        fillNewMember(w, QStringLiteral("B1"), QStringLiteral("王小明"));
        form(w)->按钮确定添加->click();
        // One confirmation box and one success box appear, in that order. The count and list then
        // show both members without a reload by the test.
        QCOMPARE(m_desk->boxes.texts(), (QStringList{"确认添加会员？", "添加会员成功！是否继续添加？"}));
        QCOMPARE(memberCount(), QStringLiteral("当前共有会员：2名"));
        QCOMPARE(m_desk->mainListNumbers(), (QStringList{QStringLiteral("A100"), QStringLiteral("B1")}));
        // FrontDeskProbe checks the desk once the add is done; the failing add below must pass the
        // same check.
        QVERIFY(FrontDeskProbe::leftNothingOpen(m_desk->main.desk()));
    }

    void failedAddLeavesTheMainList() {
        QVERIFY(m_desk->addMember(QStringLiteral("A100")));
        m_desk->main.loadMemberList();
        AddMemberWindow w(m_desk->main.desk(), &m_desk->main);
        // Only inserts into caozuojilu are made to fail, yet the add reports failure and the count
        // stays at 1.
        QVERIFY(m_desk->failWrites(QStringLiteral("insert"), QStringLiteral("caozuojilu")));
        fillNewMember(w, QStringLiteral("B1"), QStringLiteral("张三"));
        form(w)->按钮确定添加->click();
        QCOMPARE(m_desk->boxes.texts(), (QStringList{"确认添加会员？", "会员添加失败！"}));
        QCOMPARE(memberCount(), QStringLiteral("当前共有会员：1名"));
        QVERIFY(FrontDeskProbe::leftNothingOpen(m_desk->main.desk()));
    }

    void editedNameShowsInTheMainList() {
        // 1001 is stored before 100: the edited member is the second row.
        QVERIFY(m_desk->addMember(QStringLiteral("1001"), QStringLiteral("消费卡"), QStringLiteral("李四"),
                                  QStringLiteral("ls")));
        QVERIFY(m_desk->addMember(QStringLiteral("100"), QStringLiteral("积分卡"), QStringLiteral("张三"),
                                  QStringLiteral("zhangs")));
        m_desk->main.loadMemberList();
        EditMemberWindow w(m_desk->main.desk());
        QComboBox* box = form(w)->组合框修改会员;
        // findText matches the exact text, so it finds 100 and not 1001.
        const int index = box->findText(QStringLiteral("100"));
        QVERIFY(index >= 0);
        box->setCurrentIndex(index);
        // setCurrentIndex does not emit activated, which Qt sends only for user choices. The
        // signal is therefore emitted by hand to load member 100 into the fields.
        Q_EMIT box->activated(index);
        form(w)->编辑框修改姓名->setText(QStringLiteral("张小三"));
        m_desk->boxes.answer(MsgButton::Ok);
        QTest::mouseClick(form(w)->按钮确定修改, Qt::LeftButton);
        QCOMPARE(m_desk->boxes.lastText(), QStringLiteral("会员修改成功！"));
        // Row 1, column 0 is the second row's name, since 1001 is listed first.
        QCOMPARE(m_desk->main.memberListText(1, 0), QStringLiteral("张小三"));
        QVERIFY(FrontDeskProbe::leftNothingOpen(m_desk->main.desk()));
    }

    void replacementShowsInTheMainList() {
        QVERIFY(m_desk->addMember(QStringLiteral("100"), QStringLiteral("消费卡"), QStringLiteral("张三"),
                                  QStringLiteral("zs"), QStringLiteral("此卡已挂失！")));
        QVERIFY(m_desk->addMember(QStringLiteral("101"), QStringLiteral("积分卡"), QStringLiteral("李四"),
                                  QStringLiteral("ls")));
        // 100 is stored as lost, so the combo box of lost numbers can offer it.
        QVERIFY(m_desk->addLostNumber(QStringLiteral("100")));
        m_desk->main.loadMemberList();
        ReplaceCardWindow w(m_desk->main.desk());
        QComboBox* combo = form(w)->组合框载入挂失数据;
        combo->setCurrentIndex(combo->findText(QStringLiteral("100")));
        form(w)->编辑框会员补卡->setText(QStringLiteral("200"));
        QTest::mouseClick(form(w)->按钮查询确定, Qt::LeftButton);
        QCOMPARE(m_desk->boxes.texts(), QStringList{QStringLiteral("会员卡号：100补卡成功")});
        // The new number 200 takes the old row's place, ahead of 101.
        QCOMPARE(m_desk->mainListNumbers(), (QStringList{QStringLiteral("200"), QStringLiteral("101")}));
        QVERIFY(FrontDeskProbe::leftNothingOpen(m_desk->main.desk()));
    }
};

QTEST_MAIN(TestSidebarMembers)
#include "tst_sidebarmembers.moc"
