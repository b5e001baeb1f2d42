/*
 * Computes a supplier's new money columns for a purchase or a return from the texts the window
 * shows. Every computed amount is rounded, and any amount that is not finite is marked on the
 * outcome. checked then drops the change, so such an outcome writes nothing.
 */
#include "ledger/ledgermoney.h"

#include "platform/numbertext.h"

#include <cmath>

namespace {

const QString kZero = QStringLiteral("0");
// Comparisons allow this much, so a sum that is off only by double rounding still counts as equal.
constexpr double kTolerance = 0.0000001;

// A computed amount rounded; one beyond a double marks the outcome.
double r2(double value, MoneyOutcome& out) {
    if (!std::isfinite(value))
        out.overflow = true;
    return roundHalfUp(value, 2);
}

// Nothing is written of an outcome with an amount beyond a double.
MoneyOutcome checked(MoneyOutcome out) {
    if (out.overflow)
        out.change = {};
    return out;
}

} // namespace

bool isTypedAmount(const QString& text) {
    return readDecimalNumber(text).has_value();
}

MoneyOutcome purchaseMoney(const ShownMoney& shown, const QString& amount, Payment payment) {
    const double p = parseNumber(shown.prepayment);
    const double t = parseNumber(shown.total);
    const double d = parseNumber(shown.debt);
    const double a = parseNumber(amount);
    MoneyOutcome out;
    if (payment == Payment::Debt) {
        // The boxes are compared as text, so only boxes showing exactly "0" let debt through.
        if (shown.balance != kZero || shown.prepayment != kZero) {
            out.refusal = LedgerText::debtRefused;
            return out;
        }
        out.change.total = r2(t + a, out);
        out.change.debt = r2(a + d, out);
        return checked(out);
    }
    if (shown.prepayment == kZero) {
        out.change.total = r2(t + a, out);
        return checked(out);
    }
    const double reached = r2(t + a, out);
    out.change.total = reached;
    // Cash with P 500, T 200 and amount 100 gives a total of 300, still under 500, so the balance
    // is 200. Amount 400 gives a total of 600, so the balance and the prepayment both go to 0.
    if (reached - p >= -kTolerance) {
        out.change.balance = 0;
        out.change.prepayment = 0;
    } else {
        out.change.balance = r2(p - t - a, out);
    }
    return checked(out);
}

MoneyOutcome returnMoney(const ShownMoney& shown, const QString& amount) {
    const double t = parseNumber(shown.total);
    const double b = parseNumber(shown.balance);
    const double d = parseNumber(shown.debt);
    const double r = parseNumber(amount);
    MoneyOutcome out;
    // T 100 with a return of 150 is refused; T 300, D 120 and a return of 20 give a total of 280
    // and a debt of 100.
    if (t - r < -kTolerance) {
        out.refusal = LedgerText::returnTooLarge;
        return out;
    }
    out.change.total = r2(t - r, out);
    if (shown.debt != kZero)
        out.change.debt = r2(d - r, out);
    else if (shown.prepayment != kZero)
        out.change.balance = r2(b + r, out);
    return checked(out);
}

QString dateToChineseText(const QDate& date) {
    return dateText(date);
}
