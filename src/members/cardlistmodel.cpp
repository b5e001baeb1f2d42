#include "members/cardlistmodel.h"

#include "members/memberreads.h"
#include "platform/database.h"
#include "platform/numbertext.h"
#include "platform/storeddate.h"
#include "services/frontdesk.h"

#include <QAbstractItemView>
#include <QMenu>

#include <algorithm>

namespace {
// Rows read together: a screenful and more, in one statement.
constexpr int kBlockRows = 64;
} // namespace

CardListModel::CardListModel(const CardListShape& shape, QObject* parent)
    : QAbstractTableModel(parent), m_shape(shape) {}

bool CardListModel::replaceRows(std::vector<qint64> keys) {
    beginResetModel();
    m_keys = std::move(keys);
    m_block.clear();
    m_blockFirst = -1;
    const bool read = m_keys.empty() || readBlock(0);
    if (!read)
        m_keys.clear();
    endResetModel();
    return read;
}

void CardListModel::clear() {
    replaceRows({});
}

void CardListModel::removeListedRow(int row) {
    if (row < 0 || row >= int(m_keys.size()))
        return;
    beginRemoveRows({}, row, row);
    m_keys.erase(m_keys.begin() + row);
    if (m_blockFirst >= 0 && row < m_blockFirst)
        --m_blockFirst;
    else if (m_blockFirst >= 0 && row < m_blockFirst + int(m_block.size()))
        m_block.erase(m_block.begin() + (row - m_blockFirst));
    endRemoveRows();
}

bool CardListModel::readBlock(int first) const {
    m_block.clear();
    m_blockFirst = first;
    const int end = std::min(first + kBlockRows, int(m_keys.size()));
    FrontDesk* desk = frontDesk();
    const std::shared_ptr<SqlConnection> db = desk ? desk->connection() : nullptr;
    QStringList marks;
    QVariantList params;
    for (int r = first; r < end; ++r) {
        marks << QStringLiteral("?");
        params << m_keys[size_t(r)];
    }
    // Keys of one block ascend with the rows of a stored-order listing, but
    // the rows are placed by key whatever order they come in.
    std::vector<std::pair<qint64, QStringList>> rows;
    const bool read =
        db && db->forEach(QStringLiteral("SELECT rowid, ") + m_shape.columns.join(QStringLiteral(", ")) +
                              QStringLiteral(" FROM ") + m_shape.table + QStringLiteral(" WHERE rowid IN (") +
                              marks.join(QLatin1Char(',')) + QLatin1Char(')'),
                          params, [&](const SqlConnection::Row& r) {
                              QStringList cells;
                              for (int c = 0; c < m_shape.columns.size(); ++c) {
                                  const QVariant v = r.value(c + 1);
                                  cells << (c == m_shape.dayColumn ? dateText(storedDay(v.toString()))
                                                                   : storedText(v));
                              }
                              rows.emplace_back(r.integer(0), std::move(cells));
                          });
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    m_block.resize(size_t(end - first));
    for (int r = first; read && r < end; ++r) {
        const qint64 key = m_keys[size_t(r)];
        const auto it = std::lower_bound(rows.begin(), rows.end(), key,
                                         [](const auto& row, qint64 k) { return row.first < k; });
        if (it != rows.end() && it->first == key)
            m_block[size_t(r - first)] = it->second;
    }
    if (!read) {
        m_block.clear();
        m_blockFirst = -1;
    }
    return read;
}

// Blank rows of a damaged file are no records: the list is emptied, and
// says why, once the paint that is reading it is over.
void CardListModel::dropUnreadableRows() const {
    if (m_dropping)
        return;
    m_dropping = true;
    auto* self = const_cast<CardListModel*>(this);
    QMetaObject::invokeMethod(
        self,
        [self] {
            self->clear();
            self->m_dropping = false;
            Q_EMIT self->readFailed();
        },
        Qt::QueuedConnection);
}

QString CardListModel::text(int row, int column) const {
    if (row < 0 || row >= int(m_keys.size()) || column < 0 || column >= m_shape.columns.size())
        return QString();
    if (m_blockFirst < 0 || row < m_blockFirst || row >= m_blockFirst + int(m_block.size())) {
        if (m_dropping)
            return QString();
        if (!readBlock(row - row % kBlockRows)) {
            dropUnreadableRows();
            return QString();
        }
    }
    return m_block[size_t(row - m_blockFirst)].value(column);
}

int CardListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_keys.size());
}

int CardListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_shape.columns.size());
}

QVariant CardListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid())
        return QVariant();
    return text(index.row(), index.column());
}

QVariant CardListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= m_shape.titles.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    return m_shape.titles[section];
}

int selectedListRow(const QAbstractItemView* list) {
    const QModelIndexList rows =
        list->selectionModel() ? list->selectionModel()->selectedRows() : QModelIndexList();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void offerRowMenu(QAbstractItemView* list, QMenu* menu, const QPoint& at,
                  const std::function<void()>& noSelection) {
    if (selectedListRow(list) < 0) {
        noSelection();
        return;
    }
    menu->popup(list->viewport()->mapToGlobal(at));
}
