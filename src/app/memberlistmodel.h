#pragma once
// The rows of the front desk's member list: name, card number, phone.
// A full list is 100 000 members, rebuilt at every keystroke of the quick
// search, so a listing holds only the members' row keys, in stored order;
// the texts are read through the keys for the rows that are painted or
// read, a block of neighbouring rows at a time.
#include "platform/statement.h"
#include "platform/ui/keyedrowmodel.h"

#include <QByteArray>

#include <functional>
#include <vector>

// Texts of a run of list rows: UTF-8 bytes in one buffer with their end offsets.
class MemberRows {
public:
    static constexpr int Columns = 3;

    void reserve(int rows);
    // The first three columns of a query row (name, card number, phone),
    // taken as the bytes the database holds; a query of two columns leaves
    // the phone empty.
    void appendQueryRow(const StatementRow& row);
    void appendEmptyRow();

    int count() const { return int(m_ends.size() / Columns); }
    QString text(int row, int column) const;

private:
    void appendCell(const char* data, qsizetype size);
    QByteArray m_text;
    std::vector<quint32> m_ends; // end offset of each cell, row by row
};

// The rows of count keys, read with selectByKey (a query of the columns
// by "rowid = ?") in one read transaction; a member gone since the listing
// gives an empty row. False when a row could not be read.
bool readMemberRows(const std::shared_ptr<SqlConnection>& db, const QString& selectByKey, const qint64* keys,
                    int count, MemberRows& rows);

// The keys of the members matching a condition on huiyuanxinxi (empty:
// all), in stored order. A listing that could not be read gives no keys and
// sets *failed.
std::vector<qint64> memberKeys(SqlConnection& db, const QString& where = QString(),
                               const QVariantList& params = {}, bool* failed = nullptr);
// The keys of the members whose column (one of the program's own column
// names) contains text literally, in stored order; an empty text matches
// every member. The searched columns are answered from the connection's
// MemberSearchIndex.
std::vector<qint64> searchMemberKeys(SqlConnection& db, const QString& column, const QString& text,
                                     bool* failed = nullptr);

class MemberListModel final : public KeyedRowModel {
    Q_OBJECT
public:
    enum Column { Name = 0, CardNumber = 1, Phone = 2 };
    // The connection the rows are read from, asked for at every read.
    using ConnectionSource = std::function<std::shared_ptr<SqlConnection>()>;

    explicit MemberListModel(ConnectionSource source, QObject* parent = nullptr);

    // Replaces every row with one model reset (never row by row). Without
    // the phone the third column stays empty.
    void replaceRows(std::vector<qint64> keys, bool withPhone = true);
    void clear() override;

    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // The list's type-ahead (a text starting a column's cells, from a row
    // on, wrapping) answered from the member search index instead of
    // reading every row; other searches as any model answers them.
    QModelIndexList match(const QModelIndex& start, int role, const QVariant& value, int hits,
                          Qt::MatchFlags flags) const override;

private:
    bool readRows(const qint64* keys, int count) const override;
    QString readText(int index, int column) const override;
    void forgetReadRows() const override;
    // The row of the first listed member at or after row from (then, with
    // wrap, from the top) whose column starts with text; -1 when none.
    int firstRowStartingWith(int column, const QString& text, int from, bool wrap, bool caseSensitive) const;

    ConnectionSource m_source;
    bool m_withPhone = true;
    // The texts of the block of rows read last.
    mutable MemberRows m_block;
};
