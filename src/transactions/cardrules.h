#pragma once
// The rules of a transaction on a member's card, once for the snapshot the
// dialog shows (before it asks) and once for the row as stored (inside the
// write): from the member's values and the typed input to the writes to
// make, or to the kind of refusal. The dialog tells a refusal; nothing here
// shows or stores anything.
#include "services/cardtype.h"
#include "services/recordtables.h"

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
    Lost,          // the card is reported lost
    Expired,       // the card is past its expiry
    ShortOfUses,   // fewer uses left than typed
    ShortOfMoney,  // less balance than typed
    NoInput,       // the typed amount or uses is empty, zero or negative
    ShortOfPoints, // fewer points than typed
};

// A consumption as typed, on the card type of the dialog's member.
struct ConsumeInput {
    CardType type = CardType::None;
    QString cardNumber;
    QString amountText;       // money, or uses on a count card
    QString bonusText;        // bonus points
    double pointsRate = 0;    // the PointsRate setting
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

// ---- undo, gift return, refund ----

// The undo of one record of the dialog's member: a consumption ("退货", by
// the member's card type), an exchange ("退礼品") or a recharge ("充值退款").
struct UndoInput {
    RecordTable::Kind record = RecordTable::Consumption;
    CardType type = CardType::None; // the dialog's member's
    QString cardNumber;
};

// The values of the record as stored that its undo takes back.
struct UndoRecord {
    double amount = 0;         // 消费金额, 充值金额
    double uses = 0;           // 消费次数, 充值次数
    double points = 0;         // 兑换积分
    double creditedPoints = 0; // 入账积分
    double creditedBonus = 0;  // 入账赠送积分
    bool bonusTyped = false;   // 赠送积分 holds a text
};

enum class UndoRefusal {
    None,
    NoUndo,     // the card type has no undo of this record
    RecordGone, // the record is no longer stored under the member's card
};

// What an undo adds to the member's stored values (members left empty are
// not written), logs and says once it is stored.
struct UndoWrites {
    std::optional<double> addMoney;
    std::optional<double> addUses;
    std::optional<double> addPoints;
    QString logText;
    QString message;
    QString title;
    bool operator==(const UndoWrites&) const = default;
};

struct UndoOutcome {
    UndoRefusal refusal = UndoRefusal::None;
    UndoWrites writes;
    bool refused() const { return refusal != UndoRefusal::None; }
};

// The card types with an undo: a consumption of a points, stored-value or
// count card, the gift return of any card, the refund of a count or
// stored-value card. The dialog asks only when this refuses nothing.
UndoRefusal undoRefusal(const UndoInput& input);
// The same, then what the undo of the record as stored (none: it is gone)
// writes and says. The points go back as the consumption credited them,
// whatever the rate is now.
UndoOutcome undoOutcome(const UndoInput& input, const std::optional<UndoRecord>& record);

// ---- exchange, recharge ----

// A gift exchange as typed, on the card type of the dialog's member.
struct ExchangeInput {
    CardType type = CardType::None;
    QString cardNumber;
    QString spentText; // points
    QString giftText;  // the gifts picked, as the box shows them
    QDateTime now;
};

struct ExchangeOutcome {
    CardRefusal refusal = CardRefusal::None;
    // The points the row gives and the record keeps; none for a card that
    // exchanges nothing.
    std::optional<double> takePoints;
    QString logText;
    bool refused() const { return refusal != CardRefusal::None; }
};

// Lost, then (points and stored-value cards only) expired, short of points,
// no points. Any other card type is refused only when lost; otherwise it
// gives no writes.
ExchangeOutcome exchangeOutcome(const CardRow& row, const ExchangeInput& input);

// A recharge as typed, on the card type of the dialog's member.
struct RechargeInput {
    CardType type = CardType::None;
    QString cardNumber;
    QString valueText; // uses on a count card, else money
};

struct RechargeOutcome {
    CardRefusal refusal = CardRefusal::None;
    bool countCard = false; // uses (次数), else money (存储金额)
    // The stored value after the recharge: whole uses, money in cents; none
    // for a card that is not recharged.
    std::optional<double> newValue;
    double added = 0;  // what the card actually received: the record keeps it
    QString shownText; // the typed text, or the added value when the rounding changed it
    QString logText;
    bool refused() const { return refusal != CardRefusal::None; }
};

// Count and stored-value cards only: no input when the value, or what the
// rounding leaves of it, is nothing; any other card type gives no writes.
RechargeOutcome rechargeOutcome(const CardRow& row, const RechargeInput& input);
