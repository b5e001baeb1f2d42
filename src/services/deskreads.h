#pragma once
// The reads of the front desk's own windows: the member list and its
// search, the card-type filter, the day's consumers and the operators to
// log in as. The two member lists hold only row keys; their texts are read
// for a block of keys at a time.
#include "platform/rowkeys.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class FrontDesk;
class MemberSearchIndex;
class SqlConnection;
class StatementRow;

// Texts of a run of list rows: UTF-8 bytes in one buffer with their end offsets.
class MemberRows {
public:
    static constexpr int Columns = 3;

    void reserve(int rows);
    // The first three columns of a query row (name, card number, then the
    // phone or the card type), taken as the bytes the database holds; a
    // query of two columns leaves the third empty.
    void appendQueryRow(const StatementRow& row);
    void appendEmptyRow();

    int count() const { return int(m_ends.size() / Columns); }
    QString text(int row, int column) const;

private:
    void appendCell(const char* data, qsizetype size);
    QByteArray m_text;
    std::vector<quint32> m_ends; // end offset of each cell, row by row
};

// The card types of kaleixing in pinyin order; as many as could be read.
QStringList cardTypeNames(SqlConnection& db);
// The same through the desk's handle as it is: none while it is closed.
QStringList cardTypeNames(FrontDesk& desk);
// The operators' user names in stored order; nothing when the list could
// not be read.
std::optional<QStringList> operatorNames(SqlConnection& db);
// The same through the front desk's handle, opened again if it was closed;
// nothing also when it does not open.
std::optional<QStringList> operatorNames();
// The stored hash of the named operator's password, through the front
// desk's handle as it is; empty while it is closed.
QString operatorPasswordHash(const QString& userName);

// The keys of the members whose column (one of the program's own column
// names) contains text literally, in stored order; an empty text matches
// every member. The searched columns are answered from the connection's
// MemberSearchIndex. A listing that could not be read gives no keys and
// sets *failed.
RowKeys searchMemberKeys(SqlConnection& db, const QString& column, const QString& text,
                         bool* failed = nullptr);
// The member list's listings on the desk's connection, in stored order:
// every member, the members of one card type (its text contained in the
// stored one) and the search above. No keys, and no failure, while it is
// not connected.
RowKeys listedMemberKeys(FrontDesk& desk, bool* failed = nullptr);
RowKeys memberKeysOfCardType(FrontDesk& desk, const QString& type, bool* failed = nullptr);
RowKeys searchMemberKeys(FrontDesk& desk, const QString& column, const QString& text, bool* failed = nullptr);
// The member list's rows of count keys (name, card number and, withPhone,
// the phone) on the desk's connection, in one read transaction; a member
// gone since the listing gives an empty row, and so does every one while it
// is not connected. False when a row could not be read.
bool readListedMembers(FrontDesk& desk, bool withPhone, const qint64* keys, int count, MemberRows& rows);
// The search index of the desk's connection; null while it is not connected.
MemberSearchIndex* memberSearchIndex(FrontDesk& desk);

// The row keys of the members whose last consumption or exchange was on
// day, the last added first; nothing when they could not be read.
std::optional<RowKeys> dayConsumerKeys(SqlConnection& db, const QDate& day);

// Where the day's consumers were listed: their rows are read from that
// connection, held weakly, so that a listing that outlived it (the file was
// restored meanwhile) reads empty rows.
class DayConsumerRows {
public:
    DayConsumerRows() = default;
    explicit DayConsumerRows(std::weak_ptr<SqlConnection> listedOn) : m_db(std::move(listedOn)) {}
    // Name, card number and card type of count keys; false when a row
    // could not be read.
    bool read(const qint64* keys, int count, MemberRows& rows) const;

private:
    std::weak_ptr<SqlConnection> m_db;
};

// The day's consumers as a list shows them: their row keys and where their
// cells are read.
struct DayConsumers {
    RowKeys keys;
    DayConsumerRows rows;
};
// Read through the desk's handle, opened again if it was closed; nothing
// when it does not open or the keys could not be read.
std::optional<DayConsumers> dayConsumers(FrontDesk& desk, const QDate& day);
