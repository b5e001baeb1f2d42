#pragma once
// The rows of the operation log viewer. A busy counter logs a million rows
// in a few years, so a listing holds only the rows' keys, in stored order;
// the texts are read through the keys for the rows that are shown, a block
// of neighbouring rows at a time.
#include "members/operationlogstore.h"
#include "platform/ui/keyedrowmodel.h"

#include <vector>

class OperationLogModel final : public KeyedRowModel {
    Q_OBJECT
public:
    // The hidden last column carries the row's id.
    enum Column { Operator = 0, Day = 1, Event = 2, Id = 3, ColumnCount = 4 };

    explicit OperationLogModel(QObject* parent = nullptr);

    // Replaces every row with one model reset.
    void replaceRows(RowKeys keys) { replaceKeys(std::move(keys)); }

    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    bool readRows(const qint64* keys, int count) const override;
    QString readText(int index, int column) const override;
    void forgetReadRows() const override { m_block.clear(); }

    // The rows read last.
    mutable std::vector<OperationLogEntry> m_block;
};
