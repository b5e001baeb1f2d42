#pragma once
// The rows of the SMS platform's contact list: name and phone. The list can
// show every member, so a listing holds only the members' row keys,
// ascending; the texts are read for the rows that are painted or read, a
// block of neighbouring rows at a time.
#include "sms/smsstore.h"

#include <QAbstractTableModel>

#include <vector>

class ContactListModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Name = 0, Phone = 1 };

    explicit ContactListModel(QObject* parent = nullptr);

    // Replaces every row with one model reset.
    void replaceKeys(std::vector<qint64> keys);
    void clear() { replaceKeys({}); }
    const std::vector<qint64>& keys() const { return m_keys; }
    // Takes one row out of the listing.
    void removeListedRow(int row);
    // "" outside the rows and for a member that is gone.
    QString text(int row, int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    bool readBlock(int first) const;
    void dropBlock() const;

    std::vector<qint64> m_keys;
    // The texts of the block of rows read last.
    mutable QList<ContactRow> m_block;
    mutable int m_blockFirst = -1;
};
