#pragma once
// The rules of a transaction on a member's card, once for the snapshot the
// dialog shows (before it asks) and once for the row as stored (inside the
// write): from the member's values and the typed input to the writes to
// make, or to the kind of refusal. The dialog tells a refusal; nothing here
// shows or stores anything.
#include "members/memberstore.h"

#include <QDateTime>
#include <QString>

#include <optional>

// The member's values the rules look at.
struct CardRow {
    bool lost = false;
    double points = 0;  // 积分
    double count = 0;   // 次数
    double balance = 0; // 存储金额
    // A card without expiry holds a far date. None: the expiry is not
    // checked (the stored row's check leaves it to the snapshot's).
    std::optional<QDateTime> expiry;
};

enum class CardRefusal {
    None,
    Lost,         // the card is reported lost
    Expired,      // the card is past its expiry
    ShortOfUses,  // fewer uses left than typed
    ShortOfMoney, // less balance than typed
    NoInput,      // the typed amount or uses is empty, zero or negative
};

// A consumption as typed, on the card type of the dialog's member.
struct ConsumeInput {
    CardType type = CardType::None;
    QString cardNumber;
    QString amountText;       // money, or uses on a count card
    QString bonusText;        // bonus points
    QString rateText;         // the PointsRate setting
    bool earnsPoints = false; // "是否积分" on a stored-value card
    QDateTime now;
};

// What one consumption changes on the stored values and writes; members
// left empty are not written.
struct ConsumeWrites {
    std::optional<double> addPoints;
    std::optional<double> takeUses;
    std::optional<double> takeMoney;
    std::optional<double> amount; // 消费金额
    std::optional<double> uses;   // 消费次数
    bool writeBonusText = false;
    double creditedPoints = 0; // 入账积分
    double creditedBonus = 0;  // 入账赠送积分
    QString logText;
    bool operator==(const ConsumeWrites&) const = default;
};

struct ConsumeOutcome {
    CardRefusal refusal = CardRefusal::None;
    ConsumeWrites writes;
    bool refused() const { return refusal != CardRefusal::None; }
};

// Points: lost, expired, no amount. Count: lost, short of uses, expired, no
// uses. Stored value: lost, short of money, expired, no amount. A card of
// no known type is refused only when lost; otherwise it gives no writes.
ConsumeOutcome consumeOutcome(const CardRow& row, const ConsumeInput& input);
