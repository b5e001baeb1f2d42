// The .xls writer, judged by reading its files back through xlrd.
#include "permissionchecks.h"
#include "platform/xlswriter.h"
#include "xlsreadback.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <memory>

namespace {

// Shared cell font of 14 pt, not bold, given to every value case and most fitted cells; read-back
// checks compare its name, a size of 14.0 and bold false.
const XlsFont garamond14{QStringLiteral("Garamond"), 14, false};

// One input cell: isText chooses setText with text or setNumber with number, and the other value
// field is ignored.
struct ValueCase {
    const char* tag;
    bool isText;
    QString text;
    double number;
};

// Each case lands in its own row of one workbook, read back once.
const QList<ValueCase>& valueCases() {
    // Built once on first call. The position in this list is the row in values.xls, so
    // valuesKeepTheirType finds case i at A(i+1); reordering cases only moves rows. The RK integer
    // cases sit on the bounds of a 30-bit signed integer, -2^29 and 2^29-1, plus one past the top.
    static const QList<ValueCase> cases{
        {"formula-looking text", true, QStringLiteral("=1+2"), 0},
        {"leading zeros", true, QStringLiteral("00123"), 0},
        {"digits as text", true, QStringLiteral("123"), 0},
        {"TRUE as text", true, QStringLiteral("TRUE"), 0},
        {"Chinese", true, QStringLiteral("会员信息成功保存到：合计"), 0},
        {"outside the BMP", true, QStringLiteral("姓名𠀀𠮷"), 0},
        {"Latin-1 beyond ASCII", true, QStringLiteral("Müller ©½"), 0},
        {"line break", true, QStringLiteral("第一行\n第二行"), 0},
        {"blanks kept", true, QStringLiteral("  a  "), 0},
        {"whole number", false, {}, 123},
        {"negative", false, {}, -1},
        {"half", false, {}, 0.5},
        {"not exact in RK", false, {}, 0.1 + 0.2},
        {"money", false, {}, 1234567.891},
        {"RK integer low end", false, {}, -536870912},
        {"RK integer high end", false, {}, 536870911},
        {"beyond RK integers", false, {}, 536870912},
        {"large integer", false, {}, 123456789012345.0},
        {"huge", false, {}, 1e300},
        {"tiny", false, {}, -2.5e-300},
    };
    // Returns the same static list on each call, so indices stay stable between the data function
    // and the test.
    return cases;
}

// Builds an A1-style name from a 1-based row and column, e.g. cellOf(3) is "A3" and cellOf(5, 2)
// is "B5".
QString cellOf(int row, int column = 1) {
    return excelColumnName(column) + QString::number(row);
}

} // namespace

class TstXlsWriter : public QObject {
    Q_OBJECT

private:
    // Every saved file is written here and is removed with the directory when the test object is
    // destroyed.
    QTemporaryDir m_dir;
    // Filled by initTestCase, so valuesKeepTheirType reads a file that is already on disk and does
    // not save again.
    std::unique_ptr<XlsReadBack> m_values; // the value cases, read back once

