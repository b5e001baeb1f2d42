/*
 * Builds the two SMS gateways' HTTP GET request URLs, sends them through httpGet and decodes the
 * GBK replies. The query helpers percent-encode GBK bytes, and the build functions pick each
 * gateway's host, path and parameter names. Reply codes map to messages through a table per
 * gateway, and success is judged separately for each gateway. smsAccountFromSettings reads the
 * stored account, and sendSingleNumberSms sends one message through each switched-on gateway in
 * turn, handing each outcome to the caller's report.
 */
#include "services/smsgateway.h"

#include "platform/gbk.h"
#include "platform/httpget.h"
#include "platform/numbertext.h"
#include "services/installation.h"
#include "services/settingsstore.h"

#include <QCryptographicHash>
#include <QStringList>

#include <utility>

namespace {

// Values as GBK bytes.
using QueryPairs = std::initializer_list<std::pair<const char*, QByteArray>>;

QString buildRequest(const QString& host, const char* path, QueryPairs pairs) {
    QStringList query;
    for (const auto& [key, value] : pairs)
        query.append(QLatin1String(key) + QLatin1Char('=') + percentEncodeQueryBytes(value));
    return QStringLiteral("http://") + host + QLatin1Char('/') + QLatin1String(path) + QLatin1Char('?') +
           query.join(QLatin1Char('&'));
}

QString gatewayHost(Gateway gateway) {
    return gateway == GatewayA ? installation().gatewayAHost : installation().gatewayBHost;
}

struct CodeMessage {
    const char* code;
    const char* message;
};

// GatewayA has no message for "-1" and "-16".
const CodeMessage kGatewayAMessages[] = {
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
};

const CodeMessage kGatewayBMessages[] = {
    {"-1", "账号未注册"},     {"-2", "其他错误"}, {"-3", "密码错误"},
    {"-4", "手机号格式不对"}, {"-5", "余额不足"}, {"-6", "定时发送时间不是有效的时间格式"},
};

// Compares the whole reply exactly, case included, against each code in table order. A reply with
// a trailing blank or line break, or a code missing from the table, gives empty text.
template <size_t N> QString lookUp(const CodeMessage (&table)[N], const QString& reply) {
    for (const CodeMessage& entry : table) {
        if (reply == QLatin1String(entry.code))
            return QString::fromUtf8(entry.message);
    }
    return {};
}

// The full-width form of every printable ASCII character and the blank.
QString toFullWidth(const QString& text) {
    // Works on UTF-16 units. The blank maps to U+3000, and units 0x21 to 0x7E are shifted by
    // 0xFEE0, so 'A' (0x41) becomes U+FF21. Every other unit, Chinese included, is left as it is.
    QString out = text;
    for (QChar& ch : out) {
        const char16_t u = ch.unicode();
        if (u == u' ')
            ch = QChar(0x3000);
        else if (u >= 0x21 && u <= 0x7e)
            ch = QChar(char16_t(u + 0xfee0));
    }
    return out;
}

} // namespace

QString percentEncodeQueryValue(const QString& value) {
    return percentEncodeQueryBytes(toGbk(value));
}

// Works byte by byte, so a double-byte GBK character becomes two escapes. A blank gives "%20",
// byte 0xB0 gives "%B0", and "," passes unescaped. The reserve covers the worst case of three
// characters per byte.
QString percentEncodeQueryBytes(const QByteArray& bytes) {
    static const char hex[] = "0123456789ABCDEF";
    QString out;
    out.reserve(bytes.size() * 3);
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        const bool plain = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') ||
                           b == '-' || b == '.' || b == '_' || b == '~' || b == ',';
        if (plain) {
            out.append(QLatin1Char(char(b)));
        } else {
            out.append(QLatin1Char('%'));
            out.append(QLatin1Char(hex[b >> 4]));
            out.append(QLatin1Char(hex[b & 0x0f]));
        }
    }
    return out;
}

