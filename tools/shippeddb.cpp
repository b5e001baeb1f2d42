// Builds the program directory and its encrypted SQLite database at build time.
// layOutProgramDirectory creates the folders, writes installation.ini from fresh random values
// when it is missing, reads it back, and passes its databasePassword as the key to
// createShippedDatabase before copying the shipped files. createShippedDatabase fills a temporary
// file in one transaction (schema, card-type rows, member totals, then hashed seed passwords) and
// renames it into place only after a commit. SQLITE_HAS_CODEC is defined before sqlite3.h is
// included so that the header declares the keying call used below.
#define SQLITE_HAS_CODEC 1
#include "shippeddb.h"

#include "platform/database.h"
#include "platform/passwordhash.h"
#include "services/cardtype.h"
#include "services/cardtypelist.h"
#include "services/membertotals.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

namespace {
// Stores the text only when the caller asked for it and returns false, so every failure path ends
// in one return.
bool fail(QString* error, const QString& text) {
    if (error)
        *error = text;
    return false;
}

// Runs sql once, its one parameter bound to text.
bool runWithText(sqlite3* db, const QString& sql, const QString& text) {
    // Both byte arrays outlive the statement; SQLITE_TRANSIENT makes SQLite copy the bound text in
    // any case.
    const QByteArray statement = sql.toUtf8();
    const QByteArray bound = text.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    // The chain stops at the first failing call, and only a step reporting SQLITE_DONE counts, so
    // a statement that yields rows fails.
    const bool ok =
        sqlite3_prepare_v2(db, statement.constData(), int(statement.size()), &stmt, nullptr) == SQLITE_OK &&
        sqlite3_bind_text(stmt, 1, bound.constData(), int(bound.size()), SQLITE_TRANSIENT) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_DONE;
    // Runs on every path; finalizing the null left by a failed prepare does nothing.
    sqlite3_finalize(stmt);
    return ok;
}
} // namespace

