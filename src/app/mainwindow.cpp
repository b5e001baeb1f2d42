/*
 * Builds the frameless sidebar over the run's FrontDesk. It paints its own gradient, is dragged by
 * its background, wires its picture buttons to the hotkey actions and the openers, and shows a
 * tray icon with a menu. Closing never ends the window directly: closeEvent, the close button and
 * the tray menu's exit entry all emit exitRequested, and the application handles it. The member
 * list and today's consumers are set up in the constructor, and the docking object is created
 * last.
 */
#include "app/mainwindow.h"

#include "app/helpkeyswindow.h"
#include "app/lockwindow.h"
#include "app/mainwindowhotkeys.h"
#include "app/sidebardocking.h"
#include "backoffice/openers.h"
#include "ledger/openers.h"
#include "platform/seams.h"
#include "platform/ui/glyphicon.h"
#include "platform/ui/modeless.h"
#include "platform/ui/qtseams.h"
#include "services/settingsstore.h"
#include "ui_mainwindow.h"

#include <QCloseEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QSystemTrayIcon>

MainWindow::MainWindow(FrontDesk& desk, QWidget* parent)
    : QWidget(parent), m_desk(desk), ui(new Ui::MainWindow) {
    setPurchaseLedgerOpener(&openPurchaseLedgerWindow);
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setFixedSize(255, 579);
    setWindowIcon(glyphIcon(QStringLiteral("会"), QColor(0x2a, 0x7a, 0xb8), 64));
    ui->透明标签1->setTextFormat(Qt::PlainText);
    QFont title = ui->透明标签1->font();
    title.setPixelSize(15);
    title.setBold(true);
    ui->透明标签1->setFont(title);
    ui->透明标签1->setStyleSheet(QStringLiteral("color: white;"));
    // Three page tabs and the filter caption must fit the narrow sidebar.
    ui->高级选择夹1->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 4px 6px; }"));
    ui->高级选择夹1->setUsesScrollButtons(false);
    QFont small = ui->标签会员类别->font();
    small.setPixelSize(11);
    ui->标签会员类别->setFont(small);
    // The hidden operator field shows who is logged in.
    connect(&m_desk, &FrontDesk::operatorChanged, ui->编辑框操作员记录, &QLineEdit::setText);
    connect(&m_desk, &FrontDesk::sidebarHideRequested, this, &QWidget::hide);
    setUpButtons();
    setUpMemberList();
    setUpTodaysConsumers();
    m_docking = new SidebarDocking(this);
}

MainWindow::~MainWindow() {
    delete ui;
}

void MainWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // A vertical gradient runs from the dark blue of the window icon at the top, through a lighter
    // band at a tenth of the height, to pale blue at the bottom. The border is drawn one pixel
    // inside so that its right and bottom edges stay visible.
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, QColor(0x2a, 0x7a, 0xb8));
    g.setColorAt(0.1, QColor(0x5c, 0xa0, 0xd6));
    g.setColorAt(1, QColor(0xdd, 0xec, 0xf8));
    p.fillRect(rect(), g);
    p.setPen(QColor(0x1d, 0x5a, 0x8a));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

// The sidebar has no frame: it is dragged by its background.
void MainWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        m_dragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
    QWidget::mousePressEvent(event);
}

void MainWindow::mouseMoveEvent(QMouseEvent* event) {
    // Only while the left button is held does the corner follow the cursor, less the stored
    // offset.
    if (event->buttons() & Qt::LeftButton)
        move(event->globalPosition().toPoint() - m_dragOffset);
    QWidget::mouseMoveEvent(event);
}

