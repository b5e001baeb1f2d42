// The grid as assistive technology reads it: a table of its cells, their
// places and merges, the selection, and the events that tell of changes.
#include "accessibility.h"
#include "accessiblegrid.h"
#include "platform/ui/gridcontrol.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace {

// Three members under a header row, a numeric and a money column among them.
void fillMembers(GridControl& g) {
    g.setColumnCount(4);
    g.setColumnKind(2, ColumnKind::Numeric);
    g.setColumnKind(3, ColumnKind::Money);
    g.setRowCount(4);
    g.setHeaderStyle({0, 0, 0, 3});
    const QStringList headers{"卡号", "姓名", "积分", "可用金额"};
    for (int c = 0; c < 4; ++c)
        g.setCellText(0, c, headers[c]);
    for (int r = 1; r < 4; ++r) {
        g.setCellText(r, 0, QStringLiteral("A%1").arg(1000 + r));
        g.setCellText(r, 1, QStringLiteral("会员%1").arg(r));
        g.setCellNumber(r, 2, r * 10);
        g.setCellNumber(r, 3, r + 0.5);
    }
}

// Rows of "name<key>", counting the rows read.
class CountedRows final : public GridRowSource {
public:
    void readRows(const std::vector<std::pair<int, qint64>>& rows, int columns, GridCell* cells) override {
        for (const auto& row : rows) {
            cells[0].text = QStringLiteral("name%1").arg(row.second);
            cells += columns;
        }
        read += int(rows.size());
    }
    int read = 0;
};

QAccessibleInterface* tableOf(GridControl& g) {
    return QAccessible::queryAccessibleInterface(&g);
}

QAccessibleTableCellInterface* placeOf(QAccessibleInterface* cell) {
    return cell ? cell->tableCellInterface() : nullptr;
}

// Shows the window and gives the grid the focus.
bool focusGrid(GridControl& g) {
    g.window()->show();
    if (!QTest::qWaitForWindowActive(g.window()))
        return false;
    g.setFocus();
    return QTest::qWaitFor([&g] { return g.hasFocus(); });
}

using GridChange = std::function<void(GridControl&)>;

} // namespace

Q_DECLARE_METATYPE(GridChange)

