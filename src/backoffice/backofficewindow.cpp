#include "backoffice/backofficewindow.h"

#include "app/services/frontdesk.h"
#include "app/services/installation.h"
#include "app/services/memberdatabase.h"
#include "backoffice/aboutwindow.h"
#include "backoffice/backofficegrid.h"
#include "backoffice/openers.h"
#include "backoffice/statisticspage.h"
#include "platform/numbertext.h"
#include "platform/seams.h"
#include "platform/ui/gridprint.h"
#include "ui_backofficewindow.h"

#include <QKeyEvent>
#include <QUrl>

namespace {

const QString memberGridTitle = QStringLiteral("统计会员详细信息");

struct MemberColumn {
    const char16_t* header;
    const char16_t* field; // of huiyuanxinxi; null for the running number
    int width;
    StatisticsColumn::Source source;
    const char16_t* zeroDateText = nullptr; // replaces the zero date's text
};

using Src = StatisticsColumn;
const MemberColumn memberColumns[] = {
    {u"编号", nullptr, 50, Src::Number},
    {u"卡类型", u"卡类型", 60, Src::Text},
    {u"卡号", u"卡号", 100, Src::Text},
    {u"姓名", u"姓名", 80, Src::Text},
    {u"性别", u"性别", 50, Src::Text},
    {u"生日", u"生日", 60, Src::Text},
    {u"积分", u"积分", 80, Src::Number},
    {u"可用次数", u"次数", 80, Src::Number},
    {u"可用金额", u"存储金额", 80, Src::Number},
    {u"开卡时间", u"开卡时间", 120, Src::Day},
    {u"到期时间", u"到期时间", 120, Src::Day, u"无限期使用"},
    {u"最后一次使用时间", u"最后一次消费时间", 150, Src::Day, u"此卡尚未消费"},
    {u"联系电话", u"联系方式", 100, Src::Text},
    {u"联系地址", u"联系地址", 200, Src::Text},
    {u"证件号码", u"证件号码", 150, Src::Text},
    {u"备注", u"备注", 100, Src::Text},
};
constexpr int memberColumnCount = int(std::size(memberColumns));
constexpr int pointsColumn = 6;
constexpr int usesColumn = 7;
constexpr int moneyColumn = 8;

QString str(const char16_t* text) {
    return QString::fromUtf16(text);
}

QString memberSelect(const QString& where) {
    QStringList fields;
    for (const MemberColumn& c : memberColumns)
        if (c.field)
            fields << QLatin1Char('"') + str(c.field) + QLatin1Char('"');
    QString sql =
        QStringLiteral("SELECT ") + fields.join(QStringLiteral(", ")) + QStringLiteral(" FROM huiyuanxinxi");
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    return sql + QStringLiteral(" ORDER BY rowid");
}

std::shared_ptr<SqlConnection> memberDatabase() {
    FrontDesk* desk = frontDesk();
    return desk ? desk->数据库连接1.connection() : nullptr;
}

} // namespace

