#pragma once
// The conditions the back office's grid pages query by: the WHERE text on
// the page's table, with its values bound in order.
#include <QString>
#include <QVariantList>

class QDate;

struct PageFilter {
    QString where;
    QVariantList params;
};

// The members whose card number (mode 0), mnemonic (1) or phone (2 and
// above) is the whole of typed, compared without letter case as the
// columns are.
PageFilter memberSearchFilter(int mode, const QString& typed);

// The records whose dateField falls on first to last, both days whole.
PageFilter dayRangeFilter(const QString& dateField, const QDate& first, const QDate& last);
