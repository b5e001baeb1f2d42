#pragma once
// Reads an .xls file back through xlrd (tests/support/xlsread.py), so tests
// judge a written workbook the way an independent reader sees it.
#include <QJsonObject>
#include <QString>
#include <QStringList>

struct XlsReadOptions {
    QStringList cells;           // only these cells ("A1", "P65536"); empty: every cell
    bool noCells = false;        // no cells at all (large files)
    bool checkStructure = false; // also check INDEX/DBCELL/EXTSST/BOUNDSHEET positions
};

class XlsReadBack {
public:
    explicit XlsReadBack(const QString& path, const XlsReadOptions& options = {});

    bool ok() const { return m_error.isEmpty(); }
    QString error() const { return m_error; } // xlrd's complaint, or why it did not run
    const QJsonObject& json() const { return m_json; }

    int rowCount() const { return m_json.value("nrows").toInt(); }
    int columnCount() const { return m_json.value("ncols").toInt(); }
    int fontCount() const { return m_json.value("fontCount").toInt(); }

    // "text", "number", "blank", "empty"; "missing" beyond the row's end;
    // "" when the cell was not read.
    QString type(const QString& cell) const { return this->cell(cell).value("type").toString(); }
    QString text(const QString& cell) const { return this->cell(cell).value("value").toString(); }
    double number(const QString& cell) const { return this->cell(cell).value("value").toDouble(); }
    QString fontName(const QString& cell) const { return font(cell).value("name").toString(); }
    double fontSize(const QString& cell) const { return font(cell).value("size").toDouble(); }
    bool bold(const QString& cell) const { return font(cell).value("bold").toBool(); }

    // Width in characters from the column's COLINFO; 0 when it has none.
    double columnWidth(const QString& letters) const;
    // Height in points from the row's ROW record; 0 when it has none.
    double rowHeight(int row) const;
    QStringList structureFaults() const;
    QString log() const { return m_json.value("log").toString(); }

private:
    QJsonObject cell(const QString& name) const;
    QJsonObject font(const QString& name) const { return cell(name).value("font").toObject(); }

    QJsonObject m_json;
    QString m_error;
};
