// The lunar month table against two independent table-based converters: the
// `lunar` utility (lunar years 1900-2049) and the lunardate Python library
// (1900-2099). Comparing every month start and the length of the last month
// fixes every month's length and every leap month.
#include "platform/lunar.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QThread>

#include <memory>
#include <vector>

namespace {

// Formats a date as year-month-day, with "L" after the month of a leap month; for example, year
// 2023, leap month 2, day 1 gives "2023-2L-1". Used only in mismatch messages.
QString describe(const LunarDate& d) {
    return QStringLiteral("%1-%2%3-%4").arg(d.year).arg(d.month).arg(d.leapMonth ? "L" : "").arg(d.day);
}

// A leap month and the ordinary month of the same number count as different, since all four fields
// must agree.
bool sameDate(const LunarDate& a, const LunarDate& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day && a.leapMonth == b.leapMonth;
}

// The first day of every month of lunar years first..last.
QList<QDate> monthStarts(int first, int last) {
    // Walks day by day from solar January 1 of `first`. That day falls before the lunar new year,
    // so days still in lunar year first-1 fail the year check and are skipped.
    QList<QDate> days;
    for (QDate day(first, 1, 1);; day = day.addDays(1)) {
        const LunarDate lunar = solarToLunar(day);
        // Stops at the first day past lunar year `last`. A result with year 0 also stops the walk,
        // but only once at least one month start has been collected.
        if (lunar.year > last || (lunar.year == 0 && !days.isEmpty()))
            break;
        // Only day 1 is kept, so the list holds one entry per lunar month, leap months included.
        if (lunar.year >= first && lunar.day == 1)
            days << day;
    }
    return days;
}

// Returns an empty string when the dates agree. Otherwise it returns a line such as "2023-03-22:
// 2023-2-1, reference 2023-2L-1".
QString compare(const QDate& day, const LunarDate& reference) {
    const LunarDate ours = solarToLunar(day);
    if (sameDate(ours, reference))
        return {};
    return QStringLiteral("%1: %2, reference %3")
        .arg(day.toString(Qt::ISODate), describe(ours), describe(reference));
}

// Reports the total count but lists only the first 20 mismatches, joined by "; ".
void verifyNoMismatch(const QStringList& mismatches) {
    QVERIFY2(mismatches.isEmpty(), qPrintable(QStringLiteral("%1 mismatches, first: %2")
                                                  .arg(mismatches.size())
                                                  .arg(mismatches.mid(0, 20).join(QStringLiteral("; ")))));
}

} // namespace

class TestLunar : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void agreesWithLunarUtility();
    void agreesWithLunardate();
};

void TestLunar::agreesWithLunarUtility() {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("lunar"));
    if (program.isEmpty())
        QSKIP("the lunar utility is not installed");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Set for every process started below, so the output parsed by the pattern is plain ASCII.
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C")); // plain ASCII output
    // "Lunar : 2023.2Leap.1.Zi3"
    const QRegularExpression line(QStringLiteral(R"(^Lunar : (\d+)\.(\d+)(Leap)?\.(\d+)\.)"),
                                  QRegularExpression::MultilineOption);

    const QList<QDate> days = monthStarts(1900, 2049);
    // 150 lunar years of at least 12 months each give at least 1800 starts, so fewer would mean
    // the walk ended early.
    QVERIFY(days.size() > 1800);
    // Its solar days end with 2049, before lunar year 2049 does: the length of
    // its last month comes from the lunar side.
    QProcess lastDay;
    lastDay.setProcessEnvironment(env);
    lastDay.start(program,
                  {QStringLiteral("-i"), QStringLiteral("2049"), QStringLiteral("12"), QStringLiteral("30")});
    QVERIFY(lastDay.waitForFinished(10000));
    // days.last() starts the last month of lunar year 2049. The day 29 days later is day 30 only
    // if that month has 30 days, and the test expects the utility to print a "Solar : " line for
    // lunar 2049-12-30 exactly then.
    QCOMPARE(lastDay.readAllStandardOutput().contains("Solar : "),
             solarToLunar(days.last().addDays(29)).day == 30);

    // The utility converts one date per run: run a few at a time.
    const int parallel = qBound(2, QThread::idealThreadCount(), 8);
    QStringList mismatches;
    // Batches of 2 to 8 runs: every process in a batch is started before any is awaited, and
    // `running` destroys them at the end of each pass.
    for (qsizetype next = 0; next < days.size(); next += parallel) {
        std::vector<std::unique_ptr<QProcess>> running;
        // The last batch may be short. With 10 starts and 4 at a time, the batches are 0-3, 4-7
        // and 8-9.
        for (qsizetype i = next; i < qMin(next + parallel, days.size()); ++i) {
            auto process = std::make_unique<QProcess>();
            process->setProcessEnvironment(env);
            process->start(program, {QString::number(days[i].year()), QString::number(days[i].month()),
                                     QString::number(days[i].day())});
            running.push_back(std::move(process));
        }
        for (std::size_t i = 0; i < running.size(); ++i) {
            QProcess& process = *running[i];
            // running[i] was started for days[next + i], so the same offset finds its date.
            const QDate day = days[next + qsizetype(i)];
            QVERIFY2(process.waitForFinished(10000), qPrintable(day.toString(Qt::ISODate)));
            // With the multiline option, "^" matches the "Lunar :" line anywhere in the output.
            // "2023.2Leap.1" captures 2023, 2, "Leap" and 1.
            const QRegularExpressionMatch m =
                line.match(QString::fromLatin1(process.readAllStandardOutput()));
            QVERIFY2(m.hasMatch(), qPrintable(day.toString(Qt::ISODate)));
            LunarDate reference;
            reference.year = m.captured(1).toInt();
            reference.month = m.captured(2).toInt();
            // Leap is decided by whether group 3 matched at all, not by its text.
            reference.leapMonth = m.hasCaptured(3);
            reference.day = m.captured(4).toInt();
            const QString mismatch = compare(day, reference);
            if (!mismatch.isEmpty())
                mismatches << mismatch;
        }
    }
    verifyNoMismatch(mismatches);
}

