#include "members/editmemberwindow.h"

#include "members/memberform.h"
#include "members/memberreads.h"
#include "members/memberstore.h"
#include "platform/numbertext.h"
#include "platform/seams.h"
#include "platform/ui/enterkey.h"
#include "services/frontdesk.h"
#include "services/mnemonic.h"
#include "ui_editmemberwindow.h"

namespace {
const QString kTitle = QStringLiteral("会员修改");

void showInList(QComboBox* box, const QString& text) {
    box->setCurrentIndex(box->findText(text));
}
} // namespace

EditMemberWindow::EditMemberWindow(FrontDesk& desk, QWidget* parent)
    : FixedDialog(parent), ui(new Ui::EditMemberWindow), m_desk(desk) {
    setUpForm(ui);
    turnOffAutoDefault(this);
    ui->编辑框ID->hide();
    ui->编辑框修改卡号->setEnabled(false);
    ui->组合框修改卡类型->setEnabled(false);
    fillCardTypeList(ui->组合框修改卡类型);
    ui->组合框修改性别->setCurrentIndex(-1);
    fillBirthdayLists(birthdayLists());
    ui->日期框到期时间->setMinimumDate(zeroDate());
    ui->日期框到期时间->setDate(appClock().today());
    // A typed number is looked up as it stands, never completed to a listed one;
    // Enter (a card reader ends with it) neither picks an item nor presses a button.
    ui->组合框修改会员->setCompleter(nullptr);
    onEnterKey(ui->组合框修改会员);
    onEnterKey(ui->组合框修改会员->lineEdit());

    connectMnemonicBox(ui->编辑框修改姓名, ui->编辑框助记码);
    // Picking an item and typing are the two ways to name a card; the program's
    // own writes to the box (emptying after a save) look nothing up.
    connect(ui->组合框修改会员, &QComboBox::activated, this, &EditMemberWindow::pickMember);
    connect(ui->组合框修改会员->lineEdit(), &QLineEdit::textEdited, this, &EditMemberWindow::typeMember);
    connect(ui->单选框农历, &QRadioButton::toggled, this, &EditMemberWindow::showBirthdayLists);
    connect(ui->组合框生日月农历, &QComboBox::activated, this, [this] { composeBirthday(true); });
    connect(ui->组合框生日日农历, &QComboBox::activated, this, [this] { composeBirthday(true); });
    connect(ui->组合框生日月公历, &QComboBox::activated, this, [this] { composeBirthday(false); });
    connect(ui->组合框生日日公历, &QComboBox::activated, this, [this] { composeBirthday(false); });
    connect(ui->按钮确定修改, &QPushButton::clicked, this, &EditMemberWindow::saveMember);
    connect(ui->按钮取消修改, &QPushButton::clicked, this, &EditMemberWindow::reject);

    loadCardNumbers();
    ui->单选框农历->setChecked(true);
    showBirthdayLists();
}

EditMemberWindow::~EditMemberWindow() = default;

void EditMemberWindow::loadCardNumbers() {
    QComboBox* box = ui->组合框修改会员;
    box->clear();
    const std::optional<QStringList> numbers = memberCardNumbers();
    if (!numbers) {
        showMessage(QStringLiteral("数据库连接错误！"), kTitle, MsgIcon::Warning);
        return;
    }
    box->addItems(*numbers);
    box->setCurrentIndex(-1);
    box->setEditText(QString());
}

BirthdayLists EditMemberWindow::birthdayLists() const {
    return {ui->组合框生日月农历, ui->组合框生日日农历, ui->组合框生日月公历, ui->组合框生日日公历};
}

// The lists keep their selections when the calendar changes.
void EditMemberWindow::showBirthdayLists() {
    showBirthdayCalendar(birthdayLists(), ui->单选框农历->isChecked());
}

void EditMemberWindow::composeBirthday(bool lunar) {
    ui->编辑框当前生日->setText(lunar ? ::composeBirthday(ui->组合框生日月农历, ui->组合框生日日农历)
                                      : ::composeBirthday(ui->组合框生日月公历, ui->组合框生日日公历));
}

void EditMemberWindow::setPickedMember(const QString& id) {
    m_pickedId = id;
    // The form's hidden box shows it; nothing reads it back.
    ui->编辑框ID->setText(id);
}

void EditMemberWindow::setLookedUpNumber(const QString& number) {
    m_lookedUpNumber = number;
    // The card number box is the program's: the user never types in it.
    ui->编辑框修改卡号->setText(number);
}

void EditMemberWindow::clearMemberFields() {
    setPickedMember(QString());
    ui->组合框修改卡类型->setCurrentIndex(-1);
    ui->编辑框修改姓名->clear();
    ui->编辑框助记码->clear();
    ui->组合框修改性别->setCurrentIndex(-1);
    ui->编辑框修改联系电话->clear();
    ui->编辑框当前生日->clear();
    ui->编辑框修改地址->clear();
    ui->编辑框修改备注->clear();
    ui->编辑框证件号码->clear();
    ui->日期框到期时间->setDate(zeroDate());
}

