#include "members/operationlogwindow.h"

#include "platform/database.h"
#include "platform/numbertext.h"
#include "platform/seams.h"
#include "services/frontdesk.h"
#include "ui_operationlogwindow.h"

#include <QMenu>

namespace {
const QString kViewTitle = QStringLiteral("操作信息");
const QString kDeleteTitle = QStringLiteral("操作记录");
const QString kDeleteFailed = QStringLiteral("数据删除失败！");
const QString kDeleted = QStringLiteral("删除数据成功！");

enum Column { OperatorColumn = 0, DayColumn = 1, EventColumn = 2, IdColumn = 3 };
} // namespace

OperationLogWindow::OperationLogWindow(QWidget* parent)
    : FixedDialog(parent), ui(new Ui::OperationLogWindow) {
    setUpForm(ui);
    turnOffAutoDefault(this);
    ui->超级列表框操作信息->setColumns({{QStringLiteral("操作员"), 80},
                                        {QStringLiteral("操作时间"), 90, RecordList::widestDay()},
                                        {QStringLiteral("操作事件"), 600},
                                        {QStringLiteral("id"), 0}});
    ui->状态条操作事件->setPart(0, QString());
    ui->状态条操作事件->setPart(1, QStringLiteral("删除将删除查询内容 删除全部则清空所有数据 右键删除单条"));

    m_menu = new QMenu(QStringLiteral("删除事件"), this);
    m_menu->setObjectName(QStringLiteral("删除事件"));
    m_menu->addAction(QStringLiteral("删除"), this, &OperationLogWindow::deleteOperationLogEntry);
    // Without a selected row the right click does nothing.
    ui->超级列表框操作信息->setRecordMenu(m_menu, {}, std::function<void()>());

    connect(ui->超级列表框操作信息, &QTreeWidget::currentItemChanged, this,
            &OperationLogWindow::showOperationLogEntry);
    connect(ui->超级列表框操作信息, &QTreeWidget::itemActivated, this,
            &OperationLogWindow::showOperationLogEntry);
    connect(ui->按钮查询操作事件, &QPushButton::clicked, this, &OperationLogWindow::queryOperationLog);
    connect(ui->按钮删除, &QPushButton::clicked, this, &OperationLogWindow::deleteOperationLogRange);
    connect(ui->按钮删除全部操作事件, &QPushButton::clicked, this, &OperationLogWindow::clearOperationLog);
    connect(ui->按钮刷新操作事件, &QPushButton::clicked, this, &OperationLogWindow::refreshOperationLog);

    const QDateTime now = appClock().now();
    ui->日期框开始查询操作事件->setDateTime(now);
    ui->日期框结束查询操作事件->setDateTime(now);
    loadOperationLog();
}

OperationLogWindow::~OperationLogWindow() = default;

int OperationLogWindow::listRows(const QString& where, const QVariantList& params) {
    RecordList* list = ui->超级列表框操作信息;
    list->clear();
    FrontDesk* desk = frontDesk();
    const auto db = desk ? desk->connection() : nullptr;
    if (!db)
        return -1;
    int count = 0;
    const QString sql = QStringLiteral("select 操作员, 操作时间, 操作事件信息, id from caozuojilu") +
                        (where.isEmpty() ? QString() : QStringLiteral(" where ") + where) +
                        QStringLiteral(" order by rowid");
    const bool ok = db->forEach(sql, params, [&](const SqlConnection::Row& row) {
        list->addRecord({row.text(0), dateText(readStoredDate(row.value(1)).date()), row.text(2),
                         QString::number(row.integer(3))});
        ++count;
    });
    return ok ? count : -1;
}

void OperationLogWindow::loadOperationLog() {
    const int count = qMax(0, listRows(QString(), {}));
    ui->状态条操作事件->setPart(0, QStringLiteral("当前共有操作记录数目：") + QString::number(count) +
                                       QStringLiteral("条"));
}

void OperationLogWindow::showOperationLogEntry() {
    const QTreeWidgetItem* item = ui->超级列表框操作信息->currentItem();
    if (!item)
        return;
    ui->标签操作员->setText(QStringLiteral("操作员：") + item->text(OperatorColumn));
    ui->标签操作时间->setText(QStringLiteral("操作时间：") + item->text(DayColumn));
    ui->标签操作事件->setText(QStringLiteral("操作事件：\n     ") + item->text(EventColumn));
}

void OperationLogWindow::showIdleLabels() {
    ui->标签操作员->setText(QStringLiteral("操作员："));
    ui->标签操作时间->setText(QStringLiteral("操作时间："));
    ui->标签操作事件->setText(QStringLiteral("操作事件："));
}

// Days are stored without time of day; a value that carries one still
// belongs to its day, up to the end of the last day. An end before the start
// matches nothing.
QString OperationLogWindow::rangeCondition() const {
    return QStringLiteral("操作时间 >= ? and 操作时间 < ?");
}

QVariantList OperationLogWindow::rangeParams() const {
    return dayRangeBounds(ui->日期框开始查询操作事件->date(), ui->日期框结束查询操作事件->date());
}

void OperationLogWindow::queryOperationLog() {
    if (ui->日期框结束查询操作事件->date() < ui->日期框开始查询操作事件->date()) {
        showMessage(QStringLiteral("查询的结束时间不能小于开始查询时间！"), kViewTitle);
        return;
    }
    const int count = listRows(rangeCondition(), rangeParams());
    if (count > 0) {
        ui->状态条操作事件->setPart(0, QStringLiteral("共计查询到操作记录：") + QString::number(count) +
                                           QStringLiteral("条"));
        return;
    }
    ui->状态条操作事件->setPart(0, QStringLiteral("共计查询到操作记录：0 条"));
    showMessage(QStringLiteral("没有查询到相对应的数据！"), kViewTitle);
}

bool OperationLogWindow::runDelete(const QString& sql, const QVariantList& params, const QString& success) {
    FrontDesk* desk = frontDesk();
    if (!desk || !desk->数据库连接1.execute(sql, params)) {
        showMessage(kDeleteFailed, kDeleteTitle, MsgIcon::Warning);
        return false;
    }
    showMessage(success, kDeleteTitle);
    loadOperationLog();
    return true;
}

void OperationLogWindow::deleteOperationLogRange() {
    if (showMessage(QStringLiteral("您确定要删除以上操作信息吗？"), kViewTitle, MsgIcon::Question,
                    MsgButton::Ok | MsgButton::Cancel) != MsgButton::Ok)
        return;
    runDelete(QStringLiteral("delete from caozuojilu where ") + rangeCondition(), rangeParams(), kDeleted);
}

void OperationLogWindow::deleteOperationLogEntry() {
    if (!ui->超级列表框操作信息->hasSelectedRecord())
        return;
    runDelete(QStringLiteral("delete from caozuojilu where id = ?"),
              {ui->超级列表框操作信息->selectedText(IdColumn).toLongLong()}, kDeleted);
}

void OperationLogWindow::clearOperationLog() {
    if (showMessage(QStringLiteral("您确定清除所有操作记录吗？"), kDeleteTitle, MsgIcon::Question,
                    MsgButton::Ok | MsgButton::Cancel) != MsgButton::Ok)
        return;
    if (runDelete(QStringLiteral("delete from caozuojilu"), {}, QStringLiteral("所有操作信息已清除完毕！")))
        showIdleLabels();
}

void OperationLogWindow::refreshOperationLog() {
    loadOperationLog();
    showIdleLabels();
}
