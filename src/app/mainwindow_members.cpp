// The member list, its quick search and card-type filter.
#include "app/mainwindow.h"

#include "app/memberlistmodel.h"
#include "members/memberstore.h"
#include "members/openers.h"
#include "platform/seams.h"
#include "services/deskreads.h"
#include "services/membertable.h"
#include "transactions/openers.h"
#include "ui_mainwindow.h"

#include <QHeaderView>
#include <QMenu>
#include <QScopedValueRollback>

namespace {

const QString kSearchHint = QStringLiteral("请输入查询会员.....");
const QString kNoMembersLabel = QStringLiteral("当前共有会员：0名");

// The message and the add window that the search opens take the focus and
// may put the hint back into the box; that must not search again.
bool g_quickSearchRunning = false;

MemberListModel* memberModel(const Ui::MainWindow* ui) {
    return static_cast<MemberListModel*>(ui->超级列表框载入会员数据->model());
}

// Items of 组合框查询方式: 0 卡号查询, 1 拼音查询, 2 电话查询.
QString searchColumn(int mode) {
    switch (mode) {
    case 0:
        return MemberColumn::cardNumber;
    case 2:
        return MemberColumn::phone;
    default:
        return MemberColumn::mnemonic;
    }
}

// The member list could not be read: it shows no rows rather than blank ones.
void showMemberListFailure() {
    showMessage(QStringLiteral("数据库连接失败！"), QStringLiteral("会员查询"), MsgIcon::Warning);
}

void selectFirstRow(QTableView* view) {
    QAbstractItemModel* model = view->model();
    if (model->rowCount() == 0)
        return;
    const QModelIndex first = model->index(0, 0);
    view->selectionModel()->setCurrentIndex(first,
                                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view->scrollToTop();
}

// The card type of the selected member as stored ("" when it is gone).
// Nothing when the member could not be read (then the failure is shown).
std::optional<QString> selectedMemberCardType(MainWindow& w) {
    const QString cardNumber = w.memberListText(w.selectedMemberRow(), MemberListModel::CardNumber);
    QString type;
    if (storedCardType(cardNumber, &type).failed()) {
        showMemberListFailure();
        return std::nullopt;
    }
    return type;
}

void exchangeForSelectedMember(MainWindow& w) {
    const std::optional<QString> type = selectedMemberCardType(w);
    if (!type)
        return;
    if (const QStringView refusal = cardKindOf(*type).noExchange; !refusal.isEmpty()) {
        showMessage(refusal.toString(), QStringLiteral("会员兑换"));
        return;
    }
    openExchangeWindow(w.desk(), &w);
}

void rechargeForSelectedMember(MainWindow& w) {
    const std::optional<QString> type = selectedMemberCardType(w);
    if (!type)
        return;
    if (const QStringView refusal = cardKindOf(*type).noRecharge; !refusal.isEmpty()) {
        showMessage(refusal.toString(), QStringLiteral("会员充值"));
        return;
    }
    openRechargeWindow(w.desk(), &w);
}

void showMemberMenu(MainWindow& w, QMenu* menu, const QPoint& at) {
    if (w.selectedMemberRow() < 0) {
        showMessage(QStringLiteral("请选择会员！"), QStringLiteral("会员查询"));
        return;
    }
    menu->popup(at);
}

} // namespace

// A choice in 组合框会员类型选择: the members of one card type, or everyone.
void MainWindow::filterByCardType(int index) {
    if (index <= 0) {
        loadMemberList();
        return;
    }
    const QString type = ui->组合框会员类型选择->itemText(index);
    // The filter lists name and card number only; the phone column stays empty.
    bool failed = false;
    RowKeys keys = memberKeysOfCardType(m_desk, type, &failed);
    if (failed) {
        memberModel(ui)->clear();
        showMemberListFailure();
        return;
    }
    const int count = int(keys.size());
    memberModel(ui)->replaceRows(std::move(keys), false);
    showMemberCount(QStringLiteral("当前共有") + type + QStringLiteral("会员：") + QString::number(count) +
                    QStringLiteral("名"));
}

void MainWindow::setUpMemberList() {
    QTableView* list = ui->超级列表框载入会员数据;
    auto* model = new MemberListModel(m_desk, list);
    list->setModel(model);
    connect(model, &MemberListModel::readFailed, this, showMemberListFailure);
    list->setColumnWidth(MemberListModel::Name, 70);
    list->setColumnWidth(MemberListModel::CardNumber, 118);
    list->setColumnWidth(MemberListModel::Phone, 0);
    list->setColumnHidden(MemberListModel::Phone, true);
    list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    list->verticalHeader()->setDefaultSectionSize(list->fontMetrics().height() + 4);
    list->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    // The hint goes in before the handler is connected: there is no
    // database to search while the window is being built.
    ui->编辑框查询会员->setHint(kSearchHint);
    connect(ui->编辑框查询会员, &QLineEdit::textChanged, this, &MainWindow::quickSearchMembers);
    // A card reader types the number and Enter: consume for the first match.
    connect(ui->编辑框查询会员, &QLineEdit::returnPressed, this, [this] {
        if (selectedMemberRow() >= 0)
            openConsumeWindow(m_desk, this);
    });

    connect(ui->组合框会员类型选择, &QComboBox::activated, this,
            [this](int index) { filterByCardType(index); });

    // What the windows of the other areas ask of the sidebar.
    m_desk.setSelectionSource([this]() -> std::optional<QString> {
        const int row = selectedMemberRow();
        if (row < 0)
            return std::nullopt;
        return memberListText(row, MemberListModel::CardNumber);
    });
    connect(&m_desk, &FrontDesk::quickSearchResetRequested, ui->编辑框查询会员, &HintLineEdit::showHint);
    connect(&m_desk, &FrontDesk::memberListReloadRequested, this, &MainWindow::loadMemberList);

    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("列表1"));
    menu->addAction(QStringLiteral("消费"), this, [this] { openConsumeWindow(m_desk, this); });
    menu->addAction(QStringLiteral("兑换"), this, [this] { exchangeForSelectedMember(*this); });
    menu->addAction(QStringLiteral("充值"), this, [this] { rechargeForSelectedMember(*this); });
    connect(list, &QWidget::customContextMenuRequested, this, [this, list, menu](const QPoint& at) {
        showMemberMenu(*this, menu, list->viewport()->mapToGlobal(at));
    });
}

