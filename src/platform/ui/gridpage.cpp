#include "platform/ui/gridpage.h"

#include "platform/database.h"
#include "platform/numbertext.h"
#include "platform/seams.h"
#include "platform/statement.h"
#include "platform/ui/gridprint.h"
#include "platform/ui/gridtexts.h"

#include <QLabel>
#include <QPushButton>

namespace {

bool fitsStored(QByteArrayView utf8, const PlainTextBound& bound) {
    return fitsPlainBound(utf8.data(), utf8.size(), bound);
}

} // namespace

GridPage::GridPage(const GridPageDescription& description, GridPageControls controls, DatabaseSource database,
                   QWidget* window)
    : QObject(window), m_page(description), m_grid(controls.grid), m_countLabel(controls.countLabel),
      m_totalLabels(std::move(controls.totalLabels)), m_database(std::move(database)), m_window(window) {
    m_grid->setColumnCount(int(m_page.columns.size()) + 1);
    m_grid->setRowCount(1);
    layoutGrid();
    for (size_t i = 0; i < m_page.columns.size(); ++i)
        m_grid->setColumnKind(int(i) + 1, m_page.columns[i].kind);
    connect(controls.print, &QPushButton::clicked, this, &GridPage::printPreview);
    connect(controls.exportButton, &QPushButton::clicked, this, &GridPage::exportToSpreadsheet);
}

std::shared_ptr<SqlConnection> GridPage::database() const {
    return m_database ? m_database() : nullptr;
}

void GridPage::layoutGrid() {
    const int columns = int(m_page.columns.size()) + 1;
    m_grid->setHeaderStyle({0, 0, 0, columns - 1});
    m_grid->setCellText(0, 0, QStringLiteral("编号"));
    m_grid->setColumnWidth(0, m_page.numberWidth);
    for (int c = 1; c < columns; ++c) {
        const GridPageColumn& column = m_page.columns[size_t(c - 1)];
        m_grid->setCellText(0, c, column.header);
        m_grid->setColumnWidth(c, column.width);
    }
}

QString GridPage::fieldList() const {
    QStringList fields;
    for (const GridPageColumn& column : m_page.columns)
        fields << quotedIdentifier(column.field);
    return fields.join(QStringLiteral(", "));
}

namespace {

// The page's records read by key, a block of shown rows at a time.
class PageRows final : public GridRowSource {
public:
    // unreadable runs when a record could not be read (its cells stay empty).
    PageRows(const GridPageDescription& page, const QString& fields, GridPage::DatabaseSource database,
             int firstRow, std::function<void()> unreadable)
        : m_page(page), m_selectKey(QStringLiteral("SELECT rowid, ") + fields + QStringLiteral(" FROM ") +
                                    page.table + QStringLiteral(" WHERE rowid = ?")),
          m_selectRange(QStringLiteral("SELECT rowid, ") + fields + QStringLiteral(" FROM ") + page.table +
                        QStringLiteral(" WHERE rowid BETWEEN ? AND ? ORDER BY rowid")),
          m_fields(fields), m_database(std::move(database)), m_firstRow(firstRow), m_zeroText(zeroDayText()),
          m_unreadable(std::move(unreadable)) {}

    std::unique_ptr<GridRowSource> threadSource() override {
        const std::shared_ptr<SqlConnection> db = m_database ? m_database() : nullptr;
        if (!db)
            return nullptr;
        // Opened on the reading thread, at its first read.
        auto reader = std::make_shared<std::optional<std::shared_ptr<SqlConnection>>>();
        GridPage::DatabaseSource own = [db, reader] {
            if (!*reader)
                *reader = db->openReader();
            return **reader;
        };
        auto source = std::make_unique<PageRows>(m_page, m_fields, std::move(own), m_firstRow, nullptr);
        source->m_forThread = true;
        return source;
    }

    void readRows(const std::vector<std::pair<int, qint64>>& rows, int columns, GridCell* cells) override {
        read(rows, columns, nullptr, cells);
    }

    bool readLongTexts(const std::vector<std::pair<int, qint64>>& rows, int columns,
                       const std::vector<PlainTextBound>& bounds, GridCell* cells) override {
        // Only keys close together: the others cost a lookup each anyway.
        if (!isRange(rows))
            return false;
        return read(rows, columns, &bounds, cells);
    }

private:
    static bool isRange(const std::vector<std::pair<int, qint64>>& rows) {
        return !rows.empty() && std::is_sorted(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
            return a.second < b.second;
        }) && rows.back().second - rows.front().second < 2 * qint64(rows.size());
    }

