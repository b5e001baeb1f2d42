#include "platform/pinyin.h"

#include <QHash>

#include <unicode/translit.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>

#include <memory>
#include <mutex>

namespace {

struct Reading {
    QString syllable; // empty: no reading
    QChar initial;    // null: none
};

// Han-Latin takes a tenth of a second to build and tens of microseconds per
// character, while the mnemonic is rebuilt at every keystroke: build it once
// and remember every character asked for.
class PinyinTable {
public:
    Reading lookup(char32_t c) {
        std::lock_guard guard(m_lock);
        const auto it = m_cache.constFind(c);
        if (it != m_cache.constEnd())
            return *it;
        const Reading r = read(c);
        m_cache.insert(c, r);
        return r;
    }

private:
    Reading read(char32_t c) {
        UErrorCode err = U_ZERO_ERROR;
        if (uscript_getScript(UChar32(c), &err) != USCRIPT_HAN)
            return {};
        if (!m_han) {
            err = U_ZERO_ERROR;
            m_han.reset(icu::Transliterator::createInstance("Han-Latin", UTRANS_FORWARD, err));
            if (U_FAILURE(err) || !m_han)
                qFatal("Han-Latin transliterator unavailable");
        }
        icu::UnicodeString text = icu::UnicodeString(UChar32(c));
        m_han->transliterate(text);
        const QString latin =
            QString::fromUtf16(reinterpret_cast<const char16_t*>(text.getBuffer()), text.length());
        return toReading(latin);
    }

    static Reading toReading(const QString& latin) {
        // Tone marks are combining accents once decomposed; the diaeresis of ü
        // and the circumflex of ê belong to the letter and stay.
        const QString decomposed = latin.normalized(QString::NormalizationForm_D);
        QString plain;
        for (const QChar ch : decomposed) {
            const char16_t u = ch.unicode();
            if (u == 0x0300 || u == 0x0301 || u == 0x0304 || u == 0x030C)
                continue;
            if (ch.isSpace())
                break; // a second syllable, if ever one comes
            plain += ch;
        }
        plain = plain.normalized(QString::NormalizationForm_C).toLower();
        if (plain.isEmpty())
            return {};
        for (const QChar ch : plain)
            if (!((ch >= u'a' && ch <= u'z') || ch == u'ü' || ch == u'ê'))
                return {}; // left untouched: not a reading
        const QChar first = plain.front();
        const bool vowel = first == u'a' || first == u'e' || first == u'o' || first == u'ê';
        return {plain, vowel ? QChar() : first};
    }

    std::mutex m_lock;
    std::unique_ptr<icu::Transliterator> m_han;
    QHash<char32_t, Reading> m_cache;
};

PinyinTable& table() {
    static PinyinTable t;
    return t;
}

} // namespace

QString pinyinOf(char32_t character) {
    return table().lookup(character).syllable;
}

QChar pinyinInitialLetter(char32_t character) {
    return table().lookup(character).initial;
}
