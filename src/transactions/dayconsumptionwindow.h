#pragma once
// What one member of today's consumers bought today: the day's total (money,
// or uses for a count card) and the goods of each record. It only reads and
// is filled once, when it opens.
#include "platform/formaccess.h"
#include "platform/ui/fixeddialog.h"

#include <QString>

class QWidget;

namespace Ui {
class DayConsumptionWindow;
}

// A row of today's consumers as the list shows it.
struct TodaysConsumer {
    QString name;
    QString cardNumber;
    QString cardType;
};

class DayConsumptionWindow : public FixedDialog {
    Q_OBJECT
public:
    // sourceList is the list the member was picked from: opened from it with
    // the mouse, the window goes beside the window that holds it.
    DayConsumptionWindow(QWidget* parent, const TodaysConsumer& member, QWidget* sourceList = nullptr);
    ~DayConsumptionWindow() override;

private:
    template <class> friend struct FormAccess;
    Ui::DayConsumptionWindow* ui;

    void showDayTotal(const QString& cardNumber, bool countCard);
    void loadDayGoods(const QString& cardNumber);
};

// The day's total as the window states it: rounded half up to 2 decimals
// (a sum of 0.6 + 0.7 + 0.7 is a hair below 2), then cut to a whole number
// toward zero (25.80 is 25).
QString dayTotalText(double sum, bool countCard);
