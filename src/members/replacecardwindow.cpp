#include "members/replacecardwindow.h"

#include "members/memberstore.h"
#include "platform/database.h"
#include "platform/seams.h"
#include "services/frontdesk.h"
#include "ui_replacecardwindow.h"

namespace {
const QString kTitle = QStringLiteral("会员补卡");
}

ReplaceCardWindow::ReplaceCardWindow(QWidget* parent) : FixedDialog(parent), ui(new Ui::ReplaceCardWindow) {
    setUpForm(ui);
    turnOffAutoDefault(this);
    // A typed lost number is taken as it stands, never completed to a listed one.
    ui->组合框载入挂失数据->setCompleter(nullptr);
    ui->编辑框会员补卡->setHint(QStringLiteral("请输入新卡卡号..."));
    connect(ui->按钮查询确定, &QPushButton::clicked, this, &ReplaceCardWindow::replaceLostCard);
    connect(ui->按钮取消查询, &QPushButton::clicked, this, &ReplaceCardWindow::reject);
    loadLostCardNumbers();
}

ReplaceCardWindow::~ReplaceCardWindow() = default;

void ReplaceCardWindow::loadLostCardNumbers() {
    ui->组合框载入挂失数据->clear();
    FrontDesk* desk = frontDesk();
    if (!desk)
        return;
    RecordSet& rs = desk->记录集1;
    const bool opened = rs.open(QStringLiteral("select * from guashihuiyuan order by 挂失卡号"));
    QStringList numbers;
    for (; opened && !rs.atEnd() && !rs.failed(); rs.next())
        numbers << rs.readText(QStringLiteral("挂失卡号"));
    const bool readFailed = !opened || rs.failed();
    rs.close();
    if (readFailed) {
        // No list rather than a list of blanks.
        showMessage(QStringLiteral("数据库连接失败！"), kTitle, MsgIcon::Warning);
        return;
    }
    ui->组合框载入挂失数据->addItems(numbers);
    ui->组合框载入挂失数据->setCurrentIndex(-1);
}

void ReplaceCardWindow::replaceLostCard() {
    FrontDesk* desk = frontDesk();
    if (!desk)
        return;
    const QString lost = ui->组合框载入挂失数据->currentText();
    const QString fresh = ui->编辑框会员补卡->text();
    if (lost.isEmpty()) {
        showMessage(QStringLiteral("请输入或者选择挂失卡号！"), kTitle, MsgIcon::Warning);
        return;
    }
    if (ui->编辑框会员补卡->showsHint()) {
        showMessage(QStringLiteral("请输入新卡号！"), kTitle, MsgIcon::Warning);
        return;
    }
    const auto failed = [] { showMessage(QStringLiteral("会员补卡失败！"), kTitle, MsgIcon::Warning); };
    const FindResult lostCard = isLostCardNumber(lost);
    if (lostCard.failed())
        return failed();
    if (!lostCard) {
        showMessage(QStringLiteral("没查到次会员相对应数据，请勿补卡！"), kTitle, MsgIcon::Warning);
        return;
    }
    if (fresh.isEmpty())
        return;
    // A number still blocked as lost is as good as issued: it belongs to the
    // member who lost it.
    const FindResult issued = isIssuedCardNumber(fresh);
    const FindResult blocked = issued.failed() || issued ? issued : isLostCardNumber(fresh);
    if (blocked.failed())
        return failed();
    if (blocked) {
        showMessage(QStringLiteral("此卡已经发行，请勿重复发行"), kTitle, MsgIcon::Warning);
        return;
    }
    if (!moveMemberToNewNumber(lost, fresh)) {
        showMessage(QStringLiteral("会员补卡失败！"), kTitle, MsgIcon::Warning);
        return;
    }
    showMessage(QStringLiteral("会员卡号：") + lost + QStringLiteral("补卡成功"), kTitle,
                MsgIcon::Information);
    desk->reloadMemberList();
    ui->组合框载入挂失数据->setCurrentIndex(-1);
    ui->组合框载入挂失数据->setEditText(QString());
    ui->编辑框会员补卡->showHint();
}

// The member row and every record under the lost number move together, or
// nothing moves: records left under the old number would drop out of the
// member's history (and recharges out of reach of their undo).
bool ReplaceCardWindow::moveMemberToNewNumber(const QString& lost, const QString& fresh) {
    FrontDesk* desk = frontDesk();
    Connection& db = desk->数据库连接1;
    RecordSet& rs = desk->记录集1;
    DbTransaction tx(db.connection());
    if (!tx.active())
        return false;
    const QVariantList params{fresh, lost};
    bool ok = db.execute(QStringLiteral("update xiaofeijilu set 消费卡号 = ? where 消费卡号 = ?"), params) &&
              db.execute(QStringLiteral("update duihuanjilu set 兑换卡号 = ? where 兑换卡号 = ?"), params) &&
              db.execute(QStringLiteral("update chongzhijilu set 充值卡号 = ? where 充值卡号 = ?"), params) &&
              db.execute(QStringLiteral("update huiyuanxinxi set 卡号 = ? where 卡号 = ?"), params) &&
              db.connection()->changes() == 1;
    // The lost-card remark goes with the old number.
    ok = ok && rs.open(QStringLiteral("select * from huiyuanxinxi")) && rs.find(fresh);
    if (ok) {
        rs.writeText(QStringLiteral("备注"), QString());
        ok = rs.store();
    }
    rs.close();
    ok = ok &&
         frontDesk()->logOperation(QStringLiteral("会员补卡： 挂失卡号：") + lost +
                                   QStringLiteral(" 补新卡号为：") + fresh) &&
         tx.commit();
    return ok;
}
