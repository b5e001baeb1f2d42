/*
 * Converts between QString and GBK bytes through one shared ICU converter, opened on first use and
 * guarded by a mutex, and resets it before each conversion. gbkCanHold and gbkLength are both
 * built on toGbk.
 */
#include "platform/gbk.h"

#include <unicode/ucnv.h>

#include <algorithm>
#include <memory>
#include <mutex>

namespace {

struct ConverterCloser {
    void operator()(UConverter* c) const { ucnv_close(c); }
};
using ConverterPtr = std::unique_ptr<UConverter, ConverterCloser>;

// One converter per direction, opened once; the program runs on one thread,
// the tests may not, so access is serialised.
std::mutex& converterLock() {
    static std::mutex m;
    return m;
}

UConverter* converter() {
    // Opened on the first call only; if the converter is missing the program ends, and characters
    // it cannot map come out as '?'.
    static ConverterPtr conv = [] {
        UErrorCode err = U_ZERO_ERROR;
        UConverter* c = ucnv_open("windows-936", &err);
        if (U_FAILURE(err))
            qFatal("GBK converter unavailable");
        err = U_ZERO_ERROR;
        ucnv_setSubstChars(c, "?", 1, &err);
        return ConverterPtr(c);
    }();
    return conv.get();
}

} // namespace

QByteArray toGbk(const QString& text) {
    if (text.isEmpty())
        return {};
    std::lock_guard guard(converterLock());
    UConverter* c = converter();
    // Clears any state that a previous, possibly failed, conversion left in the shared converter.
    ucnv_reset(c);
    // Two bytes per UTF-16 unit plus slack, so 3 characters get a 14-byte buffer.
    QByteArray out(text.size() * 2 + 8, Qt::Uninitialized);
    UErrorCode err = U_ZERO_ERROR;
    const int32_t n = ucnv_fromUChars(c, out.data(), out.size(), reinterpret_cast<const UChar*>(text.utf16()),
                                      text.size(), &err);
    // On overflow ICU gives the needed length in n, so the buffer is resized to it and the whole
    // text is converted again.
    if (err == U_BUFFER_OVERFLOW_ERROR) {
        out.resize(n);
        err = U_ZERO_ERROR;
        ucnv_reset(c);
        ucnv_fromUChars(c, out.data(), out.size(), reinterpret_cast<const UChar*>(text.utf16()), text.size(),
                        &err);
    }
    out.resize(n);
    return out;
}

QString fromGbk(const QByteArray& bytes) {
    if (bytes.isEmpty())
        return {};
    // Below 0x80 GBK is ASCII: lists of numbers need no converter.
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; }))
        return QString::fromLatin1(bytes);
    std::lock_guard guard(converterLock());
    UConverter* c = converter();
    ucnv_reset(c);
    // Sized for one UTF-16 unit per byte plus slack; unlike toGbk, there is no retry on overflow.
    QString out(bytes.size() + 8, Qt::Uninitialized);
    UErrorCode err = U_ZERO_ERROR;
    const int32_t n = ucnv_toUChars(c, reinterpret_cast<UChar*>(out.data()), out.size(), bytes.constData(),
                                    bytes.size(), &err);
    out.resize(n);
    return out;
}

bool gbkCanHold(const QString& text) {
    // A character that GBK lacks comes back as '?', so the round trip differs; a '?' that is
    // already in the text passes.
    return fromGbk(toGbk(text)) == text;
}

int gbkLength(const QString& text) {
    return int(toGbk(text).size());
}
