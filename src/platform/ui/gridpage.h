#pragma once
// What every tab or window with a grid of one table shares: one description of the
// table it lists, its columns, its totals row and its labels, and the page
// that fills, totals, prints and exports the grid from it.
#include "platform/database.h"
#include "platform/ui/gridcontrol.h"

#include <QObject>
#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QPushButton;
class QWidget;
class SqlConnection;

struct GridPageColumn {
    enum Source { Text, Day, Number };
    QString header;
    QString field; // column of the page's table
    int width = 100;
    Source source = Text;
    ColumnKind kind = ColumnKind::Text;
    QString zeroDateText = {};  // a Day column's text for the zero date; empty: the date itself
    bool zeroDateBlank = false; // the zero date shows as an empty cell instead
};

// A total label: prefix, the totals row's cell of one column, unit.
struct GridPageLabel {
    int column = 0;
    QString prefix;
    QString unit;
};

struct GridPageDescription {
    QString table;
    int numberWidth = 80;                // of column 0, the running number headed "编号"
    std::vector<GridPageColumn> columns; // grid columns 1..
    std::vector<int> summedColumns;      // grid columns totalled in the totals row
    QString totalsCaption;               // column 0 of the totals row
    QString countPrefix;                 // count label: prefix, the number of rows, unit
    QString countUnit;
    std::vector<GridPageLabel> totals; // the other labels, in the order of the page's label controls
    QString title;                     // print title and default export file name
    // The export's success text and failure title; empty: those of the member grid.
    QString exportText = {};
    QString exportFailureTitle = {};
};

// The controls of one page, found in its window's form.
struct GridPageControls {
    GridControl* grid = nullptr;
    QPushButton* print = nullptr;
    QPushButton* exportButton = nullptr;
    QLabel* countLabel = nullptr;
    std::vector<QLabel*> totalLabels; // in the order of the description's totals
};

class GridPage : public QObject {
    Q_OBJECT
public:
    using DatabaseSource = std::function<std::shared_ptr<SqlConnection>()>;

    GridPage(const GridPageDescription& description, GridPageControls controls, DatabaseSource database,
             QWidget* window);

    // Header row: formatting, texts and widths of the page's columns.
    void layoutGrid();
    // Empties the grid to its header row, then one row per record matching
    // where, in stored order; gives their number.
    int fillRows(const QString& where, const QVariantList& params);
    // The totals row under the rows of where, each summed column added up in
    // double (single-precision sums lose whole points beyond 2^24) to the cent.
    void appendTotals(const QString& where, const QVariantList& params);
    // The count label and the total labels from the totals row.
    void showTotals(int count);
    // fillRows, appendTotals and showTotals as one refresh of the view.
    int fillWithTotals(const QString& where, const QVariantList& params);
    // Whether any record matches where; a failed read shows the database
    // message and gives failed(), never "none".
    FindResult anyRecord(const QString& where, const QVariantList& params) const;
    void printPreview();
    void dropUnreadableRows();
    void exportToSpreadsheet();

protected:
    std::shared_ptr<SqlConnection> database() const;
    GridControl* grid() const { return m_grid; }

private:
    QString fieldList() const; // the columns' fields, quoted, in grid order

    const GridPageDescription& m_page;
    GridControl* m_grid;
    bool m_dropping = false;
    QLabel* m_countLabel;
    std::vector<QLabel*> m_totalLabels;
    DatabaseSource m_database;
    QWidget* m_window;
};
