#include "services/memberdatabase.h"

#include "services/installation.h"
#include "services/membertable.h"
#include "services/recordtables.h"

namespace {

// A file is this program's database only when every table of it is there:
// an empty or foreign file opens as a database of its own and would show
// as an empty shop.
bool holdsMemberTables(SqlConnection& db) {
    static const QVariantList tables = {
        MemberTable::name,
        QStringLiteral("guashihuiyuan"),
        recordTable(RecordTable::Consumption).tableName(),
        recordTable(RecordTable::Exchange).tableName(),
        recordTable(RecordTable::Recharge).tableName(),
        QStringLiteral("caozuojilu"),
        QStringLiteral("yonghu"),
        QStringLiteral("shangpinjilu"),
        QStringLiteral("lipinjilu"),
        QStringLiteral("zhekou"),
        QStringLiteral("kaleixing"),
        QStringLiteral("duanxinmoban"),
        QStringLiteral("gonghuoshangjilu"),
        QStringLiteral("jinhuojilu"),
        QStringLiteral("tuihuojilu"),
    };
    QStringList marks;
    for (qsizetype i = 0; i < tables.size(); ++i)
        marks << QStringLiteral("?");
    const QVariant found =
        db.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name IN (") +
                      marks.join(QLatin1Char(',')) + QLatin1Char(')'),
                  tables);
    return found.isValid() && found.toInt() == tables.size();
}

// The tables are looked for once per connection: the windows open the
// database again before most actions, and joining the open connection must
// stay free.
bool isMemberDatabase(const std::shared_ptr<SqlConnection>& db) {
    static std::weak_ptr<SqlConnection> checked;
    if (!db)
        return false;
    if (checked.lock() == db)
        return true;
    if (!holdsMemberTables(*db))
        return false;
    checked = db;
    return true;
}

template <class Access, class Open, class Close> bool openChecked(Access& access, Open open, Close close) {
    const InstallationConfig& config = installation();
    if (!config.isComplete() || !(access.*open)(memberDatabaseFile(), config.databasePassword))
        return false;
    if (!isMemberDatabase(access.connection())) {
        (access.*close)();
        return false;
    }
    return true;
}

} // namespace

QString memberDatabaseFile() {
    return programPath(QStringLiteral("dasj/fjsj.mdb"));
}

bool openMemberDatabase(DatabaseHandle& handle) {
    return openChecked(handle, &DatabaseHandle::open, &DatabaseHandle::close);
}

bool connectMemberDatabase(Connection& connection) {
    return openChecked(connection, &Connection::connect, &Connection::disconnect);
}

bool isMemberDatabaseFile(const QString& file) {
    const InstallationConfig& config = installation();
    if (!config.isComplete())
        return false;
    const std::shared_ptr<SqlConnection> db = SqlConnection::open(file, config.databasePassword);
    // The full check: the quick one takes a file whose indexes miss rows of
    // their tables, and card-number lookups would then miss members.
    return db && holdsMemberTables(*db) &&
           db->scalar(QStringLiteral("PRAGMA integrity_check")).toString() == QStringLiteral("ok");
}
