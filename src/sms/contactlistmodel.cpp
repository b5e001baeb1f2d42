/*
 * Supplies the two text columns of the contact list to KeyedRowModel, which passes in the keys of
 * a block of rows and then asks for cell texts by position within that block.
 */
#include "sms/contactlistmodel.h"

ContactListModel::ContactListModel(QObject* parent) : KeyedRowModel(2, Unreadable::ReadAgain, parent) {}

bool ContactListModel::readRows(const qint64* keys, int count) const {
    std::optional<QList<ContactRow>> rows = contactRows(keys, count);
    if (!rows)
        return false;
    // The new block replaces the old one whole, so indexes count only within the rows of this
    // read.
    m_block = std::move(*rows);
    return true;
}

QString ContactListModel::readText(int index, int column) const {
    const ContactRow& cells = m_block[index];
    // Any column other than Name gets the phone.
    return column == Name ? cells.name : cells.phone;
}

QVariant ContactListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return KeyedRowModel::headerData(section, orientation, role);
    switch (section) {
    case Name:
        return QStringLiteral("姓名");
    case Phone:
        return QStringLiteral("联系方式");
    default:
        return QVariant();
    }
}
