/*
 * Hashes and checks operator passwords and draws random key text and numbers through libsodium.
 * Each function first calls ready(), and if the library could not start it gives a fallback
 * instead: an empty hash, a failed check, empty text, or low.
 */
#include "platform/passwordhash.h"

#include <sodium.h>

namespace {
bool ready() {
    // A function-local static runs sodium_init once, even with several threads, and remembers a
    // failure instead of retrying.
    static const bool ok = sodium_init() >= 0;
    return ok;
}
} // namespace

QString hashPassword(const QString& password) {
    if (!ready())
        return {};
    const QByteArray p = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, p.constData(), p.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return {};
    // The pwhash string is plain ASCII, so Latin-1 keeps it byte for byte; verifyPassword turns it
    // back with toLatin1.
    return QString::fromLatin1(out);
}

bool verifyPassword(const QString& typed, const QString& storedHash) {
    if (!ready() || storedHash.isEmpty())
        return false;
    const QByteArray p = typed.toUtf8();
    const QByteArray h = storedHash.toLatin1();
    return crypto_pwhash_str_verify(h.constData(), p.constData(), p.size()) == 0;
}

QString randomKeyText(int length) {
    static const char alphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString out;
    if (!ready())
        return out;
    for (int i = 0; i < length; ++i)
        out += QLatin1Char(alphabet[randombytes_uniform(sizeof(alphabet) - 1)]);
    return out;
}

int randomBetween(int low, int high) {
    if (!ready() || high <= low)
        return low;
    // Adding one includes both ends: low 3 and high 5 draw from 0..2, which gives 3..5.
    return low + int(randombytes_uniform(uint32_t(high - low + 1)));
}