BackOfficeWindow::BackOfficeWindow(QWidget* parent) : QDialog(parent), ui(new Ui::BackOfficeWindow) {
    ui->setupUi(this);
    layout()->setMenuBar(ui->菜单栏);
    if (FrontDesk* desk = frontDesk())
        desk->hideSidebar();

    for (QLabel* label : findChildren<QLabel*>())
        label->setTextFormat(Qt::PlainText);
    ui->组合框查询->setCurrentIndex(-1);
    ui->高级表格会员数据->setColumnCount(memberColumnCount);
    ui->高级表格会员数据->setRowCount(1);
    setMemberColumnKinds();

    const QDate today = appClock().today();
    for (QDateEdit* box : findChildren<QDateEdit*>())
        box->setDate(today);
    m_consumption = new StatisticsPage(consumptionStatistics(),
                                       {ui->高级表格统计消费记录,
                                        ui->日期框开始查询消费记录,
                                        ui->日期框结束查询消费记录,
                                        ui->按钮查询消费记录,
                                        ui->按钮返回消费记录,
                                        ui->按钮打印消费记录,
                                        ui->按钮导出消费记录,
                                        ui->透明标签消费记录统计,
                                        {ui->透明标签消费金额统计, ui->透明标签消费次数统计}},
                                       memberDatabase, this);
    m_exchange = new StatisticsPage(exchangeStatistics(),
                                    {ui->高级表格统计兑换记录,
                                     ui->日期框开始查询兑换记录,
                                     ui->日期框结束查询兑换记录,
                                     ui->按钮查询兑换记录,
                                     ui->按钮返回兑换记录,
                                     ui->按钮打印兑换记录,
                                     ui->按钮导出兑换记录,
                                     ui->透明标签兑换记录统计,
                                     {ui->透明标签兑换积分统计}},
                                    memberDatabase, this);
    m_recharge = new StatisticsPage(rechargeStatistics(),
                                    {ui->高级表格统计充值记录,
                                     ui->日期框开始查询充值记录,
                                     ui->日期框结束查询充值记录,
                                     ui->按钮查询充值记录,
                                     ui->按钮返回充值记录,
                                     ui->按钮打印充值记录,
                                     ui->按钮导出充值记录,
                                     ui->透明标签充值记录统计,
                                     {ui->透明标签充值金额统计, ui->透明标签充值次数统计}},
                                    memberDatabase, this);

    connect(ui->按钮查询会员信息, &QPushButton::clicked, this, &BackOfficeWindow::searchMemberGrid);
    connect(ui->按钮刷新列表, &QPushButton::clicked, this, &BackOfficeWindow::loadMemberGrid);
    connect(ui->按钮打印, &QPushButton::clicked, this, &BackOfficeWindow::printMemberGrid);
    connect(ui->按钮导出, &QPushButton::clicked, this, &BackOfficeWindow::exportMemberGrid);
    connectMenus();

    loadMemberGrid();
    ui->高级选择夹1->setCurrentIndex(MemberPage);
    connect(ui->高级选择夹1, &QTabWidget::currentChanged, this, &BackOfficeWindow::changePage);
}

BackOfficeWindow::~BackOfficeWindow() {
    delete ui;
}

void BackOfficeWindow::done(int result) {
    QDialog::done(result);
    appProcess().exitProgram(0);
}

void BackOfficeWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void BackOfficeWindow::connectMenus() {
    connect(ui->菜单选项设置, &QAction::triggered, this, [this] { openSettingsWindow(this); });
    connect(ui->菜单关于软件, &QAction::triggered, this, &BackOfficeWindow::openAboutWindow);
    connect(ui->菜单帮助, &QAction::triggered, this, &BackOfficeWindow::openHelp);
}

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

void BackOfficeWindow::layoutMemberGrid() {
    GridControl* grid = ui->高级表格会员数据;
    grid->setHeaderStyle({0, 0, 0, memberColumnCount - 1});
    for (int c = 0; c < memberColumnCount; ++c) {
        grid->setCellText(0, c, str(memberColumns[c].header));
        grid->setColumnWidth(c, memberColumns[c].width);
    }
}

void BackOfficeWindow::setMemberColumnKinds() {
    GridControl* grid = ui->高级表格会员数据;
    grid->setColumnKind(pointsColumn, ColumnKind::Numeric);
    grid->setColumnKind(usesColumn, ColumnKind::Numeric);
    grid->setColumnKind(moneyColumn, ColumnKind::Money);
}

int BackOfficeWindow::fillMemberGrid(const QString& where, const QVariantList& params) {
    GridControl* grid = ui->高级表格会员数据;
    const auto db = memberDatabase();
    grid->setRowCount(1);
    grid->clear();
    if (db && where.isEmpty())
        grid->reserveRows(db->scalar(QStringLiteral("SELECT count(*) FROM huiyuanxinxi")).toInt() + 2);
    layoutMemberGrid();
    if (!db)
        return 0;
    const QString zeroText = zeroDayText();
    DayTextCache days;
    int count = 0;
    db->forEach(memberSelect(where), params, [&](const SqlConnection::Row& row) {
        const int r = grid->appendRow();
        grid->setCellNumber(r, 0, ++count);
        for (int c = 1; c < memberColumnCount; ++c) {
            const MemberColumn& column = memberColumns[c];
            const int field = c - 1;
            switch (column.source) {
            case Src::Text:
                grid->setCellText(r, c, row.text(field));
                break;
            case Src::Number:
                grid->setCellNumber(r, c, row.number(field));
                break;
            case Src::Day: {
                const QString& text = days.text(row.text(field));
                grid->setCellText(r, c,
                                  column.zeroDateText && text == zeroText ? str(column.zeroDateText) : text);
                break;
            }
            }
        }
    });
    return count;
}

