/*
 * Drives the SMS platform window through bulk sends against two fake gateways and checks the
 * request targets they record. Each test gets a fresh SmsDesk from init(). ready() opens the
 * window, logs in through SmsDesk::login, which forgets the login request and any message boxes,
 * fills the numbers box, and types the message. Replies are lined up on a FakeGateway with enqueue
 * or given as a default body with setDefaultBody, and rawValue reads the sent numbers back out of
 * the recorded targets. The pure helpers countNumbers, chunkCount, trimLastComma and
 * splitIntoChunks are tested directly; everything else goes through button clicks.
 */
#include "form.h"
#include "platform/gbk.h"
#include "services/smsgateway.h"
#include "ui_smsplatformwindow.h"
// after the form class
#include "smsdesk.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

// Lets Gateway values serve as data-table columns read back with QFETCH.
Q_DECLARE_METATYPE(Gateway)

namespace {
// State label text while chunks are being submitted, and after a refused chunk or a failed
// submission.
const QString kSending = QStringLiteral("当前状态：正在发送....");
const QString kFailed = QStringLiteral("当前状态：数据提交失败！");
// Box text for a list over the per-send limit; no request goes out when it is shown.
const QString kLimit = QStringLiteral("本短信平台最多一次支持发送1万条\r\n请把多余部分复制出来分批发送");

// Returns the value still percent-encoded, as Latin-1 bytes, so tests compare exactly what went on
// the wire. Everything after the first '=' is the value. A missing key gives an empty array, which
// also matches a key sent with an empty value.
QByteArray rawValue(const QString& target, const QString& key) {
    for (const QString& pair : target.section('?', 1).split('&'))
        if (pair.section('=', 0, 0) == key)
            return pair.section('=', 1).toLatin1();
    return {};
}
// Text colour of the send-state label, which turns red after a failed send.
QColor stateColour(SmsPlatformWindow* w) {
    return form(w)->标签短信发送状态->palette().color(QPalette::WindowText);
}
} // namespace

class TestSmsBulkSend : public QObject {
    Q_OBJECT

    std::unique_ptr<SmsDesk> f;

    // Logged in, the numbers typed in as one entry (long lists imported from
    // a file: the typing box holds 32767 characters), a message.
    SmsPlatformWindow* ready(Gateway g, const QString& numbers,
                             const QString& message = QStringLiteral("hi")) {
        SmsPlatformWindow* w = f->open();
        f->login(w, g);
        // 1000 characters is the cut-off: import writes the GBK bytes to numbers.txt and hands
        // that path to the fake file dialog.
        if (numbers.size() < 1000) {
            form(w)->编辑框添加号码->setText(numbers);
            form(w)->按钮添加号码->click();
        } else {
            f->importNumbers(w, toGbk(numbers));
        }
        form(w)->编辑框发送短信内容->setPlainText(message);
        return w;
    }
    // The numbers of each send request, in order.
    QList<QByteArray> sentNumbers(Gateway g) {
        // The two gateways use different send paths and a different case for the numbers key.
        // Balance requests are on other paths and are skipped, so only chunk requests are counted.
        const bool a = g == GatewayA;
        QList<QByteArray> sent;
        for (const QString& t : f->gateway(g).targets())
            if (FakeGateway::targetPath(t) == (a ? "/z_mdsmssend.aspx" : "/ws/BatchSend.aspx"))
                sent << rawValue(t, a ? QStringLiteral("mobile") : QStringLiteral("Mobile"));
        return sent;
    }
    // Replies each gateway takes as a successful send. Gateway A wants the reply to begin with the
    // year of the send, and the stopped clock stands in 2010. Gateway B wants exactly "0", as
    // gatewayBReplies shows.
    static QString accepted(Gateway g) {
        return g == GatewayA ? QStringLiteral("2010123") : QStringLiteral("0");
    }

private Q_SLOTS:
    // A new desk per test gives a fresh directory, database, gateways and recorder, so no window
    // or queued reply carries over between tests.
    void init() {
        f = std::make_unique<SmsDesk>();
        QVERIFY(f->ok);
    }
    void cleanup() { f.reset(); }

    // The counts fit the byte count divided by 12, one 11-digit number and its comma, rounded to
    // nearest with halves up. 6/12 = 0.5 gives 1, 17/12 ≈ 1.42 gives 1, 18/12 = 1.5 gives 2, and
    // 5999/12 ≈ 499.9 gives 500.
    void countAndChunks_data() {
        QTest::addColumn<int>("bytes");
        QTest::addColumn<int>("count");
        QTest::newRow("empty") << 0 << 0;
        QTest::newRow("6 bytes") << 6 << 1;
        QTest::newRow("17 bytes") << 17 << 1;
        QTest::newRow("18 bytes") << 18 << 2;
        QTest::newRow("500 trimmed") << 5999 << 500;
    }
    void countAndChunks() {
        QFETCH(int, bytes);
        QFETCH(int, count);
        QCOMPARE(countNumbers(QByteArray(bytes, '1')), count);
    }

