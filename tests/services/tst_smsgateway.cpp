/*
 * Tests the SMS gateway service in two layers: pure helpers (request URLs, GBK percent-encoding,
 * the GatewayA digest, reply classification and messages, character counting, the mobile-number
 * check, CRLF conversion) checked through data-driven rows, then real HTTP calls against two local
 * FakeGateway servers. Before each test function, init starts both fakes and writes their hosts
 * into a temporary installation.ini, which the service reads through the program directory;
 * cleanup drops all three so queued replies and recorded targets never leak between tests. Network
 * tests must enqueue a fake's replies before calling the service, then compare the returned reply,
 * the targets the fake recorded and any outcome callbacks. A MessageRecorder whose count stays
 * zero shows the service itself opens no message boxes.
 */
#include "fakegateway.h"
#include "messagerecorder.h"
#include "platform/gbk.h"
#include "services/installation.h"
#include "services/smsgateway.h"

#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

// Needed so QTest::addColumn<Gateway> and QFETCH can carry the gateway enum in data rows.
Q_DECLARE_METATYPE(Gateway)

namespace {

// A program directory whose installation.ini names the two gateway hosts.
std::unique_ptr<QTemporaryDir> makeInstallation(const QString& hostA, const QString& hostB) {
    // The directory is removed when the returned pointer is released, so the program directory set
    // below stays usable only while the caller keeps it.
    auto dir = std::make_unique<QTemporaryDir>();
    InstallationConfig config;
    config.gatewayAHost = hostA;
    config.gatewayBHost = hostB;
    // qFatal aborts the whole run, since no test can reach a gateway without this file.
    if (!writeInstallationFile(dir->filePath(QStringLiteral("installation.ini")), config))
        qFatal("cannot write installation.ini");
    // Process-wide setting: each call replaces the previous directory, which is how
    // deadPortGivesEmptyReply points both gateways at a closed port while init's directory still
    // exists.
    setProgramDirectory(dir->path());
    return dir;
}

// Title expected on every reply notice from gatewayReplyNotice, and on outcomes that carry a
// gateway's error text instead of the caller's title.
const QString kPlatformTitle = QStringLiteral("短信群发");

// What a window shows of the outcomes it is given: each message that has a text.
struct ShownMessages {
    QStringList texts;
    QStringList titles;
    // The returned callback captures this, so the ShownMessages object must outlive every call
    // made through it.
    std::function<void(const SmsSendOutcome&)> report() {
        return [this](const SmsSendOutcome& outcome) {
            // Outcomes with empty text are dropped, so a gateway that fails without a message
            // leaves no entry in texts or titles.
            if (outcome.message.text.isEmpty())
                return;
            texts << outcome.message.text;
            titles << outcome.message.title;
        };
    }
};

// Row names without raw line breaks.
QByteArray tag(const char* gateway, const char* reply) {
    // Example: tag("B", "-1\r\n") gives B '-1\r\n' with a literal backslash before r and n,
    // keeping row names printable and distinct from the plain "-1" row.
    return QByteArray(gateway) + " '" + QByteArray(reply).replace("\r", "\\r").replace("\n", "\\n") + "'";
}

} // namespace

class TestSmsGateway : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void requestUrls_data();
    void requestUrls();
    void percentEncoding_data();
    void percentEncoding();
    void chunkBytesTravelAsTheyAre();
    void digest_data();
    void digest();
    void sendSucceeded_data();
    void sendSucceeded();
    void balanceRefusal_data();
    void balanceRefusal();
    void replyMessages_data();
    void replyMessages();
    void characterCounter_data();
    void characterCounter();
    void everyPrintableAsciiCountsAsOne();
    void mobileNumber_data();
    void mobileNumber();
    void crLf_data();
    void crLf();

    void requestsArriveWithExactTarget();
    void contentSurvivesTheTrip();
    void replyBodyIsGbkText();
    void httpStatus_data();
    void httpStatus();
    void closedConnectionGivesEmptyReply();
    void deadPortGivesEmptyReply();

    void singleSendThroughBothGateways();
    void singleSendReportsEachGatewayOnItsOwn();
    void singleSendWithNoGatewaySendsNothing();
    void singleSendUnreachableShowsNothing();

