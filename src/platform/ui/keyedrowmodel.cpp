/*
 * Serves cells from one cached block of rows. When a row lies outside the block, text() reads the
 * block holding it through readBlock and the subclass's readRows, then answers from readText at
 * the row's offset in the block. m_blockFirst and m_blockRows record where that block sits. Resets
 * and removals keep them in line with m_keys by forgetting the block or shifting it.
 */
#include "platform/ui/keyedrowmodel.h"

#include <algorithm>

KeyedRowModel::KeyedRowModel(int columns, Unreadable unreadable, QObject* parent, Removal removal)
    : QAbstractTableModel(parent), m_columns(columns), m_unreadable(unreadable), m_removal(removal) {}

void KeyedRowModel::setKeys(RowKeys keys) {
    m_keys = std::move(keys);
    forgetBlock();
}

void KeyedRowModel::replaceKeys(RowKeys keys) {
    beginResetModel();
    setKeys(std::move(keys));
    endResetModel();
}

void KeyedRowModel::clear() {
    replaceKeys({});
}

qint64 KeyedRowModel::key(int row) const {
    return row >= 0 && row < int(m_keys.size()) ? m_keys[size_t(row)] : -1;
}

void KeyedRowModel::forgetBlock() const {
    forgetReadRows();
    m_blockFirst = -1;
    m_blockRows = 0;
}

void KeyedRowModel::eraseReadRow(int) const {}

void KeyedRowModel::removeListedRow(int row) {
    if (row < 0 || row >= int(m_keys.size()))
        return;
    beginRemoveRows({}, row, row);
    m_keys.erase(m_keys.begin() + row);
    if (m_removal == Removal::ReadAgain) {
        forgetBlock();
    } else if (m_blockFirst >= 0 && row < m_blockFirst) {
        // A row removed above the block moves the block's start up by one, and its read rows stay
        // valid.
        --m_blockFirst;
    } else if (m_blockFirst >= 0 && row < m_blockFirst + m_blockRows) {
        // A row inside the block is erased from the read rows at its offset in the block, which
        // then shrinks by one.
        eraseReadRow(row - m_blockFirst);
        --m_blockRows;
    }
    endRemoveRows();
}

bool KeyedRowModel::readBlock(int first) const {
    // The last block may be short: with 130 keys, first 128 gives count 2.
    const int count = std::min(BlockRows, int(m_keys.size()) - first);
    const bool read = readRows(m_keys.data() + first, count);
    if (read || m_unreadable == Unreadable::ShowEmpty || m_unreadable == Unreadable::EmptyList) {
        m_blockFirst = first;
        m_blockRows = count;
    } else {
        // On failure, ReadAgain and EmptyListUnread keep no block, so text() finds none for the
        // row.
        forgetBlock();
    }
    return read;
}

void KeyedRowModel::emptyOnceThePaintIsOver() const {
    if (m_dropping)
        return;
    m_dropping = true;
    // Reads come through const data(), so the reset is queued to run after the paint instead of
    // during it.
    auto* self = const_cast<KeyedRowModel*>(this);
    QMetaObject::invokeMethod(
        self,
        [self] {
            self->clear();
            self->m_dropping = false;
            Q_EMIT self->readFailed();
        },
        Qt::QueuedConnection);
}

QString KeyedRowModel::text(int row, int column) const {
    if (row < 0 || row >= int(m_keys.size()) || column < 0 || column >= m_columns)
        return QString();
    if (m_blockFirst < 0 || row < m_blockFirst || row >= m_blockFirst + m_blockRows) {
        if (m_dropping && m_unreadable == Unreadable::EmptyListUnread)
            return QString();
        const bool emptying =
            m_unreadable == Unreadable::EmptyList || m_unreadable == Unreadable::EmptyListUnread;
        // Blocks start at multiples of BlockRows: row 70 reads the block from row 64.
        if (!readBlock(row - row % BlockRows) && emptying)
            emptyOnceThePaintIsOver();
        if (m_blockFirst < 0)
            return QString(); // forgotten: nothing to show
    }
    return readText(row - m_blockFirst, column);
}

int KeyedRowModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_keys.size());
}

int KeyedRowModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_columns;
}

QVariant KeyedRowModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid())
        return QVariant();
    return text(index.row(), index.column());
}
