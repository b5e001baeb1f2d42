/*
 * Lays out a temporary program directory from one template database per process. The first
 * TestProgramDir builds the template through shipped(). Each instance then copies that database,
 * applies the caller's edits to the template's configuration, writes installation.ini and points
 * the program at the directory until it is destroyed. setConfig rewrites the file and points the
 * program at the same directory again.
 */
#include "programdir.h"

#include "shippeddb.h"

#include <QDir>
#include <QFile>

namespace {
// Building a database costs a key derivation and two password hashes; the
// tests of one process copy one template.
struct Template {
    QTemporaryDir dir;
    InstallationConfig config;
    bool ok = false;
    Template() {
        config = newInstallationConfig();
        config.gatewayAHost = QStringLiteral("127.0.0.1:9");
        config.gatewayBHost = QStringLiteral("127.0.0.1:9");
        QString error;
        ok = dir.isValid() &&
             createShippedDatabase(dir.filePath(QStringLiteral("fjsj.mdb")), QStringLiteral(MC_SCHEMA_FILE),
                                   config.databasePassword, &error);
        if (!ok)
            qWarning("test database template: %s", qUtf8Printable(error));
    }
};

Template& shipped() {
    // Built on the first call and kept for the process. A failed build is kept as well, so every
    // later TestProgramDir gets m_ok false.
    static Template t;
    return t;
}
} // namespace

TestProgramDir::TestProgramDir(const std::function<void(InstallationConfig&)>& configure) {
    Template& t = shipped();
    m_config = t.config;
    if (configure)
        configure(m_config);
    QDir root(m_dir.path());
    // The && chain stops at the first failing step, so the copy is never tried into folders that
    // could not be made.
    m_ok = t.ok && m_dir.isValid() && root.mkpath(QStringLiteral("dasj")) &&
           root.mkpath(QStringLiteral("pz")) && root.mkpath(QStringLiteral("tx flash")) &&
           QFile::copy(t.dir.filePath(QStringLiteral("fjsj.mdb")), databaseFile()) &&
           writeInstallationFile(file(QStringLiteral("installation.ini")), m_config);
    // Runs even when setup failed, in which case the file may not exist.
    QFile(databaseFile()).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Also runs when m_ok is false, so tests must check isValid() themselves.
    setProgramDirectory(m_dir.path());
}

TestProgramDir::~TestProgramDir() {
    // Runs before the member m_dir is destroyed and removes its files.
    setProgramDirectory(QString());
}

void TestProgramDir::setConfig(const InstallationConfig& config) {
    m_config = config;
    writeInstallationFile(file(QStringLiteral("installation.ini")), m_config);
    // Setting the same directory again is the step that has the program read the rewritten
    // installation.ini.
    setProgramDirectory(m_dir.path());
}
