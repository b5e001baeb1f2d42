#pragma once
// Opening the member database with this installation's key.
#include "platform/database.h"

QString memberDatabaseFile(); // <program directory>/dasj/fjsj.mdb
bool openMemberDatabase(DatabaseHandle& handle);
bool connectMemberDatabase(Connection& connection);
