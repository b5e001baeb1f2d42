// One running copy per program directory, shown on the built program itself:
// copies are started as child processes on a temporary program directory,
// with the program file linked into it (the program directory is the
// program file's own).
#include "programdir.h"
#include "services/instancelock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The text of the box a copy shows when another copy already runs from its program directory.
const QString kRunning = QStringLiteral("程序已经运行！");
// The text a copy shows when it cannot take the lock for file-system reasons; the folder and
// lock-name tests expect it.
const QString kNotWritable = QStringLiteral("程序目录无法写入，请检查磁盘空间与权限！");

// How a copy is started.
enum class Wrapper {
    // Starts the program file directly, with no wrapper process.
    None,
    WritesOwnPid,  // the lock file names the copy's own process id before it starts
    OwnPidSpace,   // in a process-id namespace of its own
    NoDacOverride, // root without its override of file permission bits
};

// One started copy of the program, and what it has shown so far.
class Copy {
public:
    // Starts the program file linked into dir, not the build's own file, since the program
    // directory is taken from the program file's place. The copy runs offscreen and echoes each
    // box it shows to its error output for messages(). Only a positive holdMs adds the hold
    // between opening and locking the lock file.
    Copy(const TestProgramDir& dir, Wrapper wrapper, int holdMs) : m_dir(dir) {
        const QString program = dir.file(QFileInfo(QStringLiteral(MC_PROGRAM_FILE)).fileName());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("MC_ECHO_MESSAGES"), QStringLiteral("1"));
        if (holdMs > 0)
            env.insert(QStringLiteral("MC_LOCK_HOLD_MS"), QString::number(holdMs));
        m_process.setProcessEnvironment(env);
        // Standard output goes to the test's own output, while error output stays buffered for
        // messages().
        m_process.setProcessChannelMode(QProcess::ForwardedOutputChannel);
        switch (wrapper) {
        case Wrapper::None:
            m_process.start(program, {});
            break;
        // In the script, the word after it becomes $0 and the rest become $1 to $3: the lock file,
        // the program and the host name. $$ is the shell's id, written in the same three lines
        // leaveLockFile uses, and exec then turns the shell into the program under that id.
        case Wrapper::WritesOwnPid:
            // exec keeps the shell's process id.
            m_process.start(QStringLiteral("sh"),
                            {QStringLiteral("-c"),
                             QStringLiteral("printf '%s\\nmembercard\\n%s\\n' $$ \"$3\" > "
                                            "\"$1\" && exec \"$2\""),
                             QStringLiteral("sh"), InstanceLock::lockFile(), program,
                             QSysInfo::machineHostName()});
            break;
        // --fork makes the program the first process of a new process-id namespace, entered
        // through a user namespace with root mapped, so the ids it sees differ from those outside.
        // --kill-child ends it when unshare is killed.
        case Wrapper::OwnPidSpace:
            m_process.start(QStringLiteral("unshare"),
                            {QStringLiteral("--pid"), QStringLiteral("--fork"),
                             QStringLiteral("--kill-child"), QStringLiteral("--user"),
                             QStringLiteral("--map-root-user"), program});
            break;
        // Drops both permission-override capabilities from the bounding and inheritable sets, so a
        // copy run as root is held to the folder's permission bits.
        case Wrapper::NoDacOverride:
            m_process.start(QStringLiteral("setpriv"),
                            {QStringLiteral("--bounding-set=-dac_override,-dac_read_search"),
                             QStringLiteral("--inh-caps=-dac_override,-dac_read_search"), program});
            break;
        }
    }

    // Kills the copy and waits up to five seconds, so no copy outlives the test function that
    // started it.
    ~Copy() {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    Copy(const Copy&) = delete;
    Copy& operator=(const Copy&) = delete;

    // False when the process did not start within five seconds; start() then gives null.
    bool started() { return m_process.waitForStarted(5000); }

    // The boxes it has shown, in order.
    QStringList messages() {
        // Each call reads standard error away, so it is kept in m_err and the whole text is parsed
        // again every time. mid(9) drops the nine-byte "message: " prefix, so a line "message:
        // 程序已经运行！" yields 程序已经运行！.
        m_err += m_process.readAllStandardError();
        QStringList texts;
        for (const QByteArray& line : m_err.split('\n'))
            if (line.startsWith("message: "))
                texts << QString::fromUtf8(line.mid(9));
        return texts;
    }

    // Past the lock: the login has the member database open.
    bool reachedLogin() const {
        // Compares the canonical database path with the targets of the /proc/<pid>/fd links of the
        // started process, which exist only on Linux. Once the process has ended, processId()
        // gives 0, no such folder is listed, and the answer is false.
        const QString database = QFileInfo(m_dir.databaseFile()).canonicalFilePath();
        const QDir fds(QStringLiteral("/proc/%1/fd").arg(m_process.processId()));
        for (const QFileInfo& fd : fds.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
            if (fd.symLinkTarget() == database)
                return true;
        return false;
    }

    bool exited() const { return m_process.state() == QProcess::NotRunning; }
    qint64 processId() const { return m_process.processId(); }

    // Running at the login, refused with a box, or gone.
    bool decided() { return reachedLogin() || !messages().isEmpty() || exited(); }

private:
    // This is a reference, so the program directory must outlive the Copy; cleanup destroys
    // m_elsewhereCopy before m_elsewhere for this reason.
    const TestProgramDir& m_dir;
    QProcess m_process;
    QByteArray m_err;
};

// The built program laid into a program directory: a hard link where the
// file system allows it.
bool installProgram(const TestProgramDir& dir) {
    const QString source = QStringLiteral(MC_PROGRAM_FILE);
    const QString target = dir.file(QFileInfo(source).fileName());
    // ::link returns 0 on success. On failure, for example across file systems, a plain copy is
    // made instead, which fails if the target already exists.
    if (::link(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) == 0)
        return true;
    return QFile::copy(source, target);
}

// A file that cannot be opened reads as empty, and the caller's comparison against the saved bytes
// then catches it.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// True only for a run that ends within ten seconds, normally and with code 0. The tests use it to
// find out whether unshare or setpriv works here before relying on them.
bool commandWorks(const QString& program, const QStringList& arguments) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Upper bound, in milliseconds, on every wait for a copy to decide or to reach login.
constexpr int kDecideMs = 20000;

} // namespace

