/*
 * Keeps the program directory and a lazily read copy of installation.ini. Changing the directory
 * drops the cached copy, so the next installation() call reads the file from the new place.
 * readInstallationFile and writeInstallationFile map the INI keys to the struct, with each mail
 * provider stored under a group of its own. canonicalFilePath and isProgramFile decide whether a
 * path names one of the program's own files by comparing canonical paths. This lets a missing file
 * still be matched through its folder.
 */
#include "services/installation.h"

#include "services/instancelock.h"
#include "services/memberdatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <optional>

namespace {
// Empty until setProgramDirectory; while empty, programPath gives "/" + relative.
QString g_programDirectory;
// Empty means the file has not been read for the current directory.
std::optional<InstallationConfig> g_config;

MailProvider readProvider(QSettings& s, const QString& group) {
    MailProvider p;
    s.beginGroup(group);
    p.smtpHost = s.value("SmtpHost").toString();
    // A missing key gives 465; a value that is not a number gives 0, as toInt does.
    p.smtpPort = s.value("SmtpPort", 465).toInt();
    p.mailDomain = s.value("MailDomain").toString();
    p.webMail = s.value("WebMail").toString();
    p.webMailEntry = s.value("WebMailEntry").toString();
    s.endGroup();
    return p;
}

void writeProvider(QSettings& s, const QString& group, const MailProvider& p) {
    s.beginGroup(group);
    s.setValue("SmtpHost", p.smtpHost);
    s.setValue("SmtpPort", p.smtpPort);
    s.setValue("MailDomain", p.mailDomain);
    s.setValue("WebMail", p.webMail);
    s.setValue("WebMailEntry", p.webMailEntry);
    s.endGroup();
}
} // namespace

void setProgramDirectory(const QString& dir) {
    // cleanPath drops a trailing slash and resolves "..": "/opt/app/" becomes "/opt/app", so
    // programPath never doubles the slash.
    g_programDirectory = QDir::cleanPath(dir);
    g_config.reset();
}

QString programDirectory() {
    return g_programDirectory;
}

QString programPath(const QString& relative) {
    return g_programDirectory + QLatin1Char('/') + relative;
}

QString canonicalFilePath(const QString& path) {
    if (path.isEmpty())
        return QString();
    const QFileInfo info(path);
    // Only an existing path can have its links resolved.
    if (info.exists())
        return info.canonicalFilePath();
    // A missing file is placed in its folder's canonical path: "/opt/app/dasj/../new.ini" becomes
    // "/opt/app/new.ini" when /opt/app exists. If the folder is missing too, the result is empty.
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + info.fileName();
}

bool isProgramFile(const QString& path) {
    const QString target = canonicalFilePath(path);
    // An empty program directory means no own files can be named, so the answer is false.
    if (target.isEmpty() || programDirectory().isEmpty() || QFileInfo(target).isDir())
        return false;
    // The journal and lock may not exist yet; canonicalFilePath still resolves them through their
    // folders.
    QStringList own = {
        programPath(QStringLiteral("installation.ini")),
        programPath(QStringLiteral("jf.ini")),
        programPath(QStringLiteral("qd.ini")),
        memberDatabaseFile(),
        memberDatabaseFile() + QStringLiteral("-journal"),
        InstanceLock::lockFile(),
    };
    // The executable by its name in the program directory, and where it runs from.
    if (QCoreApplication::instance()) {
        // Covers both the binary actually running and a file of the same name in the program
        // directory.
        const QString executable = QCoreApplication::applicationFilePath();
        own << executable << programPath(QFileInfo(executable).fileName());
    }
    for (const QString& file : own)
        if (canonicalFilePath(file) == target)
            return true;
    const QFileInfo file(target);
    // The suffix test ignores case, so "A.INI" counts.
    if (file.suffix().compare(QLatin1String("ini"), Qt::CaseInsensitive) != 0)
        return false;
    for (const char* folder : {"dasj", "pz"})
        if (canonicalFilePath(programPath(QLatin1String(folder))) == file.path())
            return true;
    return false;
}

const InstallationConfig& installation() {
    // Later edits to the file are not seen until setProgramDirectory clears the cache.
    if (!g_config)
        g_config = readInstallationFile(programPath(QStringLiteral("installation.ini")));
    return *g_config;
}

InstallationConfig readInstallationFile(const QString& path) {
    InstallationConfig c;
    QSettings s(path, QSettings::IniFormat);
    c.databasePassword = s.value("Database/DatabasePassword").toString();
    bool shiftOk = false;
    // Trimmed first, so " 7 " is accepted, while "7.5" or an empty value fails. 300 is out of
    // range: shiftGiven becomes false and scramblerShift 0. A given 0 is kept here, but isComplete
    // rejects it.
    const int shift = s.value("Settings/ScramblerShift").toString().trimmed().toInt(&shiftOk);
    c.shiftGiven = shiftOk && shift >= 0 && shift <= 255;
    c.scramblerShift = c.shiftGiven ? shift : 0;
    c.gatewayAHost = s.value("Sms/GatewayAHost").toString();
    c.gatewayBHost = s.value("Sms/GatewayBHost").toString();
    c.mailA = readProvider(s, "MailProviderA");
    c.mailB = readProvider(s, "MailProviderB");
    c.caFile = s.value("Mail/CaFile").toString();
    c.lunarTableArgument = s.value("Lunar/TableArgument", 0).toInt();
    return c;
}

bool writeInstallationFile(const QString& path, const InstallationConfig& c) {
    {
        // Create it private before any secret goes in.
        QFile f(path);
        // Truncate empties any existing file, so no old secret remains before the permissions are
        // narrowed.
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    QSettings s(path, QSettings::IniFormat);
    s.setValue("Database/DatabasePassword", c.databasePassword);
    s.setValue("Settings/ScramblerShift", c.scramblerShift);
    s.setValue("Sms/GatewayAHost", c.gatewayAHost);
    s.setValue("Sms/GatewayBHost", c.gatewayBHost);
    writeProvider(s, "MailProviderA", c.mailA);
    writeProvider(s, "MailProviderB", c.mailB);
    s.setValue("Mail/CaFile", c.caFile);
    s.setValue("Lunar/TableArgument", c.lunarTableArgument);
    s.sync();
    // Checked after sync, so a failure to write the file shows up as false.
    return s.status() == QSettings::NoError;
}
