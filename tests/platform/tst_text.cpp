// Number and date texts, lunar dates, pinyin initials and GBK bytes.
#include "platform/gbk.h"
#include "platform/lunar.h"
#include "platform/numbertext.h"
#include "platform/pinyin.h"

#include <QRegularExpression>
#include <QTest>

#include <cfloat>
#include <cmath>
#include <limits>

// The slots are defined below; each X_data fills rows, and QTest runs X once with each of them.
class TestText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void numberText_data();
    void numberText();
    void parseNumber_data();
    void parseNumber();
    void readDecimalNumberTellsZeroFromNoNumber();
    void parseSingleIsSinglePrecision();
    void roundHalfUp_data();
    void roundHalfUp();
    void roundedMoneyPrintsClean();
    void centTotal_data();
    void centTotal();
    void dates_data();
    void dates();
    void dateFromText_data();
    void dateFromText();
    void lunar_data();
    void lunar();
    void birthdayLists();
    void birthdayTexts_data();
    void birthdayTexts();
    void pinyin_data();
    void pinyin();
    void gbk_data();
    void gbk();
    void gbkCanHold_data();
    void gbkCanHold();
};

// The expected texts follow one rule: at most 15 significant digits, no exponent, no thousands
// separator, no trailing zeros, and 0 for -0, infinity and NaN. Trace: 0.1 + 0.2 is
// 0.30000000000000004, which at 15 digits is 0.300000000000000 and prints as 0.3. double(0.1f) is
// 0.1000000014901161..., which kept to 15 digits is 0.100000001490116.
void TestText::numberText_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("negative zero") << -0.0 << "0";
    QTest::newRow("integer") << 12.0 << "12";
    QTest::newRow("negative") << -3.5 << "-3.5";
    QTest::newRow("float artefact") << 0.1 + 0.2 << "0.3";
    QTest::newRow("money sum") << 19.99 + 0.01 << "20";
    QTest::newRow("no trailing zeros") << 12.50 << "12.5";
    QTest::newRow("large, no exponent") << 1e20 << "100000000000000000000";
    QTest::newRow("small, no exponent") << 1.5e-7 << "0.00000015";
    QTest::newRow("no thousands separator") << 1234567.0 << "1234567";
    QTest::newRow("15 significant digits") << 123456789.123456789 << "123456789.123457";
    QTest::newRow("widened float") << double(0.1f) << "0.100000001490116";
    QTest::newRow("rounds up into new digit") << 9.9999999999999999 << "10";
    // The limit is fifteen significant digits, not decimal places: this value keeps its single
    // digit twenty places after the point.
    QTest::newRow("tiny negative") << -1e-20 << "-0.00000000000000000001";
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << "0";
    QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << "0";
}

void TestText::numberText() {
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(::numberText(value), text);
}

// Accepted: one optional sign, decimal digits with at most one point, and surrounding blanks
// including the full-width blank U+3000. Any other text, or a value beyond the double range, gives
// 0. The many-digits row shows that more than 15 digits are still read, to the nearest double.
void TestText::parseNumber_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("integer") << "12" << 12.0;
    QTest::newRow("negative decimal") << "-3.5" << -3.5;
    QTest::newRow("blanks around") << " 7 " << 7.0;
    QTest::newRow("tab and newline") << "\t8\n" << 8.0;
    QTest::newRow("full-width blank") << QStringLiteral("\u30009") << 9.0;
    QTest::newRow("plus sign") << "+7" << 7.0;
    QTest::newRow("leading point") << ".5" << 0.5;
    QTest::newRow("trailing point") << "5." << 5.0;
    QTest::newRow("leading zeros") << "007" << 7.0;
    QTest::newRow("negative zero") << "-0" << 0.0;
    QTest::newRow("many digits") << "123456789012345678" << 123456789012345678.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("blanks only") << "   " << 0.0;
    QTest::newRow("exponent") << "1e5" << 0.0;
    QTest::newRow("letters") << "abc" << 0.0;
    QTest::newRow("trailing letters") << "12abc" << 0.0;
    QTest::newRow("inner blank") << "1 2" << 0.0;
    QTest::newRow("thousands separator") << "1,000" << 0.0;
    QTest::newRow("decimal comma") << "1,5" << 0.0;
    QTest::newRow("two points") << "1.2.3" << 0.0;
    QTest::newRow("sign only") << "-" << 0.0;
    QTest::newRow("point only") << "." << 0.0;
    QTest::newRow("two signs") << "+-5" << 0.0;
    QTest::newRow("hex") << "0x10" << 0.0;
    QTest::newRow("inf") << "inf" << 0.0;
    QTest::newRow("full-width digits") << QStringLiteral("１２") << 0.0;
    // 1 followed by 400 zeros is 1e400, beyond the largest double of about 1.8e308.
    QTest::newRow("out of range") << "1" + QString(400, u'0') << 0.0;
}

