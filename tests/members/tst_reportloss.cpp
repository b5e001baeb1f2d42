/*
 * Tests the lost-card report window: reporting a number through its line edit and confirm button,
 * listing stored lost numbers with their dates and a count in the status bar, and cancelling a
 * loss from the list's context menu. Each test starts from a fresh CardDesk holding one
 * points-card member, 100, with a remark. Tests check the recorded message boxes, the lost-number
 * table, the member's remark and the operation log. The last test opens the edit and return
 * windows to check that they refuse a card reported here.
 */
#include "carddesk.h"
#include "form.h"
#include "frontdeskprobe.h"
#include "members/editmemberwindow.h"
#include "members/reportlosswindow.h"
#include "members/returncardwindow.h"
#include "uidriver.h"

#include "ui_editmemberwindow.h"
#include "ui_reportlosswindow.h"
#include "ui_returncardwindow.h"

#include <QMenu>
#include <QTest>

class TestReportLoss : public QObject {
    Q_OBJECT

    std::unique_ptr<CardDesk> m_desk;

    QTreeView* list(ReportLossWindow& w) { return form(w)->超级列表框会员挂失; }
    int rowCount(ReportLossWindow& w) { return list(w)->model()->rowCount(); }
    // Returns the number and date cells of a row, or an empty list when the row is past the end,
    // so a missing row shows up as a failed comparison instead of a read of an invalid index.
    QStringList listRow(ReportLossWindow& w, int row) {
        const QAbstractItemModel* model = list(w)->model();
        return row < model->rowCount() ? QStringList{model->index(row, 0).data().toString(),
                                                     model->index(row, 1).data().toString()}
                                       : QStringList{};
    }
    void report(ReportLossWindow& w, const QString& number) {
        form(w)->编辑框会员挂失->setText(number);
        QTest::mouseClick(form(w)->按钮确定挂失, Qt::LeftButton);
    }
    void selectRow(ReportLossWindow& w, int row) {
        // Selects a row by setting the list's current index, which is what the context menu and
        // the cancel action are shown below to act on.
        list(w)->setCurrentIndex(list(w)->model()->index(row, 0));
    }

private Q_SLOTS:
    void init() {
        m_desk = std::make_unique<CardDesk>();
        QVERIFY(m_desk->isValid());
        QVERIFY(m_desk->addMember(QStringLiteral("100"), QStringLiteral("积分卡"), QStringLiteral("张三"),
                                  QStringLiteral("zs"), QStringLiteral("老顾客")));
    }
    void cleanup() { m_desk.reset(); }

    void reportBlocksTheCard() {
        ReportLossWindow w;
        w.show();
        QCOMPARE(form(w)->状态条会员挂失->currentMessage(), QStringLiteral("当前挂失会员共有：0名"));
        // Ok is queued as the answer to the confirmation question so the report goes through.
        m_desk->boxes.answer(MsgButton::Ok);
        report(w, QStringLiteral("100"));

        // A report asks first and confirms after: a question box with Ok and Cancel, then an
        // information box, both under the report title.
        QCOMPARE(m_desk->boxes.texts(), (QStringList{QStringLiteral("您确定挂失卡号：100吗？"),
                                                     QStringLiteral("卡号：100已成功挂失")}));
        const MessageRequest& question = m_desk->boxes.boxes().at(0);
        QCOMPARE(question.title, QStringLiteral("会员挂失"));
        QCOMPARE(question.icon, MsgIcon::Question);
        QCOMPARE(question.buttons, MsgButton::Ok | MsgButton::Cancel);
        QCOMPARE(m_desk->boxes.boxes().at(1).icon, MsgIcon::Information);
        QCOMPARE(m_desk->boxes.lastTitle(), QStringLiteral("会员挂失"));

        QCOMPARE(rowCount(w), 1);
        // The list shows the stored date as year, month and day in Chinese form.
        QCOMPARE(listRow(w, 0), (QStringList{QStringLiteral("100"), QStringLiteral("2010年1月5日")}));
        QCOMPARE(form(w)->状态条会员挂失->currentMessage(), QStringLiteral("当前挂失会员共有：1名"));
        QCOMPARE(m_desk->text(QStringLiteral("select 挂失时间 from guashihuiyuan where 挂失卡号 = '100'")),
                 QStringLiteral("2010-01-05"));
        // Whatever the remark held before, it is now the lost-card mark.
        QCOMPARE(m_desk->memberText(QStringLiteral("100"), QStringLiteral("备注")),
                 QStringLiteral("此卡已挂失！"));
        QCOMPARE(m_desk->logRows(),
                 QStringList{QStringLiteral("前台服务员|2010-01-05|会员挂失：卡号：100已挂失")});
        // After a successful report the box is back on its grey hint.
        QVERIFY(form(w)->编辑框会员挂失->showsHint());
        QCOMPARE(form(w)->编辑框会员挂失->palette().color(QPalette::Text), QColor(192, 192, 192));
        QVERIFY(FrontDeskProbe::leftNothingOpen(m_desk->desk));

        m_desk->boxes.clear();
        // Reporting the same number again gives a warning. The lost table keeps one row and the
        // log one line.
        report(w, QStringLiteral("100"));
        QCOMPARE(m_desk->boxes.texts(), QStringList{QStringLiteral("此会员卡已挂失，请勿重复挂失")});
        QCOMPARE(m_desk->boxes.boxes().last().icon, MsgIcon::Warning);
        QCOMPARE(m_desk->count(QStringLiteral("guashihuiyuan")), 1);
        QCOMPARE(m_desk->logRows().size(), 1);
    }

