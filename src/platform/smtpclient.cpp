#include "platform/smtpclient.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <curl/curl.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>

namespace {

void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct EasyCloser {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct ListCloser {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};
struct MimeCloser {
    void operator()(curl_mime* m) const { curl_mime_free(m); }
};
using Easy = std::unique_ptr<CURL, EasyCloser>;
using List = std::unique_ptr<curl_slist, ListCloser>;

// A line break or NUL would end the SMTP command or the header it goes into.
bool holdsLineBreak(const QString& text) {
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n')) ||
           text.contains(QChar(u'\0'));
}

QByteArray serverUrl(const SmtpServer& server) {
    QUrl url;
    // 465 is the submission port with implicit TLS; the others start plain
    // and must switch to TLS before the login.
    url.setScheme(server.port == 465 ? QStringLiteral("smtps") : QStringLiteral("smtp"));
    url.setHost(server.host);
    url.setPort(server.port);
    return url.toEncoded();
}

std::atomic<int> stallLimit{SmtpClient::defaultStallLimitMs};

// The stall limit for the options libcurl takes in whole seconds.
long stallSeconds() {
    return std::max(1L, long((SmtpClient::stallLimitMs() + 999) / 1000));
}

// The session settings both steps share: TLS required and checked, the
// account, the connect time-out and the wait for each reply.
Easy openSession(const SmtpServer& server, const QByteArray& url, const QByteArray& user,
                 const QByteArray& password, const QByteArray& caFile) {
    initCurlOnce();
    Easy curl(curl_easy_init());
    if (!curl)
        return curl;
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!server.caFile.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, caFile.constData());
    curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
    curl_easy_setopt(c, CURLOPT_VERBOSE, 0L);
    // Time-outs must not rely on SIGALRM: the program may run other threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, 10000L);
    // The low-speed limit does not cover these waits, the one for the reply
    // to the end of the data included; libcurl's own default is minutes.
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, stallSeconds());
    return curl;
}

// RFC 2047: UTF-8 words of at most 45 bytes each (a word stays within 75
// characters), split between characters.
QByteArray encodedWords(const QString& text) {
    QList<QByteArray> words;
    QByteArray word;
    for (qsizetype i = 0; i < text.size(); ++i) {
        qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QByteArray ch = text.mid(i, n).toUtf8();
        i += n - 1;
        if (word.size() + ch.size() > 45) {
            words << word;
            word.clear();
        }
        word += ch;
    }
    if (!word.isEmpty() || words.isEmpty())
        words << word;
    QByteArray out;
    for (const QByteArray& w : words) {
        if (!out.isEmpty())
            out += "\r\n ";
        out += "=?UTF-8?B?" + w.toBase64() + "?=";
    }
    return out;
}

// RFC 2183 with a quoted name for plain ASCII, RFC 2231 otherwise.
QByteArray dispositionHeader(const QString& fileName) {
    bool plain = true;
    for (QChar ch : fileName)
        if (ch.unicode() < 0x20 || ch.unicode() > 0x7e || ch == u'"' || ch == u'\\')
            plain = false;
    if (plain)
        return "Content-Disposition: attachment; filename=\"" + fileName.toLatin1() + '"';
    return "Content-Disposition: attachment; filename*=UTF-8''" +
           QUrl::toPercentEncoding(fileName, QByteArray(), QByteArray("'()*"));
}

// The upload's own stall check, measured from the last byte that went out:
// libcurl's low-speed check starts counting only once its running average
// has dropped, seconds later. The replies before the data have the
// response time-out; the one to the final dot has both.
struct StallWatch {
    const std::function<void()>* onProgress = nullptr;
    curl_off_t sent = 0;
    QElapsedTimer since;
};

int watchUpload(void* data, curl_off_t, curl_off_t, curl_off_t, curl_off_t sent) {
    auto* watch = static_cast<StallWatch*>(data);
    if (*watch->onProgress)
        (*watch->onProgress)();
    if (sent == 0)
        return 0;
    if (sent != watch->sent || !watch->since.isValid()) {
        watch->sent = sent;
        watch->since.start();
        return 0;
    }
    return watch->since.elapsed() >= SmtpClient::stallLimitMs() ? 1 : 0;
}

