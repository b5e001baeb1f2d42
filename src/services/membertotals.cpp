#include "services/membertotals.h"

#include "services/membertable.h"

#include <compare>
#include <optional>
#include <set>

namespace {

const QString kInsertTrigger = MemberTotalsTable::name + QStringLiteral("_insert");
const QString kDeleteTrigger = MemberTotalsTable::name + QStringLiteral("_delete");
const QString kUpdateTrigger = MemberTotalsTable::name + QStringLiteral("_update");

// Whether v is a number the hundredths hold exactly: within a few hundred
// rounding steps of whole cents (what repeated adding of typed decimals
// leaves), and below 1e11, where a hundredth is still far above the
// double's resolution.
QString heldExactly(const QString& v) {
    return QStringLiteral("(typeof(%1) IN ('integer', 'real') AND abs(%1) < 1e11 AND "
                          "abs(%1 * 100 - round(%1 * 100)) <= abs(%1) * 1e-11)")
        .arg(v);
}

// The value in hundredths, 0 for one left out.
QString hundredths(const QString& v) {
    return QStringLiteral("(CASE WHEN %1 THEN CAST(round(%2 * 100) AS INTEGER) ELSE 0 END)")
        .arg(heldExactly(v), v);
}

QString leftOut(const QString& v) {
    return QStringLiteral("(NOT %1)").arg(heldExactly(v));
}

// What one member row (its values read through row, "new." or "old.")
// adds to each column of the totals, in the table's column order.
QStringList rowShare(const QString& row) {
    QStringList share;
    QStringList left;
    QStringList size;
    for (const QString& column : MemberTotalsTable::columns()) {
        const QString v = row + quotedIdentifier(column);
        share << hundredths(v);
        left << leftOut(v);
        size << QStringLiteral("abs(") + hundredths(v) + QLatin1Char(')');
    }
    share << QLatin1Char('(') + left.join(QStringLiteral(" + ")) + QLatin1Char(')')
          << QLatin1Char('(') + size.join(QStringLiteral(" + ")) + QLatin1Char(')');
    return share;
}

QStringList totalsColumns() {
    QStringList all;
    for (const QString& column : MemberTotalsTable::columns())
        all << quotedIdentifier(column);
    all << quotedIdentifier(MemberTotalsTable::leftOut) << quotedIdentifier(MemberTotalsTable::size);
    return all;
}

// The trigger's body: the totals row moved by the shares of the rows added
// and taken away.
QString trigger(const QString& name, const QString& event, const QString& added, const QString& removed) {
    const QStringList columns = totalsColumns();
    const QStringList plus = added.isEmpty() ? QStringList() : rowShare(added);
    const QStringList minus = removed.isEmpty() ? QStringList() : rowShare(removed);
    QStringList sets;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        QString set = columns[i] + QStringLiteral(" = ") + columns[i];
        if (!plus.isEmpty())
            set += QStringLiteral(" + ") + plus[i];
        if (!minus.isEmpty())
            set += QStringLiteral(" - ") + minus[i];
        sets << set;
    }
    return QStringLiteral("CREATE TRIGGER %1 AFTER %2 ON %3 BEGIN UPDATE %4 SET %5; END")
        .arg(quotedIdentifier(name), event, MemberTable::name, MemberTotalsTable::name,
             sets.join(QStringLiteral(", ")));
}

} // namespace

const QStringList& MemberTotalsTable::columns() {
    static const QStringList all = {MemberColumn::points, MemberColumn::count, MemberColumn::balance};
    return all;
}

MemberTotalsSchema memberTotalsSchema() {
    const QStringList columns = totalsColumns();
    QStringList defined;
    QStringList sums;
    const QStringList share = rowShare(QString());
    for (qsizetype i = 0; i < columns.size(); ++i) {
        defined << columns[i] + QStringLiteral(" INTEGER NOT NULL");
        sums << QStringLiteral("coalesce(sum(") + share[i] + QStringLiteral("), 0)");
    }
    QStringList changed;
    for (const QString& column : MemberTotalsTable::columns())
        changed << quotedIdentifier(column);
    return {
        .table = QStringLiteral("CREATE TABLE %1 (%2)")
                     .arg(MemberTotalsTable::name, defined.join(QStringLiteral(", "))),
        .filling = QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4")
                       .arg(MemberTotalsTable::name, columns.join(QStringLiteral(", ")),
                            sums.join(QStringLiteral(", ")), MemberTable::name),
        .insertTrigger = trigger(kInsertTrigger, QStringLiteral("INSERT"), QStringLiteral("new."), QString()),
        .deleteTrigger = trigger(kDeleteTrigger, QStringLiteral("DELETE"), QString(), QStringLiteral("old.")),
        .updateTrigger =
            trigger(kUpdateTrigger, QStringLiteral("UPDATE OF ") + changed.join(QStringLiteral(", ")),
                    QStringLiteral("new."), QStringLiteral("old.")),
    };
}

QStringList memberTotalsDropped() {
    QStringList drop;
    for (const QString& name : {kInsertTrigger, kDeleteTrigger, kUpdateTrigger})
        drop << QStringLiteral("DROP TRIGGER IF EXISTS ") + quotedIdentifier(name);
    return drop << QStringLiteral("DROP TABLE IF EXISTS ") + MemberTotalsTable::name;
}

