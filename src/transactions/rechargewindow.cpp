#include "transactions/rechargewindow.h"

#include "platform/database.h"
#include "platform/numbertext.h"
#include "platform/seams.h"
#include "platform/ui/noticepreview.h"
#include "platform/ui/recordlist.h"
#include "services/frontdesk.h"
#include "transactions/dialogsupport.h"
#include "transactions/memberrecords.h"
#include "transactions/memberwrites.h"
#include "transactions/recordundo.h"
#include "transactions/transactionmath.h"
#include "transactions/transactionnotice.h"
#include "transactions/undoplans.h"
#include "ui_rechargewindow.h"

#include <QMenu>

namespace {

const QString kTitle = QStringLiteral("会员充值");
const QString kMembers = QStringLiteral("select * from huiyuanxinxi");

// The record ID is the fifth column of the recharge list.
constexpr int kRechargeIdColumn = 4;

void inform(const QString& text) {
    showMessage(text, kTitle, MsgIcon::Information);
}

void showConnectionError() {
    showMessage(QStringLiteral("数据库连接错误！"), kTitle, MsgIcon::Warning);
}

// The typed text, unless the card's rounding changed the value: every text
// then states what the card actually received.
QString addedText(const QString& typed, double added) {
    return parseNumber(typed) == added ? typed : numberText(added);
}

// The card keeps whole uses and money in cents; the record keeps what the
// card actually received, so that its refund takes exactly that back.
double rechargedValue(double before, double value, bool count) {
    return roundHalfUp(before + value, count ? 0 : 2);
}
double rechargedAmount(double before, double value, bool count) {
    const double after = rechargedValue(before, value, count);
    return count ? after - before : roundHalfUp(after - before, 2);
}

} // namespace

RechargeWindow::RechargeWindow(QWidget* parent) : FixedDialog(parent), ui(new Ui::RechargeWindow) {
    setUpForm(ui);
    setUpNoticeParts(ui->分组框充值时发送短息, ui->图片框充值发送状态, ui->图片框充值发送状态图标,
                     ui->透明标签充值发送短信状态);

    connect(ui->按钮充值确定, &QPushButton::clicked, this, &RechargeWindow::confirmRecharge);
    // The Part leaves "取消" open; it closes the window, as a cancel button does.
    connect(ui->按钮充值取消, &QPushButton::clicked, this, &RechargeWindow::reject);
    connect(ui->按钮预览短信, &QPushButton::clicked, this, &RechargeWindow::previewRechargeNotice);

    ui->超级列表框充值记录->setColumns({{QStringLiteral("卡号"), 120},
                                        {QStringLiteral("姓名"), 60},
                                        {QStringLiteral("充值数额"), 80},
                                        {QStringLiteral("充值时间"), 102, RecordList::widestDay()},
                                        {QStringLiteral("id"), 0}});
    m_recordMenu = new QMenu(this);
    m_recordMenu->setObjectName(QStringLiteral("充值记录"));
    m_recordMenu->addAction(QStringLiteral("充值退款"), this, &RechargeWindow::refundRecharge);
    ui->超级列表框充值记录->setRecordMenu(m_recordMenu, {}, QStringLiteral("请选中消费记录！"), kTitle);

    FrontDesk* desk = frontDesk();
    if (!desk || !desk->记录集1.open(kMembers) || desk->记录集1.failed()) {
        showConnectionError();
        if (desk)
            desk->记录集1.close();
        return;
    }
    loadMemberSnapshot();
    loadRechargeRecords();
}

RechargeWindow::~RechargeWindow() = default;

