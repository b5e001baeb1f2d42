#include "app/memberlistmodel.h"

#include "platform/statement.h"
#include "services/membersearchindex.h"
#include "services/membertable.h"

#include <algorithm>
#include <limits>
#include <optional>

void MemberRows::reserve(int rows) {
    m_ends.reserve(size_t(rows) * Columns);
    // About 32 bytes of text per member (name, card number, phone).
    m_text.reserve(qsizetype(rows) * 32);
}

void MemberRows::appendCell(const char* data, qsizetype size) {
    if (size > 0)
        m_text.append(data, size);
    m_ends.push_back(quint32(m_text.size()));
}

void MemberRows::appendQueryRow(const StatementRow& row) {
    // The bytes are copied straight from the statement: no QString per cell.
    const int columns = row.columnCount();
    for (int c = 0; c < Columns; ++c) {
        if (c >= columns) {
            appendCell(nullptr, 0);
            continue;
        }
        const QByteArrayView cell = row.utf8(c);
        appendCell(cell.data(), cell.size());
    }
}

void MemberRows::appendEmptyRow() {
    for (int c = 0; c < Columns; ++c)
        appendCell(nullptr, 0);
}

QString MemberRows::text(int row, int column) const {
    if (row < 0 || row >= count() || column < 0 || column >= Columns)
        return QString();
    const size_t cell = size_t(row) * Columns + size_t(column);
    const quint32 begin = cell == 0 ? 0 : m_ends[cell - 1];
    return QString::fromUtf8(m_text.constData() + begin, qsizetype(m_ends[cell] - begin));
}

std::vector<qint64> memberKeys(SqlConnection& db, const QString& where, const QVariantList& params,
                               bool* failed) {
    std::optional<std::vector<qint64>> keys = db.rowKeys(MemberTable::name, where, params);
    if (failed)
        *failed = !keys;
    return keys ? std::move(*keys) : std::vector<qint64>();
}

std::vector<qint64> searchMemberKeys(SqlConnection& db, const QString& column, const QString& text,
                                     bool* failed) {
    const std::optional<MemberSearchIndex::Column> indexed = MemberSearchIndex::columnNamed(column);
    if (!indexed) {
        if (text.isEmpty())
            return memberKeys(db, QString(), {}, failed);
        return memberKeys(db, column + QStringLiteral(" LIKE ? ESCAPE '\\'"), {likeContains(text)}, failed);
    }
    std::optional<std::vector<qint64>> keys = MemberSearchIndex::of(db).keysContaining(*indexed, text);
    if (failed)
        *failed = !keys;
    return keys ? std::move(*keys) : std::vector<qint64>();
}

MemberListModel::MemberListModel(ConnectionSource source, QObject* parent)
    : KeyedRowModel(MemberRows::Columns, Unreadable::EmptyList, parent), m_source(std::move(source)) {}

void MemberListModel::replaceRows(std::vector<qint64> keys, bool withPhone) {
    beginResetModel();
    setKeys(std::move(keys));
    m_withPhone = withPhone;
    endResetModel();
}

void MemberListModel::clear() {
    replaceRows({});
}

void MemberListModel::forgetReadRows() const {
    m_block = MemberRows();
}

bool readMemberRows(const std::shared_ptr<SqlConnection>& db, const QString& selectByKey, const qint64* keys,
                    int count, MemberRows& rows) {
    rows.reserve(count);
    Statement stmt = db ? Statement(*db, selectByKey) : Statement();
    // One read transaction for the block instead of one per lookup (each
    // of those takes and drops the file lock and checks the file again).
    std::optional<DbTransaction> reading;
    if (stmt.valid())
        reading.emplace(db);
    bool unreadable = db && !stmt.valid();
    for (int r = 0; r < count; ++r) {
        if (!stmt.valid()) {
            rows.appendEmptyRow();
            continue;
        }
        stmt.bind(1, keys[r]);
        if (stmt.step())
            rows.appendQueryRow(stmt);
        else
            rows.appendEmptyRow(); // removed since the listing, or unreadable
        unreadable = unreadable || stmt.failed();
        stmt.reset();
    }
    stmt.finish();
    if (reading)
        reading->commit();
    return !unreadable;
}

bool MemberListModel::readRows(const qint64* keys, int count) const {
    static const QString withPhone =
        QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE rowid = ?")
            .arg(MemberColumn::name, MemberColumn::cardNumber, MemberColumn::phone, MemberTable::name);
    static const QString withoutPhone =
        QStringLiteral("SELECT %1, %2 FROM %3 WHERE rowid = ?")
            .arg(MemberColumn::name, MemberColumn::cardNumber, MemberTable::name);
    m_block = MemberRows();
    return readMemberRows(m_source ? m_source() : nullptr, m_withPhone ? withPhone : withoutPhone, keys,
                          count, m_block);
}

QString MemberListModel::readText(int index, int column) const {
    return m_block.text(index, column);
}

QModelIndexList MemberListModel::match(const QModelIndex& start, int role, const QVariant& value, int hits,
                                       Qt::MatchFlags flags) const {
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
    const std::vector<qint64>& listedKeys = keys();
    if (listedKeys.empty() || from < 0 || from >= int(listedKeys.size()) || column < 0 ||
        column >= MemberRows::Columns)
        return -1;
    if (text.isEmpty())
        return from; // every cell starts with it
    if (column == Phone && !m_withPhone)
        return -1;
    const std::shared_ptr<SqlConnection> db = m_source ? m_source() : nullptr;
    if (!db)
        return -1;
    static_assert(int(MemberSearchIndex::Name) == Name && int(MemberSearchIndex::CardNumber) == CardNumber &&
                  int(MemberSearchIndex::Phone) == Phone);
    const auto indexed = MemberSearchIndex::Column(column);
    int found = -1;
    const auto listed = [&listedKeys, &found](qint64 key) {
        const auto it = std::lower_bound(listedKeys.begin(), listedKeys.end(), key);
        if (it == listedKeys.end() || *it != key)
            return false; // not in this listing
        found = int(it - listedKeys.begin());
        return true;
    };
    MemberSearchIndex& index = MemberSearchIndex::of(*db);
    const qint64 fromKey = listedKeys[size_t(from)];
    bool ok = true;
    index.firstKeyStartingWith(indexed, text, caseSensitive, fromKey, std::numeric_limits<qint64>::max(),
                               listed, &ok);
    if (found < 0 && ok && wrap)
        index.firstKeyStartingWith(indexed, text, caseSensitive, std::numeric_limits<qint64>::min(), fromKey,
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
