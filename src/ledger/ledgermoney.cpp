#include "ledger/ledgermoney.h"

#include "platform/numbertext.h"

namespace {

const QString kZero = QStringLiteral("0");
constexpr double kTolerance = 0.0000001;

double r2(double value) {
    return roundHalfUp(value, 2);
}

} // namespace

MoneyOutcome purchaseMoney(const ShownMoney& shown, const QString& amount, Payment payment) {
    const double p = parseNumber(shown.prepayment);
    const double t = parseNumber(shown.total);
    const double d = parseNumber(shown.debt);
    const double a = parseNumber(amount);
    MoneyOutcome out;
    if (payment == Payment::Debt) {
        if (shown.balance != kZero || shown.prepayment != kZero) {
            out.refusal = LedgerText::debtRefused;
            return out;
        }
        out.change.total = r2(t + a);
        out.change.debt = r2(a + d);
        return out;
    }
    if (shown.prepayment == kZero) {
        out.change.total = r2(t + a);
        return out;
    }
    const double reached = r2(t + a);
    out.change.total = reached;
    if (reached - p >= -kTolerance) {
        out.change.balance = 0;
        out.change.prepayment = 0;
    } else {
        out.change.balance = r2(p - t - a);
    }
    return out;
}

MoneyOutcome returnMoney(const ShownMoney& shown, const QString& amount) {
    const double t = parseNumber(shown.total);
    const double b = parseNumber(shown.balance);
    const double d = parseNumber(shown.debt);
    const double r = parseNumber(amount);
    MoneyOutcome out;
    if (t - r < -kTolerance) {
        out.refusal = LedgerText::returnTooLarge;
        return out;
    }
    out.change.total = r2(t - r);
    if (shown.debt != kZero)
        out.change.debt = r2(d - r);
    else if (shown.prepayment != kZero)
        out.change.balance = r2(b + r);
    return out;
}

QString dateToChineseText(const QDate& date) {
    return dateText(date);
}
