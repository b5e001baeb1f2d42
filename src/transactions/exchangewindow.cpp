#include "transactions/exchangewindow.h"

#include "platform/database.h"
#include "platform/numbertext.h"
#include "platform/seams.h"
#include "platform/ui/enterkey.h"
#include "platform/ui/noticepreview.h"
#include "platform/ui/recordlist.h"
#include "services/frontdesk.h"
#include "services/memberdatabase.h"
#include "transactions/dialogsupport.h"
#include "transactions/memberwrites.h"
#include "transactions/recordundo.h"
#include "transactions/transactionmath.h"
#include "transactions/transactionnotice.h"
#include "transactions/undoplans.h"
#include "ui_exchangewindow.h"

#include <QFocusEvent>
#include <QMenu>

namespace {

const QString kFailedTitle = QStringLiteral("积分卡兑换失败！");

} // namespace

ExchangeWindow::ExchangeWindow(QWidget* parent) : FixedDialog(parent), ui(new Ui::ExchangeWindow) {
    setUpForm(ui);
    setUpNoticeParts(ui->分组框兑换时发送短息, ui->图片框兑换发送状态, ui->图片框兑换发送状态图标,
                     ui->透明标签兑换时发送短信状态);

    connect(ui->组合框礼品信息, qOverload<int>(&QComboBox::activated), this, &ExchangeWindow::chooseGift);
    connect(ui->按钮确定兑换, &QPushButton::clicked, this, &ExchangeWindow::confirmExchange);
    connect(ui->按钮查看兑换信息, &QPushButton::clicked, this, &ExchangeWindow::showMemberRecords);
    connect(ui->按钮忘记密码, &QPushButton::clicked, this, &ExchangeWindow::forgetPassword);
    connect(ui->按钮兑换短信预览, &QPushButton::clicked, this, &ExchangeWindow::previewExchangeNotice);
    onEnterKey(ui->编辑框输入积分, [this] { confirmExchange(); });
    ui->组合框礼品信息->installEventFilter(this);

    m_records = memberRecordViewOf(ui, 0, 0);
    setUpMemberRecordList(ui->超级列表框1);
    m_recordMenu = new QMenu(this);
    m_recordMenu->setObjectName(QStringLiteral("记录兑换"));
    m_recordMenu->addAction(QStringLiteral("退礼品"), this, &ExchangeWindow::returnGift);
    ui->超级列表框1->setRecordMenu(
        m_recordMenu, [this] { return showsExchangeRecords(m_records); }, QStringLiteral("请选中兑换记录！"),
        QStringLiteral("提示信息"));

    loadGifts();
    loadMemberSnapshot();
    // The form's caption is "查看兑换信息": the window opens on the exchange records.
    showMemberRecords();
}

ExchangeWindow::~ExchangeWindow() = default;

// ---- opening ----------------------------------------------------------------

void ExchangeWindow::loadGifts() {
    fillFromCatalogue(
        ui->组合框礼品信息, QStringLiteral("select 礼品名称 from lipinjilu order by 礼品名称 COLLATE PINYIN"),
        [](DatabaseHandle& db, int set) { return db.readText(set, QStringLiteral("礼品名称")); });
}

void ExchangeWindow::loadMemberSnapshot() {
    loadMemberIntoPanel(m_member, m_loaded, ui->分组框会员信息);
    applyCardLayout();
}

void ExchangeWindow::applyCardLayout() {
    if (m_member.type == CardType::Points) {
        ui->按钮忘记密码->hide();
        setGreyed(ui->编辑框输入密码, true);
    }
}

// ---- records ------------------------------------------------------------------

void ExchangeWindow::showMemberRecords() {
    ::showMemberRecords(m_records, m_member);
}

void ExchangeWindow::showExchangeRecords() {
    ui->按钮查看兑换信息->setText(kShowExchangeCaption);
    showMemberRecords();
}

// ---- gifts ----------------------------------------------------------------------

QString ExchangeWindow::spentText() const {
    return ui->编辑框输入积分->text();
}

void ExchangeWindow::chooseGift(int index) {
    FrontDesk* desk = frontDesk();
    if (index < 0 || !desk)
        return;
    const QString gift = ui->组合框礼品信息->itemText(index);
    double points = 0;
    DatabaseHandle& db = desk->外部数据库1;
    const int set =
        openMemberDatabase(db)
            ? db.query(QStringLiteral("select 礼品积分 from lipinjilu where 礼品名称 = ?"), {gift})
            : 0;
    if (set && !db.atEnd(set))
        points = db.readNumber(set, QStringLiteral("礼品积分"));
    const bool readFailed = !set || db.failed(set);
    db.closeSet(set);
    if (readFailed) {
        // No price read is no price of 0.
        showDatabaseFailure();
        return;
    }
    m_giftPoints = numberText(points);
    ui->编辑框礼品信息->setText(ui->编辑框礼品信息->text() + gift + m_giftPoints + QStringLiteral("分"));
    ui->编辑框输入积分->setText(spentText().isEmpty() ? m_giftPoints
                                                      : numberText(points + typedNumber(spentText())));
}