private:
    // Each fake is a local HTTP server; enqueue sets its next answers and targets() records what
    // arrived.
    std::unique_ptr<FakeGateway> m_a;
    std::unique_ptr<FakeGateway> m_b;
    // Holds the installation directory that init points the program directory at.
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Qt runs this before every test function, so each test gets fresh fakes with empty reply queues
// and zero request counts.
void TestSmsGateway::init() {
    m_a = std::make_unique<FakeGateway>();
    m_b = std::make_unique<FakeGateway>();
    QVERIFY(m_a->isListening());
    QVERIFY(m_b->isListening());
    // Must follow the fakes' creation, because the installation file needs the hosts they listen
    // on.
    m_dir = makeInstallation(m_a->host(), m_b->host());
}

// Runs after every test function; the fakes are stopped before the directory they are named in is
// removed.
void TestSmsGateway::cleanup() {
    m_a.reset();
    m_b.reset();
    m_dir.reset();
}

// Expected targets; the host is prefixed in the test.
void TestSmsGateway::requestUrls_data() {
    QTest::addColumn<Gateway>("gateway");
    QTest::addColumn<bool>("send");
    // Balance rows give two arguments and send rows five; requestUrls reads args[2] to args[4]
    // only when send is true.
    QTest::addColumn<QStringList>("args"); // user, password[, numbers, content, sendTime]
    QTest::addColumn<QString>("target");

    QTest::newRow("A balance") << GatewayA << false << QStringList{"shop01", "secret"}
                               << "/z_balance.aspx?sn=shop01&pwd=secret";
    QTest::newRow("A balance empty account")
        << GatewayA << false << QStringList{"", ""} << "/z_balance.aspx?sn=&pwd=";
    // The password here is the digest that digest_data expects for shop01 and secret; the builder
    // puts it into pwd as given.
    QTest::newRow("A send immediate")
        << GatewayA << true
        << QStringList{"shop01", "4861F2533A7EE9315800331AF2BC2069", "13800138000,13900139000", "hi", ""}
        << "/z_mdsmssend.aspx?sn=shop01&pwd=4861F2533A7EE9315800331AF2BC2069"
           "&mobile=13800138000,13900139000&content=hi&ext=&rrid=&stime=";
    // The blank in the send time becomes %20 and each colon %3A, because the time goes through the
    // same value encoding as every other field.
    QTest::newRow("A send timed") << GatewayA << true
                                  << QStringList{"shop01", "secret", "13800138000", "hi",
                                                 "2010-12-30 9:23:20"}
                                  << "/z_mdsmssend.aspx?sn=shop01&pwd=secret&mobile=13800138000&content=hi"
                                     "&ext=&rrid=&stime=2010-12-30%209%3A23%3A20";
    QTest::newRow("A send all empty") << GatewayA << true << QStringList{"", "", "", "", ""}
                                      << "/z_mdsmssend.aspx?sn=&pwd=&mobile=&content=&ext=&rrid=&stime=";
    // A blank in a password is sent as %20, never as '+'.
    QTest::newRow("B balance") << GatewayB << false << QStringList{"corp7", "p w"}
                               << "/ws/SelSum.aspx?CorpID=corp7&Pwd=p%20w";
    QTest::newRow("B balance empty account")
        << GatewayB << false << QStringList{"", ""} << "/ws/SelSum.aspx?CorpID=&Pwd=";
    // Content is encoded from its GBK bytes: the two characters become the four bytes C4 E3 BA C3.
    QTest::newRow("B send immediate")
        << GatewayB << true << QStringList{"corp7", "pw", "13800138000", "你好", ""}
        << "/ws/BatchSend.aspx?CorpID=corp7&Pwd=pw&Mobile=13800138000"
           "&Content=%C4%E3%BA%C3&Cell=&SendTime=";
    // A digit-only send time passes unchanged, since digits are unreserved.
    QTest::newRow("B send timed") << GatewayB << true
                                  << QStringList{"corp7", "pw", "13800138000", "x", "20060912152435"}
                                  << "/ws/BatchSend.aspx?CorpID=corp7&Pwd=pw&Mobile=13800138000&Content=x"
                                     "&Cell=&SendTime=20060912152435";
}

void TestSmsGateway::requestUrls() {
    QFETCH(Gateway, gateway);
    QFETCH(bool, send);
    QFETCH(QStringList, args);
    QFETCH(QString, target);
    // Each gateway's URL names its own fake's host, as written by makeInstallation in init.
    const QString host = gateway == GatewayA ? m_a->host() : m_b->host();
    const QString url = send ? buildSendRequest(gateway, args[0], args[1], args[2], args[3], args[4])
                             : buildBalanceRequest(gateway, args[0], args[1]);
    QCOMPARE(url, QStringLiteral("http://") + host + target);
}

