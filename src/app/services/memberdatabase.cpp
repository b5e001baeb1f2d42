#include "app/services/memberdatabase.h"

#include "app/services/installation.h"

QString memberDatabaseFile() {
    return programPath(QStringLiteral("dasj/fjsj.mdb"));
}

bool openMemberDatabase(DatabaseHandle& handle) {
    return handle.open(memberDatabaseFile(), installation().databasePassword);
}

bool connectMemberDatabase(Connection& connection) {
    return connection.connect(memberDatabaseFile(), installation().databasePassword);
}
