/*
 * A dialog that lists members' birthdays; showBirthdayQueryWindow opens a new one only when none
 * it opened is still alive. The whole list loads in black at start and on refresh. A query by a
 * picked lunar or solar month and day, or by the front desk's reminder texts, replaces the list
 * with the found members in red. Picks write m_lunarDay and m_solarDay, which the picked-date
 * query reads. A 50 ms timer polls the pointer: over the list with a row selected, it opens a
 * member brief for that row's card; away from the list, it closes the brief and clears the
 * selection.
 */
#include "members/birthdayquerywindow.h"

#include "members/birthdaylistmodel.h"
#include "members/memberbriefwindow.h"
#include "members/memberreads.h"
#include "platform/lunar.h"
#include "platform/memoryreturn.h"
#include "platform/numbertext.h"
#include "platform/seams.h"
#include "platform/ui/fixeddialog.h"
#include "platform/ui/qtseams.h"
#include "services/frontdesk.h"
#include "ui_birthdayquerywindow.h"

#include <QHeaderView>
#include <QLabel>
#include <QTimer>

namespace {
const QString kTitle = QStringLiteral("会员生日查询");
const QString kSolarTitle = QStringLiteral("会员信息查询");
const QString kNobodyFound = QStringLiteral("没有查询到相关生日会员信息！");
const QColor kFullListText(0, 0, 0);
const QColor kFoundText(255, 0, 0);
constexpr int kHoverMs = 50;
constexpr int kBalloonMs = 4000;

// It becomes null once the open window is deleted on close, so a new one can be made.
QPointer<BirthdayQueryWindow> g_open;

void showReadFailure() {
    showMessage(QStringLiteral("数据库连接失败！"), kTitle, MsgIcon::Warning);
}
} // namespace

BirthdayQueryWindow::BirthdayQueryWindow(FrontDesk& desk, QWidget* parent)
    : QDialog(parent), ui(new Ui::BirthdayQueryWindow), m_desk(desk) {
    ui->setupUi(this);
    setFixedSize(size());
    turnOffAutoDefault(this);
    showPlainText(this);
    // A table view: a tree view lays out an item per row, a million of them.
    QTableView* list = ui->超级列表框会员生日;
    m_members = new BirthdayListModel(this);
    list->setModel(m_members);
    // Fixed row heights spare the view from measuring each row.
    list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    list->verticalHeader()->setDefaultSectionSize(list->fontMetrics().height() + 4);
    list->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    const int widths[] = {140, 80, 110, 132};
    for (int c = 0; c < 4; ++c)
        list->setColumnWidth(c, widths[c]);
    ui->组合框生日查询月农历->addItems(lunarMonthNames());
    ui->组合框生日查询日农历->addItems(lunarDayNames());
    ui->组合框生日查询月公历->addItems(solarMonthNames());
    ui->组合框生日查询日公历->addItems(solarDayNames());

    // A tool-tip window, kept hidden until a lunar query finds members.
    m_balloon = new QLabel(this, Qt::ToolTip);
    m_balloon->setObjectName(QStringLiteral("气球提示框"));
    m_balloon->setTextFormat(Qt::PlainText);
    m_balloon->setMargin(6);
    m_balloon->setStyleSheet(
        QStringLiteral("background: #ffffe1; border: 1px solid #767676; border-radius: 4px;"));
    m_balloon->hide();

    m_hover = new QTimer(this);
    m_hover->setObjectName(QStringLiteral("时钟鼠标经过事件"));

    connect(ui->单选框农历查询, &QRadioButton::toggled, this, &BirthdayQueryWindow::chooseCalendar);
    connect(ui->组合框生日查询月农历, &QComboBox::currentIndexChanged, this,
            &BirthdayQueryWindow::pickLunarDay);
    connect(ui->组合框生日查询日农历, &QComboBox::currentIndexChanged, this,
            &BirthdayQueryWindow::pickLunarDay);
    connect(ui->组合框生日查询月公历, &QComboBox::currentIndexChanged, this,
            &BirthdayQueryWindow::pickSolarDay);
    connect(ui->组合框生日查询日公历, &QComboBox::currentIndexChanged, this,
            &BirthdayQueryWindow::pickSolarDay);
    connect(ui->按钮刷新生日列表, &QPushButton::clicked, this, &BirthdayQueryWindow::refreshBirthdayList);
    connect(ui->按钮查询会员, &QPushButton::clicked, this, &BirthdayQueryWindow::queryBirthdays);
    connect(ui->按钮查询会员1, &QPushButton::clicked, this, &BirthdayQueryWindow::showComingBirthdays);
    // A change of the current row closes the brief; the next poll can open one for the selection
    // then held.
    connect(list->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &BirthdayQueryWindow::closeBrief);
    connect(m_members, &BirthdayListModel::readFailed, this, &showReadFailure);
    connect(m_hover, &QTimer::timeout, this, &BirthdayQueryWindow::watchBirthdayHover);

    // Checking the lunar radio after the connections runs chooseCalendar when this changes the
    // check.
    ui->单选框农历查询->setChecked(true);
    const QDate today = appClock().today();
    ui->透明标签记录公历日期->setText(dateText(today));
    ui->透明标签今日公历日期->setText(QStringLiteral("今日公历：") + solarDateText(today));
    ui->透明标签今日农历日期->setText(QStringLiteral("今日农历：") + lunarDateText(today));
    // Both query days start as today's texts until a pick replaces one.
    setQueryDays(lunarDateText(today), solarDateText(today));
    loadBirthdayList();
    m_hover->start(kHoverMs);
}