void TestSmsGateway::percentEncoding_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("encoded");
    QTest::newRow("empty") << ""
                           << "";
    // The comma stays unencoded, which keeps comma-joined number lists readable in the mobile
    // field, as the send rows above show.
    QTest::newRow("unreserved and comma") << "Az09-._~,"
                                          << "Az09-._~,";
    // Blank, '#', '+', '%', '&' and '=' are all percent-encoded, and each Chinese character
    // becomes two GBK bytes.
    QTest::newRow("reserved characters") << "A&B=C #1+2%你好"
                                         << "A%26B%3DC%20%231%2B2%25%C4%E3%BA%C3";
    QTest::newRow("slash query colon") << "/?:@!*'()"
                                       << "%2F%3F%3A%40%21%2A%27%28%29";
    QTest::newRow("line break") << "a\r\nb"
                                << "a%0D%0Ab";
    // One full-width character is two GBK bytes, so two escapes.
    QTest::newRow("full-width colon") << "："
                                      << "%A3%BA";
    // A character with no GBK form comes out as %3F, the encoding of '?'.
    QTest::newRow("not in GBK") << QString::fromUtf8("\xF0\x9F\x98\x80") << "%3F";
}

void TestSmsGateway::percentEncoding() {
    QFETCH(QString, value);
    QFETCH(QString, encoded);
    QCOMPARE(percentEncodeQueryValue(value), encoded);
}

void TestSmsGateway::chunkBytesTravelAsTheyAre() {
    // A chunk cut inside "你" keeps its lone lead byte; nothing is decoded again.
    const QByteArray chunk = QByteArray("13800138000,") + toGbk(QStringLiteral("你")).left(1);
    // The reply must be queued before the call; the fake answers requests from its queue in order.
    m_b->enqueue("0");
    // sendSmsChunk takes the numbers as bytes, so the lone byte is percent-encoded as %C4 rather
    // than replaced or dropped.
    QCOMPARE(sendSmsChunk(GatewayB, "corp7", "pw", chunk, "x"), QStringLiteral("0"));
    QCOMPARE(m_b->lastTarget(),
             QStringLiteral(
                 "/ws/BatchSend.aspx?CorpID=corp7&Pwd=pw&Mobile=13800138000,%C4&Content=x&Cell=&SendTime="));
    // The byte-level encoder gives the same escapes as the text-level one for GBK bytes: '&'
    // becomes %26 and each byte of the character its own escape.
    QCOMPARE(percentEncodeQueryBytes(toGbk(QStringLiteral("A&你"))), QStringLiteral("A%26%C4%E3"));
}

void TestSmsGateway::digest_data() {
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("digest");
    // The same digest appears as GatewayA's password in requestUrls and in the single-send tests.
    QTest::newRow("ascii") << "shop01"
                           << "secret"
                           << "4861F2533A7EE9315800331AF2BC2069";
    // MD5 of nothing.
    QTest::newRow("empty") << ""
                           << ""
                           << "D41D8CD98F00B204E9800998ECF8427E";
    // The GBK bytes, not UTF-8: MD5 of C4 E3 BA C3.
    QTest::newRow("gbk bytes") << "你"
                               << "好"
                               << QString::fromLatin1(QCryptographicHash::hash(QByteArray("\xC4\xE3\xBA\xC3"),
                                                                               QCryptographicHash::Md5)
                                                          .toHex()
                                                          .toUpper());
}

void TestSmsGateway::digest() {
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, digest);
    QCOMPARE(computeGatewayADigest(user, password), digest);
    // User and password are joined directly: the split point does not matter.
    if (!user.isEmpty())
        QCOMPARE(computeGatewayADigest(user.left(1), user.mid(1) + password), digest);
}

void TestSmsGateway::sendSucceeded_data() {
    QTest::addColumn<Gateway>("gateway");
    QTest::addColumn<QString>("reply");
    // The year is passed in rather than read from the clock, so these rows do not depend on when
    // the test runs.
    QTest::addColumn<int>("year");
    QTest::addColumn<bool>("succeeded");
    // GatewayA rows succeed only when the reply's first four characters are the year: "2010"
    // passes, while "201", " 2010", "2009…" and the negative codes fail.
    QTest::newRow("A year and id") << GatewayA << "20101230092320123" << 2010 << true;
    QTest::newRow("A year only") << GatewayA << "2010" << 2010 << true;
    QTest::newRow("A other year") << GatewayA << "20091231235959" << 2010 << false;
    QTest::newRow("A three digits") << GatewayA << "201" << 2010 << false;
    QTest::newRow("A zero") << GatewayA << "0" << 2010 << false;
    QTest::newRow("A -1") << GatewayA << "-1" << 2010 << false;
    QTest::newRow("A -16") << GatewayA << "-16" << 2010 << false;
    QTest::newRow("A empty") << GatewayA << "" << 2010 << false;
    QTest::newRow("A leading blank") << GatewayA << " 2010" << 2010 << false;
    // GatewayB succeeds only on exactly "0": a trailing CRLF, a comma or a second zero all fail,
    // so no trimming is done.
    QTest::newRow("B zero") << GatewayB << "0" << 2010 << true;
    QTest::newRow("B zero CRLF") << GatewayB << "0\r\n" << 2010 << false;
    QTest::newRow("B zero comma") << GatewayB << "0," << 2010 << false;
    QTest::newRow("B double zero") << GatewayB << "00" << 2010 << false;
    QTest::newRow("B year") << GatewayB << "2010" << 2010 << false;
    QTest::newRow("B empty") << GatewayB << "" << 2010 << false;
    QTest::newRow("B -5") << GatewayB << "-5" << 2010 << false;
}

