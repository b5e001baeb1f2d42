#pragma once
// The reads of the card transactions on the front desk's connection: the
// member's row, the member's record lists, the catalogues the dialogs pick
// from and the day's consumption. Each tells a failed read apart; the
// dialogs decide what a failure shows.
#include "platform/database.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

// One row of a query, read by column name (without letter case): a NULL or
// missing column reads as nothing.
class StoredValues : public StoredColumnReads<StoredValues> {
public:
    StoredValues() = default;
    explicit StoredValues(const SqlConnection::Row& row);

    QVariant read(const QString& column) const;

private:
    QStringList m_names;
    QVariantList m_values;
};

// The member row holding the card number (the first in stored order).
struct StoredMember {
    FindResult result = FindResult::State::Failed;
    qint64 rowId = 0;
    StoredValues values;
};
StoredMember readStoredMember(SqlConnection& db, const QString& cardNumber);
// The same on the front desk's connection; failed without one.
StoredMember readStoredMember(const QString& cardNumber);

// The member table can be read at all.
bool memberTableReadable();

// The stored card password of the member; none when the member is gone or
// the row could not be read.
std::optional<QString> storedCardPassword(const QString& cardNumber);

// The rows of a member's record lists, in stored order, as the lists show
// them; none when the records could not be read.
// Consumptions: time, amount (uses on a count card), goods, ID, bonus text.
std::optional<QList<QStringList>> consumptionRows(const QString& cardNumber, bool countCard);
// Exchanges: time, points, gift, ID, and an empty bonus text.
std::optional<QList<QStringList>> exchangeRows(const QString& cardNumber);
// Recharges: card number, name, amount (uses on a count card), day, ID.
std::optional<QList<QStringList>> rechargeRows(const QString& cardNumber, bool countCard);

// The catalogues, in the order the drop-downs list them.
std::optional<QStringList> goodsNames();    // by pinyin
std::optional<QStringList> discountTexts(); // by discount
std::optional<QStringList> giftNames();     // by pinyin
// The points of a gift: 0 when there is no such gift, none when the read failed.
std::optional<double> giftPoints(const QString& gift);

// What the member consumed on day: the sum of the amounts (uses on a count
// card; 0 when there is none or the read failed) and the goods, in stored
// order (none listed when the read failed).
double dayConsumptionSum(const QString& cardNumber, bool countCard, const QDate& day);
QStringList dayConsumptionGoods(const QString& cardNumber, const QDate& day);
