#include "members/cardlookup.h"

#include "app/services/frontdesk.h"
#include "members/memberform.h"
#include "platform/database.h"
#include "platform/seams.h"

#include <QPushButton>

namespace {
SqlConnection* memberDb() {
    FrontDesk* desk = frontDesk();
    return desk ? desk->数据库连接1.connection().get() : nullptr;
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
