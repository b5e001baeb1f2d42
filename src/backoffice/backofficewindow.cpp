/*
 * Builds the super administrator's dialog. It sets up the form, hides the front desk's sidebar,
 * and wires one MemberGridPage and three StatisticsPages (consumption, exchange, recharge) onto
 * the form's widgets; each page is a child of this dialog. The tab widget's index follows the Page
 * enum, and changing tabs reloads the page that is shown. Every way of closing the dialog passes
 * through done, which ends the program. Menu actions open the settings, goods, gifts, about, help
 * and purchase ledger windows, and activating a cell in the member grid opens a member's history.
 */
#include "backoffice/backofficewindow.h"

#include "backoffice/aboutwindow.h"
#include "backoffice/catalogues/catalogueopeners.h"
#include "backoffice/memberhistorywindow.h"
#include "backoffice/openers.h"
#include "backoffice/pages/membergridpage.h"
#include "backoffice/pages/statisticspage.h"
#include "platform/seams.h"
#include "platform/ui/fixeddialog.h"
#include "services/frontdesk.h"
#include "services/installation.h"
#include "ui_backofficewindow.h"

#include <QKeyEvent>
#include <QUrl>

BackOfficeWindow::BackOfficeWindow(FrontDesk& desk, QWidget* parent)
    : QDialog(parent), ui(new Ui::BackOfficeWindow) {
    ui->setupUi(this);
    // QDialog has no menu bar of its own, so the form's menu bar is placed in the dialog's layout.
    layout()->setMenuBar(ui->菜单栏);
    // Nothing in this window shows the sidebar again.
    desk.hideSidebar();

    showPlainText(this);
    m_members =
        new MemberGridPage({{ui->高级表格会员数据,
                             ui->按钮打印,
                             ui->按钮导出,
                             ui->透明标签当前会员数量,
                             {ui->透明标签当前共计积分, ui->透明标签当前共计金额, ui->透明标签当前共计次数}},
                            ui->组合框查询,
                            ui->编辑框查询内容,
                            ui->按钮查询会员信息,
                            ui->按钮刷新列表},
                           desk, this);

    // Every date box on the form starts on today, including the three statistics ranges, before
    // the pages are built around them.
    const QDate today = appClock().today();
    for (QDateEdit* box : findChildren<QDateEdit*>())
        box->setDate(today);
    m_consumption = new StatisticsPage(consumptionStatistics(),
                                       {{ui->高级表格统计消费记录,
                                         ui->按钮打印消费记录,
                                         ui->按钮导出消费记录,
                                         ui->透明标签消费记录统计,
                                         {ui->透明标签消费金额统计, ui->透明标签消费次数统计}},
                                        ui->日期框开始查询消费记录,
                                        ui->日期框结束查询消费记录,
                                        ui->按钮查询消费记录,
                                        ui->按钮返回消费记录},
                                       this);
    m_exchange = new StatisticsPage(exchangeStatistics(),
                                    {{ui->高级表格统计兑换记录,
                                      ui->按钮打印兑换记录,
                                      ui->按钮导出兑换记录,
                                      ui->透明标签兑换记录统计,
                                      {ui->透明标签兑换积分统计}},
                                     ui->日期框开始查询兑换记录,
                                     ui->日期框结束查询兑换记录,
                                     ui->按钮查询兑换记录,
                                     ui->按钮返回兑换记录},
                                    this);
    m_recharge = new StatisticsPage(rechargeStatistics(),
                                    {{ui->高级表格统计充值记录,
                                      ui->按钮打印充值记录,
                                      ui->按钮导出充值记录,
                                      ui->透明标签充值记录统计,
                                      {ui->透明标签充值金额统计, ui->透明标签充值次数统计}},
                                     ui->日期框开始查询充值记录,
                                     ui->日期框结束查询充值记录,
                                     ui->按钮查询充值记录,
                                     ui->按钮返回充值记录},
                                    this);

    connectMenus();

    // The member page is loaded before the tab index is set and before currentChanged is
    // connected. Setting index 0 here therefore does not load it a second time.
    loadMemberGrid();
    ui->高级选择夹1->setCurrentIndex(MemberPage);
    connect(ui->高级选择夹1, &QTabWidget::currentChanged, this, &BackOfficeWindow::changePage);
}

BackOfficeWindow::~BackOfficeWindow() {
    delete ui;
}

// accept and reject both end here. The dialog first finishes normally, then the program exits with
// code 0.
void BackOfficeWindow::done(int result) {
    QDialog::done(result);
    appProcess().exitProgram(0);
}

void BackOfficeWindow::keyPressEvent(QKeyEvent* event) {
    // The event is accepted so it goes no further. Every other key keeps QDialog's handling.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void BackOfficeWindow::connectMenus() {
    connect(ui->菜单选项设置, &QAction::triggered, this, [this] { openSettingsWindow(this); });
    connect(ui->菜单添加商品, &QAction::triggered, this, [this] { openGoodsWindow(this); });
    connect(ui->菜单添加礼品, &QAction::triggered, this, [this] { openGiftsWindow(this); });
    // The grid itself is passed, not the activated cell.
    connect(ui->高级表格会员数据, &GridControl::cellActivated, this,
            [this] { openMemberHistoryWindow(*ui->高级表格会员数据, this); });
    connect(ui->菜单关于软件, &QAction::triggered, this, &BackOfficeWindow::openAboutWindow);
    connect(ui->菜单帮助, &QAction::triggered, this, &BackOfficeWindow::openHelp);
    connect(ui->菜单进货账本, &QAction::triggered, this, [this] { openPurchaseLedgerFromBackOffice(this); });
}

// The member page has no statistics page. It falls out of the switch, as any other value would,
// and gives null.
StatisticsPage* BackOfficeWindow::statisticsPage(Page page) const {
    switch (page) {
    case ConsumptionPage:
        return m_consumption;
    case ExchangePage:
        return m_exchange;
    case RechargePage:
        return m_recharge;
    case MemberPage:
        break;
    }
    return nullptr;
}

void BackOfficeWindow::loadMemberGrid() {
    m_members->loadMemberGrid();
}

// index comes from the tab widget. An index outside the enum does nothing.
void BackOfficeWindow::changePage(int index) {
    switch (index) {
    case MemberPage:
        loadMemberGrid();
        break;
    case ConsumptionPage:
        m_consumption->loadStatisticsPage();
        // The consumption and exchange pages load and then reset their range to today. The
        // recharge page only loads and keeps the dates it had.
        m_consumption->setDatesTo(appClock().today());
        break;
    case ExchangePage:
        m_exchange->loadStatisticsPage();
        m_exchange->setDatesTo(appClock().today());
        break;
    case RechargePage:
        m_recharge->loadStatisticsPage();
        break;
    default:
        break;
    }
}

void BackOfficeWindow::openAboutWindow() {
    // The dialog lives on the stack, and exec blocks until it is closed.
    AboutWindow about(this);
    about.exec();
}

void BackOfficeWindow::openHelp() {
    // A missing document or viewer is not the program's to report.
    appDesktop().open(QUrl::fromLocalFile(programPath(QStringLiteral("帮助文档.html"))));
}