void TestText::parseNumber() {
    QFETCH(QString, text);
    QFETCH(double, value);
    const double got = ::parseNumber(text);
    QCOMPARE(got, value);
    // This fails only for -0, so "-0" must come back as +0.
    QVERIFY(!std::signbit(got) || got != 0); // never -0
    // parseNumber and readDecimalNumber agree wherever a number is found, and parseNumber's 0
    // stands for no number.
    QCOMPARE(readDecimalNumber(text).value_or(0), got);
}

// The optional tells a real zero, written any of four ways, apart from text holding no number; "."
// is no number even though ".0" is zero.
void TestText::readDecimalNumberTellsZeroFromNoNumber() {
    for (const char* zero : {"0", "-0", " 0.0 ", ".0"})
        QCOMPARE(readDecimalNumber(QString::fromLatin1(zero)), std::optional<double>(0));
    for (const char* none : {"", "  ", "abc", "1e5", ".", "0x10"})
        QVERIFY2(!readDecimalNumber(QString::fromLatin1(none)), none);
}

void TestText::parseSingleIsSinglePrecision() {
    QCOMPARE(parseSingle("0.1"), 0.1f);
    // The float nearest 19.99 is 19.98999977111816..., just below the decimal; rounding it to two
    // decimals once gives back the double 19.99.
    QVERIFY(double(parseSingle("0.1")) != 0.1);
    // Typed money rounded once gives the decimal the operator typed.
    QCOMPARE(::roundHalfUp(parseSingle("19.99"), 2), 19.99);
    QCOMPARE(::roundHalfUp(parseSingle("1234.56"), 2), 1234.56);
    QCOMPARE(parseSingle("12abc"), 0.0f);
    QCOMPARE(parseSingle("1" + QString(40, u'0')), 0.0f); // beyond a float
    // FLT_MAX written out as a whole number parses back to FLT_MAX exactly, so the upper bound
    // itself is accepted.
    QCOMPARE(parseSingle(QString::number(double(FLT_MAX), 'f', 0)), FLT_MAX);
}

