/*
 * A read-only window showing what one of today's consumers bought. dayTotalText turns the day's
 * sum into the label's text, and the constructor fills the header labels, that total and the goods
 * list exactly once, from reads dated appClock().today().
 */
#include "transactions/dayconsumptionwindow.h"

#include "platform/numbertext.h"
#include "platform/seams.h"
#include "platform/ui/placement.h"
#include "services/cardtype.h"
#include "transactions/cardreads.h"
#include "ui_dayconsumptionwindow.h"

#include <QHeaderView>

#include <cmath>

namespace {
const QString kNothingLeft = QStringLiteral("今日消费金额：0元");
} // namespace

QString dayTotalText(double sum, bool countCard) {
    // For example, 25.799 rounds to 25.80 and is cut to 25; 1.9999999 rounds to 2.00 and stays 2.
    const QString whole = numberText(std::trunc(roundHalfUp(sum, 2)));
    if (countCard)
        return QStringLiteral("今日消费次数：") + whole + QStringLiteral("次");
    // Only the final text is compared, so a money total cut to 0, such as 0.4, also reads as all
    // undone. A count card's 0 keeps its plain text.
    const QString text = QStringLiteral("今日消费金额：") + whole + QStringLiteral("元");
    // Every record of the day was undone.
    return text == kNothingLeft ? QStringLiteral("此会员本日消费产品已退货") : text;
}

DayConsumptionWindow::DayConsumptionWindow(QWidget* parent, const TodaysConsumer& member, QWidget* sourceList)
    : FixedDialog(parent), ui(new Ui::DayConsumptionWindow) {
    setUpForm(ui);
    showPlainText(this);
    ui->超级列表框消费信息->header()->setStretchLastSection(true);
    placeBesideMainWindow(this, sourceList);

    ui->标签消费卡号->setText(QStringLiteral("卡号：") + member.cardNumber);
    ui->标签消费姓名->setText(QStringLiteral("姓名：") + member.name);
    ui->标签消费卡类型->setText(QStringLiteral("卡类型：") + member.cardType);
    // The count-or-money choice comes from the type text's kind through holdsUses.
    showDayTotal(member.cardNumber, cardKindOf(member.cardType).holdsUses);
    loadDayGoods(member.cardNumber);
}

DayConsumptionWindow::~DayConsumptionWindow() = default;

void DayConsumptionWindow::showDayTotal(const QString& cardNumber, bool countCard) {
    ui->标签消费金额->setText(
        dayTotalText(dayConsumptionSum(cardNumber, countCard, appClock().today()), countCard));
}

void DayConsumptionWindow::loadDayGoods(const QString& cardNumber) {
    ui->超级列表框消费信息->clear();
    // Each record's goods text becomes one row, in the order the read returns them.
    for (const QString& goods : dayConsumptionGoods(cardNumber, appClock().today()))
        ui->超级列表框消费信息->addRecord({goods});
}
