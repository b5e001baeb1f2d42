#pragma once
// The member table, one row per issued card, and its columns: every reader
// and writer of it takes the names from here, as the record tables' readers
// do from recordtables.h.
#include <QString>

namespace MemberTable {
inline const QString name = QStringLiteral("huiyuanxinxi");
} // namespace MemberTable

namespace MemberColumn {
inline const QString id = QStringLiteral("ID");
inline const QString mnemonic = QStringLiteral("助记码");
inline const QString cardType = QStringLiteral("卡类型");
inline const QString cardNumber = QStringLiteral("卡号");
inline const QString name = QStringLiteral("姓名");
inline const QString gender = QStringLiteral("性别");
inline const QString birthday = QStringLiteral("生日");
inline const QString opened = QStringLiteral("开卡时间");
inline const QString expiry = QStringLiteral("到期时间");
inline const QString phone = QStringLiteral("联系方式");
inline const QString address = QStringLiteral("联系地址");
inline const QString balance = QStringLiteral("存储金额");
inline const QString count = QStringLiteral("次数");
inline const QString points = QStringLiteral("积分");
inline const QString password = QStringLiteral("用户密码");
inline const QString remark = QStringLiteral("备注");
inline const QString idNumber = QStringLiteral("证件号码");
inline const QString lastUse = QStringLiteral("最后一次消费时间");
} // namespace MemberColumn