// Rounding works on the decimal value: 1.005 is stored as 1.00499999999999989..., which plain
// binary rounding would take down to 1.00, yet the row expects 1.01. Halves move away from zero,
// negative decimals round to tens, values past 15 digits come back unchanged, and NaN gives 0.
void TestText::roundHalfUp_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("rounded");
    QTest::newRow("1.005 on its decimal value") << 1.005 << 2 << 1.01;
    QTest::newRow("2.675") << 2.675 << 2 << 2.68;
    QTest::newRow("1.004 down") << 1.004 << 2 << 1.0;
    QTest::newRow("half up") << 2.5 << 0 << 3.0;
    QTest::newRow("half away from zero") << -2.5 << 0 << -3.0;
    QTest::newRow("negative money") << -1.005 << 2 << -1.01;
    QTest::newRow("below half") << 2.4999 << 0 << 2.0;
    QTest::newRow("carry through nines") << 9.995 << 2 << 10.0;
    QTest::newRow("carry adds a digit") << 999.5 << 0 << 1000.0;
    QTest::newRow("small to zero") << 0.004 << 2 << 0.0;
    QTest::newRow("small up") << 0.005 << 2 << 0.01;
    QTest::newRow("negative to zero") << -0.004 << 2 << 0.0;
    QTest::newRow("far below") << 1e-9 << 2 << 0.0;
    QTest::newRow("already round") << 12.5 << 2 << 12.5;
    QTest::newRow("artefact removed") << 0.1 + 0.2 << 2 << 0.3;
    QTest::newRow("widened float") << double(0.7f) << 2 << 0.7;
    QTest::newRow("whole points") << 37.5 << 0 << 38.0;
    // 123456789012.345 has exactly 15 significant digits, so its last 5 still counts as a half.
    QTest::newRow("large value") << 123456789012.345 << 2 << 123456789012.35;
    QTest::newRow("beyond 15 digits unchanged") << 1e20 << 2 << 1e20;
    QTest::newRow("tens") << 1234.0 << -1 << 1230.0;
    // -1 decimals rounds to tens: 1234 becomes 1230, and 1235, a half, becomes 1240.
    QTest::newRow("tens half") << 1235.0 << -1 << 1240.0;
    QTest::newRow("zero") << 0.0 << 2 << 0.0;
    QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << 2 << 0.0;
}

void TestText::roundHalfUp() {
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(double, rounded);
    const double got = ::roundHalfUp(value, decimals);
    QCOMPARE(got, rounded); // exact: the nearest double of the decimal result
    // Zero results, such as -0.004 rounded, must be +0.
    QVERIFY(!(got == 0 && std::signbit(got)));
}

// Unrounded, ten subtractions of 0.1 from 100 leave a binary remainder. Rounding each step to the
// cent gives 99.9, 99.8 and so on, ending exactly at 99. Likewise, 3 * 1.1 is 3.3000000000000003
// before rounding.
void TestText::roundedMoneyPrintsClean() {
    // Results are stored rounded, so sums of money print as the operator expects.
    double balance = 100;
    for (int i = 0; i < 10; ++i)
        balance = ::roundHalfUp(balance - 0.1, 2);
    QCOMPARE(::numberText(balance), QStringLiteral("99"));
    QCOMPARE(::numberText(::roundHalfUp(3 * 1.1, 2)), QStringLiteral("3.3"));
    QCOMPARE(::numberText(::roundHalfUp(-0.001, 2)), QStringLiteral("0"));
}

void TestText::centTotal_data() {
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<int>("times"); // the values added this often
    QTest::addColumn<double>("total");
    QTest::newRow("no values") << QList<double>{} << 1 << 0.0;
    // In doubles, 1.1 + 2.2 - 3.3 leaves about 4.4e-16; the total must be exactly 0.
    QTest::newRow("binary remainder") << QList<double>{1.1, 2.2, -3.3} << 1 << 0.0;
    QTest::newRow("tenths") << QList<double>{0.1} << 10 << 1.0;
    // Each pass adds 0.08, so 500000 passes, one million additions in all, must give exactly
    // 40000.
    QTest::newRow("many cents") << QList<double>{0.01, 0.07} << 500000 << 40000.0;
    // Near 1e15 the gap between doubles is 0.125, so a plain double sum loses the cent; the total
    // must keep it.
    QTest::newRow("small beside large") << QList<double>{1e15, 0.01, -1e15} << 1 << 0.01;
    QTest::newRow("to the cent, half up") << QList<double>{1000.555} << 1 << 1000.56;
    QTest::newRow("negative half") << QList<double>{-1.005} << 1 << -1.01;
    // Each value alone rounds to 0.00, yet together they make 0.008, which rounds to 0.01: values
    // are not rounded one by one.
    QTest::newRow("mills that make a cent") << QList<double>{0.004, 0.004} << 1 << 0.01;
}

