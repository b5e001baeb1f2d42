/*
 * Runs the recharge dialog. The constructor builds the form and the notice parts, then loads the
 * selected member's snapshot and recharge list. Confirm checks the typed value against the
 * snapshot's card row, asks, stores it through the card store, sends the notice composed from the
 * pre-recharge snapshot, then reloads both. The record menu's refund undoes the selected record
 * through the shared undo path and reloads. Preview and sending compose their text from the same
 * snapshot-plus-input function.
 */
#include "transactions/rechargewindow.h"

#include "platform/numbertext.h"
#include "platform/seams.h"
#include "platform/ui/recordlist.h"
#include "services/frontdesk.h"
#include "transactions/cardreads.h"
#include "transactions/cardstore.h"
#include "transactions/dialogsupport.h"
#include "transactions/memberrecords.h"
#include "transactions/noticepreview.h"
#include "transactions/noticesend.h"
#include "transactions/transactionnotice.h"
#include "ui_rechargewindow.h"

#include <QMenu>

namespace {

const QString kTitle = QStringLiteral("会员充值");

// The record ID is the fifth column of the recharge list.
constexpr int kRechargeIdColumn = 4;

void inform(const QString& text) {
    showMessage(text, kTitle, MsgIcon::Information);
}

void showConnectionError() {
    showMessage(QStringLiteral("数据库连接错误！"), kTitle, MsgIcon::Warning);
}

} // namespace

RechargeWindow::RechargeWindow(FrontDesk& desk, QWidget* parent)
    : FixedDialog(parent), ui(new Ui::RechargeWindow), m_desk(desk) {
    setUpForm(ui);
    setUpNoticeParts(ui->分组框充值时发送短息, ui->图片框充值发送状态, ui->图片框充值发送状态图标,
                     ui->透明标签充值发送短信状态);

    connect(ui->按钮充值确定, &QPushButton::clicked, this, &RechargeWindow::confirmRecharge);
    // The Part leaves "取消" open; it closes the window, as a cancel button does.
    connect(ui->按钮充值取消, &QPushButton::clicked, this, &RechargeWindow::reject);
    connect(ui->按钮预览短信, &QPushButton::clicked, this, &RechargeWindow::previewRechargeNotice);

    // The id column has width 0, so it is hidden while refund can still read the record ID from
    // it.
    ui->超级列表框充值记录->setColumns({{QStringLiteral("卡号"), 120},
                                        {QStringLiteral("姓名"), 60},
                                        {QStringLiteral("充值数额"), 80},
                                        {QStringLiteral("充值时间"), 102, RecordList::widestDay()},
                                        {QStringLiteral("id"), 0}});
    m_recordMenu = new QMenu(this);
    m_recordMenu->setObjectName(QStringLiteral("充值记录"));
    m_recordMenu->addAction(QStringLiteral("充值退款"), this, &RechargeWindow::refundRecharge);
    ui->超级列表框充值记录->setRecordMenu(m_recordMenu, {}, QStringLiteral("请选中消费记录！"), kTitle);

    // When the member table cannot be read, neither the snapshot nor the list is loaded, yet the
    // window still opens.
    if (!memberTableReadable()) {
        showConnectionError();
        return;
    }
    loadMemberSnapshot();
    loadRechargeRecords();
}

RechargeWindow::~RechargeWindow() = default;

void RechargeWindow::loadMemberSnapshot() {
    const QString cardNumber = cardNumberToLoad(m_member, m_loaded, m_desk);
    m_member = readMemberSnapshot(cardNumber);
    if (m_member.readFailed) {
        // Nothing read is shown as the member's values.
        m_member = MemberSnapshot();
        m_member.cardNumber = cardNumber;
        showConnectionError();
    }
    const MemberSnapshot& m = m_member;
    ui->透明标签会员充值卡号->setText(QStringLiteral("卡号：") + m.cardNumber);
    ui->透明标签会员充值卡类型->setText(m.typeText.isEmpty() ? QStringLiteral("卡类型：") : m.typeText);
    // The remaining value follows the card kind: uses with "次" for a count card, money with "元"
    // otherwise.
    ui->透明标签会员充值当前金额->setText(
        countCard() ? QStringLiteral("当前剩余次数：") + numberText(m.count) + QStringLiteral("次")
                    : QStringLiteral("当前剩余金额：") + numberText(m.balance) + QStringLiteral("元"));
    ui->透明标签会员充值卡姓名->setText(QStringLiteral("姓名：") + m.name);
    ui->透明标签会员充值卡电话->setText(QStringLiteral("电话：") + m.phone);
    ui->透明标签会员充值卡证件号码->setText(QStringLiteral("证件号码：") + m.idNumber);
    ui->透明标签充值类型->setText(countCard() ? QStringLiteral("充值次数：") : QStringLiteral("充值金额："));
}

