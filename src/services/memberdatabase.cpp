#include "services/memberdatabase.h"

#include "services/cardtypelist.h"
#include "services/installation.h"
#include "services/ledgertables.h"
#include "services/lostcardtable.h"
#include "services/membertable.h"
#include "services/membertotals.h"
#include "services/operationlogtable.h"
#include "services/recordtables.h"

#include <QFileInfo>

namespace {

// A file is this program's database only when every table of it is there:
// an empty or foreign file opens as a database of its own and would show
// as an empty shop.
bool holdsMemberTables(SqlConnection& db) {
    static const QVariantList tables = {
        MemberTable::name,
        LostCardTable::name,
        recordTable(RecordTable::Consumption).tableName(),
        recordTable(RecordTable::Exchange).tableName(),
        recordTable(RecordTable::Recharge).tableName(),
        OperationLogTable::name,
        QStringLiteral("yonghu"),
        QStringLiteral("shangpinjilu"),
        QStringLiteral("lipinjilu"),
        QStringLiteral("zhekou"),
        CardTypeTable::name,
        QStringLiteral("duanxinmoban"),
        SupplierTable::name,
        PurchaseTable::name,
        ReturnTable::name,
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
    // A database of an older build gets its member totals here; without
    // them (a read-only file) the totals are added up from the members.
    keepMemberTotals(db);
    checked = db;
    // And the card types it lacks; a file that cannot take them opens all
    // the same.
    keepCardTypeList(db);
    return true;
}

bool openHandle(std::shared_ptr<SqlConnection>& handle, const QString& file, const QString& key) {
    if (handle && QFileInfo(file).canonicalFilePath() == handle->file())
        return true;
    handle = SqlConnection::open(file, key);
    return bool(handle);
}

bool joinConnection(std::shared_ptr<SqlConnection>& connection, const QString& file, const QString& key) {
    connection = SqlConnection::open(file, key);
    return bool(connection);
}

using Open = bool (*)(std::shared_ptr<SqlConnection>&, const QString& file, const QString& key);

bool openChecked(std::shared_ptr<SqlConnection>& access, Open open) {
    const InstallationConfig& config = installation();
    if (!config.isComplete() || !open(access, memberDatabaseFile(), config.databasePassword))
        return false;
    if (!isMemberDatabase(access)) {
        access.reset();
        return false;
    }
    return true;
}

} // namespace

QString memberDatabaseFile() {
    return programPath(QStringLiteral("dasj/fjsj.mdb"));
}

bool openMemberDatabase(std::shared_ptr<SqlConnection>& handle) {
    return openChecked(handle, &openHandle);
}

bool connectMemberDatabase(std::shared_ptr<SqlConnection>& connection) {
    return openChecked(connection, &joinConnection);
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
