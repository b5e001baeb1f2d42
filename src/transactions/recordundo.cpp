/*
 * Carries out an undo inside one database transaction. It reads the record by ID and card number,
 * lets the caller's plan compute the changes from that record, and adds them to the member row's
 * stored values. It then deletes the record, logs the undo and commits. Any failing step returns
 * nothing, and the transaction scope rolls everything back.
 */
#include "transactions/recordundo.h"

#include "platform/database.h"
#include "services/frontdesk.h"
#include "transactions/membersnapshot.h"
#include "transactions/memberwrites.h"

namespace {

std::optional<StoredRecord> readRecord(SqlConnection& db, const RecordUndo& u, qint64 id) {
    std::optional<StoredRecord> found;
    // The table and card-column names are pasted into the SQL, the column in quotes, while the ID
    // and card number are bound as parameters.
    db.forEach(QStringLiteral("select * from ") + u.table + QStringLiteral(" where ID = ? and \"") +
                   u.cardColumn + QStringLiteral("\" = ?"),
               {id, u.cardNumber}, [&found](const SqlConnection::Row& r) {
                   QHash<QString, QVariant> values;
                   for (int i = 0; i < r.columnCount(); ++i)
                       values.insert(r.columnName(i), r.value(i));
                   found = StoredRecord(std::move(values));
               });
    return found;
}

} // namespace

std::optional<UndoPlan> undoRecord(const RecordUndo& u) {
    FrontDesk* desk = frontDesk();
    bool idOk = false;
    const qint64 id = u.idText.toLongLong(&idOk);
    if (!desk || !idOk || !u.plan)
        return std::nullopt;
    const std::shared_ptr<SqlConnection> db = desk->数据库连接1.connection();
    if (!db)
        return std::nullopt;
    RecordSet& rs = desk->记录集1;
    // The shared record set is closed before the transaction starts, and again after the member
    // write.
    rs.close();

    DbTransaction tx(db);
    if (!tx.active())
        return std::nullopt;
    const std::optional<StoredRecord> record = readRecord(*db, u, id);
    if (!record)
        return std::nullopt; // already undone, or never the member's
    const UndoPlan plan = u.plan(*record);

    // From the stored values: a change written since the dialog loaded is kept.
    bool ok = findSelectedMemberRow(rs, u.cardNumber);
    if (ok) {
        for (const auto& [column, change] : plan.memberChanges)
            rs.writeNumber(column, storedPlus(rs, column, change));
        ok = !rs.failed() && rs.store();
    }
    rs.close();
    ok = ok &&
         desk->数据库连接1.execute(QStringLiteral("delete from ") + u.table + QStringLiteral(" where ID = ?"),
                                   {id}) &&
         db->changes() == 1;
    ok = ok && desk->logOperation(plan.logText);
    ok = ok && tx.commit();
    if (!ok)
        return std::nullopt; // the scope rolls back
    return plan;
}