BirthdayQueryWindow::~BirthdayQueryWindow() {
    // The hover timer stops first, so no poll runs during teardown.
    m_hover->stop();
    disconnectControls(this);
    // The listing goes before the freed memory is handed back.
    delete m_members;
    delete ui;
    giveFreedMemoryBack();
}

void BirthdayQueryWindow::loadBirthdayList() {
    closeBrief();
    // The list is emptied before the read, so a closed connection or a failed read leaves no stale
    // rows. Only the failed read shows a message.
    m_members->replaceRows({}, kFullListText);
    if (!m_desk.isConnected())
        return;
    std::optional<RowKeys> keys = birthdayListKeys();
    if (!keys) {
        showReadFailure();
        return;
    }
    m_members->replaceRows(std::move(*keys), kFullListText);
}

void BirthdayQueryWindow::refreshBirthdayList() {
    loadBirthdayList();
    // Clearing the pick leaves the search texts as they were.
    for (QComboBox* combo : {ui->组合框生日查询月农历, ui->组合框生日查询日农历, ui->组合框生日查询月公历,
                             ui->组合框生日查询日公历})
        combo->setCurrentIndex(-1);
}

void BirthdayQueryWindow::chooseCalendar() {
    const bool lunar = ui->单选框农历查询->isChecked();
    ui->组合框生日查询月农历->setVisible(lunar);
    ui->组合框生日查询日农历->setVisible(lunar);
    ui->组合框生日查询月公历->setVisible(!lunar);
    ui->组合框生日查询日公历->setVisible(!lunar);
    // Only the pair being shown has its pick cleared.
    if (lunar) {
        ui->组合框生日查询月农历->setCurrentIndex(-1);
        ui->组合框生日查询日农历->setCurrentIndex(-1);
    } else {
        ui->组合框生日查询月公历->setCurrentIndex(-1);
        ui->组合框生日查询日公历->setCurrentIndex(-1);
    }
}

void BirthdayQueryWindow::setQueryDays(const QString& lunar, const QString& solar) {
    m_lunarDay = lunar;
    m_solarDay = solar;
    ui->透明标签记录农历日期->setText(lunar);
    ui->透明标签记录没年份公历日期->setText(solar);
}

void BirthdayQueryWindow::pickLunarDay(int index) {
    // An index of -1, as from clearing a list, changes nothing. A pick made while the other list
    // is still empty composes with its empty text, giving the month text alone, for example.
    if (index >= 0)
        setQueryDays(ui->组合框生日查询月农历->currentText() + ui->组合框生日查询日农历->currentText(),
                     m_solarDay);
}

void BirthdayQueryWindow::pickSolarDay(int index) {
    if (index >= 0)
        setQueryDays(m_lunarDay,
                     ui->组合框生日查询月公历->currentText() + ui->组合框生日查询日公历->currentText());
}

