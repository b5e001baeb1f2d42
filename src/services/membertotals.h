#pragma once
// The member table's summed columns (points, uses, stored money) added up as
// they are written: one row of totals in hundredths, kept by triggers on the
// member table, so that the back office's totals row needs no pass over every
// member. A value the hundredths cannot hold exactly (not in whole cents, not
// a number, or from 1e11 on) is left out and counted instead; the totals are
// then added up from the members themselves.
#include "platform/database.h"

#include <QStringList>

namespace MemberTotalsTable {
inline const QString name = QStringLiteral("huiyuanheji");
// The count of values left out of the totals.
inline const QString leftOut = QStringLiteral("未计个数");
// The hundredths' absolute values added up: what bounds, in all, how far the
// totalled values lie from whole cents.
inline const QString size = QStringLiteral("绝对合计");
// The totalled columns: each holds the member column of its name, in hundredths.
const QStringList& columns();
} // namespace MemberTotalsTable

// The statements that make the totals table, fill it from the members there
// and make its triggers.
struct MemberTotalsSchema {
    QString table;
    QString filling;
    QString insertTrigger;
    QString deleteTrigger;
    QString updateTrigger;
    // All of them, in the order they run.
    QStringList inOrder() const { return {table, filling, insertTrigger, deleteTrigger, updateTrigger}; }
};
MemberTotalsSchema memberTotalsSchema();
// The statements that drop whatever of them is there.
QStringList memberTotalsDropped();

// Makes the table and its triggers anew when the database lacks any of them
// or the row (a database of an older build, a restored backup), in one
// transaction, in place of whatever stands under their names; true when
// they are there. When they cannot be made, their triggers and what stands
// under the table's name are dropped, so that the member writes go through
// and the readers add the members up.
bool keepMemberTotals(const std::shared_ptr<SqlConnection>& db);

// Deletes every member, in one transaction with the totals set to zero;
// false when it fails, and then nothing changed.
bool emptyMemberTable(const std::shared_ptr<SqlConnection>& db);
