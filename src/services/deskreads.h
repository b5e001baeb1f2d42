#pragma once
// The small reads of the front desk's own windows: the card-type filter,
// the day's consumers and the operators to log in as.
#include <QDate>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class FrontDesk;
class SqlConnection;

// The card types of kaleixing in pinyin order; as many as could be read.
QStringList cardTypeNames(SqlConnection& db);
// The operators' user names in stored order; nothing when the list could
// not be read.
std::optional<QStringList> operatorNames(SqlConnection& db);
// The same through the desk's handle, opened again if it was closed;
// nothing also when it does not open.
std::optional<QStringList> operatorNames(FrontDesk& desk);
// The row keys of the members whose last consumption or exchange was on
// day, the last added first; nothing when they could not be read.
std::optional<std::vector<qint64>> dayConsumerKeys(SqlConnection& db, const QDate& day);

// The day's consumers as a list shows them: their row keys and the
// connection their cells are read on.
struct DayConsumers {
    std::vector<qint64> keys;
    std::shared_ptr<SqlConnection> db;
};
// Read through the desk's handle, opened again if it was closed; nothing
// when it does not open or the keys could not be read.
std::optional<DayConsumers> dayConsumers(FrontDesk& desk, const QDate& day);
