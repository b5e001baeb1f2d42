/*
 * Reads and deletes the operation log through the front desk's connection, taken once at
 * construction. Listings return row keys only; readEntries then fetches the rows of a run of keys
 * in one statement and puts each row into its key's place. Each delete runs as a single statement.
 * Every call reports false or nothing when there is no connection or the statement fails.
 */
#include "members/operationlogstore.h"

#include "platform/database.h"
#include "platform/storeddate.h"
#include "services/frontdesk.h"
#include "services/operationlogtable.h"

#include <QHash>

namespace {

// Days are stored without time of day; a value that carries one still
// belongs to its day, up to the end of the last day. An end before the start
// matches nothing.
const QString kDaysCondition = QStringLiteral("%1 >= ? and %1 < ?").arg(OperationLogColumn::time);
} // namespace

OperationLogStore::OperationLogStore() : m_db(deskConnection()) {}

std::optional<RowKeys> OperationLogStore::allKeys() {
    if (!m_db)
        return std::nullopt;
    return m_db->rowKeys(OperationLogTable::name);
}

std::optional<RowKeys> OperationLogStore::keysOfDays(const QDate& first, const QDate& last) {
    if (!m_db)
        return std::nullopt;
    return m_db->rowKeys(OperationLogTable::name, kDaysCondition, dayRangeBounds(first, last));
}

bool OperationLogStore::readEntries(const qint64* keys, size_t count,
                                    std::vector<OperationLogEntry>& entries) {
    // Every slot starts as not found, so a key whose row is gone leaves an entry with found false;
    // zero keys answer true even without a connection.
    entries.assign(count, OperationLogEntry());
    if (count == 0)
        return true;
    if (!m_db)
        return false;
    // One statement for the run: each key is looked up by the table's key.
    QString sql = QStringLiteral("select %1, %2, %3, %4 from %5 where rowid in (?")
                      .arg(OperationLogColumn::operatorName, OperationLogColumn::time,
                           OperationLogColumn::event, OperationLogColumn::id, OperationLogTable::name);
    // For keys {5, 9, 12} this builds "rowid in (?, ?, ?)" with params 5, 9, 12 and places 5→0,
    // 9→1, 12→2.
    QVariantList params{keys[0]};
    QHash<qint64, size_t> places;
    places.insert(keys[0], 0);
    for (size_t i = 1; i < count; ++i) {
        sql += QStringLiteral(", ?");
        params << keys[i];
        places.insert(keys[i], i);
    }
    sql += QLatin1Char(')');
    return m_db->forEach(sql, params, [&](const SqlConnection::Row& row) {
        // Rows come back in the database's order, so each one is placed by looking up its fourth
        // column in places; a value not in places is skipped.
        const auto at = places.constFind(row.integer(3));
        if (at == places.constEnd())
            return;
        OperationLogEntry& e = entries[*at];
        e.found = true;
        e.operatorName = row.text(0);
        e.day = storedDay(row.text(1));
        e.event = row.text(2);
        e.id = row.integer(3);
    });
}

bool OperationLogStore::deleteDays(const QDate& first, const QDate& last) {
    return m_db && m_db->execute(QStringLiteral("delete from ") + OperationLogTable::name +
                                     QStringLiteral(" where ") + kDaysCondition,
                                 dayRangeBounds(first, last));
}

bool OperationLogStore::deleteEntry(qint64 id) {
    return m_db && m_db->execute(QStringLiteral("delete from %1 where %2 = ?")
                                     .arg(OperationLogTable::name, OperationLogColumn::id),
                                 {id});
}

bool OperationLogStore::deleteAll() {
    return m_db && m_db->execute(QStringLiteral("delete from ") + OperationLogTable::name);
}
