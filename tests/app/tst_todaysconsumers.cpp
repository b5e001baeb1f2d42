/*
 * Tests the main window's list of today's consumers, its member list, and the windows that open
 * when a row of either list is activated. For each test slot, init builds a fresh program
 * directory, message recorder, fake clock and Application, and cleanup resets them in reverse
 * order. Tests write members straight into the database through db() and then bring up the front
 * desk, which fills the lists. Helpers read the lists' models back as rows of text. FakePointer
 * decides which widget the activation handlers see under the pointer, and CardWindowWatch catches
 * the modal windows that activation shows and closes them, so the activation call returns.
 */
#include "app/application.h"
#include "app/mainwindow.h"
#include "form.h"
#include "frontdeskprobe.h"
#include "members/membercardinfowindow.h"
#include "members/openers.h"
#include "messagerecorder.h"
#include "platform/ui/qtseams.h"
#include "programdir.h"
#include "sanitizers.h"
#include "testdata.h"
#include "transactions/dayconsumptionwindow.h"
#include "uidriver.h"

#include "ui_dayconsumptionwindow.h"
#include "ui_membercardinfowindow.h"

#include <QHeaderView>
#include <QPointer>
#include <QTest>

namespace {

// Installs itself with setPointer when constructed and removes itself when destroyed, so it has to
// exist before the activation it stands in for. The position is fixed at (40, 200), and that y
// value is the height the placement cases expect.
class FakePointer final : public PointerSeam {
public:
    FakePointer() { setPointer(this); }
    ~FakePointer() override { setPointer(nullptr); }
    QPoint position() const override { return QPoint(40, 200); }
    QWidget* widgetUnder() const override { return under; }
    // A QPointer, so a widget that is deleted while the fake is alive reads as null instead of
    // dangling.
    QPointer<QWidget> under;
};

// Runs onShow for each card-details window that shows, then closes it
// unless onShow keeps it open.
template <class W = MemberCardInfoWindow> class CardWindowWatch : public QObject {
public:
    // The filter is installed on the whole application, so every Show event passes through
    // eventFilter while the watch lives; the destructor removes it again.
    CardWindowWatch() { qApp->installEventFilter(this); }
    ~CardWindowWatch() override { qApp->removeEventFilter(this); }
    int shown = 0;
    // When this is false, onShow must arrange the close itself, or the modal window's loop never
    // ends and the activation never returns.
    bool closeAtOnce = true;
    std::function<void(W*)> onShow;

protected:
    // Returns false in every case, so the Show event still reaches the window; only windows that
    // cast to W are counted.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            if (auto* w = qobject_cast<W*>(watched)) {
                ++shown;
                if (onShow)
                    onShow(w);
                // The reject is queued rather than called, so it runs once the window's own loop
                // is running and after onShow has read the window; using w as the context drops
                // the call if the window is already gone.
                if (closeAtOnce)
                    QTimer::singleShot(0, w, &QDialog::reject);
            }
        }
        return false;
    }
};

} // namespace

// m_main is a QPointer because the window belongs to m_app and goes away with it in cleanup.
class TestTodaysConsumers : public QObject {
    Q_OBJECT

    std::unique_ptr<TestProgramDir> m_dir;
    // Collects the texts, titles and icons of the message boxes raised during a test, which the
    // tests compare.
    std::unique_ptr<MessageRecorder> m_boxes;
    std::unique_ptr<FakeClock> m_clock; // 2010-01-05
    std::unique_ptr<Application> m_app;
    QPointer<MainWindow> m_main; // the application's

