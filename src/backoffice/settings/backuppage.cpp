// Page "备份恢复设置": where backups go, what the exit does, the mail account
// of the exit's upload, and the restore of a backup over the database.
#include "backoffice/settings/backuppage.h"
#include "backoffice/backup/databasecopy.h"
#include "backoffice/busycursor.h"
#include "backoffice/settings/settingsboxes.h"
#include "services/installation.h"
#include "services/memberdatabase.h"
#include "services/settingsstore.h"
#include "ui_backuppage.h"

#include <QFileInfo>

namespace {
// Stands for no path. An empty dialog result becomes it, and chooseBackupPath then treats it as a
// cancel.
const QString unchosen = QStringLiteral("hybf");
// Shared by the choice of a path and the restore.
const QString samePathText = QStringLiteral("备份路径不可与数据库文件相同，请重新选择！");
const QString importFailedText = QStringLiteral("导入失败！磁盘不可写或数据库不可读！");
} // namespace

BackupSettingsPage::BackupSettingsPage(QWidget* parent) : QWidget(parent), ui(new Ui::BackupSettingsPage) {
    ui->setupUi(this);
    const InstallationConfig& config = installation();
    ui->标签邮箱提示->setText(QStringLiteral("发件邮箱须为@") + config.mailA.mailDomain +
                              QStringLiteral("邮箱，收件邮箱须为@") + config.mailB.mailDomain +
                              QStringLiteral("邮箱，否则退出时发送失败"));
    // Plain text, so the installation's domains show as typed.
    ui->标签邮箱提示->setTextFormat(Qt::PlainText);
    ui->标签邮箱提示->setWordWrap(true);
    connect(ui->按钮备份路径打开, &QPushButton::clicked, this, &BackupSettingsPage::chooseBackupPath);
    connect(ui->按钮数据库备份保存, &QPushButton::clicked, this, &BackupSettingsPage::saveExitAndMailOptions);
    connect(ui->按钮恢复数据, &QPushButton::clicked, this, &BackupSettingsPage::restoreDatabase);
}

BackupSettingsPage::~BackupSettingsPage() {
    delete ui;
}

void BackupSettingsPage::showBackupPath() {
    // With no stored path, the restore box keeps its text.
    if (settingExists(Settings::BackupPath))
        ui->编辑框恢复数据路径->setText(readSetting(Settings::BackupPath));
}

void BackupSettingsPage::chooseBackupPath() {
    QString chosen =
        fileDialogs().saveFileName(QStringLiteral("备份数据"), unchosen, QStringLiteral("*.dak|*.dak"));
    // An empty result counts as a cancel. A name without a suffix gains .dak, so "members" becomes
    // "members.dak", while an existing suffix stays.
    if (chosen.isEmpty())
        chosen = unchosen;
    else if (QFileInfo(chosen).suffix().isEmpty())
        chosen += QStringLiteral(".dak");
    // Set before the checks; every rejection clears it again.
    ui->编辑框备份路径->setText(chosen);
    if (chosen == unchosen) {
        ui->编辑框备份路径->clear();
        ui->编辑框恢复数据路径->clear();
        // A cancel empties both boxes, but the stored path is erased only if the user confirms.
        if (settingsQuestion(QStringLiteral("您确定不配置备份路径吗？\r\n不配置备份路径将无法备份数据"),
                             MsgIcon::Warning))
            writeSetting(Settings::BackupPath, QString());
        return;
    }
    // A backup over the database, or over another file the program needs,
    // would destroy it.
    if (isProgramFile(chosen)) {
        ui->编辑框备份路径->clear();
        settingsBox(samePathText);
        return;
    }
    // A path the settings cannot hold clears the box and stores nothing.
    if (!settingsTextsFit({chosen})) {
        ui->编辑框备份路径->clear();
        return;
    }
    if (!settingSaved(writeSetting(Settings::BackupPath, chosen)))
        return;
    settingsBox(QStringLiteral("备份路径设置成功！请在前台备份数据！"));
    // The restore box shows the path as stored, and only after a successful write.
    ui->编辑框恢复数据路径->setText(readSetting(Settings::BackupPath));
}

