/*
 * The consumption dialog, for all three card types. The constructor wires the form, reads the
 * points rate and the two catalogues, then loads the member snapshot, which sets m_kind; that
 * kind's ConsumeLayout supplies the layout, the questions and the messages that every later
 * handler reads. A confirmation first checks the rule against the snapshot's row, then asks for
 * the password where needed, asks the question and stores the write, which checks the row again as
 * stored. After a successful write it shows the message, runs the notice, and reloads the records
 * and the snapshot. A selected consumption record can be undone through storeUndo and is reloaded
 * the same way.
 */
#include "transactions/consumewindow.h"

#include "platform/numbertext.h"
#include "platform/seams.h"
#include "platform/ui/enterkey.h"
#include "platform/ui/recordlist.h"
#include "services/settingsstore.h"
#include "transactions/cardreads.h"
#include "transactions/cardstore.h"
#include "transactions/dialogsupport.h"
#include "transactions/noticepreview.h"
#include "transactions/noticesend.h"
#include "transactions/transactionmath.h"
#include "transactions/transactionnotice.h"
#include "ui_consumewindow.h"

#include <QFocusEvent>
#include <QMenu>

namespace {

const QString kTitle = QStringLiteral("会员消费");

} // namespace

ConsumeWindow::ConsumeWindow(FrontDesk& desk, QWidget* parent)
    : FixedDialog(parent), ui(new Ui::ConsumeWindow), m_desk(desk) {
    setUpForm(ui);
    ui->编辑框积分率->hide();
    setUpNoticeParts(ui->分组框发送短息, ui->图片框发送状态, ui->图片框发送状态图标,
                     ui->透明标签判断短信发送状态);

    connect(ui->组合框商品信息, qOverload<int>(&QComboBox::activated), this, &ConsumeWindow::chooseGoods);
    connect(ui->组合框打折信息, qOverload<int>(&QComboBox::activated), this, &ConsumeWindow::chooseDiscount);
    connect(ui->按钮确定消费, &QPushButton::clicked, this, &ConsumeWindow::confirmConsumption);
    connect(ui->按钮忘记密码, &QPushButton::clicked, this, &ConsumeWindow::forgetPassword);
    connect(ui->按钮短信预览, &QPushButton::clicked, this, &ConsumeWindow::previewConsumeNotice);
    connect(ui->按钮查看兑换信息, &QPushButton::clicked, this, &ConsumeWindow::showMemberRecords);
    m_records = memberRecordViewOf(ui, 2, 1);
    setUpMemberRecordList(ui->超级列表框1);
    m_recordMenu = new QMenu(this);
    m_recordMenu->setObjectName(QStringLiteral("记录消费"));
    m_recordMenu->addAction(QStringLiteral("退货"), this, &ConsumeWindow::undoConsumption);
    // The predicate offers the 退货 menu only while consumption records are listed; undoConsumption
    // checks the same condition again, so a view switched to exchanges makes the action do
    // nothing.
    ui->超级列表框1->setRecordMenu(
        m_recordMenu, [this] { return !showsExchangeRecords(m_records); }, QStringLiteral("请选中消费记录！"),
        QStringLiteral("提示信息"));
    // These four boxes pass through eventFilter: leaving the amount or bonus box appends a note to
    // the goods text, and leaving either combo resets it so the same item can be picked twice.
    for (QWidget* w : {static_cast<QWidget*>(ui->编辑框输入金额), static_cast<QWidget*>(ui->编辑框赠送积分),
                       static_cast<QWidget*>(ui->组合框商品信息), static_cast<QWidget*>(ui->组合框打折信息)})
        w->installEventFilter(this);
    onEnterKey(ui->编辑框输入金额, [this] { confirmConsumption(); });
    onEnterKey(ui->编辑框输入密码, [this] { confirmConsumption(); });

    // The snapshot load must come before showRecordView, because the record list is read for
    // m_member and the layout needs m_kind.
    loadPointsRate();
    loadGoods();
    loadDiscounts();
    loadMemberSnapshot();
    showRecordView();
}

ConsumeWindow::~ConsumeWindow() = default;

// ---- opening --------------------------------------------------------------

void ConsumeWindow::loadPointsRate() {
    const QString rate = readSetting(Settings::PointsRate);
    m_pointsRate = parseNumber(rate);
    // The hidden box shows the setting as read; nothing reads it back.
    ui->编辑框积分率->setText(rate);
}

void ConsumeWindow::loadGoods() {
    m_goods = fillFromCatalogue(ui->组合框商品信息, goodsNames());
}

void ConsumeWindow::loadDiscounts() {
    m_discounts = fillFromCatalogue(ui->组合框打折信息, discountTexts());
}

