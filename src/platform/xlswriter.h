#pragma once
// Writer of Excel 97-2003 workbooks (.xls: BIFF8 in an OLE2 compound file),
// one worksheet, written without any outside spreadsheet program.
#include <QHash>
#include <QString>

#include <optional>
#include <vector>

// Spreadsheet column letters of a 1-based column number: 1 "A", 26 "Z",
// 27 "AA", 52 "AZ", 53 "BA", 256 "IV", 703 "AAA". Empty for numbers below 1.
QString excelColumnName(int column);

// A cell position, 1-based as in cell names: A1 is row 1, column 1.
struct XlsCellRef {
    int row = 0;
    int column = 0;
    bool operator==(const XlsCellRef&) const = default;
};

// "A1", "p65536", "IV1" (letters, then a row number without leading zeros).
// Nothing for any other text. Positions beyond the sheet's limits still
// parse; the workbook's setters refuse them.
std::optional<XlsCellRef> parseCellName(const QString& name);

struct XlsFont {
    QString name = QStringLiteral("Arial");
    double size = 10; // points
    bool bold = false;
    bool operator==(const XlsFont&) const = default;
};

class XlsWorkbook {
public:
    // The limits of the format.
    static constexpr int maxRows = 65536;
    static constexpr int maxColumns = 256;
    static constexpr int maxTextLength = 32767; // characters in one cell
    static constexpr int maxFonts = 500;        // distinct fonts, the default one included

    // Whether a sheet of that many rows and columns can be written at all;
    // check before writing the first cell of a large export.
    static bool fits(int rows, int columns);

    XlsWorkbook();

    // Rows and columns are 1-based. Every setter returns false, leaving the
    // sheet unchanged, for a position beyond the format's limits or a bad
    // name; errorString() then says why.
    //
    // Text is stored as text whatever it looks like ("=1+2", "00123").
    // An empty text empties the cell's value (its font stays).
    bool setText(int row, int column, const QString& text);
    bool setText(const QString& cellName, const QString& text);
    // A finite number, stored as a number. NaN and infinities are refused.
    bool setNumber(int row, int column, double value);
    bool setNumber(const QString& cellName, double value);
    // Font of one cell; size 1 to 409 points.
    bool setFont(int row, int column, const XlsFont& font);
    bool setFont(const QString& cellName, const XlsFont& font);

    // Sets every column that holds a value to the width of its widest value
    // as it is now (later writes do not refit). Empty columns keep theirs.
    void autoFitColumns();
    // Writes the workbook to path, replacing any file there. The file
    // appears whole or not at all (written beside it, then renamed), and
    // true means it is on disk (commitToDisk).
    bool save(const QString& path);
    QString errorString() const { return m_error; }

private:
    enum class Kind : quint8 { Empty, Blank, Text, Number };
    struct Cell {
        double number = 0;
        quint32 string = 0; // index into m_strings
        quint16 font = 0;   // index into m_fonts
        Kind kind = Kind::Empty;
    };
    struct StreamWriter;

    bool checkPosition(int row, int column);
    std::optional<XlsCellRef> resolve(const QString& name);
    Cell& cell(int row, int column);
    float textUnits(quint32 stringIndex) const;

    // A flat store: a million cells of a full export are 16 bytes each.
    std::vector<std::vector<Cell>> m_rows; // m_rows[row - 1][column - 1]
    int m_columnCount = 0;
    std::vector<QString> m_strings; // shared string table, in order of first use
    QHash<QString, quint32> m_stringIndex;
    std::vector<XlsFont> m_fonts;           // [0] is the default font
    std::vector<quint16> m_widths;          // per column, in 1/256 character; 0 = default
    mutable std::vector<float> m_textUnits; // per string, -1 until measured
    QString m_error;
};
