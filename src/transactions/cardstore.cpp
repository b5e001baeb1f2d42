#include "transactions/cardstore.h"

#include "platform/database.h"
#include "platform/seams.h"
#include "services/frontdesk.h"
#include "transactions/membersnapshot.h"
#include "transactions/memberwrites.h"

namespace {

// The stored values a consumption's check reads; the expiry stays the
// snapshot's.
CardRow storedCardRow(const RecordSet& rs) {
    CardRow row;
    row.lost = storedAsLost(rs);
    row.points = rs.readNumber(QStringLiteral("积分"));
    row.count = rs.readNumber(QStringLiteral("次数"));
    row.balance = rs.readNumber(QStringLiteral("存储金额"));
    return row;
}

void writeConsumedMember(RecordSet& rs, const ConsumeWrites& w, const QDateTime& now) {
    if (w.addPoints)
        rs.writeNumber(QStringLiteral("积分"), storedPlus(rs, QStringLiteral("积分"), *w.addPoints));
    if (w.takeUses)
        rs.writeNumber(QStringLiteral("次数"), storedPlus(rs, QStringLiteral("次数"), -*w.takeUses));
    if (w.takeMoney)
        rs.writeNumber(QStringLiteral("存储金额"), storedPlus(rs, QStringLiteral("存储金额"), -*w.takeMoney));
    rs.writeDate(QStringLiteral("最后一次消费时间"), now, RecordSet::DayOnly);
}

void writeConsumptionRecord(RecordSet& rs, const ConsumeInput& in, const ConsumeWrites& w,
                            const ConsumeRecordTexts& texts, const QDateTime& now) {
    rs.writeText(QStringLiteral("消费卡号"), in.cardNumber);
    rs.writeText(QStringLiteral("消费姓名"), texts.name);
    rs.writeDate(QStringLiteral("消费时间"), now, RecordSet::DayOnly);
    if (w.amount)
        rs.writeNumber(QStringLiteral("消费金额"), *w.amount);
    if (w.uses)
        rs.writeNumber(QStringLiteral("消费次数"), *w.uses);
    rs.writeText(QStringLiteral("消费商品"), texts.goods);
    if (w.writeBonusText)
        rs.writeText(QStringLiteral("赠送积分"), in.bonusText);
    rs.writeNumber(QStringLiteral("入账积分"), w.creditedPoints);
    rs.writeNumber(QStringLiteral("入账赠送积分"), w.creditedBonus);
}

} // namespace

CardStoreOutcome storeConsumption(const ConsumeInput& input, const ConsumeRecordTexts& texts) {
    CardStoreOutcome result;
    FrontDesk* desk = frontDesk();
    if (!desk)
        return result;
    RecordSet& rs = desk->记录集1;
    rs.close();
    const QDateTime now = appClock().now();
    bool ok = false;
    {
        ActionScope scope(*desk);
        ok = scope.active() && findSelectedMemberRow(rs, input.cardNumber);
        ConsumeOutcome outcome;
        if (ok) {
            outcome = consumeOutcome(storedCardRow(rs), input);
            // Values read from a row that could not be read are no values,
            // and refuse nothing either.
            if (!rs.failed())
                result.refusal = outcome.refusal;
            if (!rs.failed() && !outcome.refused())
                writeConsumedMember(rs, outcome.writes, now);
            ok = !result.refused() && !rs.failed() && rs.store();
        }
        ok = ok && rs.open(QStringLiteral("select * from xiaofeijilu"));
        if (ok) {
            rs.addNew();
            writeConsumptionRecord(rs, input, outcome.writes, texts, now);
            ok = rs.store();
        }
        rs.close();
        ok = ok && scope.commit(outcome.writes.logText, now);
        // Leaving the scope rolls back whatever was not committed.
    }
    rs.close();
    result.stored = ok;
    return result;
}