bool ExchangeWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut && watched == ui->组合框礼品信息 &&
        leftByTheOperator(static_cast<QFocusEvent*>(event))) {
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

// The checks after the lost card, in their order; false after a refusal.
bool ExchangeWindow::passesChecks() {
    if (appClock().now() > m_member.expiry) {
        refuseBox(QStringLiteral("该卡已到期，请核对后充值！"), kFailedTitle);
        clearInputs();
        return false;
    }
    const double spent = typedNumber(spentText());
    if (lessThan(m_member.points, spent)) {
        refuseBox(QStringLiteral("该卡积分不足!"), kFailedTitle);
        clearInputs();
        return false;
    }
    // Nothing, zero, a negative number or no number spends no points.
    if (!(spent > 0)) {
        warnBox(QStringLiteral("请输入兑换积分！"), QStringLiteral("输入错误 "));
        return false;
    }
    if (m_member.type != CardType::StoredValue)
        return true;
    return checkCardPassword(m_member.cardNumber, ui->编辑框输入密码->text());
}

void ExchangeWindow::confirmExchange() {
    if (!m_member.found) {
        showDatabaseFailure(); // the member could not be read
        return;
    }
    if (m_member.isLost()) {
        warnBox(QStringLiteral("注意！此卡已挂失！不可以兑换！"), QStringLiteral("会员积分兑换"));
        return;
    }
    // The menu lets no count card in.
    if (m_member.type != CardType::Points && m_member.type != CardType::StoredValue)
        return;
    if (!passesChecks())
        return;
    const QString typed = spentText();
    if (!askBox(QStringLiteral("确定兑换积分为：") + typed + QStringLiteral("分"),
                QStringLiteral("积分卡兑换提示"), MsgIcon::Question))
        return;
    const QString kind =
        m_member.type == CardType::Points ? QStringLiteral("积分卡兑换：") : QStringLiteral("消费卡兑换：");
    const QString logText = kind + ui->编辑框礼品信息->text() + QStringLiteral(" 卡号：") +
                            m_member.cardNumber + QStringLiteral(" 兑换积分：") + typed +
                            QStringLiteral("分");
    if (!storeExchange(typedNumber(typed), logText))
        return;
    showMessage(QStringLiteral("兑换礼品成功： \r\n成功扣除积分：") + typed + QStringLiteral("分!"),
                QStringLiteral("积分卡兑换礼品"), MsgIcon::Information);
    // The notice reads the snapshot from before and the points still typed.
    runTransactionNotice(exchangeNotice());
    loadMemberSnapshot();
    showExchangeRecords();
    clearInputs();
}

bool ExchangeWindow::storeExchange(double spent, const QString& logText) {
    MemberRecordWrites writes;
    writes.cardNumber = m_member.cardNumber;
    writes.member = [this, spent](RecordSet& rs, const QDateTime& now) -> Refusal {
        // The checks of the confirm hold for the row as stored as well.
        if (storedAsLost(rs))
            return [] {
                warnBox(QStringLiteral("注意！此卡已挂失！不可以兑换！"), QStringLiteral("会员积分兑换"));
            };
        if (lessThan(rs.readNumber(QStringLiteral("积分")), spent)) {
            return [this] {
                refuseBox(QStringLiteral("该卡积分不足!"), kFailedTitle);
                clearInputs();
            };
        }
        rs.writeNumber(QStringLiteral("积分"), storedPlus(rs, QStringLiteral("积分"), -spent));
        rs.writeDate(QStringLiteral("最后一次消费时间"), now, RecordSet::DayOnly);
        return {};
    };
    writes.recordTable = QStringLiteral("duihuanjilu");
    writes.record = [this, spent](RecordSet& rs, const QDateTime& now) {
        rs.writeText(QStringLiteral("兑换卡号"), m_member.cardNumber);
        rs.writeText(QStringLiteral("兑换姓名"), m_member.name);
        rs.writeDate(QStringLiteral("兑换时间"), now, RecordSet::DayOnly);
        rs.writeNumber(QStringLiteral("兑换积分"), spent);
        rs.writeText(QStringLiteral("兑换礼品"), ui->编辑框礼品信息->text());
    };
    writes.logText = logText;
    return storeMemberRecordOrWarn(writes);
}

// ---- gift return ------------------------------------------------------------------

void ExchangeWindow::returnGift() {
    RecordList* list = ui->超级列表框1;
    if (!showsExchangeRecords(m_records) || !list->hasSelectedRecord())
        return;
    if (!askBox(QStringLiteral("确定要退礼品吗？"), QStringLiteral("警告"), MsgIcon::Question))
        return;
    const MemberSnapshot member = m_member;
    RecordUndo undo;
    undo.table = QStringLiteral("duihuanjilu");
    undo.cardColumn = QStringLiteral("兑换卡号");
    undo.idText = list->selectedText(IdColumn);
    undo.cardNumber = member.cardNumber;
    undo.plan = [member](const StoredRecord& r) { return undoExchange(member, r); };
    const std::optional<UndoPlan> done = undoRecord(undo);
    if (!done) {
        showMessage(QStringLiteral("退货失败！数据连接错误！"), QStringLiteral("数据连错误"),
                    MsgIcon::Information);
        return;
    }
    showMessage(done->message, done->title, MsgIcon::Information);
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
    n.compose = [this] { return composeExchangeNotice(); };
    return n;
}

void ExchangeWindow::sendExchangeNotice() {
    sendTransactionNotice(exchangeNotice());
}

void ExchangeWindow::previewExchangeNotice() {
    ui->分组框兑换时发送短息->showPreview(ui->编辑框输入积分, QStringLiteral("请输入兑换金额后预览！"),
                                          QStringLiteral("会员兑换"),
                                          [this] { return composeExchangeNotice(); });
}
