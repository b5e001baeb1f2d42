#pragma once
// The client of the two SMS providers: request building, the HTTP GET, the
// success tests and the messages of their reply codes. It keeps no state;
// every call gets the account values from its caller. It shows nothing: what
// the user is told comes back as text, and the caller's window shows it.
#include <QString>

#include <functional>

enum Gateway {
    GatewayA, // "会员专用高速通道" / "会员高速通道"
    GatewayB, // "普通通道"
};

// Each byte of the GBK text other than an ASCII letter, a digit, "-", ".",
// "_", "~" or "," becomes "%XX" (upper-case hexadecimal).
QString percentEncodeQueryValue(const QString& value);
// The same for bytes that are already GBK, taken as they are.
QString percentEncodeQueryBytes(const QByteArray& gbkBytes);

// Request URLs ("http://host/path?query"); the host comes from installation.ini.
QString buildBalanceRequest(Gateway gateway, const QString& user, const QString& password);
// password: GatewayA immediate send the digest, GatewayA timed send and
// GatewayB the plain password. sendTime: empty for an immediate send.
QString buildSendRequest(Gateway gateway, const QString& user, const QString& password,
                         const QString& numbers, const QString& content, const QString& sendTime);
// The same with the numbers as GBK bytes, encoded byte for byte: a chunk of a
// bulk send may end inside a double-byte character and must not be decoded.
QString buildChunkSendRequest(Gateway gateway, const QString& user, const QString& password,
                              const QByteArray& gbkNumbers, const QString& content, const QString& sendTime);

// The reply body as GBK text; empty when the gateway could not be reached or
// answered with an HTTP error.
QString querySmsBalance(Gateway gateway, const QString& user, const QString& password);
QString sendSms(Gateway gateway, const QString& user, const QString& password, const QString& numbers,
                const QString& content, const QString& sendTime = QString());
QString sendSmsChunk(Gateway gateway, const QString& user, const QString& password,
                     const QByteArray& gbkNumbers, const QString& content,
                     const QString& sendTime = QString());

// GatewayA: the reply begins with year as 4 digits; GatewayB: the reply is "0".
bool smsSendSucceeded(Gateway gateway, const QString& reply, int year);
// A balance reply that refuses the account (the caller shows its message).
bool balanceReplyRefusesAccount(Gateway gateway, const QString& reply);

// What the user is told of a send, for the caller to show in an information
// box (OK button, topmost); nothing to show when text is empty.
struct SmsOutcomeMessage {
    QString title;
    QString text;
};

// Message of a reply code of the gateway, or empty text for any other reply.
QString gatewayReplyMessage(Gateway gateway, const QString& reply);
// That message titled "短信群发".
SmsOutcomeMessage gatewayReplyNotice(Gateway gateway, const QString& reply);

// Upper-case hexadecimal MD5 of the GBK bytes of user followed by password.
QString computeGatewayADigest(const QString& user, const QString& password);

// Characters of an SMS text as the providers count them: the byte length of
// its full-width form divided by 2 (a half for a character without one).
double smsCharacterCount(const QString& text);
// The counter label: "当前输入字数：" + count + "个".
QString countSmsCharacters(const QString& text);

// The phone text, as stored, is 11 bytes long in GBK.
bool isMobileNumber(const QString& phone);
// The same test on a phone text already in GBK.
bool isMobileNumberGbk(const QByteArray& phone);

// Text boxes hold "\n"; what is counted and sent has CR LF line breaks.
QString withCrLf(const QString& text);

// One message to one number through each switched-on gateway, GatewayA first.
struct SmsAccount {
    QString user;             // SmsUser, for both gateways
    QString gatewayADigest;   // GatewayAPasswordDigest, passed as stored
    QString gatewayBPassword; // GatewayBPassword
    bool useGatewayA = false;
    bool useGatewayB = false;
};

// The account as the settings hold it now: UseGatewayA, UseGatewayB,
// SmsUser, GatewayAPasswordDigest and GatewayBPassword.
SmsAccount smsAccountFromSettings();
// The account of the one gateway, switched on: SmsUser and that gateway's
// password as the settings hold them now.
SmsAccount smsAccountForGateway(Gateway gateway);

struct SmsSuccessMessage {
    QString title;
    QString textA;
    QString textB; // empty: textA for GatewayB too
};

// One gateway's send: its reply, and the caller's success text or the
// message of the reply code.
struct SmsSendOutcome {
    Gateway gateway = GatewayA;
    QString reply;
    bool succeeded = false;
    SmsOutcomeMessage message;
};

struct SingleSmsResult {
    bool sentA = false;
    bool sentB = false;
    bool succeededA = false;
    bool succeededB = false;
    QString replyA;
    QString replyB;
};

// For each switched-on gateway: sendSms, then report (the caller keeps the
// reply and shows the message) before the next gateway is tried. year is the
// year the GatewayA reply must begin with.
SingleSmsResult sendSingleNumberSms(const SmsAccount& account, const QString& number, const QString& content,
                                    int year, const SmsSuccessMessage& success,
                                    const std::function<void(const SmsSendOutcome&)>& report = {});
