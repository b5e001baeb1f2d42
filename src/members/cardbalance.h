#pragma once
// The member row and balance lines of the windows that show one member's card.
#include <QString>

class QLabel;
class RecordSet;

// The front desk's shared record set on the member of that card number, at
// its row; null, after the database message, when it cannot be read. The
// caller closes it.
RecordSet* openMemberCard(const QString& cardNumber);

// From the member row on rs: the card type into typeLabel ("卡类型：" +
// type); points (or the uses, after usesCaption, for a count card) into
// pointsLabel; the money of a stored-value card into moneyLabel, which the
// other two types hide. An unknown type leaves both lines alone.
void showCardBalance(const RecordSet& rs, QLabel* typeLabel, QLabel* pointsLabel, QLabel* moneyLabel,
                     const QString& usesCaption);
