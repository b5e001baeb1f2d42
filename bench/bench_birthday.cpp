// The birthday query on a full member table: opening it (every member
// listed, the first screen painted) and "刷新" (the full list again).
#include "app/mainwindow.h"
#include "bench.h"
#include "members/birthdayquerywindow.h"

#include <QPushButton>

namespace {

void birthdayFigures(BenchRun& run) {
    run.figure(QStringLiteral("BirthdayQueryWindow open"), [&run] {
        BirthdayQueryWindow window(run.main->desk());
        window.show();
        window.grab(); // paints the rows on screen, reading them
    });
    BirthdayQueryWindow window(run.main->desk());
    window.show();
    auto* refresh = window.findChild<QPushButton*>(QStringLiteral("按钮刷新生日列表"));
    run.figure(QStringLiteral("birthday refresh"), [&window, refresh] {
        refresh->click();
        window.grab();
    });
}

} // namespace

MC_BENCH_GROUP(35, "birthday query", birthdayFigures);
