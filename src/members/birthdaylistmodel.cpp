#include "members/birthdaylistmodel.h"

#include "platform/statement.h"
#include "services/membertable.h"

#include <QBrush>

std::optional<std::vector<qint64>> birthdayListKeys(SqlConnection& db, const QStringList& birthdays) {
    QStringList conditions;
    QVariantList params;
    for (const QString& birthday : birthdays) {
        conditions << MemberColumn::birthday + QStringLiteral(" = ?");
        params << birthday;
    }
    return db.rowKeys(MemberTable::name, conditions.join(QStringLiteral(" or ")), params);
}

BirthdayListModel::BirthdayListModel(ConnectionSource source, QObject* parent)
    : KeyedRowModel(Columns, Unreadable::EmptyList, parent), m_source(std::move(source)) {}

void BirthdayListModel::replaceRows(std::vector<qint64> keys, const QColor& textColour) {
    beginResetModel();
    setKeys(std::move(keys));
    m_colour = textColour;
    endResetModel();
}

void BirthdayListModel::forgetReadRows() const {
    m_block.clear();
    m_block.shrink_to_fit();
}

bool BirthdayListModel::readRows(const qint64* keys, int count) const {
    m_block.assign(size_t(count) * Columns, QString());
    const std::shared_ptr<SqlConnection> db = m_source ? m_source() : nullptr;
    if (!db)
        return true;
    Statement stmt(*db, QStringLiteral("SELECT %1, %2, %3, %4 FROM %5 WHERE rowid = ?")
                            .arg(MemberColumn::cardNumber, MemberColumn::name, MemberColumn::birthday,
                                 MemberColumn::phone, MemberTable::name));
    bool unreadable = !stmt.valid();
    if (stmt.valid()) {
        // One read transaction for the block instead of one per lookup.
        DbTransaction reading(db);
        for (int r = 0; r < count && !unreadable; ++r) {
            stmt.bind(1, keys[r]);
            if (stmt.step()) {
                for (int c = 0; c < Columns; ++c)
                    m_block[size_t(r) * Columns + size_t(c)] = stmt.text(c);
            }
            // No row: removed since the listing, shown empty.
            unreadable = stmt.failed();
            stmt.reset();
        }
        reading.commit();
    }
    return !unreadable;
}

QString BirthdayListModel::readText(int index, int column) const {
    return m_block[size_t(index) * Columns + size_t(column)];
}

QVariant BirthdayListModel::data(const QModelIndex& index, int role) const {
    if (role == Qt::ForegroundRole && index.isValid())
        return QBrush(m_colour);
    return KeyedRowModel::data(index, role);
}

QVariant BirthdayListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return KeyedRowModel::headerData(section, orientation, role);
    static const QString headers[Columns] = {QStringLiteral("会员卡号"), QStringLiteral("会员姓名"),
                                             QStringLiteral("生日日期"), QStringLiteral("会员电话")};
    return section >= 0 && section < Columns ? QVariant(headers[section]) : QVariant();
}
