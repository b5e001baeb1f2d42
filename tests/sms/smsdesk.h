#pragma once
// The SMS platform opened from a front desk whose gateways are fake servers:
// a fresh program directory, the message recorder, a stopped clock and the
// desk with its database open, and a window to open the platform from.
#include "deskfixture.h"
#include "fakegateway.h"
#include "form.h"
#include "messagerecorder.h"
#include "platform/lunar.h"
#include "programdir.h"
#include "services/smsgateway.h"
#include "sms/bulksend.h"
#include "sms/openers.h"
#include "sms/partstatusbar.h"
#include "sms/smsplatformwindow.h"
#include "testdata.h"
// The tests include the form class (ui_smsplatformwindow.h) before this header.

#include <QAbstractItemView>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

#include <memory>

class SmsDesk {
public:
    SmsDesk()
        : gatewayA(std::make_unique<FakeGateway>()), gatewayB(std::make_unique<FakeGateway>()),
          dir(std::make_unique<TestProgramDir>([this](InstallationConfig& c) {
              c.gatewayAHost = gatewayA->host();
              c.gatewayBHost = gatewayB->host();
          })),
          boxes(std::make_unique<MessageRecorder>()), clock(std::make_unique<FakeClock>()),
          desk(std::make_unique<TestDesk>(QStringLiteral("前台服务员"))), main(std::make_unique<QWidget>()) {
        ok = dir->isValid() && desk->isOpen();
        // Today's lunar date as the sidebar works it out at start-up.
        setTodayLunar(lunarDateText(clock->today()));
    }
    ~SmsDesk() {
        main.reset();
        desk.reset();
        clock.reset();
        boxes.reset();
        dir.reset();
    }

    SmsPlatformWindow* open() {
        openSmsPlatformWindow(*desk, main.get());
        return main->findChild<SmsPlatformWindow*>();
    }

    std::shared_ptr<SqlConnection> db() const { return desk->connection(); }
    void addMember(const TestMember& m) { storeMember(*db(), m); }
    int rows(const QString& table) const {
        return db()->scalar(QStringLiteral("select count(*) from ") + table).toInt();
    }
    // Makes every statement of the kind fail, as a broken write would.
    bool failOn(const QString& when) {
        return db()->execute(QStringLiteral("create trigger refuse ") + when +
                             QStringLiteral(" begin select raise(abort, 'refused'); end"));
    }

    // Members K0001, K0002 ... with these phones, in this order.
    void addPhones(const QStringList& phones) {
        for (const QString& phone : phones) {
            TestMember m;
            m.card = QStringLiteral("K%1").arg(++m_cards, 4, 10, QLatin1Char('0'));
            m.type = QStringLiteral("积分卡");
            m.name = QStringLiteral("会员%1").arg(m_cards);
            m.phone = phone;
            addMember(m);
        }
    }

    FakeGateway& gateway(Gateway g) { return g == GatewayA ? *gatewayA : *gatewayB; }

    // Logs in with an accepted balance and forgets the request.
    void login(SmsPlatformWindow* w, Gateway g, const QString& balance = QStringLiteral("100"),
               const QString& user = QStringLiteral("shop01"),
               const QString& password = QStringLiteral("p&w d")) {
        (g == GatewayA ? form(w)->单选框会员高速通道 : form(w)->单选框普通通道)->setChecked(true);
        form(w)->编辑框用户名->setText(user);
        form(w)->编辑框密码->setText(password);
        gateway(g).enqueueText(balance);
        form(w)->按钮登录系统->click();
        gateway(g).clearTargets();
        boxes->clear();
    }

    // "导入" of a file holding these bytes.
    void importNumbers(SmsPlatformWindow* w, const QByteArray& bytes) {
        QFile list(dir->file(QStringLiteral("numbers.txt")));
        if (!list.open(QIODevice::WriteOnly) || list.write(bytes) != bytes.size())
            qWarning("numbers not written");
        list.close();
        FakeFileDialogs dialogs;
        dialogs.nextPath = list.fileName();
        form(w)->按钮导入->click();
    }

    static QString status(SmsPlatformWindow* w, int bar, int part) {
        return (bar == 1 ? form(w)->状态条1 : form(w)->状态条2)->partText(part);
    }
    static QStringList listColumn(const QAbstractItemView* list, int column) {
        const QAbstractItemModel* rows = list->model();
        QStringList out;
        for (int i = 0; i < rows->rowCount(); ++i)
            out << rows->index(i, column).data().toString();
        return out;
    }
    static int rowCount(const QAbstractItemView* list) { return list->model()->rowCount(); }

    std::unique_ptr<FakeGateway> gatewayA;
    std::unique_ptr<FakeGateway> gatewayB;
    std::unique_ptr<TestProgramDir> dir;
    std::unique_ptr<MessageRecorder> boxes;
    std::unique_ptr<FakeClock> clock; // 2010-01-05 10:00
    std::unique_ptr<TestDesk> desk;
    std::unique_ptr<QWidget> main; // what the platform opens from
    // The lunar caption the birthday filter reads.
    void setTodayLunar(const QString& lunar) { desk->setBirthdayTexts({{}, {}, lunar}); }
    bool ok = false;

private:
    int m_cards = 0;
};

// n numbers 13800000001, 13800000002 ... each followed by a comma.
inline QString numberList(int n) {
    QString out;
    for (int i = 1; i <= n; ++i)
        out += QStringLiteral("138%1,").arg(i, 8, 10, QLatin1Char('0'));
    return out;
}
