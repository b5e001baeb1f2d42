// The birthday query on a full member table: opening it (every member
// listed, the first screen painted) and "刷新" (the full list again).
#include "bench.h"
#include "members/birthdayquerywindow.h"

#include <QPushButton>

namespace {

void birthdayFigures(BenchRun& run) {
    run.figure(QStringLiteral("BirthdayQueryWindow open"), [] {
        BirthdayQueryWindow window;
        window.show();
        window.grab(); // paints the rows on screen, reading them
    });
    BirthdayQueryWindow window;
    window.show();
    auto* refresh = window.findChild<QPushButton*>(QStringLiteral("按钮刷新生日列表"));
    run.figure(QStringLiteral("birthday refresh"), [&window, refresh] {
        refresh->click();
        window.grab();
    });
}

} // namespace

MC_BENCH_GROUP(35, "birthday query", birthdayFigures);
