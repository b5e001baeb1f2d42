#pragma once
// Opening the member database with this installation's key.
#include "platform/database.h"

QString memberDatabaseFile(); // <program directory>/dasj/fjsj.mdb
bool openMemberDatabase(DatabaseHandle& handle);
bool connectMemberDatabase(Connection& connection);
// A file that can stand in for the database: it opens with the key, holds
// every table and passes SQLite's integrity check.
bool isMemberDatabaseFile(const QString& file);
