/*
 * Fills the record list that the consumption and exchange dialogs share. showMemberRecords reads
 * the view's next kind and calls listConsumptions or listExchanges. Each sets titles and colour,
 * reads the rows through listRecords, writes the row count and the column-1 total into the status
 * bar's two parts, then points next at the other kind and recolours the group caption. A failed
 * read returns before those last steps, so next and the toggle caption stay as they were and the
 * list stays empty.
 */
#include "transactions/memberrecords.h"

#include "platform/numbertext.h"
#include "platform/ui/recordlist.h"
#include "transactions/cardreads.h"
#include "transactions/dialogsupport.h"

#include <QGroupBox>
#include <QPushButton>

namespace {

const QColor kConsumptionColour(255, 0, 0);
const QColor kExchangeColour(0, 0, 255);
const QString kShowExchangeCaption = QStringLiteral("查看兑换信息");
const QString kShowConsumptionCaption = QStringLiteral("查看消费信息");

void setCaption(QGroupBox* group, const QString& title, const QColor& colour) {
    if (!group)
        return;
    group->setTitle(title);
    QPalette p = group->palette();
    p.setColor(QPalette::WindowText, colour);
    group->setPalette(p);
}

void listConsumptions(MemberRecordView& v, const MemberSnapshot& m) {
    // For count cards the titles, the zero decimals of the total and its unit all follow this flag
    // instead of money.
    const bool count = cardKind(m.type).holdsUses;
    v.list->setTitles(count ? QStringList{"消费时间", "消费次数", "消费信息"}
                            : QStringList{"消费时间", "消费金额", "购买商品"});
    v.list->setTextColour(kConsumptionColour);
    if (!listRecords(v.list, consumptionRows(m.cardNumber, count), showDatabaseFailure))
        return;
    // Summed after the fill, so the total covers exactly the rows counted in part 0.
    const double total = v.list->columnSum(ValueColumn);
    v.status->setPart(0, QStringLiteral("当前共有消费记录：") + QString::number(v.list->topLevelItemCount()) +
                             QStringLiteral("条"));
    v.status->setPart(1,
                      count ? QStringLiteral("共计消费次数：") + groupedTotal(total, 0) + QStringLiteral("次")
                            : QStringLiteral("共计消费金额：") + groupedTotal(total, v.moneyDecimals) +
                                  QStringLiteral("元"));
    // Consumptions are on screen now, so the toggle's next press lists the exchange records.
    setNextRecords(v, MemberRecordKind::Exchanges);
    setCaption(v.group, QStringLiteral("消费信息"), kConsumptionColour);
}

void listExchanges(MemberRecordView& v, const MemberSnapshot& m) {
    v.list->setTitles({"兑换时间", "兑换积分", "兑换礼品"});
    v.list->setTextColour(kExchangeColour);
    if (!listRecords(v.list, exchangeRows(m.cardNumber), showDatabaseFailure))
        return;
    v.status->setPart(0, QStringLiteral("当前共有兑换记录：") + QString::number(v.list->topLevelItemCount()) +
                             QStringLiteral("条"));
    v.status->setPart(1, QStringLiteral("共计兑换积分：") +
                             groupedTotal(v.list->columnSum(ValueColumn), v.pointsDecimals) +
                             QStringLiteral("分"));
    setNextRecords(v, MemberRecordKind::Consumptions);
    setCaption(v.group, QStringLiteral("兑换信息"), kExchangeColour);
}

} // namespace

bool listRecords(RecordList* list, const std::optional<QList<QStringList>>& rows,
                 const std::function<void()>& showFailure) {
    // Cleared before the check, so a failed read never leaves earlier rows under the new titles.
    list->clear();
    if (!rows) {
        showFailure();
        return false;
    }
    for (const QStringList& texts : *rows)
        list->addRecord(texts);
    return true;
}

void setUpMemberRecordList(RecordList* list) {
    // Each listing overwrites these titles. Columns 3 and 4 have width 0, so the ID and bonus text
    // stay hidden but remain in every row.
    list->setColumns({{QStringLiteral("消费时间"), 100, RecordList::widestDay()},
                      {QStringLiteral("消费金额"), 80},
                      {QStringLiteral("购买商品"), 260},
                      {QStringLiteral("编号"), 0},
                      {QStringLiteral("赠送积分"), 0}});
}

void setNextRecords(MemberRecordView& v, MemberRecordKind next) {
    v.next = next;
    if (v.toggle)
        v.toggle->setText(next == MemberRecordKind::Exchanges ? kShowExchangeCaption
                                                              : kShowConsumptionCaption);
}

void showMemberRecords(MemberRecordView& v, const MemberSnapshot& m) {
    // With any of these parts missing nothing is listed and next keeps its value.
    if (!v.toggle || !v.list || !v.status)
        return;
    if (v.next == MemberRecordKind::Consumptions)
        listConsumptions(v, m);
    else
        listExchanges(v, m);
}

bool showsExchangeRecords(const MemberRecordView& v) {
    // next is Consumptions only after listExchanges succeeded, so this is true only while exchange
    // rows are shown; without a toggle it is false.
    return v.toggle && v.next == MemberRecordKind::Consumptions;
}
