// The grid and the mnemonic outside any window: a font change over a grid
// of a row per member, which draws the rows shown and nothing per row, and
// the mnemonic of one three-character name.
#include "bench.h"
#include "platform/ui/gridcontrol.h"
#include "services/mnemonic.h"

#include <QFont>

#include <numeric>

namespace {

// Every record a short text and a number, made from its key.
class MadeCells final : public GridRowSource {
public:
    void readRows(const std::vector<std::pair<int, qint64>>& rows, int columns, GridCell* cells) override {
        for (const auto& [row, key] : rows) {
            if (columns > 0)
                cells[0].text = QStringLiteral("会员%1").arg(key);
            if (columns > 1) {
                cells[1].number = double(key);
                cells[1].isNumber = true;
            }
            cells += columns;
        }
    }
};

void gridFigures(BenchRun& run) {
    GridControl grid;
    grid.setColumnCount(2);
    RowKeys keys(size_t(run.members));
    std::iota(keys.begin(), keys.end(), 1);
    grid.insertKeyedRows(0, std::move(keys), std::make_shared<MadeCells>());
    grid.resize(400, 600);
    grid.show();
    grid.grab();
    const QFont plain = grid.font();
    QFont larger = plain;
    larger.setPointSize(plain.pointSize() + 1);
    bool large = false;
    run.figure(QStringLiteral("GridControl font change over every row"), [&] {
        large = !large;
        grid.setFont(large ? larger : plain);
        grid.grab();
    });

    // Names of the commonest characters, a different one each time.
    const QString chars =
        QStringLiteral("张王李赵刘陈杨黄周吴徐孙马朱胡郭何高林罗郑梁谢宋唐许韩冯邓曹彭曾肖田董"
                       "伟芳娜敏静丽强磊军洋勇艳杰娟涛明超秀霞平刚桂英华玉兰");
    constexpr int kNames = 10000;
    QStringList names;
    for (int i = 0; i < kNames; ++i)
        names << QString(chars[i % chars.size()]) + chars[(i / 7) % chars.size()] +
                     chars[(i / 53) % chars.size()];
    const double ms = run.figure(QStringLiteral("makeMnemonicCode 10 000 names"), [&names] {
        qsizetype total = 0;
        for (const QString& name : names)
            total += makeMnemonicCode(name).size();
        if (total != 3 * qsizetype(names.size()))
            qFatal("a mnemonic of another length");
    });
    BenchRun::print(QStringLiteral("makeMnemonicCode per name"),
                    QString::number(ms * 1000 / kNames, 'f', 3) + QStringLiteral(" us"));
}

} // namespace

MC_BENCH_GROUP(33, "grid", gridFigures);
