/*
 * A dialog that issues a new member card. The constructor fills the type, gender and birthday
 * lists and wires the buttons; a pick in either calendar's month or day list composes the birthday
 * kept in m_birthday. confirmAdd first commits any generated serial to the counter setting. It
 * then runs checkFields, whose blank-field checks, password match and database lookups stop at the
 * first refusal. After a confirmation it stores the member with storeMember and reloads the front
 * desk's member list. The password repetition is also checked when its box loses the focus,
 * guarded against re-entry.
 */
#include "members/addmemberwindow.h"

#include "members/memberform.h"
#include "members/memberstore.h"
#include "platform/numbertext.h"
#include "platform/seams.h"
#include "services/frontdesk.h"
#include "services/mnemonic.h"
#include "services/settingsstore.h"
#include "ui_addmemberwindow.h"

#include <QFocusEvent>

namespace {

const QString kTitle = QStringLiteral("会员添加");

BirthdayLists birthdayLists(Ui::AddMemberWindow* ui) {
    return {ui->组合框生日月农历, ui->组合框生日日农历, ui->组合框生日月公历, ui->组合框生日日公历};
}

// Refuses with the message of a failed check.
bool refuse(const QString& text, const QString& title = kTitle, MsgIcon icon = MsgIcon::Information) {
    showMessage(text, title, icon);
    return false;
}

} // namespace

AddMemberWindow::AddMemberWindow(FrontDesk& desk, QWidget* parent)
    : FixedDialog(parent), ui(new Ui::AddMemberWindow), m_desk(desk) {
    setUpForm(ui);
    fillCardTypeList(ui->组合框卡类型);
    ui->组合框性别->setCurrentIndex(-1);
    fillBirthdayLists(birthdayLists(ui));
    ui->日期框到期时间->setDate(appClock().today());
    // The calendar is shown here directly because the toggled handlers are connected only below,
    // so this check does not reach chooseCalendar.
    ui->单选框农历->setChecked(true);
    showBirthdayCalendar(birthdayLists(ui), true);

    connectMnemonicBox(ui->编辑框姓名, ui->编辑框助记码);
    connect(ui->超级按钮随机编号, &QPushButton::clicked, this, &AddMemberWindow::generateCardNumber);
    connect(ui->按钮确定添加, &QPushButton::clicked, this, &AddMemberWindow::confirmAdd);
    connect(ui->按钮取消添加, &QPushButton::clicked, this, &QDialog::reject);
    // Only the radio that turns on acts, so each switch runs chooseCalendar once and not again for
    // the one turning off.
    connect(ui->单选框农历, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            chooseCalendar(true);
    });
    connect(ui->单选框公历, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            chooseCalendar(false);
    });
    // A pick in one list composes the birthday from its calendar's pair.
    const auto pickLunar = [this] {
        showBirthday(composeBirthday(ui->组合框生日月农历, ui->组合框生日日农历));
    };
    const auto pickSolar = [this] {
        showBirthday(composeBirthday(ui->组合框生日月公历, ui->组合框生日日公历));
    };
    connect(ui->组合框生日月农历, &QComboBox::currentIndexChanged, this, pickLunar);
    connect(ui->组合框生日日农历, &QComboBox::currentIndexChanged, this, pickLunar);
    connect(ui->组合框生日月公历, &QComboBox::currentIndexChanged, this, pickSolar);
    connect(ui->组合框生日日公历, &QComboBox::currentIndexChanged, this, pickSolar);
    ui->编辑框确认密码->installEventFilter(this);
}

AddMemberWindow::~AddMemberWindow() = default;

void AddMemberWindow::chooseCalendar(bool lunar) {
    showBirthdayCalendar(birthdayLists(ui), lunar);
    // The birthday already composed stays until the next pick.
    if (lunar)
        clearListSelection(ui->组合框生日月农历, ui->组合框生日日农历);
    else
        clearListSelection(ui->组合框生日月公历, ui->组合框生日日公历);
}

