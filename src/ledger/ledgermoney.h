#pragma once
// The money rules of a purchase and of a return. They work on a supplier's
// four amounts as the window shows them: a box is tested against the text
// "0" and otherwise read as a number (empty reads as 0). Every computed
// amount is rounded to 2 decimals; the typed amount itself is stored as typed.
#include <QDate>
#include <QString>

#include <optional>

// The amounts as shown: P, T, B and D.
struct ShownMoney {
    QString prepayment; // 预存款
    QString total;      // 进货总金额
    QString balance;    // 进货余款: what is left of the prepayment
    QString debt;       // 进货欠款
};

// New values of the supplier's money columns; a column left empty is not written.
struct MoneyChange {
    std::optional<double> prepayment;
    std::optional<double> total;
    std::optional<double> balance;
    std::optional<double> debt;
    bool operator==(const MoneyChange&) const = default;
};

// A refusal (nothing is written) or the change to write.
struct MoneyOutcome {
    QString refusal;
    // A computed amount does not fit a double: nothing may be written, and
    // the window tells it as a database failure.
    bool overflow = false;
    MoneyChange change;
    bool refused() const { return !refusal.isEmpty(); }
};

enum class Payment { Cash, Debt };

namespace LedgerText {
inline const QString debtRefused = QStringLiteral("此供货公司尚有余款！请选择现金付账！");
inline const QString returnTooLarge = QStringLiteral("退货金额不能大于进货总金额");
} // namespace LedgerText

// Whether a typed amount is a number: "" and "." are none, nor is text
// beyond the range of a double.
bool isTypedAmount(const QString& text);

// Cash uses up the prepayment first; debt is taken only once no prepayment
// is left, so a prepayment is never passed over and later lost.
MoneyOutcome purchaseMoney(const ShownMoney& shown, const QString& amount, Payment payment);
// A return lowers the debt when there is one, else gives the amount back to
// the remaining prepayment when there is one; the total always goes down.
MoneyOutcome returnMoney(const ShownMoney& shown, const QString& amount);

// "2011年3月5日", the text beside a date box once a date is picked.
QString dateToChineseText(const QDate& date);