    // At most 500 numbers go in a chunk, with at least one chunk, so 501 needs 2 and 5000 needs
    // 10. splitIntoChunks cuts 6000 bytes (500 entries of 12) per chunk and leaves the rest to the
    // last: 6011 − 6000 = 11.
    void chunkBounds() {
        QCOMPARE(chunkCount(0), 1);
        QCOMPARE(chunkCount(500), 1);
        QCOMPARE(chunkCount(501), 2);
        QCOMPARE(chunkCount(5000), 10);
        QCOMPARE(trimLastComma("1,2,"), QByteArray("1,2"));
        QCOMPARE(trimLastComma("1,2"), QByteArray("1,2"));
        const QByteArray text(6011, 'x');
        const QList<QByteArray> chunks = splitIntoChunks(text, 2);
        QCOMPARE(chunks.size(), 2);
        QCOMPARE(chunks[0].size(), 6000);
        QCOMPARE(chunks[1].size(), 11);
    }

    // Only the two 11-digit numbers go out; the all-members tick drops 87654321. Two replies are
    // queued: a year-prefixed acknowledgement for the send, then the balance.
    void immediateGatewayASend() {
        f->addPhones({"13800000001", "87654321", "13800000003"});
        SmsPlatformWindow* w = f->open();
        f->login(w, GatewayA, "100", "shop01", "secret");
        form(w)->选择框全部会员->click();
        form(w)->编辑框发送短信内容->setPlainText(QStringLiteral("A&B=C #1+2%你好"));
        f->gatewayA->enqueue("20100105123456");
        f->gatewayA->enqueue("95");
        form(w)->按钮发送短信->click();
        const QStringList targets = f->gatewayA->targets();
        QCOMPARE(targets.size(), 2);
        // The send carries the digest shown in the MD5 field as pwd, the numbers without their
        // trailing comma, the content percent-encoded, and empty ext, rrid and stime for an
        // immediate send.
        QCOMPARE(targets[0],
                 QStringLiteral("/z_mdsmssend.aspx?sn=shop01&pwd=48920D26A92B7B5640BD5AFF32A271EB"
                                "&mobile=13800000001,13800000003"
                                "&content=A%26B%3DC%20%231%2B2%25%C4%E3%BA%C3&ext=&rrid=&stime="));
        QCOMPARE(form(w)->编辑框MD5密码->text(), QStringLiteral("48920D26A92B7B5640BD5AFF32A271EB"));
        // The balance request follows the send and carries the plain password.
        QCOMPARE(targets[1], QStringLiteral("/z_balance.aspx?sn=shop01&pwd=secret"));
        QCOMPARE(f->boxes->texts(), QStringList{QStringLiteral("已成功提交发送数据！")});
        QCOMPARE(f->boxes->lastTitle(), QStringLiteral("短信群发"));
        // Success resets the state label, empties both boxes and both counts, and takes the
        // balance from the second reply.
        QCOMPARE(form(w)->标签短信发送状态->text(), QStringLiteral("当前状态：没有信息发送"));
        QCOMPARE(SmsDesk::status(w, 1, 1), QStringLiteral("剩余短信：95条"));
        QVERIFY(form(w)->编辑框发送短信会员->toPlainText().isEmpty());
        QVERIFY(form(w)->编辑框发送短信内容->toPlainText().isEmpty());
        QCOMPARE(form(w)->标签当前输入字数->text(), QStringLiteral("当前输入字数：0个"));
        QCOMPARE(SmsDesk::status(w, 2, 1), QStringLiteral("以选中数量：0名"));
        QVERIFY(form(w)->图片框短信不发送时状态->isVisibleTo(w));
        QVERIFY(!form(w)->图片框短信发送状态->isVisibleTo(w));
    }

