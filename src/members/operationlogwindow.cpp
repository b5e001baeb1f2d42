/*
 * Shows the operation log in a list backed by OperationLogModel and changes it through a fresh
 * OperationLogStore for each action, so every read or delete uses the front desk's connection as
 * it is at that moment. The constructor lists the whole log, and the query button lists a range of
 * days taken from the two date boxes. Each successful delete reloads the whole log, not the last
 * query. The status bar's first part shows the count of the last listing, and the three labels
 * follow the current row.
 */
#include "members/operationlogwindow.h"

#include "members/operationlogmodel.h"
#include "members/operationlogstore.h"
#include "platform/memoryreturn.h"
#include "platform/seams.h"
#include "platform/ui/recordlist.h"
#include "ui_operationlogwindow.h"

#include <QHeaderView>
#include <QMenu>

namespace {
const QString kViewTitle = QStringLiteral("操作信息");
const QString kDeleteTitle = QStringLiteral("操作记录");
const QString kDeleteFailed = QStringLiteral("数据删除失败！");
const QString kDeleted = QStringLiteral("删除数据成功！");
} // namespace

OperationLogWindow::OperationLogWindow(QWidget* parent)
    : FixedDialog(parent), ui(new Ui::OperationLogWindow) {
    setUpForm(ui);
    turnOffAutoDefault(this);
    m_model = new OperationLogModel(this);
    QTreeView* list = ui->超级列表框操作信息;
    list->setModel(m_model);
    list->setColumnWidth(OperationLogModel::Operator, 80);
    // The day column is widened, if need be, so that the widest day is not
    // cut off; the cell's own margins come on top of the text.
    list->setColumnWidth(OperationLogModel::Day,
                         qMax(90, list->fontMetrics().horizontalAdvance(RecordList::widestDay()) + 14));
    list->setColumnWidth(OperationLogModel::Event, 600);
    list->setColumnHidden(OperationLogModel::Id, true);
    ui->状态条操作事件->setPart(0, QString());
    // Part 0 is rewritten by each listing; part 1 keeps this hint for the life of the window.
    ui->状态条操作事件->setPart(1, QStringLiteral("删除将删除查询内容 删除全部则清空所有数据 右键删除单条"));

    m_menu = new QMenu(QStringLiteral("删除事件"), this);
    m_menu->setObjectName(QStringLiteral("删除事件"));
    m_menu->addAction(QStringLiteral("删除"), this, &OperationLogWindow::deleteOperationLogEntry);
    connect(list, &QWidget::customContextMenuRequested, this, &OperationLogWindow::requestEntryMenu);

    // Moving the current row and activating a row both refresh the labels from the model.
    connect(list->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &OperationLogWindow::showOperationLogEntry);
    connect(list, &QAbstractItemView::activated, this, &OperationLogWindow::showOperationLogEntry);
    connect(ui->按钮查询操作事件, &QPushButton::clicked, this, &OperationLogWindow::queryOperationLog);
    connect(ui->按钮删除, &QPushButton::clicked, this, &OperationLogWindow::deleteOperationLogRange);
    connect(ui->按钮删除全部操作事件, &QPushButton::clicked, this, &OperationLogWindow::clearOperationLog);
    connect(ui->按钮刷新操作事件, &QPushButton::clicked, this, &OperationLogWindow::refreshOperationLog);

    // Both boxes start on today, so a query made without changing them lists today's entries.
    const QDateTime now = appClock().now();
    ui->日期框开始查询操作事件->setDateTime(now);
    ui->日期框结束查询操作事件->setDateTime(now);
    loadOperationLog();
}

// A long log's keys go with the window, and the memory back to the system.
OperationLogWindow::~OperationLogWindow() {
    // Clearing the model first drops the keys, so giveFreedMemoryBack has their memory to return.
    m_model->clear();
    giveFreedMemoryBack();
}

int OperationLogWindow::listRows(std::optional<RowKeys> keys) {
    // A failed read empties the list rather than leaving stale rows in view.
    if (!keys) {
        m_model->clear();
        return -1;
    }
    const int count = int(keys->size());
    m_model->replaceRows(std::move(*keys));
    return count;
}

