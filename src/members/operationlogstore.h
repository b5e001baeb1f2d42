#pragma once
// The operation log as its viewer reads and deletes it: row keys in stored
// order, the rows of a run of keys, and the deletes of one row, a range of
// days or everything.
#include "platform/rowkeys.h"

#include <QDate>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class SqlConnection;

struct OperationLogEntry {
    bool found = false; // false: the row is gone since its key was listed
    QString operatorName;
    QDate day; // invalid for NULL or unreadable text
    QString event;
    qint64 id = 0;
};

class OperationLogStore {
public:
    // On the front desk's connection as it is now; every call fails while
    // it is not connected.
    OperationLogStore();

    // The keys of every row, ascending (stored order); nothing when the
    // read failed.
    std::optional<RowKeys> allKeys();
    // The keys of the rows of the days first to last, both included; an end
    // before the start gives none.
    std::optional<RowKeys> keysOfDays(const QDate& first, const QDate& last);
    // The rows of count keys from keys on, in the keys' order; false when
    // the read failed.
    bool readEntries(const qint64* keys, size_t count, std::vector<OperationLogEntry>& entries);

    bool deleteDays(const QDate& first, const QDate& last);
    bool deleteEntry(qint64 id);
    bool deleteAll();

private:
    std::shared_ptr<SqlConnection> m_db;
};
