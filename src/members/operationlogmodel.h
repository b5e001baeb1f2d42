#pragma once
// The rows of the operation log viewer. A busy counter logs a million rows
// in a few years, so a listing holds only the rows' keys, in stored order;
// the texts are read through the keys for the rows that are shown, a block
// of neighbouring rows at a time.
#include "members/operationlogstore.h"

#include <QAbstractTableModel>

#include <functional>
#include <memory>
#include <vector>

class OperationLogModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    // The hidden last column carries the row's id.
    enum Column { Operator = 0, Day = 1, Event = 2, Id = 3, ColumnCount = 4 };
    // The connection the rows are read from, asked for at every read.
    using ConnectionSource = std::function<std::shared_ptr<SqlConnection>()>;

    explicit OperationLogModel(ConnectionSource source, QObject* parent = nullptr);

    // Replaces every row with one model reset.
    void replaceRows(std::vector<qint64> keys);
    void clear();
    // The row's id; -1 outside the rows.
    qint64 key(int row) const;
    // "" outside the rows and for a row that is gone.
    QString text(int row, int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    void readBlock(int first) const;

    ConnectionSource m_source;
    std::vector<qint64> m_keys;
    // The rows read last; dropped with every listing.
    mutable std::vector<OperationLogEntry> m_block;
    mutable int m_blockFirst = -1;
};