    void chunks_data() {
        QTest::addColumn<Gateway>("gateway");
        QTest::addColumn<QString>("numbers");
        QTest::addColumn<QList<int>>("sizes"); // of the requests' numbers
        // Sizes follow from 12 bytes per entry. 500 entries are 6000 bytes, which is 5999 once the
        // last comma is trimmed. 501 entries trim to 6011 and are cut into 6000 + 11. 5000 entries
        // give nine full chunks and 5999. 5001 is refused without a request.
        QTest::newRow("500") << GatewayB << numberList(500) << QList<int>{5999};
        QTest::newRow("501") << GatewayA << numberList(501) << QList<int>{6000, 11};
        QTest::newRow("5000") << GatewayB << numberList(5000) << (QList<int>(9, 6000) << 5999);
        QTest::newRow("5001 refused") << GatewayA << numberList(5001) << QList<int>{};
        // 1029 × 7 = 7203 bytes count as 600 numbers (7203/12 ≈ 600.25), which is two chunks: 6000
        // bytes, then the remaining 1203 less the trailing comma, 1202. The cut is at a fixed byte
        // offset, so here it falls inside an entry.
        QString odd; // entries of 7 bytes: 1029 of them count as 600 numbers
        for (int i = 0; i < 1029; ++i)
            odd += QStringLiteral("%1,").arg(100000 + i);
        QTest::newRow("7-byte entries") << GatewayB << odd << QList<int>{6000, 1202};
        // 6012 + 11 = 6023 bytes with no trailing comma count as 502 numbers, so they are cut into
        // 6000 and 23.
        QTest::newRow("typed last number without comma")
            << GatewayA << numberList(501) + QStringLiteral("13999999999") << QList<int>{6000, 23};
    }
    void chunks() {
        QFETCH(Gateway, gateway);
        QFETCH(QString, numbers);
        QFETCH(QList<int>, sizes);
        SmsPlatformWindow* w = ready(gateway, numbers);
        f->gateway(gateway).setDefaultBody(accepted(gateway).toLatin1());
        form(w)->按钮发送短信->click();
        const QString key = gateway == GatewayA ? QStringLiteral("mobile") : QStringLiteral("Mobile");
        QStringList targets = f->gateway(gateway).targets();
        // An empty size list marks the refused row: the limit box, no request, and the numbers
        // kept without their last comma.
        if (sizes.isEmpty()) {
            QCOMPARE(f->boxes->texts(), QStringList{kLimit});
            QVERIFY(targets.isEmpty());
            QCOMPARE(w->numbers(), toGbk(numbers).chopped(1));
            return;
        }
        QCOMPARE(targets.size(), sizes.size() + 1); // and the balance
        targets.removeLast();
        QByteArray joined;
        QList<int> sent;
        for (const QString& t : targets) {
            sent << int(rawValue(t, key).size());
            joined += rawValue(t, key);
        }
        QCOMPARE(sent, sizes);
        const QByteArray typed = toGbk(numbers);
        // Joined in order, the pieces give back the typed bytes less one trailing comma, so the
        // byte cuts lose nothing.
        QCOMPARE(joined, typed.endsWith(',') ? typed.chopped(1) : typed);
        // A single-chunk send ends with a different state wording than a send of several chunks.
        QCOMPARE(form(w)->标签短信发送状态->text(), sizes.size() == 1
                                                        ? QStringLiteral("当前状态：没有信息发送")
                                                        : QStringLiteral("当前状态：没有短信发送"));
        QVERIFY(w->numbers().isEmpty());
    }

    // A copy of the whole box, imported again, is the same list and the same send.
    void copiedListSendsAsBefore() {
        const QString numbers = numberList(5000);
        SmsPlatformWindow* w = ready(GatewayA, numbers);
        NumbersBox* box = form(w)->编辑框发送短信会员;
        QVERIFY(box->toPlainText().contains('\n')); // the box shows lines
        box->selectAll();
        QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
        // Copying drops the box's display line breaks, so the clipboard matches the original list
        // character for character.
        const QString copied = QGuiApplication::clipboard()->text();
        QCOMPARE(copied.size(), numbers.size());
        QCOMPARE(copied, numbers);

        // 重选 empties the box before the copy is imported back.
        form(w)->按钮重选->click();
        f->importNumbers(w, toGbk(copied));
        QCOMPARE(SmsDesk::status(w, 2, 1), QStringLiteral("以选中数量：5000名"));
        f->gatewayA->setDefaultBody("2010ok");
        form(w)->按钮发送短信->click();
        const QList<QByteArray> sent = sentNumbers(GatewayA);
        QCOMPARE(sent.size(), 10);
        // Each chunk is a 6000-character slice of the original, and the last one is 5999 without
        // the final comma. The list is all ASCII, so characters and GBK bytes line up.
        for (qsizetype j = 0; j < sent.size(); ++j)
            QCOMPARE(sent[j], toGbk(numbers.mid(j * 6000, j < 9 ? 6000 : 5999)));
        QCOMPARE(f->boxes->texts(), QStringList{QStringLiteral("已成功提交发送数据！")});
    }

