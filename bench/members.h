#pragma once
// A realistic member table for the benchmark.
#include <QString>

#include <functional>
#include <memory>

class SqlConnection;

// Runs fill in a child process, so that the figures and the peak memory
// are the front desk's alone; what failed goes to stderr. False on a failure.
bool fillInChild(const char* what, const std::function<bool(QString* error)>& fill);

// Appends count members to the keyed database file in one transaction:
// common Chinese names with their mnemonics, 11-digit mobile numbers, serial
// card numbers "86-100001" on, all three card types. False on a failure.
bool fillMemberTable(const QString& databaseFile, const QString& key, int count, QString* error);

// Appends count rows to caozuojilu in one transaction, oldest first: the
// events a counter logs for the bench's members, by a few operators, on
// days spread evenly over the three years from 2023-01-01 on. False on a
// failure.
bool fillOperationLog(const QString& databaseFile, const QString& key, int count, int members,
                      QString* error);

// Tops xiaofeijilu up to a million records over two years of days, spread
// over the members. False on a failure or with no members.
bool fillConsumptionRecords(const std::shared_ptr<SqlConnection>& db);

// Gives the first points-card member records consumption records of their
// own; that member's card number, or an empty text on a failure.
QString fillMemberHistory(const std::shared_ptr<SqlConnection>& db, int records);
