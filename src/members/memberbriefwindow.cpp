#include "members/memberbriefwindow.h"

#include "app/services/frontdesk.h"
#include "platform/numbertext.h"
#include "platform/ui/placement.h"
#include "ui_memberbriefwindow.h"

MemberBriefWindow::MemberBriefWindow(QWidget* queryWindow, QWidget* sourceList)
    : QWidget(queryWindow, Qt::Tool), ui(new Ui::MemberBriefWindow) {
    ui->setupUi(this);
    setFixedSize(size());
    setAttribute(Qt::WA_ShowWithoutActivating);
    for (QLabel* label : findChildren<QLabel*>())
        label->setTextFormat(Qt::PlainText);
    placeBesideListWindow(this, sourceList, 10);
}

MemberBriefWindow::~MemberBriefWindow() {
    delete ui;
}

void MemberBriefWindow::fillMemberBrief(const QString& cardNumber) {
    FrontDesk* desk = frontDesk();
    if (!desk)
        return;
    RecordSet& rs = desk->记录集1;
    if (!rs.open(QStringLiteral("select * from huiyuanxinxi where 卡号 = ?"), RecordSet::Sql, {cardNumber}))
        return;
    rs.first();
    ui->标签卡类型->setText(QStringLiteral("卡类型：") + rs.readText(QStringLiteral("卡类型")));
    const QString type = ui->标签卡类型->text();
    const QString points = QStringLiteral("当前积分：") + numberText(rs.readNumber(QStringLiteral("积分")));
    if (type == QStringLiteral("卡类型：次数卡")) {
        ui->标签积分->setText(QStringLiteral("剩余次数：") +
                              numberText(rs.readNumber(QStringLiteral("次数"))));
        ui->标签金额->hide();
    } else if (type == QStringLiteral("卡类型：积分卡")) {
        ui->标签积分->setText(points);
        ui->标签金额->hide();
    } else if (type == QStringLiteral("卡类型：消费卡")) {
        ui->标签积分->setText(points);
        ui->标签金额->setText(QStringLiteral("可用金额：") +
                              numberText(rs.readNumber(QStringLiteral("存储金额"))));
    }
    ui->标签卡号->setText(QStringLiteral("卡号：") + rs.readText(QStringLiteral("卡号")));
    ui->标签生日->setText(QStringLiteral("生日：") + rs.readText(QStringLiteral("生日")));
    ui->标签姓名->setText(QStringLiteral("姓名：") + rs.readText(QStringLiteral("姓名")));
    ui->标签电话->setText(QStringLiteral("电话：") + rs.readText(QStringLiteral("联系方式")));
    ui->标签地址->setText(QStringLiteral("地址：") + rs.readText(QStringLiteral("联系地址")));
    rs.close();
}
