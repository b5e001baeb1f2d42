#pragma once
// What a screen reader finds in a grid: a table of the rows and columns it
// shows, each cell named by its shown text, and a focus event that names
// the cell the current cell moves to.
#include "accessibility.h"
#include "platform/ui/gridcontrol.h"

#include <QTest>

#include <algorithm>

// Checks the grid's table against the grid itself, cell by cell over its
// first `rows` rows, then shows the grid's window, gives the grid the focus
// and moves its current cell a row down by the keyboard.
inline void checkGridReadable(GridControl& grid, AccessibleEvents& events, int rows = 40) {
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(&grid);
    QVERIFY(table);
    QCOMPARE(table->role(), QAccessible::Table);
    QAccessibleTableInterface* cells = table->tableInterface();
    QVERIFY(cells);
    const int columns = grid.columnCount();
    QCOMPARE(cells->rowCount(), grid.rowCount());
    QCOMPARE(cells->columnCount(), columns);
    QCOMPARE(table->childCount(), grid.rowCount() * columns);
    for (int r = 0; r < std::min(rows, grid.rowCount()); ++r) {
        for (int c = 0; c < columns; ++c) {
            QAccessibleInterface* cell = cells->cellAt(r, c);
            QVERIFY(cell);
            // A merged place answers as the merge, named by its top-left cell.
            const CellRange* merge = grid.mergeAt(r, c);
            const int top = merge ? merge->top : r;
            const int left = merge ? merge->left : c;
            QCOMPARE(cell->role(), QAccessible::Cell);
            QCOMPARE(cell->text(QAccessible::Name), grid.cellText(top, left));
            QAccessibleTableCellInterface* place = cell->tableCellInterface();
            QVERIFY(place);
            QCOMPARE(place->rowIndex(), top);
            QCOMPARE(place->columnIndex(), left);
            QCOMPARE(place->rowExtent(), grid.rowSpan(r, c));
            QCOMPARE(place->columnExtent(), grid.columnSpan(r, c));
            QCOMPARE(table->child(r * columns + c), cell);
            QCOMPARE(table->indexOfChild(cell), top * columns + left);
            QCOMPARE(cell->parent(), table);
        }
    }

    QWidget* window = grid.window();
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window));
    grid.setFocus();
    QTRY_VERIFY(grid.hasFocus());
    grid.setCurrentCell(0, 0);
    events.clear();
    QTest::keyClick(&grid, Qt::Key_Down);
    const int row = grid.currentRow();
    const int col = grid.currentColumn();
    QVERIFY(row > 0);
    const QList<AccessibleEvents::Event> told = events.of(QAccessible::Focus, &grid);
    QCOMPARE(told.size(), 1);
    QCOMPARE(told[0].child, table->indexOfChild(cells->cellAt(row, col)));
    QCOMPARE(told[0].name, grid.cellText(row, col));
}
