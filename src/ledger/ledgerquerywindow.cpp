#include "ledger/ledgerquerywindow.h"

#include "ledger/ledgerkit.h"
#include "ledger/suppliercombo.h"
#include "platform/seams.h"
#include "services/frontdesk.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>

namespace {

using Col = GridPageColumn;

Col textColumn(const char* header, const char* field, int width) {
    return {QString::fromUtf8(header), QString::fromUtf8(field), width, Col::Text, ColumnKind::Text};
}

} // namespace

const LedgerQueryDescription& purchaseQuery() {
    static const LedgerQueryDescription query{
        {
            QStringLiteral("jinhuojilu"),
            50,
            {
                textColumn("供货商名称", "供货商", 200),
                textColumn("进货单据号", "进货单据号", 150),
                {QStringLiteral("进货金额"), QStringLiteral("进货金额"), 100, Col::Number, ColumnKind::Money},
                {QStringLiteral("进货时间"), QStringLiteral("进货时间"), 120, Col::Day, ColumnKind::Text},
                textColumn("进货商品", "进货商品", 300),
            },
            {3},
            QStringLiteral("统计"),
            QStringLiteral("当前共有进货记录："),
            QStringLiteral("条"),
            {{3, QStringLiteral("当前共计进货金额："), QStringLiteral("元")}},
            QStringLiteral("进货信息资料"),
            QStringLiteral("进货详细资料成功保存到：\r\n"),
            QStringLiteral("导出进货信息"),
        },
        LedgerBook::Purchases,
        QStringLiteral("进货查询"),
        QStringLiteral("没有查询到相对应的进货数据！"),
    };
    return query;
}

const LedgerQueryDescription& returnQuery() {
    static const LedgerQueryDescription query{
        {
            QStringLiteral("tuihuojilu"),
            50,
            {
                textColumn("供货商名称", "退货供货商", 200),
                {QStringLiteral("退货金额"), QStringLiteral("退货金额"), 100, Col::Number, ColumnKind::Money},
                {QStringLiteral("退货时间"), QStringLiteral("退货时间"), 100, Col::Day, ColumnKind::Text},
                textColumn("退货商品", "退货商品", 220),
            },
            {2},
            QStringLiteral("统计"),
            QStringLiteral("当前共有退货记录："),
            QStringLiteral("条"),
            {{2, QStringLiteral("当前共计退货金额："), QStringLiteral("元")}},
            QStringLiteral("退货信息资料"),
            QStringLiteral("退货信息资料成功保存到：\r\n"),
            QStringLiteral("导出退货信息"),
        },
        LedgerBook::Returns,
        QStringLiteral("退货查询"),
        QStringLiteral("没有查询到相对应的退货数据！"),
    };
    return query;
}

void LedgerQueryWindow::setUpQuery(const LedgerQueryDescription& description,
                                   const LedgerQueryControls& controls) {
    m_description = &description;
    m_controls = controls;
    turnOffAutoDefault(this);
    showPlainText(this);
    setUpDateBox(m_controls.start);
    setUpDateBox(m_controls.end);
    m_page = new GridPage(description.grid, controls.grid, deskConnection, this);
    connect(m_controls.combo, &SupplierCombo::supplierPicked, this, &LedgerQueryWindow::supplierPicked);
    connect(m_controls.combo, &SupplierCombo::typedText, this,
            &LedgerQueryWindow::findSupplierByMnemonicPrefix);
    connect(m_controls.query, &QPushButton::clicked, this, &LedgerQueryWindow::queryByDate);
    connect(m_controls.back, &QPushButton::clicked, this, &LedgerQueryWindow::backToStart);
    m_controls.combo->fillWithSuppliers();
    resetListing();
}

void LedgerQueryWindow::resetListing() {
    GridControl* grid = m_controls.grid.grid;
    GridUpdate update(grid);
    m_page->fillRows(QStringLiteral("0"), {});
    grid->setCellText(grid->appendRow(), 0, m_description->grid.totalsCaption);
}

void LedgerQueryWindow::listSupplierRecords() {
    const RowFilter filter = recordsOfSupplier(m_description->book, m_supplier);
    m_page->fillWithTotals(filter.where, filter.params);
}

void LedgerQueryWindow::showSupplier(const QString& name) {
    m_supplier = name;
    m_controls.supplier->setText(name);
}

void LedgerQueryWindow::supplierPicked(const QString& name) {
    showSupplier(name);
    if (!m_controls.oneSupplier->isChecked())
        listSupplierRecords();
}

void LedgerQueryWindow::findSupplierByMnemonicPrefix(const QString& text) {
    const SupplierLookup found = supplierByMnemonicPrefix(text);
    if (!found.row) {
        showMessage(QStringLiteral("没有查到相对应的数据！请核对后重新查询"),
                    QStringLiteral("供货商名称查询"));
        showSupplier(QString());
        return;
    }
    showSupplier(found.row->name);
    if (!m_controls.oneSupplier->isChecked())
        listSupplierRecords();
    if (text.isEmpty())
        showSupplier(QString());
}

bool LedgerQueryWindow::listDateRange(const RowFilter& filter) {
    if (!m_page->anyRecord(filter.where, filter.params)) {
        showMessage(m_description->noRecords, m_description->title);
        return false;
    }
    m_page->fillWithTotals(filter.where, filter.params);
    return true;
}

void LedgerQueryWindow::queryByDate() {
    const QDate start = m_controls.start->date();
    const QDate end = m_controls.end->date();
    if (start > end) {
        showMessage(QStringLiteral("查询的结束时间不能小于开始查询时间！"), m_description->title);
        return;
    }
    if (m_controls.allSuppliers->isChecked()) {
        m_controls.combo->setTypedText(QString());
        listDateRange(recordsBetween(m_description->book, start, end));
    }
    if (m_controls.oneSupplier->isChecked()) {
        if (m_controls.combo->currentText().isEmpty()) {
            showMessage(QStringLiteral("请选择供货商"), m_description->title);
            return;
        }
        listDateRange(recordsOfSupplierBetween(m_description->book, start, end, m_supplier));
    }
}

void LedgerQueryWindow::backToStart() {
    resetListing();
    m_controls.combo->setTypedText(QString());
    showSupplier(QString());
}
