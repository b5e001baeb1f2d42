#pragma once
// The rows of the front desk's member list: name, card number, phone.
// A full list is 100 000 members, refilled at every keystroke of the quick
// search, so the rows are kept as UTF-8 bytes in one buffer with their end
// offsets; a QString is made only for the cells that are painted or read.
#include "platform/database.h"

#include <QAbstractTableModel>
#include <QByteArray>

#include <vector>

// The rows of one listing, built before the list is swapped to them.
class MemberRows {
public:
    static constexpr int Columns = 3;

    void reserve(int rows);
    void append(QByteArrayView name, QByteArrayView cardNumber, QByteArrayView phone);
    // The first three columns of a query row (name, card number, phone),
    // taken as the bytes the database holds; a query of two columns leaves
    // the phone empty.
    void appendQueryRow(const SqlConnection::Row& row);

    int count() const { return int(m_ends.size() / Columns); }
    QString text(int row, int column) const;

private:
    friend class MemberListModel;
    void appendCell(const char* data, qsizetype size);
    QByteArray m_text;
    std::vector<quint32> m_ends; // end offset of each cell, row by row
};

// The members matching a condition on huiyuanxinxi (empty: all), in stored
// order, read in one pass: columns lists two or three of 姓名, 卡号, 联系方式.
MemberRows readMemberRows(SqlConnection& db, const QString& columns, const QString& where = QString(),
                          const QVariantList& params = {});
// Name, card number and phone of the members whose column (one of the
// program's own column names) contains text literally, in stored order;
// an empty text matches every member.
MemberRows searchMemberRows(const std::shared_ptr<SqlConnection>& db, const QString& column,
                            const QString& text);

class MemberListModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Name = 0, CardNumber = 1, Phone = 2 };

    explicit MemberListModel(QObject* parent = nullptr);

    // Replaces every row with one model reset (never row by row).
    void replaceRows(MemberRows&& rows);
    void clear();
    // "" outside the rows.
    QString text(int row, int column) const { return m_rows.text(row, column); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    MemberRows m_rows;
};
