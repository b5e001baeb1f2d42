/*
 * Modal dialog that shows the member database's path and size and the backup path from settings,
 * and copies the database there on request. The backup path is read once, at construction.
 * runDatabaseBackup raises m_copying and disables the button for the length of the copy. Because
 * the progress callback runs processEvents, reject and closeEvent check that flag so the dialog
 * cannot close mid-copy.
 */
#include "backoffice/backup/databasebackupwindow.h"

#include "backoffice/backup/databasecopy.h"
#include "backoffice/busycursor.h"
#include "platform/seams.h"
#include "services/memberdatabase.h"
#include "services/settingsstore.h"
#include "ui_databasebackupwindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

DatabaseBackupWindow::DatabaseBackupWindow(QWidget* parent)
    : FixedDialog(parent), ui(new Ui::DatabaseBackupWindow) {
    setUpForm(ui);
    setModal(true);
    ui->编辑框数据库所在位置->setText(memberDatabaseFile());
    m_backupPath = readSetting(Settings::BackupPath);
    ui->编辑框数据库备份位置->setText(m_backupPath);
    ui->标签取文件大小->setText(databaseSizeText(QFileInfo(memberDatabaseFile()).size()));
    connect(ui->按钮备份数据, &QPushButton::clicked, this, &DatabaseBackupWindow::runDatabaseBackup);
    connect(ui->按钮1, &QPushButton::clicked, this, &DatabaseBackupWindow::openBackupFolder);
}

DatabaseBackupWindow::~DatabaseBackupWindow() = default;

void DatabaseBackupWindow::runDatabaseBackup() {
    m_copying = true;
    ui->按钮备份数据->setEnabled(false);
    // The lambda is called at once so the busy cursor ends as soon as the copy returns, before the
    // button is re-enabled and any message appears.
    const CopyOutcome outcome = [this] {
        // No turn of its own first: the copy lets events run between its
        // blocks, once it holds the database's writes.
        const BusyCursor busy;
        return copyDatabaseFile(memberDatabaseFile(), m_backupPath, [this](int percent) {
            // Between updating the bar and the label, pending events run, so the window repaints
            // during the copy.
            ui->进度条本分文件->setValue(percent);
            QCoreApplication::processEvents();
            ui->标签1->setText(QStringLiteral("已备份：") + QString::number(percent) + QLatin1Char('%'));
        });
    }();
    m_copying = false;
    ui->按钮备份数据->setEnabled(true);
    // When this gives true, the success message and the progress bar reset are skipped, so the bar
    // keeps its last value.
    if (reportBackupFailure(outcome))
        return;
    showMessage(QStringLiteral("数据库备份成功"), QStringLiteral("数据备份"));
    ui->进度条本分文件->setValue(0);
}

void DatabaseBackupWindow::openBackupFolder() {
    // The folder is everything up to and including the last slash. For example, D:/bak/member.mdb
    // gives D:/bak/.
    const qsizetype cut = m_backupPath.lastIndexOf(QLatin1Char('/'));
    const QString folder = cut < 0 ? QString() : m_backupPath.left(cut + 1);
    // The form's hidden label shows the folder; nothing reads it back.
    ui->标签2->setText(folder);
    // A bare file name names no folder.
    if (cut < 0)
        return;
    // cleanPath drops the trailing slash before the folder is opened.
    appDesktop().open(QUrl::fromLocalFile(QDir::cleanPath(folder)));
}

void DatabaseBackupWindow::reject() {
    // During a copy, Esc and any other reject are ignored.
    if (!m_copying)
        FixedDialog::reject();
}

void DatabaseBackupWindow::closeEvent(QCloseEvent* event) {
    if (m_copying)
        event->ignore();
    else
        FixedDialog::closeEvent(event);
}