void TestSmsGateway::sendSucceeded() {
    QFETCH(Gateway, gateway);
    QFETCH(QString, reply);
    QFETCH(int, year);
    QFETCH(bool, succeeded);
    QCOMPARE(smsSendSucceeded(gateway, reply, year), succeeded);
}

void TestSmsGateway::balanceRefusal_data() {
    QTest::addColumn<Gateway>("gateway");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<bool>("refused");
    // GatewayA refuses the account on -2, -3 and -4; other codes, an empty reply and a balance
    // figure are not refusals.
    for (const char* code : {"-2", "-3", "-4"})
        QTest::addRow("A %s", code) << GatewayA << QString::fromLatin1(code) << true;
    for (const char* reply : {"-1", "-5", "", "120"})
        QTest::addRow("A accepts '%s'", reply) << GatewayA << QString::fromLatin1(reply) << false;
    // GatewayB's refusal codes are -1 to -3, so "-4" is a refusal for A but not for B, and "-1"
    // the other way round.
    for (const char* code : {"-1", "-2", "-3"})
        QTest::addRow("B %s", code) << GatewayB << QString::fromLatin1(code) << true;
    for (const char* reply : {"-4", "0", "", "120"})
        QTest::addRow("B accepts '%s'", reply) << GatewayB << QString::fromLatin1(reply) << false;
}

void TestSmsGateway::balanceRefusal() {
    QFETCH(Gateway, gateway);
    QFETCH(QString, reply);
    QFETCH(bool, refused);
    QCOMPARE(balanceReplyRefusesAccount(gateway, reply), refused);
}

void TestSmsGateway::replyMessages_data() {
    QTest::addColumn<Gateway>("gateway");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("message"); // empty: nothing to show

    // Codes with an empty message have no text to show; matching is exact, so "-2\r\n" and " -4"
    // get nothing although "-2" and "-4" do.
    const std::pair<const char*, const char*> a[] = {
        {"-2", "账号密码不正确！请重新填写"},
        {"-3", "账号或者密码不正确！请重新填写"},
        {"-4", "余额不足"},
        {"-5", "数据格式错误"},
        {"-6", "参数有误"},
        {"-7", "权限受限"},
        {"-8", "流量控制错误"},
        {"-9", "扩展码权限错误"},
        {"-10", "发送内容过长"},
        {"-11", "内部数据库错误，请联系服务方"},
        {"-12", "序列号状态错误"},
        {"-13", "没有提交增值内容"},
        {"-14", "服务器写文件失败！请稍后重新发送"},
        {"-15", "文件内容base64编码错误"},
        {"-17", "没有权限"},
        {"-18", "需等待上次的提交返回"},
        {"-19", "禁止同时使用多个接口地址"},
        {"-20", "提交过多"},
        {"-21", "ip鉴权失败"},
        {"-1", ""},
        {"-16", ""},
        {"-22", ""},
        {"0", ""},
        {"", ""},
        {"20101230092320", ""},
        {"-2\r\n", ""},
        {" -4", ""},
    };
    // Row names come from tag so the codes with CR and LF still give readable, unique names.
    for (const auto& [code, message] : a)
        QTest::newRow(tag("A", code).constData())
            << GatewayA << QString::fromUtf8(code) << QString::fromUtf8(message);

    // GatewayB's own table: the same code can mean something else than on GatewayA, for example
    // "-4" and "-5".
    const std::pair<const char*, const char*> b[] = {
        {"-1", "账号未注册"},
        {"-2", "其他错误"},
        {"-3", "密码错误"},
        {"-4", "手机号格式不对"},
        {"-5", "余额不足"},
        {"-6", "定时发送时间不是有效的时间格式"},
        {"-7", ""},
        {"-10", ""},
        {"0", ""},
        {"", ""},
        {"-1\r\n", ""},
    };
    for (const auto& [code, message] : b)
        QTest::newRow(tag("B", code).constData())
            << GatewayB << QString::fromUtf8(code) << QString::fromUtf8(message);
}

