/*
 * Implements the member list on top of KeyedRowModel. A listing is a vector of row keys that
 * firstRowStartingWith searches by binary search, so it relies on the keys ascending. The base
 * class asks readRows for a block of keys and then readText for cells of that block, which stay in
 * m_block until forgetReadRows. match sends the view's type-ahead to the member search index
 * instead of reading every row's text.
 */
#include "app/memberlistmodel.h"

#include "services/membersearchindex.h"

#include <algorithm>
#include <limits>

MemberListModel::MemberListModel(FrontDesk& desk, QObject* parent)
    : KeyedRowModel(MemberRows::Columns, Unreadable::EmptyList, parent), m_desk(desk) {}

void MemberListModel::replaceRows(RowKeys keys, bool withPhone) {
    beginResetModel();
    setKeys(std::move(keys));
    // m_withPhone changes inside the reset, so no view reads the new keys under the old phone
    // setting.
    m_withPhone = withPhone;
    endResetModel();
}

void MemberListModel::clear() {
    replaceRows({});
}

void MemberListModel::forgetReadRows() const {
    m_block = MemberRows();
}

bool MemberListModel::readRows(const qint64* keys, int count) const {
    // The old block is dropped first, so a failed read leaves no texts from an earlier block
    // behind.
    m_block = MemberRows();
    return readListedMembers(m_desk, m_withPhone, keys, count, m_block);
}

QString MemberListModel::readText(int index, int column) const {
    return m_block.text(index, column);
}

QModelIndexList MemberListModel::match(const QModelIndex& start, int role, const QVariant& value, int hits,
                                       Qt::MatchFlags flags) const {
    // Only a single-hit, starts-with, non-recursive display search that begins at a cell of this
    // model takes the index path; every other search goes to the base class, which reads the rows.
    const bool typeAhead = role == Qt::DisplayRole && hits == 1 && value.typeId() == QMetaType::QString &&
                           (flags & Qt::MatchTypeMask) == Qt::MatchStartsWith &&
                           !(flags & Qt::MatchRecursive) && start.isValid() && start.model() == this;
    if (!typeAhead)
        return KeyedRowModel::match(start, role, value, hits, flags);
    const int row = firstRowStartingWith(start.column(), value.toString(), start.row(), flags & Qt::MatchWrap,
                                         flags & Qt::MatchCaseSensitive);
    if (row < 0)
        return {};
    return {index(row, start.column())};
}

int MemberListModel::firstRowStartingWith(int column, const QString& text, int from, bool wrap,
                                          bool caseSensitive) const {
    const RowKeys& listedKeys = keys();
    if (listedKeys.empty() || from < 0 || from >= int(listedKeys.size()) || column < 0 ||
        column >= MemberRows::Columns)
        return -1;
    if (text.isEmpty())
        return from; // every cell starts with it
    // In a listing without phones every phone cell is empty, so no non-empty text can start one.
    if (column == Phone && !m_withPhone)
        return -1;
    MemberSearchIndex* index = memberSearchIndex(m_desk);
    if (!index)
        return -1;
    static_assert(int(MemberSearchIndex::Name) == Name && int(MemberSearchIndex::CardNumber) == CardNumber &&
                  int(MemberSearchIndex::Phone) == Phone);
    const auto indexed = MemberSearchIndex::Column(column);
    int found = -1;
    // Accepts a key only when it is in this listing, found by binary search, and records the key's
    // row.
    const auto listed = [&listedKeys, &found](qint64 key) {
        const auto it = std::lower_bound(listedKeys.begin(), listedKeys.end(), key);
        if (it == listedKeys.end() || *it != key)
            return false; // not in this listing
        found = int(it - listedKeys.begin());
        return true;
    };
    const qint64 fromKey = listedKeys[size_t(from)];
    bool ok = true;
    // The first pass covers keys from the start row's key upward; with wrap and no hit, the second
    // covers keys below it. Example: for listed keys 5, 9 and 12 with from at row 1, the first
    // pass searches keys 9 and up, then the second searches keys below 9.
    index->firstKeyStartingWith(indexed, text, caseSensitive, fromKey, std::numeric_limits<qint64>::max(),
                                listed, &ok);
    if (found < 0 && ok && wrap)
        index->firstKeyStartingWith(indexed, text, caseSensitive, std::numeric_limits<qint64>::min(), fromKey,
                                    listed, &ok);
    return found;
}

QVariant MemberListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return KeyedRowModel::headerData(section, orientation, role);
    switch (section) {
    case Name:
        return QStringLiteral("姓名");
    case CardNumber:
        return QStringLiteral("卡号");
    case Phone:
        return QStringLiteral("联系电话");
    default:
        return QVariant();
    }
}
