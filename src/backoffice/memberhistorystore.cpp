/*
 * Member history reads on the front desk's connection. readHistoryRecords selects one card's
 * rowids and amounts from the consumption or exchange table, orders them by rowid and sums them
 * with CentTotal. HistoryRows then feeds the grid: add gives each part's records consecutive keys
 * after the previous part's. readRows maps each shown key back to its part and rowid, then reads
 * the day, amount and goods or gift through one prepared statement per table.
 */
#include "backoffice/memberhistorystore.h"

#include "platform/database.h"
#include "platform/numbertext.h"
#include "platform/statement.h"
#include "services/frontdesk.h"
#include "services/recordtables.h"

#include <algorithm>
#include <numeric>

namespace {

// The two parts' tables: a record's day, its amount or points, its goods or gift.
struct PartTable {
    QString table;
    QString cardColumn;
    QString dayColumn;
    QString goodsColumn;
};

// The table, card and time column names come from the record table; only the goods column is given
// here.
PartTable partTable(RecordTable::Kind kind, const QString& goodsColumn) {
    const RecordTable& records = recordTable(kind);
    return {records.tableName(), records.card(), records.time(), goodsColumn};
}

const PartTable consumptions = partTable(RecordTable::Consumption, QStringLiteral("消费商品"));
const PartTable exchanges = partTable(RecordTable::Exchange, QStringLiteral("兑换礼品"));

// Exchanges always use 兑换积分; consumptions use 消费次数 for a count card, else 消费金额.
QString amountColumn(HistoryPart part, bool countCard) {
    if (part == HistoryPart::Exchanges)
        return QStringLiteral("兑换积分");
    return countCard ? QStringLiteral("消费次数") : QStringLiteral("消费金额");
}

QString selectByKey(const PartTable& part, const QString& amountColumn) {
    return QStringLiteral("select \"%1\", \"%2\", \"%3\" from %4 where rowid = ?")
        .arg(part.dayColumn, amountColumn, part.goodsColumn, part.table);
}

} // namespace

HistoryRecords readHistoryRecords(HistoryPart part, const QString& cardNumber, bool countCard) {
    const auto db = deskConnection();
    // An empty card number returns nothing before any query is run.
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
    // A statement that did not prepare or a failed step gives no records at all, not a partial
    // list.
    if (!select.valid() || select.failed())
        return {};
    // Stored order, as the grid lists them and the total adds them.
    if (!std::is_sorted(records.begin(), records.end()))
        std::sort(records.begin(), records.end());
    HistoryRecords out;
    out.rowids.reserve(records.size());
    CentTotal sum;
    for (const auto& [key, amount] : records) {
        out.rowids.push_back(key);
        sum.add(amount);
    }
    out.total = sum.value();
    return out;
}

HistoryRows::HistoryRows(bool countCard)
    : m_consumedColumn(amountColumn(HistoryPart::Consumptions, countCard)) {}

RowKeys HistoryRows::add(HistoryPart part, RowKeys rowids) {
    // Example: a first part of 3 rowids gets keys 0, 1, 2; a second part of 2 then starts at 0 + 3
    // and gets 3, 4.
    const qint64 first = m_parts.empty() ? 0 : m_parts.back().firstKey + qint64(m_parts.back().rowids.size());
    RowKeys keys(rowids.size());
    std::iota(keys.begin(), keys.end(), first);
    m_parts.push_back({part, first, std::move(rowids)});
    return keys;
}

void HistoryRows::readRows(const std::vector<std::pair<int, qint64>>& rows, int columns, GridCell* cells) {
    const auto db = deskConnection();
    // With fewer than three columns no cells are written.
    if (!db || columns < 3)
        return;
    // Each table's statement is prepared once per call and reused for every row through bind and
    // reset.
    Statement consumed(*db, selectByKey(consumptions, m_consumedColumn));
    Statement exchanged(*db, selectByKey(exchanges, amountColumn(HistoryPart::Exchanges, false)));
    for (size_t i = 0; i < rows.size(); ++i) {
        const qint64 key = rows[i].second;
        const auto part = std::find_if(m_parts.begin(), m_parts.end(), [key](const Part& p) {
            return key >= p.firstKey && key - p.firstKey < qint64(p.rowids.size());
        });
        // A key that lies in no part leaves its row's cells untouched.
        if (part == m_parts.end())
            continue;
        Statement& stmt = part->part == HistoryPart::Exchanges ? exchanged : consumed;
        if (!stmt.valid())
            continue;
        // The key's offset from its part's first key is the rowid's index, e.g. key 4 in a part
        // starting at 3 reads rowids[1].
        stmt.bind(1, part->rowids[size_t(key - part->firstKey)]);
        if (stmt.step()) {
            // Cells run row by row, columns to a row; the i-th requested row starts at i *
            // columns.
            GridCell* out = cells + i * size_t(columns);
            out[0].text = m_days.text(stmt.text(0));
            out[1].number = stmt.number(1);
            out[1].isNumber = true;
            out[2].text = stmt.text(2);
        }
        // Reset so the statement can be bound again for the next row, whether or not the step
        // found a record.
        stmt.reset();
    }
}