    void timedSends() {
        SmsPlatformWindow* a = ready(GatewayA, QStringLiteral("13800000002"));
        form(a)->选择框定时发送->setChecked(true);
        // Gateway A's timed format has a space and colons, and it goes out percent-encoded in
        // stime, like the password.
        form(a)->编辑框定时时间->setText(QStringLiteral("2010-12-30 9:23:20"));
        f->gatewayA->enqueue("2010x");
        form(a)->按钮发送短信->click();
        const QString sentA = f->gatewayA->targets().value(0);
        QCOMPARE(rawValue(sentA, "pwd"), QByteArray("p%26w%20d"));
        QCOMPARE(rawValue(sentA, "stime"), QByteArray("2010-12-30%209%3A23%3A20"));
        QCOMPARE(rawValue(sentA, "mobile"), QByteArray("13800000002"));
        a->close();
        // Flushing deferred deletes after close lets the next ready() build a new window. open()
        // returns an existing platform window whenever it finds one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        for (bool timed : {false, true}) {
            // 501 numbers give two chunks, so value(1) below is the second chunk request, ahead of
            // the balance.
            SmsPlatformWindow* b = ready(GatewayB, numberList(501));
            form(b)->选择框定时发送->setChecked(timed);
            form(b)->编辑框定时时间->setText(QStringLiteral("20101230092320"));
            f->gatewayB->setDefaultBody("0");
            form(b)->按钮发送短信->click();
            const QString sentB = f->gatewayB->targets().value(1);
            QCOMPARE(rawValue(sentB, "Pwd"), QByteArray("p%26w%20d"));
            // Gateway B takes the compact time format as it is. SendTime is still sent, empty,
            // when the send is not timed.
            QCOMPARE(rawValue(sentB, "SendTime"), timed ? QByteArray("20101230092320") : QByteArray());
            QCOMPARE(FakeGateway::queryKeys(sentB),
                     (QStringList{"CorpID", "Pwd", "Mobile", "Content", "Cell", "SendTime"}));
            QCOMPARE(form(b)->标签短信发送状态->text(), QStringLiteral("当前状态：没有短信发送"));
            QVERIFY(form(b)->编辑框MD5密码->text().isEmpty());
            b->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            // Clearing this round's targets keeps value(1) pointing at the second chunk in the
            // next round.
            f->gatewayB->clearTargets();
        }
    }

    void refusedChunkStopsTheSend() {
        // 1200 numbers are 14400 bytes, three chunks. The first reply is accepted and the second
        // is refused with -4, which gateway A reports as 余额不足.
        SmsPlatformWindow* w = ready(GatewayA, numberList(1200), QStringLiteral("第一行\n第二行"));
        f->gatewayA->enqueue("2010051");
        f->gatewayA->enqueue("-4");
        QString stateAtBox;
        // onShow runs when the box appears, so it captures the state label in the middle of the
        // send, before the failure text replaces it.
        f->boxes->onShow = [&](const MessageRequest&) { stateAtBox = form(w)->标签短信发送状态->text(); };
        form(w)->按钮发送短信->click();
        QCOMPARE(f->boxes->texts(), QStringList{QStringLiteral("余额不足")});
        QCOMPARE(stateAtBox, kSending);
        QCOMPARE(form(w)->标签短信发送状态->text(), kFailed);
        QCOMPARE(stateColour(w), QColor(255, 0, 0));
        QCOMPARE(f->gatewayA->requestCount(), 2); // no third chunk, no balance
        QCOMPARE(SmsDesk::status(w, 1, 1), QStringLiteral("剩余短信：100条"));
        // The numbers stay for a retry, with the trailing comma already trimmed for sending.
        QCOMPARE(w->numbers(), toGbk(numberList(1200)).chopped(1));
        const QString shown = form(w)->编辑框发送短信会员->toPlainText();
        const QStringList lines = shown.split('\n'); // lines of whole entries
        QVERIFY(lines.size() > 1);
        for (qsizetype i = 0; i + 1 < lines.size(); ++i)
            QVERIFY(lines[i].endsWith(','));
        QCOMPARE(QString(shown).remove('\n'), numberList(1200).chopped(1));
        QCOMPARE(form(w)->标签判断状态->text(), QStringLiteral("-4"));
        // The message's line feed goes out as CR LF.
        QCOMPARE(FakeGateway::queryValue(f->gatewayA->targets()[0], "content"),
                 QStringLiteral("第一行\r\n第二行"));
        QVERIFY(form(w)->图片框短信不发送时状态->isVisibleTo(w));

        // A new send starts with chunk 1 and keeps the last number whole; red stays.
        f->boxes->onShow = {};
        f->gatewayA->clearTargets();
        f->gatewayA->setDefaultBody("2010ok");
        // A retry resends from the first chunk: four targets are the three chunks plus the
        // balance.
        form(w)->按钮发送短信->click();
        const QStringList again = f->gatewayA->targets();
        QCOMPARE(again.size(), 4);
        QVERIFY(rawValue(again[0], "mobile").startsWith("13800000001,"));
        QVERIFY(rawValue(again[2], "mobile").endsWith("13800001200"));
        QCOMPARE(form(w)->标签短信发送状态->text(), QStringLiteral("当前状态：没有短信发送"));
        // The success wording comes back, but the colour set by the failure is not reset.
        QCOMPARE(stateColour(w), QColor(255, 0, 0));
    }

    void yearOfTheStartDecides() {
        // The clock stands at the last second of 2010. The first reply matches the year taken when
        // the send starts. The second begins with 2011, so it counts as refused, and the record
        // label keeps 2010.
        f->clock->set(QDateTime(QDate(2010, 12, 31), QTime(23, 59, 59)));
        SmsPlatformWindow* w = ready(GatewayA, numberList(600));
        f->gatewayA->enqueue("2010a");
        f->gatewayA->enqueue("2011b");
        form(w)->按钮发送短信->click();
        QCOMPARE(form(w)->标签短信发送状态->text(), kFailed);
        QCOMPARE(form(w)->标签判断是否发送成功记录->text(), QStringLiteral("2010"));
    }

    void gatewayBReplies_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("drop");
        QTest::addColumn<QString>("box");
        QTest::addColumn<bool>("sent");
        // Only a reply of exactly 0 counts as sent. 00, 0 followed by a comma, an empty body and a
        // dropped connection fail without a box, while -5 and -4 each get their own message.
        QTest::newRow("0") << QByteArray("0") << false << QString() << true;
        QTest::newRow("00") << QByteArray("00") << false << QString() << false;
        QTest::newRow("0,") << QByteArray("0,") << false << QString() << false;
        QTest::newRow("empty") << QByteArray() << false << QString() << false;
        QTest::newRow("unreachable") << QByteArray() << true << QString() << false;
        QTest::newRow("-5") << QByteArray("-5") << false << QStringLiteral("余额不足") << false;
        QTest::newRow("-4") << QByteArray("-4") << false << QStringLiteral("手机号格式不对") << false;
    }
    void gatewayBReplies() {
        QFETCH(QByteArray, reply);
        QFETCH(bool, drop);
        QFETCH(QString, box);
        QFETCH(bool, sent);
        // One number with its comma. The queued 42 answers the balance request, which only a
        // successful send triggers.
        SmsPlatformWindow* w = ready(GatewayB, QStringLiteral("13800000002,"));
        if (drop)
            f->gatewayB->enqueueDrop();
        else
            f->gatewayB->enqueue(reply);
        f->gatewayB->enqueue("42");
        form(w)->按钮发送短信->click();
        if (sent) {
            QCOMPARE(f->boxes->texts(), QStringList{QStringLiteral("已成功提交发送数据！")});
            QCOMPARE(SmsDesk::status(w, 1, 1), QStringLiteral("剩余短信：42条"));
            return;
        }
        QCOMPARE(f->boxes->texts(), box.isEmpty() ? QStringList() : QStringList{box});
        QCOMPARE(form(w)->标签短信发送状态->text(), kFailed);
        // A refused send is the only request: no balance request follows it.
        QCOMPARE(f->gatewayB->requestCount(), 1);
        QCOMPARE(w->numbers(), QByteArray("13800000002"));
    }

    void dispatchRefusals() {
        SmsPlatformWindow* w = f->open();
        f->login(w, GatewayB);
        // The checks run before any request: an empty numbers box is refused first, then an empty
        // message, and the typed numbers keep their comma.
        form(w)->按钮发送短信->click();
        QCOMPARE(f->boxes->texts(), QStringList{QStringLiteral("会员手机号码不能为空")});
        form(w)->编辑框添加号码->setText(QStringLiteral("13800000002,"));
        form(w)->按钮添加号码->click();
        form(w)->按钮发送短信->click();
        QCOMPARE(f->boxes->lastText(), QStringLiteral("短信内容不能为空"));
        QCOMPARE(w->numbers(), QByteArray("13800000002,"));
        QCOMPARE(f->gatewayB->requestCount(), 0);
    }
};

QTEST_MAIN(TestSmsBulkSend)
#include "tst_smsbulksend.moc"