void EditMemberWindow::typeMember() {
    // Noted before the lookup: its message box takes the focus, and the box
    // then picks the listed number it holds while the lookup still runs.
    m_typedLookup = ui->组合框修改会员->currentText();
    lookUpMember();
}

void EditMemberWindow::pickMember() {
    // Leaving the box after typing a listed number makes the box pick that
    // item; the number was looked up at its last keystroke already.
    if (!m_typedLookup.isNull() && m_typedLookup == ui->组合框修改会员->currentText())
        return;
    m_typedLookup = QString();
    lookUpMember();
}

void EditMemberWindow::lookUpMember() {
    const QString text = ui->组合框修改会员->currentText();
    setLookedUpNumber(text);
    const MemberLookup read = lookUpMemberView(text);
    if (read.result.failed()) {
        // Fields of a row that could not be read are not the member's.
        showLookupFailure();
        return;
    }
    if (!read.result.found()) {
        clearMemberFields();
        showMessage(QStringLiteral("此卡号不存在或者尚未发行！请核对后重新输入！"), kTitle,
                    MsgIcon::Information);
        return;
    }
    const MemberView& m = read.member;
    setPickedMember(m.id);
    showInList(ui->组合框修改卡类型, m.cardType);
    ui->编辑框修改姓名->setText(m.name);
    ui->编辑框助记码->setText(m.mnemonic);
    showInList(ui->组合框修改性别, m.gender);
    ui->编辑框修改联系电话->setText(m.phone);
    ui->编辑框当前生日->setText(m.birthday);
    ui->编辑框修改地址->setText(m.address);
    ui->编辑框修改备注->setText(m.remark);
    ui->编辑框证件号码->setText(m.idNumber);
    ui->日期框到期时间->setDate(m.expiry.date());
    markLostCard(m.remark);
}

void EditMemberWindow::showLookupFailure() {
    clearMemberFields();
    showMessage(QStringLiteral("数据库连接失败！"), kTitle, MsgIcon::Warning);
    markLostCard(QString());
}

// remark: the one the program has just put into the remark box.
void EditMemberWindow::markLostCard(const QString& remark) {
    const bool lost = isLostRemark(remark);
    QPalette p = ui->编辑框修改备注->palette();
    p.setColor(QPalette::Text, lost ? QColor(Qt::red) : palette().color(QPalette::Text));
    ui->编辑框修改备注->setPalette(p);
    ui->按钮确定修改->setEnabled(!lost);
    if (lost)
        showMessage(QStringLiteral("此卡已挂失！无法更改此卡会员信息！\r\n请解除挂失状态后更改！"), kTitle,
                    MsgIcon::Warning);
}

void EditMemberWindow::saveMember() {
    if (ui->组合框修改会员->currentText().isEmpty()) {
        showMessage(QStringLiteral("请选择或者输入会员卡号！"), kTitle, MsgIcon::Information);
        return;
    }
    const QString number = m_lookedUpNumber;
    if (showMessage(QStringLiteral("您确定修改卡号：") + number + QStringLiteral("信息吗？"), kTitle,
                    MsgIcon::Question, MsgButton::Ok | MsgButton::Cancel) != MsgButton::Ok)
        return;
    if (!writeMember()) {
        showMessage(QStringLiteral("会员修改失败！"), kTitle, MsgIcon::Warning);
        return;
    }
    m_desk.reloadMemberList();
    emptyWindow();
    showMessage(QStringLiteral("会员修改成功！"), kTitle, MsgIcon::Warning);
}

bool EditMemberWindow::writeMember() {
    const QString& id = m_pickedId;
    if (id.isEmpty())
        return false;
    MemberChanges c;
    c.rowId = id.toLongLong();
    c.cardNumber = m_lookedUpNumber;
    c.changeExpiry = ui->选择框更改到期时间->isChecked();
    c.expiry = ui->日期框到期时间->date();
    c.name = ui->编辑框修改姓名->text();
    c.mnemonic = ui->编辑框助记码->text();
    c.gender = ui->组合框修改性别->currentText();
    c.phone = ui->编辑框修改联系电话->text();
    c.birthday = ui->编辑框当前生日->text();
    c.address = ui->编辑框修改地址->text();
    c.remark = ui->编辑框修改备注->text();
    c.idNumber = ui->编辑框证件号码->text();
    return storeMemberChanges(c);
}

void EditMemberWindow::emptyWindow() {
    setLookedUpNumber(QString());
    ui->编辑框修改姓名->clear();
    ui->编辑框助记码->clear();
    ui->编辑框修改联系电话->clear();
    ui->编辑框当前生日->clear();
    ui->编辑框修改地址->clear();
    ui->编辑框修改备注->clear();
    ui->编辑框证件号码->clear();
    setPickedMember(QString());
    ui->组合框修改卡类型->setCurrentIndex(-1);
    ui->组合框修改性别->setCurrentIndex(-1);
    clearListSelection(ui->组合框生日月农历, ui->组合框生日日农历);
    clearListSelection(ui->组合框生日月公历, ui->组合框生日日公历);
    ui->组合框修改会员->setCurrentIndex(-1);
    ui->组合框修改会员->setEditText(QString());
    m_typedLookup = QString();
    ui->日期框到期时间->setDate(appClock().today());
}