void ConsumeWindow::loadMemberSnapshot() {
    // cardKind of the snapshot's type; a member whose type is unknown gets the None kind, and
    // confirmConsumption then consumes nothing.
    loadMemberIntoPanel(m_member, m_loaded, ui->分组框会员信息, m_desk);
    m_kind = &cardKind(m_member.type);
    applyCardLayout();
}

// The form is laid out for a stored-value card; a later load shows nothing
// again that an earlier one hid.
void ConsumeWindow::applyCardLayout() {
    const ConsumeLayout& layout = m_kind->consume;
    if (layout.hidesPointsChoice)
        ui->选择框是否积分->hide();
    if (layout.hidesRecordToggle)
        ui->按钮查看兑换信息->hide();
    if (layout.needsNoPassword)
        ui->按钮忘记密码->hide();
    // m_inputKind moves only with a caption it actually wrote, so the notice's count-or-points
    // choice follows the caption the amount box still shows.
    if (!layout.inputCaption.isEmpty()) {
        ui->透明标签输入金额->setText(layout.inputCaption.toString());
        m_inputKind = m_kind;
    }
    if (layout.needsNoPassword)
        setGreyed(ui->编辑框输入密码, true);
    if (layout.greysBonus)
        setGreyed(ui->编辑框赠送积分, true);
    if (layout.disablesDiscount)
        ui->组合框打折信息->setEnabled(false);
}

// ---- records and undo -------------------------------------------------------

void ConsumeWindow::showMemberRecords() {
    ::showMemberRecords(m_records, m_member);
}

void ConsumeWindow::showRecordView() {
    // Setting the next kind before showing makes the refresh land on consumptions, whichever kind
    // the toggle showed last.
    setNextRecords(m_records, MemberRecordKind::Consumptions);
    showMemberRecords();
}

void ConsumeWindow::undoConsumption() {
    RecordList* list = ui->超级列表框1;
    if (showsExchangeRecords(m_records) || !list->hasSelectedRecord())
        return;
    // Without a read member no undo is attempted, and the connection-failure text is shown.
    if (!m_member.found) {
        showMessage(QStringLiteral("退货失败！数据连接错误！"), QStringLiteral("数据连错误"),
                    MsgIcon::Information);
        return;
    }
    const UndoInput undo{RecordTable::Consumption, m_member.type, m_member.cardNumber};
    // The ID is taken as the list holds it; storeUndo rereads that record and refuses it if it is
    // no longer stored under this card.
    const QString recordId = list->selectedText(IdColumn);
    // A refusal by the rule returns silently: no box is shown and nothing is asked.
    if (undoRefusal(undo) != UndoRefusal::None)
        return;
    if (!askBox(m_kind->consume.undoQuestion.toString(), QStringLiteral("警告"), MsgIcon::Question))
        return;
    const UndoStoreOutcome done = storeUndo(undo, recordId);
    // done.refusal is not consulted here, so a refused undo, which also leaves stored false, gets
    // this same connection-error box.
    if (!done.stored) {
        // Nothing was written; the panel and the list stay as they are.
        showMessage(QStringLiteral("退货失败！数据连接错误！"), QStringLiteral("数据连错误"),
                    MsgIcon::Information);
        return;
    }
    // The rule's UndoWrites supplies the text and title, so the card type decides what is said.
    showMessage(done.writes.message, done.writes.title, MsgIcon::Information);
    showRecordView();
    loadMemberSnapshot();
}

// ---- goods text and discount ----------------------------------------------

QString ConsumeWindow::amountText() const {
    return ui->编辑框输入金额->text();
}
QString ConsumeWindow::bonusText() const {
    return ui->编辑框赠送积分->text();
}

void ConsumeWindow::chooseGoods(int index) {
    if (index < 0)
        return;
    // Each pick appends the name and a space: picking 苹果 then 梨 gives "苹果 梨 ". An index past the
    // list appends only the space, because value() gives an empty string.
    ui->编辑框商品信息->setText(ui->编辑框商品信息->text() + m_goods.value(index) + QStringLiteral(" "));
}

void ConsumeWindow::chooseDiscount(int index) {
    if (index < 0 || amountText().isEmpty())
        return;
    // The factor is the discount item's own text parsed as a number. The result replaces the
    // amount, so a second discount applies to an already discounted amount; for example, 37 with
    // 0.9 becomes 33.3, and another 0.9 applies to 33.3.
    const double factor = parseNumber(m_discounts.value(index));
    const QString discounted = numberText(roundHalfUp(parseNumber(amountText()) * factor, 1));
    ui->编辑框输入金额->setText(discounted);
    ui->编辑框商品信息->setText(ui->编辑框商品信息->text() + QStringLiteral("折后金额：") + discounted +
                                QStringLiteral("元"));
}

