// The SMS platform on a full member table: opening it (the contact list
// filled) and "全部会员" (the numbers box built from every listed row).
#include "bench.h"
#include "sms/smsplatformwindow.h"

#include "ui_smsplatformwindow.h"

#include <QCheckBox>

namespace {

void smsFigures(BenchRun& run) {
    run.figure(QStringLiteral("SmsPlatformWindow open"), [] { SmsPlatformWindow window; });
    SmsPlatformWindow window;
    window.show(); // the box lays its lines out for its real width
    QCheckBox* all = window.ui->选择框全部会员;
    run.figure(QStringLiteral("全部会员"), [all] {
        all->setChecked(false); // the program's own untick runs no handler
        all->click();
    });
}

} // namespace

MC_BENCH_GROUP(40, "sms platform", smsFigures);