int MainWindow::selectedMemberRow() const {
    const QItemSelectionModel* selection = ui->超级列表框载入会员数据->selectionModel();
    if (!selection)
        return -1;
    const QModelIndexList selected = selection->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

QString MainWindow::memberListText(int row, int column) const {
    return memberModel(ui)->text(row, column);
}

void MainWindow::loadMemberList() {
    bool failed = false;
    RowKeys keys = listedMemberKeys(m_desk, &failed);
    if (failed) {
        memberModel(ui)->clear();
        showMemberListFailure();
        return;
    }
    const int count = int(keys.size());
    memberModel(ui)->replaceRows(std::move(keys));
    showMemberCount(QStringLiteral("当前共有会员：") + QString::number(count) + QStringLiteral("名"));
}

void MainWindow::showMemberCount(const QString& text) {
    ui->标签显示会员数量->setText(text);
    m_noMembersShown = text == kNoMembersLabel;
}

void MainWindow::loadCardTypeFilter() {
    QComboBox* filter = ui->组合框会员类型选择;
    filter->clear();
    filter->addItem(QStringLiteral("所有会员"));
    filter->addItems(cardTypeNames(m_desk));
    filter->setCurrentIndex(0);
}

void MainWindow::quickSearchMembers() {
    if (g_quickSearchRunning)
        return;
    const QScopedValueRollback running(g_quickSearchRunning, true);

    if (m_noMembersShown) {
        showMessage(QStringLiteral("您尚未添加会员信息！请添加后查询！"), QStringLiteral("会员查询"));
        openAddMemberWindow(m_desk, this);
        return;
    }
    const QString text = ui->编辑框查询会员->text();
    // An empty text lists everyone, a member with an unset column included.
    bool failed = false;
    RowKeys keys = searchMemberKeys(m_desk, searchColumn(ui->组合框查询方式->currentIndex()), text, &failed);
    if (failed) {
        // Not "nothing found": the list keeps its rows and says why.
        showMemberListFailure();
        return;
    }
    if (!keys.empty()) {
        memberModel(ui)->replaceRows(std::move(keys));
        selectFirstRow(ui->超级列表框载入会员数据);
        return;
    }
    // Nothing found: the list keeps its rows and its selection.
    if (text != kSearchHint)
        showMessage(QStringLiteral("没有查到相对应会员信息，请核对后重新查找"), QStringLiteral("查找会员"));
}
