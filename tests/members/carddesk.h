#pragma once
// The front desk over a fresh database, without login, for driving the card
// dialogs: members and records go in by SQL, message boxes are answered from
// a script, the clock stands at 2010-01-05.
#include "app/mainwindow.h"
#include "messagerecorder.h"
#include "programdir.h"
#include "uidriver.h"

#include <QStringList>
#include <QVariant>

class CardDesk {
public:
    CardDesk() {
        m_ok = dir.isValid() && main.desk().openDatabaseObjects();
        main.desk().setCurrentOperator(QStringLiteral("前台服务员"));
    }
    bool isValid() const { return m_ok; }

    SqlConnection& db() { return *main.desk().数据库连接1.connection(); }
    bool run(const QString& sql, const QVariantList& params = {}) { return db().execute(sql, params); }

    bool addMember(const QString& number, const QString& type = QStringLiteral("积分卡"),
                   const QString& name = QStringLiteral("张三"),
                   const QString& mnemonic = QStringLiteral("zs"), const QString& remark = QString()) {
        return run(QStringLiteral("insert into huiyuanxinxi (助记码, 卡类型, 卡号, 姓名, 备注, 开卡时间) "
                                  "values (?, ?, ?, ?, ?, '2009-12-01')"),
                   {mnemonic, type, number, name, remark});
    }
    bool addLostNumber(const QString& number, const QString& day = QStringLiteral("2010-01-01")) {
        return run(QStringLiteral("insert into guashihuiyuan (挂失卡号, 挂失时间) values (?, ?)"),
                   {number, day});
    }
    bool addConsumption(const QString& number) {
        return run(QStringLiteral("insert into xiaofeijilu (消费卡号, 消费姓名, 消费时间, 消费金额) "
                                  "values (?, '张三', '2010-01-02', 12.5)"),
                   {number});
    }
    bool addExchange(const QString& number) {
        return run(
            QStringLiteral("insert into duihuanjilu (兑换卡号, 兑换姓名, 兑换时间, 兑换积分, 兑换礼品) "
                           "values (?, '张三', '2010-01-03', 20, '雨伞')"),
            {number});
    }
    bool addRecharge(const QString& number) {
        return run(
            QStringLiteral("insert into chongzhijilu (充值卡号, 充值卡类型, 充值卡姓名, 充值金额, 充值时间) "
                           "values (?, '消费卡', '张三', 100, '2010-01-04')"),
            {number});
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
    // Card numbers of the main window's member list, top to bottom.
    QStringList mainListNumbers() {
        QStringList numbers;
        const int rows =
            control<QTableView>(&main, QStringLiteral("超级列表框载入会员数据"))->model()->rowCount();
        for (int row = 0; row < rows; ++row)
            numbers << main.memberListText(row, 1);
        return numbers;
    }

    TestProgramDir dir;
    MessageRecorder boxes;
    FakeClock clock;
    MainWindow main;

private:
    bool m_ok = false;
};