QString buildBalanceRequest(Gateway gateway, const QString& user, const QString& password) {
    if (gateway == GatewayA)
        return buildRequest(gatewayHost(gateway), "z_balance.aspx",
                            {{"sn", toGbk(user)}, {"pwd", toGbk(password)}});
    return buildRequest(gatewayHost(gateway), "ws/SelSum.aspx",
                        {{"CorpID", toGbk(user)}, {"Pwd", toGbk(password)}});
}

QString buildSendRequest(Gateway gateway, const QString& user, const QString& password,
                         const QString& numbers, const QString& content, const QString& sendTime) {
    // Encodes the whole number list to GBK at once, then takes the chunk path.
    return buildChunkSendRequest(gateway, user, password, toGbk(numbers), content, sendTime);
}

QString buildChunkSendRequest(Gateway gateway, const QString& user, const QString& password,
                              const QByteArray& gbkNumbers, const QString& content, const QString& sendTime) {
    // GatewayA gets its ext and rrid parameters empty, and GatewayB its Cell parameter. stime or
    // SendTime is passed even when empty.
    if (gateway == GatewayA)
        return buildRequest(gatewayHost(gateway), "z_mdsmssend.aspx",
                            {{"sn", toGbk(user)},
                             {"pwd", toGbk(password)},
                             {"mobile", gbkNumbers},
                             {"content", toGbk(content)},
                             {"ext", QByteArray()},
                             {"rrid", QByteArray()},
                             {"stime", toGbk(sendTime)}});
    return buildRequest(gatewayHost(gateway), "ws/BatchSend.aspx",
                        {{"CorpID", toGbk(user)},
                         {"Pwd", toGbk(password)},
                         {"Mobile", gbkNumbers},
                         {"Content", toGbk(content)},
                         {"Cell", QByteArray()},
                         {"SendTime", toGbk(sendTime)}});
}

QString querySmsBalance(Gateway gateway, const QString& user, const QString& password) {
    return fromGbk(httpGet(buildBalanceRequest(gateway, user, password)));
}

QString sendSms(Gateway gateway, const QString& user, const QString& password, const QString& numbers,
                const QString& content, const QString& sendTime) {
    return fromGbk(httpGet(buildSendRequest(gateway, user, password, numbers, content, sendTime)));
}

QString sendSmsChunk(Gateway gateway, const QString& user, const QString& password,
                     const QByteArray& gbkNumbers, const QString& content, const QString& sendTime) {
    return fromGbk(httpGet(buildChunkSendRequest(gateway, user, password, gbkNumbers, content, sendTime)));
}

bool smsSendSucceeded(Gateway gateway, const QString& reply, int year) {
    // Compares the reply's first four characters with the year, zero-padded to four digits. An
    // error code such as "-4" therefore never matches, and a reply shorter than four characters
    // fails.
    if (gateway == GatewayA)
        return reply.left(4) == QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0'));
    // Anything but exactly "0" is a failure for GatewayB, including the empty text of an
    // unreachable gateway.
    return reply == QLatin1String("0");
}

bool balanceReplyRefusesAccount(Gateway gateway, const QString& reply) {
    // Only these three codes per gateway count; every other reply, empty text included, returns
    // false.
    if (gateway == GatewayA)
        return reply == QLatin1String("-2") || reply == QLatin1String("-3") || reply == QLatin1String("-4");
    return reply == QLatin1String("-1") || reply == QLatin1String("-2") || reply == QLatin1String("-3");
}

QString gatewayReplyMessage(Gateway gateway, const QString& reply) {
    return gateway == GatewayA ? lookUp(kGatewayAMessages, reply) : lookUp(kGatewayBMessages, reply);
}

SmsOutcomeMessage gatewayReplyNotice(Gateway gateway, const QString& reply) {
    return {QStringLiteral("短信群发"), gatewayReplyMessage(gateway, reply)};
}

QString computeGatewayADigest(const QString& user, const QString& password) {
    // User and password are joined with no separator, so "ab"+"c" and "a"+"bc" give the same
    // digest.
    const QByteArray digest = QCryptographicHash::hash(toGbk(user + password), QCryptographicHash::Md5);
    return QString::fromLatin1(digest.toHex()).toUpper();
}

