// The recipients: the contact list, its filters, and the numbers box.
#include "sms/smsrecipients.h"

#include "platform/durablesave.h"
#include "platform/gbk.h"
#include "platform/lunar.h"
#include "platform/ui/spreadsheetexport.h"
#include "services/frontdesk.h"
#include "services/installation.h"
#include "services/smsgateway.h"
#include "sms/bulksend.h"
#include "sms/contactlistmodel.h"
#include "sms/smsstore.h"
#include "ui_smsplatformwindow.h"

#include <QFile>
#include <QSaveFile>
#include <QTreeView>

namespace {

// The caption before the count in the status bar's first part; showMemberCount adds the number and
// "名" after it.
const QString kMemberCount = QStringLiteral("共计会员数量：");

// One base name serves two uses: with ".txt" it is the saved numbers file, and without it the
// spreadsheet export is named after it.
QString saveFileName() {
    return QStringLiteral("会员联系信息");
}

// The file holds members' phones: only its owner may read it. Written
// beside the old one and renamed over it once whole, so a full disk or a
// killed program leaves the old list as it was.
bool writePrivateFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The owner-only permissions are set before any byte is written. If they cannot be set, or the
    // write is short, the temporary file is dropped and the existing file stays untouched.
    if (!file.setPermissions(QFile::ReadOwner | QFile::WriteOwner) || file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    // The old file is replaced only here, when the commit succeeds, and its outcome is the
    // function's result.
    return commitToDisk(file);
}

} // namespace

SmsRecipients::SmsRecipients(Ui::SmsPlatformWindow& form, FrontDesk& desk, QWidget* window)
    : QObject(window), ui(form), m_desk(desk) {
    QTreeView* list = ui.超级列表框会员联系方式;
    m_contacts = new ContactListModel(this);
    // The widths below are set after setModel, because the header takes its sections from the
    // model.
    list->setModel(m_contacts);
    list->setColumnWidth(ContactListModel::Name, 80);
    list->setColumnWidth(ContactListModel::Phone, 120);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    connect(list, &QAbstractItemView::activated, this, &SmsRecipients::contactActivated);
    // These boxes are connected through clicked, which fires only on a user's click. The
    // setChecked(false) calls in the other handlers therefore never start a second filter.
    connect(ui.选择框全部会员, &QCheckBox::clicked, this, &SmsRecipients::allMembersClicked);
    connect(ui.选择框生日会员, &QCheckBox::clicked, this, &SmsRecipients::birthdayMembersClicked);
    connect(ui.选择框电话会员, &QCheckBox::clicked, this, &SmsRecipients::landlineMembersClicked);
    connect(ui.按钮添加号码, &QPushButton::clicked, this, &SmsRecipients::addTypedNumber);
    connect(ui.按钮导入, &QPushButton::clicked, this, &SmsRecipients::importNumbers);
    connect(ui.按钮重选, &QPushButton::clicked, this, &SmsRecipients::reselect);
    connect(ui.选择框保存发送手机号码, &QCheckBox::clicked, this, &SmsRecipients::saveNumbersClicked);
    connect(ui.选择框导出到excel, &QCheckBox::clicked, this, &SmsRecipients::exportContactList);
}

namespace {

void tellReadFailed() {
    showMessage(QStringLiteral("数据库连接失败！"), QStringLiteral("短信群发"), MsgIcon::Warning);
}

} // namespace

// A listing that cannot be read leaves the list empty and says so, never
// an empty list as if there were no members.
bool SmsRecipients::showContacts(std::optional<RowKeys> keys) {
    if (!keys) {
        // The list is cleared, not kept, so rows from the earlier view cannot pass for the result
        // of this read.
        m_contacts->clear();
        tellReadFailed();
        return false;
    }
    m_contacts->replaceKeys(std::move(*keys));
    return true;
}

void SmsRecipients::showMemberCount(int members) {
    ui.状态条2->setPartText(0, kMemberCount + QString::number(members) + QStringLiteral("名"));
}

void SmsRecipients::loadContactList() {
    std::optional<RowKeys> keys = allContactKeys();
    // The count is taken before keys is moved into showContacts; after the move it could no longer
    // be read.
    const int members = keys ? int(keys->size()) : 0;
    if (showContacts(std::move(keys)))
        showMemberCount(members);
}

void SmsRecipients::updateSelectedCount() {
    // The count comes from the bytes themselves, so typed or imported text counts however it was
    // separated. The signal carries it to the other parts on every set.
    m_count = countNumbers(m_numbers);
    ui.状态条2->setPartText(1,
                            QStringLiteral("以选中数量：") + QString::number(m_count) + QStringLiteral("名"));
    Q_EMIT countChanged(m_count);
}

