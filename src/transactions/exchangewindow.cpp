/*
 * The gift exchange dialog for point cards. Picking gifts builds the gift text and adds up the
 * points to spend. A confirmation checks the rule against the snapshot, asks for the password
 * where the card kind asks one, asks the question and stores the exchange, which checks the row
 * again as stored. After a successful exchange it shows the message, runs the notice, then reloads
 * the snapshot and the exchange records before clearing the inputs. A selected exchange record can
 * be returned through storeUndo. Unlike the consumption dialog, this window keeps no card kind and
 * looks it up from m_member.type each time.
 */
#include "transactions/exchangewindow.h"

#include "platform/numbertext.h"
#include "platform/seams.h"
#include "platform/ui/enterkey.h"
#include "platform/ui/recordlist.h"
#include "transactions/cardreads.h"
#include "transactions/cardstore.h"
#include "transactions/dialogsupport.h"
#include "transactions/noticepreview.h"
#include "transactions/noticesend.h"
#include "transactions/transactionmath.h"
#include "transactions/transactionnotice.h"
#include "ui_exchangewindow.h"

#include <QFocusEvent>
#include <QMenu>

namespace {

const QString kFailedTitle = QStringLiteral("积分卡兑换失败！");

} // namespace

ExchangeWindow::ExchangeWindow(FrontDesk& desk, QWidget* parent)
    : FixedDialog(parent), ui(new Ui::ExchangeWindow), m_desk(desk) {
    setUpForm(ui);
    setUpNoticeParts(ui->分组框兑换时发送短息, ui->图片框兑换发送状态, ui->图片框兑换发送状态图标,
                     ui->透明标签兑换时发送短信状态);

    connect(ui->组合框礼品信息, qOverload<int>(&QComboBox::activated), this, &ExchangeWindow::chooseGift);
    connect(ui->按钮确定兑换, &QPushButton::clicked, this, &ExchangeWindow::confirmExchange);
    connect(ui->按钮查看兑换信息, &QPushButton::clicked, this, &ExchangeWindow::showMemberRecords);
    connect(ui->按钮忘记密码, &QPushButton::clicked, this, &ExchangeWindow::forgetPassword);
    connect(ui->按钮兑换短信预览, &QPushButton::clicked, this, &ExchangeWindow::previewExchangeNotice);
    // Enter in the points box confirms directly, password or not.
    onEnterKey(ui->编辑框输入积分, [this] { confirmExchange(); });
    ui->组合框礼品信息->installEventFilter(this);

    m_records = memberRecordViewOf(ui, 0, 0);
    setUpMemberRecordList(ui->超级列表框1);
    m_recordMenu = new QMenu(this);
    m_recordMenu->setObjectName(QStringLiteral("记录兑换"));
    m_recordMenu->addAction(QStringLiteral("退礼品"), this, &ExchangeWindow::returnGift);
    // The 退礼品 menu is offered only while exchange records are listed; returnGift checks the same
    // condition again.
    ui->超级列表框1->setRecordMenu(
        m_recordMenu, [this] { return showsExchangeRecords(m_records); }, QStringLiteral("请选中兑换记录！"),
        QStringLiteral("提示信息"));

    loadGifts();
    loadMemberSnapshot();
    // The record view's next records start at the exchanges: the window opens on them.
    showMemberRecords();
}

ExchangeWindow::~ExchangeWindow() = default;

// ---- opening ----------------------------------------------------------------

void ExchangeWindow::loadGifts() {
    m_gifts = fillFromCatalogue(ui->组合框礼品信息, giftNames());
}

void ExchangeWindow::loadMemberSnapshot() {
    loadMemberIntoPanel(m_member, m_loaded, ui->分组框会员信息, m_desk);
    applyCardLayout();
}

void ExchangeWindow::applyCardLayout() {
    const CardKind& kind = cardKind(m_member.type);
    // Only gift-exchanging kinds without a password lose the button and grey the box; nothing is
    // shown again on a later load.
    if (kind.exchangesGifts && !kind.asksPassword) {
        ui->按钮忘记密码->hide();
        setGreyed(ui->编辑框输入密码, true);
    }
}