void TestSmsGateway::replyMessages() {
    QFETCH(Gateway, gateway);
    QFETCH(QString, reply);
    QFETCH(QString, message);

    // The notice carries the same text as gatewayReplyMessage and the platform title even when the
    // text is empty.
    const SmsOutcomeMessage notice = gatewayReplyNotice(gateway, reply);

    QCOMPARE(gatewayReplyMessage(gateway, reply), message);
    QCOMPARE(notice.text, message);
    QCOMPARE(notice.title, kPlatformTitle);
}

void TestSmsGateway::characterCounter_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("count");
    QTest::addColumn<QString>("label");
    // The label drops a zero fraction: 3.0 shows as "3" while 3.5 keeps ".5".
    QTest::newRow("empty") << "" << 0.0 << "当前输入字数：0个";
    QTest::newRow("abc") << "abc" << 3.0 << "当前输入字数：3个";
    QTest::newRow("two Chinese") << "你好" << 2.0 << "当前输入字数：2个";
    QTest::newRow("seventy Chinese") << QString(70, QChar(0x4F60)) << 70.0 << "当前输入字数：70个";
    // Blanks count as full characters like any printable ASCII.
    QTest::newRow("blanks count") << "a b " << 4.0 << "当前输入字数：4个";
    // A tab adds a half: "abc" is 3, plus the tab gives 3.5.
    QTest::newRow("tab is a half") << "abc\t" << 3.5 << "当前输入字数：3.5个";
    // CR LF counts once: four letters plus the pair gives 5.
    QTest::newRow("CR LF is one") << "ab\r\ncd" << 5.0 << "当前输入字数：5个";
    QTest::newRow("mixed") << "你好吗12" << 5.0 << "当前输入字数：5个";
    // Full-width characters count one each, the same as Chinese characters.
    QTest::newRow("full-width already") << "ＡＢ：" << 3.0 << "当前输入字数：3个";
    QTest::newRow("twelve and a half") << QStringLiteral("abcdefghijkl\t") << 12.5 << "当前输入字数：12.5个";
}

void TestSmsGateway::characterCounter() {
    QFETCH(QString, text);
    QFETCH(double, count);
    QFETCH(QString, label);
    QCOMPARE(smsCharacterCount(text), count);
    QCOMPARE(countSmsCharacters(text), label);
}

void TestSmsGateway::everyPrintableAsciiCountsAsOne() {
    QString ascii;
    // 0x20 to 0x7E covers all 95 printable ASCII characters, blank included; the tab of the rows
    // above is outside this range.
    for (char16_t c = 0x20; c <= 0x7e; ++c)
        ascii.append(QChar(c));
    QCOMPARE(smsCharacterCount(ascii), double(ascii.size()));
}

void TestSmsGateway::mobileNumber_data() {
    QTest::addColumn<QString>("phone");
    QTest::addColumn<bool>("mobile");
    // Every row expects true exactly where the number's GBK form is eleven bytes long, with no
    // trimming: "中文中12345" is 3×2+5=11 bytes, while a leading blank makes the eleven-digit number
    // twelve bytes.
    QTest::newRow("10 digits") << "1380013800" << false;
    QTest::newRow("11 digits") << "13800138000" << true;
    QTest::newRow("12 digits") << "138001380001" << false;
    // The hyphenated landline is eleven characters, so it passes as well.
    QTest::newRow("landline with hyphen") << "010-8888888" << true;
    QTest::newRow("4 Chinese and 5 digits, 9 characters") << "中文中文12345" << false; // 13 bytes
    QTest::newRow("3 Chinese and 5 digits, 11 bytes") << "中文中12345" << true;
    QTest::newRow("6 Chinese and 7 digits") << "中文中文中文1234567" << false;
    QTest::newRow("11 digits with blank") << " 13800138000" << false;
    QTest::newRow("10 digits and blank") << "1380013800 " << true;
    QTest::newRow("empty") << "" << false;
}

void TestSmsGateway::mobileNumber() {
    QFETCH(QString, phone);
    QFETCH(bool, mobile);
    QCOMPARE(isMobileNumber(phone), mobile);
}

