#pragma once
// The benchmark's figures. Each bench/*.cpp registers named groups of
// figures; main builds one program directory with the members, brings the
// front desk up on it and runs the groups in order of their rank.
#include <QString>

#include <functional>
#include <vector>

class MainWindow;

struct BenchRun {
    int members = 0;  // rows of huiyuanxinxi
    int repeats = 15; // timed runs per figure, after one warm-up run
    MainWindow* main = nullptr;

    // Times fn and prints "<name>: <median> ms"; gives the median.
    double figure(const QString& name, const std::function<void()>& fn) const;
    // Times fn and its floor in turn, after one warm-up run of each, so that
    // both meet the same cache and disk; prints both medians.
    void figureAndFloor(const QString& name, const std::function<void()>& fn, const QString& floorName,
                        const std::function<void()>& floor) const;
    // The same for work that uses up what it works on: each run of fn starts
    // after an untimed freshFigure, each run of floor after freshFloor.
    void figureAndFloor(const QString& name, const std::function<void()>& fn, const QString& floorName,
                        const std::function<void()>& floor, const std::function<void()>& freshFigure,
                        const std::function<void()>& freshFloor) const;
    // Prints a figure measured by other means.
    static void print(const QString& name, const QString& value);
    // Prints "<name>: <ms> ms".
    static void printMs(const QString& name, double ms);
};

// The median of timings, in their unit.
double median(std::vector<double> timings);

// The resident memory now.
long residentMegabytes();

using BenchGroup = void (*)(BenchRun&);

// For use at namespace scope through MC_BENCH_GROUP.
bool registerBenchGroup(int rank, const char* name, BenchGroup group);

#define MC_BENCH_GROUP(rank, name, function)                                                                 \
    static const bool mcBenchRegistered_##function = registerBenchGroup(rank, name, function)
