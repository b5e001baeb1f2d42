/*
 * Reads one block of member rows for the requested keys from the rows listed with the model.
 */
#include "app/todaysconsumersmodel.h"

bool TodaysConsumersModel::readRows(const qint64* keys, int count) const {
    m_block = MemberRows();
    return m_rows.read(keys, count, m_block);
}
