#pragma once
// The lost-card table, one row per card reported lost, and its columns:
// every reader and writer of it takes the names from here.
#include <QString>

namespace LostCardTable {
inline const QString name = QStringLiteral("guashihuiyuan");
} // namespace LostCardTable

namespace LostCardColumn {
inline const QString cardNumber = QStringLiteral("挂失卡号");
inline const QString day = QStringLiteral("挂失时间");
} // namespace LostCardColumn
