#pragma once
// A stand-in SMS gateway: an HTTP/1.1 server on 127.0.0.1 (ephemeral port) in
// a thread of its own, since the client blocks the test's thread during a
// request. It records every request target in order and answers as scripted.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <mutex>
#include <thread>

class FakeGateway {
public:
    struct Reply {
        QByteArray body;
        int status = 200;
        bool dropConnection = false; // close without answering
    };

    FakeGateway();  // starts listening
    ~FakeGateway(); // stops and joins its thread

    FakeGateway(const FakeGateway&) = delete;
    FakeGateway& operator=(const FakeGateway&) = delete;

    bool isListening() const { return m_listenFd >= 0; }
    quint16 port() const { return m_port; }
    // "127.0.0.1:port", for installation.ini.
    QString host() const;

    // Scripted answers, used in order; then the default body with status 200.
    void enqueue(const QByteArray& body, int status = 200);
    void enqueueText(const QString& gbkText, int status = 200); // body as GBK bytes
    void enqueueDrop();
    void setDefaultBody(const QByteArray& body);

    // Raw request targets ("/z_balance.aspx?sn=...&pwd=..."), in arrival order.
    QStringList targets() const;
    QString lastTarget() const;
    int requestCount() const;
    void clearTargets();

    // Helpers for the tests: a target's path, and a query value decoded from
    // its percent-encoded GBK ("" for a missing key).
    static QString targetPath(const QString& target);
    static QString queryValue(const QString& target, const QString& key);
    static QStringList queryKeys(const QString& target);

private:
    void run();
    void serve(int fd);
    Reply nextReply();

    int m_listenFd = -1;
    int m_wakePipe[2] = {-1, -1};
    quint16 m_port = 0;
    std::thread m_thread;

    mutable std::mutex m_lock;
    QList<Reply> m_queue;
    QByteArray m_defaultBody;
    QStringList m_targets;
};