    // Dereferences the desk's connection, so it is only usable between init and cleanup while the
    // main window exists.
    SqlConnection& db() { return *m_main->desk().connection(); }
    void addMember(const QString& card, const QString& name, const QString& lastUse,
                   const QString& type = QStringLiteral("积分卡")) {
        // QVERIFY inside a void helper leaves only this helper on failure; the calling test
        // carries on.
        QVERIFY(storeMember(db(), {.card = card, .type = type, .name = name, .lastUse = lastUse}) != 0);
    }
    QTableView* todaysList() const {
        return control<QTableView>(m_main, QStringLiteral("超级列表框载入今日消费会员"));
    }
    QTableView* memberList() const {
        return control<QTableView>(m_main, QStringLiteral("超级列表框载入会员数据"));
    }
    QLabel* countLabel() const { return control<QLabel>(m_main, QStringLiteral("标签显示消费会员数量")); }
    QTabWidget* tabs() const { return control<QTabWidget>(m_main, QStringLiteral("高级选择夹1")); }
    // Reads columns 0 to 2 (name, card, type) of every row. Column 2 is hidden in the view but
    // still present in the model. Reading each index's data is what makes the list read its rows,
    // and unreadableRowsEmptyTheList relies on that.
    QList<QStringList> todaysRows() const {
        QList<QStringList> rows;
        const QAbstractItemModel* model = todaysList()->model();
        for (int r = 0; r < model->rowCount(); ++r)
            rows.append({model->index(r, 0).data().toString(), model->index(r, 1).data().toString(),
                         model->index(r, 2).data().toString()});
        return rows;
    }
    // Matches column 1 through memberListText and returns the first row with that card, or -1 when
    // no row has it.
    int rowOf(const QString& card) const {
        for (int r = 0; r < memberList()->model()->rowCount(); ++r)
            if (m_main->memberListText(r, 1) == card)
                return r;
        return -1;
    }
    // Double click or Enter on the member's row.
    void activateMember(const QString& card) {
        const int row = rowOf(card);
        // With -1 the helper stops here, before selecting anything.
        QVERIFY(row >= 0);
        // The row is selected before the signal because activation also needs a selected row, as
        // activationOnlyWithThePointerOnTheList shows.
        memberList()->selectRow(row);
        Q_EMIT memberList()->activated(memberList()->model()->index(row, 0));
    }

private Q_SLOTS:
    // The directory, recorder and clock exist before the Application is built, and cleanup
    // releases the application first, while they still exist.
    void init() {
        m_dir = std::make_unique<TestProgramDir>();
        QVERIFY(m_dir->isValid());
        m_boxes = std::make_unique<MessageRecorder>();
        m_clock = std::make_unique<FakeClock>();
        m_app = std::make_unique<Application>();
        m_main = &m_app->window();
        // The database objects are opened here so that tests can store members through db() before
        // bringing up the front desk.
        QVERIFY(m_main->desk().openDatabaseObjects());
    }
    void cleanup() {
        m_app.reset();
        m_clock.reset();
        m_boxes.reset();
        m_dir.reset();
    }

    // Of the five members, 1002 was last used the day before and 1004 never. The three used on
    // 2010-01-05 are listed newest added first: 1005, 1003, then 1001. Each keeps its own card
    // type.
    void startUpListsTodaysConsumersLastAddedOnTop() {
        addMember(QStringLiteral("1001"), QStringLiteral("张三"), QStringLiteral("2010-01-05"));
        addMember(QStringLiteral("1002"), QStringLiteral("李四"), QStringLiteral("2010-01-04"));
        addMember(QStringLiteral("1003"), QStringLiteral("王五"), QStringLiteral("2010-01-05"),
                  QStringLiteral("次数卡"));
        addMember(QStringLiteral("1004"), QStringLiteral("赵六"), QString());
        addMember(QStringLiteral("1005"), QStringLiteral("钱七"), QStringLiteral("2010-01-05"),
                  QStringLiteral("消费卡"));
        QVERIFY(m_app->bringUpFrontDesk());
        QCOMPARE(todaysRows(),
                 (QList<QStringList>{
                     {"钱七", "1005", "消费卡"}, {"王五", "1003", "次数卡"}, {"张三", "1001", "积分卡"}}));
        // Written only when the page is shown.
        QCOMPARE(countLabel()->text(), QStringLiteral("标签"));
        // Index 2 is the page of today's consumers; showing it writes the count, which is 3 here.
        tabs()->setCurrentIndex(2);
        QCOMPARE(countLabel()->text(), QStringLiteral("本日消费会员共计：3名"));
        // The listing raised no message box.
        QVERIFY(m_boxes->texts().isEmpty());

        QTableView* list = todaysList();
        QCOMPARE(list->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("消费姓名"));
        QCOMPARE(list->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("消费卡号"));
        // The name and card columns have fixed widths of 70 and 118, and the type stays in the
        // model but is never shown.
        QCOMPARE(list->columnWidth(0), 70);
        QCOMPARE(list->columnWidth(1), 118);
        QVERIFY(list->isColumnHidden(2));
    }

