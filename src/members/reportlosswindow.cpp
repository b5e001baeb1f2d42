/*
 * Reports member cards lost and lifts such reports. The lost numbers are listed in a CardListModel
 * filled from row keys. reportCardLost checks that the typed number is issued and not already
 * lost, asks for confirmation, stores the loss and reloads the list. The list's context menu
 * offers cancelCardLoss for the selected row, which lifts the loss and reloads as well. Read
 * failures, whether from the initial check or from the model's readFailed signal, end in the same
 * database warning.
 */
#include "members/reportlosswindow.h"

#include "members/cardlistmodel.h"
#include "members/memberreads.h"
#include "members/memberstore.h"
#include "platform/database.h"
#include "platform/memoryreturn.h"
#include "platform/seams.h"
#include "ui_reportlosswindow.h"

#include <QHeaderView>
#include <QMenu>

namespace {
const QString kTitle = QStringLiteral("会员挂失");
const QString kCancelTitle = QStringLiteral("解除会员挂失");
} // namespace

ReportLossWindow::ReportLossWindow(QWidget* parent) : FixedDialog(parent), ui(new Ui::ReportLossWindow) {
    setUpForm(ui);
    turnOffAutoDefault(this);
    ui->编辑框会员挂失->setHint(QStringLiteral("请输入挂失卡号..."));
    m_lost = new CardListModel(lostCardListShape(), this);
    ui->超级列表框会员挂失->setModel(m_lost);
    connect(m_lost, &CardListModel::readFailed, this, &ReportLossWindow::showReadFailure);
    // The first two columns get fixed widths, and the last one stretches to fill the view.
    ui->超级列表框会员挂失->setColumnWidth(0, 200);
    ui->超级列表框会员挂失->setColumnWidth(1, 172);
    ui->超级列表框会员挂失->header()->setStretchLastSection(true);

    m_menu = new QMenu(QStringLiteral("挂失记录"), this);
    m_menu->setObjectName(QStringLiteral("挂失记录"));
    m_menu->addAction(QStringLiteral("取消挂失"), this, &ReportLossWindow::cancelCardLoss);

    connect(ui->按钮确定挂失, &QPushButton::clicked, this, &ReportLossWindow::reportCardLost);
    connect(ui->按钮取消挂失, &QPushButton::clicked, this, &ReportLossWindow::reject);
    connect(ui->超级列表框会员挂失, &QWidget::customContextMenuRequested, this,
            &ReportLossWindow::showLossRecordMenu);

    // A failed readability check warns at once; loadLostCards still runs and may warn a second
    // time if the keys cannot be read.
    if (!lostCardsReadable())
        showReadFailure();
    loadLostCards();
}

// The list may have held every card.
ReportLossWindow::~ReportLossWindow() {
    // The view lets go of the model before the model is deleted, so it never points at a freed
    // model; giveFreedMemoryBack runs only after both.
    ui->超级列表框会员挂失->setModel(nullptr);
    delete m_lost;
    m_lost = nullptr;
    giveFreedMemoryBack();
}

void ReportLossWindow::showReadFailure() {
    showMessage(QStringLiteral("数据库连接失败！"), kTitle, MsgIcon::Warning);
}

void ReportLossWindow::loadLostCards() {
    m_lost->clear();
    std::optional<RowKeys> keys = lostCardKeys();
    // The count is taken before the keys are moved into the model, because the moved-from vector
    // no longer gives it.
    const int count = keys ? int(keys->size()) : 0;
    // A list that could not be read shows no rows, never blank ones.
    if (!keys || !m_lost->replaceRows(std::move(*keys))) {
        showReadFailure();
        return;
    }
    ui->状态条会员挂失->showMessage(QStringLiteral("当前挂失会员共有：") + QString::number(count) +
                                    QStringLiteral("名"));
}

void ReportLossWindow::reportCardLost() {
    const QString number = ui->编辑框会员挂失->text();
    if (number.isEmpty() || ui->编辑框会员挂失->showsHint()) {
        showMessage(QStringLiteral("挂失会员卡号不能为空！"), kTitle, MsgIcon::Warning);
        return;
    }
    const FindResult lost = isLostCardNumber(number);
    // A failed lost lookup is carried into issued, so one failure test covers both lookups and the
    // issued table is not asked after an error.
    const FindResult issued = lost.failed() ? lost : isIssuedCardNumber(number);
    if (issued.failed()) {
        showMessage(QStringLiteral("数据库连接失败！"), kTitle, MsgIcon::Warning);
        return;
    }
    // Lost is checked before issued, so a number already lost gets the "already lost" message
    // whatever the issued lookup said.
    if (lost) {
        showMessage(QStringLiteral("此会员卡已挂失，请勿重复挂失"), kTitle, MsgIcon::Warning);
        return;
    }
    if (!issued) {
        showMessage(QStringLiteral("此卡尚未发行，请勿挂失"), kTitle, MsgIcon::Warning);
        return;
    }
    // Only an explicit Ok goes on; Cancel or closing the box leaves the card unchanged.
    if (showMessage(QStringLiteral("您确定挂失卡号：") + number + QStringLiteral("吗？"), kTitle,
                    MsgIcon::Question, MsgButton::Ok | MsgButton::Cancel) != MsgButton::Ok)
        return;

    if (!storeCardLoss(number)) {
        showMessage(QStringLiteral("数据库连接失败！"), kTitle, MsgIcon::Warning);
        return;
    }
    showMessage(QStringLiteral("卡号：") + number + QStringLiteral("已成功挂失"), kTitle,
                MsgIcon::Information);
    // The list and the status bar count are rebuilt from the table rather than patched locally.
    loadLostCards();
    ui->编辑框会员挂失->showHint();
}

void ReportLossWindow::showLossRecordMenu(const QPoint& pos) {
    offerRowMenu(ui->超级列表框会员挂失, m_menu, pos,
                 [] { showMessage(QStringLiteral("请选择挂失会员！"), kCancelTitle, MsgIcon::Warning); });
}

void ReportLossWindow::cancelCardLoss() {
    // A negative row means nothing is selected, and the method returns without a message.
    const int row = selectedListRow(ui->超级列表框会员挂失);
    if (row < 0)
        return;
    // The card number is read from the selected row's first column.
    const QString number = m_lost->text(row, 0);
    if (showMessage(QStringLiteral("您确定解除卡号：") + number + QStringLiteral("挂失状态吗"), kCancelTitle,
                    MsgIcon::Question, MsgButton::Ok | MsgButton::Cancel) != MsgButton::Ok)
        return;

    if (!liftCardLoss(number)) {
        showMessage(QStringLiteral("数据库连接失败！"), kCancelTitle, MsgIcon::Warning);
        return;
    }
    showMessage(QStringLiteral("卡号：") + number + QStringLiteral("已成功解除挂失状态！"), kCancelTitle,
                MsgIcon::Information);
    // The reload drops the lifted number from the list and updates the count.
    loadLostCards();
}
