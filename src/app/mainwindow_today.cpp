// Today's consumers, the page change of the sidebar's tabs, and what a
// picked row of either list opens.
#include "app/mainwindow.h"

#include "app/todaysconsumersmodel.h"
#include "members/openers.h"
#include "platform/seams.h"
#include "platform/ui/qtseams.h"
#include "services/deskreads.h"
#include "transactions/openers.h"
#include "ui_mainwindow.h"

#include <QApplication>
#include <QHeaderView>

#include <algorithm>
#include <functional>

namespace {

enum Page { MemberListPage = 0, TodaysConsumersPage = 2 };

// The list's own model (a test may have put another in its place).
TodaysConsumersModel* todaysModel(const Ui::MainWindow* ui) {
    for (QObject* child : ui->超级列表框载入今日消费会员->children())
        if (auto* model = dynamic_cast<TodaysConsumersModel*>(child))
            return model;
    return nullptr;
}

void showDatabaseFailure() {
    showMessage(QStringLiteral("数据库连接失败！"), QStringLiteral("数据库连接失败"), MsgIcon::Warning);
}

// A row opens its window only when it was picked with the pointer on the
// list (its rows are painted on the viewport).
bool pointerOver(const QWidget* list) {
    const QWidget* under = pointer().widgetUnder();
    return under && (under == list || list->isAncestorOf(under));
}

bool hasSelectedRow(const QAbstractItemView* list) {
    return list->selectionModel() && list->selectionModel()->hasSelection();
}

// Closes the open window of that class; false when none is open.
bool closeOpenWindow(const char* className) {
    bool closed = false;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w->inherits(className)) {
            w->close();
            closed = true;
        }
    }
    return closed;
}

// Activation opens the list's window; moving to another row while that
// window is open closes it and leaves no row selected.
void connectPickedRow(QAbstractItemView* list, const char* windowClass,
                      std::function<void(QAbstractItemView* list)> open) {
    QObject::connect(list, &QAbstractItemView::activated, list, [list, open] {
        if (pointerOver(list) && hasSelectedRow(list))
            open(list);
    });
    QObject::connect(list->selectionModel(), &QItemSelectionModel::currentRowChanged, list,
                     [list, windowClass] {
                         if (closeOpenWindow(windowClass))
                             list->clearSelection();
                     });
}

} // namespace

void MainWindow::setUpTodaysConsumers() {
    QTableView* list = ui->超级列表框载入今日消费会员;
    list->setModel(new TodaysConsumersModel(&showDatabaseFailure, list));
    list->setColumnWidth(0, 70);
    list->setColumnWidth(1, 118);
    // The card type rides along for the day's details.
    list->setColumnHidden(2, true);
    list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    list->verticalHeader()->setDefaultSectionSize(list->fontMetrics().height() + 4);
    list->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    // The windows are given the list they were opened from: they place
    // themselves beside the sidebar while the pointer is over it.
    connectPickedRow(list, "DayConsumptionWindow",
                     [this](QAbstractItemView* from) { openDayConsumptionWindow(this, from); });
    connectPickedRow(ui->超级列表框载入会员数据, "MemberCardInfoWindow",
                     [this](QAbstractItemView* from) { openMemberCardInfoWindow(m_desk, from); });

    connect(ui->高级选择夹1, &QTabWidget::currentChanged, this, [this](int page) {
        if (page == MemberListPage) {
            loadMemberList();
        } else if (page == TodaysConsumersPage) {
            loadTodaysConsumers();
            ui->标签显示消费会员数量->setText(
                QStringLiteral("本日消费会员共计：") +
                QString::number(ui->超级列表框载入今日消费会员->model()->rowCount()) + QStringLiteral("名"));
        }
    });
}

// The members whose last consumption or exchange was today, the last added
// on top. The count label is left to the page change.
void MainWindow::loadTodaysConsumers() {
    // A list cut short by a read error is not today's list.
    std::optional<DayConsumers> consumers = dayConsumers(m_desk, appClock().today());
    if (!consumers) {
        showDatabaseFailure();
        return;
    }
    if (TodaysConsumersModel* model = todaysModel(ui))
        model->replaceRows(std::move(consumers->keys), consumers->rows);
}
