#include "members/cardbalance.h"

#include "platform/database.h"
#include "platform/numbertext.h"
#include "platform/seams.h"
#include "services/frontdesk.h"

#include <QLabel>

RecordSet* openMemberCard(const QString& cardNumber) {
    FrontDesk* desk = frontDesk();
    if (!desk)
        return nullptr;
    RecordSet& rs = desk->记录集1;
    const bool opened =
        rs.open(QStringLiteral("select * from huiyuanxinxi where 卡号 = ?"), RecordSet::Sql, {cardNumber});
    if (opened)
        rs.first();
    if (!opened || rs.failed()) {
        // An unreadable row is never shown as an empty card.
        rs.close();
        showMessage(QStringLiteral("数据库连接失败！"), QStringLiteral("数据库连接失败"), MsgIcon::Warning);
        return nullptr;
    }
    return &rs;
}

void showCardBalance(const RecordSet& rs, QLabel* typeLabel, QLabel* pointsLabel, QLabel* moneyLabel,
                     const QString& usesCaption) {
    typeLabel->setText(QStringLiteral("卡类型：") + rs.readText(QStringLiteral("卡类型")));
    // The windows compare the shown text, as the card type reads there.
    const QString type = typeLabel->text();
    const QString points = QStringLiteral("当前积分：") + numberText(rs.readNumber(QStringLiteral("积分")));
    if (type == QStringLiteral("卡类型：积分卡")) {
        pointsLabel->setText(points);
        moneyLabel->hide();
    } else if (type == QStringLiteral("卡类型：次数卡")) {
        pointsLabel->setText(usesCaption + numberText(rs.readNumber(QStringLiteral("次数"))));
        moneyLabel->hide();
    } else if (type == QStringLiteral("卡类型：消费卡")) {
        pointsLabel->setText(points);
        moneyLabel->setText(QStringLiteral("可用金额：") +
                            numberText(rs.readNumber(QStringLiteral("存储金额"))));
    }
}