    // Reads the rows' records; with bounds, a text that surely fits is left empty.
    bool read(const std::vector<std::pair<int, qint64>>& rows, int columns,
              const std::vector<PlainTextBound>* bounds, GridCell* cells) {
        if (rows.empty())
            return true;
        for (size_t i = 0; i < rows.size(); ++i) {
            if (columns > 0) {
                cells[i * size_t(columns)].number = rows[i].first - m_firstRow + 1;
                cells[i * size_t(columns)].isNumber = true;
            }
        }
        const auto db = m_database ? m_database() : nullptr;
        if (!db)
            return !m_forThread;
        if (bounds)
            boundDays(*bounds);
        // Keys close together (a full listing) are read in one pass over their range.
        const bool range = isRange(rows);
        Statement stmt(*db, range ? m_selectRange : m_selectKey);
        if (!stmt.valid())
            return failure();
        bool failed = false;
        // One read transaction for the block instead of one per lookup.
        DbTransaction reading(db);
        if (range) {
            stmt.bind(1, rows.front().second);
            stmt.bind(2, rows.back().second);
            size_t i = 0;
            while (i < rows.size() && stmt.step()) {
                const qint64 key = stmt.integer(0);
                while (i < rows.size() && rows[i].second < key)
                    ++i; // gone since the listing
                if (i < rows.size() && rows[i].second == key)
                    readRecord(stmt, 1, cells + i++ * size_t(columns), columns, bounds);
            }
            failed = stmt.failed();
        } else {
            for (size_t i = 0; i < rows.size(); ++i) {
                stmt.bind(1, rows[i].second);
                if (stmt.step())
                    readRecord(stmt, 1, cells + i * size_t(columns), columns, bounds);
                failed = failed || stmt.failed();
                stmt.reset();
            }
        }
        stmt.finish();
        reading.commit();
        return failed ? failure() : true;
    }

    // The grid's own source says so; another thread's leaves the rows to it.
    bool failure() {
        if (m_forThread)
            return false;
        m_unreadable();
        return true;
    }

    // Which day columns' texts surely fit their bounds: a valid stored
    // "YYYY-MM-DD..." shows as at most "0000年00月00日" or the zero date's
    // text, NULL as the latter.
    void boundDays(const std::vector<PlainTextBound>& bounds) {
        static const QString longestDay = QStringLiteral("0000年00月00日");
        m_daysFit.assign(m_page.columns.size(), false);
        for (size_t i = 0; i < m_page.columns.size() && i + 1 < bounds.size(); ++i) {
            const GridPageColumn& column = m_page.columns[i];
            const QString& zero = column.zeroDateText.isEmpty() ? m_zeroText : column.zeroDateText;
            m_daysFit[i] = fitsPlainBound(zero, bounds[i + 1]) && fitsPlainBound(longestDay, bounds[i + 1]);
        }
    }

    // Whether the stored value shows as one of the texts boundDays judged on.
    static bool isPlainDay(const StatementRow& row, int field) {
        if (row.isNull(field))
            return true;
        const QByteArrayView stored = row.utf8(field);
        if (stored.size() < 10)
            return false;
        const char* p = stored.data();
        const auto digits = [p](int at, int count) {
            int value = 0;
            for (int i = at; i < at + count; ++i) {
                if (p[i] < '0' || p[i] > '9')
                    return -1;
                value = value * 10 + (p[i] - '0');
            }
            return value;
        };
        return p[4] == '-' && p[7] == '-' && QDate::isValid(digits(0, 4), digits(5, 2), digits(8, 2));
    }

    // The record's fields from query column `first` on; with bounds, a text
    // that surely fits is left empty.
    void readRecord(const StatementRow& row, int first, GridCell* out, int columns,
                    const std::vector<PlainTextBound>* bounds) {
        const auto& fields = m_page.columns;
        for (int i = 0; i < int(fields.size()) && i + 1 < columns; ++i) {
            const GridPageColumn& column = fields[size_t(i)];
            const int field = first + i;
            GridCell& cell = out[i + 1];
            switch (column.source) {
            case GridPageColumn::Text:
                if (bounds && column.kind == ColumnKind::Text &&
                    fitsStored(row.utf8(field), (*bounds)[size_t(i + 1)]))
                    break;
                cell.text = row.text(field);
                break;
            case GridPageColumn::Number:
                cell.number = row.number(field);
                cell.isNumber = true;
                break;
            case GridPageColumn::Day: {
                if (bounds && m_daysFit[size_t(i)] && isPlainDay(row, field))
                    break;
                const QString& text = m_days.text(row.text(field));
                if (text != m_zeroText)
                    cell.text = text;
                else if (!column.zeroDateBlank)
                    cell.text = column.zeroDateText.isEmpty() ? text : column.zeroDateText;
                break;
            }
            }
        }
    }

