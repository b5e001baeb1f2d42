/*
 * Writes and deletes an XDG autostart desktop entry for a named program. The entry's path comes
 * from the config home. The Exec value quotes and escapes the program path in two layers: argument
 * quoting first, then value escaping. The file goes through QSaveFile, so a failed write leaves
 * any earlier entry in place.
 */
#include "platform/autostart.h"

#include "platform/durablesave.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

QString configHome() {
    const QString set = qEnvironmentVariable("XDG_CONFIG_HOME");
    // The rules ignore a relative value.
    if (!set.isEmpty() && QDir::isAbsolutePath(set))
        return set;
    return QDir::homePath() + QStringLiteral("/.config");
}

// The string escapes of a desktop entry value (applied after the quoting).
QString escapeValue(const QString& text) {
    // Only backslash, newline, tab and carriage return are escaped; every other character is
    // copied as it is.
    QString out;
    for (const QChar c : text) {
        if (c == u'\\')
            out += QStringLiteral("\\\\");
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c == u'\t')
            out += QStringLiteral("\\t");
        else if (c == u'\r')
            out += QStringLiteral("\\r");
        else
            out += c;
    }
    return out;
}

} // namespace

QString autostartEntryPath(const QString& name) {
    return configHome() + QStringLiteral("/autostart/") + name + QStringLiteral(".desktop");
}

QString desktopExecArgument(const QString& programPath) {
    // Inside double quotes '"', '`', '$' and '\' take a backslash; '%' is a
    // field code everywhere and is doubled.
    QString quoted = QStringLiteral("\"");
    // A '%' is doubled, so /opt/50%/run becomes "/opt/50%%/run". A single backslash is doubled by
    // the quoting and doubled again by escapeValue, so it ends up as four in the file.
    for (const QChar c : programPath) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        if (c == u'%')
            quoted += u'%';
        quoted += c;
    }
    quoted += u'"';
    return escapeValue(quoted);
}

bool writeAutostartEntry(const QString& name, const QString& programPath) {
    const QString path = autostartEntryPath(name);
    // mkpath also succeeds when the folder already exists, so only a failure to create it stops
    // the write.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QString entry = QStringLiteral("[Desktop Entry]\nType=Application\nName=") + escapeValue(name) +
                          QStringLiteral("\nExec=") + desktopExecArgument(programPath) + u'\n';
    const QByteArray bytes = entry.toUtf8();
    // A short write cancels the QSaveFile, so the temporary file is dropped and the existing entry
    // stays untouched.
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return commitToDisk(file);
}

bool removeAutostartEntry(const QString& name) {
    const QString path = autostartEntryPath(name);
    // A missing entry counts as removed; otherwise the result is whether the delete succeeded.
    return !QFileInfo::exists(path) || QFile::remove(path);
}
