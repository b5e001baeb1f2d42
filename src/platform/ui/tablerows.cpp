#include "platform/ui/tablerows.h"

#include "platform/database.h"
#include "platform/listedrows.h"
#include "platform/numbertext.h"
#include "platform/rowtotals.h"
#include "platform/statement.h"
#include "platform/ui/gridtexts.h"

#include <algorithm>
#include <unordered_map>

namespace {

bool fitsStored(QByteArrayView utf8, const PlainTextBound& bound) {
    return fitsPlainBound(utf8.data(), utf8.size(), bound);
}

// The columns' fields, quoted, in grid order.
QString fieldList(const GridPageDescription& page) {
    QStringList fields;
    for (const GridPageColumn& column : page.columns)
        fields << quotedIdentifier(column.field);
    return fields.join(QStringLiteral(", "));
}

// Rows a write changed after they were listed, by key: their cells as listed.
using KeptRows = std::unordered_map<qint64, std::vector<GridCell>>;

// The page's records read by key, a block of shown rows at a time; the
// rows kept as listed come from what was kept instead.
class PageRows final : public GridRowSource, public ListedRows {
public:
    // unreadable runs when a record could not be read (its cells stay empty),
    // emptied when the table was emptied under the listing.
    PageRows(const GridPageDescription& page, const QString& fields, ConnectionSource database, int firstRow,
             std::function<void()> unreadable, std::function<void()> emptied)
        : m_page(page),
          m_select(QStringLiteral("SELECT rowid, ") + fields + QStringLiteral(" FROM ") + page.table),
          m_selectKey(m_select + QStringLiteral(" WHERE rowid = ?")),
          m_selectRange(m_select + QStringLiteral(" WHERE rowid BETWEEN ? AND ? ORDER BY rowid")),
          m_fields(fields), m_database(std::move(database)), m_firstRow(firstRow), m_zeroText(zeroDayText()),
          m_unreadable(std::move(unreadable)), m_emptied(std::move(emptied)) {}

    void keepAsListed(const RowFilter& rows) override {
        const auto db = m_database ? m_database() : nullptr;
        if (!db)
            return;
        const int columns = int(m_page.columns.size()) + 1;
        db->forEach(m_select + QStringLiteral(" WHERE ") + rows.where, rows.params,
                    [&](const SqlConnection::Row& row) {
                        const auto [kept, added] = m_kept.try_emplace(row.integer(0));
                        if (!added)
                            return; // kept by an earlier write: as listed still
                        kept->second.resize(size_t(columns));
                        readRecord(row, 1, kept->second.data(), columns, nullptr);
                    });
    }

    void tableEmptied() override {
        if (m_emptied)
            m_emptied();
    }

