/*
 * Checks OperationLogWindow and FrontDesk::logOperation against the caozuojilu table. init stores
 * three rows deliberately out of day order. openViewer opens the viewer as the gate does and finds
 * it among the visible top-level widgets. Helpers read one model column as strings, the count part
 * of the status bar, and the three detail labels; they also set the date range and select a row.
 * storedTexts reads the event text of every stored row through logRows, so each test can compare
 * the database with what the list shows. The tests cover the first listing, the detail labels,
 * query by day, range delete, single delete from the context menu, clear all, failed deletes, and
 * the desk's own log rows.
 */
#include "carddesk.h"
#include "form.h"
#include "members/openers.h"
#include "members/operationlogmodel.h"
#include "members/operationlogwindow.h"
#include "uidriver.h"

#include "ui_operationlogwindow.h"

#include <QMenu>
#include <QPointer>
#include <QTest>

namespace {

struct LogRow {
    // The fields are UTF-8 literals, converted with QString::fromUtf8 wherever they are used.
    const char* day;
    const char* text;
};

// Stored out of day order: the viewer keeps the stored order.
const LogRow kLog[] = {
    {"2010-01-03", "会员挂失：卡号：100已挂失"},
    {"2010-01-05", "积分卡消费：卡号：100消费金额：12元"},
    {"2010-01-04", "修改卡号密码：修改卡号：200的密码"},
};

} // namespace

class TestOperationLog : public QObject {
    Q_OBJECT

    std::unique_ptr<CardDesk> m_desk;

    // The operator defaults to 前台服务员, the same name the desk logs under. Values are bound to
    // placeholders, so markup-like text is stored exactly as given.
    bool addLogRow(const QString& day, const QString& text,
                   const QString& who = QStringLiteral("前台服务员")) {
        return m_desk->run(
            QStringLiteral("insert into caozuojilu (操作员, 操作时间, 操作事件信息) values (?, ?, ?)"),
            {who, day, text});
    }
    // Opened as the gate opens it: not modal, over the sidebar.
    OperationLogWindow* openViewer() {
        // If several viewers are visible, the last one in the top-level list is returned; if none
        // is, nullptr is returned.
        openOperationLogWindow(&m_desk->main);
        OperationLogWindow* found = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* viewer = qobject_cast<OperationLogWindow*>(w); viewer && viewer->isVisible())
                found = viewer;
        return found;
    }
    static QStringList column(OperationLogWindow* w, int c) {
        QStringList out;
        const QAbstractItemModel* rows = form(w)->超级列表框操作信息->model();
        // Reads the display data of column c for every row in model order.
        for (int i = 0; i < rows->rowCount(); ++i)
            out << rows->index(i, c).data().toString();
        return out;
    }
    // Part 0 of the status bar holds the row count, and part 1 holds the fixed usage hint.
    static QString status(OperationLogWindow* w) { return form(w)->状态条操作事件->part(0); }
    static void setRange(OperationLogWindow* w, const QDate& start, const QDate& end) {
        form(w)->日期框开始查询操作事件->setDate(start);
        form(w)->日期框结束查询操作事件->setDate(end);
    }
    static void selectRow(OperationLogWindow* w, int row) {
        QTreeView* list = form(w)->超级列表框操作信息;
        list->setCurrentIndex(list->model()->index(row, 0));
    }
    static QStringList labels(OperationLogWindow* w) {
        return {form(w)->标签操作员->text(), form(w)->标签操作时间->text(), form(w)->标签操作事件->text()};
    }
    QStringList storedTexts() {
        QStringList out;
        for (const QString& row : m_desk->logRows())
            out << row.section(QLatin1Char('|'), 2);
        return out;
    }

