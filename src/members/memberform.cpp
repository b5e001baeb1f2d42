/*
 * Fills and reads the combo boxes of the member card dialogs. Fills and selection clears run under
 * a QSignalBlocker, so replacing items or deselecting raises no change signals for the dialogs'
 * handlers. Every fill ends with no item selected (index -1).
 */
#include "members/memberform.h"

#include "platform/lunar.h"
#include "services/cardtype.h"

#include <QComboBox>
#include <QSignalBlocker>

void fillCardTypeList(QComboBox* box) {
    const QSignalBlocker quiet(box);
    box->clear();
    box->addItems(cardTypeTexts());
    box->setCurrentIndex(-1);
}

namespace {
void fillList(QComboBox* box, const QStringList& items) {
    const QSignalBlocker quiet(box);
    box->clear();
    box->addItems(items);
    box->setCurrentIndex(-1);
}
} // namespace

void fillBirthdayLists(const BirthdayLists& lists) {
    fillList(lists.lunarMonth, lunarMonthNames());
    fillList(lists.lunarDay, lunarDayNames());
    fillList(lists.solarMonth, solarMonthNames());
    fillList(lists.solarDay, solarDayNames());
}

void showBirthdayCalendar(const BirthdayLists& lists, bool lunar) {
    lists.lunarMonth->setVisible(lunar);
    lists.lunarDay->setVisible(lunar);
    lists.solarMonth->setVisible(!lunar);
    lists.solarDay->setVisible(!lunar);
}

void clearListSelection(QComboBox* month, QComboBox* day) {
    const QSignalBlocker quietMonth(month);
    const QSignalBlocker quietDay(day);
    month->setCurrentIndex(-1);
    day->setCurrentIndex(-1);
}

// The index is tested rather than the text, so an unselected list adds an empty string. For
// example, 3月 with no day selected gives 3月.
QString composeBirthday(const QComboBox* month, const QComboBox* day) {
    const QString m = month->currentIndex() < 0 ? QString() : month->currentText();
    const QString d = day->currentIndex() < 0 ? QString() : day->currentText();
    return m + d;
}

bool isBlankField(const QString& text) {
    return text.trimmed().isEmpty();
}
