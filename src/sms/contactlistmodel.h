#pragma once
// The rows of the SMS platform's contact list: name and phone. The list can
// show every member, so a listing holds only the members' row keys,
// ascending; the texts are read for the rows that are painted or read, a
// block of neighbouring rows at a time.
#include "platform/ui/keyedrowmodel.h"
#include "sms/smsstore.h"

#include <vector>

class ContactListModel final : public KeyedRowModel {
    Q_OBJECT
public:
    enum Column { Name = 0, Phone = 1 };

    explicit ContactListModel(QObject* parent = nullptr);

    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    // A block that cannot be read is shown empty; the next paint reads again.
    bool readRows(const qint64* keys, int count) const override;
    QString readText(int index, int column) const override;
    void forgetReadRows() const override { m_block = QList<ContactRow>(); }

    // The texts of the block of rows read last.
    mutable QList<ContactRow> m_block;
};