namespace {

// An object of the database's schema as sqlite_master lists it.
struct StoredObject {
    QString type; // "table", "index", "view" or "trigger"
    QString name;
    QString sql;
    std::weak_ordering operator<=>(const StoredObject&) const = default;
};

// Whatever stands under one of the totals' names, of any kind: SQLite
// takes names without case, so "HUIYUANHEJI" stands in the way as well.
std::optional<std::set<StoredObject>> objectsUnderTotalsNames(SqlConnection& db) {
    std::set<StoredObject> found;
    const bool listed = db.forEach(
        QStringLiteral("SELECT type, name, sql FROM sqlite_master WHERE name COLLATE NOCASE IN (?, ?, ?, ?)"),
        {MemberTotalsTable::name, kInsertTrigger, kDeleteTrigger, kUpdateTrigger},
        [&found](const SqlConnection::Row& row) {
            found.insert({row.text(0), row.text(1), row.text(2)});
        });
    if (!listed)
        return std::nullopt;
    return found;
}

// The statement that drops an object as its kind is dropped; IF EXISTS, as
// a table takes its indexes and triggers with it.
QString dropped(const StoredObject& object) {
    return QStringLiteral("DROP %1 IF EXISTS %2").arg(object.type.toUpper(), quotedIdentifier(object.name));
}

bool isTrigger(const StoredObject& object) {
    return object.type == QStringLiteral("trigger");
}

bool runAll(SqlConnection& db, const QStringList& statements) {
    for (const QString& statement : statements)
        if (!db.execute(statement))
            return false;
    return true;
}

// Made anew in one transaction: the totals never miss a write between
// their filling and their triggers.
bool remakeMemberTotals(const std::shared_ptr<SqlConnection>& connection, const std::set<StoredObject>& found,
                        const MemberTotalsSchema& schema) {
    DbTransaction making(connection);
    QStringList statements;
    for (const StoredObject& object : found)
        statements << dropped(object);
    return making.active() && runAll(*connection, statements + schema.inOrder()) && making.commit();
}

// Where the totals cannot be made, the member writes must not run into
// triggers that fail: they go, and so does what stands under the totals'
// name, so that no reader takes it for the members' sum and each adds the
// members up instead. An object that will not go (a table of a module
// this build lacks) is no more readable than it is droppable.
void dropMemberTotals(const std::shared_ptr<SqlConnection>& connection, const std::set<StoredObject>& found) {
    DbTransaction dropping(connection);
    if (!dropping.active())
        return;
    for (const StoredObject& object : found)
        if (isTrigger(object) && !connection->execute(dropped(object)))
            return;
    for (const StoredObject& object : found)
        if (!isTrigger(object))
            connection->execute(dropped(object));
    dropping.commit();
}

} // namespace

bool keepMemberTotals(const std::shared_ptr<SqlConnection>& connection) {
    if (!connection)
        return false;
    SqlConnection& db = *connection;
    const MemberTotalsSchema schema = memberTotalsSchema();
    // Each object as this build makes it; a changed definition is made anew.
    const std::set<StoredObject> expected = {
        {QStringLiteral("table"), MemberTotalsTable::name, schema.table},
        {QStringLiteral("trigger"), kInsertTrigger, schema.insertTrigger},
        {QStringLiteral("trigger"), kDeleteTrigger, schema.deleteTrigger},
        {QStringLiteral("trigger"), kUpdateTrigger, schema.updateTrigger},
    };
    const std::optional<std::set<StoredObject>> found = objectsUnderTotalsNames(db);
    if (found && *found == expected &&
        db.scalar(QStringLiteral("SELECT count(*) FROM ") + MemberTotalsTable::name).toInt() == 1)
        return true;
    if (found && remakeMemberTotals(connection, *found, schema))
        return true;
    // Unlisted, they are looked for as every kind that can stand there.
    std::set<StoredObject> any;
    for (const char* type : {"table", "view", "index"})
        any.insert({QString::fromLatin1(type), MemberTotalsTable::name, {}});
    for (const QString& name : {kInsertTrigger, kDeleteTrigger, kUpdateTrigger})
        any.insert({QStringLiteral("trigger"), name, {}});
    dropMemberTotals(connection, found.value_or(any));
    return false;
}

bool emptyMemberTable(const std::shared_ptr<SqlConnection>& connection) {
    if (!connection)
        return false;
    SqlConnection& db = *connection;
    DbTransaction clearing(connection);
    if (!clearing.active())
        return false;
    const QString deleteAll = QStringLiteral("DELETE FROM ") + MemberTable::name;
    const DbValue trigger =
        db.scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'trigger' AND name = ?"),
                  {kDeleteTrigger});
    if (trigger.failed())
        return false;
    if (!trigger.found())
        return db.execute(deleteAll) && clearing.commit();
    // A table with a delete trigger is emptied row by row, the trigger run
    // for each; without it SQLite empties the table whole. The totals of no
    // members are zero, and the trigger is made again as it was.
    QStringList zeroed;
    for (const QString& column : totalsColumns())
        zeroed << column + QStringLiteral(" = 0");
    return db.execute(QStringLiteral("DROP TRIGGER ") + quotedIdentifier(kDeleteTrigger)) &&
           db.execute(deleteAll) &&
           db.execute(QStringLiteral("UPDATE ") + MemberTotalsTable::name + QStringLiteral(" SET ") +
                      zeroed.join(QStringLiteral(", "))) &&
           db.execute(trigger.toString()) && clearing.commit();
}
