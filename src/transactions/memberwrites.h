#pragma once
// What the consumption, exchange and recharge dialogs do alike on the
// member's row: check a stored-value card's password and write one
// transaction of the counter.
#include <QDateTime>
#include <QString>

#include <functional>

class RecordSet;

// The password typed for a stored-value card against the stored one,
// exactly (case and blanks count). Shows the refusal and gives false for an
// empty box, a member gone from the table and a wrong password.
bool checkCardPassword(const QString& cardNumber, const QString& typed);

// What the member's row as stored says against a change: shown once
// everything was rolled back. An empty one lets the change go on.
using Refusal = std::function<void()>;

// The member's row as stored, for the checks inside a write.
bool storedAsLost(const RecordSet& member);
// The stored value of column plus change: what a write puts back, so that a
// change written to the row after the dialog loaded it is kept. Money stays
// in cents.
double storedPlus(const RecordSet& member, const QString& column, double change);

// One transaction of the counter: the member's row, one new record and the
// log row, all written at the same moment through the main window's shared
// record set, stored together or not at all.
struct MemberRecordWrites {
    QString cardNumber;
    // Checks the member's row as stored now (the record set is on it, read
    // inside the transaction) and writes the changed columns from the stored
    // values; gives the refusal when the stored row does not allow the change.
    std::function<Refusal(RecordSet& member, const QDateTime& now)> member;
    QString recordTable; // the new record's table
    // Writes the new record's columns (the record set is on the new row).
    std::function<void(RecordSet& record, const QDateTime& now)> record;
    QString logText;
};

// False when anything failed or the stored row refused; then nothing is
// kept. Shows the refusal, or showFailure when a step failed.
bool storeMemberRecord(const MemberRecordWrites& writes, const std::function<void()>& showFailure);
// The same with the connection failure of the consumption and exchange dialogs.
bool storeMemberRecordOrWarn(const MemberRecordWrites& writes);
