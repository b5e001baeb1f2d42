/*
 * Runs xlsread.py on a workbook under python3, waits for it, and keeps its JSON report in m_json.
 * The accessors read fields of that object and give empty or zero values for anything absent.
 * Failing to start, a timeout, an "error" key, unparsable output or a nonzero exit sets m_error,
 * which ok() tests.
 */
#include "xlsreadback.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>

namespace {

// Debian's xlrd lives in the system Python; a python3 earlier on PATH
// (a virtual environment, pyenv) may not have it.
QString python() {
    const QString system = QStringLiteral("/usr/bin/python3");
    if (QFileInfo(system).isExecutable())
        return system;
    return QStandardPaths::findExecutable(QStringLiteral("python3"));
}

} // namespace

XlsReadBack::XlsReadBack(const QString& path, const XlsReadOptions& options) {
    QStringList args{QStringLiteral(MC_SOURCE_DIR "/tests/support/xlsread.py"), path};
    // A non-empty cells list outranks noCells, e.g. {"A1","P65536"} passes "--cells A1,P65536"
    // even when noCells is set.
    if (!options.cells.isEmpty())
        args << QStringLiteral("--cells") << options.cells.join(u',');
    else if (options.noCells)
        args << QStringLiteral("--no-cells");
    if (options.checkStructure)
        args << QStringLiteral("--check-structure");

    QProcess process;
    process.start(python(), args);
    if (!process.waitForStarted()) {
        m_error = QStringLiteral("python3 did not start: ") + process.errorString();
        return;
    }
    // Closes standard input right after the start, so the script gets no input.
    process.closeWriteChannel();
    // Allows up to 300 s. On timeout the process is killed and waited for before the QProcess goes
    // out of scope.
    if (!process.waitForFinished(300000)) {
        process.kill();
        process.waitForFinished();
        m_error = QStringLiteral("xlsread.py did not finish");
        return;
    }
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(process.readAllStandardOutput(), &parseError);
    // Kept even on failure. An unparsable document gives an empty object, so the accessors return
    // defaults.
    m_json = doc.object();
    // The script's own error message outranks the parse result and the exit code.
    if (m_json.contains(QStringLiteral("error")))
        m_error = m_json.value(QStringLiteral("error")).toString();
    else if (parseError.error != QJsonParseError::NoError || process.exitCode() != 0)
        m_error =
            QStringLiteral("xlsread.py failed: ") + QString::fromLocal8Bit(process.readAllStandardError());
}

QJsonObject XlsReadBack::cell(const QString& name) const {
    return m_json.value(QStringLiteral("cells")).toObject().value(name).toObject();
}

double XlsReadBack::columnWidth(const QString& letters) const {
    return m_json.value(QStringLiteral("columnWidths")).toObject().value(letters).toDouble();
}

double XlsReadBack::rowHeight(int row) const {
    // Row keys are decimal strings, e.g. rowHeight(3) looks up "3".
    return m_json.value(QStringLiteral("rowHeights")).toObject().value(QString::number(row)).toDouble();
}

QStringList XlsReadBack::structureFaults() const {
    QStringList faults;
    for (const QJsonValue& v : m_json.value(QStringLiteral("structure")).toArray())
        faults << v.toString();
    return faults;
}
