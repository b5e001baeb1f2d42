#include "backoffice/memberhistorystore.h"

#include "platform/database.h"
#include "platform/numbertext.h"
#include "platform/statement.h"
#include "platform/ui/gridcontrol.h"
#include "platform/ui/gridtexts.h"
#include "services/frontdesk.h"
#include "services/recordtables.h"

#include <algorithm>

namespace {

// The two parts' tables: a record's day, its amount or points, its goods or gift.
struct PartTable {
    QString table;
    QString cardColumn;
    QString dayColumn;
    QString goodsColumn;
};

PartTable partTable(RecordTable::Kind kind, const QString& goodsColumn) {
    const RecordTable& records = recordTable(kind);
    return {records.tableName(), records.card(), records.time(), goodsColumn};
}

const PartTable consumptions = partTable(RecordTable::Consumption, QStringLiteral("消费商品"));
const PartTable exchanges = partTable(RecordTable::Exchange, QStringLiteral("兑换礼品"));

QString amountColumn(HistoryPart part, bool countCard) {
    if (part == HistoryPart::Exchanges)
        return QStringLiteral("兑换积分");
    return countCard ? QStringLiteral("消费次数") : QStringLiteral("消费金额");
}

// Both parts' records, read by key when their rows are shown. The grid keeps
// one source for all its keyed rows, so exchanges are keyed by their rowid
// negated and consumptions by their own.
class HistoryRows final : public GridRowSource {
public:
    explicit HistoryRows(QString consumedColumn) : m_consumedColumn(std::move(consumedColumn)) {}

    void readRows(const std::vector<std::pair<int, qint64>>& rows, int columns, GridCell* cells) override {
        const auto db = deskConnection();
        if (!db || columns < 3)
            return;
        Statement consumed(*db, selectByKey(consumptions, m_consumedColumn));
        Statement exchanged(*db, selectByKey(exchanges, QStringLiteral("兑换积分")));
        for (size_t i = 0; i < rows.size(); ++i) {
            const qint64 key = rows[i].second;
            Statement& stmt = key < 0 ? exchanged : consumed;
            if (!stmt.valid())
                continue;
            stmt.bind(1, key < 0 ? -key : key);
            if (stmt.step()) {
                GridCell* out = cells + i * size_t(columns);
                out[0].text = m_days.text(stmt.text(0));
                out[1].number = stmt.number(1);
                out[1].isNumber = true;
                out[2].text = stmt.text(2);
            }
            stmt.reset();
        }
    }

private:
    static QString selectByKey(const PartTable& part, const QString& amountColumn) {
        return QStringLiteral("select \"%1\", \"%2\", \"%3\" from %4 where rowid = ?")
            .arg(part.dayColumn, amountColumn, part.goodsColumn, part.table);
    }

    QString m_consumedColumn;
    DayTextCache m_days;
};

} // namespace

HistoryRecords readHistoryRecords(HistoryPart part, const QString& cardNumber, bool countCard) {
    const auto db = deskConnection();
    if (cardNumber.isEmpty() || !db)
        return {};
    const PartTable& table = part == HistoryPart::Exchanges ? exchanges : consumptions;
    // The keys and the amounts in one pass, rather than each amount read
    // back by its key from the grid.
    Statement select(*db,
                     QStringLiteral("select rowid, \"%1\" from %2 where \"%3\" = ?")
                         .arg(amountColumn(part, countCard), table.table, table.cardColumn),
                     {cardNumber});
    std::vector<std::pair<qint64, double>> records;
    while (select.step())
        records.emplace_back(select.integer(0), select.number(1));
    if (!select.valid() || select.failed())
        return {};
    // Stored order, as the grid lists them and the total adds them.
    if (!std::is_sorted(records.begin(), records.end()))
        std::sort(records.begin(), records.end());
    HistoryRecords out;
    out.keys.reserve(records.size());
    CentTotal sum;
    for (const auto& [key, amount] : records) {
        out.keys.push_back(part == HistoryPart::Exchanges ? -key : key);
        sum.add(amount);
    }
    out.total = sum.value();
    return out;
}

std::shared_ptr<GridRowSource> historyRowSource(bool countCard) {
    return std::make_shared<HistoryRows>(amountColumn(HistoryPart::Consumptions, countCard));
}