    QString path(const QString& name) const { return m_dir.filePath(name); }

private Q_SLOTS:
    // QtTest runs this before every other slot; a failed check here stops the whole run. Each
    // value case goes to column A of its own row, with the shared font.
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        XlsWorkbook book;
        for (int i = 0; i < valueCases().size(); ++i) {
            const ValueCase& c = valueCases()[i];
            QVERIFY(c.isText ? book.setText(cellOf(i + 1), c.text) : book.setNumber(cellOf(i + 1), c.number));
            QVERIFY(book.setFont(cellOf(i + 1), garamond14));
        }
        QVERIFY2(book.save(path("values.xls")), qPrintable(book.errorString()));
        m_values = std::make_unique<XlsReadBack>(path("values.xls"));
        QVERIFY2(m_values->ok(), qPrintable(m_values->error()));
        // The read-back log must be empty, so the file also passes xlrd without remarks, not only
        // with correct values.
        QCOMPARE(m_values->log(), QString());
    }
    // Rows sit on the letter rollovers: 26/27 (Z to AA), 52/53 (AZ to BA) and 702/703 (ZZ to AAA).
    // Names past the sheet's last column (IV, 256) are still produced. Zero and negative columns
    // give an empty name.
    void columnNames_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("name");
        QTest::newRow("first") << 1 << "A";
        QTest::newRow("member grid's last") << 16 << "P";
        QTest::newRow("Z") << 26 << "Z";
        QTest::newRow("AA") << 27 << "AA";
        QTest::newRow("AZ") << 52 << "AZ";
        QTest::newRow("BA") << 53 << "BA";
        QTest::newRow("sheet's last") << 256 << "IV";
        QTest::newRow("IZ") << 260 << "IZ";
        QTest::newRow("ZZ") << 702 << "ZZ";
        QTest::newRow("three letters") << 703 << "AAA";
        QTest::newRow("zero") << 0 << "";
        QTest::newRow("negative") << -3 << "";
    }
    void columnNames() {
        QFETCH(int, column);
        QFETCH(QString, name);
        QCOMPARE(excelColumnName(column), name);
    }

    // The two-letter rule: first letter (n - 1) div 26, second ((n - 1) mod 26) + 1.
    void columnNamesFollowTheTwoLetterRuleAndParseBack() {
        // The loop spells the rule out, e.g. n = 28: (27 / 26) = 1 gives 'A' and 27 % 26 = 1 gives
        // 'B', so "AB"; n = 702: 701 / 26 = 26 gives 'Z' and 701 % 26 = 25 gives 'Z'.
        for (int n = 27; n <= 702; ++n) {
            const QString expected = QString(QChar(u'A' + (n - 1) / 26 - 1)) + QChar(u'A' + (n - 1) % 26);
            QCOMPARE(excelColumnName(n), expected);
        }
        // 18278 is 26 + 26^2 + 26^3, the last three-letter column, so every one-, two- and
        // three-letter name must parse back to its own number with row 7 intact.
        for (int n = 1; n <= 18278; ++n) {
            const std::optional<XlsCellRef> ref = parseCellName(excelColumnName(n) + "7");
            QVERIFY(ref);
            QCOMPARE(ref->column, n);
            QCOMPARE(ref->row, 7);
        }
    }

    // The parser takes any three-letter column and any row up to seven digits, even beyond the
    // sheet (IW65537); sheet bounds are left to the workbook's setters, as limits shows. A row of
    // 0 marks a name that must be refused.
    void cellNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("row"); // 0: not a cell name
        QTest::addColumn<int>("column");
        QTest::newRow("A1") << "A1" << 1 << 1;
        QTest::newRow("P65536") << "P65536" << 65536 << 16;
        QTest::newRow("lower case") << "iv12" << 12 << 256;
        QTest::newRow("beyond the sheet parses") << "IW65537" << 65537 << 257;
        QTest::newRow("empty") << "" << 0 << 0;
        QTest::newRow("letters only") << "AB" << 0 << 0;
        QTest::newRow("digits only") << "12" << 0 << 0;
        QTest::newRow("row 0") << "A0" << 0 << 0;
        QTest::newRow("leading zero") << "A01" << 0 << 0;
        QTest::newRow("digits first") << "1A" << 0 << 0;
        QTest::newRow("trailing letter") << "A1B" << 0 << 0;
        QTest::newRow("four letters") << "AAAA1" << 0 << 0;
        QTest::newRow("blank") << " A1" << 0 << 0;
        QTest::newRow("absolute") << "$A$1" << 0 << 0;
        QTest::newRow("sign") << "A-1" << 0 << 0;
        QTest::newRow("too many digits") << "A12345678" << 0 << 0;
        QTest::newRow("fullwidth letter") << "Ａ1" << 0 << 0;
        QTest::newRow("dotless i") << "ı1" << 0 << 0;
    }
    void cellNames() {
        QFETCH(QString, name);
        QFETCH(int, row);
        QFETCH(int, column);
        const std::optional<XlsCellRef> ref = parseCellName(name);
        if (row == 0) {
            QVERIFY(!ref);
            return;
        }
        QVERIFY(ref);
        // Compares the whole reference, so both fields must match and their brace order is row
        // then column.
        QCOMPARE(*ref, (XlsCellRef{row, column}));
    }

    // One data row per value case, named by its tag so a failure shows which value broke.
    void valuesKeepTheirType_data() {
        QTest::addColumn<int>("index");
        for (int i = 0; i < valueCases().size(); ++i)
            QTest::newRow(valueCases()[i].tag) << i;
    }
    // Reads only from the workbook saved in initTestCase; the index is also the row, through
    // cellOf(index + 1).
    void valuesKeepTheirType() {
        QFETCH(int, index);
        const ValueCase& c = valueCases()[index];
        const QString cell = cellOf(index + 1);
        if (c.isText) {
            QCOMPARE(m_values->type(cell), QString("text"));
            QCOMPARE(m_values->text(cell), c.text);
        } else {
            QCOMPARE(m_values->type(cell), QString("number"));
            // Exactly the double written, not a rounded one.
            QCOMPARE(m_values->number(cell), c.number);
            // QCOMPARE on doubles is a fuzzy comparison, so this exact equality is what catches a
            // value rounded on the way into the file, such as 0.1 + 0.2 or 1234567.891.
            QVERIFY(m_values->number(cell) == c.number);
        }
        // Every case, text or number, must also keep its font.
        QCOMPARE(m_values->fontName(cell), QString("Garamond"));
        QCOMPARE(m_values->fontSize(cell), 14.0);
        QCOMPARE(m_values->bold(cell), false);
    }

    // Each cell is rewritten and then read back: A1 and B1 switch type, C1 is emptied, D1 is
    // emptied after getting a font, and E1 gets only a font.
    void overwritingAndEmptying() {
        XlsWorkbook book;
        QVERIFY(book.setNumber("A1", 5));
        QVERIFY(book.setText("A1", "五")); // a number cell becomes text
        QVERIFY(book.setText("B1", "x"));
        QVERIFY(book.setNumber("B1", 7)); // and text a number
        QVERIFY(book.setText("C1", "gone"));
        QVERIFY(book.setText("C1", "")); // empty text leaves no value
        QVERIFY(book.setText("D1", "keeps its font"));
        QVERIFY(book.setFont("D1", garamond14));
        QVERIFY(book.setText("D1", ""));
        QVERIFY(book.setFont("E1", garamond14)); // font without a value
        // The row-and-column overload refuses NaN and infinity; both target row 2, which must stay
        // absent from the file.
        QVERIFY(book.setNumber(2, 1, std::nan("")) == false);
        QVERIFY(book.setNumber(2, 1, INFINITY) == false);
        // A refused call leaves an error message, yet the later save still succeeds.
        QVERIFY(!book.errorString().isEmpty());
        QVERIFY(book.save(path("overwrite.xls")));
        const XlsReadBack back(path("overwrite.xls"));
        QVERIFY2(back.ok(), qPrintable(back.error()));
        QCOMPARE(back.type("A1"), QString("text"));
        QCOMPARE(back.text("A1"), QString("五"));
        QCOMPARE(back.type("B1"), QString("number"));
        QCOMPARE(back.number("B1"), 7.0);
        // Either result is accepted: the emptied cell may be written as an empty cell or left out
        // altogether.
        QVERIFY(back.type("C1") == "empty" || back.type("C1") == "missing");
        // Emptying a cell that has a font keeps it as a blank cell carrying that font.
        QCOMPARE(back.type("D1"), QString("blank"));
        QCOMPARE(back.fontName("D1"), QString("Garamond"));
        QCOMPARE(back.type("E1"), QString("blank"));
        QCOMPARE(back.fontSize("E1"), 14.0);
        QCOMPARE(back.rowCount(), 1); // the refused numbers wrote nothing
    }

    // Fifty rows reuse the same two fonts, so the file should still hold only three fonts beyond
    // the defaults: garamond14, song and half.
    void fonts() {
        XlsWorkbook book;
        const XlsFont song{QStringLiteral("宋体"), 12, true};
        // A half-point size must come back as exactly 10.5, not rounded to a whole point.
        const XlsFont half{QStringLiteral("Arial"), 10.5, false};
        for (int row = 1; row <= 50; ++row) {
            QVERIFY(book.setText(row, 1, "g"));
            QVERIFY(book.setFont(row, 1, garamond14));
            QVERIFY(book.setNumber(row, 2, row));
            QVERIFY(book.setFont(row, 2, song));
        }
        QVERIFY(book.setText("C1", "half"));
        QVERIFY(book.setFont("C1", half));
        // D1 and D60 get no font, so they read back with the default 10 pt font and a default row
        // height.
        QVERIFY(book.setText("D1", "default"));
        QVERIFY(book.setText("D60", "default row"));
        // Each of these fonts is refused: empty name, 0.5 pt, 410 pt and a 32-character name. None
        // may add a font record, which the fontCount check below confirms.
        QVERIFY(!book.setFont("E1", XlsFont{QString(), 10, false}));
        QVERIFY(!book.setFont("E1", XlsFont{QStringLiteral("Arial"), 0.5, false}));
        QVERIFY(!book.setFont("E1", XlsFont{QStringLiteral("Arial"), 410, false}));
        QVERIFY(!book.setFont("E1", XlsFont{QString(32, u'x'), 10, false}));
        QVERIFY(book.save(path("fonts.xls")));

        const XlsReadBack back(path("fonts.xls"));
        QVERIFY2(back.ok(), qPrintable(back.error()));
        QCOMPARE(back.log(), QString());
        // Checks the first and the last of the fifty rows that share garamond14.
        for (const QString& cell : {QStringLiteral("A1"), QStringLiteral("A50")}) {
            QCOMPARE(back.fontName(cell), QString("Garamond"));
            QCOMPARE(back.fontSize(cell), 14.0);
            QCOMPARE(back.bold(cell), false);
        }
        QCOMPARE(back.fontName("B50"), QString("宋体"));
        QCOMPARE(back.fontSize("B50"), 12.0);
        QCOMPARE(back.bold("B50"), true);
        QCOMPARE(back.fontSize("C1"), 10.5);
        QCOMPARE(back.fontName("D1"), QString("Arial"));
        QCOMPARE(back.fontSize("D1"), 10.0);
        // Four default fonts, xlrd's stand-in for the missing index 4, then
        // one record per distinct font however many cells use it.
        QCOMPARE(back.fontCount(), 5 + 3);
        // Rows grow with their largest font.
        QVERIFY(back.rowHeight(1) > back.rowHeight(60));
        // Row 60 holds only a default-font cell, so it must keep the plain 12.75-point height.
        QCOMPARE(back.rowHeight(60), 12.75);
    }

    // Gives each of rows 1 to maxFonts - 1 its own font, sizes 8.05, 8.10, 8.15 and so on. The
    // next new font is refused, yet a font already stored, 8.05, is still accepted, so the match
    // against stored fonts comes before the limit check.
    void tooManyFonts() {
        XlsWorkbook book;
        for (int i = 1; i < XlsWorkbook::maxFonts; ++i)
            QVERIFY(book.setFont(i, 1, XlsFont{QStringLiteral("Garamond"), 8 + i * 0.05, false}));
        QVERIFY(!book.setFont(1, 2, XlsFont{QStringLiteral("Garamond"), 9, true}));
        QVERIFY(book.setFont(1, 2, XlsFont{QStringLiteral("Garamond"), 8.05, false})); // one already there
        QVERIFY(book.save(path("fonts-many.xls")));
        // The braced argument names the cells to read back, here row 499's font and the reused one
        // in B1.
        const XlsReadBack back(path("fonts-many.xls"), {{"A499", "B1"}});
        QVERIFY2(back.ok(), qPrintable(back.error()));
        // Row 499 got size 8 + 499 * 0.05, about 32.95.
        QCOMPARE(back.fontSize("A499"), 8 + 499 * 0.05);
        QCOMPARE(back.fontSize("B1"), 8.05);
    }

    // Widths are only compared with each other, so the test holds for any fitting formula with
    // these proportions. I1 has a font but no value, and L1 is written after the fit; both must
    // stay unfitted.
    void autoFit() {
        XlsWorkbook book;
        const QString ascii = QStringLiteral("abcdefghij");
        const QString cjk = QStringLiteral("统计会员详细信息合计");
        QVERIFY(book.setText("A1", "ab"));
        QVERIFY(book.setText("B1", ascii));
        QVERIFY(book.setText("C1", cjk));
        QVERIFY(book.setText("D1", ascii));
        QVERIFY(book.setFont("D1", XlsFont{QStringLiteral("Arial"), 20, false}));
        QVERIFY(book.setText("E1", ascii));
        QVERIFY(book.setFont("E1", XlsFont{QStringLiteral("Arial"), 10, true}));
        // The widest cell decides, wherever it is in the column.
        QVERIFY(book.setText("F1", "x"));
        QVERIFY(book.setText("F2", ascii + ascii));
        QVERIFY(book.setText("F3", "y"));
        QVERIFY(book.setNumber("G1", 1234567));
        QVERIFY(book.setNumber("G2", 1));
        QVERIFY(book.setText("H1", QString(1000, u'w'))); // beyond the widest column
        QVERIFY(book.setFont("I1", garamond14));          // no value: not fitted
        QVERIFY(book.setText("J1", "第一行\n第二行"));
        QVERIFY(book.setText("K1", "第一行第二行"));
        // The fit is taken from the cells present now; it is not recomputed when saving, which is
        // what L1 checks.
        book.autoFitColumns();
        QVERIFY(book.setText("L1", "written after the fit"));
        QVERIFY(book.save(path("fit.xls")));

        const XlsReadBack back(path("fit.xls"));
        QVERIFY2(back.ok(), qPrintable(back.error()));
        auto w = [&](const char* col) { return back.columnWidth(col); };
        QVERIFY(w("A") > 0);
        // B's ten letters must take over six characters more than A's two.
        QVERIFY(w("B") > w("A") + 6);
        // Ten CJK characters take about twice ten Latin letters.
        QVERIFY2(w("C") > 1.7 * w("B") && w("C") < 2.3 * w("B"), qPrintable(QString::number(w("C"))));
        // The same text at 20 pt must be close to twice as wide as at the default size.
        QVERIFY(w("D") > 1.7 * w("B"));
        QVERIFY(w("E") > w("B"));
        // F's width comes from F2, twenty letters, although F1 and F3 hold one letter each.
        QVERIFY(w("F") > w("B") * 1.7);
        // The seven digits of G1 decide G: wider than two letters, narrower than ten.
        QVERIFY(w("G") > w("A") && w("G") < w("B"));
        // A thousand characters must be capped near the 255-character width limit.
        QVERIFY(w("H") >= 254 && w("H") <= 256);
        // An unfitted column reads back as width 0.0.
        QCOMPARE(w("I"), 0.0);
        QCOMPARE(w("J"), w("K")); // a line break takes no room
        QCOMPARE(w("L"), 0.0);
    }

    // A header row and one data row, all at garamond14, shaped like an exported member grid.
    void autoFitOfTheExport() {
        // As the export writes: header texts and numbers at Garamond 14.
        XlsWorkbook book;
        const QStringList header{"卡号", "姓名", "备注"};
        for (int c = 0; c < header.size(); ++c) {
            QVERIFY(book.setText(1, c + 1, header[c]));
            QVERIFY(book.setFont(1, c + 1, garamond14));
        }
        QVERIFY(book.setNumber(2, 1, 10000001));
        QVERIFY(book.setText(2, 2, "张三"));
        QVERIFY(book.setText(2, 3, "老顾客，生日在春节前后，记得提前发短信"));
        for (int c = 1; c <= 3; ++c)
            QVERIFY(book.setFont(2, c, garamond14));
        book.autoFitColumns();
        QVERIFY(book.save(path("fit-export.xls")));
        const XlsReadBack back(path("fit-export.xls"));
        QVERIFY2(back.ok(), qPrintable(back.error()));
        // 8 digits at 14 pt need more than the default 8.43 characters.
        QVERIFY(back.columnWidth("A") > 11);
        // Two full-width characters at 14 pt must still beat five characters.
        QVERIFY(back.columnWidth("B") > 5);
        // Nineteen full-width characters, two of them commas, must need more than 45 characters of
        // width.
        QVERIFY(back.columnWidth("C") > 45);
    }

    // fits takes a row and column count: 65536 rows by 256 columns is the largest sheet, and 0 by
    // 0 is allowed for an empty grid.
    void limits() {
        QVERIFY(XlsWorkbook::fits(65536, 256));
        QVERIFY(XlsWorkbook::fits(0, 0));
        QVERIFY(!XlsWorkbook::fits(65537, 1));
        QVERIFY(!XlsWorkbook::fits(1, 257));
        QVERIFY(!XlsWorkbook::fits(-1, 1));

        XlsWorkbook book;
        QVERIFY(book.setText("IV65536", "last"));
        QVERIFY(!book.setText("A65537", "x"));
        // The refusal message names the row limit.
        QVERIFY(book.errorString().contains("65536"));
        QVERIFY(!book.setText("IW1", "x"));
        QVERIFY(!book.setNumber(65537, 1, 1));
        QVERIFY(!book.setNumber(1, 257, 1));
        // Row 0 and column 0 are refused, so the setters take 1-based indices.
        QVERIFY(!book.setNumber(0, 1, 1));
        QVERIFY(!book.setFont(1, 0, garamond14));
        QVERIFY(!book.setText("no cell", "x"));
        // One character over maxTextLength is refused, while exactly maxTextLength CJK characters,
        // which need two bytes each, are kept and read back in full.
        QVERIFY(!book.setText("A1", QString(XlsWorkbook::maxTextLength + 1, u'x')));
        QVERIFY(book.setText("A1", QString(XlsWorkbook::maxTextLength, u'字')));
        QVERIFY(book.save(path("limits.xls")));
        // Writing IV65536 sets both dimensions to the sheet's maximum, so the read-back must
        // report 65536 rows and 256 columns.
        const XlsReadBack back(path("limits.xls"), {{"A1", "IV65536"}});
        QVERIFY2(back.ok(), qPrintable(back.error()));
        QCOMPARE(back.rowCount(), 65536);
        QCOMPARE(back.columnCount(), 256);
        QCOMPARE(back.text("IV65536"), QString("last"));
        QCOMPARE(back.text("A1"), QString(XlsWorkbook::maxTextLength, u'字'));
    }

    // A workbook with no cells must still save as one sheet with no rows and a sound file
    // structure.
    void emptyWorkbook() {
        XlsWorkbook book;
        QVERIFY(book.save(path("empty.xls")));
        // The third flag true asks the read-back for structureFaults, which the later structure
        // checks rely on.
        const XlsReadBack back(path("empty.xls"), {{}, false, true});
        QVERIFY2(back.ok(), qPrintable(back.error()));
        QCOMPARE(back.rowCount(), 0);
        QCOMPARE(back.json().value("sheets").toArray().size(), 1);
        QVERIFY2(back.structureFaults().isEmpty(), qPrintable(back.structureFaults().join(u'\n')));
    }

    // Many long Chinese strings: the string table runs over hundreds of
    // CONTINUE records, strings split inside, surrogate pairs at the seams.
    void largeStringTable() {
        XlsWorkbook book;
        QStringList expected;
        // The first string fills the SST record and would split between the
        // halves of a pair: its characters after the first are all pairs.
        QString pairs = QStringLiteral("中");
        for (int i = 0; i < 2500; ++i)
            pairs += QStringLiteral("𠀀");
        // The pair string is 1 + 2 * 2500 = 5001 UTF-16 units.
        expected << pairs;
        const QString chinese = QStringLiteral("会员消费兑换充值记录统计详细信息");
        // 3000 strings of 100 to 999 characters: the length is 100 + (i * 37) % 900, e.g. 137 for
        // i = 1 and 125 for i = 25. The leading number makes each one distinct.
        for (int i = 0; i < 3000; ++i) {
            QString s = QString::number(i) + u':';
            const int length = 100 + (i * 37) % 900;
            while (s.size() < length)
                s += chinese[(s.size() + i) % chinese.size()];
            // Every seventh string, i = 0, 7, 14 and on, ends with a surrogate pair that can land
            // on a record seam.
            if (i % 7 == 0)
                s += QStringLiteral("𠮷");
            expected << s;
        }
        // Each string holds over 3000 one-byte characters; é is still Latin-1, so the string stays
        // 8-bit while crossing records.
        for (int i = 0; i < 300; ++i) // 8-bit strings split too
            expected << QString::number(i) + QString(3000 + i, QChar(u'a' + i % 26)) + QStringLiteral("é");
        // One string per row, spread over columns A to C by i % 3.
        for (int i = 0; i < expected.size(); ++i)
            QVERIFY(book.setText(i + 1, 1 + i % 3, expected[i]));
        QVERIFY(book.setText(expected.size() + 1, 1, expected[5])); // a repeat shares its entry
        QVERIFY(book.save(path("sst.xls")));
        // Over 3 MB proves the string table really runs over many records.
        QVERIFY(QFileInfo(path("sst.xls")).size() > 3'000'000);

        const XlsReadBack back(path("sst.xls"), {{}, false, true});
        QVERIFY2(back.ok(), qPrintable(back.error()));
        QCOMPARE(back.log(), QString());
        QVERIFY2(back.structureFaults().isEmpty(), qPrintable(back.structureFaults().join(u'\n')));
        QCOMPARE(back.rowCount(), int(expected.size()) + 1);
        for (int i = 0; i < expected.size(); ++i) {
            const QString cell = cellOf(i + 1, 1 + i % 3);
            QCOMPARE(back.type(cell), QString("text"));
            // Compares by hand and reports only the index, because QCOMPARE would print both
            // strings of up to thousands of characters.
            if (back.text(cell) != expected[i])
                QFAIL(qPrintable(QStringLiteral("string %1 differs").arg(i)));
        }
        QCOMPARE(back.text(cellOf(int(expected.size()) + 1)), expected[5]);
    }

    // A first string of 8211 one-byte characters leaves two bytes in the SST
    // record: the next string's 3-byte header must start a CONTINUE record.
    void stringHeaderIsNeverSplit() {
        // The SST record starts with 8 bytes of counts; 8 plus the 3-byte header plus 8211
        // characters makes 8222 of the 8224 data bytes a record may hold.
        XlsWorkbook book;
        QVERIFY(book.setText("A1", QString(8211, u'a')));
        QVERIFY(book.setText("A2", "中文"));
        QVERIFY(book.setText("A3", QString(8211, u'b'))); // leaves room for a header, none for a character
        QVERIFY(book.setText("A4", "字"));
        QVERIFY(book.save(path("seam.xls")));
        const XlsReadBack back(path("seam.xls"), {{}, false, true});
        QVERIFY2(back.ok(), qPrintable(back.error()));
        QVERIFY2(back.structureFaults().isEmpty(), qPrintable(back.structureFaults().join(u'\n')));
        // Full-length read-backs prove no byte was lost or shifted at either seam.
        QCOMPARE(back.text("A1"), QString(8211, u'a'));
        QCOMPARE(back.text("A2"), QString("中文"));
        QCOMPARE(back.text("A3"), QString(8211, u'b'));
        QCOMPARE(back.text("A4"), QString("字"));
    }

    // Sparse rows make blocks with gaps; INDEX and DBCELL must still point
    // at the right records.
    void rowIndex() {
        // Rows sit around the 32-row block edges (31/32/33, 64/65) and far apart. Row r fills r %
        // 5 + 1 cells starting at column 1 + r % 3, value r * 10 + col: row 3 fills A3 to D3, so
        // B3 holds 32; rows 1000 and 40000 each fill only B, holding 10001 and 400001.
        XlsWorkbook book;
        for (int row : {3, 4, 5, 31, 32, 33, 64, 65, 100, 1000, 1001, 40000})
            for (int col = 1; col <= row % 5 + 1; ++col)
                QVERIFY(book.setNumber(row, col + row % 3, row * 10 + col));
        // I2000 gets a font and no value, so its row holds just one blank cell.
        QVERIFY(book.setFont(2000, 9, garamond14)); // a row of one blank cell
        book.autoFitColumns();
        QVERIFY(book.save(path("index.xls")));
        const XlsReadBack back(path("index.xls"), {{"B3", "B1000", "B40000", "I2000"}, false, true});
        QVERIFY2(back.ok(), qPrintable(back.error()));
        QVERIFY2(back.structureFaults().isEmpty(), qPrintable(back.structureFaults().join(u'\n')));
        QCOMPARE(back.number("B3"), 32.0);
        QCOMPARE(back.number("B1000"), 10001.0);
        QCOMPARE(back.number("B40000"), 400001.0);
        QCOMPARE(back.type("I2000"), QString("blank"));
        QCOMPARE(back.rowCount(), 40000);
    }

    // The first save replaces a larger file of junk, then a second save replaces the first.
    void replacesAnExistingFile() {
        const QString file = path("replace.xls");
        {
            QFile old(file);
            QVERIFY(old.open(QIODevice::WriteOnly));
            // 200 000 bytes of 'z' are not a workbook, and the new file is smaller, so leftover
            // bytes from an in-place overwrite would show in the size.
            old.write(QByteArray(200'000, 'z')); // larger than what replaces it
        }
        XlsWorkbook first;
        QVERIFY(first.setText("A1", "旧"));
        QVERIFY(first.setText("C9", "old"));
        QVERIFY(first.save(file));
        XlsWorkbook second;
        QVERIFY(second.setText("A1", "新"));
        QVERIFY(second.save(file));
        QVERIFY(QFileInfo(file).size() < 200'000);
        const XlsReadBack back(file);
        QVERIFY2(back.ok(), qPrintable(back.error()));
        QCOMPARE(back.text("A1"), QString("新"));
        // A single row proves C9 from the first workbook is gone.
        QCOMPARE(back.rowCount(), 1);
        // Nothing left beside it.
        QCOMPARE(QDir(m_dir.path()).entryList({"replace.xls*"}, QDir::Files), QStringList{"replace.xls"});
    }

    void saveFailures_data() {
        QTest::addColumn<QString>("target");
        QTest::newRow("missing folder") << "missing/folder/a.xls";
        QTest::newRow("a folder") << "";
        QTest::newRow("folder nobody may write") << "/proc/member-export.xls";
    }
    void saveFailures() {
        QFETCH(QString, target);
        // The absolute target is used as written; the others are placed under the temporary
        // folder.
        const QString file = target.startsWith('/') ? target : path(target);
        XlsWorkbook book;
        QVERIFY(book.setText("A1", "x"));
        QVERIFY(!book.save(file));
        QVERIFY(!book.errorString().isEmpty());
        // A failed save must not leave a file at the target.
        QVERIFY(!QFileInfo(file).isFile());
    }

    void saveIntoReadOnlyFolder() {
        QTemporaryDir dir;
        // Taken from permissionchecks.h; the test requires isValid() before it relies on removing
        // write permission.
        const FilePermissionsApplied asSet;
        QVERIFY(asSet.isValid());
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
        XlsWorkbook book;
        QVERIFY(book.setText("A1", "x"));
        QVERIFY(!book.save(dir.filePath("a.xls")));
        QVERIFY(!book.errorString().isEmpty());
        // Restores write permission so the temporary folder can delete its contents when it goes
        // out of scope.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // A write that fails half-way (a full disk) reports failure and leaves
    // the file that was there untouched.
    void failedWriteKeepsTheOldFile() {
        // The small workbook's file must survive a later save that fails part-way through.
        const QString file = path("full.xls");
        XlsWorkbook small;
        QVERIFY(small.setText("A1", "kept"));
        QVERIFY(small.save(file));
        const qint64 oldSize = QFileInfo(file).size();

        // Twenty thousand text rows, sized to exceed the 64 KiB file limit set below.
        XlsWorkbook big;
        for (int row = 1; row <= 20000; ++row)
            QVERIFY(big.setText(row, 1, QString::number(row) + "号会员"));
        struct rlimit old;
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
        // Past RLIMIT_FSIZE the process receives SIGXFSZ, which would end it by default; ignoring
        // it turns the oversized write into a failing write call.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit tight = old;
        tight.rlim_cur = 64 * 1024;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &tight), 0);
        const bool saved = big.save(file);
        // Limit and handler are restored right after the save, before any check can return early,
        // so later tests write without the cap.
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);

        QVERIFY(!saved);
        QVERIFY(!big.errorString().isEmpty());
        // The old file keeps its size and content, and no partial copy is left beside it.
        QCOMPARE(QFileInfo(file).size(), oldSize);
        const XlsReadBack back(file);
        QCOMPARE(back.text("A1"), QString("kept"));
        QCOMPARE(QDir(m_dir.path()).entryList({"full.xls*"}, QDir::Files), QStringList{"full.xls"});
    }

    // A full sheet of the export's size: 65 536 rows of 16 columns, mostly
    // distinct texts and numbers, fonts on every cell, fitted and saved in
    // well under 3 s. Over 7 MB, so the FAT needs DIFAT sectors.
    void fullSheetIsFastAndReadable() {
        // The texts exist before the export starts, as they do in a grid.
        std::vector<QString> texts;
        // Eight texts per row, one per odd column.
        texts.reserve(65536 * 8);
        for (int row = 1; row <= 65536; ++row)
            for (int col = 1; col <= 16; col += 2)
                texts.push_back(QStringLiteral("会员%1-%2").arg(row).arg(col));
        XlsWorkbook book;
        QVERIFY(XlsWorkbook::fits(65536, 16));
        for (int row = 1; row <= 65536; ++row) {
            for (int col = 1; col <= 16; ++col) {
                if (col % 2)
                    book.setText(row, col, texts[size_t((row - 1) * 8 + col / 2)]);
                else
                    book.setNumber(row, col, row * 100.0 + col + 0.25);
                book.setFont(row, col, garamond14);
            }
        }
        book.autoFitColumns();
        const QString file = path("full-sheet.xls");
        QVERIFY(book.save(file));
        // How fast is the benchmark's figure (exportGridToSpreadsheet 65000x16).
        QVERIFY(QFileInfo(file).size() > 109 * 128 * 512);

        // Reads back the corner cells and the first two columns of the first and last rows.
        const XlsReadBack back(file, {{"A1", "B1", "P1", "O65536", "P65536", "A65536"}, false, true});
        QVERIFY2(back.ok(), qPrintable(back.error()));
        QCOMPARE(back.log(), QString());
        QVERIFY2(back.structureFaults().isEmpty(), qPrintable(back.structureFaults().join(u'\n')));
        QCOMPARE(back.rowCount(), 65536);
        QCOMPARE(back.columnCount(), 16);
        QCOMPARE(back.text("A1"), QString("会员1-1"));
        QCOMPARE(back.number("B1"), 102.25);
        QCOMPARE(back.text("O65536"), QString("会员65536-15"));
        QCOMPARE(back.number("P65536"), 6553616.25);
        QCOMPARE(back.fontName("P65536"), QString("Garamond"));
        // Column O's texts are longer than column A's, since they end in column 15 rather than 1,
        // so the fit must make O wider.
        QVERIFY(back.columnWidth("O") > back.columnWidth("A"));
    }
};

// Builds main with a QCoreApplication, so the tests run without a GUI.
QTEST_GUILESS_MAIN(TstXlsWriter)
#include "tst_xlswriter.moc"