bool BirthdayQueryWindow::showFoundMembers(const QStringList& birthdays) {
    // Returns true only when the rows were replaced. Without a connection nothing is shown, and an
    // empty result keeps the current rows.
    if (!m_desk.isConnected())
        return false;
    std::optional<RowKeys> keys = birthdayListKeys(birthdays);
    if (!keys) {
        showReadFailure();
        return false;
    }
    if (keys->empty()) {
        showMessage(kNobodyFound, kTitle, MsgIcon::Information);
        return false;
    }
    // The brief closes only when the list is replaced.
    closeBrief();
    m_members->replaceRows(std::move(*keys), kFoundText);
    return true;
}

void BirthdayQueryWindow::queryBirthdays() {
    if (ui->单选框农历查询->isChecked()) {
        const bool month = ui->组合框生日查询月农历->currentIndex() >= 0;
        const bool day = ui->组合框生日查询日农历->currentIndex() >= 0;
        // Nothing picked and half a date get separate messages; the query runs only with both
        // month and day picked.
        if (!month && !day) {
            showMessage(QStringLiteral("请选择查询农历日期"), kTitle, MsgIcon::Information);
            return;
        }
        if (!month || !day) {
            showMessage(QStringLiteral("请选择完整农历日期"), kTitle, MsgIcon::Information);
            return;
        }
        // Only a lunar query that finds members shows the balloon.
        if (showFoundMembers({m_lunarDay}))
            showBalloonTip();
        return;
    }
    const bool month = ui->组合框生日查询月公历->currentIndex() >= 0;
    const bool day = ui->组合框生日查询日公历->currentIndex() >= 0;
    if (!month && !day) {
        showMessage(QStringLiteral("请选择公历日期后查询！"), kSolarTitle, MsgIcon::Information);
        return;
    }
    if (!month || !day) {
        showMessage(QStringLiteral("请选择完整公历信息后查询！"), kSolarTitle, MsgIcon::Information);
        return;
    }
    showFoundMembers({m_solarDay});
}

void BirthdayQueryWindow::showComingBirthdays() {
    const FrontDesk::BirthdayTexts texts = m_desk.birthdayTexts();
    // Both reminder texts go into one query.
    showFoundMembers({texts.reminderSolar, texts.reminderLunar});
}

void BirthdayQueryWindow::showBalloonTip() {
    m_balloon->setText(QStringLiteral("点击表项可显示详细信息"));
    m_balloon->adjustSize();
    // The balloon sits 20 right and 80 down from the window's position and hides after kBalloonMs,
    // 4000 ms.
    m_balloon->move(x() + 20, y() + 80);
    m_balloon->show();
    QTimer::singleShot(kBalloonMs, m_balloon, &QWidget::hide);
}

void BirthdayQueryWindow::watchBirthdayHover() {
    QTableView* list = ui->超级列表框会员生日;
    QWidget* under = pointer().widgetUnder();
    // The rows are painted on the list's viewport.
    const bool overList = under && (under == list || list->isAncestorOf(under));
    if (overList) {
        const QModelIndexList selected = list->selectionModel()->selectedIndexes();
        // A brief opens only when none is open, for the row of the first selected cell.
        if (!selected.isEmpty() && !m_brief) {
            m_brief = new MemberBriefWindow(this, list);
            m_brief->fillMemberBrief(m_members->text(selected.first().row(), BirthdayListModel::CardNumber));
            m_brief->show();
        }
        return;
    }
    // Leaving the list closes the brief and clears the selection, so coming back needs a new click
    // to open it again.
    if (m_brief) {
        closeBrief();
        list->clearSelection();
    }
}

MemberBriefWindow* BirthdayQueryWindow::briefWindow() const {
    return m_brief;
}

void BirthdayQueryWindow::closeBrief() {
    delete m_brief;
}

void showBirthdayQueryWindow(FrontDesk& desk, QWidget* parent, bool modal) {
    // A second call raises the open window instead of making another.
    if (g_open) {
        g_open->raise();
        g_open->activateWindow();
        return;
    }
    auto* window = new BirthdayQueryWindow(desk, parent);
    window->setAttribute(Qt::WA_DeleteOnClose);
    g_open = window;
    // A modal call blocks in exec until the window closes.
    if (modal)
        window->exec();
    else
        window->show();
}