void TestText::centTotal() {
    QFETCH(QList<double>, values);
    QFETCH(int, times);
    QFETCH(double, total);
    CentTotal sum;
    for (int i = 0; i < times; ++i)
        for (double v : values)
            sum.add(v);
    QCOMPARE(sum.value(), total);
    // A negative sign is allowed only when the expected total is negative, so zero totals come
    // back as +0.
    QVERIFY(!std::signbit(sum.value()) || total < 0);
}

// Dates print as year, 年, month, 月, day, 日 without leading zeros. 1899-12-30 is the zero date; an
// invalid QDate prints and tests as that date too.
void TestText::dates_data() {
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("zero");
    QTest::newRow("no leading zeros") << QDate(2010, 1, 5) << "2010年1月5日" << false;
    QTest::newRow("two-digit parts") << QDate(2023, 12, 31) << "2023年12月31日" << false;
    QTest::newRow("zero date") << QDate(1899, 12, 30) << "1899年12月30日" << true;
    QTest::newRow("invalid is zero date") << QDate() << "1899年12月30日" << true;
    QTest::newRow("day after zero date") << QDate(1899, 12, 31) << "1899年12月31日" << false;
}

void TestText::dates() {
    QFETCH(QDate, date);
    QFETCH(QString, text);
    QFETCH(bool, zero);
    QCOMPARE(dateText(date), text);
    QCOMPARE(isZeroDate(date), zero);
    // Round trip: the printed text parses back to the date, or to the zero date when the input was
    // invalid.
    QCOMPARE(::dateFromText(text), date.isValid() ? date : zeroDate());
}

// Leading zeros and surrounding blanks are accepted. An impossible day, another format, a missing
// part or empty text gives the zero date, which is the valid day 1899-12-30.
void TestText::dateFromText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date");
    QTest::newRow("leading zeros accepted") << "2010年01月05日" << QDate(2010, 1, 5);
    QTest::newRow("blanks around") << " 2010年1月5日 " << QDate(2010, 1, 5);
    QTest::newRow("no such day") << "2010年2月30日" << zeroDate();
    QTest::newRow("other form") << "2010-01-05" << zeroDate();
    QTest::newRow("missing day") << "2010年1月" << zeroDate();
    QTest::newRow("empty") << "" << zeroDate();
}

void TestText::dateFromText() {
    QFETCH(QString, text);
    QFETCH(QDate, date);
    QCOMPARE(::dateFromText(text), date);
}

