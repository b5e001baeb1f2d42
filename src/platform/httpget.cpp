/*
 * Performs one blocking HTTP GET with libcurl and collects the body into a QByteArray. Every kind
 * of failure comes out as an empty result.
 */
#include "platform/httpget.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace {

// curl_global_init runs once per process, however many threads call in.
void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Returning the full byte count tells curl the data was taken; returning anything less would abort
// the transfer.
size_t appendBody(char* data, size_t size, size_t count, void* userData) {
    auto* body = static_cast<QByteArray*>(userData);
    const size_t n = size * count;
    body->append(data, qsizetype(n));
    return n;
}

struct EasyCloser {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};

} // namespace

QByteArray httpGet(const QString& url) {
    initCurlOnce();
    std::unique_ptr<CURL, EasyCloser> curl(curl_easy_init());
    if (!curl)
        return {};
    CURL* c = curl.get();

    const QByteArray urlBytes = url.toUtf8();
    QByteArray body;
    curl_easy_setopt(c, CURLOPT_URL, urlBytes.constData());
    curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    // With redirects off, a 3xx reply is not followed and falls to the status check, which gives
    // an empty body.
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_VERBOSE, 0L);
    // Time-outs must not rely on SIGALRM: the program may run other threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, 10000L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, 30000L);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &appendBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &body);

    if (curl_easy_perform(c) != CURLE_OK)
        return {};
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    // To the caller, a 2xx reply with an empty body looks the same as a failure.
    if (status < 200 || status > 299)
        return {};
    return body;
}