class TestGridAccessible : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Rows, columns and cells as shown, each cell one interface kept for
    // its place; the table speaks for the widget under its parent.
    void tableOfTheShownCells() {
        AccessibleEvents events;
        QWidget window;
        auto* g = new GridControl(&window);
        (new QVBoxLayout(&window))->addWidget(g);
        fillMembers(*g);
        g->setAccessibleName(QStringLiteral("会员数据"));
        g->setAccessibleDescription(QStringLiteral("每行一名会员"));
        checkGridReadable(*g, events);
        if (QTest::currentTestFailed())
            return;

        QAccessibleInterface* table = tableOf(*g);
        QCOMPARE(table->text(QAccessible::Name), QStringLiteral("会员数据"));
        QCOMPARE(table->text(QAccessible::Description), QStringLiteral("每行一名会员"));
        QCOMPARE(table->parent(), QAccessible::queryAccessibleInterface(&window));
        QAccessibleTableInterface* cells = table->tableInterface();
        QCOMPARE(cells->cellAt(2, 3)->text(QAccessible::Name), QStringLiteral("2.50"));
        QCOMPARE(cells->cellAt(2, 2)->text(QAccessible::Name), QStringLiteral("20"));
        QCOMPARE(cells->cellAt(0, 1)->text(QAccessible::Name), QStringLiteral("姓名"));
        QVERIFY(!cells->cellAt(4, 0));
        QVERIFY(!cells->cellAt(0, 4));
        QVERIFY(!table->child(-1));
        QVERIFY(!table->child(16));

        QAccessibleInterface* cell = cells->cellAt(1, 1);
        QCOMPARE(cells->cellAt(1, 1), cell);
        QCOMPARE(table->child(5), cell);
        QCOMPARE(placeOf(cell)->table(), table);
        const QRect shown = g->visualRect(g->model()->index(1, 1));
        QCOMPARE(cell->rect(), QRect(g->viewport()->mapToGlobal(shown.topLeft()), shown.size()));
        QCOMPARE(table->childAt(cell->rect().center().x(), cell->rect().center().y()), cell);
        const QAccessible::State state = cell->state();
        QVERIFY(state.selectable && state.focusable && !state.invisible);

        // The cells go with the grid.
        const QAccessible::Id id = QAccessible::uniqueId(cell);
        delete g;
        QVERIFY(!QAccessible::accessibleInterface(id));
    }

    // Every place a merge covers answers as the merge, which tells its extent.
    void mergedCellAnswersForItsPlaces() {
        AccessibleEvents events;
        GridControl g;
        fillMembers(g);
        g.setRowCount(5);
        g.merge({1, 1, 2, 2});
        checkGridReadable(g, events);
        if (QTest::currentTestFailed())
            return;

        QAccessibleInterface* table = tableOf(g);
        QAccessibleInterface* merged = table->tableInterface()->cellAt(2, 2);
        QCOMPARE(merged, table->tableInterface()->cellAt(1, 1));
        QCOMPARE(placeOf(merged)->rowExtent(), 2);
        QCOMPARE(placeOf(merged)->columnExtent(), 2);
        QCOMPARE(merged->text(QAccessible::Name), QStringLiteral("会员1"));
        QCOMPARE(table->child(2 * 4 + 1), merged);
        QCOMPARE(table->indexOfChild(merged), 1 * 4 + 1);
        QCOMPARE(placeOf(table->tableInterface()->cellAt(3, 1))->rowExtent(), 1);

        // Onto the merge from above: the focus names the merge by its index.
        g.setCurrentCell(0, 2);
        events.clear();
        QTest::keyClick(&g, Qt::Key_Down);
        QCOMPARE(g.currentIndex(), g.model()->index(1, 1));
        const QList<AccessibleEvents::Event> focus = events.of(QAccessible::Focus, &g);
        QCOMPARE(focus.size(), 1);
        QCOMPARE(focus[0].child, 1 * 4 + 1);
        QCOMPARE(focus[0].name, QStringLiteral("会员1"));
        // Its two rows are selected; the merge is one selected cell of five.
        QCOMPARE(table->tableInterface()->selectedRows(), QList<int>({1, 2}));
        const QList<QAccessibleInterface*> selected = table->tableInterface()->selectedCells();
        QCOMPARE(selected.size(), 5);
        QCOMPARE(table->tableInterface()->selectedCellCount(), 5);
        QCOMPARE(selected.count(merged), 1);
        QVERIFY(placeOf(merged)->isSelected());
    }

    // The current cell is told when the grid has the focus, and only then.
    void currentCellIsToldWithTheFocus() {
        AccessibleEvents events;
        GridControl g;
        fillMembers(g);
        QAccessibleInterface* table = tableOf(g);
        g.setCurrentCell(2, 1);
        QVERIFY(events.of(QAccessible::Focus, &g).isEmpty());
        QVERIFY(table->tableInterface()->cellAt(2, 1)->state().focused);

        QVERIFY(focusGrid(g));
        events.clear();
        QTest::keyClick(&g, Qt::Key_Right);
        QList<AccessibleEvents::Event> focus = events.of(QAccessible::Focus, &g);
        QCOMPARE(focus.size(), 1);
        QCOMPARE(focus[0].child, 2 * 4 + 2);
        QCOMPARE(focus[0].name, QStringLiteral("20"));
        QCOMPARE(table->focusChild(), table->tableInterface()->cellAt(2, 2));
        QVERIFY(!table->tableInterface()->cellAt(2, 1)->state().focused);

        events.clear();
        g.setCurrentCell(3, 3);
        focus = events.of(QAccessible::Focus, &g);
        QCOMPARE(focus.size(), 1);
        QCOMPARE(focus[0].child, 3 * 4 + 3);
        QCOMPARE(focus[0].name, QStringLiteral("3.50"));
    }

    // The rows selected, the events as the selection moves, and selecting
    // through the table as the selection mode lets a person.
    void selectionIsToldAndMadeThroughTheTable() {
        AccessibleEvents events;
        GridControl g;
        fillMembers(g);
        QAccessibleInterface* table = tableOf(g);
        QAccessibleTableInterface* cells = table->tableInterface();
        g.setCurrentCell(1, 2);
        QCOMPARE(cells->selectedRows(), QList<int>({1}));
        QVERIFY(cells->isRowSelected(1));
        QVERIFY(cells->cellAt(1, 0)->state().selected);
        QVERIFY(!cells->cellAt(2, 0)->state().selected);

        events.clear();
        QVERIFY(focusGrid(g));
        QTest::keyClick(&g, Qt::Key_Down);
        const QList<AccessibleEvents::Event> added = events.of(QAccessible::SelectionAdd, &g);
        const QList<AccessibleEvents::Event> removed = events.of(QAccessible::SelectionRemove, &g);
        QCOMPARE(added.size(), 1);
        QCOMPARE(added[0].child, 2 * 4);
        QCOMPARE(added[0].name, QStringLiteral("A1002"));
        QCOMPARE(removed.size(), 1);
        QCOMPARE(removed[0].child, 1 * 4);
        QCOMPARE(cells->selectedRows(), QList<int>({2}));
        QCOMPARE(cells->selectedCellCount(), 4);
        QVERIFY(cells->selectedColumns().isEmpty());

        // One row at a time: selecting another moves it, the last stays.
        QVERIFY(cells->selectRow(3));
        QCOMPARE(cells->selectedRows(), QList<int>({3}));
        QVERIFY(!cells->unselectRow(3));
        QVERIFY(!cells->selectColumn(1)); // whole rows only
        QVERIFY(!cells->selectRow(4));

        g.setSelectionMode(QAbstractItemView::MultiSelection);
        QVERIFY(cells->selectRow(1));
        QCOMPARE(cells->selectedRows(), QList<int>({3, 1}));
        QVERIFY(cells->unselectRow(3));
        QCOMPARE(cells->selectedRows(), QList<int>({1}));
        QVERIFY(cells->cellAt(1, 3)->state().multiSelectable);
    }

    // A change of shape is told, and the cells made before it go; a cell
    // of a grid otherwise unchanged stays the one handed out.
    void shapeChangesLetTheCellsGo_data() {
        QTest::addColumn<GridChange>("change");
        QTest::addColumn<int>("told"); // the model change type, -1 for none
        QTest::addColumn<bool>("kept");
        QTest::addColumn<QString>("name"); // of cell (1, 0) after the change
        QTest::newRow("row inserted")
            << GridChange([](GridControl& g) { g.insertRow(1); })
            << int(QAccessibleTableModelChangeEvent::RowsInserted) << false << QString();
        QTest::newRow("row appended")
            << GridChange([](GridControl& g) { g.appendRow(); })
            << int(QAccessibleTableModelChangeEvent::RowsInserted) << false << QStringLiteral("A1001");
        QTest::newRow("rows cut") << GridChange([](GridControl& g) { g.setRowCount(2); })
                                  << int(QAccessibleTableModelChangeEvent::RowsRemoved) << false
                                  << QStringLiteral("A1001");
        QTest::newRow("keyed rows") << GridChange([](GridControl& g) {
            g.insertKeyedRows(1, RowKeys{7, 8}, std::make_shared<CountedRows>());
        }) << int(QAccessibleTableModelChangeEvent::RowsInserted)
                                    << false << QStringLiteral("name7");
        QTest::newRow("cleared") << GridChange([](GridControl& g) { g.clear(); })
                                 << int(QAccessibleTableModelChangeEvent::ModelReset) << false << QString();
        QTest::newRow("refilled") << GridChange([](GridControl& g) {
            GridUpdate update(&g);
            g.setCellText(1, 0, QStringLiteral("B2001"));
        }) << int(QAccessibleTableModelChangeEvent::ModelReset)
                                  << false << QStringLiteral("B2001");
        QTest::newRow("text written")
            << GridChange([](GridControl& g) { g.setCellText(1, 0, QStringLiteral("C3001")); }) << -1 << true
            << QStringLiteral("C3001");
    }
    void shapeChangesLetTheCellsGo() {
        QFETCH(GridChange, change);
        QFETCH(int, told);
        QFETCH(bool, kept);
        QFETCH(QString, name);
        AccessibleEvents events;
        GridControl g;
        fillMembers(g);
        QAccessibleInterface* table = tableOf(g);
        QAccessibleInterface* before = table->tableInterface()->cellAt(1, 0);
        const QAccessible::Id id = QAccessible::uniqueId(before);
        events.clear();
        change(g);

        QList<int> changes;
        for (const AccessibleEvents::Event& e : events.of(QAccessible::TableModelChanged, &g))
            changes << e.change;
        QCOMPARE(changes, told < 0 ? QList<int>() : QList<int>({told}));
        QCOMPARE(QAccessible::accessibleInterface(id) != nullptr, kept);
        QAccessibleInterface* after = table->tableInterface()->cellAt(1, 0);
        QVERIFY(after);
        QCOMPARE(QAccessible::uniqueId(after) == id, kept); // by id: a new one may take the old address
        QCOMPARE(after->text(QAccessible::Name), name);
        QCOMPARE(table->tableInterface()->rowCount(), g.rowCount());
    }

    // A million keyed rows: their count at once, and a cell in the middle
    // read with its block of rows alone.
    void millionKeyedRowsAreReadOnlyWhereAsked() {
        AccessibleEvents events;
        GridControl g;
        g.setColumnCount(3);
        g.setRowCount(1);
        g.setCellText(0, 0, QStringLiteral("姓名"));
        auto source = std::make_shared<CountedRows>();
        RowKeys keys(1'000'000);
        for (size_t i = 0; i < keys.size(); ++i)
            keys[i] = qint64(i) + 1;
        g.insertKeyedRows(1, std::move(keys), source);
        QAccessibleInterface* table = tableOf(g);
        QAccessibleTableInterface* cells = table->tableInterface();
        QCOMPARE(cells->rowCount(), 1'000'001);
        QCOMPARE(table->childCount(), 3'000'003);
        QCOMPARE(source->read, 0);

        QAccessibleInterface* middle = cells->cellAt(500'000, 0);
        QCOMPARE(middle->text(QAccessible::Name), QStringLiteral("name500000"));
        const int read = source->read;
        QVERIFY(read > 0 && read <= 128);
        QCOMPARE(table->child(500'000 * 3), middle);
        QCOMPARE(table->indexOfChild(middle), 500'000 * 3);

        // Shown and moved to: the rows drawn and the cell told, a few blocks in all.
        QVERIFY(focusGrid(g));
        events.clear();
        g.setCurrentCell(500'000, 0);
        const QList<AccessibleEvents::Event> focus = events.of(QAccessible::Focus, &g);
        QCOMPARE(focus.size(), 1);
        QCOMPARE(focus[0].name, QStringLiteral("name500000"));
        QCOMPARE(cells->selectedCells().size(), 3);
        QCOMPARE(cells->selectedRows(), QList<int>({500'000}));
        QVERIFY(source->read <= 4 * 128);
    }
};

QTEST_MAIN(TestGridAccessible)
#include "tst_gridaccessible.moc"
