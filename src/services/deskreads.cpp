#include "services/deskreads.h"

#include "platform/database.h"
#include "services/frontdesk.h"
#include "services/membertable.h"

#include <algorithm>

QStringList cardTypeNames(SqlConnection& db) {
    QStringList names;
    db.forEach(QStringLiteral("select 卡类型 from kaleixing order by 卡类型 COLLATE PINYIN"), {},
               [&names](const SqlConnection::Row& r) { names << r.text(0); });
    return names;
}

std::optional<QStringList> operatorNames(SqlConnection& db) {
    QStringList names;
    if (!db.forEach(QStringLiteral("select 用户名 from yonghu order by rowid"), {},
                    [&names](const SqlConnection::Row& r) { names << r.text(0); }))
        return std::nullopt;
    return names;
}

std::optional<QStringList> operatorNames(FrontDesk& desk) {
    DatabaseHandle* handle = desk.openedHandle();
    if (!handle)
        return std::nullopt;
    return operatorNames(*handle->connection());
}

std::optional<std::vector<qint64>> dayConsumerKeys(SqlConnection& db, const QDate& day) {
    std::optional<std::vector<qint64>> keys =
        db.rowKeys(MemberTable::name, MemberColumn::lastUse + QStringLiteral(" = ?"), {dayValue(day)});
    if (keys)
        std::reverse(keys->begin(), keys->end());
    return keys;
}

std::optional<DayConsumers> dayConsumers(FrontDesk& desk, const QDate& day) {
    DatabaseHandle* handle = desk.openedHandle();
    if (!handle)
        return std::nullopt;
    std::shared_ptr<SqlConnection> db = handle->connection();
    std::optional<std::vector<qint64>> keys = dayConsumerKeys(*db, day);
    if (!keys)
        return std::nullopt;
    return DayConsumers{std::move(*keys), std::move(db)};
}