void TestSmsGateway::crLf_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("sent");
    QTest::newRow("none") << "abc"
                          << "abc";
    QTest::newRow("empty") << ""
                           << "";
    // Each lone LF becomes CR LF, trailing ones included.
    QTest::newRow("lone LF") << "a\nb\n"
                             << "a\r\nb\r\n";
    QTest::newRow("leading LF") << "\nb"
                                << "\r\nb";
    // An existing CR LF is left as is and not doubled.
    QTest::newRow("already CR LF") << "a\r\nb"
                                   << "a\r\nb";
    QTest::newRow("blank lines") << "a\n\nb"
                                 << "a\r\n\r\nb";
    // A CR with no LF after it is not touched.
    QTest::newRow("lone CR kept") << "a\rb"
                                  << "a\rb";
}

void TestSmsGateway::crLf() {
    QFETCH(QString, text);
    QFETCH(QString, sent);
    QCOMPARE(withCrLf(text), sent);
}

void TestSmsGateway::requestsArriveWithExactTarget() {
    // Replies are consumed in order per fake, so the first goes to the balance query and the
    // second to the send.
    m_a->enqueue("1234");
    m_a->enqueue("20101230092320");
    m_b->enqueue("88");
    m_b->enqueue("0");

    QCOMPARE(querySmsBalance(GatewayA, "shop01", "secret"), QStringLiteral("1234"));
    QCOMPARE(sendSms(GatewayA, "shop01", "4861F2533A7EE9315800331AF2BC2069", "13800138000,13900139000",
                     "A&B=C #1+2%你好"),
             QStringLiteral("20101230092320"));
    // An empty password still sends the Pwd key with nothing after it.
    QCOMPARE(querySmsBalance(GatewayB, "corp7", ""), QStringLiteral("88"));
    QCOMPARE(sendSms(GatewayB, "corp7", "pw", "13800138000", "x", "20060912152435"), QStringLiteral("0"));

    // targets() holds each request's path and query exactly as received, so this checks the
    // encoding the gateway actually sees.
    QCOMPARE(m_a->targets(), (QStringList{
                                 "/z_balance.aspx?sn=shop01&pwd=secret",
                                 "/z_mdsmssend.aspx?sn=shop01&pwd=4861F2533A7EE9315800331AF2BC2069"
                                 "&mobile=13800138000,13900139000&content=A%26B%3DC%20%231%2B2%25%C4%E3%BA%C3"
                                 "&ext=&rrid=&stime=",
                             }));
    QCOMPARE(
        m_b->targets(),
        (QStringList{
            "/ws/SelSum.aspx?CorpID=corp7&Pwd=",
            "/ws/"
            "BatchSend.aspx?CorpID=corp7&Pwd=pw&Mobile=13800138000&Content=x&Cell=&SendTime=20060912152435",
        }));
}

void TestSmsGateway::contentSurvivesTheTrip() {
    // What a gateway decodes is the text as typed, line breaks included.
    const QString content =
        withCrLf(QStringLiteral("尊敬的会员：张三您好！\n余额 100.5元 & 积分+5 =105 #1 50%"));
    // The returned reply is not checked here; only the request the fake recorded matters.
    sendSms(GatewayB, "u", "p", "13800138000", content);
    const QString target = m_b->lastTarget();
    QCOMPARE(FakeGateway::targetPath(target), QStringLiteral("/ws/BatchSend.aspx"));
    // The keys must come in this order, with the empty Cell and SendTime present.
    QCOMPARE(FakeGateway::queryKeys(target),
             (QStringList{"CorpID", "Pwd", "Mobile", "Content", "Cell", "SendTime"}));
    // The fake's decoded Content must equal the sent text, so nothing is lost or double-encoded on
    // the way.
    QCOMPARE(FakeGateway::queryValue(target, "Content"), content);
    QVERIFY(FakeGateway::queryValue(target, "Content").contains(QStringLiteral("\r\n")));
}

void TestSmsGateway::replyBodyIsGbkText() {
    // enqueueText queues a reply given as text; querySmsBalance must give back the same text.
    m_a->enqueueText(QStringLiteral("余额：12条"));
    QCOMPARE(querySmsBalance(GatewayA, "u", "p"), QStringLiteral("余额：12条"));
    // A body is taken whole, line break and all.
    m_b->enqueue("0\r\n");
    // The body is returned untrimmed, which smsSendSucceeded then rejects for GatewayB, as the "B
    // zero CRLF" row shows.
    QCOMPARE(sendSms(GatewayB, "u", "p", "1", "x"), QStringLiteral("0\r\n"));
}