// Every operator leaving of the amount box appends the note again. Card kinds without
// amountNoteStart add nothing and leave the focus where it is.
void ConsumeWindow::noteAmount() {
    const QString typed = amountText();
    if (typed.isEmpty())
        return;
    const ConsumeLayout& layout = m_kind->consume;
    if (layout.amountNoteStart.isEmpty())
        return;
    ui->编辑框商品信息->setText(ui->编辑框商品信息->text() + layout.amountNoteStart.toString() + typed +
                                layout.amountNoteEnd.toString());
    ui->编辑框输入密码->setFocus();
}

// Only card kinds with notesBonus record the bonus in the goods text; after a note, the focus
// moves to the password box.
void ConsumeWindow::noteBonus() {
    const QString typed = bonusText();
    if (typed.isEmpty() || !m_kind->consume.notesBonus)
        return;
    ui->编辑框商品信息->setText(ui->编辑框商品信息->text() + QStringLiteral(" 赠送积分：") + typed +
                                QStringLiteral("分 "));
    ui->编辑框输入密码->setFocus();
}

bool ConsumeWindow::eventFilter(QObject* watched, QEvent* event) {
    // Focus taken by a message box or a combo's popup is ignored, so the boxes shown by confirm do
    // not append notes again or reset a combo while it is open.
    if (event->type() == QEvent::FocusOut && leftByTheOperator(static_cast<QFocusEvent*>(event))) {
        if (watched == ui->编辑框输入金额)
            noteAmount();
        else if (watched == ui->编辑框赠送积分)
            noteBonus();
        else if (watched == ui->组合框商品信息 || watched == ui->组合框打折信息)
            static_cast<QComboBox*>(watched)->setCurrentIndex(-1); // the same item can be chosen again
    }
    // The event is never consumed, so each box still gets its own focus-out.
    return QDialog::eventFilter(watched, event);
}

// ---- confirm ----------------------------------------------------------------

void ConsumeWindow::clearInputs() {
    ui->编辑框赠送积分->clear();
    ui->编辑框输入金额->clear();
    ui->编辑框输入密码->clear();
    ui->编辑框商品信息->clear();
    ui->选择框是否积分->setChecked(false);
}

ConsumeInput ConsumeWindow::consumeInput() const {
    ConsumeInput in;
    in.type = m_member.type;
    in.cardNumber = m_member.cardNumber;
    in.amountText = amountText();
    in.bonusText = bonusText();
    in.pointsRate = m_pointsRate;
    in.earnsPoints = ui->选择框是否积分->isChecked();
    // One clock reading per confirmation; the store dates the member row, the record and the log
    // at this moment.
    in.now = appClock().now();
    return in;
}

// The same refusal reads alike whether the snapshot or the row as stored gave it.
void ConsumeWindow::showRefusal(CardRefusal refusal) {
    // Lost and NoInput only warn and keep the inputs for correction. A kind with no noInput text
    // shows nothing at all.
    if (refusal == CardRefusal::Lost) {
        warnBox(QStringLiteral("注意此卡已挂失！不可以消费"), kTitle);
        return;
    }
    if (refusal == CardRefusal::NoInput) {
        const CardMessage& noInput = m_kind->consume.noInput;
        if (!noInput.text.isEmpty())
            warnBox(noInput.text.toString(), noInput.title.toString());
        return;
    }
    switch (refusal) {
    case CardRefusal::Expired:
        refuseBox(m_kind->consume.expired.text.toString(), m_kind->consume.expired.title.toString());
        break;
    case CardRefusal::ShortOfUses:
    case CardRefusal::ShortOfMoney:
        refuseBox(m_kind->consume.shortOfBalance.text.toString(),
                  m_kind->consume.shortOfBalance.title.toString());
        break;
    case CardRefusal::None:
    case CardRefusal::Lost:
    case CardRefusal::NoInput:
    // ShortOfPoints belongs to exchanges; here it, None, Lost and NoInput clear nothing.
    case CardRefusal::ShortOfPoints:
        return;
    }
    // Reached only by Expired and the two shortage refusals, which clear every input after their
    // box.
    clearInputs();
}

void ConsumeWindow::confirmConsumption() {
    if (!m_member.found) {
        showDatabaseFailure(); // the member could not be read
        return;
    }
    const ConsumeInput input = consumeInput();
    // This is the first check, against the snapshot; storeConsumption repeats it against the row
    // as stored.
    const ConsumeOutcome outcome = consumeOutcome(m_member.cardRow(), input);
    if (outcome.refused()) {
        showRefusal(outcome.refusal);
        return;
    }
    switch (m_member.type) {
    case CardType::Points:
    case CardType::StoredValue:
    case CardType::Count:
        confirm(input, outcome.writes);
        break;
    case CardType::None: // a card of no known type consumes nothing
        break;
    }
}

