#pragma once
// Operator accounts of table yonghu; passwords are stored hashed and checked
// exactly (letter case counts, nothing trimmed).
#include <QString>

class SqlConnection;

// Stored hash of the named operator, empty when there is none.
QString operatorPasswordHash(SqlConnection& db, const QString& userName);
bool checkOperatorPassword(SqlConnection& db, const QString& userName, const QString& typed);
// The gate of the administrator windows: the password of 超级管理员.
bool checkAdminPassword(SqlConnection& db, const QString& typed);
// The same two on the front desk's connection, the first for its current
// operator; false while it is not connected.
bool checkCurrentOperatorPassword(const QString& typed);
bool checkAdminPassword(const QString& typed);
