// Spreadsheet export of grids and lists, read back through an independent reader.
#include "backofficefixture.h"
#include "failingsync.h"
#include "form.h"
#include "platform/ui/spreadsheetexport.h"
#include "platform/xlswriter.h"
#include "ui_backofficewindow.h"
#include "xlsreadback.h"

#include <QFile>
#include <QStandardItemModel>
#include <QTest>

#include <optional>

namespace {

// Labels shared by the grid tests: the proposed file name, the prefix of the saved message, and
// the title of the refusal and failure boxes. The prefix ends in \r\n, but the recorded message
// shows \n.
const SpreadsheetExportUse ledgerUse{"进货信息资料", "进货详细资料成功保存到：\r\n", "导出进货信息"};

// Starts from officeMember() and replaces only the fields the export checks: uses go into count
// and money into balance.
TestMember member(const QString& card, const QString& name, double points, double uses, double money) {
    TestMember m = officeMember();
    m.card = card;
    m.name = name;
    m.points = points;
    m.count = uses;
    m.balance = money;
    return m;
}

// Every written cell, headings and totals included, must be Garamond 14 and not bold.
void verifyGaramond(const XlsReadBack& back, const QStringList& cells) {
    for (const QString& cell : cells) {
        QCOMPARE(back.fontName(cell), QStringLiteral("Garamond"));
        QCOMPARE(back.fontSize(cell), 14.0);
        QCOMPARE(back.bold(cell), false);
    }
}

// Builds cell names row by row from A1 up to the given size; allCells(4, 16) gives 64 names ending
// in P4.
QStringList allCells(int rows, int columns) {
    QStringList cells;
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= columns; ++c)
            cells << excelColumnName(c) + QString::number(r);
    return cells;
}

} // namespace

// m_dir is a single temporary folder shared by every test in this object. Tests use different file
// names, except that two rows of failedWriteIsReported both write synced.xls.
class TestSpreadsheetExport : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path(const QString& name) const { return m_dir.filePath(name); }

