#include "app/todaysconsumersmodel.h"

bool TodaysConsumersModel::readRows(const qint64* keys, int count) const {
    m_block = MemberRows();
    return readMemberRows(m_db.lock(),
                          QStringLiteral("SELECT 姓名, 卡号, 卡类型 FROM huiyuanxinxi WHERE rowid = ?"), keys,
                          count, m_block);
}