    // More consumers than one block of shown rows: every row is the right
    // member, last added on top, across the blocks.
    void aLongListKeepsItsOrderAcrossBlocks() {
        // There are 150 cards. The even ones are used today, which makes 75 consumers. Prepending
        // builds the expected order, so C150 comes first and C002 last.
        QStringList expected;
        for (int i = 1; i <= 150; ++i) {
            // The card number is padded to three digits, so i = 7 gives "C007".
            const QString card = QStringLiteral("C%1").arg(i, 3, 10, QLatin1Char('0'));
            const bool today = i % 2 == 0;
            addMember(card, QStringLiteral("会员") + QString::number(i),
                      today ? QStringLiteral("2010-01-05") : QStringLiteral("2010-01-04"));
            if (today)
                expected.prepend(card);
        }
        QVERIFY(m_app->bringUpFrontDesk());
        tabs()->setCurrentIndex(2);
        QCOMPARE(countLabel()->text(), QStringLiteral("本日消费会员共计：75名"));
        const QList<QStringList> rows = todaysRows();
        QStringList cards;
        for (const QStringList& row : rows)
            cards << row[1];
        QCOMPARE(cards, expected);
        QCOMPARE(rows.first(), (QStringList{"会员150", "C150", "积分卡"}));
        QCOMPARE(rows.last(), (QStringList{"会员2", "C002", "积分卡"}));
        // Read from the end back to the top, as a scroll does.
        const QAbstractItemModel* model = todaysList()->model();
        // Row 74 is the last of the 75 rows. Row 64 counts down two cards per row from C150,
        // giving 150 - 2 * 64 = 22, which is C022.
        QCOMPARE(model->index(74, 1).data().toString(), QStringLiteral("C002"));
        QCOMPARE(model->index(0, 0).data().toString(), QStringLiteral("会员150"));
        QCOMPARE(model->index(64, 1).data().toString(), QStringLiteral("C022"));
    }

