#include "members/returncardwindow.h"

#include "members/memberstore.h"
#include "platform/database.h"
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

ReturnCardWindow::ReturnCardWindow(QWidget* parent) : FixedDialog(parent), ui(new Ui::ReturnCardWindow) {
    setUpForm(ui);
    turnOffAutoDefault(this);
    ui->超级列表框会员退卡->setColumnWidth(0, 200);
    ui->超级列表框会员退卡->setColumnWidth(1, 172);
    ui->超级列表框会员退卡->header()->setStretchLastSection(true);
    ui->标签卡类型->setTextFormat(Qt::PlainText);
    // The hint stands in the box from the start, without a search for it.
    ui->编辑框退卡卡号->setClearRule(HintLineEdit::ClearRule::EveryPress);
    ui->编辑框退卡卡号->setHint(kHint);
    onEnterKey(ui->编辑框退卡卡号, [this] { returnCard(); });

    m_menu = new QMenu(QStringLiteral("退卡记录"), this);
    m_menu->setObjectName(QStringLiteral("退卡记录"));
    m_menu->addAction(QStringLiteral("退卡"), this, &ReturnCardWindow::returnCard);

    connect(ui->编辑框退卡卡号, &QLineEdit::textChanged, this, &ReturnCardWindow::searchReturnCandidates);
    connect(ui->按钮退卡刷新, &QPushButton::clicked, this, &ReturnCardWindow::loadPointsCardMembers);
    connect(ui->按钮取消退卡, &QPushButton::clicked, this, &ReturnCardWindow::reject);
    ui->超级列表框会员退卡->setRecordMenu(m_menu, {}, QStringLiteral("请选择退卡会员！"), kTitle,
                                          MsgIcon::Information);

    ui->选择框刷卡查询->setChecked(true);
    loadPointsCardMembers();
}

ReturnCardWindow::~ReturnCardWindow() = default;

void ReturnCardWindow::done(int result) {
    QDialog::done(result);
    if (FrontDesk* desk = frontDesk())
        desk->reloadMemberList();
}

bool ReturnCardWindow::listMembers(RecordSet& rs) {
    ui->超级列表框会员退卡->clear();
    for (rs.first(); !rs.atEnd(); rs.next()) {
        const QString number = rs.readText(QStringLiteral("卡号"));
        const QString name = rs.readText(QStringLiteral("姓名"));
        if (rs.failed())
            break;
        auto* item = new QTreeWidgetItem(ui->超级列表框会员退卡);
        item->setText(0, number);
        item->setText(1, name);
    }
    if (!rs.failed())
        return true;
    // Rows that could not be read are no members.
    ui->超级列表框会员退卡->clear();
    showMessage(QStringLiteral("数据库连接失败！"), kTitle, MsgIcon::Warning);
    return false;
}

void ReturnCardWindow::loadPointsCardMembers() {
    ui->超级列表框会员退卡->clear();
    FrontDesk* desk = frontDesk();
    if (!desk)
        return;
    RecordSet& rs = desk->记录集1;
    if (!rs.open(QStringLiteral("select * from huiyuanxinxi where 卡类型 = ?"), RecordSet::Sql,
                 {cardTypeText(CardType::Points)})) {
        showMessage(QStringLiteral("数据库连接失败！"), kTitle, MsgIcon::Warning);
        return;
    }
    const int members = rs.recordCount();
    if (!listMembers(rs)) {
        rs.close();
        return;
    }
    const QString count = QString::number(members);
    ui->状态条会员退卡->showMessage(QStringLiteral("当前共有积分卡会员：") + count + QStringLiteral("名"));
    ui->标签会员数量->setText(count);
    rs.close();
}

void ReturnCardWindow::searchReturnCandidates() {
    // A refused box takes no more searches: the hint that comes back when it
    // loses the focus must not repeat the refusal.
    if (!ui->编辑框退卡卡号->isEnabled())
        return;
    if (ui->标签会员数量->text() == QStringLiteral("0")) {
        showMessage(QStringLiteral("您尚未添加任何会员信息！请添加完成后进行本操作"), kTitle,
                    MsgIcon::Information);
        ui->编辑框退卡卡号->setEnabled(false);
        return;
    }
    FrontDesk* desk = frontDesk();
    if (!desk)
        return;
    RecordSet& rs = desk->记录集1;
    const QString text = ui->编辑框退卡卡号->text();
    const QString column =
        ui->选择框刷卡查询->isChecked() ? QStringLiteral("卡号") : QStringLiteral("助记码");
    // An empty text lists everyone, a member without a mnemonic included.
    const bool opened = text.isEmpty() ? rs.open(QStringLiteral("select * from huiyuanxinxi"))
                                       : rs.open(QStringLiteral("select * from huiyuanxinxi where ") +
                                                     column + QStringLiteral(" like ? escape '\\'"),
                                                 RecordSet::Sql, {likeContains(text)});
    if (!opened || rs.failed()) {
        rs.close();
        showMessage(QStringLiteral("数据库连接失败！"), kTitle, MsgIcon::Warning);
        return;
    }
    if (!rs.atEnd()) {
        const bool listed = listMembers(rs);
        rs.close();
        if (listed)
            ui->超级列表框会员退卡->setCurrentItem(ui->超级列表框会员退卡->topLevelItem(0));
        return;
    }
    rs.close();
    if (text != kHint)
        showMessage(QStringLiteral("没有查找到您的数据！请核对后重新查询！"), kTitle, MsgIcon::Information);
}

void ReturnCardWindow::showReturnRecordMenu(const QPoint& pos) {
    ui->超级列表框会员退卡->requestRecordMenu(pos);
}

void ReturnCardWindow::returnCard() {
    FrontDesk* desk = frontDesk();
    const QList<QTreeWidgetItem*> selected = ui->超级列表框会员退卡->selectedItems();
    if (!desk || selected.isEmpty()) {
        showMessage(QStringLiteral("请选择退卡会员！"), kTitle, MsgIcon::Information);
        return;
    }
    QTreeWidgetItem* row = selected.first();
    const QString number = row->text(0);
    const auto failed = [&number] {
        showMessage(QStringLiteral("卡号：") + number + QStringLiteral("退卡失败！"), kTitle,
                    MsgIcon::Information);
    };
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
    ui->标签卡类型->setText(type);
    if (cardTypeFromText(type) == CardType::StoredValue || cardTypeFromText(type) == CardType::Count) {
        showMessage(QStringLiteral("消费卡及次数卡已经销售概不退卡！"), kTitle, MsgIcon::Warning);
        return;
    }
    // Cancel is the default: a card reader's second Enter must not delete.
    if (showMessage(
            QStringLiteral("确定卡号：") + number + QStringLiteral("退卡吗？\r\n退卡后数据将不可恢复！"),
            kTitle, MsgIcon::Question, MsgButton::Ok | MsgButton::Cancel, MsgButton::Cancel) != MsgButton::Ok)
        return;
    if (!storeCardReturn(number)) {
        showMessage(QStringLiteral("卡号：") + number + QStringLiteral("退卡失败！"), kTitle,
                    MsgIcon::Information);
        return;
    }
    showMessage(QStringLiteral("卡号：") + number + QStringLiteral("已成功退卡！"), kTitle,
                MsgIcon::Information);
    delete row;
}
