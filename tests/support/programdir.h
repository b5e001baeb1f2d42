#pragma once
// A temporary program directory laid out as the build lays it out: fresh
// shipped database, installation.ini, empty pz/. It becomes the program
// directory while it lives.
#include "services/installation.h"

#include <QTemporaryDir>

#include <functional>

class TestProgramDir {
public:
    // Edit the configuration before the directory is laid out, e.g. to point
    // the gateways at a fake server.
    explicit TestProgramDir(const std::function<void(InstallationConfig&)>& configure = {});
    ~TestProgramDir();

    bool isValid() const { return m_ok; }
    QString path() const { return m_dir.path(); }
    QString file(const QString& relative) const { return m_dir.filePath(relative); }
    QString databaseFile() const { return file(QStringLiteral("dasj/fjsj.mdb")); }
    const InstallationConfig& config() const { return m_config; }
    // Rewrites installation.ini and makes the program read it again.
    void setConfig(const InstallationConfig& config);

private:
    QTemporaryDir m_dir;
    InstallationConfig m_config;
    bool m_ok = false;
};
