#pragma once
// The arithmetic the three transaction dialogs and their notices share, so a
// message, a stored value and an SMS always state the same number.
#include <QString>

// A typed money amount, read once and rounded to 2 decimals: the balance
// change, the record and the texts all use this one value.
double typedMoney(const QString& text);
// A typed count of uses or points, as typed (not rounded).
double typedNumber(const QString& text);

// The amount divided by the PointsRate, not rounded. A rate that is zero,
// negative or not finite (a setting that is empty or no number reads as 0)
// earns nothing; it is never divided by.
double pointsQuotient(double amount, double rate);
// The points an amount earns: the quotient rounded to a whole number, halves up.
double earnedPoints(double amount, double rate);

// Comparisons of stored reals allow this much.
inline constexpr double kRealTolerance = 1e-7;
// "have < want" for balances, counts and points; an equal value passes.
bool lessThan(double have, double want);
