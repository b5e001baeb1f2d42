#pragma once
// What every tab or window with a grid of one table shares: one description of the
// table it lists, its columns, its totals row and its labels, and the page
// that fills, totals, prints and exports the grid from it. The description
// and the rows come from the feature's store (GridPageSource); the page
// itself never reads the database.
#include "platform/database.h"
#include "platform/rowtotals.h"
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
    // Where the table keeps its summed columns added up, if it does: a
    // listing of every row takes its totals from there.
    KeptTotals keptTotals = {};
};

// What a listing read: the keys of its rows in stored order and, when asked
// for, the totals of the summed columns.
struct GridListing {
    enum class State { NoDatabase, Failed, Read };
    State state = State::NoDatabase;
    RowKeys keys;
    std::vector<double> totals;
};

// Where a page's rows come from: its feature's store reads them on the
// connection it works with (tablerows.h).
class GridPageRows {
public:
    virtual ~GridPageRows() = default;
    // The keys of the rows filter matches (an empty one: every row); with
    // totals, the description's summed columns over those rows, each added
    // up in double (single-precision sums lose whole points beyond 2^24) to
    // the cent, in stored order (zeros without a database).
    virtual GridListing list(const RowFilter& filter, bool withTotals) = 0;
    // Whether any row matches filter; failed() also without a database.
    virtual FindResult any(const RowFilter& filter) = 0;
    // The cells of keyed rows inserted at grid row firstRow, numbered from 1
    // there; unreadable runs when a record could not be read, emptied when
    // the table is emptied while the rows are listed. Rows a write changes
    // meanwhile show as they were listed (platform/listedrows.h).
    virtual std::shared_ptr<GridRowSource> cells(int firstRow, std::function<void()> unreadable,
                                                 std::function<void()> emptied) = 0;
};

// A page's table as its store gives it: what it lists and shows, and where
// the rows come from.
struct GridPageSource {
    const GridPageDescription* description = nullptr;
    std::shared_ptr<GridPageRows> rows;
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
    GridPage(GridPageSource source, GridPageControls controls, QWidget* window);

    // Header row: formatting, texts and widths of the page's columns.
    void layoutGrid();
    // Empties the grid to its header row, then one row per record matching
    // filter, in stored order; gives their number.
    int fillRows(const RowFilter& filter = {});
    // The totals row with its caption only.
    int appendCaptionRow();
    // The count label and the total labels from the totals row.
    void showTotals(int count);
    // fillRows, the totals row under the rows (from the same read) and
    // showTotals as one refresh of the view.
    int fillWithTotals(const RowFilter& filter = {});
    // Whether any record matches filter; a failed read shows the database
    // message and gives failed(), never "none".
    FindResult anyRecord(const RowFilter& filter) const;
    void printPreview();
    void dropUnreadableRows();
    void exportToSpreadsheet();

protected:
    GridControl* grid() const { return m_grid; }

private:
    // fillRows, giving the totals too when asked for.
    int listRows(const RowFilter& filter, std::vector<double>* totals);
    void appendTotals(const std::vector<double>& totals);
    // The table was emptied under the listing: it is listed again as it was
    // asked for, so that its rows and totals show the empty table together.
    void listAgain();

    // What the grid lists now, to list it again.
    enum class Fill { Rows, WithTotals };
    Fill m_fill = Fill::Rows;
    RowFilter m_filter;
    int m_listed = 0; // keyed rows of the listing

    const GridPageDescription& m_page;
    std::shared_ptr<GridPageRows> m_rows;
    GridControl* m_grid;
    bool m_dropping = false;
    QLabel* m_countLabel;
    std::vector<QLabel*> m_totalLabels;
    QWidget* m_window;
};