// year is the lunar year, so 2010-02-13, the eve before the 2010 festival, belongs to 2009. A leap
// month repeats the month number with leapMonth true and prints the same text. The table runs from
// 1899-12-03 to 2100-02-08; outside it every field is 0 and the text is empty. The zero-date row
// follows from the first one: 1899-12-30 is 27 days after the 1st of the 11th month, so it is day
// 28.
void TestText::lunar_data() {
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day");
    QTest::addColumn<bool>("leap");
    QTest::addColumn<QString>("text");
    QTest::newRow("spring festival 2010") << QDate(2010, 2, 14) << 2010 << 1 << 1 << false << "正月初一";
    QTest::newRow("new year's eve 2010") << QDate(2010, 2, 13) << 2009 << 12 << 30 << false << "腊月三十";
    QTest::newRow("ordinary 2nd month 2023") << QDate(2023, 2, 20) << 2023 << 2 << 1 << false << "二月初一";
    QTest::newRow("leap 2nd month 2023") << QDate(2023, 3, 22) << 2023 << 2 << 1 << true << "二月初一";
    QTest::newRow("end of leap month") << QDate(2023, 4, 19) << 2023 << 2 << 29 << true << "二月廿九";
    QTest::newRow("after leap month") << QDate(2023, 4, 20) << 2023 << 3 << 1 << false << "三月初一";
    QTest::newRow("leap 4th month 2020") << QDate(2020, 5, 23) << 2020 << 4 << 1 << true << "四月初一";
    QTest::newRow("spring festival 2024") << QDate(2024, 2, 10) << 2024 << 1 << 1 << false << "正月初一";
    QTest::newRow("mid-autumn 2023") << QDate(2023, 9, 29) << 2023 << 8 << 15 << false << "八月十五";
    QTest::newRow("dragon boat 2010") << QDate(2010, 6, 16) << 2010 << 5 << 5 << false << "五月初五";
    // The 20th day is written 廿十, as in lunarDayNames.
    QTest::newRow("twentieth day") << QDate(2010, 3, 5) << 2010 << 1 << 20 << false << "正月廿十";
    QTest::newRow("twenty-first day") << QDate(2010, 3, 6) << 2010 << 1 << 21 << false << "正月廿一";
    QTest::newRow("winter month") << QDate(2010, 12, 6) << 2010 << 11 << 1 << false << "冬月初一";
    QTest::newRow("leap 11th month 2033") << QDate(2033, 12, 22) << 2033 << 11 << 1 << true << "冬月初一";
    // This row and the 2057 one pin which civil day a month begins on when the new moon falls just
    // before midnight.
    QTest::newRow("new moon before midnight 2027")
        << QDate(2027, 2, 6) << 2027 << 1 << 1 << false << "正月初一";
    QTest::newRow("new year's eve 2027") << QDate(2027, 2, 5) << 2026 << 12 << 29 << false << "腊月廿九";
    QTest::newRow("spring festival 2030") << QDate(2030, 2, 3) << 2030 << 1 << 1 << false << "正月初一";
    QTest::newRow("new year's eve 2030") << QDate(2030, 2, 2) << 2029 << 12 << 30 << false << "腊月三十";
    QTest::newRow("new moon seconds before midnight 2057")
        << QDate(2057, 9, 28) << 2057 << 9 << 1 << false << "九月初一";
    QTest::newRow("first day of the table") << QDate(1899, 12, 3) << 1899 << 11 << 1 << false << "冬月初一";
    QTest::newRow("before the table") << QDate(1899, 12, 2) << 0 << 0 << 0 << false << "";
    QTest::newRow("last day of the table") << QDate(2100, 2, 8) << 2099 << 12 << 30 << false << "腊月三十";
    QTest::newRow("after the table") << QDate(2100, 2, 9) << 0 << 0 << 0 << false << "";
    QTest::newRow("zero date") << zeroDate() << 1899 << 11 << 28 << false << "冬月廿八";
    QTest::newRow("invalid as zero date") << QDate() << 1899 << 11 << 28 << false << "冬月廿八";
}

void TestText::lunar() {
    QFETCH(QDate, date);
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, day);
    QFETCH(bool, leap);
    QFETCH(QString, text);
    // The text is the month name plus the day name, with no year and no leap marker, as the 2023
    // leap rows show.
    const LunarDate l = solarToLunar(date);
    QCOMPARE(l.year, year);
    QCOMPARE(l.month, month);
    QCOMPARE(l.day, day);
    QCOMPARE(l.leapMonth, leap);
    QCOMPARE(lunarDateText(date), text);
}

