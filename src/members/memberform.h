#pragma once
// Pieces the member card dialogs share: the card-type and birthday lists
// and the blank-field rule.
#include <QString>

class QComboBox;

// "积分卡", "消费卡", "次数卡", none selected.
void fillCardTypeList(QComboBox* box);

// The birthday lists of a card dialog: one month and one day list per calendar.
struct BirthdayLists {
    QComboBox* lunarMonth = nullptr;
    QComboBox* lunarDay = nullptr;
    QComboBox* solarMonth = nullptr;
    QComboBox* solarDay = nullptr;
};

// Items of the four lists (正月 .. 腊月, 初一 .. 三十, 1月 .. 12月, 1日 .. 31日),
// none selected.
void fillBirthdayLists(const BirthdayLists& lists);
// Shows the pair of one calendar at the place of the other, which is hidden.
void showBirthdayCalendar(const BirthdayLists& lists, bool lunar);
// Takes the selection off both lists without raising their selection events.
void clearListSelection(QComboBox* month, QComboBox* day);
// The stored birthday: month text then day text, an unselected list giving
// nothing ("正月初五", "3月15日", "3月", "").
QString composeBirthday(const QComboBox* month, const QComboBox* day);

// Empty after trimming blanks at both ends.
bool isBlankField(const QString& text);
