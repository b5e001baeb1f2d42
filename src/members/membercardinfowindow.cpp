/*
 * Shows one member's card and personal data in a fixed dialog, read once when the dialog is built.
 * The constructor sets up the form, places the window, and then calls showMemberCard with the card
 * number the front desk has selected. Its result becomes hasCard. showMemberCard reads the member
 * with readMemberCard and passes the type, points and amount labels to showCardBalance. It writes
 * each other label as a caption followed by the stored text.
 */
#include "members/membercardinfowindow.h"

#include "members/cardbalance.h"
#include "platform/numbertext.h"
#include "platform/ui/placement.h"
#include "services/frontdesk.h"
#include "ui_membercardinfowindow.h"

MemberCardInfoWindow::MemberCardInfoWindow(FrontDesk& desk, QWidget* sourceList)
    : FixedDialog(sourceList), ui(new Ui::MemberCardInfoWindow) {
    setUpForm(ui);
    placeBesideMainWindow(this, sourceList);
    // Without a selected card no read happens, and m_hasCard keeps its default of false.
    if (const auto card = desk.selectedCardNumber())
        m_hasCard = showMemberCard(*card);
}

MemberCardInfoWindow::~MemberCardInfoWindow() = default;

bool MemberCardInfoWindow::showMemberCard(const QString& cardNumber) {
    const std::optional<MemberView> member = readMemberCard(cardNumber);
    if (!member)
        return false;
    const MemberView& m = *member;
    showCardBalance(m, ui->透明标签卡类型, ui->透明标签当前积分, ui->透明标签可用金额,
                    QStringLiteral("可用次数："));

    // The zero date marks an expiry that was never set or a card that was never used. Those two
    // labels then show fixed wording instead of a date.
    const QDate zero = zeroDate();
    const QDate expiry = m.expiry.date();
    const QDate lastUse = m.lastUse.date();
    ui->透明标签卡号->setText(QStringLiteral("卡号：") + m.cardNumber);
    ui->透明标签开卡时间->setText(QStringLiteral("开卡时间：") + dateText(m.opened.date()));
    ui->透明标签到期时间->setText(QStringLiteral("到期时间：") +
                                  (expiry == zero ? QStringLiteral("无限期使用") : dateText(expiry)));
    ui->透明标签最后使用时间->setText(QStringLiteral("最后消费时间：") +
                                      (lastUse == zero ? QStringLiteral("此卡尚未消费") : dateText(lastUse)));

    ui->透明标签姓名->setText(QStringLiteral("姓名：") + m.name);
    ui->透明标签性别->setText(QStringLiteral("性别：") + m.gender);
    ui->透明标签生日->setText(QStringLiteral("生日：") + m.birthday);
    ui->透明标签电话->setText(QStringLiteral("电话：") + m.phone);
    ui->透明标签地址->setText(QStringLiteral("地址：") + m.address);
    ui->透明标签证件号码->setText(QStringLiteral("证件号码：") + m.idNumber);
    ui->透明标签备注->setText(QStringLiteral("备注：") + m.remark);
    return true;
}
