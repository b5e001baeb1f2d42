/*
 * Shared helpers of the transaction dialogs. The message-box variants all go through showMessage;
 * the catalogue and password helpers show the connection failure themselves when a read fails, so
 * callers only stop on false or an empty result; leftByTheOperator sorts out which focus losses
 * count.
 */
#include "transactions/dialogsupport.h"

#include "members/openers.h"
#include "transactions/cardreads.h"

#include <QComboBox>
#include <QDialog>
#include <QFocusEvent>
#include <QWidget>

void warnBox(const QString& text, const QString& title) {
    showMessage(text, title, MsgIcon::Warning);
}

void refuseBox(const QString& text, const QString& title) {
    showMessage(text, title, MsgIcon::Warning, MsgButton::Ok | MsgButton::Cancel);
}

bool askBox(const QString& text, const QString& title, MsgIcon icon) {
    return showMessage(text, title, icon, MsgButton::Ok | MsgButton::Cancel) == MsgButton::Ok;
}

void showDatabaseFailure() {
    showMessage(QStringLiteral("数据库连接失败"), QString(), MsgIcon::None, int(MsgButton::Ok),
                MsgButton::None, false);
}

void closeForPasswordRecovery(QDialog* dialog) {
    dialog->close();
    openPasswordRecoveryWindow(dialog->parentWidget());
}

QStringList fillFromCatalogue(QComboBox* box, const std::optional<QStringList>& items) {
    if (!items) {
        showDatabaseFailure();
        return {};
    }
    box->addItems(*items);
    // Index -1 leaves no item chosen, so the box starts empty.
    box->setCurrentIndex(-1);
    return *items;
}

bool checkCardPassword(const QString& cardNumber, const QString& typed) {
    // Blanks alone count as empty, yet the comparison below uses the text untrimmed: " 123"
    // against a stored "123" is wrong.
    if (typed.trimmed().isEmpty()) {
        warnBox(QStringLiteral("请输入消费卡密码！"), QStringLiteral("输入密码错误 "));
        return false;
    }
    const std::optional<QString> stored = storedCardPassword(cardNumber);
    if (!stored) {
        showDatabaseFailure();
        return false;
    }
    if (*stored != typed) {
        warnBox(QStringLiteral("用户密码错误，请核对后重新输入"), QStringLiteral("输入密码错误"));
        return false;
    }
    return true;
}

bool leftByTheOperator(const QFocusEvent* event) {
    // These are Qt's reasons for focus that another active window or a popup took away.
    return event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason;
}
