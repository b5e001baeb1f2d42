#pragma once
// The front desk over a fresh database, without login, for driving the card
// dialogs: members and records go in by SQL, message boxes are answered from
// a script, the clock stands at 2010-01-05.
#include "deskfixture.h"
#include "frontdeskprobe.h"
#include "messagerecorder.h"
#include "programdir.h"
#include "testdata.h"
#include "uidriver.h"

#include <QStringList>
#include <QVariant>
#include <QWidget>

// Members, records and the operation log as the card desk tests put them in
// and read them back, over whichever front desk holds the database.
class CardRecords {
public:
    virtual ~CardRecords() = default;
    virtual SqlConnection& db() = 0;
    bool run(const QString& sql, const QVariantList& params = {}) { return db().execute(sql, params); }

    // A member as the card desk tests know one: number, type, name,
    // mnemonic and remark, nothing else filled in.
    bool addMember(const QString& number, const QString& type = QStringLiteral("积分卡"),
                   const QString& name = QStringLiteral("张三"),
                   const QString& mnemonic = QStringLiteral("zs"), const QString& remark = QString()) {
        return storeMember(db(), {.card = number,
                                  .type = type,
                                  .name = name,
                                  .mnemonic = mnemonic,
                                  .sex = std::nullopt,
                                  .birthday = std::nullopt,
                                  .opened = QStringLiteral("2009-12-01"),
                                  .phone = std::nullopt,
                                  .address = std::nullopt,
                                  .password = std::nullopt,
                                  .remark = remark}) != 0;
    }
    bool addLostNumber(const QString& number, const QString& day = QStringLiteral("2010-01-01")) {
        return storeLostCard(db(), {.card = number, .day = day}) != 0;
    }
    bool addConsumption(const QString& number) {
        return storeConsumption(db(),
                                {.card = number, .day = QStringLiteral("2010-01-02"), .amount = 12.5}) != 0;
    }
    bool addExchange(const QString& number) {
        return storeExchange(db(), {.card = number,
                                    .day = QStringLiteral("2010-01-03"),
                                    .points = 20,
                                    .gift = QStringLiteral("雨伞")}) != 0;
    }
    bool addRecharge(const QString& number) {
        return storeRecharge(db(), {.card = number, .money = 100}) != 0;
    }
    // Every later write of that kind to the table fails, as a full disk would.
    bool failWrites(const QString& op, const QString& table) {
        return run(
            QStringLiteral(
                "create trigger refuse_%1_%2 before %1 on %2 begin select raise(abort, 'refused'); end")
                .arg(op, table));
    }

    int count(const QString& table, const QString& where = QStringLiteral("1"),
              const QVariantList& params = {}) {
        return db()
            .scalar(QStringLiteral("select count(*) from ") + table + QStringLiteral(" where ") + where,
                    params)
            .toInt();
    }
    QString text(const QString& sql, const QVariantList& params = {}) {
        const QVariant v = db().scalar(sql, params);
        return v.isNull() ? QString() : v.toString();
    }
    QString memberText(const QString& number, const QString& column) {
        return text(QStringLiteral("select ") + column + QStringLiteral(" from huiyuanxinxi where 卡号 = ?"),
                    {number});
    }
    // The operation log as "operator|day|event", oldest first.
    QStringList logRows() {
        QStringList rows;
        db().forEach(
            QStringLiteral(
                "select 操作员 || '|' || 操作时间 || '|' || 操作事件信息 from caozuojilu order by id"),
            {}, [&rows](const SqlConnection::Row& r) { rows << r.text(0); });
        return rows;
    }
};

class CardDesk : public CardRecords {
public:
    CardDesk() { m_ok = dir.isValid() && desk.isOpen(); }
    bool isValid() const { return m_ok; }

    SqlConnection& db() override { return *desk.connection(); }

    TestProgramDir dir;
    MessageRecorder boxes;
    FakeClock clock;
    TestDesk desk{QStringLiteral("前台服务员")};
    // The window the card dialogs open over, in the sidebar's place.
    QWidget main;

private:
    bool m_ok = false;
};
