/*
 * Lists the members whose cards can be returned, lets the user narrow the list by card number or
 * pinyin initials, and deletes a selected member for good. loadPointsCardMembers fills the
 * CardListModel and records how many members it listed. searchReturnCandidates uses that count to
 * refuse searching when no members exist; otherwise it replaces the rows with the matches.
 * returnCard, reached by Enter in the search box or by the list's context menu, re-checks the
 * chosen card against the tables, confirms with Cancel as the default, and removes only that row
 * from the list. Closing through done reloads the front desk's member list.
 */
#include "members/returncardwindow.h"

#include "members/cardlistmodel.h"
#include "members/memberreads.h"
#include "members/memberstore.h"
#include "platform/database.h"
#include "platform/memoryreturn.h"
#include "platform/seams.h"
#include "platform/ui/enterkey.h"
#include "services/frontdesk.h"
#include "ui_returncardwindow.h"

#include <QHeaderView>
#include <QMenu>

namespace {
const QString kTitle = QStringLiteral("会员退卡");
const QString kHint = QStringLiteral("请输入卡号或者拼音首字母...");
} // namespace

ReturnCardWindow::ReturnCardWindow(FrontDesk& desk, QWidget* parent)
    : FixedDialog(parent), ui(new Ui::ReturnCardWindow), m_desk(desk) {
    setUpForm(ui);
    turnOffAutoDefault(this);
    m_members = new CardListModel(memberCardListShape(), this);
    ui->超级列表框会员退卡->setModel(m_members);
    connect(m_members, &CardListModel::readFailed, this, &ReturnCardWindow::showReadFailure);
    ui->超级列表框会员退卡->setColumnWidth(0, 200);
    ui->超级列表框会员退卡->setColumnWidth(1, 172);
    ui->超级列表框会员退卡->header()->setStretchLastSection(true);
    // Plain text shows a stored card type literally and never reads it as markup.
    ui->标签卡类型->setTextFormat(Qt::PlainText);
    // The hint stands in the box from the start, without a search for it.
    ui->编辑框退卡卡号->setClearRule(HintLineEdit::ClearRule::EveryPress);
    ui->编辑框退卡卡号->setHint(kHint);
    // Enter returns the member in the selected row, not whatever was typed; a search has usually
    // made the first match current.
    onEnterKey(ui->编辑框退卡卡号, [this] { returnCard(); });

    m_menu = new QMenu(QStringLiteral("退卡记录"), this);
    m_menu->setObjectName(QStringLiteral("退卡记录"));
    m_menu->addAction(QStringLiteral("退卡"), this, &ReturnCardWindow::returnCard);

    // Every text change searches again, so the list follows each keystroke.
    connect(ui->编辑框退卡卡号, &QLineEdit::textChanged, this, &ReturnCardWindow::searchReturnCandidates);
    connect(ui->按钮退卡刷新, &QPushButton::clicked, this, &ReturnCardWindow::loadPointsCardMembers);
    connect(ui->按钮取消退卡, &QPushButton::clicked, this, &ReturnCardWindow::reject);
    connect(ui->超级列表框会员退卡, &QWidget::customContextMenuRequested, this,
            &ReturnCardWindow::showReturnRecordMenu);

    // The box is checked before any search, so the first call passes true as
    // memberKeysContaining's first argument.
    ui->选择框刷卡查询->setChecked(true);
    loadPointsCardMembers();
}

// The list may have held every member.
ReturnCardWindow::~ReturnCardWindow() {
    // The view lets go of the model before the model is deleted; giveFreedMemoryBack runs only
    // after both.
    ui->超级列表框会员退卡->setModel(nullptr);
    delete m_members;
    m_members = nullptr;
    giveFreedMemoryBack();
}

void ReturnCardWindow::done(int result) {
    // The base class closes the dialog first. The member list is reloaded afterwards, whatever
    // result the dialog ended with.
    QDialog::done(result);
    m_desk.reloadMemberList();
}

void ReturnCardWindow::showReadFailure() {
    showMessage(QStringLiteral("数据库连接失败！"), kTitle, MsgIcon::Warning);
}

bool ReturnCardWindow::listMembers(RowKeys keys) {
    // The keys are taken by value and moved on, so a caller that moves its vector in pays for no
    // copy.
    if (m_members->replaceRows(std::move(keys)))
        return true;
    // Rows that could not be read are no members.
    showReadFailure();
    return false;
}

