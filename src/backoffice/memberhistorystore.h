#pragma once
// The member history's reads on the front desk's connection: one card's
// consumption or exchange records as the keys of the grid's rows with
// their total, and the source that reads those rows' cells when shown.
#include "platform/rowkeys.h"

#include <QString>

#include <memory>
#include <vector>

class GridRowSource;

enum class HistoryPart { Consumptions, Exchanges };

struct HistoryRecords {
    // The grid's row keys in stored order; one source reads both parts, so
    // an exchange's key is its rowid negated.
    RowKeys keys;
    // The amounts (a count card's uses) or points summed as a totals row
    // shows them (CentTotal).
    double total = 0;
};

// The part's records of exactly cardNumber; none for an empty number, a
// card without any or a read that fails.
HistoryRecords readHistoryRecords(HistoryPart part, const QString& cardNumber, bool countCard);

// The cells of the keyed rows: the day as date text, the amount as a
// number, the goods or gift.
std::shared_ptr<GridRowSource> historyRowSource(bool countCard);
