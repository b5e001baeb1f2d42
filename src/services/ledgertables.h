#pragma once
// The purchase ledger's three tables and the columns that name a supplier,
// tie a record to it and date it: every reader and writer of them takes
// the names from here. They live with the services because the database
// check and the back office's clearing name the tables too.
#include <QString>

namespace SupplierTable {
inline const QString name = QStringLiteral("gonghuoshangjilu");
} // namespace SupplierTable

namespace SupplierColumn {
inline const QString id = QStringLiteral("id");
inline const QString name = QStringLiteral("供货商名称");
inline const QString mnemonic = QStringLiteral("供货商助记码");
} // namespace SupplierColumn

namespace PurchaseTable {
inline const QString name = QStringLiteral("jinhuojilu");
} // namespace PurchaseTable

namespace PurchaseColumn {
inline const QString supplier = QStringLiteral("供货商");
inline const QString day = QStringLiteral("进货时间");
} // namespace PurchaseColumn

namespace ReturnTable {
inline const QString name = QStringLiteral("tuihuojilu");
} // namespace ReturnTable

namespace ReturnColumn {
inline const QString supplier = QStringLiteral("退货供货商");
inline const QString day = QStringLiteral("退货时间");
} // namespace ReturnColumn
