/*
 * Builds a MemberSnapshot from a member row and shows it on a MemberPanel. The card-number
 * overload reads the stored row and converts it only when it was found, always recording whether
 * the read failed. A missing row therefore gives found false, and a failed read gives readFailed
 * with every other value at its default. loadMemberIntoPanel chains cardNumberToLoad,
 * loadMemberSnapshot and showMemberPanel. The loaded flag it shares with cardNumberToLoad decides
 * whether the desk's selection or the dialog's own card number is read.
 */
#include "transactions/membersnapshot.h"

#include "platform/numbertext.h"
#include "services/frontdesk.h"
#include "services/membertable.h"
#include "transactions/cardreads.h"
#include "transactions/dialogsupport.h"

#include "transactions/memberpanel.h"

namespace {

QDateTime noExpiry() {
    return QDateTime(QDate(3000, 12, 30), QTime(0, 0));
}

bool isZero(const QDateTime& when) {
    return isZeroDate(when.date());
}

} // namespace

MemberSnapshot readMemberSnapshot(const StoredValues& rs) {
    MemberSnapshot m;
    m.found = true;
    const QString type = rs.readText(MemberColumn::cardType);
    m.type = cardTypeFromText(type);
    // isLost compares remarkText with the same "备注：" prefix plus the lost remark, so the prefix
    // added below must stay in step with it.
    m.typeText = QStringLiteral("卡类型：") + type;
    m.points = rs.readNumber(MemberColumn::points);
    m.count = rs.readNumber(MemberColumn::count);
    m.balance = rs.readNumber(MemberColumn::balance);
    m.cardNumber = rs.readText(MemberColumn::cardNumber);
    m.gender = rs.readText(MemberColumn::gender);
    m.name = rs.readText(MemberColumn::name);
    m.birthday = rs.readText(MemberColumn::birthday);
    m.phone = rs.readText(MemberColumn::phone);
    m.address = rs.readText(MemberColumn::address);
    m.remarkText = QStringLiteral("备注：") + rs.readText(MemberColumn::remark);
    m.idNumber = rs.readText(MemberColumn::idNumber);
    m.opened = rs.readDate(MemberColumn::opened);
    m.storedExpiry = rs.readDate(MemberColumn::expiry);
    // A stored zero date gives expiry noExpiry(), while storedExpiry keeps the zero so that
    // expiryText shows "无限期使用".
    m.expiry = isZero(m.storedExpiry) ? noExpiry() : m.storedExpiry;
    m.lastUse = rs.readDate(MemberColumn::lastUse);
    return m;
}

MemberSnapshot loadMemberSnapshot(FrontDesk& desk, const QString& cardNumber) {
    // The quick search runs on this change, finds nothing for the hint and
    // leaves the list and its selection alone.
    desk.resetQuickSearch();
    return readMemberSnapshot(cardNumber);
}

MemberSnapshot readMemberSnapshot(const QString& cardNumber) {
    const StoredMember row = readStoredMember(cardNumber);
    MemberSnapshot m;
    // A row that was not found leaves m at its defaults: found false and an empty card number.
    if (row.result.found())
        m = readMemberSnapshot(row.values);
    // Set after the assignment, because the row overload builds a fresh snapshot whose readFailed
    // is false.
    m.readFailed = row.result.failed();
    return m;
}

QString expiryText(const QDateTime& storedExpiry) {
    return QStringLiteral("到期时间：") +
           (isZero(storedExpiry) ? QStringLiteral("无限期使用") : dateText(storedExpiry.date()));
}

QString lastUseText(const QDateTime& lastUse) {
    return QStringLiteral("最后消费时间：") +
           (isZero(lastUse) ? QStringLiteral("此卡尚未消费") : dateText(lastUse.date()));
}

void showMemberPanel(MemberPanel* p, const MemberSnapshot& m) {
    using Part = MemberPanel::Part;
    p->setText(Part::CardType, m.typeText);
    const CardKind& kind = cardKind(m.type);
    // Count cards show the uses left instead of points. The balance text is always written but
    // shown only for kinds that hold money.
    p->setText(Part::Points, kind.holdsUses ? QStringLiteral("剩余次数：") + numberText(m.count)
                                            : QStringLiteral("积分:") + numberText(m.points));
    p->setText(Part::Balance, QStringLiteral("余额：") + numberText(m.balance));
    p->setPartVisible(Part::Balance, kind.holdsMoney);
    p->setText(Part::CardNumber, QStringLiteral("卡号:") + m.cardNumber);
    p->setText(Part::Gender, QStringLiteral("性别：") + m.gender);
    p->setText(Part::Name, QStringLiteral("姓名：") + m.name);
    p->setText(Part::Birthday, QStringLiteral("生日：") + m.birthday);
    p->setText(Part::Phone, QStringLiteral("电话：") + m.phone);
    p->setText(Part::Address, QStringLiteral("地址：") + m.address);
    p->setText(Part::Remark, m.remarkText);
    // Written on every load, so a panel reused after a lost card gets its normal colour back.
    p->setWarning(Part::Remark, m.isLost());
    p->setText(Part::Opened, QStringLiteral("开卡时间：") + dateText(m.opened.date()));
    p->setText(Part::Expiry, expiryText(m.storedExpiry));
    p->setText(Part::LastUse, lastUseText(m.lastUse));
}

QString cardNumberToLoad(const MemberSnapshot& member, bool& loaded, FrontDesk& desk) {
    // Either branch sets loaded, so only the first call reads the desk; with nothing selected
    // there, the number is empty.
    const QString cardNumber = loaded ? member.cardNumber : desk.selectedCardNumber().value_or(QString());
    loaded = true;
    return cardNumber;
}

void loadMemberIntoPanel(MemberSnapshot& member, bool& loaded, MemberPanel* panel, FrontDesk& desk) {
    const QString cardNumber = cardNumberToLoad(member, loaded, desk);
    member = loadMemberSnapshot(desk, cardNumber);
    // Shown before the failure check, so a failed read fills the panel with the default snapshot's
    // empty values.
    showMemberPanel(panel, member);
    if (member.readFailed) {
        // The next load stays with this member.
        member.cardNumber = cardNumber;
        showDatabaseFailure();
    }
}
