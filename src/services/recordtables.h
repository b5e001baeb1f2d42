#pragma once
// The counter's three record tables and the columns that tie a record to a
// card, a member's name and a moment: every reader and writer of them takes
// the names from here.
#include <QString>

#include <array>

struct RecordTable {
    enum Kind { Consumption, Exchange, Recharge };
    Kind kind;
    QStringView table;      // xiaofeijilu
    QStringView cardColumn; // 消费卡号
    QStringView nameColumn; // 消费姓名
    QStringView timeColumn; // 消费时间

    QString tableName() const { return table.toString(); }
    QString card() const { return cardColumn.toString(); }
    QString name() const { return nameColumn.toString(); }
    QString time() const { return timeColumn.toString(); }
};

inline constexpr std::array<RecordTable, 3> recordTables{{
    {RecordTable::Consumption, u"xiaofeijilu", u"消费卡号", u"消费姓名", u"消费时间"},
    {RecordTable::Exchange, u"duihuanjilu", u"兑换卡号", u"兑换姓名", u"兑换时间"},
    {RecordTable::Recharge, u"chongzhijilu", u"充值卡号", u"充值卡姓名", u"充值时间"},
}};

inline constexpr const RecordTable& recordTable(RecordTable::Kind kind) {
    return recordTables[size_t(kind)];
}
