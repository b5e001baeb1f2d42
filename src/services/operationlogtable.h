#pragma once
// The operation log's table, one row per logged change, and its columns:
// the front desk writes it, the log viewer reads and deletes it, both with
// the names from here.
#include <QString>

namespace OperationLogTable {
inline const QString name = QStringLiteral("caozuojilu");
} // namespace OperationLogTable

namespace OperationLogColumn {
inline const QString id = QStringLiteral("id");
inline const QString operatorName = QStringLiteral("操作员");
inline const QString time = QStringLiteral("操作时间");
inline const QString event = QStringLiteral("操作事件信息");
} // namespace OperationLogColumn