void SmsRecipients::setNumbers(const QByteArray& numbers) {
    m_numbers = numbers;
    // m_numbers stays the source of truth; the box only gets a decoded copy for display.
    ui.编辑框发送短信会员->setNumbers(fromGbk(m_numbers));
    updateSelectedCount();
}

void SmsRecipients::allMembersClicked(bool ticked) {
    // Unticking drops every selected number and brings back the full list, whatever filter was
    // shown.
    if (!ticked) {
        setNumbers({});
        loadContactList();
        return;
    }
    ui.选择框生日会员->setChecked(false);
    ui.选择框电话会员->setChecked(false);
    // The rows the list shows now, whatever view it holds.
    const std::optional<QByteArray> numbers = mobileNumbersOf(m_contacts->keys());
    // If the read fails, the numbers are cleared rather than left from an earlier pick, and a
    // warning follows.
    setNumbers(numbers.value_or(QByteArray()));
    if (!numbers)
        tellReadFailed();
}

void SmsRecipients::birthdayMembersClicked(bool ticked) {
    if (!ticked)
        return loadContactList();
    const QString solar = solarDateText(appClock().today());
    // An empty caption would list every member without a birthday.
    const QString lunar = m_desk.birthdayTexts().todayLunar;
    std::optional<RowKeys> keys = birthdayContactKeys(solar, lunar);
    // When no member has a birthday today, the list stays as it was and only a message is shown. A
    // failed read goes on to showContacts, which clears the list and warns.
    if (keys && keys->empty())
        return tellSms(QStringLiteral("没有会员要过生日"));
    showContacts(std::move(keys));
}

void SmsRecipients::landlineMembersClicked(bool ticked) {
    if (!ticked)
        return loadContactList();
    ui.选择框全部会员->setChecked(false);
    ui.选择框生日会员->setChecked(false);
    int members = 0;
    // members receives the count of every member read, not only the landline ones. On failure the
    // status bar keeps its old count.
    if (showContacts(landlineContactKeys(&members)))
        showMemberCount(members);
}

void SmsRecipients::contactActivated(const QModelIndex& index) {
    if (!index.isValid())
        return;
    const QString phone = m_contacts->text(index.row(), ContactListModel::Phone);
    if (!isMobileNumber(phone))
        return tellSms(QStringLiteral("短信只支持手机号码"), QStringLiteral("短信群发 "));
    // A single pick replaces the selection of all members.
    if (ui.选择框全部会员->isChecked()) {
        setNumbers({});
        ui.选择框全部会员->setChecked(false);
    }
    // The trailing comma matches the "number," form that mobileNumbersOf produces.
    appendNumbers(toGbk(phone) + ',');
    // The picked row leaves the list, so the same contact cannot be appended twice.
    m_contacts->removeListedRow(index.row());
}

void SmsRecipients::addTypedNumber() {
    const QString typed = ui.编辑框添加号码->text();
    if (typed.isEmpty())
        return tellSms(QStringLiteral("请输入需要添加的号码"));
    // The typed text is appended as is, with no mobile test and no comma, so it takes any
    // separator the user typed.
    appendNumbers(toGbk(typed));
}

void SmsRecipients::importNumbers() {
    const QString path = fileDialogs().openFileName(QStringLiteral("导入"), programDirectory(),
                                                    QStringLiteral("(*.txt)|*.txt"));
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    // The file's bytes are appended raw, with no conversion, so they count as already being GBK
    // numbers text.
    appendNumbers(file.readAll());
}

void SmsRecipients::reselect() {
    // Only the numbers and the list are reset; the filter boxes keep their ticks.
    setNumbers({});
    loadContactList();
}

void SmsRecipients::saveNumbersClicked(bool ticked) {
    // This test comes before the tick test, so unticking with an empty list also shows the
    // warning.
    if (m_numbers.isEmpty())
        return tellSms(QStringLiteral("号码列表不能为空！请选择后保存"));
    if (!ticked)
        return;
    // The exact GBK bytes are written, the same bytes that would be sent, not the box's decoded
    // text.
    if (!writePrivateFile(programPath(saveFileName() + QStringLiteral(".txt")), m_numbers))
        return tellSms(SpreadsheetExportText::saveFailed);
    tellSms(QStringLiteral("会员联系信息成功保存在：") + programDirectory() + QLatin1Char('/') +
            saveFileName());
}

void SmsRecipients::exportContactList() {
    // The whole model is exported, that is, whatever view the list currently holds.
    exportListToSpreadsheet(*m_contacts, {saveFileName(), QStringLiteral("会员信息成功保存到：\r\n"),
                                          QStringLiteral("导出会员信息")});
}
