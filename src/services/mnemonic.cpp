#include "services/mnemonic.h"

#include "platform/pinyin.h"

QString makeMnemonicCode(const QString& name) {
    QString code;
    code.reserve(name.size());
    for (const char32_t c : name.toUcs4()) {
        if (c < 0x80) {
            // A GBK single-byte character: letters keep their case, digits and signs stay.
            code += QChar(char16_t(c));
            continue;
        }
        if (pinyinOf(c).isEmpty()) {
            code += QString::fromUcs4(&c, 1);
            continue;
        }
        const QChar initial = pinyinInitialLetter(c);
        if (!initial.isNull())
            code += initial;
    }
    return code;
}
