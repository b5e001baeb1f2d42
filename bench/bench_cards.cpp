// The card lists of the return and loss windows on a full member table:
// opening the return window (every points card listed, the first screen
// painted), a search in it that lists a tenth of the members and more, and
// opening the loss window.
#include "app/mainwindow.h"
#include "bench.h"
#include "members/reportlosswindow.h"
#include "members/returncardwindow.h"

#include <QLineEdit>

namespace {

void cardListFigures(BenchRun& run) {
    run.figure(QStringLiteral("ReturnCardWindow open"), [&run] {
        ReturnCardWindow window(run.main->desk());
        window.show();
        window.grab(); // paints the rows on screen, reading them
    });
    {
        ReturnCardWindow window(run.main->desk());
        window.show();
        auto* box = window.findChild<QLineEdit*>(QStringLiteral("编辑框退卡卡号"));
        int digit = 0;
        run.figure(QStringLiteral("return card search"), [&window, box, &digit] {
            // A new text each run, so that every run searches.
            box->setText(QString::number(++digit % 10));
            window.grab();
        });
    }
    run.figure(QStringLiteral("ReportLossWindow open"), [] {
        ReportLossWindow window;
        window.show();
        window.grab();
    });
}

} // namespace

MC_BENCH_GROUP(45, "card lists", cardListFigures);
