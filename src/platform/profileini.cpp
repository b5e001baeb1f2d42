#include "platform/profileini.h"

#include "platform/durablesave.h"

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSaveFile>

namespace {

struct Line {
    QByteArray body; // without its line end
    QByteArray end;  // "\r\n", "\n", or empty for a last line without one
};

enum class LineKind { Blank, Comment, Section, Key };

struct ParsedLine {
    LineKind kind = LineKind::Blank;
    QByteArray name;   // section or key name, trimmed
    qsizetype eq = -1; // position of the key's '=' in the body, -1 when none
};

QList<Line> splitLines(const QByteArray& content) {
    QList<Line> lines;
    qsizetype pos = 0;
    while (pos < content.size()) {
        const qsizetype nl = content.indexOf('\n', pos);
        if (nl < 0) {
            lines.append({content.mid(pos), {}});
            break;
        }
        qsizetype bodyEnd = nl;
        if (bodyEnd > pos && content[bodyEnd - 1] == '\r')
            --bodyEnd;
        lines.append({content.mid(pos, bodyEnd - pos), content.mid(bodyEnd, nl + 1 - bodyEnd)});
        pos = nl + 1;
    }
    return lines;
}

QByteArray joinLines(const QList<Line>& lines) {
    QByteArray out;
    for (const Line& l : lines)
        out += l.body + l.end;
    return out;
}

// The line end new lines get: the file's own, CR LF for a file without any.
QByteArray lineEndOf(const QByteArray& content) {
    const qsizetype nl = content.indexOf('\n');
    if (nl < 0)
        return QByteArrayLiteral("\r\n");
    return nl > 0 && content[nl - 1] == '\r' ? QByteArrayLiteral("\r\n") : QByteArrayLiteral("\n");
}

ParsedLine parseLine(const QByteArray& body) {
    const QByteArray t = body.trimmed();
    if (t.isEmpty())
        return {};
    if (t[0] == ';')
        return {LineKind::Comment, {}, -1};
    if (t[0] == '[') {
        // The last ']' closes the name: a GBK character may carry ']' as its second byte.
        const qsizetype close = t.lastIndexOf(']');
        if (close > 0)
            return {LineKind::Section, t.mid(1, close - 1).trimmed(), -1};
    }
    const qsizetype eq = body.indexOf('=');
    return {LineKind::Key, (eq < 0 ? body : body.left(eq)).trimmed(), eq};
}

bool isGbkLeadByte(uchar c) {
    return c >= 0x81 && c <= 0xfe;
}

char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// Names compare without ASCII case, but a GBK character's two bytes compare
// exactly: its second byte may fall in the range of ASCII letters.
bool namesEqual(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (isGbkLeadByte(uchar(a[i])) && i + 1 < a.size()) {
            if (a[i] != b[i] || a[i + 1] != b[i + 1])
                return false;
            ++i;
        } else if (asciiLower(a[i]) != asciiLower(b[i])) {
            return false;
        }
    }
    return true;
}

QByteArray valueOf(const QByteArray& body, qsizetype eq) {
    if (eq < 0)
        return {};
    QByteArray v = body.mid(eq + 1).trimmed();
    if (v.size() >= 2 && (v[0] == '"' || v[0] == '\'') && v.back() == v[0])
        v = v.mid(1, v.size() - 2);
    return v;
}

bool hasLineBreaking(const QByteArray& bytes) {
    return bytes.contains('\r') || bytes.contains('\n') || bytes.contains('\0');
}

bool isWritableEntry(const QByteArray& section, const QByteArray& key, const QByteArray& value) {
    const QByteArray s = section.trimmed();
    const QByteArray k = key.trimmed();
    if (s.isEmpty() || k.isEmpty())
        return false;
    if (hasLineBreaking(section) || hasLineBreaking(key) || hasLineBreaking(value))
        return false;
    return !k.contains('=') && k[0] != ';' && k[0] != '[';
}

} // namespace

QByteArray profileValue(const QByteArray& content, const QByteArray& section, const QByteArray& key) {
    const QByteArray wantedSection = section.trimmed();
    const QByteArray wantedKey = key.trimmed();
    bool inSection = false;
    for (const Line& line : splitLines(content)) {
        const ParsedLine p = parseLine(line.body);
        if (p.kind == LineKind::Section) {
            if (inSection)
                return {}; // only the first section of that name counts
            inSection = namesEqual(p.name, wantedSection);
        } else if (inSection && p.kind == LineKind::Key && namesEqual(p.name, wantedKey)) {
            return valueOf(line.body, p.eq);
        }
    }
    return {};
}

QByteArray setProfileValue(const QByteArray& content, const QByteArray& section, const QByteArray& key,
                           const QByteArray& value) {
    const QByteArray wantedSection = section.trimmed();
    const QByteArray wantedKey = key.trimmed();
    const QByteArray lineEnd = lineEndOf(content);
    QList<Line> lines = splitLines(content);

    qsizetype sectionLine = -1;
    qsizetype insertAfter = -1; // the section's last key, or its header
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const ParsedLine p = parseLine(lines[i].body);
        if (p.kind == LineKind::Section) {
            if (sectionLine >= 0)
                break;
            if (namesEqual(p.name, wantedSection))
                sectionLine = insertAfter = i;
        } else if (sectionLine >= 0 && p.kind == LineKind::Key) {
            if (namesEqual(p.name, wantedKey)) {
                Line& l = lines[i];
                l.body = p.eq >= 0 ? l.body.left(p.eq + 1) + value : l.body + '=' + value;
                return joinLines(lines);
            }
            insertAfter = i;
        }
    }

    if (!lines.isEmpty() && lines.last().end.isEmpty())
        lines.last().end = lineEnd;
    const Line keyLine{wantedKey + '=' + value, lineEnd};
    if (sectionLine >= 0) {
        lines.insert(insertAfter + 1, keyLine);
    } else {
        lines.append({'[' + wantedSection + ']', lineEnd});
        lines.append(keyLine);
    }
    return joinLines(lines);
}

QByteArray readProfileString(const QString& path, const QByteArray& section, const QByteArray& key) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return profileValue(f.readAll(), section, key);
}

bool writeProfileString(const QString& path, const QByteArray& section, const QByteArray& key,
                        const QByteArray& value, std::optional<QFileDevice::Permissions> newFilePermissions) {
    if (!isWritableEntry(section, key, value))
        return false;

    const bool exists = QFileInfo::exists(path);
    QByteArray old;
    if (exists) {
        // A file we cannot read must not be replaced by one holding only this key.
        QFile in(path);
        if (!in.open(QIODevice::ReadOnly))
            return false;
        old = in.readAll();
        if (in.error() != QFileDevice::NoError)
            return false;
    }
    const QByteArray updated = setProfileValue(old, section, key, value);
    if (exists && updated == old)
        return true;

    // QSaveFile writes beside the target and renames, and gives the new file
    // the permissions of the one it replaces.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    if (!exists && newFilePermissions && !out.setPermissions(*newFilePermissions)) {
        out.cancelWriting();
        return false;
    }
    if (out.write(updated) != updated.size()) {
        out.cancelWriting();
        return false;
    }
    return commitToDisk(out);
}
