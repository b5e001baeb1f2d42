#include "transactions/memberrecords.h"

#include "platform/database.h"
#include "platform/numbertext.h"
#include "platform/ui/recordlist.h"
#include "services/frontdesk.h"
#include "transactions/dialogsupport.h"

#include <QGroupBox>
#include <QPushButton>

namespace {

const QColor kConsumptionColour(255, 0, 0);
const QColor kExchangeColour(0, 0, 255);

void setCaption(QGroupBox* group, const QString& title, const QColor& colour) {
    if (!group)
        return;
    group->setTitle(title);
    QPalette p = group->palette();
    p.setColor(QPalette::WindowText, colour);
    group->setPalette(p);
}

void listConsumptions(const MemberRecordView& v, const MemberSnapshot& m, RecordSet& rs) {
    const bool count = m.type == CardType::Count;
    const QString valueColumn = count ? QStringLiteral("消费次数") : QStringLiteral("消费金额");
    v.list->setTitles(count ? QStringList{"消费时间", "消费次数", "消费信息"}
                            : QStringList{"消费时间", "消费金额", "购买商品"});
    v.list->setTextColour(kConsumptionColour);
    if (!listRecords(
            v.list, rs, QStringLiteral("select * from xiaofeijilu where 消费卡号 = ? order by rowid"),
            {m.cardNumber},
            [&valueColumn](const RecordSet& r) -> QStringList {
                return {dateText(r.readDate(QStringLiteral("消费时间")).date()),
                        numberText(r.readNumber(valueColumn)), r.readText(QStringLiteral("消费商品")),
                        QString::number(r.readInteger(QStringLiteral("ID"))),
                        r.readText(QStringLiteral("赠送积分"))};
            },
            showDatabaseFailure))
        return;
    const double total = v.list->columnSum(ValueColumn);
    v.status->setPart(0, QStringLiteral("当前共有消费记录：") + QString::number(v.list->topLevelItemCount()) +
                             QStringLiteral("条"));
    v.status->setPart(1,
                      count ? QStringLiteral("共计消费次数：") + groupedTotal(total, 0) + QStringLiteral("次")
                            : QStringLiteral("共计消费金额：") + groupedTotal(total, v.moneyDecimals) +
                                  QStringLiteral("元"));
    v.toggle->setText(kShowExchangeCaption);
    setCaption(v.group, QStringLiteral("消费信息"), kConsumptionColour);
}

void listExchanges(const MemberRecordView& v, const MemberSnapshot& m, RecordSet& rs) {
    v.list->setTitles({"兑换时间", "兑换积分", "兑换礼品"});
    v.list->setTextColour(kExchangeColour);
    if (!listRecords(
            v.list, rs, QStringLiteral("select * from duihuanjilu where 兑换卡号 = ? order by rowid"),
            {m.cardNumber},
            [](const RecordSet& r) -> QStringList {
                return {dateText(r.readDate(QStringLiteral("兑换时间")).date()),
                        numberText(r.readNumber(QStringLiteral("兑换积分"))),
                        r.readText(QStringLiteral("兑换礼品")),
                        QString::number(r.readInteger(QStringLiteral("ID"))), QString()};
            },
            showDatabaseFailure))
        return;
    v.status->setPart(0, QStringLiteral("当前共有兑换记录：") + QString::number(v.list->topLevelItemCount()) +
                             QStringLiteral("条"));
    v.status->setPart(1, QStringLiteral("共计兑换积分：") +
                             groupedTotal(v.list->columnSum(ValueColumn), v.pointsDecimals) +
                             QStringLiteral("分"));
    v.toggle->setText(kShowConsumptionCaption);
    setCaption(v.group, QStringLiteral("兑换信息"), kExchangeColour);
}

} // namespace

bool listRecords(RecordList* list, RecordSet& rs, const QString& sql, const QVariantList& params,
                 const std::function<QStringList(const RecordSet&)>& row,
                 const std::function<void()>& showFailure) {
    list->clear();
    bool ok = rs.open(sql, RecordSet::Sql, params);
    for (; ok && !rs.atEnd(); rs.next()) {
        const QStringList texts = row(rs);
        if (rs.failed())
            break;
        list->addRecord(texts);
    }
    ok = ok && !rs.failed();
    rs.close();
    if (!ok) {
        list->clear();
        showFailure();
    }
    return ok;
}

void setUpMemberRecordList(RecordList* list) {
    list->setColumns({{QStringLiteral("消费时间"), 100, RecordList::widestDay()},
                      {QStringLiteral("消费金额"), 80},
                      {QStringLiteral("购买商品"), 260},
                      {QStringLiteral("编号"), 0},
                      {QStringLiteral("赠送积分"), 0}});
}

void showMemberRecords(const MemberRecordView& v, const MemberSnapshot& m) {
    FrontDesk* desk = frontDesk();
    if (!desk || !v.toggle || !v.list || !v.status)
        return;
    RecordSet& rs = desk->记录集1;
    if (v.toggle->text() != kShowExchangeCaption)
        listConsumptions(v, m, rs);
    else
        listExchanges(v, m, rs);
    rs.close();
}

bool showsExchangeRecords(const MemberRecordView& v) {
    return v.toggle && v.toggle->text() == kShowConsumptionCaption;
}