void ConsumeWindow::confirm(const ConsumeInput& input, const ConsumeWrites& w) {
    // checkCardPassword shows its own box on every failure, so a false result here just stops.
    if (m_kind->asksPassword && !checkCardPassword(m_member.cardNumber, ui->编辑框输入密码->text()))
        return;
    const ConsumeLayout& texts = m_kind->consume;
    const PointsEarning earning = m_kind->earnsPoints;
    // For example, a WhenChosen card with the box checked adds the points question; an Always card
    // adds it whatever the box holds.
    const bool chosen = earning == PointsEarning::WhenChosen && input.earnsPoints;
    // With 10 points earned and 5 bonus, credited is "15".
    const QString credited = numberText(w.creditedPoints + w.creditedBonus); // set only when earned
    QString question = fillCardText(texts.question, {amountText()});
    if (earning == PointsEarning::Always || chosen)
        question += fillCardText(kPointsQuestion, {credited});
    if (!askBox(question, texts.questionTitle.toString(), texts.questionIcon))
        return;
    // On failure storeConsumption has already shown the refusal or the connection failure.
    if (!storeConsumption(input))
        return;
    QStringView success = texts.success;
    if (!bonusText().isEmpty() && !texts.successWithBonus.isEmpty())
        success = texts.successWithBonus;
    // When both apply, the points text wins over the bonus text, because it is checked last.
    if (chosen && !texts.successWithPoints.isEmpty())
        success = texts.successWithPoints;
    // The placeholders, in order, are the amount typed, the points earned, the bonus typed and
    // their sum.
    finishConsumption(
        fillCardText(success, {amountText(), numberText(w.creditedPoints), bonusText(), credited}),
        texts.successTitle.toString());
}

// The panel shows the snapshot; the row may have changed since (a recharge
// from another window): the store checks the row as stored by the same rule.
bool ConsumeWindow::storeConsumption(const ConsumeInput& input) {
    // The goods text goes to the record as it stands, including the notes that were appended on
    // focus-out.
    const CardStoreOutcome done = ::storeConsumption(input, {m_member.name, ui->编辑框商品信息->text()});
    if (done.refused())
        showRefusal(done.refusal);
    else if (!done.stored)
        showDatabaseFailure();
    return done.stored;
}

void ConsumeWindow::finishConsumption(const QString& successText, const QString& successTitle) {
    showMessage(successText, successTitle, MsgIcon::Information);
    // The notice reads the snapshot from before and the inputs still typed.
    runTransactionNotice(consumeNotice());
    showRecordView();
    loadMemberSnapshot();
    // Clearing comes last because the notice above still reads the typed amount and bonus.
    clearInputs();
}

void ConsumeWindow::forgetPassword() {
    // The dialog is closed first; the recovery window then opens on this dialog's parent.
    closeForPasswordRecovery(this);
}

// ---- notice and preview -----------------------------------------------------

std::optional<QString> ConsumeWindow::composeConsumeNotice() const {
    ConsumeNoticeFacts f;
    f.type = m_member.type;
    f.countCaption = m_inputKind->holdsUses;
    f.name = m_member.name;
    f.inputText = amountText();
    f.bonusText = bonusText();
    f.pointsRate = m_pointsRate;
    f.earnsPoints = ui->选择框是否积分->isChecked();
    // For a uses caption, the notice's points field carries the remaining uses, taken from the
    // snapshot before any reload.
    f.points = f.countCaption ? m_member.count : m_member.points;
    f.balance = m_member.balance;
    return ::composeConsumeNotice(f, noticeDay(), noticeTail());
}

TransactionNotice ConsumeWindow::consumeNotice() const {
    TransactionNotice n;
    n.event = TransactionEvent::Consumption;
    n.cardType = m_member.type;
    n.phone = m_member.phone;
    n.indicator = ui->图片框发送状态;
    n.previewBox = ui->编辑框短信发送内容;
    n.replyHolder = ui->透明标签判断短信发送状态;
    // The lambda captures this, so the text is composed when the notice runs, from the inputs at
    // that moment.
    n.compose = [this] { return composeConsumeNotice(); };
    return n;
}

void ConsumeWindow::sendConsumeNotice() {
    sendTransactionNotice(consumeNotice());
}

void ConsumeWindow::previewConsumeNotice() {
    // The amount box and its prompt go to the preview, which composes through the same function as
    // the sent notice.
    ui->分组框发送短息->showPreview(ui->编辑框输入金额, QStringLiteral("请输入金额后预览"), kTitle,
                                    [this] { return composeConsumeNotice(); });
}
