#pragma once
// The consumption, exchange and recharge pages of the back office: one
// pattern, driven by a description of each page's table, columns and texts.
#include "platform/ui/gridcontrol.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QDateEdit;
class QLabel;
class QPushButton;
class QWidget;
class SqlConnection;

struct StatisticsColumn {
    enum Source { Text, Day, Number };
    QString header;
    QString field; // column of the page's table
    int width = 100;
    Source source = Text;
    ColumnKind kind = ColumnKind::Text;
};

// A total label: prefix, the totals row's cell of one column, unit.
struct StatisticsLabel {
    int column = 0;
    QString prefix;
    QString unit;
};

struct StatisticsDescription {
    QString table;
    QString dateField;                     // of the date-range query
    std::vector<StatisticsColumn> columns; // grid columns 1.. (column 0 is the running number)
    std::vector<int> summedColumns;        // grid columns totalled in the totals row
    QString countPrefix;                   // "共有消费记录：" N "条"
    std::vector<StatisticsLabel> totals;   // the second and third label
    QString title;                         // print title and default export file name
    QString emptyResultTitle;
};

const StatisticsDescription& consumptionStatistics();
const StatisticsDescription& exchangeStatistics();
const StatisticsDescription& rechargeStatistics();

// The controls of one page, found in the back office's form.
struct StatisticsControls {
    GridControl* grid = nullptr;
    QDateEdit* start = nullptr;
    QDateEdit* end = nullptr;
    QPushButton* query = nullptr;
    QPushButton* back = nullptr;
    QPushButton* print = nullptr;
    QPushButton* exportButton = nullptr;
    QLabel* countLabel = nullptr;
    std::vector<QLabel*> totalLabels; // in the order of the description's totals
};

class StatisticsPage : public QObject {
    Q_OBJECT
public:
    using DatabaseSource = std::function<std::shared_ptr<SqlConnection>()>;

    StatisticsPage(const StatisticsDescription& description, StatisticsControls controls,
                   DatabaseSource database, QWidget* window);

    const StatisticsDescription& description() const { return m_description; }
    const StatisticsControls& controls() const { return m_controls; }

    // Header row: formatting, texts and widths of the page's columns.
    void layoutStatisticsGrid();
    // The whole table ("返回", and choosing the page).
    void loadStatisticsPage();
    // The records of the date boxes' range, both days included ("查询").
    void queryStatisticsPage();
    void printPreview();
    void exportToSpreadsheet();
    void setDatesTo(const QDate& day);

private:
    QString selectSql(const QString& where) const;
    void fill(const QString& where, const QVariantList& params);
    void setColumnKinds();
    void writeTotals();

    const StatisticsDescription& m_description;
    StatisticsControls m_controls;
    DatabaseSource m_database;
    QWidget* m_window;
};
