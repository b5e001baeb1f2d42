#include "members/memberbriefwindow.h"

#include "members/cardbalance.h"
#include "platform/database.h"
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
    RecordSet* member = openMemberCard(cardNumber);
    if (!member)
        return;
    RecordSet& rs = *member;
    showCardBalance(rs, ui->标签卡类型, ui->标签积分, ui->标签金额, QStringLiteral("剩余次数："));
    ui->标签卡号->setText(QStringLiteral("卡号：") + rs.readText(QStringLiteral("卡号")));
    ui->标签生日->setText(QStringLiteral("生日：") + rs.readText(QStringLiteral("生日")));
    ui->标签姓名->setText(QStringLiteral("姓名：") + rs.readText(QStringLiteral("姓名")));
    ui->标签电话->setText(QStringLiteral("电话：") + rs.readText(QStringLiteral("联系方式")));
    ui->标签地址->setText(QStringLiteral("地址：") + rs.readText(QStringLiteral("联系地址")));
    rs.close();
}
