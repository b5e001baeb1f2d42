#include "members/cardlistmodel.h"

#include "members/memberreads.h"
#include "platform/database.h"
#include "platform/numbertext.h"
#include "platform/storeddate.h"
#include "services/frontdesk.h"

#include <QAbstractItemView>
#include <QMenu>

#include <algorithm>

CardListModel::CardListModel(const CardListShape& shape, QObject* parent)
    : KeyedRowModel(int(shape.columns.size()), Unreadable::EmptyListUnread, parent, Removal::KeepReadRows),
      m_shape(shape) {}

bool CardListModel::replaceRows(std::vector<qint64> keys) {
    beginResetModel();
    setKeys(std::move(keys));
    const bool read = this->keys().empty() || readBlock(0);
    if (!read)
        setKeys({});
    endResetModel();
    return read;
}

void CardListModel::forgetReadRows() const {
    m_block.clear();
}

void CardListModel::eraseReadRow(int index) const {
    m_block.erase(m_block.begin() + index);
}

bool CardListModel::readRows(const qint64* keys, int count) const {
    m_block.clear();
    FrontDesk* desk = frontDesk();
    const std::shared_ptr<SqlConnection> db = desk ? desk->connection() : nullptr;
    QStringList marks;
    QVariantList params;
    for (int r = 0; r < count; ++r) {
        marks << QStringLiteral("?");
        params << keys[r];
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
    if (!read)
        return false;
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    m_block.resize(size_t(count));
    for (int r = 0; r < count; ++r) {
        const auto it = std::lower_bound(rows.begin(), rows.end(), keys[r],
                                         [](const auto& row, qint64 k) { return row.first < k; });
        if (it != rows.end() && it->first == keys[r])
            m_block[size_t(r)] = it->second;
    }
    return true;
}

QString CardListModel::readText(int index, int column) const {
    return m_block[size_t(index)].value(column);
}

QVariant CardListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= m_shape.titles.size())
        return KeyedRowModel::headerData(section, orientation, role);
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
