#include "app/todaysconsumersmodel.h"

#include <algorithm>

void TodaysConsumersModel::readBlock(int first) const {
    m_block = MemberRows();
    m_blockFirst = first;
    const int count = std::min(kBlockRows, int(m_keys.size()) - first);
    if (readMemberRows(m_db.lock(),
                       QStringLiteral("SELECT 姓名, 卡号, 卡类型 FROM huiyuanxinxi WHERE rowid = ?"),
                       m_keys.data() + first, count, m_block) ||
        m_dropping)
        return;
    // Blank rows of a damaged file are no consumers: the list empties
    // and says why once the paint that is reading it is over.
    m_dropping = true;
    auto* self = const_cast<TodaysConsumersModel*>(this);
    QMetaObject::invokeMethod(
        self,
        [self] {
            self->replaceRows({});
            self->m_dropping = false;
            self->m_unreadable();
        },
        Qt::QueuedConnection);
}