void BackupSettingsPage::saveExitAndMailOptions() {
    const bool backupAtExit = ui->选择框退出时自动备份->isChecked();
    const bool mailAtExit = ui->选择框退出时自动发送文件->isChecked();
    // The length check runs before any write, so a failure here writes nothing.
    if (mailAtExit && !settingsTextsFit({ui->编辑框邮箱用户名->text(), ui->编辑框邮箱用户密码->text(),
                                         ui->编辑框收件邮箱地址->text()}))
        return;
    if (backupAtExit) {
        // Checks the box, not the stored setting. Backup-at-exit is saved before the mail fields
        // are checked, so an empty mail field leaves it saved while the mail settings stay
        // unchanged.
        if (ui->编辑框备份路径->text().isEmpty()) {
            settingsBox(QStringLiteral("请选择备份路径！"));
            return;
        }
        if (!settingSaved(writeSetting(Settings::BackupAtExit, QStringLiteral("退出时备份"))))
            return;
        settingsBox(QStringLiteral("已保存退出时自动备份数据"));
    }
    if (mailAtExit) {
        const std::pair<QLineEdit*, const char16_t*> required[] = {
            {ui->编辑框邮箱用户名, u"用户邮箱不可为空！"},
            {ui->编辑框邮箱用户密码, u"用户邮箱密码不能为空！"},
            {ui->编辑框收件邮箱地址, u"收件邮箱地址不能为空"},
        };
        for (const auto& [box, text] : required)
            if (box->text().isEmpty()) {
                settingsBox(QString::fromUtf16(text));
                return;
            }
    }
    // Turning backup off is written only after the mail fields have passed.
    if (!backupAtExit) {
        if (!settingSaved(writeSetting(Settings::BackupAtExit, QStringLiteral("退出时不备份"))))
            return;
        settingsBox(QStringLiteral("已取消退出时自动保存数据"));
    }
    const std::pair<Setting, QLineEdit*> account[] = {
        {Settings::MailUser, ui->编辑框邮箱用户名},
        {Settings::MailPassword, ui->编辑框邮箱用户密码},
        {Settings::MailRecipient, ui->编辑框收件邮箱地址},
    };
    // Writes go in order, and the first failure stops the rest with earlier writes kept. With mail
    // off, all three are stored empty.
    for (const auto& [setting, box] : account)
        if (!settingSaved(writeSetting(setting, mailAtExit ? box->text() : QString())))
            return;
    const QString upload = mailAtExit ? QStringLiteral("退出时上传数据") : QStringLiteral("退出时不上传数据");
    // The upload flag is written last, after the account.
    if (!settingSaved(writeSetting(Settings::MailUploadAtExit, upload)))
        return;
    settingsBox(mailAtExit ? QStringLiteral("已保存用户邮箱配置！")
                           : QStringLiteral("已取消退出时自动上传文件到邮箱"));
}

void BackupSettingsPage::restoreDatabase() {
    // This box is filled from the stored path by showBackupPath and chooseBackupPath, so restore
    // uses that path.
    const QString file = ui->编辑框恢复数据路径->text();
    if (file.isEmpty()) {
        settingsBox(QStringLiteral("请先设置备份路径，不设置无法恢复！"));
        return;
    }
    // Restoring the database onto itself is refused before anything is asked.
    if (isSameFile(file, memberDatabaseFile())) {
        settingsBox(samePathText);
        return;
    }
    if (!settingsQuestion(QStringLiteral("您确定恢复数据吗？\r\n注意： 所恢复的数据必须为本程序备份的数据！"),
                          MsgIcon::Warning))
        return;
    // Checking and copying a large database takes seconds.
    switch (whileBusy([&] { return restoreMemberDatabase(file); })) {
    case RestoreOutcome::NotADatabase:
    case RestoreOutcome::NotCopied:
        settingsBox(importFailedText);
        return;
    // The database could not be closed, so the user is asked to copy the file by hand.
    case RestoreOutcome::StillOpen:
        showMessage(QStringLiteral("关闭数据库失败！请尝试手动复制数据库到相应目录"), settingsTitle,
                    MsgIcon::Warning);
        return;
    case RestoreOutcome::Replaced:
        break;
    }
    settingsBox(QStringLiteral("数据导入成功！请重新启动本软件！"));
    // Reached only after Replaced; the program ends with code 0 once the message is closed.
    appProcess().exitProgram(0);
}
