#include "members/birthdaylistmodel.h"

#include "platform/statement.h"

#include <QBrush>

#include <algorithm>

namespace {
// Rows read together: a screenful and more, in one short run of lookups.
constexpr int kBlockRows = 64;
const QString kTable = QStringLiteral("huiyuanxinxi");
} // namespace

std::optional<std::vector<qint64>> birthdayListKeys(SqlConnection& db, const QStringList& birthdays) {
    QStringList conditions;
    QVariantList params;
    for (const QString& birthday : birthdays) {
        conditions << QStringLiteral("生日 = ?");
        params << birthday;
    }
    return db.rowKeys(kTable, conditions.join(QStringLiteral(" or ")), params);
}

BirthdayListModel::BirthdayListModel(ConnectionSource source, QObject* parent)
    : QAbstractTableModel(parent), m_source(std::move(source)) {}

void BirthdayListModel::replaceRows(std::vector<qint64> keys, const QColor& textColour) {
    beginResetModel();
    m_keys = std::move(keys);
    m_colour = textColour;
    m_block.clear();
    m_block.shrink_to_fit();
    m_blockFirst = -1;
    endResetModel();
}

void BirthdayListModel::clear() {
    replaceRows({}, m_colour);
}

void BirthdayListModel::readBlock(int first) const {
    m_blockFirst = first;
    const int end = std::min(first + kBlockRows, int(m_keys.size()));
    m_block.assign(size_t(end - first) * Columns, QString());
    const std::shared_ptr<SqlConnection> db = m_source ? m_source() : nullptr;
    if (!db)
        return;
    Statement stmt(*db, QStringLiteral("SELECT 卡号, 姓名, 生日, 联系方式 FROM ") + kTable +
                            QStringLiteral(" WHERE rowid = ?"));
    bool unreadable = !stmt.valid();
    if (stmt.valid()) {
        // One read transaction for the block instead of one per lookup.
        DbTransaction reading(db);
        for (int r = first; r < end && !unreadable; ++r) {
            stmt.bind(1, m_keys[size_t(r)]);
            if (stmt.step()) {
                for (int c = 0; c < Columns; ++c)
                    m_block[size_t(r - first) * Columns + size_t(c)] = stmt.text(c);
            }
            // No row: removed since the listing, shown empty.
            unreadable = stmt.failed();
            stmt.reset();
        }
        reading.commit();
    }
    if (unreadable)
        dropUnreadableRows();
}

// Blank rows of a damaged file are no members: the list is emptied, and
// says why, once the paint that is reading it is over.
void BirthdayListModel::dropUnreadableRows() const {
    if (m_dropping)
        return;
    m_dropping = true;
    auto* self = const_cast<BirthdayListModel*>(this);
    QMetaObject::invokeMethod(
        self,
        [self] {
            self->clear();
            self->m_dropping = false;
            Q_EMIT self->readFailed();
        },
        Qt::QueuedConnection);
}

QString BirthdayListModel::text(int row, int column) const {
    if (row < 0 || row >= int(m_keys.size()) || column < 0 || column >= Columns)
        return QString();
    if (m_blockFirst < 0 || row < m_blockFirst || row >= m_blockFirst + int(m_block.size() / Columns))
        readBlock(row - row % kBlockRows);
    return m_block[size_t(row - m_blockFirst) * Columns + size_t(column)];
}

int BirthdayListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_keys.size());
}

int BirthdayListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Columns;
}

QVariant BirthdayListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return QVariant();
    if (role == Qt::DisplayRole)
        return text(index.row(), index.column());
    if (role == Qt::ForegroundRole)
        return QBrush(m_colour);
    return QVariant();
}

QVariant BirthdayListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    static const QString headers[Columns] = {QStringLiteral("会员卡号"), QStringLiteral("会员姓名"),
                                             QStringLiteral("生日日期"), QStringLiteral("会员电话")};
    return section >= 0 && section < Columns ? QVariant(headers[section]) : QVariant();
}
