/*
 * Serves scripted HTTP replies on a loopback socket. The constructor opens a wake pipe and a
 * listening socket and starts a thread in run(), which accepts clients one after another and hands
 * each to serve(); serve reads the head, records its target and answers with the next queued
 * reply. The queue, default body and target list are shared with the test's thread and touched
 * only under m_lock. The destructor writes to the wake pipe, which every poll also watches, and
 * joins the thread.
 */
#include "fakegateway.h"

#include "platform/gbk.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace {

// Cap on a request head; a longer one is dropped before its target is recorded.
constexpr qsizetype kMaxRequestBytes = 1 << 20;

QByteArray reasonPhrase(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

bool sendAll(int fd, const QByteArray& data) {
    qsizetype done = 0;
    while (done < data.size()) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error instead of SIGPIPE; partial
        // sends advance done, and a zero or failed send gives false.
        const ssize_t n = ::send(fd, data.constData() + done, size_t(data.size() - done), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

} // namespace

FakeGateway::FakeGateway() {
    // On any failure the constructor returns with m_listenFd still -1 and no thread, so
    // isListening() is false and the destructor skips the join.
    if (::pipe2(m_wakePipe, O_CLOEXEC) != 0)
        return;
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose; getsockname then reads back the port it chose.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 16) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(fd);
        return;
    }
    m_port = ntohs(addr.sin_port);
    m_listenFd = fd;
    m_thread = std::thread([this] { run(); });
}

FakeGateway::~FakeGateway() {
    if (m_thread.joinable()) {
        const char wake = 'x';
        // One byte leaves the pipe readable from then on, so the poll in run or in serve returns
        // and the thread ends.
        while (::write(m_wakePipe[1], &wake, 1) < 0 && errno == EINTR) {
        }
        m_thread.join();
    }
    if (m_listenFd >= 0)
        ::close(m_listenFd);
    for (int fd : m_wakePipe) {
        if (fd >= 0)
            ::close(fd);
    }
}

QString FakeGateway::host() const {
    return QStringLiteral("127.0.0.1:%1").arg(m_port);
}

void FakeGateway::enqueue(const QByteArray& body, int status) {
    std::lock_guard guard(m_lock);
    m_queue.append(Reply{body, status, false});
}

void FakeGateway::enqueueText(const QString& gbkText, int status) {
    enqueue(toGbk(gbkText), status);
}

void FakeGateway::enqueueDrop() {
    std::lock_guard guard(m_lock);
    m_queue.append(Reply{QByteArray(), 200, true});
}

void FakeGateway::setDefaultBody(const QByteArray& body) {
    std::lock_guard guard(m_lock);
    m_defaultBody = body;
}

QStringList FakeGateway::targets() const {
    std::lock_guard guard(m_lock);
    return m_targets;
}

QString FakeGateway::lastTarget() const {
    std::lock_guard guard(m_lock);
    return m_targets.isEmpty() ? QString() : m_targets.last();
}

int FakeGateway::requestCount() const {
    std::lock_guard guard(m_lock);
    return int(m_targets.size());
}

void FakeGateway::clearTargets() {
    std::lock_guard guard(m_lock);
    m_targets.clear();
}

FakeGateway::Reply FakeGateway::nextReply() {
    std::lock_guard guard(m_lock);
    if (!m_queue.isEmpty())
        return m_queue.takeFirst();
    return Reply{m_defaultBody, 200, false};
}

void FakeGateway::run() {
    for (;;) {
        pollfd fds[2] = {{m_listenFd, POLLIN, 0}, {m_wakePipe[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        // The wake pipe is checked first, so shutting down wins over a waiting client; clients are
        // served one at a time, and a failed accept is skipped.
        if (fds[1].revents)
            return;
        if (fds[0].revents & POLLIN) {
            const int client = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
            if (client >= 0) {
                serve(client);
                ::close(client);
            }
        }
    }
}

// One request per connection: read the head, record the target, answer, close.
void FakeGateway::serve(int fd) {
    QByteArray request;
    // Reads until the blank line that ends the head; any body after it is ignored, and a peer that
    // closes early is not recorded.
    while (!request.contains("\r\n\r\n")) {
        pollfd fds[2] = {{fd, POLLIN, 0}, {m_wakePipe[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (fds[1].revents)
            return; // shutting down
        char buffer[8192];
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0 || request.size() + n > kMaxRequestBytes)
            return;
        request.append(buffer, n);
    }

    // For "GET /a?b=1 HTTP/1.1" the second field is "/a?b=1"; a request line without a space
    // records an empty target.
    const QByteArray requestLine = request.left(request.indexOf("\r\n"));
    const QList<QByteArray> parts = requestLine.split(' ');
    {
        std::lock_guard guard(m_lock);
        // Recorded before the reply is taken, so a dropped connection still counts in
        // requestCount().
        m_targets.append(QString::fromLatin1(parts.value(1)));
    }

    const Reply reply = nextReply();
    if (reply.dropConnection)
        return;
    QByteArray response = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) +
                          "\r\nContent-Type: text/plain; charset=gbk\r\nContent-Length: " +
                          QByteArray::number(reply.body.size()) + "\r\nConnection: close\r\n\r\n" +
                          reply.body;
    // Shutting down writing after the whole response marks its end; run() closes the socket either
    // way.
    if (sendAll(fd, response))
        ::shutdown(fd, SHUT_WR);
}

QString FakeGateway::targetPath(const QString& target) {
    return target.section(QLatin1Char('?'), 0, 0);
}

QStringList FakeGateway::queryKeys(const QString& target) {
    QStringList keys;
    // Everything after the first '?'; for "/p?a=1&b" the keys are a and b.
    const QString query = target.section(QLatin1Char('?'), 1);
    if (query.isEmpty())
        return keys;
    for (const QString& pair : query.split(QLatin1Char('&')))
        keys.append(pair.section(QLatin1Char('='), 0, 0));
    return keys;
}

QString FakeGateway::queryValue(const QString& target, const QString& key) {
    const QString query = target.section(QLatin1Char('?'), 1);
    for (const QString& pair : query.split(QLatin1Char('&'))) {
        if (pair.section(QLatin1Char('='), 0, 0) == key)
            return fromGbk(QByteArray::fromPercentEncoding(pair.section(QLatin1Char('='), 1).toLatin1()));
    }
    return {};
}