// 2023 holds a leap 2nd month. Walking all its days checks that every lunar result indexes the
// name lists at month - 1 and day - 1. The two final checks show that both ends of the day list,
// 廿十 and a 三十, are reached.
void TestText::birthdayLists() {
    QCOMPARE(lunarMonthNames(), QStringList({"正月", "二月", "三月", "四月", "五月", "六月", "七月", "八月",
                                             "九月", "十月", "冬月", "腊月"}));
    QCOMPARE(lunarDayNames(),
             QStringList({"初一", "初二", "初三", "初四", "初五", "初六", "初七", "初八", "初九", "初十",
                          "十一", "十二", "十三", "十四", "十五", "十六", "十七", "十八", "十九", "廿十",
                          "廿一", "廿二", "廿三", "廿四", "廿五", "廿六", "廿七", "廿八", "廿九", "三十"}));
    QCOMPARE(solarMonthNames().size(), 12);
    QCOMPARE(solarMonthNames().first(), QStringLiteral("1月"));
    QCOMPARE(solarMonthNames().last(), QStringLiteral("12月"));
    QCOMPARE(solarDayNames().size(), 31);
    QCOMPARE(solarDayNames().first(), QStringLiteral("1日"));
    QCOMPARE(solarDayNames().last(), QStringLiteral("31日"));
    // Every day of a year converts to a text the lunar lists can hold.
    QStringList seen;
    for (QDate d(2023, 1, 1); d.year() == 2023; d = d.addDays(1)) {
        const LunarDate l = solarToLunar(d);
        const QString text = lunarDateText(d);
        QCOMPARE(text, lunarMonthNames().at(l.month - 1) + lunarDayNames().at(l.day - 1));
        QCOMPARE(solarDateText(d), solarMonthNames().at(d.month() - 1) + solarDayNames().at(d.day() - 1));
        seen << text;
    }
    QVERIFY(seen.contains(QStringLiteral("正月廿十")));
    QVERIFY(!seen.filter(QRegularExpression(QStringLiteral("三十$"))).isEmpty());
}

// A 0 month or day leaves that part out. The lunar text drops a day beyond 30, so 1/31 gives only
// 正月, and month 13 with day 32 gives empty texts.
void TestText::birthdayTexts_data() {
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day");
    QTest::addColumn<QString>("solar");
    QTest::addColumn<QString>("lunar");
    QTest::newRow("first month fifth day") << 1 << 5 << "1月5日"
                                           << "正月初五";
    QTest::newRow("tenth") << 10 << 10 << "10月10日"
                           << "十月初十";
    QTest::newRow("eleventh") << 11 << 11 << "11月11日"
                              << "冬月十一";
    QTest::newRow("nineteenth") << 2 << 19 << "2月19日"
                                << "二月十九";
    QTest::newRow("twentieth") << 12 << 20 << "12月20日"
                               << "腊月廿十";
    QTest::newRow("twenty-first") << 3 << 21 << "3月21日"
                                  << "三月廿一";
    QTest::newRow("thirtieth") << 9 << 30 << "9月30日"
                               << "九月三十";
    QTest::newRow("month alone") << 1 << 0 << "1月"
                                 << "正月";
    QTest::newRow("day alone") << 0 << 5 << "5日"
                               << "初五";
    QTest::newRow("solar 31st, no lunar") << 1 << 31 << "1月31日"
                                          << "正月";
    QTest::newRow("out of range") << 13 << 32 << ""
                                  << "";
}

void TestText::birthdayTexts() {
    QFETCH(int, month);
    QFETCH(int, day);
    QFETCH(QString, solar);
    QFETCH(QString, lunar);
    QCOMPARE(solarDateText(month, day), solar);
    QCOMPARE(lunarDateText(month, day), lunar);
}

// Readings are lowercase without tone marks but keep ü. The initial is the reading's first letter,
// a single letter even for zh, ch and sh; readings starting with a, o or e give none. Punctuation,
// letters and the compatibility ideograph U+FA11 give no reading and no initial, while 〇 reads
// ling.
void TestText::pinyin_data() {
    QTest::addColumn<QString>("character");
    QTest::addColumn<QString>("reading");
    QTest::addColumn<QString>("initial");
    QTest::newRow("zh") << "张"
                        << "zhang"
                        << "z";
    QTest::newRow("ch") << "陈"
                        << "chen"
                        << "c";
    QTest::newRow("sh") << "山"
                        << "shan"
                        << "s";
    QTest::newRow("plain initial") << "李"
                                   << "li"
                                   << "l";
    QTest::newRow("w counts") << "王"
                              << "wang"
                              << "w";
    QTest::newRow("y counts") << "杨"
                              << "yang"
                              << "y";
    QTest::newRow("a syllable") << "安"
                                << "an"
                                << "";
    QTest::newRow("o syllable") << "欧"
                                << "ou"
                                << "";
    QTest::newRow("e syllable") << "二"
                                << "er"
                                << "";
    QTest::newRow("umlaut kept, tone gone") << "女"
                                            << "nü"
                                            << "n";
    QTest::newRow("ling zero") << "〇"
                               << "ling"
                               << "l";
    QTest::newRow("full-width comma") << "，"
                                      << ""
                                      << "";
    QTest::newRow("full-width bracket") << "（"
                                        << ""
                                        << "";
    QTest::newRow("full-width letter") << "Ａ"
                                       << ""
                                       << "";
    QTest::newRow("latin letter") << "a"
                                  << ""
                                  << "";
    QTest::newRow("compatibility ideograph") << "\uFA11"
                                             << ""
                                             << "";
}

