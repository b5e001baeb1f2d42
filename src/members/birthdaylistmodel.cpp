/*
 * Implements KeyedRowModel's read hooks over a flat block of texts and paints every cell in the
 * colour given with the last key list.
 */
#include "members/birthdaylistmodel.h"

#include "members/memberreads.h"

#include <QBrush>

BirthdayListModel::BirthdayListModel(QObject* parent)
    : KeyedRowModel(Columns, Unreadable::EmptyList, parent) {}

void BirthdayListModel::replaceRows(RowKeys keys, const QColor& textColour) {
    beginResetModel();
    setKeys(std::move(keys));
    // The colour is set inside the reset, so views repaint with it.
    m_colour = textColour;
    endResetModel();
}

void BirthdayListModel::forgetReadRows() const {
    m_block.clear();
    // shrink_to_fit hands back the block's memory, not just its contents.
    m_block.shrink_to_fit();
}

bool BirthdayListModel::readRows(const qint64* keys, int count) const {
    return readBirthdayRows(keys, count, m_block);
}

QString BirthdayListModel::readText(int index, int column) const {
    // The block holds Columns texts per row. With four columns, row 2 of the block, column 1, is
    // entry 9.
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