bool createShippedDatabase(const QString& path, const QString& schemaFile, const QString& key,
                           QString* error) {
    // An existing database is never overwritten; layOutProgramDirectory calls this only when the
    // file is missing.
    if (QFileInfo::exists(path))
        return fail(error, QStringLiteral("exists already: ") + path);
    QFile schema(schemaFile);
    if (!schema.open(QIODevice::ReadOnly))
        return fail(error, QStringLiteral("cannot read ") + schemaFile);
    const QByteArray sql = schema.readAll();

    sqlite3* db = nullptr;
    // The database is built under a .new name and renamed only after a commit, so path never holds
    // a half-built file; a leftover from an earlier failed run is removed first.
    const QString tmp = path + QStringLiteral(".new");
    QFile::remove(tmp);
    if (sqlite3_open_v2(tmp.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        // Closing is still needed after a failed open, since SQLite may hand back a handle even
        // then.
        sqlite3_close(db);
        return fail(error, QStringLiteral("cannot create ") + tmp);
    }
    const QByteArray k = key.toUtf8();
    // The key and cipher settings are applied before the first statement touches the file.
    sqlite3_key(db, k.constData(), int(k.size()));
    applyCipherSettings(db);
    char* msg = nullptr;
    // Everything from here to COMMIT runs in one transaction, so an error anywhere leaves the new
    // file without partial content.
    bool ok = sqlite3_exec(db, "PRAGMA journal_mode=DELETE; BEGIN;", nullptr, nullptr, &msg) == SQLITE_OK &&
              sqlite3_exec(db, sql.constData(), nullptr, nullptr, &msg) == SQLITE_OK;
    // The card types, one row each in the vocabulary's order: the rows an
    // open adds to a database that lacks them.
    for (const QString& type : cardTypeTexts()) {
        // Each loop checks ok first, so after one failure the later steps are skipped.
        if (!ok)
            break;
        ok = runWithText(db, cardTypeRowInsert(), type);
    }
    // The member totals and their triggers, as an upgrade at open makes them.
    for (const QString& statement : memberTotalsSchema().inOrder()) {
        if (!ok)
            break;
        ok = sqlite3_exec(db, statement.toUtf8().constData(), nullptr, nullptr, &msg) == SQLITE_OK;
    }

    // The seed passwords go in as hashes, never as typed.
    if (ok) {
        sqlite3_stmt* read = nullptr;
        // All rows are read and the statement finalized before any update, so the table is not
        // changed while it is being stepped through.
        sqlite3_prepare_v2(db, "SELECT rowid, 密码 FROM yonghu", -1, &read, nullptr);
        QList<QPair<qint64, QString>> rows;
        while (read && sqlite3_step(read) == SQLITE_ROW)
            rows.append({sqlite3_column_int64(read, 0),
                         QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(read, 1)))});
        sqlite3_finalize(read);
        for (const auto& [rowid, plain] : rows) {
            sqlite3_stmt* upd = nullptr;
            sqlite3_prepare_v2(db, "UPDATE yonghu SET 密码 = ? WHERE rowid = ?", -1, &upd, nullptr);
            const QByteArray h = hashPassword(plain).toUtf8();
            sqlite3_bind_text(upd, 1, h.constData(), int(h.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int64(upd, 2, rowid);
            // An empty hash or a failed update sets ok to false, and from then on the step is
            // skipped for the remaining rows.
            ok = ok && !h.isEmpty() && sqlite3_step(upd) == SQLITE_DONE;
            sqlite3_finalize(upd);
        }
    }
    // COMMIT is issued only when every step succeeded; otherwise closing the connection abandons
    // the open transaction.
    ok = ok && sqlite3_exec(db, "COMMIT;", nullptr, nullptr, &msg) == SQLITE_OK;
    // why holds only text from sqlite3_exec, which clears msg on success, so a failed bound insert
    // or update leaves it empty.
    const QString why = msg ? QString::fromUtf8(msg) : QString();
    sqlite3_free(msg);
    sqlite3_close(db);
    if (!ok) {
        QFile::remove(tmp);
        return fail(error, QStringLiteral("schema failed: ") + why);
    }
    if (!QFile::rename(tmp, path)) {
        // The built file is removed on failure so no .new copy is left behind.
        QFile::remove(tmp);
        return fail(error, QStringLiteral("cannot place ") + path);
    }
    return true;
}

#include <QDir>
#include <QDirIterator>

InstallationConfig newInstallationConfig() {
    InstallationConfig c;
    // A fresh random database key, made only when installation.ini is missing, since
    // layOutProgramDirectory keeps an existing file.
    c.databasePassword = randomKeyText(14);
    // The shift is the code of a key text's first character: a printable one.
    c.scramblerShift = randomBetween(33, 126);
    c.gatewayAHost = QStringLiteral("sdk.gateway-a.example.com:8060");
    c.gatewayBHost = QStringLiteral("api.gateway-b.example.com");
    c.mailA = {QStringLiteral("smtp.mail-a.example.com"), 465, QStringLiteral("mail-a.example.com"),
               QStringLiteral("https://mail.mail-a.example.com/logins.jsp"),
               QStringLiteral("https://mail.mail-a.example.com/coremail/fcg/ntesdoor2")};
    c.mailB = {QStringLiteral("smtp.mail-b.example.com"), 465, QStringLiteral("mail-b.example.com"),
               QStringLiteral("https://mail.mail-b.example.com/"), QString()};
    c.lunarTableArgument = 0;
    return c;
}

bool layOutProgramDirectory(const QString& dir, const QString& schemaFile, const QString& filesDir,
                            QString* error) {
    QDir root(dir);
    // mkpath also succeeds for folders that already exist, so rerunning on a laid-out directory
    // passes this step.
    for (const char* sub : {"dasj", "pz", "tx flash"})
        if (!root.mkpath(QString::fromUtf8(sub)))
            return fail(error, QStringLiteral("cannot create folder ") + QString::fromUtf8(sub));

    const QString iniPath = root.filePath(QStringLiteral("installation.ini"));
    // installation.ini is written only when missing and read back in both cases, so the database
    // key always comes from the file on disk.
    if (!QFileInfo::exists(iniPath) && !writeInstallationFile(iniPath, newInstallationConfig()))
        return fail(error, QStringLiteral("cannot write ") + iniPath);
    const InstallationConfig config = readInstallationFile(iniPath);

    const QString dbPath = root.filePath(QStringLiteral("dasj/fjsj.mdb"));
    // The database is created only when missing, so an existing one keeps its data and its key.
    if (!QFileInfo::exists(dbPath) &&
        !createShippedDatabase(dbPath, schemaFile, config.databasePassword, error))
        return false;

    // Pictures, help and the like: copied when newer.
    if (!filesDir.isEmpty() && QFileInfo(filesDir).isDir()) {
        // Walks every file under filesDir, subfolders included, and mirrors its relative path
        // under the program directory; an empty filesDir, as when makedist gets no third argument,
        // skips the copy.
        QDirIterator it(filesDir, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString src = it.next();
            const QString rel = QDir(filesDir).relativeFilePath(src);
            const QString dst = root.filePath(rel);
            // The relative folder given to mkpath is resolved against root.
            root.mkpath(QFileInfo(rel).path());
            // Example: a destination written after its source is kept, while a source changed
            // after the installed copy replaces it; a missing destination is always copied.
            if (QFileInfo(dst).exists() && QFileInfo(dst).lastModified() >= QFileInfo(src).lastModified())
                continue;
            // The old copy is removed first because QFile::copy does not overwrite an existing
            // file.
            QFile::remove(dst);
            if (!QFile::copy(src, dst))
                return fail(error, QStringLiteral("cannot copy ") + rel);
        }
    }
    return true;
}
