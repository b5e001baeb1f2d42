/*
 * Drives the application's main window member list through Qt Test: how it loads, type-ahead, the
 * quick search in its three modes, the card-type filter, the right-click transaction menu and
 * Enter in the search box. Before each test function or data row, init builds a fresh program
 * directory, message-box recorder and application, and cleanup tears them down in reverse. Tests
 * write rows straight through desk().connection(), reload with loadMemberList, and work the named
 * controls found by control<T>. They check the list through memberListText and cards, the message
 * boxes through m_boxes, and opened dialogs through ShownDialogs.
 */
#include "app/application.h"
#include "app/mainwindow.h"
#include "frontdeskprobe.h"
#include "members/addmemberwindow.h"
#include "messagerecorder.h"
#include "programdir.h"

#include "uidriver.h"

#include "platform/database.h"

#include <QContextMenuEvent>
#include <QDialog>
#include <QHeaderView>
#include <QMenu>
#include <QPointer>
#include <QStyleHints>
#include <QTest>
#include <QTimer>

namespace {

// Notes every dialog that shows and closes it again, as an operator who
// only wants to see what opens.
class ShownDialogs : public QObject {
public:
    // The filter goes on qApp, so events for every object pass through it; the destructor removes
    // it, so a stack instance stops watching when its scope ends.
    ShownDialogs() { qApp->installEventFilter(this); }
    ~ShownDialogs() override { qApp->removeEventFilter(this); }
    // Class names of the dialogs seen, in the order their Show events arrived.
    QStringList names;
    // Optional hook, run while the dialog is still up, before its queued reject; tests use it to
    // act on or inspect the window at that moment.
    std::function<void(QDialog*)> onShow;

protected:
    // Only Show events on top-level QDialogs count. The reject is queued with the dialog as
    // context, so it runs once control is back in an event loop (an exec'd dialog's own loop
    // included). It is dropped if the dialog is gone by then. Returning false lets the Show event
    // through unchanged.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            if (auto* dialog = qobject_cast<QDialog*>(watched); dialog && dialog->isWindow()) {
                names << QString::fromLatin1(dialog->metaObject()->className());
                if (onShow)
                    onShow(dialog);
                QTimer::singleShot(0, dialog, &QDialog::reject);
            }
        }
        return false;
    }
};

// One fixture row as UTF-8 C strings, converted with fromUtf8 in addMembers; the fields fill 姓名,
// 助记码, 卡类型, 卡号, 联系方式 in that order.
struct Member {
    const char* name;
    const char* mnemonic;
    const char* type;
    const char* card;
    const char* phone;
};

// Stored deliberately out of card order: the list keeps the stored order.
const Member kMembers[] = {
    {"张三", "zs", "积分卡", "1003", "13800000001"}, {"王小明", "wxm", "消费卡", "1001", "13900000002"},
    {"赵六", "zl", "次数卡", "1002", "13800000003"}, {"Tom张", "Tomz", "积分卡", "10%5", "021-5550004"},
    {"李四", "ls", "消费卡", "1_05", "13700000005"},
};

// Reads column 1, the card number, for every row the view's model holds right now. The result
// therefore follows whatever search or filter is showing, not the whole table.
QStringList cards(const MainWindow& main) {
    QStringList out;
    const int rows =
        control<QTableView>(&main, QStringLiteral("超级列表框载入会员数据"))->model()->rowCount();
    for (int r = 0; r < rows; ++r)
        out << main.memberListText(r, 1);
    return out;
}

} // namespace

// QtTest runs init before and cleanup after each test function and each data row, so no test sees
// another's members, list state or recorded boxes.
class TestMemberList : public QObject {
    Q_OBJECT

    std::unique_ptr<TestProgramDir> m_dir;
    // Records message boxes; tests assert on texts(), lastTitle() and count() instead of letting
    // boxes block.
    std::unique_ptr<MessageRecorder> m_boxes;
    std::unique_ptr<Application> m_app;
    // A QPointer, so the pointer turns null rather than dangling once m_app's reset destroys the
    // window.
    QPointer<MainWindow> m_main; // the application's