void TestSmsGateway::httpStatus_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("reply");
    // Both 2xx statuses return the body; every other status gives an empty reply even though the
    // fake sends "0".
    QTest::newRow("200") << 200 << "0";
    QTest::newRow("201") << 201 << "0";
    QTest::newRow("302 not followed") << 302 << "";
    QTest::newRow("404") << 404 << "";
    QTest::newRow("500") << 500 << "";
    QTest::newRow("503") << 503 << "";
}

void TestSmsGateway::httpStatus() {
    QFETCH(int, status);
    QFETCH(QString, reply);
    m_b->enqueue("0", status);
    QCOMPARE(sendSms(GatewayB, "u", "p", "13800138000", "x"), reply);
    // Exactly one request per status: a redirect is not followed and a failure is not retried.
    QCOMPARE(m_b->requestCount(), 1);
}

void TestSmsGateway::closedConnectionGivesEmptyReply() {
    // The first request gets its connection closed; the queued "1234" waits for the next request.
    m_a->enqueueDrop();
    m_a->enqueue("1234");
    QCOMPARE(querySmsBalance(GatewayA, "u", "p"), QString());
    // The next request is answered again.
    QCOMPARE(querySmsBalance(GatewayA, "u", "p"), QStringLiteral("1234"));
    // Two calls made two requests, so the dropped one was not retried behind the caller's back.
    QCOMPARE(m_a->requestCount(), 2);
}

void TestSmsGateway::deadPortGivesEmptyReply() {
    QString deadHost;
    {
        // The fake closes its port at the end of this block, leaving a host string with nothing
        // listening behind it.
        FakeGateway gone;
        deadHost = gone.host();
    }
    // Replaces init's program directory for the rest of this test; init's own directory is still
    // held and removed in cleanup.
    auto dir = makeInstallation(deadHost, deadHost);
    MessageRecorder boxes;
    QCOMPARE(querySmsBalance(GatewayA, "u", "p"), QString());
    QCOMPARE(sendSms(GatewayB, "u", "p", "13800138000", "x"), QString());
    // A failed connection is reported only through the empty reply, never through a message box.
    QCOMPARE(boxes.count(), 0);
}

void TestSmsGateway::singleSendThroughBothGateways() {
    m_a->enqueue("20101230092320");
    m_b->enqueue("0");
    MessageRecorder boxes;
    QStringList events;
    QStringList titles;

    // Judging by the requests below, the fields are the user, the password sent to GatewayA (the
    // digest), the password sent to GatewayB, and whether each gateway is used.
    SmsAccount account{"shop01", "4861F2533A7EE9315800331AF2BC2069", "secret", true, true};
    const SingleSmsResult result =
        sendSingleNumberSms(account, "13800138000", "您的密码为：123，请妥善保管！", 2010,
                            {"密码找回", "会员密码已成功发送到指定手机", "会员密码已成功发送指定手机"},
                            [&](const SmsSendOutcome& o) {
                                // Recording GatewayB's request count inside the callback shows
                                // whether B had been asked before A's outcome was handed over.
                                events << QStringLiteral("reply %1 %2").arg(int(o.gateway)).arg(o.reply)
                                       << QStringLiteral("GatewayB asked %1 times").arg(m_b->requestCount())
                                       << "message " + o.message.text;
                                titles << o.message.title;
                            });

    QVERIFY(result.sentA && result.sentB && result.succeededA && result.succeededB);
    QCOMPARE(result.replyA, QStringLiteral("20101230092320"));
    QCOMPARE(result.replyB, QStringLiteral("0"));
    // GatewayA goes first, and its outcome is in the caller's hands before
    // GatewayB is tried.
    QCOMPARE(events, (QStringList{"reply 0 20101230092320", "GatewayB asked 0 times",
                                  "message 会员密码已成功发送到指定手机", "reply 1 0",
                                  "GatewayB asked 1 times", "message 会员密码已成功发送指定手机"}));
    // Both success outcomes carry the caller's title, not the platform title.
    QCOMPARE(titles, (QStringList{"密码找回", "密码找回"}));
    // The caller shows them.
    QCOMPARE(boxes.count(), 0);
    // Content is encoded with the same helper the test checks directly, so this compares the whole
    // target without repeating its escapes.
    QCOMPARE(m_a->lastTarget(),
             QStringLiteral("/z_mdsmssend.aspx?sn=shop01&pwd=4861F2533A7EE9315800331AF2BC2069"
                            "&mobile=13800138000&content=") +
                 percentEncodeQueryValue("您的密码为：123，请妥善保管！") + "&ext=&rrid=&stime=");
    QCOMPARE(m_b->lastTarget(),
             QStringLiteral("/ws/BatchSend.aspx?CorpID=shop01&Pwd=secret&Mobile=13800138000"
                            "&Content=") +
                 percentEncodeQueryValue("您的密码为：123，请妥善保管！") + "&Cell=&SendTime=");
}

