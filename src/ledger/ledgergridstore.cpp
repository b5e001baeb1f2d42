/*
 * Describes three grids for the ledger as static GridPageDescription values: suppliers, purchase
 * records and return records. Each is paired with a row source on the front desk's connection.
 * Each description lists the columns after the running number and the grid columns summed into the
 * totals row. It also holds the caption and count texts, one label per summed column, and the
 * print, save and export texts.
 */
#include "ledger/ledgergridstore.h"

#include "platform/ui/tablerows.h"
#include "services/frontdesk.h"
#include "services/ledgertables.h"

namespace {

using Col = GridPageColumn;

const GridPageDescription& supplierGrid() {
    // For these columns the header text is also the table field name.
    const auto text = [](const char* name, int width) {
        return Col{QString::fromUtf8(name), QString::fromUtf8(name), width, Col::Text, ColumnKind::Text};
    };
    // Money columns are all 80 wide, read as numbers and shown as amounts.
    const auto money = [](const char* name) {
        return Col{QString::fromUtf8(name), QString::fromUtf8(name), 80, Col::Number, ColumnKind::Money};
    };
    // Built once on first call, so the reference held by every GridPageSource stays valid. The
    // summed columns count from 1 after the running number: 6 is 预存款, the fifth column listed, and
    // 7 to 9 are the three money columns after it. Each of them has its own total label.
    static const GridPageDescription page{
        SupplierTable::name,
        50,
        {
            {QStringLiteral("供货商名称"), SupplierColumn::name, 200, Col::Text, ColumnKind::Text},
            text("供货商电话", 100),
            text("供货商地址", 200),
            text("供应商品", 200),
            {QStringLiteral("预存时间"),
             QStringLiteral("预存时间"),
             200,
             Col::Day,
             ColumnKind::Text,
             {},
             true},
            money("预存款"),
            money("进货总金额"),
            money("进货余款"),
            money("进货欠款"),
            text("业务员姓名", 80),
            text("业务员电话", 80),
            text("业务员手机", 120),
        },
        {6, 7, 8, 9},
        QStringLiteral(" 统计"),
        QStringLiteral("共有供货商："),
        QStringLiteral("名"),
        {{6, QStringLiteral("总计预存款金额："), QStringLiteral("元")},
         {7, QStringLiteral("总计进货金额："), QStringLiteral("元")},
         {8, QStringLiteral("总计进货余款金额："), QStringLiteral("元")},
         {9, QStringLiteral("总计欠款金额："), QStringLiteral("元")}},
        QStringLiteral("供货商详细资料"),
        QStringLiteral("供货商详细信息成功保存到：\r\n"),
        QStringLiteral("导出供货商信息"),
    };
    return page;
}

// A text column whose table field may differ from its header.
Col textColumn(const char* header, const QString& field, int width) {
    return {QString::fromUtf8(header), field, width, Col::Text, ColumnKind::Text};
}

const GridPageDescription& purchaseGrid() {
    // Summed column 3 is 进货金额, the third column listed, and the only total label reads it.
    static const GridPageDescription page{
        PurchaseTable::name,
        50,
        {
            textColumn("供货商名称", PurchaseColumn::supplier, 200),
            textColumn("进货单据号", QStringLiteral("进货单据号"), 150),
            {QStringLiteral("进货金额"), QStringLiteral("进货金额"), 100, Col::Number, ColumnKind::Money},
            {QStringLiteral("进货时间"), PurchaseColumn::day, 120, Col::Day, ColumnKind::Text},
            textColumn("进货商品", QStringLiteral("进货商品"), 300),
        },
        {3},
        QStringLiteral("统计"),
        QStringLiteral("当前共有进货记录："),
        QStringLiteral("条"),
        {{3, QStringLiteral("当前共计进货金额："), QStringLiteral("元")}},
        QStringLiteral("进货信息资料"),
        QStringLiteral("进货详细资料成功保存到：\r\n"),
        QStringLiteral("导出进货信息"),
    };
    return page;
}

const GridPageDescription& returnGrid() {
    // Summed column 2 is 退货金额, the second column listed.
    static const GridPageDescription page{
        ReturnTable::name,
        50,
        {
            textColumn("供货商名称", ReturnColumn::supplier, 200),
            {QStringLiteral("退货金额"), QStringLiteral("退货金额"), 100, Col::Number, ColumnKind::Money},
            {QStringLiteral("退货时间"), ReturnColumn::day, 100, Col::Day, ColumnKind::Text},
            textColumn("退货商品", QStringLiteral("退货商品"), 220),
        },
        {2},
        QStringLiteral("统计"),
        QStringLiteral("当前共有退货记录："),
        QStringLiteral("条"),
        {{2, QStringLiteral("当前共计退货金额："), QStringLiteral("元")}},
        QStringLiteral("退货信息资料"),
        QStringLiteral("退货信息资料成功保存到：\r\n"),
        QStringLiteral("导出退货信息"),
    };
    return page;
}

} // namespace

GridPageSource supplierGridSource() {
    // supplierGrid() returns the same static object both times.
    return {&supplierGrid(), tablePageRows(supplierGrid(), deskConnection)};
}

GridPageSource ledgerQueryGridSource(LedgerBook book) {
    // Any book other than Purchases gets the return grid.
    const GridPageDescription& page = book == LedgerBook::Purchases ? purchaseGrid() : returnGrid();
    return {&page, tablePageRows(page, deskConnection)};
}