private Q_SLOTS:
    void init() {
        m_desk = std::make_unique<CardDesk>();
        QVERIFY(m_desk->isValid());
        // Every test starts with the three kLog rows stored.
        for (const LogRow& r : kLog)
            QVERIFY(addLogRow(QString::fromUtf8(r.day), QString::fromUtf8(r.text)));
    }
    // The viewer goes with the sidebar it was opened over.
    void cleanup() { m_desk.reset(); }

    void opensWithTheWholeLog() {
        OperationLogWindow* w = openViewer();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("操作信息"));
        QVERIFY(!w->isModal());
        QVERIFY(w->testAttribute(Qt::WA_DeleteOnClose));
        // Days are shown as "2010年1月3日" in stored order, not sorted by day.
        QCOMPARE(column(w, 1), (QStringList{QStringLiteral("2010年1月3日"), QStringLiteral("2010年1月5日"),
                                            QStringLiteral("2010年1月4日")}));
        QCOMPARE(column(w, 0), QStringList(3, QStringLiteral("前台服务员")));
        QCOMPARE(column(w, 2).first(), QStringLiteral("会员挂失：卡号：100已挂失"));
        // The hidden column carries the row's id, which the single delete uses.
        QTreeView* list = form(w)->超级列表框操作信息;
        QVERIFY(list->isColumnHidden(3));
        QCOMPARE(column(w, 3).size(), 3);
        // The first row was inserted first, so its hidden id equals min(id).
        QCOMPARE(column(w, 3).first().toLongLong(),
                 m_desk->text(QStringLiteral("select min(id) from caozuojilu")).toLongLong());
        QCOMPARE(list->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("操作事件"));
        // The list has fixed widths for the operator and event columns.
        QCOMPARE(list->columnWidth(0), 80);
        QCOMPARE(list->columnWidth(2), 600);
        QCOMPARE(status(w), QStringLiteral("当前共有操作记录数目：3条"));
        QCOMPARE(form(w)->状态条操作事件->part(1),
                 QStringLiteral("删除将删除查询内容 删除全部则清空所有数据 右键删除单条"));
        // Both date boxes open on the desk's current day, 2010-01-05.
        QCOMPARE(form(w)->日期框开始查询操作事件->date(), QDate(2010, 1, 5));
        QCOMPARE(form(w)->日期框结束查询操作事件->date(), QDate(2010, 1, 5));
        QCOMPARE(labels(w), (QStringList{QStringLiteral("操作员："), QStringLiteral("操作时间："),
                                         QStringLiteral("操作事件：")}));
        QVERIFY(m_desk->boxes.texts().isEmpty());
        // WA_DeleteOnClose deletes the viewer on close, so a QPointer is used to watch for that.
        QPointer<OperationLogWindow> viewer(w);
        w->close();
        // The deletion is deferred, so QTRY waits for the pointer to clear.
        QTRY_VERIFY(!viewer);
    }

    void selectedRowFillsTheLabels() {
        // Stored text is shown as text, never as markup.
        QVERIFY(addLogRow(QStringLiteral("2010-01-05"), QStringLiteral("<b>会员信息修改</b>"),
                          QStringLiteral("<i>前台</i>")));
        OperationLogWindow* w = openViewer();
        // Row 3 is the fourth row, the one added above.
        selectRow(w, 3);
        QCOMPARE(labels(w),
                 (QStringList{QStringLiteral("操作员：<i>前台</i>"), QStringLiteral("操作时间：2010年1月5日"),
                              QStringLiteral("操作事件：\n     <b>会员信息修改</b>")}));
        QCOMPARE(form(w)->标签操作事件->textFormat(), Qt::PlainText);
        QCOMPARE(form(w)->标签操作员->textFormat(), Qt::PlainText);

        // A row logged meanwhile appears at the refresh; the labels go idle.
        QVERIFY(addLogRow(QStringLiteral("2010-01-06"), QStringLiteral("会员挂失：卡号：300已挂失")));
        // The refresh reads the table again: three seeded rows plus the two added make 5.
        QTest::mouseClick(form(w)->按钮刷新操作事件, Qt::LeftButton);
        QCOMPARE(status(w), QStringLiteral("当前共有操作记录数目：5条"));
        QCOMPARE(labels(w), (QStringList{QStringLiteral("操作员："), QStringLiteral("操作时间："),
                                         QStringLiteral("操作事件：")}));
    }

    void queryByDays_data() {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        QTest::addColumn<QStringList>("days");
        QTest::addColumn<QString>("statusText");
        QTest::addColumn<QStringList>("messages");
        const QString tooEarly = QStringLiteral("查询的结束时间不能小于开始查询时间！");
        const QString none = QStringLiteral("没有查询到相对应的数据！");
        QTest::newRow("one day") << QDate(2010, 1, 4) << QDate(2010, 1, 4)
                                 << QStringList{QStringLiteral("2010年1月4日")}
                                 << QStringLiteral("共计查询到操作记录：1条") << QStringList{};
        QTest::newRow("both ends included")
            << QDate(2010, 1, 3) << QDate(2010, 1, 4)
            << QStringList{QStringLiteral("2010年1月3日"), QStringLiteral("2010年1月4日")}
            << QStringLiteral("共计查询到操作记录：2条") << QStringList{};
        // 9999-12-31 is the last day a date box holds, and it still returns every row.
        QTest::newRow("up to the last day a date box holds")
            << QDate(2000, 1, 1) << QDate(9999, 12, 31)
            << QStringList{QStringLiteral("2010年1月3日"), QStringLiteral("2010年1月5日"),
                           QStringLiteral("2010年1月4日")}
            << QStringLiteral("共计查询到操作记录：3条") << QStringList{};
        QTest::newRow("a day without rows")
            << QDate(2010, 1, 6) << QDate(2010, 1, 9) << QStringList{}
            << QStringLiteral("共计查询到操作记录：0 条") << QStringList{none};
        // Refused: the list and its count stay as they were.
        QTest::newRow("end before start")
            << QDate(2010, 1, 5) << QDate(2010, 1, 4)
            << QStringList{QStringLiteral("2010年1月3日"), QStringLiteral("2010年1月5日"),
                           QStringLiteral("2010年1月4日")}
            << QStringLiteral("当前共有操作记录数目：3条") << QStringList{tooEarly};
    }
    void queryByDays() {
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        QFETCH(QStringList, days);
        QFETCH(QString, statusText);
        QFETCH(QStringList, messages);
        OperationLogWindow* w = openViewer();
        // The times of the boxes play no part: days are compared.
        form(w)->日期框开始查询操作事件->setDateTime(QDateTime(start, QTime(23, 59)));
        form(w)->日期框结束查询操作事件->setDateTime(QDateTime(end, QTime(0, 1)));
        QTest::mouseClick(form(w)->按钮查询操作事件, Qt::LeftButton);
        QCOMPARE(column(w, 1), days);
        QCOMPARE(status(w), statusText);
        QCOMPARE(m_desk->boxes.texts(), messages);
        for (const MessageRequest& box : m_desk->boxes.boxes()) {
            QCOMPARE(box.title, QStringLiteral("操作信息"));
            QCOMPARE(box.icon, MsgIcon::Information);
        }
        // A query never deletes anything; the table still holds 3 rows.
        QCOMPARE(m_desk->count(QStringLiteral("caozuojilu")), 3);
    }

    void aRowWithATimeOfDayBelongsToItsDay() {
        // A row stored with a time of day is still listed on its own day, and it follows the
        // earlier 01-04 row in stored order.
        QVERIFY(addLogRow(QStringLiteral("2010-01-04 23:59:59"), QStringLiteral("深夜")));
        OperationLogWindow* w = openViewer();
        setRange(w, QDate(2010, 1, 4), QDate(2010, 1, 4));
        QTest::mouseClick(form(w)->按钮查询操作事件, Qt::LeftButton);
        QCOMPARE(column(w, 2),
                 (QStringList{QStringLiteral("修改卡号密码：修改卡号：200的密码"), QStringLiteral("深夜")}));
        setRange(w, QDate(2010, 1, 5), QDate(2010, 1, 5));
        QTest::mouseClick(form(w)->按钮查询操作事件, Qt::LeftButton);
        QCOMPARE(column(w, 2), QStringList{QStringLiteral("积分卡消费：卡号：100消费金额：12元")});
    }

    void rangeDelete_data() {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<QStringList>("messages");
        const QString ask = QStringLiteral("您确定要删除以上操作信息吗？");
        const QString done = QStringLiteral("删除数据成功！");
        const QStringList all{QString::fromUtf8(kLog[0].text), QString::fromUtf8(kLog[1].text),
                              QString::fromUtf8(kLog[2].text)};
        // Deleting 01-04 through 01-05 leaves only the 01-03 row.
        QTest::newRow("two days") << QDate(2010, 1, 4) << QDate(2010, 1, 5) << int(MsgButton::Ok)
                                  << QStringList{all[0]} << QStringList{ask, done};
        QTest::newRow("up to the last day a date box holds")
            << QDate(2010, 1, 4) << QDate(9999, 12, 31) << int(MsgButton::Ok) << QStringList{all[0]}
            << QStringList{ask, done};
        QTest::newRow("cancel") << QDate(2010, 1, 3) << QDate(2010, 1, 5) << int(MsgButton::Cancel) << all
                                << QStringList{ask};
        // A reversed range still asks and still reports success, yet removes nothing.
        QTest::newRow("reversed range removes nothing")
            << QDate(2010, 1, 5) << QDate(2010, 1, 3) << int(MsgButton::Ok) << all << QStringList{ask, done};
    }
    void rangeDelete() {
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        QFETCH(int, answer);
        QFETCH(QStringList, left);
        QFETCH(QStringList, messages);
        OperationLogWindow* w = openViewer();
        // A query result is on show; a delete lists the whole log again.
        setRange(w, QDate(2010, 1, 3), QDate(2010, 1, 3));
        QTest::mouseClick(form(w)->按钮查询操作事件, Qt::LeftButton);
        // Only the 01-03 row is on show before the delete.
        QCOMPARE(column(w, 2).size(), 1);

        setRange(w, start, end);
        m_desk->boxes.answer(MsgButton(answer));
        QTest::mouseClick(form(w)->按钮删除, Qt::LeftButton);
        QCOMPARE(m_desk->boxes.texts(), messages);
        const MessageRequest& question = m_desk->boxes.boxes().first();
        QCOMPARE(question.title, QStringLiteral("操作信息"));
        QCOMPARE(question.icon, MsgIcon::Question);
        // The question offers Ok and Cancel under the title 操作信息. The success box that follows
        // uses the title 操作记录.
        QCOMPARE(question.buttons, MsgButton::Ok | MsgButton::Cancel);
        if (messages.size() == 2)
            QCOMPARE(m_desk->boxes.lastTitle(), QStringLiteral("操作记录"));
        QCOMPARE(storedTexts(), left);
        if (answer == int(MsgButton::Ok)) {
            // After Ok, the list shows the whole remaining log, not the earlier query result.
            QCOMPARE(column(w, 2), left);
            QCOMPARE(status(w), QStringLiteral("当前共有操作记录数目：") + QString::number(left.size()) +
                                    QStringLiteral("条"));
        } else {
            // After Cancel, the one-row query result stays on show.
            QCOMPARE(column(w, 2).size(), 1);
        }
    }

    // More rows than the list reads at once: a delete across the end of a
    // read block leaves the list showing exactly the stored rest.
    void rangeDeleteAcrossReadBlocks() {
        // The recursive query inserts 210 rows, i = 0 to 209, on day 2010-02-01 + i/70. So 事件0–69
        // fall on 02-01, 事件70–139 on 02-02 and 事件140–209 on 02-03, which with the three seeded
        // rows makes 213.
        QVERIFY(m_desk->run(QStringLiteral(
            "with recursive n(i) as (select 0 union all select i + 1 from n where i < 209) "
            "insert into caozuojilu (操作员, 操作时间, 操作事件信息) "
            "select '前台服务员', date('2010-02-01', '+' || (i / 70) || ' days'), '事件' || i from n")));
        OperationLogWindow* w = openViewer();
        QCOMPARE(status(w), QStringLiteral("当前共有操作记录数目：213条"));
        // The rows of the last block are read before the delete.
        QCOMPARE(w->model()->text(212, 2), QStringLiteral("事件209"));
        setRange(w, QDate(2010, 2, 2), QDate(2010, 2, 2));
        m_desk->boxes.answer(MsgButton::Ok);
        QTest::mouseClick(form(w)->按钮删除, Qt::LeftButton);
        // Deleting 02-02 removes 70 rows: 213 − 70 = 143.
        QCOMPARE(storedTexts().size(), 143);
        QCOMPARE(column(w, 2), storedTexts());
        // The 3 seeded rows and 事件0–69 fill indexes 0–72, so index 73 is 事件140.
        QCOMPARE(column(w, 2).at(73), QStringLiteral("事件140"));
        QCOMPARE(status(w), QStringLiteral("当前共有操作记录数目：143条"));
    }

    void menuDeletesOneRowWithoutAsking() {
        OperationLogWindow* w = openViewer();
        w->show();
        QTreeView* list = form(w)->超级列表框操作信息;
        // With no row selected, a context menu request shows no menu and asks nothing.
        Q_EMIT list->customContextMenuRequested(QPoint(5, 5));
        QVERIFY(!w->entryMenu()->isVisible());
        QVERIFY(m_desk->boxes.texts().isEmpty());

        selectRow(w, 1);
        Q_EMIT list->customContextMenuRequested(QPoint(5, 5));
        QVERIFY(w->entryMenu()->isVisible());
        QCOMPARE(w->entryMenu()->title(), QStringLiteral("删除事件"));
        QCOMPARE(w->entryMenu()->actions().size(), 1);
        QAction* remove = w->entryMenu()->actions().first();
        QCOMPARE(remove->text(), QStringLiteral("删除"));
        w->entryMenu()->hide();
        // The menu is hidden first and its single action is triggered directly. No question is
        // asked before the row is deleted.
        remove->trigger();
        QCOMPARE(m_desk->boxes.texts(), QStringList{QStringLiteral("删除数据成功！")});
        QCOMPARE(m_desk->boxes.lastTitle(), QStringLiteral("操作记录"));
        // Only the selected row 1, kLog[1], is removed.
        QCOMPARE(storedTexts(),
                 (QStringList{QString::fromUtf8(kLog[0].text), QString::fromUtf8(kLog[2].text)}));
        QCOMPARE(column(w, 2), storedTexts());
        QCOMPARE(status(w), QStringLiteral("当前共有操作记录数目：2条"));
    }

    void clearAll_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("left");
        QTest::newRow("cancel keeps all") << int(MsgButton::Cancel) << 3;
        QTest::newRow("ok empties the log") << int(MsgButton::Ok) << 0;
    }
    void clearAll() {
        QFETCH(int, answer);
        QFETCH(int, left);
        OperationLogWindow* w = openViewer();
        // A row is selected so the test can see whether the labels keep it after a cancel.
        selectRow(w, 0);
        m_desk->boxes.answer(MsgButton(answer));
        QTest::mouseClick(form(w)->按钮删除全部操作事件, Qt::LeftButton);
        QCOMPARE(m_desk->boxes.boxes().first().text, QStringLiteral("您确定清除所有操作记录吗？"));
        QCOMPARE(m_desk->boxes.boxes().first().title, QStringLiteral("操作记录"));
        QCOMPARE(m_desk->count(QStringLiteral("caozuojilu")), left);
        QCOMPARE(column(w, 0).size(), left);
        if (left == 0) {
            QCOMPARE(m_desk->boxes.lastText(), QStringLiteral("所有操作信息已清除完毕！"));
            // An emptied log also resets the labels to their idle texts.
            QCOMPARE(status(w), QStringLiteral("当前共有操作记录数目：0条"));
            QCOMPARE(labels(w), (QStringList{QStringLiteral("操作员："), QStringLiteral("操作时间："),
                                             QStringLiteral("操作事件：")}));
        } else {
            // After Cancel, only the question was shown, and the labels still show the selected
            // row.
            QCOMPARE(m_desk->boxes.count(), 1);
            QCOMPARE(form(w)->标签操作员->text(), QStringLiteral("操作员：前台服务员"));
        }
    }

    void failedDeletesChangeNothing() {
        OperationLogWindow* w = openViewer();
        // From here on, every delete on caozuojilu fails.
        QVERIFY(m_desk->failWrites(QStringLiteral("delete"), QStringLiteral("caozuojilu")));
        setRange(w, QDate(2010, 1, 3), QDate(2010, 1, 5));
        m_desk->boxes.answer(MsgButton::Ok);
        QTest::mouseClick(form(w)->按钮删除, Qt::LeftButton);
        // The answer is preset again, this time for the clear-all question.
        m_desk->boxes.answer(MsgButton::Ok);
        QTest::mouseClick(form(w)->按钮删除全部操作事件, Qt::LeftButton);
        selectRow(w, 0);
        // The single delete asks no question, so three failure boxes follow the two questions.
        w->entryMenu()->actions().first()->trigger();
        const QString failed = QStringLiteral("数据删除失败！");
        QCOMPARE(m_desk->boxes.texts(),
                 (QStringList{QStringLiteral("您确定要删除以上操作信息吗？"), failed,
                              QStringLiteral("您确定清除所有操作记录吗？"), failed, failed}));
        QCOMPARE(m_desk->boxes.lastTitle(), QStringLiteral("操作记录"));
        QCOMPARE(m_desk->count(QStringLiteral("caozuojilu")), 3);
        // No failure changes the list or clears the selected row's labels.
        QCOMPARE(column(w, 0).size(), 3);
        QCOMPARE(form(w)->标签操作员->text(), QStringLiteral("操作员：前台服务员"));
    }

    // The desk's own log row: the operator, the day of its moment without
    // the time of day (the zero date stores none), the text.
    void theDeskLogsTheDayOfItsMoment_data() {
        QTest::addColumn<QDateTime>("at");
        QTest::addColumn<QString>("stored"); // null: NULL stored
        QTest::newRow("late in the day")
            << QDateTime(QDate(2010, 1, 5), QTime(23, 59, 1)) << QStringLiteral("2010-01-05");
        QTest::newRow("midnight") << QDateTime(QDate(2010, 1, 6), QTime(0, 0))
                                  << QStringLiteral("2010-01-06");
        // zeroDateTime is expected to store NULL instead of a day.
        QTest::newRow("zero date") << zeroDateTime() << QString();
    }
    void theDeskLogsTheDayOfItsMoment() {
        QFETCH(QDateTime, at);
        QFETCH(QString, stored);
        const QString event = QStringLiteral("会员挂失：卡号：300已挂失");
        QVERIFY(m_desk->desk.logOperation(event, at));
        // The newest row is the one with the highest id.
        const QString last = QStringLiteral(" from caozuojilu order by id desc limit 1");
        QCOMPARE(m_desk->text(QStringLiteral("select 操作员") + last), QStringLiteral("前台服务员"));
        QCOMPARE(m_desk->text(QStringLiteral("select 操作事件信息") + last), event);
        QCOMPARE(m_desk->text(QStringLiteral("select 操作时间") + last), stored);
        QCOMPARE(m_desk->count(QStringLiteral("caozuojilu"), QStringLiteral("操作时间 is null")),
                 stored.isNull() ? 1 : 0);
        // Three seeded rows plus the one logged here.
        QCOMPARE(m_desk->count(QStringLiteral("caozuojilu")), 4);
    }

    // A row that is not stored says so, and nothing is written.
    void aLogRowNotStoredSaysSo() {
        QVERIFY(m_desk->failWrites(QStringLiteral("insert"), QStringLiteral("caozuojilu")));
        // A failed insert makes logOperation return false and leaves the row count at 3.
        QVERIFY(!m_desk->desk.logOperation(QStringLiteral("会员挂失：卡号：300已挂失")));
        QCOMPARE(m_desk->count(QStringLiteral("caozuojilu")), 3);
        m_desk->desk.closeDatabaseObjects();
        // Once the desk's database objects are closed, logOperation also returns false.
        QVERIFY(!m_desk->desk.logOperation(QStringLiteral("会员挂失：卡号：300已挂失")));
    }
};

QTEST_MAIN(TestOperationLog)
#include "tst_operationlog.moc"
