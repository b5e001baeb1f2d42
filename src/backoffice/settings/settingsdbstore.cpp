// The settings pages' reads and writes of the member database, each through
// the front desk's handle opened as it is needed.
#include "backoffice/settings/settingsdbstore.h"

#include "platform/database.h"
#include "platform/listedrows.h"
#include "platform/numbertext.h"
#include "platform/passwordhash.h"
#include "services/frontdesk.h"
#include "services/membertable.h"
#include "services/membertotals.h"
#include "services/operators.h"

namespace {

const QString operatorName = QStringLiteral("用户名");
const QString operatorPassword = QStringLiteral("密码");

} // namespace

std::unique_ptr<CatalogueEditor> discountCatalogue(QComboBox* list) {
    return std::make_unique<CatalogueEditor>(
        list, CatalogueSpec{QStringLiteral("zhekou"), QStringLiteral("会员折扣"), QStringLiteral("会员折扣"),
                            [](const QVariant& v) { return numberText(v.toDouble()); }});
}

std::unique_ptr<CatalogueEditor> operatorCatalogue(QComboBox* list) {
    return std::make_unique<CatalogueEditor>(
        list, CatalogueSpec{QStringLiteral("yonghu"), operatorName, QStringLiteral("rowid"), {}});
}

bool addOperatorAccount(CatalogueTable& operators, const QString& name, const QString& password) {
    return operators.add({name, hashPassword(password)}, {operatorName, operatorPassword});
}

bool changeOperatorAccountPassword(CatalogueTable& operators, const QString& name, const QString& password) {
    return operators.change(name, operatorPassword, hashPassword(password));
}

bool operatorPasswordMatches(const QString& name, const QString& typed) {
    const std::shared_ptr<SqlConnection> db = openedDeskHandle();
    return db && checkOperatorPassword(*db, name, typed);
}

bool emptyTable(QStringView table) {
    const std::shared_ptr<SqlConnection> db = openedDeskHandle();
    // The members' totals are kept apart and go with them.
    const bool emptied = table == MemberTable::name
                             ? emptyMemberTable(db)
                             : db && db->execute(QStringLiteral("delete from ") + table.toString());
    if (!emptied)
        return false;
    // The open grids of the table show it empty, their totals with it.
    listedTableEmptied(table.toString());
    return true;
}
