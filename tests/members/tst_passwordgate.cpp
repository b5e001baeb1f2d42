// The super administrator's password in front of the operation log and the
// purchase ledger: one gate, two headings, the same checks.
#include "carddesk.h"
#include "form.h"
#include "ledger/ledgerloginwindow.h"
#include "ledger/openers.h"
#include "ledger/purchaseledgerwindow.h"
#include "members/adminloginwindow.h"
#include "members/openers.h"
#include "members/operationlogwindow.h"
#include "platform/passwordhash.h"
#include "platform/ui/gridcontrol.h"
#include "uidriver.h"

#include "ui_passwordgatewindow.h"

#include <QPointer>
#include <QTest>

namespace {
// Chooses which of the two login windows a data row builds; rows carry it as an int because that
// is how addGates declares the column.
enum class Gate { Admin, Ledger };

// Returns either window through the common base PasswordGateWindow so one test body can drive
// both. The unique_ptr deletes the window when the test function returns, which comes before
// cleanup resets the desk whose main window is its parent.
std::unique_ptr<PasswordGateWindow> makeGate(Gate gate, QWidget* parent) {
    if (gate == Gate::Admin)
        return std::make_unique<AdminLoginWindow>(parent);
    return std::make_unique<LedgerLoginWindow>(parent);
}
} // namespace

class TestPasswordGate : public QObject {
    Q_OBJECT

    std::unique_ptr<CardDesk> m_desk;
    // Collects every message box the windows raise; tests read it back through texts(),
    // lastText(), lastTitle(), count() and boxes().
    std::unique_ptr<MessageRecorder> m_boxes;

    // Shared data column for tests that run once per gate; the row names are what the test output
    // shows.
    void addGates() {
        QTest::addColumn<int>("gate");
        QTest::newRow("operation log") << int(Gate::Admin);
        QTest::newRow("purchase ledger") << int(Gate::Ledger);
    }
    // Sends Return to the password box itself rather than clicking the confirm button, so these
    // tests cover the box's own Enter handling.
    void pressEnter(PasswordGateWindow& gate) {
        QTest::keyClick(form(gate)->编辑框超级管理员登陆密码, Qt::Key_Return);
    }

private Q_SLOTS:
    // A new desk for every test function and every data row, so edits such as the administrator
    // row deleted in nothingStoredRefuses never reach a later test.
    void init() {
        m_desk = std::make_unique<CardDesk>();
        QVERIFY(m_desk->isValid());
        m_boxes = std::make_unique<MessageRecorder>();
    }
    // Releases the recorder before the desk, the reverse of the order init built them in.
    void cleanup() {
        m_boxes.reset();
        m_desk.reset();
    }

    void formAndHeading_data() { addGates(); }
    // Both windows share one form and differ only in which heading label exists and what it says.
    // The hidden user-name label, the masked password box and the prompt are checked for each
    // gate.
    void formAndHeading() {
        QFETCH(int, gate);
        auto w = makeGate(Gate(gate), &m_desk->main);
        QCOMPARE(w->size(), QSize(275, 112));
        const QString heading =
            Gate(gate) == Gate::Admin ? QStringLiteral("透明标签2") : QStringLiteral("透明标签3");
        // Found by object name through findChild; a missing label fails the QVERIFY below instead
        // of crashing on text().
        auto* label = w->findChild<QLabel*>(heading);
        QVERIFY(label);
        QCOMPARE(label->text(), Gate(gate) == Gate::Admin ? QStringLiteral("查看操作记录信息：")
                                                          : QStringLiteral("登陆进货账本"));
        QVERIFY(form(w)->透明标签用户名->isHidden());
        QCOMPARE(form(w)->编辑框超级管理员登陆密码->echoMode(), QLineEdit::Password);
        QCOMPARE(form(w)->透明标签1->text(), QStringLiteral("请输入超级管理员密码"));
    }

