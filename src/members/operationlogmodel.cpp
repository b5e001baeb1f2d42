/*
 * Supplies the log viewer's texts: KeyedRowModel hands a run of keys to readRows, which fills
 * m_block through a fresh OperationLogStore, then asks readText for each cell by index into that
 * block.
 */
#include "members/operationlogmodel.h"

#include "platform/numbertext.h"

OperationLogModel::OperationLogModel(QObject* parent)
    : KeyedRowModel(ColumnCount, Unreadable::ShowEmpty, parent) {}

// A block that cannot be read shows empty rows; it is read again with the
// next listing.
bool OperationLogModel::readRows(const qint64* keys, int count) const {
    OperationLogStore store;
    if (store.readEntries(keys, size_t(count), m_block))
        return true;
    // Filled with count empty entries so that readText's index stays in range and every cell of
    // the block reads empty.
    m_block.assign(size_t(count), OperationLogEntry());
    return false;
}

QString OperationLogModel::readText(int index, int column) const {
    const OperationLogEntry& e = m_block[size_t(index)];
    if (!e.found)
        return QString();
    // Any column outside the three texts, which here means Id, shows the row's id as a number.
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

QVariant OperationLogModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return KeyedRowModel::headerData(section, orientation, role);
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