void TestLunar::agreesWithLunardate() {
    // Debian's interpreter: the library is a Debian package.
    const QString program =
        QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")});
    if (program.isEmpty())
        QSKIP("python3 is not installed");
    QList<QDate> days = monthStarts(1900, 2099);
    // 200 lunar years of at least 12 months each give at least 2400 starts.
    QVERIFY(days.size() > 2400);
    // This extra day is compared like the others, so its lunar day settles whether 2099's last
    // month has 29 or 30 days.
    days << days.last().addDays(29); // 2099's last month: 29 or 30 days
    QStringList input;
    for (const QDate& day : days)
        input << day.toString(Qt::ISODate);

    // Reads ISO days, one a line; writes "year month leap day" for each.
    const QString script = QStringLiteral(R"(
import sys
try:
    from lunardate import LunarDate
except ImportError:
    sys.exit(3)
for line in sys.stdin:
    y, m, d = map(int, line.split('-'))
    l = LunarDate.fromSolarDate(y, m, d)
    print(l.year, l.month, int(bool(l.isLeapMonth)), l.day)
)");
    QProcess process;
    process.start(program, {QStringLiteral("-c"), script});
    QVERIFY(process.waitForStarted());
    // Every date goes in one write, each ending in a newline. Closing the write channel ends the
    // script's stdin loop.
    process.write(input.join(QLatin1Char('\n')).toLatin1() + '\n');
    process.closeWriteChannel();
    QVERIFY(process.waitForFinished(60000));
    // Exit code 3 is the script's own signal that the import failed, so a missing library skips
    // the test rather than failing it.
    if (process.exitCode() == 3)
        QSKIP("the lunardate library is not installed");
    QCOMPARE(process.exitCode(), 0);

    // trimmed drops the final newline, so the split gives exactly one line per date sent.
    const QList<QByteArray> lines = process.readAllStandardOutput().trimmed().split('\n');
    QCOMPARE(lines.size(), days.size());
    QStringList mismatches;
    for (qsizetype i = 0; i < days.size(); ++i) {
        const QList<QByteArray> f = lines[i].split(' ');
        QCOMPARE(f.size(), 4);
        LunarDate reference;
        reference.year = f[0].toInt();
        reference.month = f[1].toInt();
        // The script prints the leap flag as 0 or 1.
        reference.leapMonth = f[2] == "1";
        reference.day = f[3].toInt();
        const QString mismatch = compare(days[i], reference);
        if (!mismatch.isEmpty())
            mismatches << mismatch;
    }
    verifyNoMismatch(mismatches);
}

QTEST_GUILESS_MAIN(TestLunar)
#include "tst_lunar.moc"