    std::unique_ptr<GridRowSource> threadSource() override {
        const std::shared_ptr<SqlConnection> db = m_database ? m_database() : nullptr;
        if (!db)
            return nullptr;
        // Opened on the reading thread, at its first read.
        auto reader = std::make_shared<std::optional<std::shared_ptr<SqlConnection>>>();
        ConnectionSource own = [db, reader] {
            if (!*reader)
                *reader = db->openReader();
            return **reader;
        };
        auto source =
            std::make_unique<PageRows>(m_page, m_fields, std::move(own), m_firstRow, nullptr, nullptr);
        source->m_forThread = true;
        source->m_kept = m_kept;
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
        }) && keySpan(rows.front().second, rows.back().second) < 2 * quint64(rows.size());
    }

    // Reads the rows' records; with bounds, a text that surely fits is left
    // empty. The rows kept as listed show what was kept.
    bool read(const std::vector<std::pair<int, qint64>>& rows, int columns,
              const std::vector<PlainTextBound>* bounds, GridCell* cells) {
        const bool done = readStored(rows, columns, bounds, cells);
        showKept(rows, columns, cells);
        return done;
    }

    bool readStored(const std::vector<std::pair<int, qint64>>& rows, int columns,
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

    // The rows kept as listed show what was kept, gone or changed since.
    void showKept(const std::vector<std::pair<int, qint64>>& rows, int columns, GridCell* cells) const {
        if (m_kept.empty())
            return;
        for (size_t i = 0; i < rows.size(); ++i) {
            const auto kept = m_kept.find(rows[i].second);
            if (kept == m_kept.end())
                continue;
            GridCell* out = cells + i * size_t(columns);
            for (int c = 1; c < columns && c < int(kept->second.size()); ++c)
                out[c] = kept->second[size_t(c)];
        }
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
    QString m_select; // every field, of rows a condition then picks
    QString m_selectKey;
    QString m_selectRange;
    QString m_fields;
    ConnectionSource m_database;
    int m_firstRow;
    QString m_zeroText;
    DayTextCache m_days;
    std::function<void()> m_unreadable;
    std::function<void()> m_emptied;
    KeptRows m_kept;
    std::vector<bool> m_daysFit; // by field, for the bounds of the last sizing read
    bool m_forThread = false;    // reads for another thread, on its own connection
};

class TableRows final : public GridPageRows {
public:
    TableRows(const GridPageDescription& page, ConnectionSource connection)
        : m_page(page), m_connection(std::move(connection)) {}

    GridListing list(const RowFilter& filter, bool withTotals) override {
        GridListing out;
        const auto db = m_connection ? m_connection() : nullptr;
        if (!db) {
            if (withTotals)
                out.totals = totals(filter);
            return out;
        }
        if (!withTotals) {
            std::optional<RowKeys> keys = db->rowKeys(m_page.table, filter.where, filter.params);
            out.state = keys ? GridListing::State::Read : GridListing::State::Failed;
            if (keys)
                out.keys = std::move(*keys);
            return out;
        }
        QStringList summed;
        for (int column : m_page.summedColumns)
            summed << m_page.columns[size_t(column - 1)].field;
        std::optional<KeysAndTotals> listed =
            rowKeysAndTotals(*db, m_page.table, summed, filter, m_page.keptTotals);
        out.state = listed ? GridListing::State::Read : GridListing::State::Failed;
        if (listed)
            out.keys = std::move(listed->keys);
        // Rows visited through an index are added up in stored order apart.
        out.totals = listed && listed->totals ? std::move(*listed->totals) : totals(filter);
        return out;
    }

private:
    // The summed columns in a pass of their own, in stored order.
    std::vector<double> totals(const RowFilter& filter) {
        // One query over the summed fields, added up in stored order as the rows show them.
        QStringList fields;
        for (int column : m_page.summedColumns)
            fields << quotedIdentifier(m_page.columns[size_t(column - 1)].field);
        QString sql = QStringLiteral("SELECT ") + fields.join(QStringLiteral(", ")) +
                      QStringLiteral(" FROM ") + m_page.table;
        if (!filter.where.isEmpty())
            sql += QStringLiteral(" WHERE ") + filter.where;
        sql += QStringLiteral(" ORDER BY rowid");
        std::vector<CentTotal> sums(m_page.summedColumns.size());
        if (const auto db = m_connection ? m_connection() : nullptr) {
            db->forEach(sql, filter.params, [&](const SqlConnection::Row& row) {
                for (size_t i = 0; i < sums.size(); ++i)
                    sums[i].add(row.number(int(i)));
            });
        }
        std::vector<double> out;
        out.reserve(sums.size());
        for (const CentTotal& sum : sums)
            out.push_back(sum.value());
        return out;
    }

public:
    FindResult any(const RowFilter& filter) override {
        const auto db = m_connection ? m_connection() : nullptr;
        const DbValue any =
            db ? db->scalar(QStringLiteral("SELECT 1 FROM ") + m_page.table + QStringLiteral(" WHERE ") +
                                filter.where + QStringLiteral(" LIMIT 1"),
                            filter.params)
               : DbValue(DbValue::State::Failed);
        if (any.failed())
            return FindResult::State::Failed;
        return any.found() ? FindResult::State::Found : FindResult::State::NotFound;
    }

    std::shared_ptr<GridRowSource> cells(int firstRow, std::function<void()> unreadable,
                                         std::function<void()> emptied) override {
        auto rows = std::make_shared<PageRows>(m_page, fieldList(m_page), m_connection, firstRow,
                                               std::move(unreadable), std::move(emptied));
        addListing(m_page.table, std::weak_ptr<ListedRows>(rows));
        return rows;
    }

private:
    const GridPageDescription& m_page;
    ConnectionSource m_connection;
};

} // namespace

std::shared_ptr<GridPageRows> tablePageRows(const GridPageDescription& page, ConnectionSource connection) {
    return std::make_shared<TableRows>(page, std::move(connection));
}
