#pragma once
// Numbers and dates as the windows show, store and read them.
#include <QDate>
#include <QString>

#include <optional>

// Plain decimal text: no exponent, no thousands separator, no trailing zeros,
// at most 15 significant digits (0.1 + 0.2 gives "0.3"), "0" for zero and
// never "-0". Infinities and NaN print as "0".
QString numberText(double value);

// Reads a typed number. Blanks around it are ignored; the rest must be an
// optional sign, digits and at most one decimal point ("12", "-3.5", "+7",
// ".5", "5."). Anything else ("1e5", "12abc", "1,000", "", "-") and values
// beyond the range of a double read as 0.
double parseNumber(const QString& text);
// The same grammar, telling a number apart from text that is none.
std::optional<double> readDecimalNumber(const QString& text);
// The same text read as a single-precision real, as typed amounts are;
// a value beyond the range of a float reads as 0. Widen it to double and
// round it once (roundHalfUp(parseSingle(t), 2)) before computing with money.
float parseSingle(const QString& text);

// Rounds half away from zero on the value's decimal text (its 15 significant
// digits), not on the binary double: 1.005 -> 1.01, 2.5 -> 3, -2.5 -> -3.
// Negative decimals round to tens, hundreds... Never gives -0; NaN and
// infinities give 0.
double roundHalfUp(double value, int decimals);

// A column total as the windows show it: the values added with the
// rounding error of every addition carried along, and the sum rounded
// half-up to the cent, so that 1.1 + 2.2 - 3.3 totals 0, not a binary
// remainder.
class CentTotal {
public:
    void add(double value);
    double value() const;

private:
    double m_sum = 0;
    double m_carried = 0; // what the additions to m_sum lost
};

// The zero date stands for "no date"; an invalid QDate counts as it too.
QDate zeroDate(); // 1899-12-30
bool isZeroDate(const QDate& date);

// "2010年1月5日", no leading zeros; an invalid date prints as the zero date.
QString dateText(const QDate& date);
// The reverse of dateText (blanks around ignored); text of another form or
// of a day that does not exist gives the zero date.
QDate dateFromText(const QString& text);
