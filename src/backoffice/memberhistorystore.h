#pragma once
// The member history's reads on the front desk's connection: one card's
// consumption or exchange records with their total, and the source that
// reads the grid's rows of both parts when shown.
#include "platform/rowkeys.h"
#include "platform/ui/gridcontrol.h"
#include "platform/ui/gridtexts.h"

#include <QString>

#include <vector>

enum class HistoryPart { Consumptions, Exchanges };

struct HistoryRecords {
    // The records' rowids in stored order.
    RowKeys rowids;
    // The amounts (a count card's uses) or points summed as a totals row
    // shows them (CentTotal).
    double total = 0;
};

// The part's records of exactly cardNumber; none for an empty number, a
// card without any or a read that fails.
HistoryRecords readHistoryRecords(HistoryPart part, const QString& cardNumber, bool countCard);

// The cells of both parts' rows, read by key when shown: the day as date
// text, the amount as a number, the goods or gift. The grid's keyed rows
// share one source, and a rowid can be any integer in either table, so a
// row's key is no rowid but its record's place among those added here,
// which keeps each record with its part and its table.
class HistoryRows final : public GridRowSource {
public:
    explicit HistoryRows(bool countCard);

    // Adds the part's records, by rowid in the order the grid shows them;
    // gives the grid's keys of their rows.
    RowKeys add(HistoryPart part, RowKeys rowids);

    void readRows(const std::vector<std::pair<int, qint64>>& rows, int columns, GridCell* cells) override;

private:
    struct Part {
        HistoryPart part;
        qint64 firstKey; // the grid's key of rowids[0]
        RowKeys rowids;
    };
    std::vector<Part> m_parts;
    QString m_consumedColumn;
    DayTextCache m_days;
};
