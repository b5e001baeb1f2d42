#include "app/memberlistmodel.h"

#include <sqlite3.h>

#include <algorithm>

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

void MemberRows::append(QByteArrayView name, QByteArrayView cardNumber, QByteArrayView phone) {
    appendCell(name.data(), name.size());
    appendCell(cardNumber.data(), cardNumber.size());
    appendCell(phone.data(), phone.size());
}

void MemberRows::appendQueryRow(const SqlConnection::Row& row) {
    // The bytes are copied straight from the statement: no QString per cell.
    const int columns = sqlite3_column_count(row.stmt);
    for (int c = 0; c < Columns; ++c) {
        if (c >= columns) {
            appendCell(nullptr, 0);
            continue;
        }
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(row.stmt, c));
        appendCell(p, p ? sqlite3_column_bytes(row.stmt, c) : 0);
    }
}

QString MemberRows::text(int row, int column) const {
    if (row < 0 || row >= count() || column < 0 || column >= Columns)
        return QString();
    const size_t cell = size_t(row) * Columns + size_t(column);
    const quint32 begin = cell == 0 ? 0 : m_ends[cell - 1];
    return QString::fromUtf8(m_text.constData() + begin, qsizetype(m_ends[cell] - begin));
}

MemberRows readMemberRows(SqlConnection& db, const QString& columns, const QString& where,
                          const QVariantList& params) {
    MemberRows rows;
    QString sql = QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM huiyuanxinxi");
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    else
        rows.reserve(db.scalar(QStringLiteral("SELECT count(*) FROM huiyuanxinxi")).toInt());
    sql += QStringLiteral(" ORDER BY rowid");
    db.forEach(sql, params, [&rows](const SqlConnection::Row& r) { rows.appendQueryRow(r); });
    return rows;
}

namespace {

// Above this many matches one pass over the table beats fetching them one by one.
constexpr size_t kFetchByKeyLimit = 4000;

// The row keys of the matches, from the column's index alone (a fraction of
// the table's size); false once there are more than the limit.
bool matchingKeys(SqlConnection& db, const QString& column, const QString& pattern,
                  std::vector<qint64>& keys) {
    sqlite3_stmt* stmt = db.prepare(QStringLiteral("SELECT rowid FROM huiyuanxinxi WHERE ") + column +
                                        QStringLiteral(" LIKE ? ESCAPE '\\'"),
                                    {pattern});
    if (!stmt)
        return false;
    bool few = true;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        if (keys.size() == kFetchByKeyLimit) {
            few = false;
            break;
        }
        keys.push_back(sqlite3_column_int64(stmt, 0));
    }
    sqlite3_finalize(stmt);
    return few;
}

} // namespace

MemberRows searchMemberRows(const std::shared_ptr<SqlConnection>& db, const QString& column,
                            const QString& text) {
    static const QString columns = QStringLiteral("姓名, 卡号, 联系方式");
    if (text.isEmpty())
        return readMemberRows(*db, columns);
    const QString pattern = likeContains(text);
    // A search that narrows the list (every keystroke after the first few)
    // reads only its own rows.
    std::vector<qint64> keys;
    if (!matchingKeys(*db, column, pattern, keys))
        return readMemberRows(*db, columns, column + QStringLiteral(" LIKE ? ESCAPE '\\'"), {pattern});
    std::sort(keys.begin(), keys.end());
    MemberRows rows;
    rows.reserve(int(keys.size()));
    // One read transaction for all the lookups instead of one each.
    DbTransaction reading(db);
    sqlite3_stmt* stmt = db->prepare(
        QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM huiyuanxinxi WHERE rowid = ?"), {});
    if (!stmt)
        return rows;
    const SqlConnection::Row row{stmt};
    for (const qint64 key : keys) {
        sqlite3_bind_int64(stmt, 1, key);
        if (sqlite3_step(stmt) == SQLITE_ROW)
            rows.appendQueryRow(row);
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    return rows;
}

MemberListModel::MemberListModel(QObject* parent) : QAbstractTableModel(parent) {}

void MemberListModel::replaceRows(MemberRows&& rows) {
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void MemberListModel::clear() {
    replaceRows(MemberRows());
}

int MemberListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_rows.count();
}

int MemberListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : MemberRows::Columns;
}

QVariant MemberListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid())
        return QVariant();
    return m_rows.text(index.row(), index.column());
}

QVariant MemberListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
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
