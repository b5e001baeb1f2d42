#pragma once
// A listing's keys and the totals of its summed columns from one pass over
// the table: at a million rows the table no longer fits the page cache, and
// a second pass for the totals reads and decrypts every page again.
#include "platform/database.h"

#include <QStringList>

#include <optional>
#include <vector>

struct KeysAndTotals {
    RowKeys keys; // ascending, as SqlConnection::rowKeys gives them
    // Each summed column added up as a totals row adds it (CentTotal) in
    // stored order; none when the query visited the rows in another order
    // (through an index), so that the caller adds them up in order itself.
    std::optional<std::vector<double>> totals;
};

// A one-row table that keeps a table's summed columns added up as they are
// written: each column's total in hundredths under the column's own name,
// the count of values it left out (not held in whole hundredths) and the
// sum of the hundredths' absolute values.
struct KeptTotals {
    QString table; // empty: the table has none
    QString leftOut;
    QString size;
};

// The rowids of table's rows that meet filter (an empty one: every row) and
// the totals of the summed columns; nothing when the query fails. A listing
// of every row takes the kept totals when they hold the rows' sum to the
// cent, and reads the keys alone.
std::optional<KeysAndTotals> rowKeysAndTotals(SqlConnection& db, const QString& table,
                                              const QStringList& summed, const RowFilter& filter,
                                              const KeptTotals& kept = {});