void AddMemberWindow::generateCardNumber() {
    if (!settingExists(Settings::CardNumberCounter))
        writeSetting(Settings::CardNumberCounter, QStringLiteral("100000"));
    // The counter moves only when the add is confirmed.
    const qint64 serial = qint64(parseNumber(readSetting(Settings::CardNumberCounter))) + 1;
    m_serial = serial;
    ui->编辑框卡号->setText(QStringLiteral("86-") + QString::number(serial));
    ui->标签编号->setText(QString::number(serial));
}

bool AddMemberWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui->编辑框确认密码 && event->type() == QEvent::FocusOut) {
        // Focus taken by another window (the message box below) is no
        // leaving of the box.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            checkPasswordRepetition();
    }
    // The event always passes on to the base filter; the check only observes the focus loss.
    return QDialog::eventFilter(watched, event);
}

void AddMemberWindow::checkPasswordRepetition() {
    // The flag stops a second check while the first one's message box is open.
    if (m_checkingPasswords)
        return;
    m_checkingPasswords = true;
    passwordsMatch();
    m_checkingPasswords = false;
}

bool AddMemberWindow::passwordsMatch() {
    // Two empty boxes count as matching.
    if (ui->编辑框确认密码->text() == ui->编辑框消费密码->text())
        return true;
    showMessage(QStringLiteral("两次输入密码不一致！请重新输入"), QStringLiteral("输入密码错误"),
                MsgIcon::Warning);
    // A mismatch clears both boxes, so the password is typed afresh.
    ui->编辑框消费密码->clear();
    ui->编辑框确认密码->clear();
    return false;
}

bool AddMemberWindow::checkFields() {
    const QString cardNumber = ui->编辑框卡号->text();
    // With no item selected the type is empty, whatever text the combo holds.
    const QString type = ui->组合框卡类型->currentIndex() < 0 ? QString() : ui->组合框卡类型->currentText();
    if (isBlankField(cardNumber))
        return refuse(QStringLiteral("会员卡不能为空！"));
    if (type.isEmpty())
        return refuse(QStringLiteral("请选择会员卡类型！"));
    if (isBlankField(ui->编辑框姓名->text()))
        return refuse(QStringLiteral("会员姓名不能为空！"));
    if (isBlankField(ui->编辑框助记码->text()))
        return refuse(QStringLiteral("会员姓名助记码不能为空！"));
    // From here the required fields depend on the chosen card kind; the checks above hold for
    // every kind.
    const AddFields& needs = cardKindOf(type).add;
    if (needs.idNumber && isBlankField(ui->编辑框证件号码->text()))
        return refuse(QStringLiteral("请输入证件号码！"));
    if (needs.password && isBlankField(ui->编辑框消费密码->text()))
        return refuse(QStringLiteral("请输入消费卡密码！"));
    if (needs.password && isBlankField(ui->编辑框确认密码->text()))
        return refuse(QStringLiteral("请输入消费卡确认密码！"));
    if (needs.balance && isBlankField(ui->编辑框输入金额->text()))
        return refuse(QStringLiteral("请输入消费卡存储金额！"));
    if (needs.uses && isBlankField(ui->编辑框输入次数->text()))
        return refuse(QStringLiteral("请输入次数卡存储次数！"), QStringLiteral("会员卡添加"));
    // The stored password is the repetition: it must be the password typed.
    if (!passwordsMatch())
        return false;
    if (cardNumber == ui->编辑框姓名->text())
        return refuse(QStringLiteral("卡号和姓名不可以重复，请重新输入"));

    // A lookup that cannot be answered (no database included) is the failed
    // add, never a "no".
    const auto failed = [this] {
        return refuse(QStringLiteral("会员添加失败！"), QStringLiteral("会员添加失败"), MsgIcon::Critical);
    };
    // The ID lookup runs only for kinds that need an ID. The card number is then checked against
    // issued cards and then lost cards, each refused with its own message.
    if (needs.idNumber) {
        const FindResult idTaken = idNumberRegistered(ui->编辑框证件号码->text());
        if (idTaken.failed())
            return failed();
        if (idTaken)
            return refuse(QStringLiteral("此证件号码已注册！请更换证件号码！"), kTitle, MsgIcon::Critical);
    }
    const FindResult issued = isIssuedCardNumber(cardNumber);
    if (issued.failed())
        return failed();
    if (issued)
        return refuse(QStringLiteral("已经有此会员卡！"), QStringLiteral("会员添加失败"), MsgIcon::Critical);
    const FindResult lost = isLostCardNumber(cardNumber);
    if (lost.failed())
        return failed();
    if (lost)
        return refuse(QStringLiteral("此卡已挂失"), QStringLiteral("会员添加失败"), MsgIcon::Critical);
    return true;
}

