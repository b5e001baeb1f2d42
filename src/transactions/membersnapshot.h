#pragma once
// The member a transaction dialog works on: the values of its huiyuanxinxi
// row, loaded when the dialog opens and after every completed transaction.
// The panel, the confirms' checks and their texts use these values; the
// writes start from the row as stored and check it again (cardstore.h).
#include "members/memberstore.h"
#include "transactions/cardrules.h"

#include <QDateTime>
#include <QString>

class FrontDesk;
class MemberPanel;
class StoredValues;

struct MemberSnapshot {
    bool found = false;      // the row was there when loaded
    bool readFailed = false; // the row could not be read: nothing else holds
    CardType type = CardType::None;
    QString typeText; // "卡类型：" + 卡类型, as shown
    QString cardNumber;
    QString name;
    QString phone;      // 联系方式 as stored, not trimmed
    QString remarkText; // "备注：" + 备注, as shown
    double points = 0;  // 积分
    double count = 0;   // 次数
    double balance = 0; // 存储金额
    // A card without expiry holds 3000-12-30, so no expiry test refuses it.
    QDateTime expiry;
    // Shown in the panels only.
    QString gender;
    QString birthday;
    QString address;
    QString idNumber;
    QDateTime storedExpiry; // the zero date when there is none
    QDateTime opened;
    QDateTime lastUse;

    bool isLost() const { return remarkText == QStringLiteral("备注：") + kLostCardRemark; }
    // The values the card rules check, with the expiry.
    CardRow cardRow() const { return {isLost(), points, count, balance, expiry}; }
    // Points, or the uses left on a count card.
    double pointsOrCount() const { return cardKind(type).holdsUses ? count : points; }
};

// The values of a member row that was found.
MemberSnapshot readMemberSnapshot(const StoredValues& row);
// The member's row as stored now: not found when it is gone, readFailed
// (and nothing else) when it could not be read.
MemberSnapshot readMemberSnapshot(const QString& cardNumber);

// The load of the consumption and exchange dialogs: puts the main window's
// search box back to its hint, then reads the member's row.
MemberSnapshot loadMemberSnapshot(FrontDesk& desk, const QString& cardNumber);

// The card number a dialog's load reads: the first load (loaded false) takes
// the member selected at desk, later loads stay with the dialog's member.
// Sets loaded.
QString cardNumberToLoad(const MemberSnapshot& member, bool& loaded, FrontDesk& desk);

// The load of a dialog's member into its snapshot and panel, from
// cardNumberToLoad. A read that fails shows the connection failure and
// leaves the panel empty.
void loadMemberIntoPanel(MemberSnapshot& member, bool& loaded, MemberPanel* panel, FrontDesk& desk);

// The member panel that the consumption and exchange dialogs share.
void showMemberPanel(MemberPanel* panel, const MemberSnapshot& member);

// The panel texts.
QString expiryText(const QDateTime& storedExpiry); // "到期时间：…" or "到期时间：无限期使用"
QString lastUseText(const QDateTime& lastUse);     // "最后消费时间：…" or "…此卡尚未消费"
