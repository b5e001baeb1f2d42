#pragma once
// The program directory and the fixed values of this installation
// (installation.ini beside the executable; not user settings).
#include <QString>

struct MailProvider {
    QString smtpHost;
    int smtpPort = 465;
    QString mailDomain; // "example.com": the mailbox is user@domain
    // Web mail: the login page (it takes "username" and "url", the mailbox
    // entry page, in its query), or the home page when there is no entry page.
    QString webMail;
    QString webMailEntry;
};

struct InstallationConfig {
    QString databasePassword;
    int scramblerShift = 0;
    QString gatewayAHost; // host or host:port
    QString gatewayBHost;
    MailProvider mailA;
    MailProvider mailB;
    QString caFile; // optional CA bundle for SMTP certificate checks
    int lunarTableArgument = 0;
    bool shiftGiven = false; // the file holds a whole number for the shift

    // The installation can run: a database password and a scrambler shift
    // of 1..255 (0 would store every setting unscrambled).
    bool isComplete() const {
        return !databasePassword.isEmpty() && shiftGiven && scramblerShift >= 1 && scramblerShift <= 255;
    }
};

// Set once at start-up (and by tests); the directory of the executable.
void setProgramDirectory(const QString& dir);
QString programDirectory();
// programDirectory() + "/" + relative path ("dasj/fjsj.mdb").
QString programPath(const QString& relative);

// The path with links and ".." resolved; for a file still to be made, its
// folder's canonical path and its name. Empty when the folder is missing.
QString canonicalFilePath(const QString& path);
// Whether path is one of the files the program keeps itself: the
// executable, installation.ini, the database with its journal and lock, and
// the settings files (the .ini files of dasj/ and pz/, jf.ini, qd.ini).
// Compared by canonical path; a folder is none of them.
bool isProgramFile(const QString& path);

// Values of <program directory>/installation.ini, read at the first use
// after setProgramDirectory.
const InstallationConfig& installation();

// Reads an installation.ini; missing keys stay at their defaults.
InstallationConfig readInstallationFile(const QString& path);
// Writes it with mode 0600.
bool writeInstallationFile(const QString& path, const InstallationConfig& config);
