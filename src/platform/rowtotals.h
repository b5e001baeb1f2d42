#pragma once
// A listing's keys and the totals of its summed columns from one pass over
// the table: at a million rows the table no longer fits the page cache, and
// a second pass for the totals reads and decrypts every page again.
#include "platform/database.h"

#include <QStringList>

#include <optional>
#include <vector>

struct KeysAndTotals {
    std::vector<qint64> keys; // ascending, as SqlConnection::rowKeys gives them
    // Each summed column added up as a totals row adds it (CentTotal) in
    // stored order; none when the query visited the rows in another order
    // (through an index), so that the caller adds them up in order itself.
    std::optional<std::vector<double>> totals;
};

// The rowids of table's rows that meet filter (an empty one: every row) and
// the totals of the summed columns; nothing when the query fails.
std::optional<KeysAndTotals> rowKeysAndTotals(SqlConnection& db, const QString& table,
                                              const QStringList& summed, const RowFilter& filter);
