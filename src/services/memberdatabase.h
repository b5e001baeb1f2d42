#pragma once
// Opening the member database with this installation's key.
#include "platform/database.h"

QString memberDatabaseFile(); // <program directory>/dasj/fjsj.mdb
// The handle's open: a handle open on the file stays as it is, else it is
// opened anew. False, and no handle, when the file does not open as the
// member database (a handle is left as it was while the installation is
// incomplete).
bool openMemberDatabase(std::shared_ptr<SqlConnection>& handle);
// The connection's: it joins the open connection of the file or opens one;
// false, and no connection, as above.
bool connectMemberDatabase(std::shared_ptr<SqlConnection>& connection);
// A file that can stand in for the database: it opens with the key, holds
// every table and passes SQLite's integrity check.
bool isMemberDatabaseFile(const QString& file);
