// The SMS platform as the main window opens and feeds it: its sidebar button
// and the lunar caption the birthday filter reads.
#include "app/application.h"
#include "app/mainwindow.h"
#include "form.h"
#include "messagerecorder.h"
#include "programdir.h"
#include "sms/smsplatformwindow.h"
#include "testdata.h"
#include "ui_smsplatformwindow.h"

#include <QCheckBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

#include <memory>

namespace {

// The main window brought up on a fresh program directory, the clock stopped.
class MainDesk {
public:
    MainDesk() : app(std::make_unique<Application>()), main(&app->window()) {
        ok = dir.isValid() && app->bringUpFrontDesk();
        boxes.clear();
    }
    ~MainDesk() { app.reset(); }

    void addMember(const QString& card, const QString& phone, const QString& birthday) {
        TestMember m;
        m.card = card;
        m.phone = phone;
        m.birthday = birthday;
        storeMember(*main->desk().connection(), m);
    }
    QPushButton* button(const QString& name) const { return main->findChild<QPushButton*>(name); }
    // Today's lunar date changed after start-up: the desk's text and the
    // caption that shows it, as the birthday step writes them.
    void setTodayLunar(const QString& lunar) {
        FrontDesk::BirthdayTexts texts = main->desk().birthdayTexts();
        texts.todayLunar = lunar;
        main->desk().setBirthdayTexts(texts);
        button(QStringLiteral("超级按钮农历表"))->setText(lunar);
    }

    TestProgramDir dir;
    MessageRecorder boxes;
    FakeClock clock; // 2010-01-05 10:00
    std::unique_ptr<Application> app;
    QPointer<MainWindow> main; // the application's
    bool ok = false;
};

QStringList phones(const QAbstractItemView* list) {
    QStringList out;
    for (int i = 0; i < list->model()->rowCount(); ++i)
        out << list->model()->index(i, 1).data().toString();
    return out;
}

} // namespace

class TestSmsFromMain : public QObject {
    Q_OBJECT

    std::unique_ptr<MainDesk> f;

private Q_SLOTS:
    void init() {
        f = std::make_unique<MainDesk>();
        QVERIFY(f->ok);
    }
    void cleanup() { f.reset(); }

    void sidebarButtonOpensItOnce() {
        QPushButton* open = f->button(QStringLiteral("超级按钮短信平台"));
        QVERIFY(open);
        open->click();
        open->click();
        QCOMPARE(f->main->findChildren<SmsPlatformWindow*>().size(), 1);
        QVERIFY(f->main->findChild<SmsPlatformWindow*>()->isVisible());
    }

    // Read at the click, so a lunar date changed after start-up counts.
    void birthdayFilterReadsTheLunarCaption() {
        f->addMember(QStringLiteral("K0001"), QStringLiteral("13800000001"), QStringLiteral("1月5日"));
        f->addMember(QStringLiteral("K0002"), QStringLiteral("13800000002"), QStringLiteral("正月初五"));
        f->addMember(QStringLiteral("K0003"), QStringLiteral("13800000003"), QString());
        f->button(QStringLiteral("超级按钮短信平台"))->click();
        auto* w = f->main->findChild<SmsPlatformWindow*>();
        QVERIFY(w);
        QPushButton* caption = f->button(QStringLiteral("超级按钮农历表"));
        QVERIFY(caption);

        f->setTodayLunar(QStringLiteral("正月初五"));
        form(w)->选择框生日会员->click();
        QCOMPARE(phones(form(w)->超级列表框会员联系方式), (QStringList{"13800000001", "13800000002"}));
        form(w)->选择框生日会员->click(); // untick: all again
        QCOMPARE(phones(form(w)->超级列表框会员联系方式).size(), 3);

        // An empty caption lists nobody more than the solar date does.
        f->setTodayLunar(QString());
        form(w)->选择框生日会员->click();
        QCOMPARE(phones(form(w)->超级列表框会员联系方式), QStringList{"13800000001"});
        QCOMPARE(f->boxes.count(), 0);
    }
};

QTEST_MAIN(TestSmsFromMain)
#include "tst_smsfrommain.moc"
