// The consumption dialog's confirm on a full database.
#include "app/mainwindow.h"
#include "bench.h"
#include "members.h"
#include "platform/database.h"
#include "platform/seams.h"
#include "platform/ui/hintlineedit.h"
#include "transactions/consumewindow.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <vector>

namespace {

// Answers every box with its default and notes when the success message shows.
class SuccessTimer final : public MessageBoxSeam {
public:
    // Each message box lands here. A text that starts with "成功扣除" records the milliseconds since
    // the clock was last started. The box is then answered with its default button if it has one,
    // otherwise with Ok if Ok is offered, otherwise with Yes.
    MsgButton ask(const MessageRequest& request) override {
        if (request.text.startsWith(QStringLiteral("成功扣除")))
            times.push_back(double(clock.nsecsElapsed()) / 1e6);
        if (request.defaultButton != MsgButton::None)
            return request.defaultButton;
        return request.buttons & int(MsgButton::Ok) ? MsgButton::Ok : MsgButton::Yes;
    }
    QElapsedTimer clock;
    std::vector<double> times;
};

// From the click on "确定消费" to the success message of a stored-value
// consumption; the notice is off, and the reload after the message is not
// part of the figure.
void consumeFigures(BenchRun& run) {
    MainWindow& main = *run.main;
    auto db = main.desk().connection();
    // With no connection, or when fillConsumptionRecords fails, the group prints "no database" and
    // times nothing.
    if (!db || !fillConsumptionRecords(db)) {
        BenchRun::print(QStringLiteral("ConsumeWindow confirm"), QStringLiteral("no database"));
        return;
    }
    QString card;
    QString password;
    // Takes the lowest-rowid stored-value card. If there is none, card and password stay empty.
    db->forEach(QStringLiteral(
                    "SELECT 卡号, 用户密码 FROM huiyuanxinxi WHERE 卡类型 = '消费卡' ORDER BY rowid LIMIT 1"),
                {}, [&](const SqlConnection::Row& r) {
                    card = r.text(0);
                    password = r.text(1);
                });
    // A balance of 1000000 easily covers the sixteen deductions of 1.5 made when repeats is 15.
    db->execute(QStringLiteral(
                    "UPDATE huiyuanxinxi SET 存储金额 = 1000000, 到期时间 = NULL, 备注 = '' WHERE 卡号 = ?"),
                {card});

    // Kept so that the program's own boxes come back once the clicks are done.
    MessageBoxSeam* previousBoxes = &messageBoxes();
    SuccessTimer boxes;
    setMessageBoxes(&boxes);
    // The main window's query is set to the card before the consumption window is made on it.
    main.findChild<QComboBox*>(QStringLiteral("组合框查询方式"))->setCurrentIndex(0);
    main.findChild<HintLineEdit*>(QStringLiteral("编辑框查询会员"))->setText(card);
    ConsumeWindow window(run.main->desk(), &main);
    auto* amount = window.findChild<QLineEdit*>(QStringLiteral("编辑框输入金额"));
    auto* typedPassword = window.findChild<QLineEdit*>(QStringLiteral("编辑框输入密码"));
    auto* confirm = window.findChild<QPushButton*>(QStringLiteral("按钮确定消费"));

    for (int i = 0; i <= run.repeats; ++i) { // the first is the warm-up
        amount->setText(QStringLiteral("1.5"));
        typedPassword->setText(password);
        // The clock restarts just before each click, so each recorded time covers one click and
        // its success message.
        boxes.clock.start();
        confirm->click();
    }
    setMessageBoxes(previousBoxes);
    std::vector<double>& times = boxes.times;
    // One click without a success message leaves fewer than repeats + 1 times, and the figure is
    // then reported as failed.
    if (times.size() != size_t(run.repeats + 1)) {
        BenchRun::print(QStringLiteral("ConsumeWindow confirm"), QStringLiteral("failed"));
        return;
    }
    // Drops the warm-up time. With 15 sorted times, index 15 / 2 = 7 is the true middle.
    times.erase(times.begin());
    std::sort(times.begin(), times.end());
    BenchRun::print(QStringLiteral("ConsumeWindow confirm"),
                    QString::number(times[times.size() / 2], 'f', 2) + QStringLiteral(" ms"));
}

} // namespace

MC_BENCH_GROUP(20, "consumption", consumeFigures);