// A server that let a wait run out is not listening: a polite QUIT at
// cleanup would wait for its reply as long again. With the socket shut, the
// goodbye fails at once; a server that did answer, if only to refuse, still
// gets its QUIT.
CURLcode endingStalledSessions(CURL* c, CURLcode result) {
    if (result != CURLE_OPERATION_TIMEDOUT && result != CURLE_ABORTED_BY_CALLBACK)
        return result;
    curl_socket_t socket = CURL_SOCKET_BAD;
    if (curl_easy_getinfo(c, CURLINFO_ACTIVESOCKET, &socket) == CURLE_OK && socket != CURL_SOCKET_BAD)
        ::shutdown(socket, SHUT_RDWR);
    return result;
}

} // namespace

void SmtpClient::setStallLimitMs(int ms) {
    stallLimit = ms > 0 ? ms : defaultStallLimitMs;
}

int SmtpClient::stallLimitMs() {
    return stallLimit;
}

bool SmtpClient::connect(const QString& user, const QString& password) {
    m_user = user;
    m_password = password;
    if (user.isEmpty() || holdsLineBreak(user) || m_server.host.isEmpty())
        return false;
    const QByteArray url = serverUrl(m_server);
    const QByteArray u = user.toUtf8(), p = password.toUtf8(), ca = QFile::encodeName(m_server.caFile);
    Easy curl = openSession(m_server, url, u, p, ca);
    if (!curl)
        return false;
    // The connection phase of SMTP ends with the login; libcurl closes a
    // connect-only session without a QUIT.
    curl_easy_setopt(curl.get(), CURLOPT_CONNECT_ONLY, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT_MS, 30000L);
    return endingStalledSessions(curl.get(), curl_easy_perform(curl.get())) == CURLE_OK;
}

bool SmtpClient::send(const QString& subject, const QString& body, const QString& to, const QString& from) {
    if (m_user.isEmpty() || holdsLineBreak(m_user) || holdsLineBreak(to) || holdsLineBreak(from) ||
        to.isEmpty() || from.isEmpty() || m_server.host.isEmpty())
        return false;
    const QFileInfo file(m_attachment);
    {
        QFile readable(m_attachment);
        if (!file.isFile() || !readable.open(QIODevice::ReadOnly))
            return false;
    }
    const QByteArray url = serverUrl(m_server);
    const QByteArray u = m_user.toUtf8(), p = m_password.toUtf8(), ca = QFile::encodeName(m_server.caFile);
    Easy curl = openSession(m_server, url, u, p, ca);
    if (!curl)
        return false;
    CURL* c = curl.get();

    const QByteArray sender = '<' + from.toUtf8() + '>';
    const QByteArray recipient = '<' + to.toUtf8() + '>';
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, sender.constData());
    List recipients(curl_slist_append(nullptr, recipient.constData()));
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, recipients.get());

    const QByteArray date = "Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toLatin1();
    const QByteArray headerLines[] = {date, "From: " + from.toUtf8(), "To: " + to.toUtf8(),
                                      "Subject: " + encodedWords(subject)};
    List headers;
    for (const QByteArray& line : headerLines)
        headers.reset(curl_slist_append(headers.release(), line.constData()));
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());

    std::unique_ptr<curl_mime, MimeCloser> mime(curl_mime_init(c));
    curl_mimepart* text = curl_mime_addpart(mime.get());
    const QByteArray bodyBytes = body.toUtf8();
    curl_mime_data(text, bodyBytes.constData(), size_t(bodyBytes.size()));
    curl_mime_type(text, "text/plain; charset=UTF-8");
    curl_mime_encoder(text, "base64");

    curl_mimepart* attachment = curl_mime_addpart(mime.get());
    const QByteArray path = QFile::encodeName(file.absoluteFilePath());
    if (curl_mime_filedata(attachment, path.constData()) != CURLE_OK)
        return false;
    curl_mime_type(attachment, "application/octet-stream");
    curl_mime_encoder(attachment, "base64");
    // Our own disposition: curl would quote a non-ASCII name as raw bytes.
    const QByteArray disposition = dispositionHeader(file.fileName());
    curl_mime_headers(attachment, curl_slist_append(nullptr, disposition.constData()), 1);
    curl_easy_setopt(c, CURLOPT_MIMEPOST, mime.get());

    // The mail carries the whole database: no limit on the whole, only on a
    // stall.
    StallWatch watch;
    watch.onProgress = &onProgress;
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &watchUpload);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &watch);
    return endingStalledSessions(c, curl_easy_perform(c)) == CURLE_OK;
}
