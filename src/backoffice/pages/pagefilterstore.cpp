#include "backoffice/pages/pagefilterstore.h"

#include "platform/database.h"
#include "services/membertable.h"

#include <algorithm>

namespace {

QString quoted(const QString& identifier) {
    return QLatin1Char('"') + identifier + QLatin1Char('"');
}

} // namespace

PageFilter memberSearchFilter(int mode, const QString& typed) {
    static const QString columns[] = {MemberColumn::cardNumber, MemberColumn::mnemonic, MemberColumn::phone};
    return {quoted(columns[std::min(mode, 2)]) + QStringLiteral(" = ?"), {typed}};
}

PageFilter dayRangeFilter(const QString& dateField, const QDate& first, const QDate& last) {
    // A stored date-time on the last day still counts.
    return {quoted(dateField) + QStringLiteral(" >= ? AND ") + quoted(dateField) + QStringLiteral(" < ?"),
            dayRangeBounds(first, last)};
}
