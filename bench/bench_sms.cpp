// The SMS platform on a full member table: opening it (the contact list
// filled) and "全部会员" (the numbers box built from every listed row),
// beside a bare select of the members' numbers joined into one text.
// The group ends with four more openings, each with "全部会员", so that what
// is left after close shows whether openings in a row pile up.
#include "app/mainwindow.h"
#include "bench.h"
#include "form.h"
#include "platform/statement.h"
#include "sms/smsplatformwindow.h"

#include "ui_smsplatformwindow.h"

#include <QCheckBox>

namespace {

// The members' mobile numbers, each followed by a comma, in the order the
// phone index gives them.
QByteArray joinedMobileNumbers(SqlConnection& db) {
    QByteArray numbers;
    Statement select(db, QStringLiteral("select 联系方式 from huiyuanxinxi"));
    while (select.step()) {
        if (const QByteArrayView phone = select.utf8(0); phone.size() == 11) {
            numbers.append(phone);
            numbers.append(',');
        }
    }
    return numbers;
}

void smsFigures(BenchRun& run) {
    run.figure(QStringLiteral("SmsPlatformWindow open"),
               [&run] { SmsPlatformWindow window(run.main->desk()); });
    const auto allMembers = [](SmsPlatformWindow& window) {
        QCheckBox* all = form(window)->选择框全部会员;
        all->setChecked(false); // the program's own untick runs no handler
        all->click();
    };
    {
        SmsPlatformWindow window(run.main->desk());
        window.show(); // the box lays its lines out for its real width
        auto db = run.main->desk().connection();
        if (!db) {
            BenchRun::print(QStringLiteral("全部会员"), QStringLiteral("no database"));
            return;
        }
        run.figureAndFloor(
            QStringLiteral("全部会员"), [&] { allMembers(window); },
            QStringLiteral("全部会员 floor (bare select of the numbers)"),
            [&db] { joinedMobileNumbers(*db); });
    }
    for (int i = 0; i < 4; ++i) {
        SmsPlatformWindow window(run.main->desk());
        window.show();
        allMembers(window);
    }
}

} // namespace

MC_BENCH_GROUP(40, "sms platform", smsFigures);