void AddMemberWindow::showBirthday(const QString& birthday) {
    m_birthday = birthday;
    ui->标签生日时间->setText(birthday);
}

bool AddMemberWindow::storeMember() {
    NewMember m;
    m.mnemonic = ui->编辑框助记码->text();
    // currentText is taken without an index check because checkFields has already refused an
    // unselected type.
    m.type = ui->组合框卡类型->currentText();
    m.cardNumber = ui->编辑框卡号->text();
    m.name = ui->编辑框姓名->text();
    // When no gender is picked, an empty text is stored.
    m.gender = ui->组合框性别->currentIndex() < 0 ? QString() : ui->组合框性别->currentText();
    m.birthday = m_birthday;
    m.hasExpiry = ui->选择框到期时间->isChecked();
    m.expiry = ui->日期框到期时间->date();
    m.phone = ui->编辑框联系电话->text();
    m.address = ui->编辑框地址->text();
    m.balanceText = ui->编辑框输入金额->text();
    m.countText = ui->编辑框输入次数->text();
    m.password = ui->编辑框确认密码->text();
    m.remark = ui->编辑框备注->text();
    m.idNumber = ui->编辑框证件号码->text();
    return storeNewMember(m);
}

void AddMemberWindow::confirmAdd() {
    // A serial handed out is used up by the confirmation, whatever follows.
    if (m_serial)
        writeSetting(Settings::CardNumberCounter, QString::number(*m_serial));
    // The counter was written above even when these checks refuse or the confirmation is
    // cancelled.
    if (!checkFields())
        return;
    if (showMessage(QStringLiteral("确认添加会员？"), kTitle, MsgIcon::Question,
                    MsgButton::Ok | MsgButton::Cancel) != MsgButton::Ok)
        return;
    if (!storeMember()) {
        showMessage(QStringLiteral("会员添加失败！"), QStringLiteral("会员添加失败"), MsgIcon::Critical);
        return;
    }
    // The list is reloaded before the continue question, so the new member appears whichever
    // answer is given.
    m_desk.reloadMemberList();
    if (showMessage(QStringLiteral("添加会员成功！是否继续添加？"), kTitle, MsgIcon::Information,
                    MsgButton::Ok | MsgButton::Cancel) != MsgButton::Ok) {
        // Declining closes the dialog as accepted; Ok keeps it open for another member.
        accept();
        return;
    }
    emptyForNextMember();
}

// The calendar choice and the expiry date stay for the next member.
void AddMemberWindow::emptyForNextMember() {
    for (QLineEdit* box : {ui->编辑框卡号, ui->编辑框姓名, ui->编辑框助记码, ui->编辑框联系电话,
                           ui->编辑框地址, ui->编辑框备注, ui->编辑框输入次数, ui->编辑框输入金额,
                           ui->编辑框证件号码, ui->编辑框消费密码, ui->编辑框确认密码})
        box->clear();
    // Forgetting the serial keeps the next confirmation from writing the same counter value again.
    m_serial.reset();
    ui->标签编号->clear();
    ui->组合框卡类型->setCurrentIndex(-1);
    ui->组合框性别->setCurrentIndex(-1);
    clearListSelection(ui->组合框生日月农历, ui->组合框生日日农历);
    clearListSelection(ui->组合框生日月公历, ui->组合框生日日公历);
    showBirthday(QString());
    ui->选择框到期时间->setChecked(false);
}
