#include "members/cardlookup.h"

#include "app/mainwindow.h"
#include "app/services/operationlog.h"
#include "members/memberform.h"
#include "platform/database.h"
#include "platform/seams.h"

#include <QPushButton>

namespace {
SqlConnection* memberDb() {
    MainWindow* main = mainWindow();
    return main ? main->数据库连接1.connection().get() : nullptr;
}
} // namespace

bool isLostCardNumber(const QString& number) {
    SqlConnection* db = memberDb();
    return db && cardNumberReportedLost(*db, number);
}

bool isIssuedCardNumber(const QString& number) {
    SqlConnection* db = memberDb();
    return db && cardNumberIssued(*db, number);
}

bool appendMemberLog(const QString& eventText) {
    MainWindow* main = mainWindow();
    if (!main)
        return false;
    return appendOperationLog(main->记录集1, main->currentOperator(), eventText, appClock().now());
}

void turnOffAutoDefault(QWidget* dialog) {
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
}

void disconnectControls(QObject* window) {
    for (QObject* child : window->findChildren<QObject*>()) {
        QObject::disconnect(child, nullptr, window, nullptr);
        child->removeEventFilter(window);
    }
}