void BackOfficeWindow::loadMemberGrid() {
    GridControl* grid = ui->高级表格会员数据;
    FrontDesk* desk = frontDesk();
    // Connected again at every load; joining the open connection costs nothing.
    if (!desk || !connectMemberDatabase(desk->数据库连接1)) {
        // Nothing to count: a header row only, the labels as they were.
        grid->setRowCount(1);
        grid->clear();
        layoutMemberGrid();
        return;
    }
    desk->记录集1.bind(&desk->数据库连接1);

    int count = 0;
    {
        GridUpdate update(grid);
        count = fillMemberGrid(QString(), {});
        const int totalsRow = grid->appendRow();
        grid->setCellText(totalsRow, 0, QStringLiteral("合计："));
        // Sums in double: single-precision sums lose whole points beyond 2^24.
        for (int column : {pointsColumn, usesColumn, moneyColumn}) {
            double sum = 0;
            for (int r = 1; r < totalsRow; ++r)
                sum += grid->cellNumber(r, column);
            grid->setCellText(totalsRow, column, numberText(sum));
        }
    }
    const int totalsRow = grid->rowCount() - 1;
    ui->透明标签当前会员数量->setText(QStringLiteral("当前共有会员：") + QString::number(count) +
                                      QStringLiteral("名"));
    ui->透明标签当前共计积分->setText(QStringLiteral("共计可用积分：") +
                                      plainCellText(*grid, totalsRow, pointsColumn) + QStringLiteral("分"));
    ui->透明标签当前共计金额->setText(QStringLiteral("共计可用金额：￥") +
                                      plainCellText(*grid, totalsRow, moneyColumn) + QStringLiteral("元"));
    ui->透明标签当前共计次数->setText(QStringLiteral("共计可用次数：") +
                                      plainCellText(*grid, totalsRow, usesColumn) + QStringLiteral("次"));
}

void BackOfficeWindow::searchMemberGrid() {
    const int mode = ui->组合框查询->currentIndex();
    if (mode < 0) {
        showMessage(QStringLiteral("请选择查询方式"), QStringLiteral("数据查询"));
        return;
    }
    const QString typed = ui->编辑框查询内容->text();
    if (typed.isEmpty()) {
        showMessage(QStringLiteral("请输入查找内容"), QStringLiteral("数据查询"));
        return;
    }
    static const QString columns[] = {QStringLiteral("卡号"), QStringLiteral("助记码"),
                                      QStringLiteral("联系方式")};
    // The whole text, compared without letter case as the columns are.
    const QString where = QLatin1Char('"') + columns[std::min(mode, 2)] + QStringLiteral("\" = ?");
    const auto db = memberDatabase();
    if (!db ||
        !db->scalar(QStringLiteral("SELECT 1 FROM huiyuanxinxi WHERE ") + where + QStringLiteral(" LIMIT 1"),
                    {typed})
             .isValid()) {
        showMessage(QStringLiteral("没能查到相关的数据！请核对后重新查询！"), QStringLiteral("会员查询"));
        return;
    }
    GridUpdate update(ui->高级表格会员数据);
    fillMemberGrid(where, {typed});
}

void BackOfficeWindow::changePage(int index) {
    switch (index) {
    case MemberPage:
        loadMemberGrid();
        break;
    case ConsumptionPage:
        m_consumption->loadStatisticsPage();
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

void BackOfficeWindow::printMemberGrid() {
    printGridPreview(ui->高级表格会员数据, memberGridTitle, QStringLiteral("宋体"), this);
}

void BackOfficeWindow::exportMemberGrid() {
    exportGridToSpreadsheet(*ui->高级表格会员数据, backOfficeExportUse(memberGridTitle));
}

void BackOfficeWindow::openAboutWindow() {
    AboutWindow about(this);
    about.exec();
}

void BackOfficeWindow::openHelp() {
    // A missing document or viewer is not the program's to report.
    appDesktop().open(QUrl::fromLocalFile(programPath(QStringLiteral("帮助文档.html"))));
}
