#pragma once
// The audit trail: one caozuojilu row per change of a member, card or record.
#include <QDateTime>
#include <QString>

class RecordSet;

// Appends one row (operator, the day of now, event text) through the shared
// record set, which it leaves closed. Gives whether the row was stored.
bool appendOperationLog(RecordSet& recordSet, const QString& operatorName, const QString& eventText,
                        const QDateTime& now);
