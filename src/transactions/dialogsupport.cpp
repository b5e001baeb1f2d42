#include "transactions/dialogsupport.h"

#include "members/openers.h"
#include "platform/database.h"
#include "services/frontdesk.h"
#include "services/memberdatabase.h"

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

void fillFromCatalogue(QComboBox* box, const QString& sql,
                       const std::function<QString(DatabaseHandle& db, int set)>& itemText) {
    FrontDesk* desk = frontDesk();
    if (!desk || !openMemberDatabase(desk->外部数据库1)) {
        showDatabaseFailure();
        return;
    }
    DatabaseHandle& db = desk->外部数据库1;
    const int set = db.query(sql);
    QStringList items;
    for (; set && !db.atEnd(set); db.next(set))
        items << itemText(db, set);
    const bool readFailed = !set || db.failed(set);
    db.closeSet(set);
    if (readFailed) {
        showDatabaseFailure();
        return;
    }
    box->addItems(items);
    box->setCurrentIndex(-1);
}

bool leftByTheOperator(const QFocusEvent* event) {
    return event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason;
}