double smsCharacterCount(const QString& text) {
    // The full-width form makes each printable ASCII character and the blank take two GBK bytes,
    // as a Chinese character does. So "ab" and "张三" both count 2.0, and a character that stays
    // single-byte, such as a line break, adds 0.5.
    return gbkLength(toFullWidth(text)) / 2.0;
}

QString countSmsCharacters(const QString& text) {
    return QStringLiteral("当前输入字数：") + numberText(smsCharacterCount(text)) + QStringLiteral("个");
}

bool isMobileNumber(const QString& phone) {
    return isMobileNumberGbk(toGbk(phone));
}

bool isMobileNumberGbk(const QByteArray& phone) {
    // Only the byte length is tested. Eleven digits pass, and so does any 11-byte text.
    return phone.size() == 11;
}

QString withCrLf(const QString& text) {
    QString out;
    // Reserves one extra slot per "\n", the most that can be added. A "\n" already preceded by
    // "\r" is kept as it is, so "a\nb" becomes "a\r\nb" and "a\r\nb" stays unchanged.
    out.reserve(text.size() + text.count(QLatin1Char('\n')));
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('\n') && (i == 0 || text[i - 1] != QLatin1Char('\r')))
            out.append(QLatin1Char('\r'));
        out.append(text[i]);
    }
    return out;
}

namespace {

// Switches the gateway on in the account, with its password as stored.
void addGateway(SmsAccount& account, Gateway gateway) {
    if (gateway == GatewayA) {
        account.useGatewayA = true;
        account.gatewayADigest = readSetting(Settings::GatewayAPasswordDigest);
    } else {
        account.useGatewayB = true;
        account.gatewayBPassword = readSetting(Settings::GatewayBPassword);
    }
}

} // namespace

SmsAccount smsAccountFromSettings() {
    // The gateway switches are flag files, on while the file exists. Each switched-on gateway adds
    // its stored password, and both gateways may be on at once.
    const bool useA = settingExists(Settings::UseGatewayA);
    const bool useB = settingExists(Settings::UseGatewayB);
    SmsAccount account;
    account.user = readSetting(Settings::SmsUser);
    if (useA)
        addGateway(account, GatewayA);
    if (useB)
        addGateway(account, GatewayB);
    return account;
}

SmsAccount smsAccountForGateway(Gateway gateway) {
    SmsAccount account;
    account.user = readSetting(Settings::SmsUser);
    addGateway(account, gateway);
    return account;
}

SingleSmsResult sendSingleNumberSms(const SmsAccount& account, const QString& number, const QString& content,
                                    int year, const SmsSuccessMessage& success,
                                    const std::function<void(const SmsSendOutcome&)>& report) {
    SingleSmsResult result;
    // Each gateway reports on its own; a failure of one does not stop the other.
    const auto sendThrough = [&](Gateway gateway, const QString& password, const QString& successText,
                                 QString& reply) {
        SmsSendOutcome outcome;
        outcome.gateway = gateway;
        // No send time is passed, so every send is immediate; for GatewayA, the stored digest goes
        // in as the password.
        outcome.reply = sendSms(gateway, account.user, password, number, content);
        outcome.succeeded = smsSendSucceeded(gateway, outcome.reply, year);
        // A failure gets the reply-code notice. Its text is empty for unlisted replies, such as
        // the empty reply of an unreachable gateway, and then the caller has nothing to show.
        outcome.message = outcome.succeeded ? SmsOutcomeMessage{success.title, successText}
                                            : gatewayReplyNotice(gateway, outcome.reply);
        reply = outcome.reply;
        if (report)
            report(outcome);
        return outcome.succeeded;
    };
    if (account.useGatewayA) {
        result.sentA = true;
        result.succeededA = sendThrough(GatewayA, account.gatewayADigest, success.textA, result.replyA);
    }
    if (account.useGatewayB) {
        result.sentB = true;
        // GatewayB reuses textA when no textB is given. sentB is set before the send, so it
        // records an attempt, not a success.
        result.succeededB =
            sendThrough(GatewayB, account.gatewayBPassword,
                        success.textB.isEmpty() ? success.textA : success.textB, result.replyB);
    }
    return result;
}
