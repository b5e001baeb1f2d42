#pragma once
// A front desk with members, ready for the transaction dialogs: a fresh
// program directory whose gateways are two fake servers, the message
// recorder, a stopped clock and the desk with the operator logged in. The
// test selects the member the sidebar would have.
#include "deskfixture.h"
#include "fakegateway.h"
#include "messagerecorder.h"
#include "platform/ui/recordlist.h"
#include "programdir.h"
#include "services/settingsstore.h"
#include "testdata.h"

#include <QComboBox>
#include <QTest>
#include <QWidget>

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

// What a transaction test stands on whoever holds the front desk: the
// program directory and its seams, and the rows put straight into the
// database. The one who holds the desk is built after it and goes first.
class TransactionFixtureBase {
public:
    TransactionFixtureBase()
        : gatewayA(std::make_unique<FakeGateway>()), gatewayB(std::make_unique<FakeGateway>()),
          dir(std::make_unique<TestProgramDir>([this](InstallationConfig& c) {
              c.gatewayAHost = gatewayA->host();
              c.gatewayBHost = gatewayB->host();
          })),
          boxes(std::make_unique<MessageRecorder>()), clock(std::make_unique<FakeClock>()) {}
    virtual ~TransactionFixtureBase() = default;
    TransactionFixtureBase(const TransactionFixtureBase&) = delete;
    TransactionFixtureBase& operator=(const TransactionFixtureBase&) = delete;

    virtual FrontDesk& desk() const = 0;
    std::shared_ptr<SqlConnection> db() const { return desk().connection(); }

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
    bool ok = false;
};

// The desk on its own, and a window to open the dialogs from.
class TransactionFixture : public TransactionFixtureBase {
public:
    TransactionFixture()
        : counter(std::make_unique<TestDesk>(QStringLiteral("前台服务员"))),
          main(std::make_unique<QWidget>()) {
        ok = dir->isValid() && counter->isOpen();
        boxes->clear();
    }
    ~TransactionFixture() override {
        main.reset();
        counter.reset();
    }

    FrontDesk& desk() const override { return *counter; }

    void addMember(const TestMember& m) { storeMember(*db(), m); }

    // Selects the member as the sidebar would; false when no such card is stored.
    bool selectMember(const QString& card) {
        counter->select(card);
        return !memberValue(card, QStringLiteral("卡号")).isNull();
    }

    std::unique_ptr<TestDesk> counter;
    std::unique_ptr<QWidget> main;
};
