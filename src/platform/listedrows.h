#pragma once
// The open listings of a table. A listing holds only the keys of its rows
// and reads their cells when they are shown or printed, while its totals
// are fixed when it is listed; so a write that changes rows of a table
// first has the listings of that table keep those rows as they were
// listed, and a table emptied under its listings has them list it again.
// Both are told on the thread that writes, the one the listings live on.
#include "platform/database.h"

#include <QString>

#include <memory>

class ListedRows {
public:
    virtual ~ListedRows() = default;
    // Reads the listed rows that `rows` matches, as they stand now, and
    // shows them so from then on; a row kept already stays as it was kept.
    virtual void keepAsListed(const RowFilter& rows) = 0;
    // Every row of the table was deleted.
    virtual void tableEmptied() = 0;
};

// A listing of table, told until it goes.
void addListing(const QString& table, const std::weak_ptr<ListedRows>& listing);

// Before a write that changes or deletes the rows of table that `rows` matches.
void keepListedRows(const QString& table, const RowFilter& rows);

// After every row of table was deleted.
void listedTableEmptied(const QString& table);
