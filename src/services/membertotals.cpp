#include "services/membertotals.h"

#include "services/membertable.h"

#include <map>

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

QStringList memberTotalsSchema() {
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
        QStringLiteral("CREATE TABLE %1 (%2)")
            .arg(MemberTotalsTable::name, defined.join(QStringLiteral(", "))),
        QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4")
            .arg(MemberTotalsTable::name, columns.join(QStringLiteral(", ")), sums.join(QStringLiteral(", ")),
                 MemberTable::name),
        trigger(kInsertTrigger, QStringLiteral("INSERT"), QStringLiteral("new."), QString()),
        trigger(kDeleteTrigger, QStringLiteral("DELETE"), QString(), QStringLiteral("old.")),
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

bool keepMemberTotals(const std::shared_ptr<SqlConnection>& connection) {
    if (!connection)
        return false;
    SqlConnection& db = *connection;
    const QStringList schema = memberTotalsSchema();
    // Each object as this build makes it; a changed definition is made anew.
    const std::map<QString, QString> expected = {
        {MemberTotalsTable::name, schema[0]},
        {kInsertTrigger, schema[2]},
        {kDeleteTrigger, schema[3]},
        {kUpdateTrigger, schema[4]},
    };
    std::map<QString, QString> found;
    const bool listed =
        db.forEach(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE name IN (?, ?, ?, ?)"),
                   {MemberTotalsTable::name, kInsertTrigger, kDeleteTrigger, kUpdateTrigger},
                   [&found](const SqlConnection::Row& row) { found[row.text(0)] = row.text(1); });
    if (!listed)
        return false;
    if (found == expected &&
        db.scalar(QStringLiteral("SELECT count(*) FROM ") + MemberTotalsTable::name).toInt() == 1)
        return true;
    // Made anew in one transaction: the totals never miss a write between
    // their filling and their triggers.
    DbTransaction making(connection);
    for (const QString& statement : memberTotalsDropped() + schema)
        if (!db.execute(statement))
            return false;
    return making.commit();
}