    // Inserts the five fixture rows in array order with bound parameters. A failed insert makes
    // QVERIFY return from this helper only. The caller goes on, so list checks then fail visibly.
    void addMembers() {
        auto db = m_main->desk().connection();
        for (const Member& m : kMembers)
            QVERIFY(db->execute(
                QStringLiteral("insert into huiyuanxinxi (姓名, 助记码, 卡类型, 卡号, 联系方式) "
                               "values (?, ?, ?, ?, ?)"),
                {QString::fromUtf8(m.name), QString::fromUtf8(m.mnemonic), QString::fromUtf8(m.type),
                 QString::fromUtf8(m.card), QString::fromUtf8(m.phone)}));
        // Rows written directly are only expected in the list after this reload; cardTypeFilter
        // calls addMembers on top of an existing member and relies on it.
        m_main->loadMemberList();
    }
    HintLineEdit* searchBox() const {
        return control<HintLineEdit>(m_main, QStringLiteral("编辑框查询会员"));
    }
    // Mode indexes follow searchModes_data: 0 card number, 1 mnemonic, 2 phone. The mode is set
    // first because setting the text is what runs the search, while changingTheModeDoesNotSearch
    // shows a mode change alone does not.
    void search(int mode, const QString& text) {
        control<QComboBox>(m_main, QStringLiteral("组合框查询方式"))->setCurrentIndex(mode);
        searchBox()->setText(text);
    }
    // A synthetic context-menu event at local (10, 10), with the matching global position.
    // sendEvent delivers it synchronously, so any menu or message box is already up on return.
    void rightClickList() {
        QWidget* viewport = control<QTableView>(m_main, QStringLiteral("超级列表框载入会员数据"))->viewport();
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10),
                                viewport->mapToGlobal(QPoint(10, 10)));
        QApplication::sendEvent(viewport, &event);
    }
    // Looked up by object name among the main window's children each time, not cached.
    QMenu* memberMenu() const { return m_main->findChild<QMenu*>(QStringLiteral("列表1")); }
    // Triggers every action whose text matches exactly; a text with no match does nothing.
    // Triggering does not need the menu shown.
    void chooseMenuItem(const QString& text) {
        for (QAction* action : memberMenu()->actions())
            if (action->text() == text)
                action->trigger();
    }

