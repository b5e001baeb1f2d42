#pragma once
// The small reads of the front desk's own windows: the card-type filter,
// the day's consumers and the operators to log in as.
#include <QDate>
#include <QStringList>

#include <optional>
#include <vector>

class SqlConnection;

// The card types of kaleixing in pinyin order; as many as could be read.
QStringList cardTypeNames(SqlConnection& db);
// The operators' user names in stored order; nothing when the list could
// not be read.
std::optional<QStringList> operatorNames(SqlConnection& db);
// The row keys of the members whose last consumption or exchange was on
// day, the last added first; nothing when they could not be read.
std::optional<std::vector<qint64>> dayConsumerKeys(SqlConnection& db, const QDate& day);
