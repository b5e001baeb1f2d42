/*
 * Reads one member's row and writes its card type and balances into three labels. readMemberCard
 * shows the database message itself, so a caller only has to skip an empty result. showCardBalance
 * chooses which lines to fill from the type parsed out of the stored text.
 */
#include "members/cardbalance.h"

#include "platform/numbertext.h"
#include "platform/seams.h"
#include "services/cardtype.h"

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
    // Built before the switch because both the Points and the StoredValue cases show it.
    const QString points = QStringLiteral("当前积分：") + numberText(member.points);
    switch (cardTypeFromText(member.cardType)) {
    case CardType::Points:
        pointsLabel->setText(points);
        moneyLabel->hide();
        break;
    case CardType::Count:
        pointsLabel->setText(usesCaption + numberText(member.uses));
        moneyLabel->hide();
        break;
    case CardType::StoredValue:
        pointsLabel->setText(points);
        moneyLabel->setText(QStringLiteral("可用金额：") + numberText(member.balance));
        break;
    case CardType::None:
        break;
    }
}