void MainWindow::setUpButtons() {
    // Each picture button gets a glyph drawn on a coloured tile. The glyphs are UTF-8 literals,
    // hence fromUtf8.
    struct Picture {
        QToolButton* button;
        const char* glyph;
        QColor tile;
    };
    const Picture pictures[] = {
        {ui->超级按钮添加会员, "添", QColor(0x2e, 0x8b, 0x57)},
        {ui->超级按钮会员退卡, "退", QColor(0xb2, 0x22, 0x22)},
        {ui->超级按钮会员挂失, "挂", QColor(0xd2, 0x69, 0x1e)},
        {ui->超级按钮会员补卡, "补", QColor(0x46, 0x82, 0xb4)},
        {ui->超级按钮会员修改, "改", QColor(0x6a, 0x5a, 0xcd)},
        {ui->超级按钮会员生日查询, "寿", QColor(0xc7, 0x15, 0x85)},
        {ui->超级按钮备份数据, "备", QColor(0x00, 0x80, 0x80)},
        {ui->超级按钮帮助, "帮", QColor(0x70, 0x80, 0x90)},
        {ui->超级按钮后台登陆, "查", QColor(0x8b, 0x45, 0x13)},
        {ui->超级按钮锁定窗口, "锁", QColor(0x55, 0x55, 0x55)},
        {ui->图形按钮最小化, "—", QColor(0x2a, 0x7a, 0xb8)},
        {ui->关闭图形按钮, "×", QColor(0xc0, 0x39, 0x2b)},
    };
    for (const Picture& p : pictures) {
        p.button->setIcon(glyphIcon(QString::fromUtf8(p.glyph), p.tile));
        p.button->setIconSize(QSize(26, 26));
    }
    // The loop sets the minimise and close buttons to 26 like the others, so they must be made
    // smaller after it.
    ui->图形按钮最小化->setIconSize(QSize(20, 20));
    ui->关闭图形按钮->setIconSize(QSize(20, 20));

    connect(ui->图形按钮最小化, &QToolButton::clicked, this, &MainWindow::minimiseToTray);
    connect(ui->关闭图形按钮, &QToolButton::clicked, this, &MainWindow::exitRequested);
    // A button with a hotkey runs the hotkey's action; the backup, mail and
    // help buttons open otherwise than F7, F10 and Tab do.
    const std::pair<QAbstractButton*, MainWindowHotkeys::Key> keyButtons[] = {
        {ui->超级按钮添加会员, MainWindowHotkeys::F1},  {ui->超级按钮会员退卡, MainWindowHotkeys::F2},
        {ui->超级按钮会员挂失, MainWindowHotkeys::F3},  {ui->超级按钮会员补卡, MainWindowHotkeys::F4},
        {ui->超级按钮会员修改, MainWindowHotkeys::F5},  {ui->超级按钮会员生日查询, MainWindowHotkeys::F6},
        {ui->超级按钮后台登陆, MainWindowHotkeys::F8},  {ui->超级按钮锁定窗口, MainWindowHotkeys::F9},
        {ui->超级按钮进货账本, MainWindowHotkeys::F11}, {ui->超级按钮短信平台, MainWindowHotkeys::CtrlF1},
    };
    // key is captured by value, so each button runs its own key's action through
    // MainWindowHotkeys::run.
    for (const auto& [button, key] : keyButtons)
        connect(button, &QAbstractButton::clicked, this, [this, key] { MainWindowHotkeys::run(key, *this); });
    connect(ui->超级按钮备份数据, &QToolButton::clicked, this, &MainWindow::openBackupWindow);
    connect(ui->超级按钮帮助, &QToolButton::clicked, this, [this] { openHelpKeysWindow(true); });
    connect(ui->超级按钮登陆邮箱, &QPushButton::clicked, this, [this] { openMailUploadWindow(this); });
    connect(ui->超级按钮农历表, &QPushButton::clicked, this, &MainWindow::openLunarCalendar);
}

void MainWindow::openBackupWindow() {
    // Without a saved backup path the user is told so, and no window opens.
    if (!settingExists(Settings::BackupPath)) {
        showMessage(QStringLiteral("您尚未设置数据库，请设置后备份！"), QStringLiteral("数据备份"),
                    MsgIcon::Information);
        return;
    }
    openDatabaseBackupWindow(this);
}

void MainWindow::openLockWindow() {
    // exec blocks until the right password is entered. The lock is destroyed on return, which
    // lowers the open-lock count.
    LockWindow lock(this);
    lock.exec();
}

void MainWindow::openHelpKeysWindow(bool modal) {
    if (modal) {
        // The modal table is a stack object that lives only as long as its exec.
        HelpKeysWindow help(this);
        help.exec();
        return;
    }
    // One modeless table at a time: Tab again brings it to the front.
    showModeless(m_helpKeys, this);
}

void MainWindow::setUpTray() {
    // The icon and its menu are built once; later calls only reset the tip and show the icon
    // again.
    if (!m_tray) {
        m_tray = new QSystemTrayIcon(windowIcon(), this);
        m_trayMenu = new QMenu(this);
        m_trayMenu->setObjectName(QStringLiteral("托盘菜单"));
        m_trayMenu->addAction(QStringLiteral("显示主窗口"), this, &MainWindow::showMainWindow);
        m_trayMenu->addAction(QStringLiteral("退出程序"), this, &MainWindow::exitRequested);
        // Other activation reasons, such as a double click, reach neither kind.
        connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
            if (reason == QSystemTrayIcon::Trigger)
                handleTrayEvent(1);
            else if (reason == QSystemTrayIcon::Context)
                handleTrayEvent(3);
        });
    }
    m_tray->setToolTip(QStringLiteral("鹭汀会员管理软件"));
    m_tray->show();
}

void MainWindow::showStartUpSwitches(const QString& reminderDays, const QString& backupAtExit,
                                     const QString& mailUploadAtExit) {
    ui->编辑框生日提醒天数->setText(reminderDays);
    ui->编辑框是否退出时备份数据->setText(backupAtExit);
    ui->编辑框是否退出时上传数据->setText(mailUploadAtExit);
}

void MainWindow::selectPinyinSearch() {
    ui->组合框查询方式->setCurrentIndex(1);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The window ends only through the application's exit.
    event->ignore();
    // It is emitted after the ignore, so the window stays open unless the exit handler ends the
    // program.
    Q_EMIT exitRequested();
}

void MainWindow::minimiseToTray() {
    // Hides without quitting. When no tray icon exists yet, only the hide happens.
    hide();
    if (m_tray) {
        m_tray->setToolTip(QStringLiteral("鹭汀会员管理"));
        m_tray->show();
    }
}

void MainWindow::showMainWindow() {
    setVisible(true);
}

void MainWindow::handleTrayEvent(int kind) {
    if (kind == 1) {
        // Shows the window and clears the minimised and maximised states, so it comes back at its
        // normal size.
        setVisible(true);
        setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    } else if (kind == 3 && m_trayMenu) {
        // The menu pops up at the pointer's position at the time of the event.
        m_trayMenu->popup(pointer().position());
    }
}