void OperationLogWindow::loadOperationLog() {
    // A failed read (-1) is shown as a count of 0.
    const int count = qMax(0, listRows(OperationLogStore().allKeys()));
    ui->状态条操作事件->setPart(0, QStringLiteral("当前共有操作记录数目：") + QString::number(count) +
                                       QStringLiteral("条"));
}

int OperationLogWindow::selectedRow() const {
    const QModelIndexList rows = ui->超级列表框操作信息->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void OperationLogWindow::requestEntryMenu(const QPoint& at) {
    // Without a selected row the right click does nothing.
    if (selectedRow() < 0)
        return;
    // The signal gives its position in the viewport's coordinates, so the position is mapped from
    // the viewport, not from the list.
    m_menu->popup(ui->超级列表框操作信息->viewport()->mapToGlobal(at));
}

void OperationLogWindow::showOperationLogEntry() {
    const QModelIndex current = ui->超级列表框操作信息->currentIndex();
    // Without a current row the labels keep their text.
    if (!current.isValid())
        return;
    const int row = current.row();
    ui->标签操作员->setText(QStringLiteral("操作员：") + m_model->text(row, OperationLogModel::Operator));
    ui->标签操作时间->setText(QStringLiteral("操作时间：") + m_model->text(row, OperationLogModel::Day));
    ui->标签操作事件->setText(QStringLiteral("操作事件：\n     ") +
                              m_model->text(row, OperationLogModel::Event));
}

void OperationLogWindow::showIdleLabels() {
    ui->标签操作员->setText(QStringLiteral("操作员："));
    ui->标签操作时间->setText(QStringLiteral("操作时间："));
    ui->标签操作事件->setText(QStringLiteral("操作事件："));
}

void OperationLogWindow::queryOperationLog() {
    const QDate start = ui->日期框开始查询操作事件->date();
    const QDate end = ui->日期框结束查询操作事件->date();
    // Refused before any read, so the listing and the count stay as they were.
    if (end < start) {
        showMessage(QStringLiteral("查询的结束时间不能小于开始查询时间！"), kViewTitle);
        return;
    }
    const int count = listRows(OperationLogStore().keysOfDays(start, end));
    // A failed read (-1) and an empty range (0) both end in the zero count and the no-data
    // message; listRows has already emptied the list in both cases.
    if (count > 0) {
        ui->状态条操作事件->setPart(0, QStringLiteral("共计查询到操作记录：") + QString::number(count) +
                                           QStringLiteral("条"));
        return;
    }
    ui->状态条操作事件->setPart(0, QStringLiteral("共计查询到操作记录：0 条"));
    showMessage(QStringLiteral("没有查询到相对应的数据！"), kViewTitle);
}

bool OperationLogWindow::runDelete(const std::function<bool(OperationLogStore&)>& remove,
                                   const QString& success) {
    OperationLogStore store;
    // On failure the listing stays as it was; on success the whole log is listed again, which
    // drops any query.
    if (!remove(store)) {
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
    // The range comes from the date boxes as they are now, not from the rows listed; an end before
    // the start matches no row.
    const QDate start = ui->日期框开始查询操作事件->date();
    const QDate end = ui->日期框结束查询操作事件->date();
    runDelete([&](OperationLogStore& store) { return store.deleteDays(start, end); }, kDeleted);
}

void OperationLogWindow::deleteOperationLogEntry() {
    const int row = selectedRow();
    if (row < 0)
        return;
    // The row's key from the listing is passed as the id to delete; unlike the other deletes, this
    // one asks for no confirmation.
    const qint64 id = m_model->key(row);
    runDelete([id](OperationLogStore& store) { return store.deleteEntry(id); }, kDeleted);
}

void OperationLogWindow::clearOperationLog() {
    if (showMessage(QStringLiteral("您确定清除所有操作记录吗？"), kDeleteTitle, MsgIcon::Question,
                    MsgButton::Ok | MsgButton::Cancel) != MsgButton::Ok)
        return;
    // The labels are reset only after a successful clear, since until then they may show a row
    // that still exists.
    if (runDelete([](OperationLogStore& store) { return store.deleteAll(); },
                  QStringLiteral("所有操作信息已清除完毕！")))
        showIdleLabels();
}

void OperationLogWindow::refreshOperationLog() {
    loadOperationLog();
    showIdleLabels();
}
