#include "app/application.h"

#include "app/mainwindow.h"
#include "app/mainwindowhotkeys.h"
#include "app/operatorloginwindow.h"
#include "app/sidebardocking.h"
#include "backoffice/openers.h"
#include "platform/numbertext.h"
#include "platform/seams.h"
#include "services/installation.h"
#include "services/settingsstore.h"

#include <QApplication>
#include <QCoreApplication>
#include <QSystemTrayIcon>

#include <algorithm>
#include <cmath>

namespace {

// A hundred years either way; a larger setting would overflow the date.
constexpr double kMaxReminderDays = 36500;

int positionFromText(const QString& text) {
    // Empty or not a number gives 0; a fraction is cut toward zero.
    return int(parseNumber(text));
}

} // namespace

int reminderDaysFromSetting(const QString& text) {
    const double days = std::trunc(parseNumber(text));
    return int(std::clamp(days, -kMaxReminderDays, kMaxReminderDays));
}

Application::Application() {
    m_window = std::make_unique<MainWindow>(m_desk);
    m_hotkeys = std::make_unique<MainWindowHotkeys>(*m_window);
    QObject::connect(m_window.get(), &MainWindow::exitRequested, m_window.get(), [this] { exitProgram(); });
}

Application::~Application() = default;

void Application::startUp() {
    QApplication::setStyle(QStringLiteral("Fusion"));
    // The directory of the executable, never the current one; tests set
    // their own before.
    if (programDirectory().isEmpty())
        setProgramDirectory(QCoreApplication::applicationDirPath());

    // One running copy per program directory, before anything is read or written.
    switch (m_instanceLock.acquire()) {
    case InstanceLock::Outcome::Taken:
        break;
    case InstanceLock::Outcome::HeldByRunningCopy:
        showMessage(QStringLiteral("程序已经运行！"), QStringLiteral("鹭汀会员管理软件"),
                    MsgIcon::Information);
        appProcess().exitProgram(0);
        return;
    case InstanceLock::Outcome::NotWritable:
        showMessage(QStringLiteral("程序目录无法写入，请检查磁盘空间与权限！"),
                    QStringLiteral("鹭汀会员管理软件"), MsgIcon::Warning);
        appProcess().exitProgram(0);
        return;
    }

    OperatorLoginWindow login(m_window.get());
    if (!login.loadOperatorList()) {
        endRun();
        return;
    }
    login.exec();
    switch (login.outcome()) {
    case OperatorLoginWindow::Cancelled:
    case OperatorLoginWindow::DatabaseFailed:
        endRun();
        return;
    case OperatorLoginWindow::BackOffice:
        // The back office takes the main window's place; the run ends with it.
        openBackOfficeWindow(m_desk);
        endRun();
        return;
    case OperatorLoginWindow::FrontDesk:
        // In its place before it shows.
        restoreSavedPosition();
        m_window->show();
        m_desk.setCurrentOperator(login.loggedInOperator());
        break;
    }
    setUpFrontDesk();
}

bool Application::bringUpFrontDesk() {
    restoreSavedPosition();
    return setUpFrontDesk();
}

bool Application::setUpFrontDesk() {
    m_window->setUpTray();
    const QString reminderDays = readSetting(Settings::BirthdayReminderDays);
    const QString backupAtExit = readSetting(Settings::BackupAtExit);
    const QString mailUploadAtExit = readSetting(Settings::MailUploadAtExit);
    m_exitOptions = ExitOptions{backupAtExit == QStringLiteral("退出时备份"),
                                mailUploadAtExit == QStringLiteral("退出时上传数据")};
    m_window->showStartUpSwitches(reminderDays, backupAtExit, mailUploadAtExit);
    m_window->selectPinyinSearch();
    if (!m_desk.openDatabaseObjects()) {
        showMessage(QStringLiteral("数据库连接失败！"), QStringLiteral("数据库连接失败"), MsgIcon::Warning);
        return false;
    }
    m_hotkeys->registerGlobalHotkeys();
    m_window->runBirthdayReminder(reminderDaysFromSetting(reminderDays));
    m_window->loadMemberList();
    m_window->loadTodaysConsumers();
    m_window->loadCardTypeFilter();
    return true;
}

void Application::restoreSavedPosition() {
    // The watcher runs during the login, while the hidden window waits at
    // 0,0, and may have begun a slide there: it would go on from here.
    m_window->docking().stopSlide();
    m_window->move(positionFromText(readSetting(Settings::MainWindowLeft)),
                   positionFromText(readSetting(Settings::MainWindowTop)));
}

void Application::exitProgram() {
    if (showMessage(QStringLiteral("您确定要退出吗？"), QStringLiteral("退出软件"), MsgIcon::Question,
                    MsgButton::Yes | MsgButton::No) != MsgButton::Yes)
        return;
    if (m_exitOptions.backup)
        quickBackup(m_window.get());
    if (m_exitOptions.mailUpload)
        quickMailUpload(m_window.get());
    writeSetting(Settings::MainWindowTop, QString::number(m_window->y()));
    writeSetting(Settings::MainWindowLeft, QString::number(m_window->x()));
    m_desk.closeDatabaseObjects();
    if (QSystemTrayIcon* tray = m_window->trayIcon())
        tray->hide();
    endRun();
}

void Application::endRun() {
    m_instanceLock.release();
    appProcess().exitProgram(0);
}
