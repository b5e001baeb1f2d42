/*
 * Sets up amount boxes and date boxes for the ledger's windows.
 */
#include "ledger/ledgerkit.h"

#include "platform/seams.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QLineEdit>
#include <QRegularExpressionValidator>

void setDecimalInput(QLineEdit* box) {
    static const QRegularExpression decimal(QStringLiteral("[0-9]*\\.?[0-9]*"));
    // The validator is parented to the box; the pattern must match the whole text, so "" and "."
    // still pass.
    box->setValidator(new QRegularExpressionValidator(decimal, box));
}

void setUpDateBox(QDateEdit* box, const std::function<void(const QDate&)>& picked) {
    box->setCalendarPopup(true);
    box->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    box->setDate(appClock().today());
    if (!picked)
        return;
    // A new day clicked in the calendar fires both signals, so picked runs twice for it.
    QObject::connect(box, &QDateEdit::dateChanged, box, picked);
    QObject::connect(box->calendarWidget(), &QCalendarWidget::clicked, box, picked);
}