void RechargeWindow::loadRechargeRecords() {
    RecordList* list = ui->超级列表框充值记录;
    // Count-card records are listed in blue, all others in red.
    list->setTextColour(countCard() ? QColor(0, 0, 255) : QColor(255, 0, 0));
    // A failed read of the rows reports through the same connection-error message.
    listRecords(list, rechargeRows(m_member.cardNumber, countCard()), showConnectionError);
}

// ---- recharge -------------------------------------------------------------------

RechargeInput RechargeWindow::rechargeInput() const {
    RechargeInput in;
    in.type = m_member.type;
    in.cardNumber = m_member.cardNumber;
    in.valueText = ui->编辑框充值金额->text();
    return in;
}

void RechargeWindow::showRefusal(CardRefusal refusal) {
    if (refusal == CardRefusal::NoInput)
        inform(countCard() ? QStringLiteral("请输入充值次数！") : QStringLiteral("请输入充值金额！"));
}

void RechargeWindow::confirmRecharge() {
    // Without a found member there is no card row to check the input against, so confirming only
    // shows the error.
    if (!m_member.found) {
        showConnectionError();
        return;
    }
    const RechargeInput input = rechargeInput();
    const RechargeOutcome outcome = rechargeOutcome(m_member.cardRow(), input);
    if (outcome.refused()) {
        showRefusal(outcome.refusal);
        return;
    }
    // An outcome with neither a refusal nor a new value ends silently, without asking or storing.
    if (!outcome.newValue)
        return;
    const bool count = outcome.countCard;
    const QString shown = outcome.shownText;
    const QString question = count ? QStringLiteral("确定充值次数为：") + shown + QStringLiteral("次吗？")
                                   : QStringLiteral("确定充值金额为：") + shown + QStringLiteral("元吗？");
    if (!askBox(question, kTitle, MsgIcon::Question))
        return;
    // storeRecharge has already shown any refusal or failure, so a false result just stops here.
    if (!storeRecharge(input))
        return;
    inform(QStringLiteral("卡号：") + m_member.cardNumber + QStringLiteral("充值成功！"));
    // The notice reads the snapshot from before.
    runTransactionNotice(rechargeNotice(shown));
    ui->编辑框充值金额->clear();
    loadMemberSnapshot();
    loadRechargeRecords();
}

// From the row as stored: a change written since the dialog loaded is kept.
bool RechargeWindow::storeRecharge(const RechargeInput& input) {
    // The global-scope call reaches the card store's function rather than this member function of
    // the same name.
    const CardStoreOutcome done = ::storeRecharge(input, m_member.name);
    if (done.refused())
        showRefusal(done.refusal);
    else if (!done.stored)
        showConnectionError();
    return done.stored;
}

// ---- refund -----------------------------------------------------------------------

void RechargeWindow::refundRecharge() {
    RecordList* list = ui->超级列表框充值记录;
    // A selected record with no found member shows the error; with nothing selected, the check
    // below returns silently.
    if (list->hasSelectedRecord() && !m_member.found) {
        showConnectionError();
        return;
    }
    const UndoInput undo{RecordTable::Recharge, m_member.type, m_member.cardNumber};
    // A refusal from undoRefusal ends the action without any message here.
    if (!list->hasSelectedRecord() || undoRefusal(undo) != UndoRefusal::None)
        return;
    if (!askBox(QStringLiteral("确定删除此项记录吗？"), kTitle, MsgIcon::Question))
        return;
    const bool count = countCard();
    // The record ID is read as text from the hidden id column of the selected row.
    const UndoStoreOutcome done = storeUndo(undo, list->selectedText(kRechargeIdColumn));
    if (!done.stored) {
        inform(count ? QStringLiteral("删除此卡会员充值信息失败！")
                     : QStringLiteral("删除消费卡会员充值信息失败！"));
        return;
    }
    // After a stored undo, the message comes from the plan that was carried out.
    inform(done.writes.message);
    loadMemberSnapshot();
    loadRechargeRecords();
}

// ---- notice and preview -------------------------------------------------------------

std::optional<QString> RechargeWindow::composeRechargeNotice(const QString& inputText) const {
    RechargeNoticeFacts f;
    f.type = m_member.type;
    f.name = m_member.name;
    f.inputText = inputText;
    // current is the uses left for a count card and the balance otherwise. For a points card or no
    // card the composer returns nothing.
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
    // The lambda captures this and the input text by value, so compose must only run while the
    // window exists.
    n.compose = [this, inputText] { return composeRechargeNotice(inputText); };
    return n;
}

void RechargeWindow::sendRechargeNotice() {
    // Sends using the input as it stands in the edit box now, not a confirmed value.
    sendTransactionNotice(rechargeNotice(ui->编辑框充值金额->text()));
}

void RechargeWindow::previewRechargeNotice() {
    // The preview reads the input box, shows the prompt when it is empty and composes from its
    // current text.
    ui->分组框充值时发送短息->showPreview(ui->编辑框充值金额, QStringLiteral("请输入充值金额后预览"), kTitle,
                                          [this] { return composeRechargeNotice(); });
}