    const GridPageDescription& m_page;
    QString m_selectKey;
    QString m_selectRange;
    QString m_fields;
    GridPage::DatabaseSource m_database;
    int m_firstRow;
    QString m_zeroText;
    DayTextCache m_days;
    std::function<void()> m_unreadable;
    std::vector<bool> m_daysFit; // by field, for the bounds of the last sizing read
    bool m_forThread = false;    // reads for another thread, on its own connection
};

} // namespace

int GridPage::fillRows(const QString& where, const QVariantList& params) {
    const auto db = database();
    m_grid->setRowCount(1);
    m_grid->clear();
    layoutGrid();
    if (!db)
        return 0;
    // The keys only; each record is read when its row is shown or read.
    std::optional<std::vector<qint64>> listed = db->rowKeys(m_page.table, where, params);
    if (!listed) {
        // An unreadable table is no empty one.
        showMessage(QStringLiteral("数据库连接失败！"), m_page.title, MsgIcon::Warning);
        return 0;
    }
    std::vector<qint64> keys = std::move(*listed);
    const int count = int(keys.size());
    m_grid->insertKeyedRows(
        1, std::move(keys),
        std::make_shared<PageRows>(m_page, fieldList(), m_database, 1, [this] { dropUnreadableRows(); }));
    return count;
}

// Empty cells of a damaged file are no records: the listing goes, and the
// page says why once the paint that is reading the rows is over.
void GridPage::dropUnreadableRows() {
    if (m_dropping)
        return;
    m_dropping = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_grid->setRowCount(1);
            m_dropping = false;
            showMessage(QStringLiteral("数据库连接失败！"), m_page.title, MsgIcon::Warning);
        },
        Qt::QueuedConnection);
}

void GridPage::appendTotals(const QString& where, const QVariantList& params) {
    const int totalsRow = m_grid->appendRow();
    m_grid->setCellText(totalsRow, 0, m_page.totalsCaption);
    if (m_page.summedColumns.empty())
        return;
    // One query over the summed fields, added up in stored order as the rows show them.
    QStringList fields;
    for (int column : m_page.summedColumns)
        fields << quotedIdentifier(m_page.columns[size_t(column - 1)].field);
    QString sql = QStringLiteral("SELECT ") + fields.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
                  m_page.table;
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    sql += QStringLiteral(" ORDER BY rowid");
    std::vector<CentTotal> sums(m_page.summedColumns.size());
    if (const auto db = database()) {
        db->forEach(sql, params, [&](const SqlConnection::Row& row) {
            for (size_t i = 0; i < sums.size(); ++i)
                sums[i].add(row.number(int(i)));
        });
    }
    for (size_t i = 0; i < sums.size(); ++i)
        m_grid->setCellText(totalsRow, m_page.summedColumns[i], numberText(sums[i].value()));
}

void GridPage::showTotals(int count) {
    m_countLabel->setText(m_page.countPrefix + QString::number(count) + m_page.countUnit);
    const int totalsRow = m_grid->rowCount() - 1;
    for (size_t i = 0; i < m_page.totals.size() && i < m_totalLabels.size(); ++i) {
        const GridPageLabel& label = m_page.totals[i];
        m_totalLabels[i]->setText(label.prefix + plainCellText(*m_grid, totalsRow, label.column) +
                                  label.unit);
    }
}

int GridPage::fillWithTotals(const QString& where, const QVariantList& params) {
    int count = 0;
    {
        GridUpdate update(m_grid);
        count = fillRows(where, params);
        appendTotals(where, params);
    }
    showTotals(count);
    return count;
}

FindResult GridPage::anyRecord(const QString& where, const QVariantList& params) const {
    const auto db = database();
    const DbValue any = db ? db->scalar(QStringLiteral("SELECT 1 FROM ") + m_page.table +
                                            QStringLiteral(" WHERE ") + where + QStringLiteral(" LIMIT 1"),
                                        params)
                           : DbValue(DbValue::State::Failed);
    if (any.failed()) {
        showMessage(QStringLiteral("数据库连接失败！"), m_page.title, MsgIcon::Warning);
        return FindResult::State::Failed;
    }
    return any.found() ? FindResult::State::Found : FindResult::State::NotFound;
}

void GridPage::printPreview() {
    printGridPreview(m_grid, m_page.title, QStringLiteral("宋体"), m_window);
}

void GridPage::exportToSpreadsheet() {
    SpreadsheetExportUse use = backOfficeExportUse(m_page.title);
    if (!m_page.exportText.isEmpty())
        use = {m_page.title, m_page.exportText, m_page.exportFailureTitle};
    exportGridToSpreadsheet(*m_grid, use);
}
