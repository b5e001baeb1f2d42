#include "sms/contactlistmodel.h"

#include <algorithm>

namespace {
// Rows read together: a screenful and more, in one statement.
constexpr int kBlockRows = 64;
} // namespace

ContactListModel::ContactListModel(QObject* parent) : QAbstractTableModel(parent) {}

void ContactListModel::dropBlock() const {
    m_block = QList<ContactRow>();
    m_blockFirst = -1;
}

void ContactListModel::replaceKeys(std::vector<qint64> keys) {
    beginResetModel();
    m_keys = std::move(keys);
    dropBlock();
    endResetModel();
}

void ContactListModel::removeListedRow(int row) {
    if (row < 0 || row >= int(m_keys.size()))
        return;
    beginRemoveRows({}, row, row);
    m_keys.erase(m_keys.begin() + row);
    dropBlock();
    endRemoveRows();
}

bool ContactListModel::readBlock(int first) const {
    const int count = std::min(kBlockRows, int(m_keys.size()) - first);
    std::optional<QList<ContactRow>> rows = contactRows(m_keys.data() + first, count);
    if (!rows) {
        dropBlock(); // shown empty; the next paint reads again
        return false;
    }
    m_block = std::move(*rows);
    m_blockFirst = first;
    return true;
}

QString ContactListModel::text(int row, int column) const {
    if (row < 0 || row >= int(m_keys.size()) || column < Name || column > Phone)
        return QString();
    const bool inBlock = m_blockFirst >= 0 && row >= m_blockFirst && row < m_blockFirst + int(m_block.size());
    if (!inBlock && !readBlock(row - row % kBlockRows))
        return QString();
    const ContactRow& cells = m_block[row - m_blockFirst];
    return column == Name ? cells.name : cells.phone;
}

int ContactListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_keys.size());
}

int ContactListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 2;
}

QVariant ContactListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid())
        return QVariant();
    return text(index.row(), index.column());
}

QVariant ContactListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case Name:
        return QStringLiteral("姓名");
    case Phone:
        return QStringLiteral("联系方式");
    default:
        return QVariant();
    }
}
