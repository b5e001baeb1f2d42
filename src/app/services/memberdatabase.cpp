/*
 * Opens the member database at its fixed path with the installation's password, either through a
 * DatabaseHandle or through a Connection. Both paths need a complete installation configuration. A
 * file is kept only when it holds every expected table; otherwise it is closed again and the call
 * returns false.
 */
#include "app/services/memberdatabase.h"

#include "app/services/installation.h"

namespace {

// A file is this program's database only when every table of it is there:
// an empty or foreign file opens as a database of its own and would show
// as an empty shop.
bool holdsMemberTables(SqlConnection& db) {
    static const QVariantList tables = {
        QStringLiteral("huiyuanxinxi"),     QStringLiteral("guashihuiyuan"), QStringLiteral("xiaofeijilu"),
        QStringLiteral("duihuanjilu"),      QStringLiteral("chongzhijilu"),  QStringLiteral("caozuojilu"),
        QStringLiteral("yonghu"),           QStringLiteral("shangpinjilu"),  QStringLiteral("lipinjilu"),
        QStringLiteral("zhekou"),           QStringLiteral("kaleixing"),     QStringLiteral("duanxinmoban"),
        QStringLiteral("gonghuoshangjilu"), QStringLiteral("jinhuojilu"),    QStringLiteral("tuihuojilu"),
    };
    QStringList marks;
    // One placeholder per name, so the names are bound as values: fifteen names give IN (?,?,…,?)
    // with fifteen marks.
    for (qsizetype i = 0; i < tables.size(); ++i)
        marks << QStringLiteral("?");
    const QVariant found =
        db.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name IN (") +
                      marks.join(QLatin1Char(',')) + QLatin1Char(')'),
                  tables);
    // Table names are unique in sqlite_master, so the count equals the list's size only when every
    // name is present; an invalid result from a failed query counts as missing.
    return found.isValid() && found.toInt() == tables.size();
}

} // namespace

QString memberDatabaseFile() {
    return programPath(QStringLiteral("dasj/fjsj.mdb"));
}

bool openMemberDatabase(DatabaseHandle& handle) {
    const InstallationConfig& config = installation();
    if (!config.isComplete() || !handle.open(memberDatabaseFile(), config.databasePassword))
        return false;
    if (!holdsMemberTables(*handle.connection())) {
        handle.close();
        return false;
    }
    return true;
}

bool connectMemberDatabase(Connection& connection) {
    const InstallationConfig& config = installation();
    if (!config.isComplete() || !connection.connect(memberDatabaseFile(), config.databasePassword))
        return false;
    if (!holdsMemberTables(*connection.connection())) {
        connection.disconnect();
        return false;
    }
    return true;
}
