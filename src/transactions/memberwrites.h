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

// One transaction of the counter: the member's row, one new record and the
// log row, all written at the same moment through the main window's shared
// record set, stored together or not at all.
struct MemberRecordWrites {
    QString cardNumber;
    // Writes the member's columns (the record set is on the member's row).
    std::function<void(RecordSet& member, const QDateTime& now)> member;
    QString recordTable; // the new record's table
    // Writes the new record's columns (the record set is on the new row).
    std::function<void(RecordSet& record, const QDateTime& now)> record;
    QString logText;
};

// False when anything failed; then nothing is kept. Shows nothing.
bool storeMemberRecord(const MemberRecordWrites& writes);
// The same, showing the connection failure when nothing was stored.
bool storeMemberRecordOrWarn(const MemberRecordWrites& writes);
