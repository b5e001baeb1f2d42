#include "services/settingsstore.h"

#include "platform/gbk.h"
#include "platform/profileini.h"
#include "services/installation.h"

#include <QFile>
#include <QFileInfo>

#include <optional>

// Stored form of a value. Scrambled bytes can be anything, and an INI line
// cannot keep every byte: reading trims blanks and control bytes at the ends
// and drops a pair of quotes around the value, and CR, LF and NUL break the
// line. Such bytes are written as '%' and two upper-case hex digits:
//   - NUL, CR, LF and '%' itself wherever they are;
//   - at the first or last position, any byte up to 0x20 and the quotes ' ".
// Every other byte, '[', '=' and ';' included, is written as it is: the line
// starts with the key and only its first '=' splits it. So a common value
// stays merely scrambled, and the stored form never starts or ends with a
// blank or a quote. Reading turns "%XX" back into its byte; a '%' without two
// hex digits stays as it is.

namespace {

const char hexDigits[] = "0123456789ABCDEF";

bool isPrivateFile(const QString& relativePath) {
    return relativePath.startsWith(QLatin1String("pz/"));
}

bool needsEscape(uchar c, bool atEnd) {
    if (c == 0 || c == '\r' || c == '\n' || c == '%')
        return true;
    return atEnd && (c <= 0x20 || c == '"' || c == '\'');
}

QByteArray escapeStored(const QByteArray& bytes) {
    QByteArray out;
    out.reserve(bytes.size());
    const qsizetype last = bytes.size() - 1;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const uchar c = uchar(bytes[i]);
        if (needsEscape(c, i == 0 || i == last)) {
            out += '%';
            out += hexDigits[c >> 4];
            out += hexDigits[c & 0xf];
        } else {
            out += char(c);
        }
    }
    return out;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

QByteArray unescapeStored(const QByteArray& stored) {
    QByteArray out;
    out.reserve(stored.size());
    for (qsizetype i = 0; i < stored.size(); ++i) {
        if (stored[i] == '%' && i + 2 < stored.size() && hexValue(stored[i + 1]) >= 0 &&
            hexValue(stored[i + 2]) >= 0) {
            out += char(hexValue(stored[i + 1]) * 16 + hexValue(stored[i + 2]));
            i += 2;
        } else {
            out += stored[i];
        }
    }
    return out;
}

} // namespace

QByteArray scrambleText(const QByteArray& text, int direction) {
    const int shift = installation().scramblerShift & 0xff;
    const int delta = direction == 1 ? shift : 256 - shift;
    QByteArray out(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        out[i] = char((uchar(text[i]) + delta) & 0xff);
    return out;
}

QByteArray encodeSettingValue(const QByteArray& gbkText) {
    return escapeStored(scrambleText(gbkText, 1));
}

QByteArray decodeSettingValue(const QByteArray& stored) {
    return scrambleText(unescapeStored(stored), 0);
}

QString readSetting(const QString& relativePath, const QString& section, const QString& key) {
    const QByteArray stored = readProfileString(programPath(relativePath), toGbk(section), toGbk(key));
    return fromGbk(decodeSettingValue(stored));
}

bool writeSetting(const QString& relativePath, const QString& section, const QString& key,
                  const QString& text) {
    std::optional<QFileDevice::Permissions> mode;
    if (isPrivateFile(relativePath))
        mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    return writeProfileString(programPath(relativePath), toGbk(section), toGbk(key),
                              encodeSettingValue(toGbk(text)), mode);
}

bool settingExists(const QString& relativePath) {
    return QFileInfo::exists(programPath(relativePath));
}

bool setFlag(const QString& relativePath, const QString& section, const QString& key, bool on) {
    if (on)
        return writeSetting(relativePath, section, key, QStringLiteral(" "));
    const QString path = programPath(relativePath);
    // Gone is what counts: a file that was never there is off too.
    return QFile::remove(path) || !QFileInfo::exists(path);
}

QString readSetting(const Setting& s) {
    return readSetting(s.file.toString(), s.section.toString(), s.key.toString());
}

bool writeSetting(const Setting& s, const QString& text) {
    return writeSetting(s.file.toString(), s.section.toString(), s.key.toString(), text);
}

bool settingExists(const Setting& s) {
    return settingExists(s.file.toString());
}

bool setFlag(const Setting& s, bool on) {
    Q_ASSERT(s.flag);
    return setFlag(s.file.toString(), s.section.toString(), s.key.toString(), on);
}