    // typed goes into the box. keepHint clicks without typing, so the hint stays. answer, when
    // nonzero, is the MsgButton returned at the question. texts lists the boxes expected, in
    // order.
    void refusalsWriteNothing_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("keepHint");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("texts");
        const QString empty = QStringLiteral("挂失会员卡号不能为空！");
        const QString unissued = QStringLiteral("此卡尚未发行，请勿挂失");
        QTest::newRow("hint left in the box") << "" << true << 0 << QStringList{empty};
        // An emptied box and a box left on its hint give the same message, so the hint text is not
        // taken as a number.
        QTest::newRow("empty box") << "" << false << 0 << QStringList{empty};
        QTest::newRow("never issued") << "999" << false << 0 << QStringList{unissued};
        // Blanks are not trimmed and the percent sign is not treated as a pattern, so ' 100', '100
        // ' and '1%' do not match member 100.
        QTest::newRow("leading blank") << " 100" << false << 0 << QStringList{unissued};
        QTest::newRow("trailing blank") << "100 " << false << 0 << QStringList{unissued};
        QTest::newRow("wildcard is no number") << "1%" << false << 0 << QStringList{unissued};
        // Cancel stops after the question, so only the question box is recorded.
        QTest::newRow("cancel at the question") << "100" << false << int(MsgButton::Cancel)
                                                << QStringList{QStringLiteral("您确定挂失卡号：100吗？")};
    }
    void refusalsWriteNothing() {
        QFETCH(QString, typed);
        QFETCH(bool, keepHint);
        QFETCH(int, answer);
        QFETCH(QStringList, texts);
        ReportLossWindow w;
        if (answer)
            m_desk->boxes.answer(MsgButton(answer));
        if (keepHint)
            QTest::mouseClick(form(w)->按钮确定挂失, Qt::LeftButton);
        else
            report(w, typed);
        QCOMPARE(m_desk->boxes.texts(), texts);
        // Every refusal uses the report title, writes no loss row and leaves the member's original
        // remark in place.
        QCOMPARE(m_desk->boxes.lastTitle(), QStringLiteral("会员挂失"));
        QCOMPARE(m_desk->count(QStringLiteral("guashihuiyuan")), 0);
        QCOMPARE(m_desk->memberText(QStringLiteral("100"), QStringLiteral("备注")), QStringLiteral("老顾客"));
        QVERIFY(m_desk->logRows().isEmpty());
    }

    void listShowsEveryLostNumberInStoredOrder() {
        // 300 is stored before 200, and the list keeps that stored order rather than sorting.
        QVERIFY(m_desk->addLostNumber(QStringLiteral("300"), QStringLiteral("2009-12-31")));
        QVERIFY(m_desk->addLostNumber(QStringLiteral("200"), QStringLiteral("2010-01-02")));
        ReportLossWindow w;
        QCOMPARE(rowCount(w), 2);
        // Month and day are shown without leading zeros.
        QCOMPARE(listRow(w, 0), (QStringList{QStringLiteral("300"), QStringLiteral("2009年12月31日")}));
        QCOMPARE(listRow(w, 1), (QStringList{QStringLiteral("200"), QStringLiteral("2010年1月2日")}));
        QCOMPARE(form(w)->状态条会员挂失->currentMessage(), QStringLiteral("当前挂失会员共有：2名"));
        QCOMPARE(list(w)->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("挂失卡号"));
        QCOMPARE(list(w)->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("挂失时间"));
        QCOMPARE(list(w)->columnWidth(0), 200);
        QCOMPARE(list(w)->columnWidth(1), 172);
    }

    void cancellingTheLossEmptiesTheRemark() {
        ReportLossWindow w;
        w.show();
        m_desk->boxes.answer(MsgButton::Ok);
        // The loss is made through the window so the list holds a row to select.
        report(w, QStringLiteral("100"));
        m_desk->boxes.clear();

        selectRow(w, 0);
        // The context menu is opened by calling the window's menu slot directly at a point in the
        // list.
        w.showLossRecordMenu(QPoint(5, 5));
        QVERIFY(w.lossRecordMenu()->isVisible());
        QCOMPARE(w.lossRecordMenu()->title(), QStringLiteral("挂失记录"));
        QCOMPARE(w.lossRecordMenu()->actions().size(), 1);
        QAction* cancel = w.lossRecordMenu()->actions().first();
        QCOMPARE(cancel->text(), QStringLiteral("取消挂失"));
        // The menu is closed first, leaving the action's trigger as the only step under test.
        w.lossRecordMenu()->hide();
        m_desk->boxes.answer(MsgButton::Ok);
        cancel->trigger();

        QCOMPARE(m_desk->boxes.texts(), (QStringList{QStringLiteral("您确定解除卡号：100挂失状态吗"),
                                                     QStringLiteral("卡号：100已成功解除挂失状态！")}));
        QCOMPARE(m_desk->boxes.lastTitle(), QStringLiteral("解除会员挂失"));
        QCOMPARE(m_desk->boxes.boxes().first().icon, MsgIcon::Question);
        QCOMPARE(m_desk->count(QStringLiteral("guashihuiyuan")), 0);
        QCOMPARE(rowCount(w), 0);
        QCOMPARE(form(w)->状态条会员挂失->currentMessage(), QStringLiteral("当前挂失会员共有：0名"));
        // Cancelling empties the remark rather than restoring the text it held before the report.
        QCOMPARE(m_desk->memberText(QStringLiteral("100"), QStringLiteral("备注")), QString());
        QCOMPARE(m_desk->logRows().last(),
                 QStringLiteral("前台服务员|2010-01-05|会员取消挂失：卡号：100已取消挂失"));
    }

    void cancellingAtTheQuestionKeepsTheLoss() {
        QVERIFY(m_desk->addLostNumber(QStringLiteral("100")));
        ReportLossWindow w;
        selectRow(w, 0);
        m_desk->boxes.answer(MsgButton::Cancel);
        // Cancel at the question gives one box, and the loss row, the list row and the log stay as
        // they were.
        w.cancelCardLoss();
        QCOMPARE(m_desk->boxes.count(), 1);
        QCOMPARE(m_desk->count(QStringLiteral("guashihuiyuan")), 1);
        QCOMPARE(rowCount(w), 1);
        QVERIFY(m_desk->logRows().isEmpty());
    }

    void rightClickWithoutSelectionOnlyAsks() {
        QVERIFY(m_desk->addLostNumber(QStringLiteral("100")));
        ReportLossWindow w;
        w.show();
        // With no selected row the menu is not opened; a warning under the cancel title is shown
        // instead.
        w.showLossRecordMenu(QPoint(5, 5));
        QCOMPARE(m_desk->boxes.texts(), QStringList{QStringLiteral("请选择挂失会员！")});
        QCOMPARE(m_desk->boxes.lastTitle(), QStringLiteral("解除会员挂失"));
        QCOMPARE(m_desk->boxes.boxes().last().icon, MsgIcon::Warning);
        QVERIFY(!w.lossRecordMenu()->isVisible());
    }

    void cancellingTheLossOfAReplacedCardChangesNoMember() {
        // 100 was replaced by 200: the loss row stays, the member moved on.
        QVERIFY(m_desk->run(QStringLiteral("update huiyuanxinxi set 卡号 = '200', 备注 = '新卡'")));
        QVERIFY(m_desk->addLostNumber(QStringLiteral("100")));
        ReportLossWindow w;
        selectRow(w, 0);
        m_desk->boxes.answer(MsgButton::Ok);
        // Cancelling the loss of a number no member holds deletes the loss row and leaves member
        // 200's remark alone, so the remark is cleared only for the lost number itself.
        w.cancelCardLoss();
        QCOMPARE(m_desk->boxes.lastText(), QStringLiteral("卡号：100已成功解除挂失状态！"));
        QCOMPARE(m_desk->count(QStringLiteral("guashihuiyuan")), 0);
        QCOMPARE(rowCount(w), 0);
        QCOMPARE(m_desk->memberText(QStringLiteral("200"), QStringLiteral("备注")), QStringLiteral("新卡"));
    }

    void aFailedRemarkLeavesNoLossRow() {
        // With member updates failing, the report shows a connection-failure box and the loss row
        // is not kept either, so the loss table and the remark stay in step.
        QVERIFY(m_desk->failWrites(QStringLiteral("update"), QStringLiteral("huiyuanxinxi")));
        ReportLossWindow w;
        m_desk->boxes.answer(MsgButton::Ok);
        report(w, QStringLiteral("100"));
        QCOMPARE(m_desk->boxes.lastText(), QStringLiteral("数据库连接失败！"));
        QVERIFY(!m_desk->boxes.texts().contains(QStringLiteral("卡号：100已成功挂失")));
        QCOMPARE(m_desk->count(QStringLiteral("guashihuiyuan")), 0);
        QCOMPARE(rowCount(w), 0);
        QVERIFY(m_desk->logRows().isEmpty());
    }

    // The other card dialogs read the mark this window sets.
    void aLostCardCannotBeEditedOrReturned() {
        ReportLossWindow loss;
        m_desk->boxes.answer(MsgButton::Ok);
        report(loss, QStringLiteral("100"));
        m_desk->boxes.clear();

        EditMemberWindow edit(m_desk->desk);
        const int index = form(edit)->组合框修改会员->findText(QStringLiteral("100"));
        form(edit)->组合框修改会员->setCurrentIndex(index);
        // setCurrentIndex does not emit activated, which Qt sends only on user interaction, so the
        // test emits it to make the window load the chosen member.
        Q_EMIT form(edit)->组合框修改会员->activated(index);
        QCOMPARE(m_desk->boxes.texts(),
                 QStringList{QStringLiteral("此卡已挂失！无法更改此卡会员信息！\r\n请解除挂失状态后更改！")});
        QVERIFY(!form(edit)->按钮确定修改->isEnabled());
        m_desk->boxes.clear();

        ReturnCardWindow back(m_desk->desk);
        // Row 0 is member 100, the only points-card member.
        form(back)->超级列表框会员退卡->setCurrentIndex(form(back)->超级列表框会员退卡->model()->index(0, 0));
        // The return is refused with the lost-card message and the member row stays.
        back.returnCard();
        QCOMPARE(m_desk->boxes.texts(),
                 QStringList{QStringLiteral("此卡已挂失！请解除挂失状态后进行本操作！")});
        QCOMPARE(m_desk->count(QStringLiteral("huiyuanxinxi")), 1);
    }
};

QTEST_MAIN(TestReportLoss)
#include "tst_reportloss.moc"
