/*
 * Keeps a card list's row keys in KeyedRowModel and the texts of the last read block in m_block.
 * The base calls readRows to fill the block, readText to fetch a cell by its index within it, and
 * the forget and erase hooks to keep the block in step with removed rows.
 */
#include "members/cardlistmodel.h"

#include "members/memberreads.h"

#include <QAbstractItemView>
#include <QMenu>

CardListModel::CardListModel(const CardListShape& shape, QObject* parent)
    : KeyedRowModel(int(shape.columns.size()), Unreadable::EmptyListUnread, parent, Removal::KeepReadRows),
      m_shape(shape) {}

bool CardListModel::replaceRows(RowKeys keys) {
    beginResetModel();
    setKeys(std::move(keys));
    // No keys means there is nothing to read, which counts as success; otherwise the block at row
    // 0 is read inside the reset.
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
    return readCardListRows(m_shape, keys, count, m_block);
}

QString CardListModel::readText(int index, int column) const {
    return m_block[size_t(index)].value(column);
}

QVariant CardListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Only horizontal display titles come from the shape; every other request falls back to the
    // base.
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