// Every test function or row gets a fresh program directory, with the program laid in by init.
// Copies started in test functions are locals, so they die before cleanup removes the directories.
class TestSingleCopy : public QObject {
    Q_OBJECT

    std::unique_ptr<TestProgramDir> m_dir;
    // A copy running from another program directory, for the rows that name it.
    std::unique_ptr<TestProgramDir> m_elsewhere;
    std::unique_ptr<Copy> m_elsewhereCopy;

    // Defaults to a plain start with no hold, and gives null when the process did not start.
    std::unique_ptr<Copy> start(Wrapper wrapper = Wrapper::None, int holdMs = 0) {
        auto copy = std::make_unique<Copy>(*m_dir, wrapper, holdMs);
        if (!copy->started())
            return nullptr;
        return copy;
    }

    // Lays the lock file a crash may leave; gives the way to start a copy
    // for which it names the copy's own process id.
    bool leaveLockFile(const QString& left, Wrapper* wrapper) {
        *wrapper = Wrapper::None;
        // A pid of 0 means nothing is written into the file. "none" returns before the file is
        // made, and "own" leaves the writing to the wrapper. "empty" matches no branch, so the
        // file is created empty.
        qint64 pid = 0;
        if (left == QStringLiteral("none")) {
            return true;
        } else if (left == QStringLiteral("own")) {
            *wrapper = Wrapper::WritesOwnPid;
            return true;
        } else if (left == QStringLiteral("dead")) {
            QProcess dead;
            // The finished process yields an id whose owner is gone.
            dead.start(QStringLiteral("true"));
            if (!dead.waitForStarted() || !dead.waitForFinished())
                return false;
            pid = dead.processId();
        } else if (left == QStringLiteral("live elsewhere")) {
            m_elsewhere = std::make_unique<TestProgramDir>();
            if (!m_elsewhere->isValid() || !installProgram(*m_elsewhere))
                return false;
            m_elsewhereCopy = std::make_unique<Copy>(*m_elsewhere, Wrapper::None, 0);
            if (!m_elsewhereCopy->started() ||
                !QTest::qWaitFor([&] { return m_elsewhereCopy->reachedLogin(); }, kDecideMs))
                return false;
            pid = m_elsewhereCopy->processId();
            // Set to m_dir's path so that lockFile() below names this directory's lock file, not
            // the other one's.
            setProgramDirectory(m_dir->path());
        }
        QFile f(InstanceLock::lockFile());
        if (!f.open(QIODevice::WriteOnly))
            return false;
        if (pid)
            f.write(QByteArray::number(pid) + "\nmembercard\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        return true;
    }

    // Shared by the data functions; each caller adds the left column first.
    static void leftRows() {
        QTest::newRow("no lock file") << "none";
        QTest::newRow("empty lock file") << "empty";
        QTest::newRow("naming a dead copy") << "dead";
        QTest::newRow("naming the copy itself") << "own";
        QTest::newRow("naming a live copy elsewhere") << "live elsewhere";
    }

private Q_SLOTS:
    void init() {
        m_dir = std::make_unique<TestProgramDir>();
        QVERIFY(m_dir->isValid());
        QVERIFY(installProgram(*m_dir));
    }
    void cleanup() {
        // Copies go first, then their directories, since a Copy refers to its directory.
        m_elsewhereCopy.reset();
        m_elsewhere.reset();
        m_dir.reset();
    }

    void aLockFileLeftBehindNeverStopsAStart_data() {
        QTest::addColumn<QString>("left");
        leftRows();
    }
    // Whatever lock file was left, the copy must reach login without a box. In the live-elsewhere
    // row the other copy must still be at its login too.
    void aLockFileLeftBehindNeverStopsAStart() {
        QFETCH(QString, left);
        Wrapper wrapper;
        QVERIFY(leaveLockFile(left, &wrapper));
        auto copy = start(wrapper);
        QVERIFY(copy);
        QVERIFY(QTest::qWaitFor([&] { return copy->decided(); }, kDecideMs));
        QCOMPARE(copy->messages(), QStringList{});
        QVERIFY(copy->reachedLogin());
        if (m_elsewhereCopy)
            QVERIFY(m_elsewhereCopy->reachedLogin());
    }

    // Started at the same moment, one of them perhaps held between opening
    // the lock file and locking it while the other goes through.
    void twoCopiesTogetherNeverBothRun_data() {
        QTest::addColumn<QString>("left");
        // -1 holds neither copy, 0 holds the first and 1 the second, each for 1500 ms.
        QTest::addColumn<int>("held");
        const struct {
            const char* name;
            const char* left;
        } files[] = {{"no lock file", "none"},
                     {"empty lock file", "empty"},
                     {"naming a dead copy", "dead"},
                     {"naming one of them", "own"},
                     {"naming a live copy elsewhere", "live elsewhere"}};
        for (const auto& f : files) {
            QTest::addRow("%s", f.name) << f.left << -1;
            QTest::addRow("%s, first held", f.name) << f.left << 0;
            QTest::addRow("%s, second held", f.name) << f.left << 1;
        }
    }
    void twoCopiesTogetherNeverBothRun() {
        QFETCH(QString, left);
        QFETCH(int, held);
        Wrapper wrapper;
        QVERIFY(leaveLockFile(left, &wrapper));
        std::unique_ptr<Copy> copies[2];
        for (int i = 0; i < 2; ++i) {
            // Only the first copy gets the wrapper, so in the "own" rows the lock file names the
            // first copy's id. i == held picks the one copy given the hold.
            copies[i] = start(i == 0 ? wrapper : Wrapper::None, i == held ? 1500 : 0);
            QVERIFY(copies[i]);
        }
        QVERIFY(QTest::qWaitFor([&] { return copies[0]->decided() && copies[1]->decided(); }, kDecideMs));
        const int running = int(copies[0]->reachedLogin()) + int(copies[1]->reachedLogin());
        // Exactly one copy runs; the other must have shown the running box once.
        QCOMPARE(running, 1);
        for (auto& copy : copies)
            if (!copy->reachedLogin())
                QCOMPARE(copy->messages(), QStringList{kRunning});
    }

    void aSecondStartWhileACopyRunsIsRefused_data() {
        QTest::addColumn<bool>("ownPidSpace");
        QTest::newRow("beside it") << false;
        QTest::newRow("from a process-id namespace of its own") << true;
    }
    void aSecondStartWhileACopyRunsIsRefused() {
        QFETCH(bool, ownPidSpace);
        // Skips when the kernel refuses unprivileged user and process-id namespaces, which is
        // probed with true before any copy starts.
        if (ownPidSpace &&
            !commandWorks(QStringLiteral("unshare"),
                          {QStringLiteral("--pid"), QStringLiteral("--fork"), QStringLiteral("--user"),
                           QStringLiteral("--map-root-user"), QStringLiteral("true")}))
            QSKIP("the kernel refuses a user and process-id namespace here");
        auto first = start();
        QVERIFY(first);
        QVERIFY(QTest::qWaitFor([&] { return first->reachedLogin(); }, kDecideMs));
        auto second = start(ownPidSpace ? Wrapper::OwnPidSpace : Wrapper::None);
        QVERIFY(second);
        QVERIFY(
            QTest::qWaitFor([&] { return !second->messages().isEmpty() || second->exited(); }, kDecideMs));
        // The second copy shows exactly the running box, and the first is still at its login with
        // no box.
        QCOMPARE(second->messages(), QStringList{kRunning});
        QVERIFY(first->reachedLogin());
        QCOMPARE(first->messages(), QStringList{});
    }

    void aFolderThatTakesNoLockIsReported_data() {
        QTest::addColumn<QString>("fault");
        QTest::newRow("read-only folder") << "read-only";
        QTest::newRow("a folder in the lock file's place") << "folder";
    }
    void aFolderThatTakesNoLockIsReported() {
        QFETCH(QString, fault);
        const QString dasj = m_dir->file(QStringLiteral("dasj"));
        const QFileDevice::Permissions open = QFile::permissions(dasj);
        // The scope guard restores dasj's permissions on every way out, QSKIP and failed checks
        // included, so the directory's files can still be removed.
        const auto reopen = qScopeGuard([&] { QFile::setPermissions(dasj, open); });
        Wrapper wrapper = Wrapper::None;
        if (fault == QStringLiteral("folder")) {
            // A folder made at the lock file's path stands where a file is needed.
            QVERIFY(QDir().mkdir(InstanceLock::lockFile()));
        } else {
            // The owner may list and enter dasj but cannot create files in it.
            QVERIFY(QFile::setPermissions(dasj, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
            // Root writes into read-only folders unless its override is dropped.
            if (::geteuid() == 0) {
                if (!commandWorks(QStringLiteral("setpriv"),
                                  {QStringLiteral("--bounding-set=-dac_override,-dac_read_search"),
                                   QStringLiteral("true")}))
                    QSKIP("running as root, and setpriv cannot drop the override of file permissions");
                wrapper = Wrapper::NoDacOverride;
            }
        }
        auto copy = start(wrapper);
        QVERIFY(copy);
        QVERIFY(QTest::qWaitFor([&] { return copy->decided(); }, kDecideMs));
        // The copy must show only the not-writable box and never reach login.
        QCOMPARE(copy->messages(), QStringList{kNotWritable});
        QVERIFY(!copy->reachedLogin());
    }

    // Whatever else stands at the lock file's name is refused at once and
    // left as it is, and so is what it points at: no start empties the
    // database through a link or hangs on a pipe.
    void somethingElseAtTheLockFilesNameIsLeftAlone_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a symbolic link to the database") << "symlink database";
        QTest::newRow("a hard link to the database") << "hardlink database";
        QTest::newRow("a symbolic link to a file elsewhere") << "symlink elsewhere";
        QTest::newRow("a dangling symbolic link") << "dangling";
        QTest::newRow("a named pipe") << "fifo";
    }
    void somethingElseAtTheLockFilesNameIsLeftAlone() {
        QFETCH(QString, kind);
        QTemporaryDir elsewhere;
        QVERIFY(elsewhere.isValid());
        const QString outside = elsewhere.filePath(QStringLiteral("notes.txt"));
        {
            QFile f(outside);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("kept as it is\n");
        }
        const QString database = m_dir->databaseFile();
        const QByteArray lock = QFile::encodeName(InstanceLock::lockFile());
        const QString dangling = elsewhere.filePath(QStringLiteral("never-made"));
        // Stays -1 until one of the calls below lays the entry; each of them returns 0 on success.
        int laid = -1;
        if (kind == QStringLiteral("symlink database"))
            laid = ::symlink(QFile::encodeName(database).constData(), lock.constData());
        else if (kind == QStringLiteral("hardlink database"))
            laid = ::link(QFile::encodeName(database).constData(), lock.constData());
        else if (kind == QStringLiteral("symlink elsewhere"))
            laid = ::symlink(QFile::encodeName(outside).constData(), lock.constData());
        else if (kind == QStringLiteral("dangling"))
            laid = ::symlink(QFile::encodeName(dangling).constData(), lock.constData());
        else
            laid = ::mkfifo(lock.constData(), 0644);
        QCOMPARE(laid, 0);
        // The database is read before the start and must be larger than 1 KiB, so an emptying
        // through a link would show in the comparison afterwards.
        const QByteArray databaseBytes = readAll(database);
        QVERIFY(databaseBytes.size() > 1024);

        auto copy = start();
        QVERIFY(copy);
        // Whatever stands at the name, the copy must be refused with the not-writable box and
        // never reach login.
        QVERIFY(QTest::qWaitFor([&] { return copy->decided(); }, kDecideMs));
        QCOMPARE(copy->messages(), QStringList{kNotWritable});
        QVERIFY(!copy->reachedLogin());

        // The database bytes and the outside file are unchanged and the dangling target was not
        // created. The outside folder holds only notes.txt, so nothing was written through any of
        // the links.
        QCOMPARE(readAll(database), databaseBytes);
        QCOMPARE(readAll(outside), QByteArray("kept as it is\n"));
        QVERIFY(!QFileInfo::exists(dangling));
        QCOMPARE(QDir(elsewhere.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("notes.txt")});
    }
};

// QTEST_MAIN builds the application and runs every private slot, with init and cleanup around each
// test function.
QTEST_MAIN(TestSingleCopy)
#include "tst_singlecopy.moc"
