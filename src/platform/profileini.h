#pragma once
// INI files read and written the way the Windows profile functions
// (GetPrivateProfileString / WritePrivateProfileString) do it, on raw bytes:
// the settings files are GBK and names hold GBK characters, so nothing here
// decodes text.
//
// - Section and key names compare without ASCII letter case; the second byte
//   of a GBK character is compared exactly (it may look like an ASCII letter).
//   Blanks around names are ignored.
// - Lines whose first non-blank byte is ';' are comments. A line without '='
//   is a key with an empty value. Only the first section of a name counts.
// - Reading gives empty bytes for a missing file, section or key; blanks around
//   the value are dropped, then one pair of matching quotes (' or ") around it.
// - Writing replaces the key's line in place, or appends the key after the last
//   key of its section, or appends the section at the end of the file; all
//   other lines stay as they are. New lines take the file's line end (CR LF in
//   a new file).
#include <QByteArray>
#include <QFileDevice>
#include <QString>

#include <optional>

// Value of [section] key in the bytes of an INI file.
QByteArray profileValue(const QByteArray& content, const QByteArray& section, const QByteArray& key);

// The bytes of the INI file with [section] key set to value. Expects entries
// that writeProfileString accepts.
QByteArray setProfileValue(const QByteArray& content, const QByteArray& section, const QByteArray& key,
                           const QByteArray& value);

// Value of [section] key in the file at path; empty when anything is missing
// or the file cannot be read.
QByteArray readProfileString(const QString& path, const QByteArray& section, const QByteArray& key);

// Sets [section] key in the file at path. Creates the file when missing (with
// newFilePermissions if given, else the process default), never its folder.
// The new content goes to a temporary file in the same folder that then
// replaces the old one, which keeps its permission bits; true only once the
// new file is on disk under its name. Refuses (false)
// names or a value that would break the line: empty names, CR, LF or NUL
// anywhere, '=' in the key, a key starting with ';' or '['.
bool writeProfileString(const QString& path, const QByteArray& section, const QByteArray& key,
                        const QByteArray& value,
                        std::optional<QFileDevice::Permissions> newFilePermissions = std::nullopt);
