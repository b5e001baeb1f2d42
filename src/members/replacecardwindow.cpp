/*
 * Replaces a lost card with a new number. The constructor fills an editable combo box with the
 * lost card numbers, and the confirm button runs replaceLostCard. That method checks that the lost
 * number is still blocked as lost and that the new number is neither issued nor lost, then
 * storeCardReplacement moves the member. After a success the front desk's member list is reloaded
 * and both inputs are reset, so the next replacement starts from an empty form.
 */
#include "members/replacecardwindow.h"

#include "members/memberstore.h"
#include "platform/seams.h"
#include "services/frontdesk.h"
#include "ui_replacecardwindow.h"

namespace {
const QString kTitle = QStringLiteral("会员补卡");
}

ReplaceCardWindow::ReplaceCardWindow(FrontDesk& desk, QWidget* parent)
    : FixedDialog(parent), ui(new Ui::ReplaceCardWindow), m_desk(desk) {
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
    // An empty optional is treated as a failed read; an empty list is a valid result and leaves
    // the box empty without a warning.
    const std::optional<QStringList> numbers = lostCardNumbers();
    if (!numbers) {
        // No list rather than a list of blanks.
        showMessage(QStringLiteral("数据库连接失败！"), kTitle, MsgIcon::Warning);
        return;
    }
    ui->组合框载入挂失数据->addItems(*numbers);
    // No number is preselected, so the user must pick or type one; an unselected box gives an
    // empty currentText, which replaceLostCard refuses.
    ui->组合框载入挂失数据->setCurrentIndex(-1);
}

void ReplaceCardWindow::replaceLostCard() {
    const QString lost = ui->组合框载入挂失数据->currentText();
    const QString fresh = ui->编辑框会员补卡->text();
    if (lost.isEmpty()) {
        showMessage(QStringLiteral("请输入或者选择挂失卡号！"), kTitle, MsgIcon::Warning);
        return;
    }
    // The hint text sits in the field while nothing is typed, so the hint state, not the text,
    // tells whether a new number was given.
    if (ui->编辑框会员补卡->showsHint()) {
        showMessage(QStringLiteral("请输入新卡号！"), kTitle, MsgIcon::Warning);
        return;
    }
    const auto failed = [] { showMessage(QStringLiteral("会员补卡失败！"), kTitle, MsgIcon::Warning); };
    // A FindResult can fail, find or not find. Failure is tested first so that a read error is
    // never taken for "not lost".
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
    // A failed or positive issued lookup decides on its own, and only a clean "not issued" asks
    // about lost numbers. For example, if fresh is already issued, blocked is that result and
    // isLostCardNumber never runs.
    const FindResult blocked = issued.failed() || issued ? issued : isLostCardNumber(fresh);
    if (blocked.failed())
        return failed();
    if (blocked) {
        showMessage(QStringLiteral("此卡已经发行，请勿重复发行"), kTitle, MsgIcon::Warning);
        return;
    }
    if (!storeCardReplacement(lost, fresh)) {
        showMessage(QStringLiteral("会员补卡失败！"), kTitle, MsgIcon::Warning);
        return;
    }
    showMessage(QStringLiteral("会员卡号：") + lost + QStringLiteral("补卡成功"), kTitle,
                MsgIcon::Information);
    // The main list is reloaded only after the replacement is stored, so it reflects the change.
    m_desk.reloadMemberList();
    ui->组合框载入挂失数据->setCurrentIndex(-1);
    ui->组合框载入挂失数据->setEditText(QString());
    ui->编辑框会员补卡->showHint();
}
