/*
 * Appends one audit row through the caller's record set: opens the caozuojilu table, adds a row,
 * writes operator, day and event, stores it and closes.
 */
#include "app/services/operationlog.h"

#include "platform/database.h"

bool appendOperationLog(RecordSet& rs, const QString& operatorName, const QString& eventText,
                        const QDateTime& now) {
    // A failed open returns at once, writing nothing and leaving the record set as it is.
    if (!rs.open(QStringLiteral("select * from caozuojilu")))
        return false;
    rs.addNew();
    rs.writeText(QStringLiteral("操作员"), operatorName);
    rs.writeDate(QStringLiteral("操作时间"), now, RecordSet::DayOnly);
    rs.writeText(QStringLiteral("操作事件信息"), eventText);
    const bool ok = rs.store();
    // The record set is closed even when the store fails, so the result is taken first.
    rs.close();
    return ok;
}