void TestSmsGateway::singleSendReportsEachGatewayOnItsOwn() {
    // A reply of last year fails GatewayA without a message; GatewayB is
    // still tried and shows its own code. One success text serves both.
    m_a->enqueue("20091231235959");
    // "-4" is not a refusal for GatewayB but still has a message, and that message is shown.
    m_b->enqueue("-4");
    MessageRecorder boxes;
    ShownMessages shown;
    SmsAccount account{"u", "D", "p", true, true};
    SingleSmsResult result = sendSingleNumberSms(account, "0108888888", "x", 2010,
                                                 {"会员消费", "会员消费短信已成功发送", {}}, shown.report());
    QVERIFY(!result.succeededA && !result.succeededB);
    // A's failure has no text, so ShownMessages keeps only GatewayB's message.
    QCOMPARE(shown.texts, QStringList{"手机号格式不对"});
    QCOMPARE(shown.titles.last(), kPlatformTitle);

    m_a->enqueue("-4");
    m_b->enqueue("0");
    // Reset before reuse; report() is called again below, so the new callback points at the
    // cleared lists.
    shown = {};
    result = sendSingleNumberSms(account, "13800138000", "x", 2010,
                                 {"会员消费", "会员消费短信已成功发送", {}}, shown.report());
    QVERIFY(!result.succeededA && result.succeededB);
    // A's error text is shown with the platform title, then B's success text with the caller's
    // title.
    QCOMPARE(shown.texts, (QStringList{"余额不足", "会员消费短信已成功发送"}));
    QCOMPARE(shown.titles.at(0), kPlatformTitle);
    QCOMPARE(shown.titles.at(1), QStringLiteral("会员消费"));

    // Only GatewayB switched on: GatewayA gets nothing.
    m_a->clearTargets();
    m_b->enqueue("0");
    shown = {};
    result = sendSingleNumberSms({"u", "D", "p", false, true}, "13800138000", "x", 2010,
                                 {"会员充值", "会员充值短信已成功发送", {}}, shown.report());
    // With GatewayA switched off it is neither sent to nor reported, and only GatewayB's outcome
    // reaches the callback.
    QVERIFY(!result.sentA && result.sentB && result.succeededB);
    QCOMPARE(m_a->requestCount(), 0);
    QCOMPARE(shown.texts, QStringList{"会员充值短信已成功发送"});
    QCOMPARE(boxes.count(), 0);
}

void TestSmsGateway::singleSendWithNoGatewaySendsNothing() {
    MessageRecorder boxes;
    int kept = 0;
    // Both gateways off: the callback must never run and no request is made.
    const SingleSmsResult result = sendSingleNumberSms({"u", "D", "p", false, false}, "13800138000", "x",
                                                       2010, {"会员兑换", "会员兑换短信已成功发送", {}},
                                                       [&](const SmsSendOutcome&) { ++kept; });
    QVERIFY(!result.sentA && !result.sentB);
    QCOMPARE(kept, 0);
    QCOMPARE(boxes.count(), 0);
    QCOMPARE(m_a->requestCount() + m_b->requestCount(), 0);
}

void TestSmsGateway::singleSendUnreachableShowsNothing() {
    m_a->enqueueDrop();
    // GatewayA's connection is dropped and GatewayB answers with status 500, so both are tried but
    // neither gives a usable reply.
    m_b->enqueue("0", 500);
    MessageRecorder boxes;
    QStringList kept;
    QStringList messages;
    const SingleSmsResult result =
        sendSingleNumberSms({"u", "D", "p", true, true}, "13800138000", "x", 2010,
                            {"会员兑换", "会员兑换短信已成功发送", {}}, [&](const SmsSendOutcome& o) {
                                kept << o.reply;
                                messages << o.message.text;
                            });
    QVERIFY(result.sentA && result.sentB && !result.succeededA && !result.succeededB);
    // Each tried gateway still reports one outcome, with an empty reply and no text, which a
    // caller such as ShownMessages would skip.
    QCOMPARE(kept, (QStringList{"", ""}));
    QCOMPARE(messages, (QStringList{"", ""}));
    QCOMPARE(boxes.count(), 0);
}

// Runs the tests without a GUI application; the moc include is needed because the Q_OBJECT class
// is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestSmsGateway)
#include "tst_smsgateway.moc"