void RechargeWindow::loadMemberSnapshot() {
    FrontDesk* desk = frontDesk();
    if (!desk)
        return;
    // The first load takes the main list's selection; later loads stay with
    // this dialog's member.
    const QString cardNumber = m_loaded ? m_member.cardNumber : selectedMemberCardNumber();
    m_loaded = true;
    RecordSet& rs = desk->记录集1;
    m_member = findSelectedMemberRow(rs, cardNumber) ? readMemberSnapshot(rs) : MemberSnapshot();
    const bool readFailed = !rs.isOpen() || rs.failed();
    rs.close();
    if (readFailed) {
        // Nothing read is shown as the member's values.
        m_member = MemberSnapshot();
        m_member.cardNumber = cardNumber;
        showConnectionError();
    }
    const MemberSnapshot& m = m_member;
    ui->透明标签会员充值卡号->setText(QStringLiteral("卡号：") + m.cardNumber);
    ui->透明标签会员充值卡类型->setText(m.typeText.isEmpty() ? QStringLiteral("卡类型：") : m.typeText);
    ui->透明标签会员充值当前金额->setText(
        countCard() ? QStringLiteral("当前剩余次数：") + numberText(m.count) + QStringLiteral("次")
                    : QStringLiteral("当前剩余金额：") + numberText(m.balance) + QStringLiteral("元"));
    ui->透明标签会员充值卡姓名->setText(QStringLiteral("姓名：") + m.name);
    ui->透明标签会员充值卡电话->setText(QStringLiteral("电话：") + m.phone);
    ui->透明标签会员充值卡证件号码->setText(QStringLiteral("证件号码：") + m.idNumber);
    ui->透明标签充值类型->setText(countCard() ? QStringLiteral("充值次数：") : QStringLiteral("充值金额："));
}

void RechargeWindow::loadRechargeRecords() {
    FrontDesk* desk = frontDesk();
    if (!desk)
        return;
    RecordList* list = ui->超级列表框充值记录;
    list->setTextColour(countCard() ? QColor(0, 0, 255) : QColor(255, 0, 0));
    const QString amountColumn = countCard() ? QStringLiteral("充值次数") : QStringLiteral("充值金额");
    listRecords(
        list, desk->记录集1, QStringLiteral("select * from chongzhijilu where 充值卡号 = ? order by rowid"),
        {m_member.cardNumber},
        [&amountColumn](const RecordSet& r) -> QStringList {
            return {r.readText(QStringLiteral("充值卡号")), r.readText(QStringLiteral("充值卡姓名")),
                    numberText(r.readNumber(amountColumn)),
                    dateText(r.readDate(QStringLiteral("充值时间")).date()),
                    QString::number(r.readInteger(QStringLiteral("ID")))};
        },
        showConnectionError);
}

// ---- recharge -------------------------------------------------------------------

void RechargeWindow::confirmRecharge() {
    if (!m_member.found) {
        showConnectionError();
        return;
    }
    if (m_member.type != CardType::Count && m_member.type != CardType::StoredValue)
        return;
    const bool count = countCard();
    const QString typed = ui->编辑框充值金额->text();
    const double value = count ? typedNumber(typed) : typedMoney(typed);
    const double added = rechargedAmount(count ? m_member.count : m_member.balance, value, count);
    // Nothing, zero, a negative number, no number or a value that the
    // rounding makes nothing recharges nothing.
    if (!(value > 0) || !(added > 0)) {
        inform(count ? QStringLiteral("请输入充值次数！") : QStringLiteral("请输入充值金额！"));
        return;
    }
    const QString shown = addedText(typed, added);
    const QString question = count ? QStringLiteral("确定充值次数为：") + shown + QStringLiteral("次吗？")
                                   : QStringLiteral("确定充值金额为：") + shown + QStringLiteral("元吗？");
    if (!askBox(question, kTitle, MsgIcon::Question))
        return;
    const QString logText = count ? QStringLiteral("次数卡充值：充值卡号：") + m_member.cardNumber +
                                        QStringLiteral(" 充值次数：") + shown + QStringLiteral("次")
                                  : QStringLiteral("消费卡充值：充值卡号：") + m_member.cardNumber +
                                        QStringLiteral(" 充值金额：") + shown + QStringLiteral("元");
    if (!storeRecharge(value, logText))
        return;
    inform(QStringLiteral("卡号：") + m_member.cardNumber + QStringLiteral("充值成功！"));
    // The notice reads the snapshot from before.
    runTransactionNotice(rechargeNotice(shown));
    ui->编辑框充值金额->clear();
    loadMemberSnapshot();
    loadRechargeRecords();
}

