#pragma once
// A member's rules and writes: the lost-card marker, the card-number lookups
// and the add, edit, loss, replacement and return writes on the front desk's
// connection (the card types are in services/cardtype.h). Windows ask and
// check; this file stores.
#include <QDate>
#include <QString>
#include <QStringList>

#include "platform/database.h"
#include "services/cardtype.h"

#include <optional>

// The remark that marks a member row of a lost card.
inline const QString kLostCardRemark = QStringLiteral("此卡已挂失！");
bool isLostRemark(const QString& remark);

// The lost-card rule: a number is lost while guashihuiyuan holds it. Text
// compares as the database compares it (without letter case). Each lookup,
// on the front desk's connection, tells a failed read from "no": true only
// when found, failed() when the question could not be answered (without a
// connection too; the caller's action fails then).
FindResult isLostCardNumber(const QString& number);
// A member row holds this card number.
FindResult isIssuedCardNumber(const QString& number);
// A member row holds this ID number.
FindResult idNumberRegistered(const QString& idNumber);

// A member's personal data as the add and the edit dialog collect it.
struct MemberDetails {
    QString name;
    QString mnemonic;
    QString gender;
    QString phone;
    QString birthday;
    QString address;
    QString remark;
    QString idNumber;
};

// A new member as the add dialog collects it.
struct NewMember : MemberDetails {
    QString type;
    QString cardNumber;
    bool hasExpiry = false;
    QDate expiry;
    QString balanceText; // written for a stored-value card only
    QString countText;   // written for a count card only
    QString password;
};
// The member row and its log row go in together or not at all.
bool storeNewMember(const NewMember& member);

// The personal data the edit dialog changes on the row with this ID.
struct MemberChanges : MemberDetails {
    qint64 rowId = 0;
    QString cardNumber; // for the log row
    bool changeExpiry = false;
    QDate expiry;
};
// The expiry, the personal data and the log row are one change: a failed
// update must not leave a new expiry behind.
bool storeMemberChanges(const MemberChanges& changes);

// The loss row, the remark and the log row, together or not at all.
bool storeCardLoss(const QString& number);
// Deletes the loss row, empties the remark and logs, together or not at all.
bool liftCardLoss(const QString& number);

// The numbers listed as lost, in number order; none when the list could
// not be read.
std::optional<QStringList> lostCardNumbers();
// The member row and every record under the lost number move to the fresh
// number, the lost-card remark goes and the log row comes, or nothing
// moves: records left under the old number would drop out of the member's
// history (and recharges out of reach of their undo).
bool storeCardReplacement(const QString& lost, const QString& fresh);

// The card type of the member holding this number, as stored, in
// *cardType when found.
FindResult storedCardType(const QString& number, QString* cardType);
// The member, its consumption and exchange records and the log row go
// together or not at all.
bool storeCardReturn(const QString& number);

// The front desk's connection is there to recover a password on.
bool passwordRecoveryConnected();
// The member whose card password a recovery by ID number changes: among the
// rows holding exactly this ID number, the first stored-value card in
// stored order (only that card asks for its password), else the first row.
struct MemberRef {
    qint64 rowId = 0;
    QString cardNumber;
};
// On the front desk's connection; failed, when given, tells a failed read
// (or no connection) from "no such member".
std::optional<MemberRef> memberForPasswordRecovery(const QString& idNumber, bool* failed = nullptr);
// The new card password and its log row, together or not at all.
bool storeCardPassword(const MemberRef& member, const QString& password);
