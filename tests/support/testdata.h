#pragma once
// Members and records put straight into the database, as earlier runs of the
// program would have left them. One place for the test data's SQL: a fixture
// chooses the values, these write them.
#include <QString>
#include <QVariant>

#include <optional>

class SqlConnection;

// A row of huiyuanxinxi. A column left std::nullopt is stored as NULL, as a
// member added before that column was filled in; expiry and lastUse store
// NULL when empty. The defaults are a counter member with a password.
struct TestMember {
    QString card = {};
    QString type = QStringLiteral("积分卡"); // 积分卡, 消费卡, 次数卡
    QString name = QStringLiteral("张三");
    std::optional<QString> mnemonic = std::nullopt;
    std::optional<QString> sex = QStringLiteral("男");
    std::optional<QString> birthday = QStringLiteral("5月1日");
    QString opened = QStringLiteral("2009-03-02");
    QString expiry = {}; // 'YYYY-MM-DD' or empty for none
    std::optional<QString> phone = QStringLiteral("13800138000");
    std::optional<QString> address = QStringLiteral("厦门路1号");
    double balance = 0;
    double count = 0;
    double points = 0;
    std::optional<QString> password = QStringLiteral("123");
    QString remark = {};
    std::optional<QString> idNumber = std::nullopt;
    QString lastUse = {}; // empty: never consumed
};

// A row of xiaofeijilu; goods and bonusText left std::nullopt store NULL.
struct ConsumptionRow {
    QString card = {};
    QString name = QStringLiteral("张三");
    QString day = QStringLiteral("2010-01-04");
    double amount = 0;
    double uses = 0;
    std::optional<QString> goods = std::nullopt;
    std::optional<QString> bonusText = std::nullopt; // 赠送积分 as the consumption wrote it
    double creditedPoints = 0;
    double creditedBonus = 0;
};

// A row of duihuanjilu.
struct ExchangeRow {
    QString card = {};
    QString name = QStringLiteral("张三");
    QString day = QStringLiteral("2010-01-04");
    double points = 0;
    QString gift = QStringLiteral("杯子");
};

// A row of chongzhijilu.
struct RechargeRow {
    QString card = {};
    QString type = QStringLiteral("消费卡");
    QString name = QStringLiteral("张三");
    double money = 0;
    double uses = 0;
    QString day = QStringLiteral("2010-01-04");
};

// A row of guashihuiyuan: a card number reported lost.
struct LostCardRow {
    QString card = {};
    QString day = QStringLiteral("2010-01-01");
};

// Each stores one row and gives its new ID, 0 when the write failed (the
// database's error is logged as a warning then).
qint64 storeMember(SqlConnection& db, const TestMember& m);
qint64 storeConsumption(SqlConnection& db, const ConsumptionRow& c);
qint64 storeExchange(SqlConnection& db, const ExchangeRow& e);
qint64 storeRecharge(SqlConnection& db, const RechargeRow& r);
qint64 storeLostCard(SqlConnection& db, const LostCardRow& l);

// Gives the row of table keyed from the key to instead, as a restored or
// hand-edited database may key its rows; false when the write failed.
bool rekeyRow(SqlConnection& db, const QString& table, qint64 from, qint64 to);

// A row of gonghuoshangjilu: a supplier with its running money.
// prepaidOn empty stores no prepayment day.
struct TestSupplier {
    QString name = QStringLiteral("张三商行");
    std::optional<QString> mnemonic = QStringLiteral("zssh");
    QString phone = QStringLiteral("0592-1234567");
    QString address = QStringLiteral("厦门路2号");
    QString goods = QStringLiteral("粮油");
    double prepayment = 0;
    QString prepaidOn = {};
    double total = 0;
    double balance = 0;
    double debt = 0;
    QString salesman = QStringLiteral("李业务");
};

// A row of jinhuojilu.
struct PurchaseRow {
    QString supplier = QStringLiteral("张三商行");
    QString voucher = QStringLiteral("JH001");
    QString goods = QStringLiteral("大米");
    double amount = 0;
    QString day = QStringLiteral("2010-01-04");
};

// A row of tuihuojilu.
struct ReturnRow {
    QString supplier = QStringLiteral("张三商行");
    double amount = 0;
    QString day = QStringLiteral("2010-01-04");
    QString goods = QStringLiteral("大米");
};

qint64 storeSupplier(SqlConnection& db, const TestSupplier& s);
qint64 storePurchase(SqlConnection& db, const PurchaseRow& p);
qint64 storeReturn(SqlConnection& db, const ReturnRow& r);