// ---- records ------------------------------------------------------------------

void ExchangeWindow::showMemberRecords() {
    ::showMemberRecords(m_records, m_member);
}

void ExchangeWindow::showExchangeRecords() {
    // Setting the next kind first makes the refresh show the exchanges whichever kind the toggle
    // showed last.
    setNextRecords(m_records, MemberRecordKind::Exchanges);
    showMemberRecords();
}

// ---- gifts ----------------------------------------------------------------------

QString ExchangeWindow::spentText() const {
    return ui->编辑框输入积分->text();
}

void ExchangeWindow::chooseGift(int index) {
    if (index < 0)
        return;
    const QString gift = m_gifts.value(index);
    // The price is read per pick from the gift's name; an index past the list gives an empty name.
    const std::optional<double> read = giftPoints(gift);
    if (!read) {
        // No price read is no price of 0.
        showDatabaseFailure();
        return;
    }
    const double points = *read;
    const QString giftPointsText = numberText(points);
    ui->编辑框礼品信息->setText(ui->编辑框礼品信息->text() + gift + giftPointsText + QStringLiteral("分"));
    // The points box holds a running sum: 50 typed and a 30-point gift give 80; an empty box takes
    // the gift's points alone.
    ui->编辑框输入积分->setText(spentText().isEmpty() ? giftPointsText
                                                      : numberText(points + typedNumber(spentText())));
}

bool ExchangeWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut && watched == ui->组合框礼品信息 &&
        leftByTheOperator(static_cast<QFocusEvent*>(event))) {
        // Only the gift combo is filtered; focus taken by a popup or message box does not reset
        // it.
        ui->组合框礼品信息->setCurrentIndex(-1); // the same gift can be picked again
    }
    return QDialog::eventFilter(watched, event);
}

// ---- confirm ----------------------------------------------------------------------

void ExchangeWindow::clearInputs() {
    ui->编辑框输入密码->clear();
    ui->编辑框输入积分->clear();
    ui->编辑框礼品信息->clear();
    ui->组合框礼品信息->setCurrentIndex(-1);
}

ExchangeInput ExchangeWindow::exchangeInput() const {
    ExchangeInput in;
    in.type = m_member.type;
    in.cardNumber = m_member.cardNumber;
    in.spentText = spentText();
    in.giftText = ui->编辑框礼品信息->text();
    in.now = appClock().now();
    return in;
}

// The same refusal reads alike whether the snapshot or the row as stored gave it.
void ExchangeWindow::showRefusal(CardRefusal refusal) {
    // Lost and NoInput warn and keep the inputs; Expired and ShortOfPoints clear them after their
    // box; the uses and money shortages belong to consumption and show nothing.
    switch (refusal) {
    case CardRefusal::Lost:
        warnBox(QStringLiteral("注意！此卡已挂失！不可以兑换！"), QStringLiteral("会员积分兑换"));
        return;
    case CardRefusal::NoInput:
        warnBox(QStringLiteral("请输入兑换积分！"), QStringLiteral("输入错误 "));
        return;
    case CardRefusal::Expired:
        refuseBox(QStringLiteral("该卡已到期，请核对后充值！"), kFailedTitle);
        break;
    case CardRefusal::ShortOfPoints:
        refuseBox(QStringLiteral("该卡积分不足!"), kFailedTitle);
        break;
    case CardRefusal::None:
    case CardRefusal::ShortOfUses:
    case CardRefusal::ShortOfMoney:
        return;
    }
    clearInputs();
}