    // What each typed password gives; only the exact stored password opens.
    void typedPasswords_data() {
        // For each gate: empty, another operator's password (3079), the right password with a
        // blank before or after it, and the exact 9317. An empty message column marks the one row
        // that must open.
        QTest::addColumn<int>("gate");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        const QString empty = QStringLiteral("管理员密码为空！请输入管理员密码！");
        const QString wrong = QStringLiteral("管理员密码错误");
        for (int gate : {int(Gate::Admin), int(Gate::Ledger)}) {
            const char* name = gate == int(Gate::Admin) ? "log" : "ledger";
            QTest::addRow("%s empty", name) << gate << QString() << empty;
            QTest::addRow("%s front desk's", name) << gate << QStringLiteral("3079") << wrong;
            // The padded rows are refused, so the typed text is compared as it stands, with no
            // trimming.
            QTest::addRow("%s leading blank", name) << gate << QStringLiteral(" 9317") << wrong;
            QTest::addRow("%s trailing blank", name) << gate << QStringLiteral("9317 ") << wrong;
            QTest::addRow("%s right", name) << gate << QStringLiteral("9317") << QString();
        }
    }
    void typedPasswords() {
        QFETCH(int, gate);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        auto w = makeGate(Gate(gate), &m_desk->main);
        // Shown first, so that the visibility checks below say something about accepting or
        // refusing.
        w->show();
        form(w)->编辑框超级管理员登陆密码->setText(typed);
        pressEnter(*w);
        // Acceptance means no box at all, a result of Accepted and a hidden window.
        if (message.isEmpty()) {
            QCOMPARE(m_boxes->count(), 0);
            QCOMPARE(w->result(), int(QDialog::Accepted));
            QVERIFY(!w->isVisible());
            return;
        }
        QCOMPARE(m_boxes->texts(), QStringList{message});
        QCOMPARE(m_boxes->lastTitle(), QStringLiteral("操作信息查询"));
        // Information for the empty-password message, Warning for a wrong password.
        QCOMPARE(m_boxes->boxes().last().icon, typed.isEmpty() ? MsgIcon::Information : MsgIcon::Warning);
        QVERIFY(w->isVisible());
        // After a refusal the box is emptied and the window stays open for another try.
        QVERIFY(form(w)->编辑框超级管理员登陆密码->text().isEmpty());
    }

    void letterCaseCounts() {
        // Stores the hash of a mixed-case password for the super administrator, so the check has
        // to go through hashPassword to match.
        QVERIFY(m_desk->run(QStringLiteral("update yonghu set 密码 = ? where 用户名 = '超级管理员'"),
                            {hashPassword(QStringLiteral("Owner9"))}));
        AdminLoginWindow w(&m_desk->main);
        w.show();
        form(w)->编辑框超级管理员登陆密码->setText(QStringLiteral("owner9"));
        QTest::mouseClick(form(w)->按钮确定登陆, Qt::LeftButton);
        QCOMPARE(m_boxes->lastText(), QStringLiteral("管理员密码错误"));
        form(w)->编辑框超级管理员登陆密码->setText(QStringLiteral("Owner9"));
        QTest::mouseClick(form(w)->按钮确定登陆, Qt::LeftButton);
        // Still 1: the box is the refusal from the lower-case try, and the accepting click adds
        // none.
        QCOMPARE(m_boxes->count(), 1);
        QCOMPARE(w.result(), int(QDialog::Accepted));
    }

