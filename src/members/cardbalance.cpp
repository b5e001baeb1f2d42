#include "members/cardbalance.h"

#include "platform/numbertext.h"
#include "platform/seams.h"

#include <QLabel>

std::optional<MemberView> readMemberCard(const QString& cardNumber) {
    const MemberLookup read = readMemberView(cardNumber);
    if (read.result.failed()) {
        // An unreadable row is never shown as an empty card.
        showMessage(QStringLiteral("数据库连接失败！"), QStringLiteral("数据库连接失败"), MsgIcon::Warning);
        return std::nullopt;
    }
    return read.member;
}

void showCardBalance(const MemberView& member, QLabel* typeLabel, QLabel* pointsLabel, QLabel* moneyLabel,
                     const QString& usesCaption) {
    typeLabel->setText(QStringLiteral("卡类型：") + member.cardType);
    // The windows compare the shown text, as the card type reads there.
    const QString type = typeLabel->text();
    const QString points = QStringLiteral("当前积分：") + numberText(member.points);
    if (type == QStringLiteral("卡类型：积分卡")) {
        pointsLabel->setText(points);
        moneyLabel->hide();
    } else if (type == QStringLiteral("卡类型：次数卡")) {
        pointsLabel->setText(usesCaption + numberText(member.uses));
        moneyLabel->hide();
    } else if (type == QStringLiteral("卡类型：消费卡")) {
        pointsLabel->setText(points);
        moneyLabel->setText(QStringLiteral("可用金额：") + numberText(member.balance));
    }
}
