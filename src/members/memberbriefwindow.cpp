/*
 * A tool window, a child of queryWindow, that shows one member's card; it has a fixed size, shows
 * without taking focus and is placed beside the list it came from. fillMemberBrief reads the
 * member and writes the labels.
 */
#include "members/memberbriefwindow.h"

#include "members/cardbalance.h"
#include "platform/ui/fixeddialog.h"
#include "platform/ui/placement.h"
#include "ui_memberbriefwindow.h"

MemberBriefWindow::MemberBriefWindow(QWidget* queryWindow, QWidget* sourceList)
    : QWidget(queryWindow, Qt::Tool), ui(new Ui::MemberBriefWindow) {
    ui->setupUi(this);
    setFixedSize(size());
    setAttribute(Qt::WA_ShowWithoutActivating);
    showPlainText(this);
    placeBesideListWindow(this, sourceList, 10);
}

MemberBriefWindow::~MemberBriefWindow() {
    delete ui;
}

void MemberBriefWindow::fillMemberBrief(const QString& cardNumber) {
    const std::optional<MemberView> member = readMemberCard(cardNumber);
    // After a failed read the labels keep their previous texts; readMemberCard has already shown
    // the database message.
    if (!member)
        return;
    showCardBalance(*member, ui->标签卡类型, ui->标签积分, ui->标签金额, QStringLiteral("剩余次数："));
    ui->标签卡号->setText(QStringLiteral("卡号：") + member->cardNumber);
    ui->标签生日->setText(QStringLiteral("生日：") + member->birthday);
    ui->标签姓名->setText(QStringLiteral("姓名：") + member->name);
    ui->标签电话->setText(QStringLiteral("电话：") + member->phone);
    ui->标签地址->setText(QStringLiteral("地址：") + member->address);
}