bool RechargeWindow::storeRecharge(double value, const QString& logText) {
    const bool count = countCard();
    const QString column = count ? QStringLiteral("次数") : QStringLiteral("存储金额");
    double added = 0;
    MemberRecordWrites writes;
    writes.cardNumber = m_member.cardNumber;
    // From the stored value: a change written since the dialog loaded is kept.
    writes.member = [count, value, &column, &added](RecordSet& rs, const QDateTime&) -> Refusal {
        const double before = rs.readNumber(column);
        added = rechargedAmount(before, value, count);
        rs.writeNumber(column, rechargedValue(before, value, count));
        return {};
    };
    writes.recordTable = QStringLiteral("chongzhijilu");
    writes.record = [this, count, &added](RecordSet& rs, const QDateTime& now) {
        rs.writeText(QStringLiteral("充值卡号"), m_member.cardNumber);
        rs.writeText(QStringLiteral("充值卡类型"),
                     cardTypeText(count ? CardType::Count : CardType::StoredValue));
        rs.writeText(QStringLiteral("充值卡姓名"), m_member.name);
        rs.writeNumber(count ? QStringLiteral("充值次数") : QStringLiteral("充值金额"), added);
        rs.writeDate(QStringLiteral("充值时间"), now, RecordSet::DayOnly);
    };
    writes.logText = logText;
    return storeMemberRecord(writes, showConnectionError);
}

// ---- refund -----------------------------------------------------------------------

void RechargeWindow::refundRecharge() {
    RecordList* list = ui->超级列表框充值记录;
    if (list->hasSelectedRecord() && !m_member.found) {
        showConnectionError();
        return;
    }
    if (!list->hasSelectedRecord() ||
        (m_member.type != CardType::Count && m_member.type != CardType::StoredValue))
        return;
    if (!askBox(QStringLiteral("确定删除此项记录吗？"), kTitle, MsgIcon::Question))
        return;
    const MemberSnapshot member = m_member;
    const bool count = countCard();
    RecordUndo undo;
    undo.table = QStringLiteral("chongzhijilu");
    undo.cardColumn = QStringLiteral("充值卡号");
    undo.idText = list->selectedText(kRechargeIdColumn);
    undo.cardNumber = member.cardNumber;
    undo.plan = [member](const StoredRecord& r) { return undoRecharge(member, r); };
    const std::optional<UndoPlan> done = undoRecord(undo);
    if (!done) {
        inform(count ? QStringLiteral("删除此卡会员充值信息失败！")
                     : QStringLiteral("删除消费卡会员充值信息失败！"));
        return;
    }
    inform(done->message);
    loadMemberSnapshot();
    loadRechargeRecords();
}

// ---- notice and preview -------------------------------------------------------------

std::optional<QString> RechargeWindow::composeRechargeNotice(const QString& inputText) const {
    RechargeNoticeFacts f;
    f.type = m_member.type;
    f.name = m_member.name;
    f.inputText = inputText;
    f.current = countCard() ? m_member.count : m_member.balance;
    return ::composeRechargeNotice(f, noticeDay(), noticeTail());
}

std::optional<QString> RechargeWindow::composeRechargeNotice() const {
    return composeRechargeNotice(ui->编辑框充值金额->text());
}

TransactionNotice RechargeWindow::rechargeNotice(const QString& inputText) const {
    TransactionNotice n;
    n.event = TransactionEvent::Recharge;
    n.cardType = m_member.type;
    n.phone = m_member.phone;
    n.indicator = ui->图片框充值发送状态;
    n.previewBox = ui->编辑框充值时短信发送内容;
    n.replyHolder = ui->透明标签充值发送短信状态;
    n.compose = [this, inputText] { return composeRechargeNotice(inputText); };
    return n;
}

void RechargeWindow::sendRechargeNotice() {
    sendTransactionNotice(rechargeNotice(ui->编辑框充值金额->text()));
}

void RechargeWindow::previewRechargeNotice() {
    ui->分组框充值时发送短息->showPreview(ui->编辑框充值金额, QStringLiteral("请输入充值金额后预览"), kTitle,
                                          [this] { return composeRechargeNotice(); });
}
