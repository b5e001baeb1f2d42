#pragma once
// The member totals as the database keeps them, as the back office reads
// them and as the members' values add up apart, for the tests to compare.
#include "platform/database.h"
#include "platform/rowtotals.h"
#include "services/membertable.h"
#include "services/membertotals.h"

#include <QTest>

#include <cmath>

struct MemberTotals {
    qint64 points = 0; // hundredths
    qint64 uses = 0;
    qint64 money = 0;
    qint64 leftOut = 0;
    qint64 size = 0;
    bool operator==(const MemberTotals&) const = default;
};

inline char* toString(const MemberTotals& t) {
    return QTest::toString(QStringLiteral("points %1, uses %2, money %3, left out %4, size %5")
                               .arg(t.points)
                               .arg(t.uses)
                               .arg(t.money)
                               .arg(t.leftOut)
                               .arg(t.size));
}

// The members' values added up apart, in hundredths; a value that is not
// a number in whole cents, or is beyond a hundred billion, is counted apart.
inline MemberTotals sumTakenApart(SqlConnection& db) {
    MemberTotals t;
    db.forEach(QStringLiteral("SELECT 积分, 次数, 存储金额 FROM huiyuanxinxi"), {},
               [&t](const SqlConnection::Row& row) {
                   qint64* sums[] = {&t.points, &t.uses, &t.money};
                   for (int i = 0; i < 3; ++i) {
                       const QVariant v = row.value(i);
                       const bool number =
                           v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong;
                       const double hundredths = v.toDouble() * 100;
                       if (!number || std::fabs(hundredths) >= 1e13 ||
                           std::fabs(hundredths - std::round(hundredths)) > 1e-6) {
                           ++t.leftOut;
                           continue;
                       }
                       *sums[i] += std::llround(hundredths);
                       t.size += std::llabs(std::llround(hundredths));
                   }
               });
    return t;
}

// The kept row; left out -1 when there is none.
inline MemberTotals keptTotals(SqlConnection& db) {
    MemberTotals t;
    t.leftOut = -1;
    db.forEach(QStringLiteral("SELECT 积分, 次数, 存储金额, 未计个数, 绝对合计 FROM huiyuanheji"), {},
               [&t](const SqlConnection::Row& row) {
                   t = {row.integer(0), row.integer(1), row.integer(2), row.integer(3), row.integer(4)};
               });
    return t;
}

// The totals of points, uses and money in hundredths as the back office's
// member grid reads them: kept, or else added up from the members; left out
// -1 when they could not be read.
inline MemberTotals totalsAsListed(SqlConnection& db) {
    const std::optional<KeysAndTotals> listed =
        rowKeysAndTotals(db, MemberTable::name, MemberTotalsTable::columns(), {},
                         {MemberTotalsTable::name, MemberTotalsTable::leftOut, MemberTotalsTable::size});
    if (!listed || !listed->totals || listed->totals->size() != 3)
        return {.leftOut = -1};
    const std::vector<double>& sums = *listed->totals;
    return MemberTotals{std::llround(sums[0] * 100), std::llround(sums[1] * 100),
                        std::llround(sums[2] * 100)};
}

// The sums alone, as a listing gives them.
inline MemberTotals sumsOnly(MemberTotals t) {
    t.leftOut = 0;
    t.size = 0;
    return t;
}
