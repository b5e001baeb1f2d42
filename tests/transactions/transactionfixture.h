#pragma once
// A front desk with members, ready for the transaction dialogs: a fresh
// program directory whose gateways are two fake servers, the message
// recorder, a stopped clock and the main window with its member list.
#include "app/mainwindow.h"
#include "fakegateway.h"
#include "frontdeskprobe.h"
#include "messagerecorder.h"
#include "platform/ui/hintlineedit.h"
#include "platform/ui/recordlist.h"
#include "programdir.h"
#include "services/settingsstore.h"
#include "testdata.h"

#include <QComboBox>
#include <QTableView>
#include <QTest>

#include <memory>

// The member of each card type that the dialog tests use, amounts zero:
// 积分卡 JF0001 张三, 消费卡 XF0001 李四, 次数卡 CS0001 王五.
inline TestMember cardMember(const QString& type) {
    TestMember m;
    m.type = type;
    if (type == QStringLiteral("消费卡")) {
        m.card = QStringLiteral("XF0001");
        m.name = QStringLiteral("李四");
    } else if (type == QStringLiteral("次数卡")) {
        m.card = QStringLiteral("CS0001");
        m.name = QStringLiteral("王五");
    } else {
        m.card = QStringLiteral("JF0001");
    }
    return m;
}

// Selects a row of a dialog's record list.
inline void selectRow(RecordList* list, int row) {
    list->setCurrentItem(list->topLevelItem(row));
}

// Picks an item of a drop-down as the operator does.
inline void choose(QComboBox* combo, const QString& item) {
    const int index = combo->findText(item);
    QVERIFY2(index >= 0, qPrintable(item));
    combo->setCurrentIndex(index);
    Q_EMIT combo->activated(index);
}

class TransactionFixture {
public:
    TransactionFixture()
        : gatewayA(std::make_unique<FakeGateway>()), gatewayB(std::make_unique<FakeGateway>()),
          dir(std::make_unique<TestProgramDir>([this](InstallationConfig& c) {
              c.gatewayAHost = gatewayA->host();
              c.gatewayBHost = gatewayB->host();
          })),
          boxes(std::make_unique<MessageRecorder>()), clock(std::make_unique<FakeClock>()),
          main(std::make_unique<MainWindow>()) {
        ok = dir->isValid() && main->bringUpFrontDesk();
        main->desk().setCurrentOperator(QStringLiteral("前台服务员"));
        boxes->clear();
    }
    ~TransactionFixture() {
        main.reset();
        clock.reset();
        boxes.reset();
        dir.reset();
    }

    std::shared_ptr<SqlConnection> db() const {
        return FrontDeskProbe::数据库连接1(main->desk()).connection();
    }

    void addMember(const TestMember& m) {
        storeMember(*db(), m);
        main->loadMemberList();
    }

    // Selects the member in the main list the way the operator does: a card
    // number search, which selects the first match.
    bool selectMember(const QString& card) {
        main->findChild<QComboBox*>(QStringLiteral("组合框查询方式"))->setCurrentIndex(0);
        searchBox()->setText(card);
        const int row = main->selectedMemberRow();
        return row >= 0 && main->memberListText(row, 1) == card;
    }

    // The same, then the row of exactly that card among the matches (a
    // search for "100" also lists "1001").
    bool selectExactMember(const QString& card) {
        selectMember(card);
        auto* list = main->findChild<QTableView*>(QStringLiteral("超级列表框载入会员数据"));
        for (int row = 0; list && row < list->model()->rowCount(); ++row) {
            if (main->memberListText(row, 1) == card) {
                list->selectRow(row);
                break;
            }
        }
        const int row = main->selectedMemberRow();
        return row >= 0 && main->memberListText(row, 1) == card;
    }

    HintLineEdit* searchBox() const {
        return main->findChild<HintLineEdit*>(QStringLiteral("编辑框查询会员"));
    }

    QVariant memberValue(const QString& card, const QString& column) const {
        return db()->scalar(QStringLiteral("select \"") + column +
                                QStringLiteral("\" from huiyuanxinxi where 卡号 = ?"),
                            {card});
    }
    int rows(const QString& table) const {
        return db()->scalar(QStringLiteral("select count(*) from ") + table).toInt();
    }
    // Log rows of transactions (start-up writes none, but be exact).
    QStringList logTexts() const {
        QStringList out;
        db()->forEach(QStringLiteral("select 操作事件信息 from caozuojilu order by id"), {},
                      [&out](const SqlConnection::Row& r) { out << r.text(0); });
        return out;
    }

    // Records as a transaction of that day left them; gives the new ID.
    qint64 addConsumption(const QString& card, double amount, double uses = 0, const QString& goods = {},
                          const std::optional<QString>& bonusText = {}, double creditedPoints = 0,
                          double creditedBonus = 0, const QString& day = QStringLiteral("2010-01-04")) {
        return storeConsumption(*db(), {.card = card,
                                        .day = day,
                                        .amount = amount,
                                        .uses = uses,
                                        .goods = goods,
                                        .bonusText = bonusText,
                                        .creditedPoints = creditedPoints,
                                        .creditedBonus = creditedBonus});
    }
    qint64 addExchange(const QString& card, double points, const QString& gift = QStringLiteral("杯子"),
                       const QString& day = QStringLiteral("2010-01-04")) {
        return storeExchange(*db(), {.card = card, .day = day, .points = points, .gift = gift});
    }
    qint64 addRecharge(const QString& card, const QString& type, double value,
                       const QString& day = QStringLiteral("2010-01-04")) {
        const bool count = type == QStringLiteral("次数卡");
        return storeRecharge(*db(), {.card = card,
                                     .type = type,
                                     .money = count ? 0.0 : value,
                                     .uses = count ? value : 0.0,
                                     .day = day});
    }
    // Makes every statement of the kind fail, as a broken write would.
    bool failOn(const QString& when) {
        return db()->execute(QStringLiteral("create trigger refuse ") + when +
                             QStringLiteral(" begin select raise(abort, 'refused'); end"));
    }

    // SMS settings of a working account with GatewayA on.
    void switchOnGatewayA() {
        writeSetting(Settings::SmsUser, QStringLiteral("SDK-777"));
        writeSetting(Settings::GatewayAPasswordDigest, QStringLiteral("0123456789ABCDEF0123456789ABCDEF"));
        setFlag(Settings::UseGatewayA, true);
    }
    void switchOnGatewayB() {
        writeSetting(Settings::SmsUser, QStringLiteral("SDK-777"));
        writeSetting(Settings::GatewayBPassword, QStringLiteral("pw&b"));
        setFlag(Settings::UseGatewayB, true);
    }

    std::unique_ptr<FakeGateway> gatewayA;
    std::unique_ptr<FakeGateway> gatewayB;
    std::unique_ptr<TestProgramDir> dir;
    std::unique_ptr<MessageRecorder> boxes;
    std::unique_ptr<FakeClock> clock; // 2010-01-05 10:00
    std::unique_ptr<MainWindow> main;
    bool ok = false;
};
