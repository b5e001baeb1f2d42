#pragma once
// The consumption, exchange and recharge pages of the back office: one
// grid page each, with a date range to query.
#include "backoffice/pages/officegridstore.h"

class QDate;
class QDateEdit;

struct StatisticsControls : GridPageControls {
    QDateEdit* start = nullptr;
    QDateEdit* end = nullptr;
    QPushButton* query = nullptr;
    QPushButton* back = nullptr;
};

class StatisticsPage : public GridPage {
    Q_OBJECT
public:
    // Reads the front desk's connection (statisticsSource).
    StatisticsPage(const StatisticsDescription& description, StatisticsControls controls, QWidget* window);
    ~StatisticsPage() override;

    const StatisticsDescription& description() const { return m_description; }
    const StatisticsControls& controls() const { return m_controls; }

    // The whole table ("返回", and choosing the page).
    void loadStatisticsPage();
    // The records of the date boxes' range, both days included ("查询").
    void queryStatisticsPage();
    void setDatesTo(const QDate& day);

private:
    const StatisticsDescription& m_description;
    StatisticsControls m_controls;
};
