/*
 * Reads typed numbers and computes points with the shared rounding. Money is rounded to 2 decimals
 * once, on reading.
 */
#include "transactions/transactionmath.h"

#include "platform/numbertext.h"

#include <cmath>

double typedMoney(const QString& text) {
    return roundHalfUp(parseNumber(text), 2);
}

double typedNumber(const QString& text) {
    return parseNumber(text);
}

double pointsQuotient(double amount, double rate) {
    if (!(rate > 0) || !std::isfinite(rate))
        return 0;
    return amount / rate;
}

double earnedPoints(double amount, double rate) {
    return roundHalfUp(pointsQuotient(amount, rate), 0);
}

// With the tolerance, 9.99999999 against 10 counts as enough, because 10.00000009 is not below 10.
bool lessThan(double have, double want) {
    return have + kRealTolerance < want;
}
