#include "members/reportlosswindow.h"

#include "members/memberstore.h"
#include "platform/database.h"
#include "platform/numbertext.h"
#include "platform/seams.h"
#include "services/frontdesk.h"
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
    ui->超级列表框会员挂失->setColumnWidth(0, 200);
    ui->超级列表框会员挂失->setColumnWidth(1, 172);
    ui->超级列表框会员挂失->header()->setStretchLastSection(true);

    m_menu = new QMenu(QStringLiteral("挂失记录"), this);
    m_menu->setObjectName(QStringLiteral("挂失记录"));
    m_menu->addAction(QStringLiteral("取消挂失"), this, &ReportLossWindow::cancelCardLoss);

    connect(ui->按钮确定挂失, &QPushButton::clicked, this, &ReportLossWindow::reportCardLost);
    connect(ui->按钮取消挂失, &QPushButton::clicked, this, &ReportLossWindow::reject);
    ui->超级列表框会员挂失->setRecordMenu(m_menu, {}, QStringLiteral("请选择挂失会员！"), kCancelTitle,
                                          MsgIcon::Warning);

    FrontDesk* desk = frontDesk();
    if (!desk || !desk->记录集1.open(QStringLiteral("select * from guashihuiyuan")) || desk->记录集1.failed())
        showMessage(QStringLiteral("数据库连接失败！"), kTitle, MsgIcon::Warning);
    if (desk)
        desk->记录集1.close();
    loadLostCards();
}

ReportLossWindow::~ReportLossWindow() {
    if (FrontDesk* desk = frontDesk())
        desk->记录集1.close();
}

void ReportLossWindow::loadLostCards() {
    ui->超级列表框会员挂失->clear();
    FrontDesk* desk = frontDesk();
    if (!desk)
        return;
    RecordSet& rs = desk->记录集1;
    bool ok = rs.open(QStringLiteral("select * from guashihuiyuan order by rowid"));
    for (; ok && !rs.atEnd(); rs.next()) {
        const QString number = rs.readText(QStringLiteral("挂失卡号"));
        const QString day = dateText(rs.readDate(QStringLiteral("挂失时间")).date());
        if (rs.failed())
            break;
        auto* item = new QTreeWidgetItem(ui->超级列表框会员挂失);
        item->setText(0, number);
        item->setText(1, day);
    }
    const int count = ok ? rs.recordCount() : 0;
    ok = ok && !rs.failed();
    rs.close();
    if (!ok) {
        // A list that could not be read shows no rows, never blank ones.
        ui->超级列表框会员挂失->clear();
        showMessage(QStringLiteral("数据库连接失败！"), kTitle, MsgIcon::Warning);
        return;
    }
    ui->状态条会员挂失->showMessage(QStringLiteral("当前挂失会员共有：") + QString::number(count) +
                                    QStringLiteral("名"));
}

void ReportLossWindow::reportCardLost() {
    if (!frontDesk())
        return;
    const QString number = ui->编辑框会员挂失->text();
    if (number.isEmpty() || ui->编辑框会员挂失->showsHint()) {
        showMessage(QStringLiteral("挂失会员卡号不能为空！"), kTitle, MsgIcon::Warning);
        return;
    }
    const FindResult lost = isLostCardNumber(number);
    const FindResult issued = lost.failed() ? lost : isIssuedCardNumber(number);
    if (issued.failed()) {
        showMessage(QStringLiteral("数据库连接失败！"), kTitle, MsgIcon::Warning);
        return;
    }
    if (lost) {
        showMessage(QStringLiteral("此会员卡已挂失，请勿重复挂失"), kTitle, MsgIcon::Warning);
        return;
    }
    if (!issued) {
        showMessage(QStringLiteral("此卡尚未发行，请勿挂失"), kTitle, MsgIcon::Warning);
        return;
    }
    if (showMessage(QStringLiteral("您确定挂失卡号：") + number + QStringLiteral("吗？"), kTitle,
                    MsgIcon::Question, MsgButton::Ok | MsgButton::Cancel) != MsgButton::Ok)
        return;

    if (!storeCardLoss(number)) {
        showMessage(QStringLiteral("数据库连接失败！"), kTitle, MsgIcon::Warning);
        return;
    }
    showMessage(QStringLiteral("卡号：") + number + QStringLiteral("已成功挂失"), kTitle,
                MsgIcon::Information);
    loadLostCards();
    ui->编辑框会员挂失->showHint();
}

void ReportLossWindow::showLossRecordMenu(const QPoint& pos) {
    ui->超级列表框会员挂失->requestRecordMenu(pos);
}

void ReportLossWindow::cancelCardLoss() {
    const QList<QTreeWidgetItem*> selected = ui->超级列表框会员挂失->selectedItems();
    if (!frontDesk() || selected.isEmpty())
        return;
    const QString number = selected.first()->text(0);
    if (showMessage(QStringLiteral("您确定解除卡号：") + number + QStringLiteral("挂失状态吗"), kCancelTitle,
                    MsgIcon::Question, MsgButton::Ok | MsgButton::Cancel) != MsgButton::Ok)
        return;

    if (!liftCardLoss(number)) {
        showMessage(QStringLiteral("数据库连接失败！"), kCancelTitle, MsgIcon::Warning);
        return;
    }
    showMessage(QStringLiteral("卡号：") + number + QStringLiteral("已成功解除挂失状态！"), kCancelTitle,
                MsgIcon::Information);
    loadLostCards();
}