void ReturnCardWindow::loadPointsCardMembers() {
    m_members->clear();
    std::optional<RowKeys> keys = returnableMemberKeys();
    if (!keys) {
        showReadFailure();
        return;
    }
    // The size is read before the move. m_pointsCardMembers is set only after the rows are listed,
    // so a failed listing keeps the previous count.
    const size_t listed = keys->size();
    const QString count = QString::number(listed);
    if (!listMembers(std::move(*keys)))
        return;
    ui->状态条会员退卡->showMessage(QStringLiteral("当前共有积分卡会员：") + count + QStringLiteral("名"));
    m_pointsCardMembers = listed;
    ui->标签会员数量->setText(count);
}

void ReturnCardWindow::searchReturnCandidates() {
    // A refused box takes no more searches: the hint that comes back when it
    // loses the focus must not repeat the refusal.
    if (m_searchRefused)
        return;
    // m_pointsCardMembers stays empty until a load succeeds, so only a load that listed zero
    // members triggers this refusal; a failed first load leaves searching open.
    if (m_pointsCardMembers == size_t(0)) {
        showMessage(QStringLiteral("您尚未添加任何会员信息！请添加完成后进行本操作"), kTitle,
                    MsgIcon::Information);
        m_searchRefused = true;
        ui->编辑框退卡卡号->setEnabled(false);
        return;
    }
    const QString text = ui->编辑框退卡卡号->text();
    // An empty text lists everyone, a member without a mnemonic included.
    std::optional<RowKeys> keys = memberKeysContaining(ui->选择框刷卡查询->isChecked(), text);
    if (!keys) {
        showReadFailure();
        return;
    }
    // The first match is made current so that Enter or the menu can return it right away.
    if (!keys->empty()) {
        if (listMembers(std::move(*keys)))
            ui->超级列表框会员退卡->setCurrentIndex(m_members->index(0, 0));
        return;
    }
    // While the box shows its hint, the text equals kHint and finds nothing; that case stays
    // silent.
    if (text != kHint)
        showMessage(QStringLiteral("没有查找到您的数据！请核对后重新查询！"), kTitle, MsgIcon::Information);
}

void ReturnCardWindow::showReturnRecordMenu(const QPoint& pos) {
    offerRowMenu(ui->超级列表框会员退卡, m_menu, pos,
                 [] { showMessage(QStringLiteral("请选择退卡会员！"), kTitle, MsgIcon::Information); });
}

void ReturnCardWindow::returnCard() {
    const int row = selectedListRow(ui->超级列表框会员退卡);
    if (row < 0) {
        showMessage(QStringLiteral("请选择退卡会员！"), kTitle, MsgIcon::Information);
        return;
    }
    const QString number = m_members->text(row, 0);
    const auto failed = [&number] {
        showMessage(QStringLiteral("卡号：") + number + QStringLiteral("退卡失败！"), kTitle,
                    MsgIcon::Information);
    };
    // The lost check comes first: a lost card must be unblocked before it can be returned.
    const FindResult lost = isLostCardNumber(number);
    if (lost.failed())
        return failed();
    if (lost) {
        showMessage(QStringLiteral("此卡已挂失！请解除挂失状态后进行本操作！"), kTitle, MsgIcon::Warning);
        return;
    }
    // The list may be older than the table: a row whose member is gone is no
    // candidate any more.
    QString type;
    const FindResult member = storedCardType(number, &type);
    if (member.failed())
        return failed();
    if (!member) {
        showMessage(QStringLiteral("请选择退卡会员！"), kTitle, MsgIcon::Information);
        return;
    }
    // The label shows the card's type even when the type turns out not to be returnable, so the
    // refusal is seen alongside its reason.
    ui->标签卡类型->setText(type);
    if (!cardKindOf(type).canBeReturned) {
        showMessage(QStringLiteral("消费卡及次数卡已经销售概不退卡！"), kTitle, MsgIcon::Warning);
        return;
    }
    // Cancel is the default: a card reader's second Enter must not delete.
    if (showMessage(
            QStringLiteral("确定卡号：") + number + QStringLiteral("退卡吗？\r\n退卡后数据将不可恢复！"),
            kTitle, MsgIcon::Question, MsgButton::Ok | MsgButton::Cancel, MsgButton::Cancel) != MsgButton::Ok)
        return;
    // A failed delete leaves the row in the list and shows the same failure message as the
    // lookups.
    if (!storeCardReturn(number)) {
        showMessage(QStringLiteral("卡号：") + number + QStringLiteral("退卡失败！"), kTitle,
                    MsgIcon::Information);
        return;
    }
    showMessage(QStringLiteral("卡号：") + number + QStringLiteral("已成功退卡！"), kTitle,
                MsgIcon::Information);
    // Only the returned row leaves the model; the rest of the list is not read again.
    m_members->removeListedRow(row);
}
