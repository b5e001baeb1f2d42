#pragma once
// The member row and balance lines of the windows that show one member's card.
#include "members/memberreads.h"

#include <QString>

#include <optional>

class QLabel;

// The member of that card number; none, after the database message, when
// it cannot be read. A card nobody holds shows as an empty member.
std::optional<MemberView> readMemberCard(const QString& cardNumber);

// From the member: the card type into typeLabel ("卡类型：" + type); points
// (or the uses, after usesCaption, for a count card) into pointsLabel; the
// money of a stored-value card into moneyLabel, which the other two types
// hide. An unknown type leaves both lines alone.
void showCardBalance(const MemberView& member, QLabel* typeLabel, QLabel* pointsLabel, QLabel* moneyLabel,
                     const QString& usesCaption);