private Q_SLOTS:
    // Recorder before application, so it is there for any box the application shows, bring-up
    // included.
    void init() {
        m_dir = std::make_unique<TestProgramDir>();
        QVERIFY(m_dir->isValid());
        m_boxes = std::make_unique<MessageRecorder>();
        m_app = std::make_unique<Application>();
        m_main = &m_app->window();
        QVERIFY(m_app->bringUpFrontDesk());
    }
    // The statement failure is reset first whatever way the test ended, since a failing QCOMPARE
    // returns early. Then objects go in reverse order of creation.
    void cleanup() {
        failNthStatement(0);
        m_app.reset();
        m_boxes.reset();
        m_dir.reset();
    }

    void listShowsNameAndCardInStoredOrder() {
        addMembers();
        QTableView* list = control<QTableView>(m_main, QStringLiteral("超级列表框载入会员数据"));
        QAbstractItemModel* model = list->model();
        QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("姓名"));
        QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("卡号"));
        QCOMPARE(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("联系电话"));
        QCOMPARE(list->columnWidth(0), 70);
        QCOMPARE(list->columnWidth(1), 118);
        QVERIFY(list->isColumnHidden(2));
        QCOMPARE(list->selectionBehavior(), QAbstractItemView::SelectRows);
        QCOMPARE(list->selectionMode(), QAbstractItemView::SingleSelection);
        // Stored order, not card order: 1003 before 1001 as inserted.
        QCOMPARE(cards(*m_main), (QStringList{"1003", "1001", "1002", "10%5", "1_05"}));
        QCOMPARE(m_main->memberListText(1, 0), QStringLiteral("王小明"));
        QCOMPARE(m_main->memberListText(1, 2), QStringLiteral("13900000002"));
        // Row 5 is one past the last of rows 0–4 and reads as an empty string.
        QCOMPARE(m_main->memberListText(5, 0), QString());
        QCOMPARE(control<QLabel>(m_main, QStringLiteral("标签显示会员数量"))->text(),
                 QStringLiteral("当前共有会员：5名"));
        QCOMPARE(m_main->selectedMemberRow(), -1);
        // A reload after a selection leaves none.
        list->selectRow(2);
        QCOMPARE(m_main->selectedMemberRow(), 2);
        m_main->loadMemberList();
        // The reload drops the row-2 selection back to none.
        QCOMPARE(m_main->selectedMemberRow(), -1);
        // Loading and reloading show no message box.
        QVERIFY(m_boxes->texts().isEmpty());
    }

    // Letters typed into the list jump to the next listed member whose cell
    // in the current column starts with them, wrapping to the top; nothing
    // moves when none does.
    void typeAhead_data() {
        // A non-empty value runs a card-number search first. With "10" the list keeps 1003, 1001,
        // 1002 and 10%5, and drops 1_05 (李四).
        QTest::addColumn<QString>("listed"); // the card-number search before typing; empty: everyone
        QTest::addColumn<int>("startRow");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("row"); // current row afterwards
        // From row 1 the search starts below: rows 2–4 hold no name starting with 张, Tom张 only
        // contains it, so it wraps to row 0.
        QTest::newRow("name, wrapping to the top") << "" << 1 << 0 << "张" << 0;
        QTest::newRow("name further down") << "" << 0 << 0 << "李" << 4;
        QTest::newRow("a starting text only") << "" << 3 << 0 << "张" << 0;
        // "tOM" matches Tom张 at row 3 despite case.
        QTest::newRow("letters without case") << "" << 0 << 0 << "tOM" << 3;
        QTest::newRow("no name starts so") << "" << 2 << 0 << "~" << 2;
        // In the card column, rows 0–2 also start with "10" but not "10%", so only row 3 (10%5)
        // matches; % is taken as a plain character.
        QTest::newRow("wildcards are letters") << "" << 0 << 1 << "10%" << 3;
        QTest::newRow("underscore is a letter") << "" << 0 << 1 << "1_" << 4;
        // 李四 is not in the "10" listing, so the current row stays at 0.
        QTest::newRow("only the listed members") << "10" << 0 << 0 << "李" << 0;
        QTest::newRow("in a search listing") << "10" << 0 << 0 << "赵" << 2;
    }
    void typeAhead() {
        QFETCH(QString, listed);
        QFETCH(int, startRow);
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(int, row);
        addMembers();
        if (!listed.isEmpty())
            search(0, listed);
        QTableView* list = control<QTableView>(m_main, QStringLiteral("超级列表框载入会员数据"));
        // Every search a fresh one rather than the continuation of the last.
        QGuiApplication::styleHints()->setKeyboardInputInterval(0);
        list->setCurrentIndex(list->model()->index(startRow, column));
        QTest::qSleep(2);
        list->keyboardSearch(typed);
        QCOMPARE(list->currentIndex().row(), row);
        QCOMPARE(list->currentIndex().column(), column);
    }

    // With no members the box shows its hint. One click must give exactly one message and one
    // AddMemberWindow. ShownDialogs rejects that window, so the click returns.
    void emptyTableSendsTheOperatorToAddMembersOnce() {
        QCOMPARE(control<QLabel>(m_main, QStringLiteral("标签显示会员数量"))->text(),
                 QStringLiteral("当前共有会员：0名"));
        QCOMPARE(control<QTableView>(m_main, QStringLiteral("超级列表框载入会员数据"))->model()->rowCount(),
                 0);
        QVERIFY(searchBox()->showsHint());
        QCOMPARE(searchBox()->text(), QStringLiteral("请输入查询会员....."));
        m_main->show();
        // The click is sent only once the window is exposed on screen.
        QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));

        ShownDialogs shown;
        // While the add window is up, the box loses the focus once more and
        // gets its hint back: no second message, no second window.
        shown.onShow = [this](QDialog*) {
            // A focus-out sent while the add window is open, to check the hint's return does not
            // repeat the prompt.
            QFocusEvent leave(QEvent::FocusOut, Qt::MouseFocusReason);
            QApplication::sendEvent(searchBox(), &leave);
        };
        QTest::mouseClick(searchBox(), Qt::LeftButton);
        QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("您尚未添加会员信息！请添加后查询！")});
        QCOMPARE(m_boxes->lastTitle(), QStringLiteral("会员查询"));
        QCOMPARE(shown.names, QStringList{QStringLiteral("AddMemberWindow")});
    }

    void pinyinSearchFollowsEveryKeystroke() {
        addMembers();
        // Mnemonic "z" matches zs, zl and Tomz (contained, not only leading), giving 1003, 1002,
        // 10%5, with the first row selected.
        search(1, QStringLiteral("z"));
        QCOMPARE(cards(*m_main), (QStringList{"1003", "1002", "10%5"}));
        QCOMPARE(m_main->selectedMemberRow(), 0);
        QVERIFY(m_boxes->texts().isEmpty());

        control<QTableView>(m_main, QStringLiteral("超级列表框载入会员数据"))->selectRow(2);
        searchBox()->setText(QStringLiteral("zq"));
        // "zq" matches nothing: the not-found box shows, while the previous listing and its row-2
        // selection stay.
        QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("没有查到相对应会员信息，请核对后重新查找")});
        QCOMPARE(m_boxes->lastTitle(), QStringLiteral("查找会员"));
        QCOMPARE(cards(*m_main), (QStringList{"1003", "1002", "10%5"}));
        QCOMPARE(m_main->selectedMemberRow(), 2);
        // The count label belongs to the full list.
        QCOMPARE(control<QLabel>(m_main, QStringLiteral("标签显示会员数量"))->text(),
                 QStringLiteral("当前共有会员：5名"));

        searchBox()->clear();
        // An emptied box brings back all five and selects row 0 with no new box, count still 1.
        QCOMPARE(cards(*m_main).size(), 5);
        QCOMPARE(m_main->selectedMemberRow(), 0);
        QCOMPARE(m_boxes->count(), 1);
    }

    void searchModes_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("found");
        // "100" is part of 1003, 1001 and 1002. The cases below check % and _ are literal: "1_0"
        // finds only 1_05, whereas as a wildcard it would also match the "100" in 1003.
        QTest::newRow("card number part") << 0 << "100" << QStringList{"1003", "1001", "1002"};
        QTest::newRow("percent is literal") << 0 << "%" << QStringList{"10%5"};
        QTest::newRow("underscore is literal") << 0 << "1_0" << QStringList{"1_05"};
        QTest::newRow("mnemonic without case") << 1 << "TOM" << QStringList{"10%5"};
        QTest::newRow("phone part") << 2 << "138" << QStringList{"1003", "1002"};
        QTest::newRow("phone with a sign") << 2 << "021-" << QStringList{"10%5"};
        // A lone quote matches no mnemonic-free card text and must not break the statement; it
        // ends in the not-found box.
        QTest::newRow("quote") << 0 << "'" << QStringList{};
    }
    void searchModes() {
        QFETCH(int, mode);
        QFETCH(QString, text);
        QFETCH(QStringList, found);
        addMembers();
        search(mode, text);
        // No match: the not-found box, and the full five-row list left as loaded.
        if (found.isEmpty()) {
            QCOMPARE(m_boxes->texts(),
                     QStringList{QStringLiteral("没有查到相对应会员信息，请核对后重新查找")});
            QCOMPARE(cards(*m_main).size(), 5);
        } else {
            QVERIFY(m_boxes->texts().isEmpty());
            QCOMPARE(cards(*m_main), found);
            QCOMPARE(m_main->selectedMemberRow(), 0);
        }
    }

    // The list reads its texts by the members' keys, a block of rows at a
    // time; every row comes out right and in stored order, whatever order
    // the search's index visits the keys in.
    void wideAndNarrowSearchesKeepTheStoredOrder_data() {
        QTest::addColumn<int>("matching");
        QTest::newRow("less than a block") << 40;
        QTest::newRow("many blocks") << 4001;
        QTest::newRow("everyone") << 10000;
    }
    // The CTE makes i = 0..9999 and inserts in order of i % 7 then i, so stored order differs from
    // i order. Rows with i < matching get mnemonic q0–q4, the rest "ab". Cards 'C' || (20000 - i)
    // fall as i rises.
    void wideAndNarrowSearchesKeepTheStoredOrder() {
        QFETCH(int, matching);
        auto db = m_main->desk().connection();
        // Neither the card numbers nor the mnemonics follow the stored order.
        QVERIFY(db->execute(
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 9999) "
                           "INSERT INTO huiyuanxinxi (姓名, 助记码, 卡号, 联系方式) "
                           "SELECT '会员' || i, CASE WHEN i < ? THEN 'q' || (i % 5) ELSE 'ab' END, 'C' || "
                           "(20000 - i), '' FROM n "
                           "ORDER BY i % 7, i"),
            {matching}));
        m_main->loadMemberList();
        QStringList expected;
        // The expected list is the stored (rowid) order of the q rows. Its size equals matching,
        // since every i below matching gets a q mnemonic.
        db->forEach(QStringLiteral("select 卡号 from huiyuanxinxi where 助记码 like 'q%' order by rowid"), {},
                    [&expected](const SqlConnection::Row& r) { expected << r.text(0); });
        QCOMPARE(expected.size(), matching);
        search(1, QStringLiteral("q"));
        QCOMPARE(cards(*m_main), expected);
        // The first row's name must be the one stored with its card, so names and cards are not
        // paired up wrongly across rows.
        QCOMPARE(
            m_main->memberListText(0, 0),
            db->scalar(QStringLiteral("select 姓名 from huiyuanxinxi where 卡号 = ?"), {expected.first()})
                .toString());
        QVERIFY(m_boxes->texts().isEmpty());
    }

    // A search whose reads fail says so and keeps the list and its
    // selection; the next search finds the member written meanwhile.
    void aFailedSearchKeepsTheList_data() {
        // Which statement of the search is made to fail; 0 turns that off again.
        QTest::addColumn<int>("failing"); // statement of the search that fails
        QTest::newRow("the file's state") << 1;
        QTest::newRow("the member written since") << 2;
    }
    void aFailedSearchKeepsTheList() {
        QFETCH(int, failing);
        addMembers();
        search(1, QStringLiteral("z"));
        control<QTableView>(m_main, QStringLiteral("超级列表框载入会员数据"))->selectRow(1);
        // Written straight to the table without a reload, so only a later search can show it.
        QVERIFY(m_main->desk().connection()->execute(QStringLiteral(
            "insert into huiyuanxinxi (姓名, 助记码, 卡号) values ('周芷若', 'zzr', '2001')")));
        failNthStatement(failing);
        searchBox()->setText(QStringLiteral("zz"));
        // Set back to 0 right after the one search, so the search on the next lines reads
        // normally.
        failNthStatement(0);
        QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("数据库连接失败！")});
        QCOMPARE(m_boxes->lastTitle(), QStringLiteral("会员查询"));
        QCOMPARE(cards(*m_main), (QStringList{"1003", "1002", "10%5"}));
        QCOMPARE(m_main->selectedMemberRow(), 1);
        searchBox()->setText(QStringLiteral("z"));
        // The member written meanwhile shows up, last, in stored order; the only box remains the
        // failure message.
        QCOMPARE(cards(*m_main), (QStringList{"1003", "1002", "10%5", "2001"}));
        QCOMPARE(m_boxes->count(), 1);
    }

    void changingTheModeDoesNotSearch() {
        addMembers();
        search(1, QStringLiteral("z"));
        // After a mnemonic search for "z", switching to card mode leaves the three rows as they
        // were.
        control<QComboBox>(m_main, QStringLiteral("组合框查询方式"))->setCurrentIndex(0);
        QCOMPARE(cards(*m_main), (QStringList{"1003", "1002", "10%5"}));
    }

    void theHintPutBackIsSilent() {
        addMembers();
        search(1, QStringLiteral("w"));
        QCOMPARE(cards(*m_main), QStringList{"1001"});
        // Putting the hint text back must not be searched as text: no box, and the single result
        // and its selection remain.
        searchBox()->showHint();
        QVERIFY(m_boxes->texts().isEmpty());
        QCOMPARE(cards(*m_main), QStringList{"1001"});
        QCOMPARE(m_main->selectedMemberRow(), 0);
    }

    void cardTypeFilter() {
        QComboBox* filter = control<QComboBox>(m_main, QStringLiteral("组合框会员类型选择"));
        // The four items are there while the table is still empty, so they do not come from member
        // rows.
        QCOMPARE(filter->count(), 4);
        QCOMPARE(filter->itemText(0), QStringLiteral("所有会员"));
        QCOMPARE(filter->itemText(1), QStringLiteral("次数卡")); // by pinyin: ci, ji, xiao
        QCOMPARE(filter->itemText(2), QStringLiteral("积分卡"));
        QCOMPARE(filter->itemText(3), QStringLiteral("消费卡"));
        QCOMPARE(filter->currentIndex(), 0);

        // setCurrentIndex alone does not emit activated, which comes from user interaction in Qt;
        // both are done here so the filter acts as if picked.
        const auto choose = [filter](int index) {
            filter->setCurrentIndex(index);
            Q_EMIT filter->activated(index);
        };
        // No member of the type: empty list and the filter's zero text, which
        // does not block the quick search.
        auto db = m_main->desk().connection();
        QVERIFY(db->execute(QStringLiteral("insert into huiyuanxinxi (姓名, 助记码, 卡类型, 卡号, 联系方式) "
                                           "values ('周芷若', 'zzr', '积分卡', '2001', '138')")));
        m_main->loadMemberList();
        choose(3);
        QCOMPARE(control<QTableView>(m_main, QStringLiteral("超级列表框载入会员数据"))->model()->rowCount(),
                 0);
        QCOMPARE(control<QLabel>(m_main, QStringLiteral("标签显示会员数量"))->text(),
                 QStringLiteral("当前共有消费卡会员：0名"));
        search(1, QStringLiteral("z"));
        // The quick search finds 2001 (积分卡) while the filter shows 消费卡, so it is not narrowed by
        // the filter.
        QCOMPARE(cards(*m_main), QStringList{"2001"});
        QVERIFY(m_boxes->texts().isEmpty());

        addMembers();
        choose(2);
        // 2001 was stored before the five fixture rows, so it leads; 1003 and 10%5 are the other
        // 积分卡 cards.
        QCOMPARE(cards(*m_main), (QStringList{"2001", "1003", "10%5"}));
        QCOMPARE(control<QLabel>(m_main, QStringLiteral("标签显示会员数量"))->text(),
                 QStringLiteral("当前共有积分卡会员：3名"));
        QCOMPARE(m_main->memberListText(0, 2), QString()); // the filter lists no phone
        QCOMPARE(m_main->selectedMemberRow(), -1);

        choose(0);
        // "All members" lists all six again, with the plain count text.
        QCOMPARE(cards(*m_main).size(), 6);
        QCOMPARE(control<QLabel>(m_main, QStringLiteral("标签显示会员数量"))->text(),
                 QStringLiteral("当前共有会员：6名"));
    }

    void rightClickWithoutSelectionAsksForOne() {
        // Nothing is loaded or selected, so the click asks for a selection and no menu appears.
        rightClickList();
        QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("请选择会员！")});
        QCOMPARE(m_boxes->lastTitle(), QStringLiteral("会员查询"));
        QVERIFY(!memberMenu()->isVisible());
    }

    void rightClickOffersTheThreeTransactions() {
        addMembers();
        // The window is shown so the menu can become visible.
        m_main->show();
        control<QTableView>(m_main, QStringLiteral("超级列表框载入会员数据"))->selectRow(0);
        rightClickList();
        QVERIFY(m_boxes->texts().isEmpty());
        QMenu* menu = memberMenu();
        QVERIFY(menu->isVisible());
        QStringList items;
        for (QAction* action : menu->actions())
            items << action->text();
        QCOMPARE(items, (QStringList{"消费", "兑换", "充值"}));
        // Hidden before the test ends, so no popup is left up for cleanup.
        menu->hide();
    }

    void refusedTransactions_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::newRow("recharge a points card") << 0 << "充值"
                                                << "积分卡不需要充值！"
                                                << "会员充值";
        QTest::newRow("exchange on a count card") << 2 << "兑换"
                                                  << "次数卡不参与礼品兑换！"
                                                  << "会员兑换";
    }
    void refusedTransactions() {
        QFETCH(int, row);
        QFETCH(QString, item);
        QFETCH(QString, text);
        QFETCH(QString, title);
        addMembers();
        // Card search "10" keeps rows 0–3, so row 0 is 张三 (积分卡) and row 2 is 赵六 (次数卡), as in
        // addMembers.
        search(0, QStringLiteral("10")); // a search result, to see that it stays
        control<QTableView>(m_main, QStringLiteral("超级列表框载入会员数据"))->selectRow(row);
        const QStringList before = cards(*m_main);
        ShownDialogs shown;
        chooseMenuItem(item);
        QCOMPARE(m_boxes->texts(), QStringList{text});
        QCOMPARE(m_boxes->lastTitle(), title);
        QVERIFY(shown.names.isEmpty());
        QCOMPARE(cards(*m_main), before);
        QCOMPARE(m_main->selectedMemberRow(), row);
        // Besides no dialog and unchanged list and selection, the desk must hold nothing open
        // after the refusal.
        QVERIFY(FrontDeskProbe::leftNothingOpen(m_main->desk()));
    }

    void acceptedTransactionsLeaveNothingOpen_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("item");
        // Row 1 is 王小明 (消费卡), row 2 赵六 (次数卡), row 0 张三 (积分卡).
        QTest::newRow("recharge a stored-value card") << 1 << "充值";
        QTest::newRow("recharge a count card") << 2 << "充值";
        QTest::newRow("exchange on a points card") << 0 << "兑换";
    }
    void acceptedTransactionsLeaveNothingOpen() {
        QFETCH(int, row);
        QFETCH(QString, item);
        addMembers();
        control<QTableView>(m_main, QStringLiteral("超级列表框载入会员数据"))->selectRow(row);
        // Held only so each transaction window is closed as it shows; which window opens is not
        // checked.
        ShownDialogs shown;
        chooseMenuItem(item);
        QVERIFY(m_boxes->texts().isEmpty());
        QVERIFY(FrontDeskProbe::leftNothingOpen(m_main->desk()));
    }

    void enterConsumesForTheFirstMatch() {
        addMembers();
        m_main->show();
        ShownDialogs shown;
        // With nothing selected, Enter opens no window.
        QTest::keyClick(searchBox(), Qt::Key_Return); // nothing selected yet
        QVERIFY(shown.names.isEmpty());

        QString selectedWhenShown;
        shown.onShow = [&](QDialog*) {
            // Read at show time, so it records which member the window opened for.
            selectedWhenShown = m_main->memberListText(m_main->selectedMemberRow(), 1);
        };
        // Card "1002" leaves one row, and a search selects its first row.
        search(0, QStringLiteral("1002"));
        QTest::keyClick(searchBox(), Qt::Key_Return);
        QCOMPARE(shown.names, QStringList{QStringLiteral("ConsumeWindow")});
        QCOMPARE(selectedWhenShown, QStringLiteral("1002"));
    }
};

// QTEST_MAIN supplies main with the application object; the .moc include is needed because the
// Q_OBJECT class is defined in this file.
QTEST_MAIN(TestMemberList)
#include "tst_memberlist.moc"