void TestText::pinyin() {
    QFETCH(QString, character);
    QFETCH(QString, reading);
    QFETCH(QString, initial);
    // Each row holds one code point, read as UCS-4 so that a character outside the BMP would
    // arrive whole.
    const char32_t c = character.toUcs4().first();
    for (int pass = 0; pass < 2; ++pass) { // the second answer comes from the cache
        QCOMPARE(pinyinOf(c), reading);
        const QChar letter = pinyinInitialLetter(c);
        // A null QChar must map to an empty string; QString(QChar()) would hold one U+0000
        // character and not equal the empty expectation.
        QCOMPARE(letter.isNull() ? QString() : QString(letter), initial);
    }
}

// ASCII bytes, including control bytes and NUL, map one to one; the explicit length 5 keeps the
// NUL in both the bytes and the text.
void TestText::gbk_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QByteArray() << QString();
    QTest::newRow("numbers") << QByteArray("13800000001,13800000002,\r\n")
                             << QStringLiteral("13800000001,13800000002,\r\n");
    QTest::newRow("control bytes") << QByteArray("a\0b\t\x7f", 5) << QString::fromLatin1("a\0b\t\x7f", 5);
    QTest::newRow("two-byte") << QByteArray("\xC4\xE3\xBA\xC3") << QStringLiteral("你好");
    QTest::newRow("mixed") << QByteArray("1380\xD5\xC5\xC8\xFD,") << QStringLiteral("1380张三,");
    // A lone high byte at the end is no ASCII: it goes to the converter.
    QTest::newRow("cut") << QByteArray("13\xC4") << QStringLiteral("13\uFFFD");
}

void TestText::gbk() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(fromGbk(bytes), text);
    // Texts holding U+FFFD are left out of the reverse check, because the original lone byte is
    // lost in them.
    if (!text.contains(QChar(0xFFFD)))
        QCOMPARE(toGbk(text), bytes);
}

// True when every character of the text has a GBK form: the euro sign does here, while an emoji,
// ä, U+FFFD and a lone high surrogate do not. The empty text holds.
void TestText::gbkCanHold_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("holds");
    QTest::newRow("empty") << QString() << true;
    QTest::newRow("chinese and ASCII") << QStringLiteral("店铺 shop01") << true;
    // A question mark of its own is no sign of a lost character.
    QTest::newRow("question mark") << QStringLiteral("谁?") << true;
    QTest::newRow("euro sign") << QStringLiteral("尾€") << true;
    QTest::newRow("emoji") << QStringLiteral("店铺😀") << false;
    QTest::newRow("umlaut") << QStringLiteral("ä") << false;
    QTest::newRow("replacement character") << QStringLiteral("\uFFFD") << false;
    QTest::newRow("lone surrogate") << QString(QChar(0xD83D)) << false;
}

void TestText::gbkCanHold() {
    QFETCH(QString, text);
    QFETCH(bool, holds);
    QCOMPARE(::gbkCanHold(text), holds);
}

QTEST_GUILESS_MAIN(TestText)
#include "tst_text.moc"
