// The mail upload window and the quick upload of F10 and the exit, against
// a real SMTP server that wants STARTTLS before the login.
#include "backoffice/backup/databasecopy.h"
#include "backoffice/mail/mailuploadwindow.h"
#include "backoffice/mail/uploadstatuswindow.h"
#include "backoffice/openers.h"
#include "backofficefixture.h"
#include "form.h"
#include "platform/smtpclient.h"
#include "services/settingsstore.h"
#include "smtptestserver.h"
#include "ui_mailuploadwindow.h"
#include "ui_uploadstatuswindow.h"
#include "uidriver.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>

#include <algorithm>

namespace {

// The box text for a failed connection or login, on the window and on the quick upload.
const QString connectionFailed = QStringLiteral("邮箱连接失败，请检查网络连接状态！核对用户名密码");
// The box text once connected but not sent: a refused recipient, a missing attachment or a stalled
// end of data.
const QString sendFailed = QStringLiteral("邮件发送失败！请重新发送！");
const QString recipient = QStringLiteral("boss@mail-b.test");
// Provider A's web login page and the entry page passed to it as its url parameter, as
// webMailOfProviderA shows.
const QString loginPage = QStringLiteral("https://web.mail-a.test/logins.jsp");
const QString entryPage = QStringLiteral("https://web.mail-a.test/coremail/fcg/ntesdoor2");
// Provider B has only a home page, which is opened as is.
const QString homePageB = QStringLiteral("https://web.mail-b.test/");

// A missing or unreadable file yields an empty array, the same as an empty file.
QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The Text colour of the box's palette, which the window greys for saved values and turns black on
// a change.
QColor textColour(const QLineEdit* box) {
    return box->palette().color(QPalette::Text);
}

// A back-office run whose provider A is the test server (trusted through its
// certificate unless told otherwise), with a backup of the database to send.
struct MailFixture : BackOfficeFixture {
    // ok collects each step: the fixture's own setup, the running server, and the database copy
    // that serves as the attachment.
    explicit MailFixture(const SmtpTestOptions& options = {}, bool trust = true) : server(options) {
        ok = ok && server.isRunning();
        InstallationConfig config = dir.config();
        // Provider A is the local test server, and its domain is added to the user name, so "shop"
        // sends as shop@mail-a.test.
        config.mailA = {QStringLiteral("127.0.0.1"), server.port(), QStringLiteral("mail-a.test"), loginPage,
                        entryPage};
        // Provider B is listed in the window and opened as a web page, but no mail here is sent
        // through it; its entry page is empty.
        config.mailB = {
            QStringLiteral("smtp.mail-b.test"), 465, QStringLiteral("mail-b.test"), homePageB, {}};
        // Without the server's certificate file the client has nothing to trust the server by, and
        // the connection fails, as in the untrusted row of uploadFailures.
        config.caFile = trust ? server.certificateFile() : QString();
        dir.setConfig(config);
        // The backup's name has Chinese characters, so the attachment's file name must come
        // through the mail intact.
        backup = dir.file(QStringLiteral("会员备份.dak"));
        ok = ok && copyDatabaseFile(dir.databaseFile(), backup) == CopyOutcome::Copied;
    }
    // Replaces, and so deletes, any window opened before; ui() and fill() need a window opened
    // here first.
    MailUploadWindow* openWindow() {
        window = std::make_unique<MailUploadWindow>();
        return window.get();
    }
    Ui::MailUploadWindow* ui() const { return form(window); }
    void fill(const QString& user, const QString& password, const QString& to, const QString& file) {
        ui()->编辑框用户名->setText(user);
        ui()->编辑框用户密码->setText(password);
        ui()->编辑框收件邮箱地址->setText(to);
        ui()->编辑框附件路径->setText(file);
    }
    // Writes the four settings the window shows in grey and the quick upload reads; the backup
    // path also serves as the attachment.
    void saveAccount(const QString& user, const QString& password) {
        writeSetting(Settings::MailUser, user);
        writeSetting(Settings::MailPassword, password);
        writeSetting(Settings::MailRecipient, recipient);
        writeSetting(Settings::BackupPath, backup);
    }