void ExchangeWindow::confirmExchange() {
    if (!m_member.found) {
        showDatabaseFailure(); // the member could not be read
        return;
    }
    const ExchangeInput input = exchangeInput();
    const ExchangeOutcome outcome = exchangeOutcome(m_member.cardRow(), input);
    if (outcome.refused()) {
        showRefusal(outcome.refusal);
        return;
    }
    // An outcome that takes no points ends here without a message.
    if (!outcome.takePoints)
        return;
    if (cardKind(m_member.type).asksPassword &&
        !checkCardPassword(m_member.cardNumber, ui->编辑框输入密码->text()))
        return;
    // The typed points are captured for the question and the success message.
    const QString typed = spentText();
    if (!askBox(QStringLiteral("确定兑换积分为：") + typed + QStringLiteral("分"),
                QStringLiteral("积分卡兑换提示"), MsgIcon::Question))
        return;
    // On failure storeExchange has already shown the refusal or the connection failure.
    if (!storeExchange(input))
        return;
    showMessage(QStringLiteral("兑换礼品成功： \r\n成功扣除积分：") + typed + QStringLiteral("分!"),
                QStringLiteral("积分卡兑换礼品"), MsgIcon::Information);
    // The notice reads the snapshot from before and the points still typed.
    runTransactionNotice(exchangeNotice());
    // Reloading the snapshot after the notice keeps the notice's points from before the exchange.
    loadMemberSnapshot();
    showExchangeRecords();
    clearInputs();
}

// The panel shows the snapshot; the row may have changed since: the store
// checks the row as stored by the same rule.
bool ExchangeWindow::storeExchange(const ExchangeInput& input) {
    // The record is stored under the snapshot's name as loaded.
    const CardStoreOutcome done = ::storeExchange(input, m_member.name);
    if (done.refused())
        showRefusal(done.refusal);
    else if (!done.stored)
        showDatabaseFailure();
    return done.stored;
}

// ---- gift return ------------------------------------------------------------------

void ExchangeWindow::returnGift() {
    RecordList* list = ui->超级列表框1;
    // Nothing happens unless exchange records are listed and one is selected.
    if (!showsExchangeRecords(m_records) || !list->hasSelectedRecord())
        return;
    // The question comes first; storeUndo alone checks the record as stored and refuses it if it
    // is no longer under this card.
    if (!askBox(QStringLiteral("确定要退礼品吗？"), QStringLiteral("警告"), MsgIcon::Question))
        return;
    const UndoInput undo{RecordTable::Exchange, m_member.type, m_member.cardNumber};
    const UndoStoreOutcome done = storeUndo(undo, list->selectedText(IdColumn));
    // A refused return also leaves stored false and gets this same box.
    if (!done.stored) {
        showMessage(QStringLiteral("退货失败！数据连接错误！"), QStringLiteral("数据连错误"),
                    MsgIcon::Information);
        return;
    }
    showMessage(done.writes.message, done.writes.title, MsgIcon::Information);
    // The snapshot reload brings back the points the return restored.
    loadMemberSnapshot();
    showExchangeRecords();
}

void ExchangeWindow::forgetPassword() {
    closeForPasswordRecovery(this);
}

// ---- notice and preview -------------------------------------------------------------

std::optional<QString> ExchangeWindow::composeExchangeNotice() const {
    ExchangeNoticeFacts f;
    f.type = m_member.type;
    f.name = m_member.name;
    f.spentText = spentText();
    // The notice states the snapshot's points, which are the points from before the exchange when
    // run after a confirmation.
    f.points = m_member.points;
    return ::composeExchangeNotice(f, noticeDay(), noticeTail());
}

TransactionNotice ExchangeWindow::exchangeNotice() const {
    TransactionNotice n;
    n.event = TransactionEvent::Exchange;
    n.cardType = m_member.type;
    n.phone = m_member.phone;
    n.indicator = ui->图片框兑换发送状态;
    n.previewBox = ui->编辑框兑换时短信发送内容;
    n.replyHolder = ui->透明标签兑换时发送短信状态;
    // Composition happens when the notice runs, from the points box at that moment.
    n.compose = [this] { return composeExchangeNotice(); };
    return n;
}

void ExchangeWindow::sendExchangeNotice() {
    sendTransactionNotice(exchangeNotice());
}

void ExchangeWindow::previewExchangeNotice() {
    // The preview uses the points box and its prompt, and composes the same text the notice would
    // send.
    ui->分组框兑换时发送短息->showPreview(ui->编辑框输入积分, QStringLiteral("请输入兑换金额后预览！"),
                                          QStringLiteral("会员兑换"),
                                          [this] { return composeExchangeNotice(); });
}
