/*
 * Checks operator passwords against the hashes in table yonghu. operatorPasswordHash finds the
 * stored hash by exact name, and checkOperatorPassword hands it and the typed text to
 * verifyPassword. The administrator and current-operator checks call checkOperatorPassword with a
 * fixed name, or with the front desk's connection and operator.
 */
#include "services/operators.h"

#include "platform/database.h"
#include "platform/passwordhash.h"
#include "services/frontdesk.h"

QString operatorPasswordHash(SqlConnection& db, const QString& userName) {
    // Names compare exactly here: the table's own comparison ignores case.
    QString hash;
    db.forEach(QStringLiteral("select 用户名, 密码 from yonghu where 用户名 = ? order by rowid"), {userName},
               [&](const SqlConnection::Row& r) {
                   // The query may return rows that differ from userName only in letter case. The
                   // first exact match in rowid order wins, and with no match the empty hash goes
                   // to verifyPassword.
                   if (hash.isEmpty() && r.text(0) == userName)
                       hash = r.text(1);
               });
    return hash;
}

bool checkOperatorPassword(SqlConnection& db, const QString& userName, const QString& typed) {
    return verifyPassword(typed, operatorPasswordHash(db, userName));
}

bool checkAdminPassword(SqlConnection& db, const QString& typed) {
    return checkOperatorPassword(db, QStringLiteral("超级管理员"), typed);
}

bool checkCurrentOperatorPassword(const QString& typed) {
    const FrontDesk* desk = frontDesk();
    const std::shared_ptr<SqlConnection> db = desk ? desk->connection() : nullptr;
    return db && checkOperatorPassword(*db, desk->currentOperator(), typed);
}

bool checkAdminPassword(const QString& typed) {
    const std::shared_ptr<SqlConnection> db = deskConnection();
    return db && checkAdminPassword(*db, typed);
}
