/*
 * The static's initializer runs on the first call only, so later calls add nothing. The Serif face
 * is listed before the Sans face.
 */
#include "platform/ui/fontsubstitutes.h"

#include <QFont>
#include <QStringList>

void installFontSubstitutes() {
    static const bool installed = [] {
        const QStringList song{QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Noto Sans CJK SC")};
        for (const char16_t* name : {u"宋体", u"新宋体", u"SimSun", u"NSimSun"})
            QFont::insertSubstitutions(QString::fromUtf16(name), song);
        return true;
    }();
    (void)installed;
}