    // The password read is never "no password": a missing administrator or
    // a closed database refuses every text.
    void nothingStoredRefuses() {
        // With the administrator row gone, the right password of the other tests is refused with
        // the ordinary wrong-password message.
        QVERIFY(m_desk->run(QStringLiteral("delete from yonghu where 用户名 = '超级管理员'")));
        LedgerLoginWindow w(&m_desk->main);
        w.show();
        form(w)->编辑框超级管理员登陆密码->setText(QStringLiteral("9317"));
        pressEnter(w);
        QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("管理员密码错误")});
        // A closed database gives the same refusal. A count of 2 shows that the second try raised
        // exactly one more box.
        m_desk->desk.closeDatabaseObjects();
        form(w)->编辑框超级管理员登陆密码->setText(QStringLiteral("9317"));
        pressEnter(w);
        QCOMPARE(m_boxes->count(), 2);
        QVERIFY(w.isVisible());
    }

    // The Enter that closes the message of a wrong try comes up in the box
    // again: it checks nothing, and a held key checks once.
    void enterChecksOncePerPress() {
        AdminLoginWindow w(&m_desk->main);
        w.show();
        form(w)->编辑框超级管理员登陆密码->setText(QStringLiteral("3079"));
        // Press and release are sent separately so a lone release can be sent afterwards.
        QTest::keyPress(form(w)->编辑框超级管理员登陆密码, Qt::Key_Return);
        QTest::keyRelease(form(w)->编辑框超级管理员登陆密码, Qt::Key_Return);
        QCOMPARE(m_boxes->count(), 1);
        // A release with no press before it, such as the one left over from the Enter that
        // dismissed the message box, raises no second box.
        QTest::keyRelease(form(w)->编辑框超级管理员登陆密码, Qt::Key_Return);
        QCOMPARE(m_boxes->count(), 1);
        QVERIFY(w.isVisible());
    }

    void cancelAndCloseButtonOpenNothing_data() {
        QTest::addColumn<QString>("button");
        // Data holds the object names of the two buttons, which control<QAbstractButton> looks up
        // on the window.
        QTest::newRow("取消") << QStringLiteral("按钮取消登录");
        QTest::newRow("close picture") << QStringLiteral("关闭图形按钮1");
    }
    void cancelAndCloseButtonOpenNothing() {
        QFETCH(QString, button);
        AdminLoginWindow w(&m_desk->main);
        w.show();
        // The right password is typed first, so a Rejected result shows that both buttons ignore
        // the box.
        form(w)->编辑框超级管理员登陆密码->setText(QStringLiteral("9317"));
        QTest::mouseClick(control<QAbstractButton>(&w, button), Qt::LeftButton);
        QCOMPARE(w.result(), int(QDialog::Rejected));
        QVERIFY(!w.isVisible());
        QCOMPARE(m_boxes->count(), 0);
    }

    // The sidebar's button opens the log's gate modally; the ledger's gate
    // opens beside the front desk and goes away by itself when it is done.
    void openers() {
        bool modal = false;
        // The callback runs once the gate is shown. Rejecting inside it ends the modal run so
        // openAdminLoginWindow can return, and the flag is read after that.
        whenShown<AdminLoginWindow>([&](AdminLoginWindow* w) {
            modal = w->isModal();
            w->reject();
        });
        openAdminLoginWindow(&m_desk->main);
        QVERIFY(modal);

        // The right password: the viewer opens over the front desk, not over
        // the gate that is going.
        whenShown<AdminLoginWindow>([](AdminLoginWindow* w) {
            form(w)->编辑框超级管理员登陆密码->setText(QStringLiteral("9317"));
            QTest::mouseClick(form(w)->按钮确定登陆, Qt::LeftButton);
        });
        openAdminLoginWindow(&m_desk->main);
        // Found as a child of the main window, which shows the viewer is parented to the front
        // desk rather than to the closing gate.
        QPointer<OperationLogWindow> viewer = m_desk->main.findChild<OperationLogWindow*>();
        QVERIFY(viewer);
        QVERIFY(viewer->isVisible());
        QVERIFY(!viewer->isModal());
        QCOMPARE(viewer->windowTitle(), QStringLiteral("操作信息"));
        viewer->close();

        // Returns with the gate still on screen because it is not modal, so the test drives it
        // directly.
        openLedgerLoginWindow(&m_desk->main);
        QPointer<LedgerLoginWindow> gate = m_desk->main.findChild<LedgerLoginWindow*>();
        QVERIFY(gate);
        QVERIFY(gate->isVisible());
        QVERIFY(!gate->isModal());
        form(gate)->编辑框超级管理员登陆密码->setText(QStringLiteral("9317"));
        QTest::mouseClick(form(gate)->按钮确定登陆, Qt::LeftButton);
        // The gate is not destroyed at once; QTRY_VERIFY keeps processing events until the
        // QPointer reads null.
        QTRY_VERIFY(gate.isNull());
        // The ledger stands on its own beside the front desk, its grid loaded.
        QPointer<PurchaseLedgerWindow> ledger = PurchaseLedgerWindow::current();
        QVERIFY(ledger);
        QVERIFY(ledger->isVisible());
        // Parented to the main window, so it outlives the gate that opened it.
        QCOMPARE(ledger->parentWidget(), &m_desk->main);
        // Needs at least one purchase row in the desk's database to prove the grid was filled.
        QVERIFY(ledger->findChild<GridControl*>()->rowCount() > 0);
        ledger->close();
        QTRY_VERIFY(ledger.isNull());
    }
};

// QTEST_MAIN creates the application and runs every private slot, wrapping each test and each data
// row in init and cleanup.
QTEST_MAIN(TestPasswordGate)
#include "tst_passwordgate.moc"
