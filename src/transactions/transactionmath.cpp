#include "transactions/transactionmath.h"

#include "platform/numbertext.h"

#include <cmath>

double typedMoney(const QString& text) {
    return roundHalfUp(parseNumber(text), 2);
}

double typedNumber(const QString& text) {
    return parseNumber(text);
}

double pointsQuotient(double amount, const QString& rateText) {
    const double rate = parseNumber(rateText);
    if (!(rate > 0) || !std::isfinite(rate))
        return 0;
    return amount / rate;
}

double earnedPoints(double amount, const QString& rateText) {
    return roundHalfUp(pointsQuotient(amount, rateText), 0);
}

bool lessThan(double have, double want) {
    return have + kRealTolerance < want;
}
