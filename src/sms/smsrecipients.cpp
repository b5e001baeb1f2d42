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
#include "ui_smsplatformwindow.h"

#include <QFile>
#include <QSaveFile>
#include <QTreeWidget>

namespace {

const QString kMemberCount = QStringLiteral("共计会员数量：");
const QString kNameColumn = QStringLiteral("姓名");
const QString kPhoneColumn = QStringLiteral("联系方式");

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
    if (!file.setPermissions(QFile::ReadOwner | QFile::WriteOwner) || file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return commitToDisk(file);
}

} // namespace

SmsRecipients::SmsRecipients(Ui::SmsPlatformWindow& form, QWidget* window) : QObject(window), ui(form) {
    QTreeWidget* list = ui.超级列表框会员联系方式;
    list->setColumnCount(2);
    list->setHeaderLabels({kNameColumn, kPhoneColumn});
    list->setColumnWidth(0, 80);
    list->setColumnWidth(1, 120);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    connect(list, &QTreeWidget::itemActivated, this, &SmsRecipients::contactActivated);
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

// Reads the record set (opened gives whether it opened) into list rows;
// keep: which rows are shown. -1, with the list empty and the database
// message shown, when the members cannot be read.
int fillContactList(bool opened, RecordSet& records, QTreeWidget* list, bool (*keep)(const QString& phone)) {
    list->clear();
    QList<QTreeWidgetItem*> rows;
    int read = 0;
    for (; opened && !records.atEnd(); records.next(), ++read) {
        const QString phone = records.readText(kPhoneColumn);
        if (keep && !keep(phone))
            continue;
        rows.append(new QTreeWidgetItem(QStringList{records.readText(kNameColumn), phone}));
    }
    const bool failed = !opened || records.failed();
    records.close();
    if (failed) {
        qDeleteAll(rows);
        showMessage(QStringLiteral("数据库连接失败！"), QStringLiteral("短信群发"), MsgIcon::Warning);
        return -1;
    }
    list->addTopLevelItems(rows);
    return read;
}

const QString kAllMembers = QStringLiteral("select 姓名, 联系方式 from huiyuanxinxi order by rowid");

} // namespace

void SmsRecipients::loadContactList() {
    RecordSet& records = frontDesk()->记录集1;
    const bool opened = records.open(kAllMembers);
    const int read = fillContactList(opened, records, ui.超级列表框会员联系方式, nullptr);
    if (read >= 0)
        ui.状态条2->setPartText(0, kMemberCount + QString::number(read) + QStringLiteral("名"));
}

void SmsRecipients::updateSelectedCount() {
    const QString count = QString::number(countNumbers(m_numbers));
    ui.状态条2->setPartText(1, QStringLiteral("以选中数量：") + count + QStringLiteral("名"));
    ui.标签判断手机号码数量->setText(count);
}

void SmsRecipients::setNumbers(const QByteArray& numbers) {
    m_numbers = numbers;
    ui.编辑框发送短信会员->setNumbers(fromGbk(m_numbers));
    updateSelectedCount();
}

void SmsRecipients::allMembersClicked(bool ticked) {
    if (!ticked) {
        setNumbers({});
        loadContactList();
        return;
    }
    ui.选择框生日会员->setChecked(false);
    ui.选择框电话会员->setChecked(false);
    // The rows as the list shows them, whatever view it holds.
    QTreeWidget* list = ui.超级列表框会员联系方式;
    QByteArray numbers;
    numbers.reserve(qsizetype(list->topLevelItemCount()) * BulkSend::kBytesPerNumber);
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        // Converted once for the test and the append.
        const QByteArray phone = toGbk(list->topLevelItem(row)->text(1));
        if (isMobileNumberGbk(phone))
            numbers += phone + ',';
    }
    setNumbers(numbers);
}

void SmsRecipients::birthdayMembersClicked(bool ticked) {
    if (!ticked)
        return loadContactList();
    const QString solar = solarDateText(appClock().today());
    // An empty caption would list every member without a birthday.
    const QString lunar = frontDesk()->birthdayTexts().todayLunar;
    RecordSet& records = frontDesk()->记录集1;
    const bool opened =
        lunar.isEmpty()
            ? records.open(
                  QStringLiteral("select 姓名, 联系方式 from huiyuanxinxi where 生日 = ? order by rowid"),
                  RecordSet::Sql, {solar})
            : records.open(
                  QStringLiteral("select 姓名, 联系方式 from huiyuanxinxi where 生日 = ? or 生日 = ? "
                                 "order by rowid"),
                  RecordSet::Sql, {solar, lunar});
    if (opened && !records.failed() && records.atEnd()) {
        records.close();
        return tellSms(QStringLiteral("没有会员要过生日"));
    }
    fillContactList(opened, records, ui.超级列表框会员联系方式, nullptr);
}

void SmsRecipients::landlineMembersClicked(bool ticked) {
    if (!ticked)
        return loadContactList();
    ui.选择框全部会员->setChecked(false);
    ui.选择框生日会员->setChecked(false);
    RecordSet& records = frontDesk()->记录集1;
    const bool opened = records.open(kAllMembers);
    const int read = fillContactList(opened, records, ui.超级列表框会员联系方式,
                                     [](const QString& phone) { return !isMobileNumber(phone); });
    if (read >= 0)
        ui.状态条2->setPartText(0, kMemberCount + QString::number(read) + QStringLiteral("名"));
}

void SmsRecipients::contactActivated(QTreeWidgetItem* item) {
    if (!item)
        return;
    const QString phone = item->text(1);
    if (!isMobileNumber(phone))
        return tellSms(QStringLiteral("短信只支持手机号码"), QStringLiteral("短信群发 "));
    // A single pick replaces the selection of all members.
    if (ui.选择框全部会员->isChecked()) {
        setNumbers({});
        ui.选择框全部会员->setChecked(false);
    }
    appendNumbers(toGbk(phone) + ',');
    delete item;
}

void SmsRecipients::addTypedNumber() {
    const QString typed = ui.编辑框添加号码->text();
    if (typed.isEmpty())
        return tellSms(QStringLiteral("请输入需要添加的号码"));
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
    appendNumbers(file.readAll());
}

void SmsRecipients::reselect() {
    setNumbers({});
    loadContactList();
}

void SmsRecipients::saveNumbersClicked(bool ticked) {
    if (m_numbers.isEmpty())
        return tellSms(QStringLiteral("号码列表不能为空！请选择后保存"));
    if (!ticked)
        return;
    if (!writePrivateFile(programPath(saveFileName() + QStringLiteral(".txt")), m_numbers))
        return tellSms(SpreadsheetExportText::saveFailed);
    tellSms(QStringLiteral("会员联系信息成功保存在：") + programDirectory() + QLatin1Char('/') +
            saveFileName());
}

void SmsRecipients::exportContactList() {
    exportListToSpreadsheet(
        *ui.超级列表框会员联系方式->model(),
        {saveFileName(), QStringLiteral("会员信息成功保存到：\r\n"), QStringLiteral("导出会员信息")});
}