    SmtpTestServer server;
    QString backup;
    std::unique_ptr<MailUploadWindow> window;
};

} // namespace

// Each slot builds its own MailFixture, so every slot gets a fresh server, fresh settings and its
// own database copy.
class TestMailUpload : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void windowOpensWithTheSavedValuesInGrey() {
        MailFixture f;
        QVERIFY2(f.ok, qPrintable(f.server.error()));
        f.saveAccount(QStringLiteral("shop"), QStringLiteral("mail-pass"));
        f.openWindow();
        QCOMPARE(f.window->windowTitle(), QStringLiteral("发送文件到邮箱"));
        QCOMPARE(f.window->size(), QSize(384, 296));
        QComboBox* servers = f.ui()->组合框邮箱地址;
        QVERIFY(!servers->isEditable());
        QCOMPARE(servers->count(), 2);
        // Hosts come from the installation config in order: provider A, the local server, comes
        // first and is selected.
        QCOMPARE(servers->itemText(0), QStringLiteral("127.0.0.1"));
        QCOMPARE(servers->itemText(1), QStringLiteral("smtp.mail-b.test"));
        QCOMPARE(servers->currentIndex(), 0);
        QCOMPARE(f.ui()->编辑框用户名->text(), QStringLiteral("shop"));
        QCOMPARE(f.ui()->编辑框用户密码->text(), QStringLiteral("mail-pass"));
        QCOMPARE(f.ui()->编辑框用户密码->echoMode(), QLineEdit::Password);
        QCOMPARE(f.ui()->编辑框收件邮箱地址->text(), recipient);
        QCOMPARE(f.ui()->编辑框附件路径->text(), f.backup);
        QVERIFY(f.ui()->图片框1->isHidden());
        // Saved values are shown in RGB(192,192,192); typed or picked values are black.
        const QColor grey(192, 192, 192);
        for (QLineEdit* box : {f.ui()->编辑框用户名, f.ui()->编辑框用户密码, f.ui()->编辑框收件邮箱地址,
                               f.ui()->编辑框附件路径})
            QCOMPARE(textColour(box), grey);
        // A click keeps a saved value; a change turns it black.
        f.window->show();
        // The click leaves the saved text in place and unselected, so the key appends to give
        // "shopx"; only the changed box turns black.
        QTest::mouseClick(f.ui()->编辑框用户名, Qt::LeftButton);
        QCOMPARE(f.ui()->编辑框用户名->text(), QStringLiteral("shop"));
        QTest::keyClick(f.ui()->编辑框用户名, Qt::Key_X);
        QCOMPARE(f.ui()->编辑框用户名->text(), QStringLiteral("shopx"));
        QCOMPARE(textColour(f.ui()->编辑框用户名), QColor(Qt::black));
        QCOMPARE(textColour(f.ui()->编辑框用户密码), grey);
    }

    void windowWithoutSavedValues() {
        MailFixture f;
        QVERIFY2(f.ok, qPrintable(f.server.error()));
        f.openWindow();
        for (QLineEdit* box : {f.ui()->编辑框用户名, f.ui()->编辑框用户密码, f.ui()->编辑框收件邮箱地址,
                               f.ui()->编辑框附件路径})
            QVERIFY(box->text().isEmpty());
    }

    // Calling the opener twice raises the one window, a child of the main window, instead of
    // opening a second. It is deleted here because nothing closes it.
    void sidebarOpensOneModelessWindow() {
        MailFixture f;
        QVERIFY2(f.ok, qPrintable(f.server.error()));
        openMailUploadWindow(f.main.get());
        openMailUploadWindow(f.main.get());
        const QList<MailUploadWindow*> open = f.main->findChildren<MailUploadWindow*>();
        QCOMPARE(open.size(), 1);
        QVERIFY(open.first()->isVisible());
        QVERIFY(!open.first()->isModal());
        delete open.first();
    }

    void uploadSendsOneMailThroughProviderA() {
        MailFixture f;
        QVERIFY2(f.ok, qPrintable(f.server.error()));
        f.openWindow();
        f.fill(QStringLiteral("shop"), QStringLiteral("mail-pass"), recipient, f.backup);
        bool busyDuring = false;
        // The timer fires inside click() while the send lets events run, and records whether the
        // busy cursor was shown then.
        QTimer::singleShot(0, f.window.get(), [&] { busyDuring = busyCursorShown(); });
        f.ui()->按钮上传到邮箱->click();
        QVERIFY(busyDuring);
        QVERIFY(!QApplication::overrideCursor());
        // A success shows no box; the status label reports it instead.
        QVERIFY(f.boxes.texts().isEmpty());
        QCOMPARE(f.ui()->透明标签状态->text(), QStringLiteral("邮件已发送"));
        QVERIFY(f.ui()->图片框1->isHidden());
        const QList<SmtpTestServer::Mail> mails = f.server.mails();
        QCOMPARE(mails.size(), 1);
        const SmtpTestServer::Mail& m = mails.first();
        // MAIL FROM and the From header both carry the user with provider A's domain.
        QCOMPARE(m.mailFrom, QStringLiteral("shop@mail-a.test"));
        QCOMPARE(m.from, QStringLiteral("shop@mail-a.test"));
        QCOMPARE(m.rcptTos, QStringList{recipient});
        QCOMPARE(m.to, recipient);
        QCOMPARE(m.subject, QStringLiteral("鹭汀会员管理软件"));
        QCOMPARE(m.bodies, QStringList{QStringLiteral("文件备份")});
        QCOMPARE(m.attachments.size(), 1);
        QCOMPARE(m.attachments.first().fileName, QStringLiteral("会员备份.dak"));
        QVERIFY(m.attachments.first().data == bytesOf(f.backup));
        // The server saw the data and then the quit, so the client ends the session after the one
        // mail.
        QCOMPARE(f.server.events(), QStringList({"data", "quit"}));
    }

    // logins is what the server recorded: "refused shop" for a rejected password and "ok shop" for
    // each accepted one. Without STARTTLS or a trusted certificate, no login is sent at all. A
    // refused recipient fails after two logins, a recipient with a line break after one, and
    // neither leaves a mail. The status label differs from the box only on connection failures.
    void uploadFailures_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("trust");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QStringList>("logins");
        const int starttls = int(SmtpTestOptions::StartTls);
        QTest::newRow("wrong password") << starttls << true << "wrong" << recipient << connectionFailed
                                        << "邮箱连接失败！请尝试手动登陆邮箱" << QStringList{"refused shop"};
        QTest::newRow("no STARTTLS") << int(SmtpTestOptions::NoTls) << true << "mail-pass" << recipient
                                     << connectionFailed << "邮箱连接失败！请尝试手动登陆邮箱"
                                     << QStringList();
        QTest::newRow("untrusted certificate")
            << starttls << false << "mail-pass" << recipient << connectionFailed
            << "邮箱连接失败！请尝试手动登陆邮箱" << QStringList();
        QTest::newRow("refused recipient")
            << starttls << true << "mail-pass"
            << "nobody@mail-b.test" << sendFailed << sendFailed << QStringList{"ok shop", "ok shop"};
        QTest::newRow("line break in recipient")
            << starttls << true << "mail-pass"
            << "boss@mail-b.test\nRCPT TO:<x@y.test>" << sendFailed << sendFailed << QStringList{"ok shop"};
    }
    void uploadFailures() {
        QFETCH(int, mode);
        QFETCH(bool, trust);
        QFETCH(QString, password);
        QFETCH(QString, to);
        QFETCH(QString, box);
        QFETCH(QString, status);
        QFETCH(QStringList, logins);
        // Every row's server refuses nobody@mail-b.test as a recipient; only the refused-recipient
        // row sends to it.
        SmtpTestOptions options;
        options.mode = SmtpTestOptions::Mode(mode);
        options.refusedRecipients = {QStringLiteral("nobody@mail-b.test")};
        MailFixture f(options, trust);
        QVERIFY2(f.ok, qPrintable(f.server.error()));
        f.openWindow();
        f.fill(QStringLiteral("shop"), password, to, f.backup);
        // Starts true, so the check also fails if no box is ever shown.
        bool overriddenAtBox = true;
        f.boxes.onShow = [&](const MessageRequest&) {
            overriddenAtBox = QApplication::overrideCursor() != nullptr;
        };
        f.ui()->按钮上传到邮箱->click();
        QVERIFY(!overriddenAtBox);
        QCOMPARE(f.boxes.texts(), QStringList{box});
        QCOMPARE(f.boxes.lastTitle(), QStringLiteral("文件发送"));
        QCOMPARE(f.ui()->透明标签状态->text(), status);
        QVERIFY(f.ui()->图片框1->isHidden());
        QCOMPARE(f.server.logins(), logins);
        QVERIFY(f.server.mails().isEmpty());
    }

    // Blank-only boxes count as empty for the user name and the recipient. Each refusal comes
    // before any connection, so the server records no login and the status label stays empty.
    // These refusals use the title "发送文件", not the "文件发送" of send results.
    void blankBoxesAreRefusedBeforeAnyConnection_data() {
        QTest::addColumn<QStringList>("boxes"); // user, password, recipient, file
        QTest::addColumn<QString>("text");
        QTest::newRow("user of blanks") << QStringList{"   ", "p", "r", "f"} << "请输入发件邮箱登录名";
        QTest::newRow("no password") << QStringList{"shop", "", "r", "f"} << "请输入发件邮箱密码";
        QTest::newRow("no recipient") << QStringList{"shop", "p", " ", "f"} << "请输入收件邮箱地址";
        QTest::newRow("no file") << QStringList{"shop", "p", "r", ""} << "请选择发送的附件";
    }
    void blankBoxesAreRefusedBeforeAnyConnection() {
        QFETCH(QStringList, boxes);
        QFETCH(QString, text);
        MailFixture f;
        QVERIFY2(f.ok, qPrintable(f.server.error()));
        f.openWindow();
        f.fill(boxes[0], boxes[1], boxes[2], boxes[3]);
        f.ui()->按钮上传到邮箱->click();
        QCOMPARE(f.boxes.texts(), QStringList{text});
        QCOMPARE(f.boxes.lastTitle(), QStringLiteral("发送文件"));
        QVERIFY(f.server.logins().isEmpty());
        QVERIFY(f.ui()->透明标签状态->text().isEmpty());
    }

    void quickUploadSendsTheBackupWithTheSavedAccount() {
        MailFixture f;
        QVERIFY2(f.ok, qPrintable(f.server.error()));
        f.saveAccount(QStringLiteral("shop"), QStringLiteral("mail-pass"));
        // The popup is placed like the backup popup: at the window's x of 120 and at a y of the
        // window's height minus 255.
        f.main->move(120, 40);
        // What the popup shows once the login went through and before the mail arrives.
        struct Seen {
            QString text;
            QPoint at;
            QStringList logins;
            qsizetype mails;
            bool busy;
        };
        QList<Seen> seen;
        // A zero-interval timer samples every visible upload status window each time the event
        // loop turns during quickMailUpload; it can only fire because the upload lets events run.
        QTimer watch;
        watch.setInterval(0);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* s = qobject_cast<UploadStatusWindow*>(w); s && s->isVisible())
                    seen.append({form(s)->透明标签上传状态->text(), s->pos(), f.server.logins(),
                                 f.server.mails().size(), busyCursorShown()});
        });
        watch.start();
        quickMailUpload(f.main.get());
        watch.stop();
        QVERIFY(f.boxes.texts().isEmpty());
        QVERIFY(!seen.isEmpty());
        // The first sample falls after the login and before delivery: the connected text, one
        // accepted login and no mail yet.
        QCOMPARE(seen.first().text, QStringLiteral("邮箱连接成功！正在发送文件，请稍等...."));
        QCOMPARE(seen.first().at, QPoint(120, f.main->height() - 255));
        QCOMPARE(seen.first().logins, QStringList{"ok shop"});
        QCOMPARE(seen.first().mails, 0);
        // The send runs under the busy cursor.
        QVERIFY(std::any_of(seen.begin(), seen.end(), [](const Seen& s) { return s.busy; }));
        QVERIFY(!QApplication::overrideCursor());
        // The popup is hidden once the upload ends.
        for (QWidget* w : QApplication::topLevelWidgets())
            QVERIFY(!qobject_cast<UploadStatusWindow*>(w) || !w->isVisible());

        const QList<SmtpTestServer::Mail> mails = f.server.mails();
        QCOMPARE(mails.size(), 1);
        // The quick upload's subject ends in a space, unlike the window's subject.
        QCOMPARE(mails.first().subject, QStringLiteral("鹭汀会员管理软件 "));
        QCOMPARE(mails.first().mailFrom, QStringLiteral("shop@mail-a.test"));
        QCOMPARE(mails.first().rcptTos, QStringList{recipient});
        QCOMPARE(mails.first().attachments.size(), 1);
        QVERIFY(mails.first().attachments.first().data == bytesOf(f.backup));
    }

    void quickUploadFailures_data() {
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("text");
        // With no saved account nothing reaches the server, yet the connection-failure text shows.
        // A wrong saved password fails the same way, after a login attempt. A missing backup file
        // connects but fails to send.
        QTest::newRow("no saved account") << false << ""
                                          << "" << connectionFailed;
        QTest::newRow("wrong password") << true << "wrong"
                                        << "" << connectionFailed;
        QTest::newRow("missing backup file") << true << "mail-pass"
                                             << "gone.dak" << sendFailed;
    }
    void quickUploadFailures() {
        QFETCH(bool, saved);
        QFETCH(QString, password);
        QFETCH(QString, file);
        QFETCH(QString, text);
        MailFixture f;
        QVERIFY2(f.ok, qPrintable(f.server.error()));
        if (saved)
            f.saveAccount(QStringLiteral("shop"), password);
        // Points the backup path, and so the attachment, at a file that does not exist, replacing
        // the path saveAccount wrote.
        if (!file.isEmpty())
            writeSetting(Settings::BackupPath, f.dir.file(file));
        bool overriddenAtBox = true;
        f.boxes.onShow = [&](const MessageRequest&) {
            overriddenAtBox = QApplication::overrideCursor() != nullptr;
        };
        quickMailUpload(f.main.get());
        QVERIFY(!overriddenAtBox);
        QCOMPARE(f.boxes.texts(), QStringList{text});
        QCOMPARE(f.boxes.lastTitle(), QStringLiteral("文件发送"));
        QVERIFY(f.server.mails().isEmpty());
        if (!saved)
            QVERIFY(f.server.logins().isEmpty());
    }

    // The server takes the data and never answers its end: the window and
    // the quick upload of F10 and the exit give up after the stall limit.
    void aStalledSendEndsWithTheFailureText_data() {
        QTest::addColumn<bool>("quick");
        QTest::newRow("window") << false;
        QTest::newRow("quick upload") << true;
    }
    void aStalledSendEndsWithTheFailureText() {
        QFETCH(bool, quick);
        const int limitMs = 2000;
        // The stall limit is global to SmtpClient. The guard puts it back to 0 on every way out of
        // the slot, a failed check included.
        SmtpClient::setStallLimitMs(limitMs);
        const auto restore = qScopeGuard([] { SmtpClient::setStallLimitMs(0); });
        SmtpTestOptions options;
        options.stall = SmtpTestOptions::StallAtEndOfData;
        MailFixture f(options);
        QVERIFY2(f.ok, qPrintable(f.server.error()));
        qint64 shownAt = 0;
        // This time is compared below with the server's time of the last data event, so both are
        // taken as milliseconds since the epoch.
        f.boxes.onShow = [&](const MessageRequest&) { shownAt = QDateTime::currentMSecsSinceEpoch(); };
        QElapsedTimer clock;
        clock.start();
        if (quick) {
            f.saveAccount(QStringLiteral("shop"), QStringLiteral("mail-pass"));
            quickMailUpload(f.main.get());
        } else {
            f.openWindow();
            f.fill(QStringLiteral("shop"), QStringLiteral("mail-pass"), recipient, f.backup);
            f.ui()->按钮上传到邮箱->click();
            // The window route also shows the failure in its status label.
            QCOMPARE(f.ui()->透明标签状态->text(), sendFailed);
        }
        // Two logins over TLS come first, slow under the sanitizers; a send
        // that waits for the server's own time-out takes minutes.
        QVERIFY2(clock.elapsed() < limitMs + 30000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(f.boxes.texts(), QStringList{sendFailed});
        QCOMPARE(f.boxes.lastTitle(), QStringLiteral("文件发送"));
        // Both routes log in twice before the data stalls.
        QCOMPARE(f.server.logins(), QStringList({"ok shop", "ok shop"}));
        // From the last byte to the box the limit holds, the goodbye included.
        const qint64 afterData = shownAt - f.server.lastEventAt(QStringLiteral("data"));
        // The limit of 2000 ms plus 1500 ms of allowance means the box must show within 3500 ms of
        // the server receiving the last data.
        QVERIFY2(afterData < limitMs + 1500, qPrintable(QString::number(afterData)));
    }

    void webMailOfProviderA() {
        MailFixture f;
        QVERIFY2(f.ok, qPrintable(f.server.error()));
        f.openWindow();
        // A user name with & and = must be escaped so that it cannot add a url parameter of its
        // own. The query carries username=a%26url%3Dx and exactly two items, and url is still
        // provider A's entry page.
        f.ui()->编辑框用户名->setText(QStringLiteral("a&url=x"));
        f.ui()->编辑框用户密码->setText(QStringLiteral("secret-pw"));
        f.ui()->按钮登陆邮箱->click();
        QCOMPARE(f.desktop.opened.size(), 1);
        const QUrl opened = f.desktop.opened.first();
        QCOMPARE(opened.adjusted(QUrl::RemoveQuery), QUrl(loginPage));
        const QString query = opened.query(QUrl::FullyEncoded);
        QVERIFY2(query.contains(QStringLiteral("username=a%26url%3Dx")), qPrintable(query));
        const QUrlQuery items(opened);
        QCOMPARE(items.queryItems(QUrl::FullyDecoded).size(), 2);
        QCOMPARE(items.queryItemValue(QStringLiteral("username"), QUrl::FullyDecoded),
                 QStringLiteral("a&url=x"));
        QCOMPARE(items.queryItemValue(QStringLiteral("url"), QUrl::FullyDecoded), entryPage);
        // The password box is filled but never goes into the opened URL.
        QVERIFY(!opened.toString().contains(QStringLiteral("secret-pw")));

        // Provider B opens its home page as is, with no user in it.
        f.ui()->组合框邮箱地址->setCurrentIndex(1);
        f.ui()->按钮登陆邮箱->click();
        QCOMPARE(f.desktop.opened.size(), 2);
        QCOMPARE(f.desktop.opened.last(), QUrl(homePageB));
        QVERIFY(f.boxes.texts().isEmpty());
    }

    // Each empty box is refused with its own text under the "发送文件" title, and no page opens.
    void webMailNeedsUserAndPassword_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("text");
        QTest::newRow("no user") << ""
                                 << "p"
                                 << "用户名不能为空";
        QTest::newRow("no password") << "shop"
                                     << ""
                                     << "用户密码不能为空";
    }
    void webMailNeedsUserAndPassword() {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, text);
        MailFixture f;
        QVERIFY2(f.ok, qPrintable(f.server.error()));
        f.openWindow();
        f.ui()->编辑框用户名->setText(user);
        f.ui()->编辑框用户密码->setText(password);
        f.ui()->按钮登陆邮箱->click();
        QCOMPARE(f.boxes.texts(), QStringList{text});
        QCOMPARE(f.boxes.lastTitle(), QStringLiteral("发送文件"));
        QVERIFY(f.desktop.opened.isEmpty());
    }

    void rememberingTheSendingState() {
        MailFixture f;
        QVERIFY2(f.ok, qPrintable(f.server.error()));
        f.openWindow();
        f.fill(QStringLiteral("shop"), QStringLiteral("mail-pass"), recipient, f.backup);
        // Checking the box writes all four boxes to the settings at once.
        f.ui()->选择框记住密码用户名->click();
        QCOMPARE(readSetting(Settings::MailUser), QStringLiteral("shop"));
        QCOMPARE(readSetting(Settings::MailPassword), QStringLiteral("mail-pass"));
        QCOMPARE(readSetting(Settings::MailRecipient), recipient);
        QCOMPARE(readSetting(Settings::BackupPath), f.backup);
        // Unchecking blanks the four settings but keeps their keys.
        f.ui()->选择框记住密码用户名->click();
        for (const Setting& s :
             {Settings::MailUser, Settings::MailPassword, Settings::MailRecipient, Settings::BackupPath}) {
            QVERIFY(settingExists(s));
            QCOMPARE(readSetting(s), QString());
        }
    }

    // The remembered file box is the backup path of F7; a file the program
    // keeps itself is refused there, not written over.
    void aRememberedProgramFileIsNoBackupTarget() {
        MailFixture f;
        QVERIFY2(f.ok, qPrintable(f.server.error()));
        // installation.ini lies in the fixture's program directory. The window stores it as the
        // backup path without complaint, and only quickBackup refuses it.
        const QString own = f.dir.file(QStringLiteral("installation.ini"));
        const QByteArray before = bytesOf(own);
        f.openWindow();
        f.fill(QStringLiteral("shop"), QStringLiteral("mail-pass"), recipient, own);
        f.ui()->选择框记住密码用户名->click();
        QCOMPARE(readSetting(Settings::BackupPath), own);
        quickBackup(f.main.get());
        QCOMPARE(f.boxes.texts(), QStringList{QStringLiteral("备份路径不可与数据库文件相同，请重新选择！")});
        // With no pause and the file's bytes unchanged, nothing was copied over it.
        QVERIFY(f.clock.pauses.isEmpty());
        QVERIFY(bytesOf(own) == before);
    }

    void pickingTheAttachment() {
        MailFixture f;
        QVERIFY2(f.ok, qPrintable(f.server.error()));
        writeSetting(Settings::BackupPath, f.backup);
        f.openWindow();
        // The fixture's dialogs return nextPath instead of asking, and lastTitle and lastFilter
        // record what the window passed.
        f.dialogs.nextPath = QStringLiteral("/x/other.dak");
        f.ui()->按钮打开路径->click();
        QCOMPARE(f.dialogs.lastTitle, QStringLiteral("打开指定文件"));
        QCOMPARE(f.dialogs.lastFilter, QStringLiteral("*.dak|*.dak"));
        QCOMPARE(f.ui()->编辑框附件路径->text(), QStringLiteral("/x/other.dak"));
        QCOMPARE(textColour(f.ui()->编辑框附件路径), QColor(Qt::black));
        // An empty path from the dialog, as on a cancel, empties the attachment box instead of
        // keeping the last pick.
        f.dialogs.nextPath.clear();
        f.ui()->按钮打开路径->click();
        QVERIFY(f.ui()->编辑框附件路径->text().isEmpty());
    }
};

QTEST_MAIN(TestMailUpload)
#include "tst_mailupload.moc"
