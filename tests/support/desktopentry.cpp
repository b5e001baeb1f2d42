/*
 * Reads desktop entry files back: desktopEntryValue finds a key in the [Desktop Entry] group and
 * undoes its string escapes, and execArgument takes an Exec= value apart as one double-quoted
 * argument. Both return a null string for anything they do not accept.
 */
#include "desktopentry.h"

#include <QFile>

QString desktopEntryValue(const QString& path, const QString& key) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    bool inGroup = false;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        // Any group header resets the flag, so a key in a later group is not found; the first
        // matching line in the group wins.
        if (line.startsWith(u'['))
            inGroup = line == QStringLiteral("[Desktop Entry]");
        if (!inGroup || !line.startsWith(key + u'='))
            continue;
        const QString raw = line.mid(key.size() + 1);
        QString value;
        for (qsizetype i = 0; i < raw.size(); ++i) {
            // A lone trailing backslash is kept as is; an unknown escape keeps its second
            // character, so \x gives x.
            if (raw[i] != u'\\' || i + 1 == raw.size()) {
                value += raw[i];
                continue;
            }
            const QChar e = raw[++i];
            value += e == u's'   ? QChar(u' ')
                     : e == u'n' ? QChar(u'\n')
                     : e == u't' ? QChar(u'\t')
                     : e == u'r' ? QChar(u'\r')
                                 : e;
        }
        return value;
    }
    return {};
}

QString execArgument(const QString& execValue) {
    if (execValue.size() < 2 || !execValue.startsWith(u'"') || !execValue.endsWith(u'"'))
        return {};
    QString arg;
    for (qsizetype i = 1; i + 1 < execValue.size(); ++i) {
        const QChar c = execValue[i];
        if (c == u'\\') {
            const QChar next = execValue[++i];
            if (next != u'"' && next != u'`' && next != u'$' && next != u'\\')
                return {};
            arg += next;
        } else if (c == u'%') {
            // A doubled percent sign gives one; any other field code rejects the whole argument.
            if (execValue[++i] != u'%')
                return {};
            arg += c;
        } else if (c == u'"' || c == u'`' || c == u'$') {
            return {};
        } else {
            arg += c;
        }
    }
    return arg;
}
