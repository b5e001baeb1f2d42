#include "platform/numbertext.h"

#include <QRegularExpression>

#include <cfloat>
#include <charconv>
#include <cmath>
#include <string>

namespace {

constexpr int significantDigits = 15;

// A finite non-zero value as 15 significant decimal digits: value = 0.d1d2...d15 * 10^point.
struct DecimalDigits {
    bool negative = false;
    std::string digits; // exactly 15 digits, the first non-zero
    int point = 0;      // digits before the decimal point (may be <= 0 or > 15)
};

DecimalDigits decompose(double value) {
    // to_chars does not depend on the C locale (the application sets it from the environment).
    char buf[64];
    const auto res =
        std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, significantDigits - 1);
    const std::string text(buf, res.ptr);
    DecimalDigits d;
    size_t i = 0;
    if (text[i] == '-') {
        d.negative = true;
        ++i;
    }
    const size_t e = text.find('e', i);
    for (size_t k = i; k < e; ++k)
        if (text[k] != '.')
            d.digits += text[k];
    d.point = std::stoi(text.substr(e + 1)) + 1;
    return d;
}

// Plain text of sign, digits and point; trailing zeros of the fraction removed.
std::string plainText(bool negative, std::string digits, int point) {
    while (!digits.empty() && digits.back() == '0' && int(digits.size()) > point)
        digits.pop_back();
    const size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos)
        return "0";
    std::string out = negative ? "-" : "";
    if (point <= 0) {
        out += "0.";
        out.append(size_t(-point), '0');
        out += digits;
    } else if (point >= int(digits.size())) {
        out += digits;
        out.append(size_t(point) - digits.size(), '0');
    } else {
        out += digits.substr(0, size_t(point));
        out += '.';
        out += digits.substr(size_t(point));
    }
    return out;
}

double fromPlainText(const std::string& text) {
    double v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::fixed);
    return v;
}

} // namespace

QString numberText(double value) {
    if (!std::isfinite(value) || value == 0)
        return QStringLiteral("0");
    const DecimalDigits d = decompose(value);
    return QString::fromLatin1(plainText(d.negative, d.digits, d.point));
}

double parseNumber(const QString& text) {
    return readDecimalNumber(text).value_or(0);
}

std::optional<double> readDecimalNumber(const QString& text) {
    const QString t = text.trimmed();
    const QByteArray latin = t.toLatin1();
    // Validate by hand: from_chars alone would accept a prefix ("12abc").
    int i = 0;
    const int n = int(latin.size());
    bool negative = false;
    if (i < n && (latin[i] == '+' || latin[i] == '-'))
        negative = latin[i++] == '-';
    const int start = i;
    int digits = 0;
    bool point = false;
    for (; i < n; ++i) {
        const char c = latin[i];
        if (c >= '0' && c <= '9')
            ++digits;
        else if (c == '.' && !point)
            point = true;
        else
            return std::nullopt;
    }
    if (digits == 0)
        return std::nullopt;
    std::string body(latin.constData() + start, size_t(n - start));
    if (body.front() == '.')
        body.insert(body.begin(), '0');
    double v = 0;
    const auto res = std::from_chars(body.data(), body.data() + body.size(), v, std::chars_format::fixed);
    if (res.ec != std::errc() || res.ptr != body.data() + body.size() || !std::isfinite(v))
        return std::nullopt;
    if (v == 0)
        return 0; // no "-0"
    return negative ? -v : v;
}

float parseSingle(const QString& text) {
    const double v = parseNumber(text);
    if (std::fabs(v) > double(FLT_MAX))
        return 0;
    return float(v);
}

double roundHalfUp(double value, int decimals) {
    if (!std::isfinite(value) || value == 0)
        return 0;
    const DecimalDigits d = decompose(value);
    const int keep = d.point + decimals; // digits that stay
    if (keep >= significantDigits) {
        // Nothing to round within 15 digits; still drop the binary artefacts.
        const double v = fromPlainText(plainText(false, d.digits, d.point));
        return d.negative ? -v : v;
    }
    if (keep < 0)
        return 0;
    std::string kept = d.digits.substr(0, size_t(keep));
    int point = d.point;
    if (d.digits[size_t(keep)] >= '5') {
        // Carry through the kept digits; a carry out of the first adds a digit.
        int k = keep - 1;
        for (; k >= 0 && kept[size_t(k)] == '9'; --k)
            kept[size_t(k)] = '0';
        if (k >= 0) {
            ++kept[size_t(k)];
        } else {
            kept.insert(kept.begin(), '1');
            ++point;
        }
    }
    // plainText pads with zeros up to the point when tens or hundreds were kept.
    const double v = fromPlainText(plainText(false, kept, point));
    if (v == 0)
        return 0;
    return d.negative ? -v : v;
}

void CentTotal::add(double value) {
    const double sum = m_sum + value;
    // The part of the smaller addend that did not fit into the sum.
    m_carried += std::fabs(m_sum) >= std::fabs(value) ? (m_sum - sum) + value : (value - sum) + m_sum;
    m_sum = sum;
}

double CentTotal::value() const {
    return roundHalfUp(m_sum + m_carried, 2);
}

QDate zeroDate() {
    return QDate(1899, 12, 30);
}

bool isZeroDate(const QDate& date) {
    return !date.isValid() || date == zeroDate();
}

QString dateText(const QDate& date) {
    const QDate d = date.isValid() ? date : zeroDate();
    return QStringLiteral("%1年%2月%3日").arg(d.year()).arg(d.month()).arg(d.day());
}

QDate dateFromText(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,4})年(\\d{1,2})月(\\d{1,2})日$"));
    const QRegularExpressionMatch m = pattern.match(text.trimmed());
    if (!m.hasMatch())
        return zeroDate();
    const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    return d.isValid() ? d : zeroDate();
}
