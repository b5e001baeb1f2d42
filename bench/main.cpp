// Benchmark of the front desk over a large member table. Not a test: it
// prints one line per figure, "<figure>: <median> ms", and last the peak
// resident memory. Usage: mc_bench [members] [repeats]; BENCH_GROUP="back
// office" (a group's name, or several separated by commas) runs those alone;
// BENCH_KEEP=<folder> keeps the filled member table for the next run.
#include "bench.h"
#include "members.h"

#include "app/application.h"
#include "app/mainwindow.h"
#include "platform/memoryreturn.h"
#include "platform/seams.h"
#include "programdir.h"
#include "services/installation.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

namespace {

struct Registered {
    int rank;
    QString name;
    BenchGroup group;
};

std::vector<Registered>& groups() {
    static std::vector<Registered> all;
    return all;
}

// Searches that find nothing answer with a box; the benchmark takes them as read.
class SilentMessages final : public MessageBoxSeam {
public:
    MsgButton ask(const MessageRequest& request) override {
        return request.defaultButton != MsgButton::None ? request.defaultButton : MsgButton::Ok;
    }
};

} // namespace

long residentMegabytes() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLong() * sysconf(_SC_PAGESIZE) / (1024 * 1024) : 0;
}

namespace {

// A field of /proc/self/status in megabytes ("VmRSS", "VmHWM").
long statusMegabytes(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toLong() / 1024;
    return 0;
}

// Starts the peak resident memory (VmHWM) again from what is resident now.
void resetPeakMemory() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// The member table of members rows in the directory's database. With
// BENCH_KEEP=<folder> a table once filled is kept there, one per count, and
// a later run at that count starts from a copy of it.
bool fillOrCopy(TestProgramDir& dir, int members) {
    const QString keep = qEnvironmentVariable("BENCH_KEEP");
    const QString kept =
        keep.isEmpty() ? QString() : QDir(keep).filePath(QStringLiteral("members-%1").arg(members));
    const QString keptFile = kept + QStringLiteral(".mdb");
    const QString keptConfig = kept + QStringLiteral(".ini");
    if (!kept.isEmpty() && QFile::exists(keptFile) && QFile::exists(keptConfig)) {
        QFile::remove(dir.databaseFile());
        if (!QFile::copy(keptFile, dir.databaseFile()))
            return false;
        dir.setConfig(readInstallationFile(keptConfig));
        return true;
    }
    if (!fillInChild("the member table", [&](QString* error) {
            return fillMemberTable(dir.databaseFile(), dir.config().databasePassword, members, error);
        }))
        return false;
    if (!kept.isEmpty() && QDir().mkpath(keep)) {
        QFile::remove(keptFile);
        QFile::remove(keptConfig);
        QFile::copy(dir.databaseFile(), keptFile);
        QFile::copy(dir.file(QStringLiteral("installation.ini")), keptConfig);
    }
    return true;
}

} // namespace

bool registerBenchGroup(int rank, const char* name, BenchGroup group) {
    groups().push_back({rank, QString::fromUtf8(name), group});
    return true;
}

void BenchRun::print(const QString& name, const QString& value) {
    QTextStream(stdout) << name << ": " << value << Qt::endl;
}

void BenchRun::printMs(const QString& name, double ms) {
    print(name, QString::number(ms, 'f', 2) + QStringLiteral(" ms"));
}

double median(std::vector<double> timings) {
    std::sort(timings.begin(), timings.end());
    const size_t n = timings.size();
    return n % 2 ? timings[n / 2] : (timings[n / 2 - 1] + timings[n / 2]) / 2;
}

namespace {

double elapsedMs(const std::function<void()>& fn) {
    QElapsedTimer t;
    t.start();
    fn();
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

double BenchRun::figure(const QString& name, const std::function<void()>& fn) const {
    fn(); // warm-up: statements, page cache, fonts
    std::vector<double> ms;
    ms.reserve(size_t(repeats));
    for (int i = 0; i < repeats; ++i)
        ms.push_back(elapsedMs(fn));
    const double middle = median(std::move(ms));
    printMs(name, middle);
    return middle;
}

void BenchRun::figureAndFloor(const QString& name, const std::function<void()>& fn, const QString& floorName,
                              const std::function<void()>& floor) const {
    figureAndFloor(
        name, fn, floorName, floor, [] {}, [] {});
}

void BenchRun::figureAndFloor(const QString& name, const std::function<void()>& fn, const QString& floorName,
                              const std::function<void()>& floor, const std::function<void()>& freshFigure,
                              const std::function<void()>& freshFloor) const {
    freshFigure();
    fn();
    freshFloor();
    floor();
    std::vector<double> figures, floors;
    for (int i = 0; i < repeats; ++i) {
        freshFigure();
        figures.push_back(elapsedMs(fn));
        freshFloor();
        floors.push_back(elapsedMs(floor));
    }
    printMs(name, median(std::move(figures)));
    printMs(floorName, median(std::move(floors)));
}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const int members = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100000;
    const int repeats = argc > 2 ? std::max(1, std::atoi(argv[2])) : 15;

    TestProgramDir dir;
    if (!dir.isValid() || !fillOrCopy(dir, members)) {
        std::fprintf(stderr, "could not build the program directory\n");
        return 1;
    }

    QApplication app(argc, argv);
    SilentMessages boxes;
    setMessageBoxes(&boxes);
    Application application;
    MainWindow& main = application.window();
    if (!main.desk().openDatabaseObjects()) {
        std::fprintf(stderr, "could not open the database\n");
        return 1;
    }
    main.desk().setCurrentOperator(QStringLiteral("前台服务员"));
    main.show();
    QApplication::processEvents();

    BenchRun run;
    run.members = members;
    run.repeats = repeats;
    run.main = &main;
    std::stable_sort(groups().begin(), groups().end(),
                     [](const Registered& a, const Registered& b) { return a.rank < b.rank; });
    // One group, or several separated by commas.
    const QStringList only = qEnvironmentVariable("BENCH_GROUP").split(QLatin1Char(','), Qt::SkipEmptyParts);
    long peak = 0; // of the whole run, as the peak is reset per group
    for (const Registered& g : groups()) {
        if (!only.isEmpty() && !only.contains(g.name))
            continue;
        // Each group's windows over the front desk: the most they held at
        // once, and what stayed resident once they had closed.
        QApplication::processEvents();
        // From what the desk itself holds, not what an earlier group left.
        giveFreedMemoryBack();
        const long before = statusMegabytes("VmRSS");
        peak = std::max(peak, statusMegabytes("VmHWM"));
        resetPeakMemory();
        g.group(run);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        const long groupPeak = statusMegabytes("VmHWM");
        peak = std::max(peak, groupPeak);
        BenchRun::print(g.name + QStringLiteral(" peak over desk"),
                        QString::number(groupPeak - before) + QStringLiteral(" MB"));
        BenchRun::print(g.name + QStringLiteral(" left after close"),
                        QString::number(statusMegabytes("VmRSS") - before) + QStringLiteral(" MB"));
    }

    peak = std::max(peak, statusMegabytes("VmHWM"));
    BenchRun::print(QStringLiteral("peak-rss"), QString::number(peak) + QStringLiteral(" MB"));
    setMessageBoxes(nullptr);
    return 0;
}