    // Rows that cannot be read when shown are no consumers: the list
    // empties and says why, as the member list does.
    void unreadableRowsEmptyTheList() {
        addMember(QStringLiteral("1001"), QStringLiteral("张三"), QStringLiteral("2010-01-05"));
        QVERIFY(m_app->bringUpFrontDesk());
        m_main->loadTodaysConsumers(); // listed anew, none of its rows read yet
        QCOMPARE(todaysList()->model()->rowCount(), 1);
        // The failure armed here hits the row read that todaysRows causes; failNthStatement(0)
        // turns it off again.
        failNthStatement(1);
        todaysRows();
        failNthStatement(0);
        // The list empties only after the failed read has returned, so the comparison is retried
        // until it does.
        QTRY_COMPARE(todaysList()->model()->rowCount(), 0);
        QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("数据库连接失败！")});
        QCOMPARE(m_boxes->lastTitle(), QStringLiteral("数据库连接失败"));
    }

    void pageShownReadsTheDayAgain() {
        QVERIFY(m_app->bringUpFrontDesk());
        tabs()->setCurrentIndex(2);
        QVERIFY(todaysRows().isEmpty());
        QCOMPARE(countLabel()->text(), QStringLiteral("本日消费会员共计：0名"));

        // A consumption while another page is in view; the next day begins.
        tabs()->setCurrentIndex(1);
        // The member is added while page 1 is current, so only showing page 2 again can list it.
        addMember(QStringLiteral("2001"), QStringLiteral("孙八"), QStringLiteral("2010-01-05"));
        tabs()->setCurrentIndex(2);
        QCOMPARE(todaysRows(), (QList<QStringList>{{"孙八", "2001", "积分卡"}}));
        QCOMPARE(countLabel()->text(), QStringLiteral("本日消费会员共计：1名"));
        tabs()->setCurrentIndex(1);
        // Moving the clock to the next day makes the member's 2010-01-05 no longer today, so the
        // next showing lists nobody.
        m_clock->set(QDateTime(QDate(2010, 1, 6), QTime(8, 0)));
        tabs()->setCurrentIndex(2);
        QVERIFY(todaysRows().isEmpty());
        QCOMPARE(countLabel()->text(), QStringLiteral("本日消费会员共计：0名"));
    }

    void databaseFailureKeepsTheList() {
        addMember(QStringLiteral("1001"), QStringLiteral("张三"), QStringLiteral("2010-01-05"));
        QVERIFY(m_app->bringUpFrontDesk());
        // With the handle closed and a wrong database password configured, the reconnect that
        // showing the page needs has to fail.
        FrontDeskProbe::closeHandle(m_main->desk());
        InstallationConfig wrongKey = m_dir->config();
        wrongKey.databasePassword = QStringLiteral("not-the-key");
        m_dir->setConfig(wrongKey);
        tabs()->setCurrentIndex(2);
        QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("数据库连接失败！")});
        QCOMPARE(m_boxes->lastTitle(), QStringLiteral("数据库连接失败"));
        QCOMPARE(m_boxes->boxes().last().icon, MsgIcon::Warning);
        // The row and the count of 1 from start-up stay as they were after the failure.
        QCOMPARE(todaysRows(), (QList<QStringList>{{"张三", "1001", "积分卡"}}));
        QCOMPARE(countLabel()->text(), QStringLiteral("本日消费会员共计：1名"));
    }

    // A read of the day's list that fails has its message, and the list
    // shown stays the whole list of before.
    void aFailedReadShowsTheMessageNotAShortList() {
        for (const char* card : {"1001", "1002", "1003"})
            addMember(QString::fromLatin1(card), QStringLiteral("张三"), QStringLiteral("2010-01-05"));
        QVERIFY(m_app->bringUpFrontDesk());
        const QList<QStringList> whole = todaysRows();
        QCOMPARE(whole.size(), 3);
        // This first load runs without failure, so the armed failure falls on the second load's
        // read.
        m_main->loadTodaysConsumers(); // the reopened handle's first check
        failNthStatement(1);
        m_main->loadTodaysConsumers();
        failNthStatement(0);
        QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("数据库连接失败！")});
        // The three rows read before the failure are still the list that is shown.
        QCOMPARE(todaysRows(), whole);
    }

    void memberPageShownListsEveryoneAgain() {
        addMember(QStringLiteral("1001"), QStringLiteral("张三"), QString());
        addMember(QStringLiteral("1002"), QStringLiteral("李四"), QString());
        QVERIFY(m_app->bringUpFrontDesk());
        // Query mode 0 with the text 1002 narrows the member list to one row. Leaving the page and
        // coming back must list both members again and rewrite the count.
        control<QComboBox>(m_main, QStringLiteral("组合框查询方式"))->setCurrentIndex(0);
        control<HintLineEdit>(m_main, QStringLiteral("编辑框查询会员"))->setText(QStringLiteral("1002"));
        QCOMPARE(memberList()->model()->rowCount(), 1);
        tabs()->setCurrentIndex(2);
        tabs()->setCurrentIndex(0);
        QCOMPARE(memberList()->model()->rowCount(), 2);
        QCOMPARE(control<QLabel>(m_main, QStringLiteral("标签显示会员数量"))->text(),
                 QStringLiteral("当前共有会员：2名"));
    }

    void cardDetails_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("pointsLine");
        QTest::addColumn<QString>("moneyLine"); // empty: hidden
        QTest::addColumn<QString>("expiry");
        QTest::addColumn<QString>("expiryLine");
        QTest::addColumn<QString>("lastUse");
        QTest::addColumn<QString>("lastUseLine");
        // A points card with no expiry and no last use gets the unlimited and not-yet-used lines.
        // The other cards have their dates written in year-month-day form.
        QTest::newRow("points card") << "积分卡"
                                     << "当前积分：35"
                                     << ""
                                     << ""
                                     << "到期时间：无限期使用"
                                     << ""
                                     << "最后消费时间：此卡尚未消费";
        QTest::newRow("count card") << "次数卡"
                                    << "可用次数：8"
                                    << ""
                                    << "2011-03-05"
                                    << "到期时间：2011年3月5日"
                                    << "2010-01-04"
                                    << "最后消费时间：2010年1月4日";
        QTest::newRow("stored-value card") << "消费卡"
                                           << "当前积分：35"
                                           << "可用金额：10.5"
                                           << ""
                                           << "到期时间：无限期使用"
                                           << "2010-01-05"
                                           << "最后消费时间：2010年1月5日";
    }
    void cardDetails() {
        QFETCH(QString, type);
        QFETCH(QString, pointsLine);
        QFETCH(QString, moneyLine);
        QFETCH(QString, expiry);
        QFETCH(QString, expiryLine);
        QFETCH(QString, lastUse);
        QFETCH(QString, lastUseLine);
        // Sex, birthday, phone and address are not set here, so their expected lines come from the
        // member's default fields.
        QVERIFY(storeMember(db(), {.card = QStringLiteral("A-7"),
                                   .type = type,
                                   .name = QStringLiteral("<b>张三</b>"),
                                   .opened = QStringLiteral("2009-03-02"),
                                   .expiry = expiry,
                                   .balance = 10.5,
                                   .count = 8,
                                   .points = 35,
                                   .remark = QStringLiteral("老顾客"),
                                   .idNumber = QStringLiteral("350203"),
                                   .lastUse = lastUse}) != 0);
        QVERIFY(m_app->bringUpFrontDesk());
        memberList()->selectRow(rowOf(QStringLiteral("A-7")));
        // The window is built directly on the desk and member list, with A-7 selected, instead of
        // through activation.
        MemberCardInfoWindow w(m_main->desk(), memberList());
        QCOMPARE(w.windowTitle(), QStringLiteral("会员详细信息"));
        QCOMPARE(w.size(), QSize(376, 312));
        const Ui::MemberCardInfoWindow* ui = form(w);
        QCOMPARE(ui->透明标签卡号->text(), QStringLiteral("卡号：A-7"));
        QCOMPARE(ui->透明标签卡类型->text(), QStringLiteral("卡类型：") + type);
        QCOMPARE(ui->透明标签当前积分->text(), pointsLine);
        QCOMPARE(ui->透明标签可用金额->isHidden(), moneyLine.isEmpty());
        if (!moneyLine.isEmpty())
            QCOMPARE(ui->透明标签可用金额->text(), moneyLine);
        QCOMPARE(ui->透明标签开卡时间->text(), QStringLiteral("开卡时间：2009年3月2日"));
        QCOMPARE(ui->透明标签到期时间->text(), expiryLine);
        QCOMPARE(ui->透明标签最后使用时间->text(), lastUseLine);
        // The name holds markup, but the label is plain text, so the tags show literally.
        QCOMPARE(ui->透明标签姓名->text(), QStringLiteral("姓名：<b>张三</b>"));
        QCOMPARE(ui->透明标签姓名->textFormat(), Qt::PlainText);
        QCOMPARE(ui->透明标签性别->text(), QStringLiteral("性别：男"));
        QCOMPARE(ui->透明标签生日->text(), QStringLiteral("生日：5月1日"));
        QCOMPARE(ui->透明标签电话->text(), QStringLiteral("电话：13800138000"));
        QCOMPARE(ui->透明标签地址->text(), QStringLiteral("地址：厦门路1号"));
        QCOMPARE(ui->透明标签证件号码->text(), QStringLiteral("证件号码：350203"));
        QCOMPARE(ui->透明标签备注->text(), QStringLiteral("备注：老顾客"));
        // Reading the card must leave nothing open on the desk.
        QVERIFY(FrontDeskProbe::leftNothingOpen(m_main->desk()));
    }

    void activatedMemberOpensItsCardBesideTheSidebar_data() {
        QTest::addColumn<int>("mainLeft");
        QTest::addColumn<QPoint>("expected");
        // With the main window at x = 300 there is no room for the 376-wide card on the left, so
        // it goes 5 pixels right of a 255-wide main window: 300 + 255 + 5 = 560. At x = 400 it
        // fits to the left: 400 - 5 - 376 = 19. The y value of 200 is the pointer's height.
        QTest::newRow("no room on the left") << 300 << QPoint(560, 200);
        QTest::newRow("room on the left") << 400 << QPoint(19, 200);
    }
    void activatedMemberOpensItsCardBesideTheSidebar() {
        QFETCH(int, mainLeft);
        QFETCH(QPoint, expected);
        addMember(QStringLiteral("1001"), QStringLiteral("张三"), QString());
        addMember(QStringLiteral("1002"), QStringLiteral("李四"), QString(), QStringLiteral("次数卡"));
        QVERIFY(m_app->bringUpFrontDesk());
        m_main->move(mainLeft, 0);
        FakePointer pointer;
        // Activation only opens a card when the pointer is over the member list.
        pointer.under = memberList()->viewport();
        CardWindowWatch<> watch;
        QPoint at;
        QString card;
        bool modal = false;
        // Runs inside the Show event, before the queued reject, so the window is still open when
        // it is read.
        watch.onShow = [&](MemberCardInfoWindow* w) {
            at = w->pos();
            card = form(w)->透明标签卡号->text();
            modal = w->isModal();
        };
        activateMember(QStringLiteral("1002"));
        // activateMember returns only after the modal card has closed, so the count is already
        // final.
        QCOMPARE(watch.shown, 1);
        QVERIFY(modal);
        QCOMPARE(card, QStringLiteral("卡号：1002"));
        QCOMPARE(at, expected);
    }

    // A card that cannot be read is a message, never an empty card.
    void unreadableCardOpensNoWindow() {
        addMember(QStringLiteral("1001"), QStringLiteral("张三"), QString());
        QVERIFY(m_app->bringUpFrontDesk());
        FakePointer pointer;
        pointer.under = memberList()->viewport();
        CardWindowWatch<> watch;
        memberList()->selectRow(rowOf(QStringLiteral("1001")));
        // While the failure is armed, activation must show a message and no window; after it is
        // turned off, the same activation opens the card.
        failNthStatement(1);
        Q_EMIT memberList()->activated(memberList()->currentIndex());
        failNthStatement(0);
        QCOMPARE(watch.shown, 0);
        QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("数据库连接失败！")});
        QCOMPARE(m_boxes->lastTitle(), QStringLiteral("数据库连接失败"));
        activateMember(QStringLiteral("1001"));
        QCOMPARE(watch.shown, 1);
    }

    void activationOnlyWithThePointerOnTheList() {
        addMember(QStringLiteral("1001"), QStringLiteral("张三"), QString());
        QVERIFY(m_app->bringUpFrontDesk());
        FakePointer pointer;
        CardWindowWatch<> watch;
        // Pointers over another list, or over nothing, both block activation.
        pointer.under = todaysList(); // another list of the sidebar
        activateMember(QStringLiteral("1001"));
        pointer.under = nullptr;
        activateMember(QStringLiteral("1001"));
        QCOMPARE(watch.shown, 0);

        // Enter on a list without a selected row opens nothing either.
        pointer.under = memberList();
        memberList()->clearSelection();
        // The index is valid but nothing is selected, so a valid index alone opens no card.
        Q_EMIT memberList()->activated(memberList()->model()->index(0, 0));
        QCOMPARE(watch.shown, 0);
        activateMember(QStringLiteral("1001"));
        QCOMPARE(watch.shown, 1);
    }

    // Today's list opens what the picked member bought today.
    void activatedConsumerOpensTheDaysDetails() {
        addMember(QStringLiteral("1001"), QStringLiteral("张三"), QStringLiteral("2010-01-05"));
        addMember(QStringLiteral("1005"), QStringLiteral("钱七"), QStringLiteral("2010-01-05"),
                  QStringLiteral("消费卡"));
        QVERIFY(m_app->bringUpFrontDesk());
        tabs()->setCurrentIndex(2);
        FakePointer pointer;
        pointer.under = todaysList()->viewport();
        CardWindowWatch<DayConsumptionWindow> watch;
        QString card;
        bool modal = false;
        watch.onShow = [&](DayConsumptionWindow* w) {
            card = form(w)->标签消费卡号->text();
            modal = w->isModal();
        };
        // Row 0 is 1005, the member added last.
        todaysList()->selectRow(0);
        Q_EMIT todaysList()->activated(todaysList()->model()->index(0, 0));
        QCOMPARE(watch.shown, 1);
        QVERIFY(modal);
        QCOMPARE(card, QStringLiteral("卡号：1005"));
    }

    void anotherCurrentRowClosesTheCard() {
        addMember(QStringLiteral("1001"), QStringLiteral("张三"), QString());
        addMember(QStringLiteral("1002"), QStringLiteral("李四"), QString());
        QVERIFY(m_app->bringUpFrontDesk());
        FakePointer pointer;
        pointer.under = memberList()->viewport();
        CardWindowWatch<> watch;
        // The card must stay open until the change of current row closes it.
        watch.closeAtOnce = false;
        QPointer<MemberCardInfoWindow> opened;
        bool forced = false;
        watch.onShow = [&](MemberCardInfoWindow* w) {
            opened = w;
            // Should the row change not close it, the test still ends.
            QTimer::singleShot(int(timeBound(3000)), w, [w, &forced] {
                forced = true;
                w->reject();
            });
            // Queued so that it runs inside the card's modal loop. NoUpdate moves the current
            // index without selecting the row.
            QTimer::singleShot(0, this, [this] {
                memberList()->selectionModel()->setCurrentIndex(
                    memberList()->model()->index(rowOf("1001"), 0), QItemSelectionModel::NoUpdate);
            });
        };
        activateMember(QStringLiteral("1002")); // returns once the window is gone
        QCOMPARE(watch.shown, 1);
        QVERIFY(!forced);
        // Closing the card through a row change leaves no member row selected.
        QCOMPARE(m_main->selectedMemberRow(), -1);
        // Without an open card window a new row is only selected.
        memberList()->selectRow(rowOf(QStringLiteral("1002")));
        QCOMPARE(m_main->selectedMemberRow(), rowOf(QStringLiteral("1002")));
    }
};

QTEST_MAIN(TestTodaysConsumers)
#include "tst_todaysconsumers.moc"
