#include "app/todaysconsumersmodel.h"

#include "services/membertable.h"

bool TodaysConsumersModel::readRows(const qint64* keys, int count) const {
    static const QString select =
        QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE rowid = ?")
            .arg(MemberColumn::name, MemberColumn::cardNumber, MemberColumn::cardType, MemberTable::name);
    m_block = MemberRows();
    return readMemberRows(m_db.lock(), select, keys, count, m_block);
}