private Q_SLOTS:
    // The sheet holds the heading, two members and the totals row, which makes 4 rows by 16
    // columns.
    void memberPageAfterFullLoad() {
        BackOfficeFixture f;
        QVERIFY(f.addMember(member("A1001", "张三", 120, 3, 12.5)));
        QVERIFY(f.addMember(member("00123", "李四", 30, 0, 7.25)));
        BackOfficeWindow* w = f.openBackOffice();
        f.dialogs.nextPath = path("members.xls");
        form(w)->按钮导出->click();

        QCOMPARE(f.dialogs.shown, 1);
        QCOMPARE(f.dialogs.lastProposed, QStringLiteral("统计会员详细信息.xls"));
        QCOMPARE(f.dialogs.lastFilter, QStringLiteral("*.xls|*.xls|*.*|*.*"));
        // The message is the prefix followed by \n and the full chosen path.
        QCOMPARE(f.boxes.texts(), QStringList{"会员信息成功保存到：\n" + path("members.xls")});
        QCOMPARE(f.boxes.lastTitle(), QStringLiteral("数据保存"));
        QCOMPARE(f.boxes.boxes().last().icon, MsgIcon::Information);

        const XlsReadBack back(path("members.xls"));
        QVERIFY2(back.ok(), qPrintable(back.error()));
        QCOMPARE(back.log(), QString());
        QCOMPARE(back.rowCount(), 4);
        QCOMPARE(back.columnCount(), 16);
        QCOMPARE(back.text("A1"), QStringLiteral("编号"));
        QCOMPARE(back.text("P1"), QStringLiteral("备注"));
        QCOMPARE(back.type("A2"), QStringLiteral("number"));
        // Column A is a running number written as a number cell, starting at 1.
        QCOMPARE(back.number("A2"), 1.0);
        QCOMPARE(back.type("C3"), QStringLiteral("text")); // a card number that looks like a number
        QCOMPARE(back.text("C3"), QStringLiteral("00123"));
        QCOMPARE(back.number("I2"), 12.5);
        QCOMPARE(back.text("K2"), QStringLiteral("无限期使用"));
        QCOMPARE(back.text("A4"), QStringLiteral("合计："));
        QCOMPARE(back.type("G4"), QStringLiteral("number"));
        QCOMPARE(back.number("G4"), 150.0);
        QCOMPARE(back.number("H4"), 3.0);
        QCOMPARE(back.number("I4"), 19.75);
        verifyGaramond(back, allCells(4, 16));
        QVERIFY(back.columnWidth("N") > back.columnWidth("E")); // fitted: the address is wider than the sex
    }

    // Exporting again to the same path overwrites the file without asking first. A search result
    // is exported without a totals row, so it holds the heading and one member.
    void memberSearchHasNoTotalsRowAndReplacesTheFile() {
        BackOfficeFixture f;
        QVERIFY(f.addMember(member("A1001", "张三", 120, 3, 12.5)));
        QVERIFY(f.addMember(member("B2002", "李四", 30, 0, 7.25)));
        BackOfficeWindow* w = f.openBackOffice();
        f.dialogs.nextPath = path("replaced.xls");
        form(w)->按钮导出->click();
        QCOMPARE(XlsReadBack(path("replaced.xls")).rowCount(), 4);

        // B2002 is a card number, so search index 0 is used here to search by card.
        form(w)->组合框查询->setCurrentIndex(0);
        form(w)->编辑框查询内容->setText("B2002");
        form(w)->按钮查询会员信息->click();
        f.boxes.clear();
        form(w)->按钮导出->click();
        QCOMPARE(f.boxes.texts(),
                 QStringList{"会员信息成功保存到：\n" + path("replaced.xls")}); // no question first
        const XlsReadBack back(path("replaced.xls"));
        QVERIFY2(back.ok(), qPrintable(back.error()));
        QCOMPARE(back.rowCount(), 2);
        QCOMPARE(back.text("C2"), QStringLiteral("B2002"));
        // The row numbers start again at 1 for the filtered rows.
        QCOMPARE(back.number("A2"), 1.0);
    }

    // With nextPath cleared the dialog gives no path. The export then shows no box and leaves the
    // folder listing unchanged.
    void cancelledDialogWritesNothing() {
        BackOfficeFixture f;
        BackOfficeWindow* w = f.openBackOffice();
        f.dialogs.nextPath.clear();
        const QStringList before = QDir(m_dir.path()).entryList(QDir::Files);
        form(w)->按钮导出->click();
        QCOMPARE(f.dialogs.shown, 1);
        QVERIFY(f.boxes.texts().isEmpty());
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), before);
    }

    // A text starting with = is written as text even in a numeric column. Only a numeric column
    // holding a number gives a number cell, and empty text gives a blank cell.
    void valuesKeepTheirType_data() {
        QTest::addColumn<ColumnKind>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("type");
        QTest::newRow("formula-like text") << ColumnKind::Text << "=1+2"
                                           << "text";
        QTest::newRow("formula-like in a numeric column") << ColumnKind::Numeric << "=SUM(A1:A2)"
                                                          << "text";
        QTest::newRow("leading zeros") << ColumnKind::Text << "007"
                                       << "text";
        QTest::newRow("number in a numeric column") << ColumnKind::Numeric << "30.5"
                                                    << "number";
        QTest::newRow("empty") << ColumnKind::Text << ""
                               << "blank";
    }
    void valuesKeepTheirType() {
        QFETCH(ColumnKind, kind);
        QFETCH(QString, text);
        QFETCH(QString, type);
        GridControl g;
        g.setColumnCount(1);
        g.setRowCount(1);
        g.setColumnKind(0, kind);
        g.setCellText(0, 0, text);
        MessageRecorder boxes;
        FakeFileDialogs dialogs;
        dialogs.nextPath = path("value.xls");
        // The export is not handed the recorder or the dialogs; they only have to exist while it
        // runs, as the checks on them afterwards show.
        exportGridToSpreadsheet(g, ledgerUse);
        const XlsReadBack back(path("value.xls"));
        QVERIFY2(back.ok(), qPrintable(back.error()));
        QCOMPARE(back.type("A1"), type);
        // Only text and number cells have a value to compare; a blank cell is checked by its type
        // alone.
        if (type == "text")
            QCOMPARE(back.text("A1"), text);
        else if (type == "number")
            QCOMPARE(back.number("A1"), text.toDouble());
        verifyGaramond(back, {"A1"});
    }

    // Covers the letter changes at 26/27 and 52/53, and 256, which is IV and the widest sheet that
    // tooLargeIsRefusedBeforeTheDialog lets through.
    void columnLetters_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("cell");
        for (const auto& [n, name] : std::initializer_list<std::pair<int, const char*>>{
                 {1, "A1"}, {16, "P1"}, {26, "Z1"}, {27, "AA1"}, {52, "AZ1"}, {53, "BA1"}, {256, "IV1"}})
            QTest::newRow(name) << n << QString(name);
    }
    // Column 260 ("IZ") lies beyond the format's 256 columns; such a grid is refused.
    void columnLetters() {
        QFETCH(int, column);
        QFETCH(QString, cell);
        // The static means the 256-column sheet is written only once, on the first data row, and
        // every later row reads the same file. The lambda captures this so that it can call
        // path().
        static const QString file = [this] {
            GridControl g;
            g.setColumnCount(256);
            g.setRowCount(1);
            for (int c = 0; c < 256; ++c)
                g.setCellText(0, c, QStringLiteral("第%1列").arg(c + 1));
            MessageRecorder boxes;
            FakeFileDialogs dialogs;
            dialogs.nextPath = path("wide.xls");
            exportGridToSpreadsheet(g, ledgerUse);
            return dialogs.nextPath;
        }();
        const XlsReadBack back(file, {{cell}});
        QVERIFY2(back.ok(), qPrintable(back.error()));
        // Each cell holds 第N列, where N is its 1-based column, so the content shows whether the
        // letters map to the right column.
        QCOMPARE(back.text(cell), QStringLiteral("第%1列").arg(column));
    }

    // Each row is one past a limit: 65537 rows, or 257 columns.
    void tooLargeIsRefusedBeforeTheDialog_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("columns");
        QTest::newRow("rows") << 65537 << 1;
        QTest::newRow("columns") << 1 << 257;
    }
    void tooLargeIsRefusedBeforeTheDialog() {
        QFETCH(int, rows);
        QFETCH(int, columns);
        GridControl g;
        g.setColumnCount(columns);
        g.setRowCount(rows);
        MessageRecorder boxes;
        FakeFileDialogs dialogs;
        dialogs.nextPath = path("large.xls");
        exportGridToSpreadsheet(g, ledgerUse);
        // The size check comes before the dialog, so no file is written and the single box carries
        // the third label as its title.
        QCOMPARE(dialogs.shown, 0);
        QCOMPARE(boxes.texts(), QStringList{"数据量超过Excel文件上限，无法导出"});
        QCOMPARE(boxes.lastTitle(), QStringLiteral("导出进货信息"));
        QVERIFY(!QFile::exists(path("large.xls")));
    }

    void largestSheetFits() {
        GridControl g;
        g.setColumnCount(2);
        g.setRowCount(65536);
        // Row index 65535 is the 65536th row, so its second column is cell B65536.
        g.setCellText(65535, 1, "末行");
        MessageRecorder boxes;
        FakeFileDialogs dialogs;
        dialogs.nextPath = path("largest.xls");
        exportGridToSpreadsheet(g, ledgerUse);
        QCOMPARE(boxes.texts(), QStringList{"进货详细资料成功保存到：\n" + path("largest.xls")});
        const XlsReadBack back(path("largest.xls"), {{"B65536"}});
        QVERIFY2(back.ok(), qPrintable(back.error()));
        QCOMPARE(back.text("B65536"), QStringLiteral("末行"));
    }

    // Told saved only once it is on disk: a sync that fails, the file's or
    // its folder's after the rename, fails the export as a failed write does.
    void failedWriteIsReported_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("failedSync"); // "file" (every sync), "folder" (the folder's only)
        // The first two rows fail at the write itself: one targets a folder that does not exist,
        // the other targets the temporary folder itself.
        QTest::newRow("missing folder") << path("no such folder/x.xls") << "";
        QTest::newRow("a folder") << m_dir.path() << "";
        QTest::newRow("the file's sync") << path("synced.xls") << "file";
        QTest::newRow("the folder's sync") << path("synced.xls") << "folder";
    }
    void failedWriteIsReported() {
        QFETCH(QString, target);
        QFETCH(QString, failedSync);
        const QByteArray older("an older sheet");
        // For the sync rows an older file is placed at the target first, to see whether it
        // survives the failure.
        if (!failedSync.isEmpty()) {
            QFile file(target);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(older) == older.size());
        }
        GridControl g;
        g.setColumnCount(1);
        g.setRowCount(1);
        g.setCellText(0, 0, "x");
        MessageRecorder boxes;
        FakeFileDialogs dialogs;
        dialogs.nextPath = target;
        {
            // FailingSync only acts inside this block. Built with no argument it fails every sync;
            // built with isFolderSync it fails only the folder's.
            std::optional<FailingSync> failing;
            if (failedSync == QStringLiteral("file"))
                failing.emplace();
            else if (failedSync == QStringLiteral("folder"))
                failing.emplace(isFolderSync);
            exportGridToSpreadsheet(g, ledgerUse);
            if (failing)
                QCOMPARE(failing->calls, failedSync == QStringLiteral("folder") ? 2 : 1);
        }
        QCOMPARE(boxes.texts(), QStringList{"文件保存失败！请检查保存路径及磁盘空间"});
        QCOMPARE(boxes.lastTitle(), QStringLiteral("导出进货信息"));
        // A failed write still leaves the temporary folder in place.
        QVERIFY(QFileInfo(m_dir.path()).isDir());
        if (failedSync.isEmpty())
            return;
        // No temporary file stays; one whose sync failed never took the name.
        QCOMPARE(QDir(m_dir.path()).entryList({"synced.xls*"}, QDir::Files), QStringList{"synced.xls"});
        // After a failed file sync the older content is still at the target. After a failed folder
        // sync the rename has already happened, so the content is not compared.
        if (failedSync == QStringLiteral("file")) {
            QFile file(target);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), older);
        }
    }

    // A list is exported from its items only. The header labels give no heading row, which leaves
    // 3 rows by 2 columns.
    void listHasNoHeadingRow() {
        QStandardItemModel list(3, 2);
        list.setHorizontalHeaderLabels({"姓名", "联系方式"});
        const QStringList names{"张三", "李四", "王五"};
        // The phone number, the empty text and the = text cover the text, blank and no-formula
        // cases for a list.
        const QStringList phones{"13800138000", "", "=1"};
        for (int r = 0; r < 3; ++r) {
            list.setItem(r, 0, new QStandardItem(names[r]));
            list.setItem(r, 1, new QStandardItem(phones[r]));
        }
        MessageRecorder boxes;
        FakeFileDialogs dialogs;
        dialogs.nextPath = path("contacts.xls");
        exportListToSpreadsheet(list, {"会员联系信息", "会员信息成功保存到：\r\n", "导出会员信息"});
        QCOMPARE(dialogs.lastProposed, QStringLiteral("会员联系信息.xls"));
        QCOMPARE(dialogs.lastFilter, QStringLiteral("*.xls|*.xls|*.*|*.*"));
        QCOMPARE(boxes.texts(), QStringList{"会员信息成功保存到：\n" + path("contacts.xls")});
        const XlsReadBack back(path("contacts.xls"));
        QVERIFY2(back.ok(), qPrintable(back.error()));
        QCOMPARE(back.rowCount(), 3);
        QCOMPARE(back.columnCount(), 2);
        QCOMPARE(back.text("A1"), QStringLiteral("张三"));
        QCOMPARE(back.type("B1"), QStringLiteral("text")); // a phone stays text
        QCOMPARE(back.text("B1"), QStringLiteral("13800138000"));
        QCOMPARE(back.type("B2"), QStringLiteral("blank"));
        QCOMPARE(back.text("B3"), QStringLiteral("=1"));
        verifyGaramond(back, allCells(3, 2));
    }

    // A model with columns but no rows still writes a file with zero rows and reports success in
    // exactly one box.
    void emptyListSavesAnEmptySheet() {
        QStandardItemModel list(0, 2);
        MessageRecorder boxes;
        FakeFileDialogs dialogs;
        dialogs.nextPath = path("nobody.xls");
        exportListToSpreadsheet(list, {"会员联系信息", "会员信息成功保存到：\r\n", "导出会员信息"});
        QCOMPARE(boxes.count(), 1);
        const XlsReadBack back(path("nobody.xls"));
        QVERIFY2(back.ok(), qPrintable(back.error()));
        QCOMPARE(back.rowCount(), 0);
    }
};

QTEST_MAIN(TestSpreadsheetExport)
#include "tst_spreadsheetexport.moc"
