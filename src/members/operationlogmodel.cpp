#include "members/operationlogmodel.h"

#include "platform/numbertext.h"

#include <algorithm>

namespace {
// Rows read together: a screenful and more, in one statement.
constexpr int kBlockRows = 64;
} // namespace

OperationLogModel::OperationLogModel(ConnectionSource source, QObject* parent)
    : QAbstractTableModel(parent), m_source(std::move(source)) {}

void OperationLogModel::replaceRows(std::vector<qint64> keys) {
    beginResetModel();
    m_keys = std::move(keys);
    m_block.clear();
    m_blockFirst = -1;
    endResetModel();
}

void OperationLogModel::clear() {
    replaceRows({});
}

qint64 OperationLogModel::key(int row) const {
    return row >= 0 && row < int(m_keys.size()) ? m_keys[size_t(row)] : -1;
}

// A block that cannot be read shows empty rows; it is read again with the
// next listing.
void OperationLogModel::readBlock(int first) const {
    m_blockFirst = first;
    const int end = std::min(first + kBlockRows, int(m_keys.size()));
    OperationLogStore store(m_source ? m_source() : nullptr);
    if (!store.readEntries(m_keys.data() + first, size_t(end - first), m_block))
        m_block.assign(size_t(end - first), OperationLogEntry());
}

QString OperationLogModel::text(int row, int column) const {
    if (row < 0 || row >= int(m_keys.size()) || column < 0 || column >= ColumnCount)
        return QString();
    if (m_blockFirst < 0 || row < m_blockFirst || row >= m_blockFirst + int(m_block.size()))
        readBlock(row - row % kBlockRows);
    const OperationLogEntry& e = m_block[size_t(row - m_blockFirst)];
    if (!e.found)
        return QString();
    switch (column) {
    case Operator:
        return e.operatorName;
    case Day:
        return dateText(e.day);
    case Event:
        return e.event;
    default:
        return QString::number(e.id);
    }
}

int OperationLogModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_keys.size());
}

int OperationLogModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant OperationLogModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid())
        return QVariant();
    return text(index.row(), index.column());
}

QVariant OperationLogModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case Operator:
        return QStringLiteral("操作员");
    case Day:
        return QStringLiteral("操作时间");
    case Event:
        return QStringLiteral("操作事件");
    case Id:
        return QStringLiteral("id");
    default:
        return QVariant();
    }
}
