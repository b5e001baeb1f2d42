#pragma once
// A back-office run: a fresh program directory, the front desk with its
// database objects open (as the login leaves them), a window of the
// sidebar's size for the openers that place themselves by it, the seams
// replaced, and helpers that put members and records straight into the
// database.
#include "backoffice/backofficewindow.h"
#include "deskfixture.h"
#include "frontdeskprobe.h"
#include "messagerecorder.h"
#include "pdftext.h"
#include "platform/ui/gridcontrol.h"
#include "platform/ui/gridprint.h"
#include "programdir.h"
#include "testdata.h"

#include <QPrinter>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>

// A member as the back office lists one: everything filled in.
inline TestMember officeMember(const QString& card = {}) {
    TestMember m;
    m.card = card;
    m.mnemonic = QStringLiteral("ZS");
    m.idNumber = QStringLiteral("350200198001010011");
    return m;
}

class BackOfficeFixture {
public:
    BackOfficeFixture() : desk(std::make_unique<TestDesk>()), main(std::make_unique<QWidget>()) {
        ok = dir.isValid() && desk->isOpen();
        main->setFixedSize(255, 579);
    }
    ~BackOfficeFixture() {
        office.reset();
        main.reset();
        desk.reset();
    }

    std::shared_ptr<SqlConnection> db() const { return desk->connection(); }

    bool addMember(const TestMember& m) { return storeMember(*db(), m) != 0; }
    bool addConsumption(const QString& card, const QString& day, double amount, double uses = 0,
                        const QString& goods = QStringLiteral("洗车")) {
        return storeConsumption(
                   *db(), {.card = card, .day = day, .amount = amount, .uses = uses, .goods = goods}) != 0;
    }
    bool addExchange(const QString& card, const QString& day, double points, const QString& gift) {
        return storeExchange(*db(), {.card = card,
                                     .name = QStringLiteral("李四"),
                                     .day = day,
                                     .points = points,
                                     .gift = gift}) != 0;
    }
    bool addRecharge(const QString& card, const QString& day, double money, double uses) {
        return storeRecharge(*db(), {.card = card,
                                     .name = QStringLiteral("王五"),
                                     .money = money,
                                     .uses = uses,
                                     .day = day}) != 0;
    }

    BackOfficeWindow* openBackOffice() {
        office = std::make_unique<BackOfficeWindow>(*desk);
        boxes.clear();
        return office.get();
    }

    // Cells of one grid row as shown.
    static QStringList rowTexts(const GridControl& grid, int row) {
        QStringList texts;
        for (int c = 0; c < grid.columnCount(); ++c)
            texts << grid.cellText(row, c);
        return texts;
    }

    // The grid printed as its print preview paints it, read back.
    static PdfText printed(const GridControl& grid, const QString& dir) {
        const QString path = dir + QStringLiteral("/print.pdf");
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(QPageLayout::Landscape);
        paintGrid(&printer, grid);
        return readPdf(path);
    }

    TestProgramDir dir;
    MessageRecorder boxes;
    FakeClock clock{QDateTime(QDate(2010, 1, 7), QTime(9, 30))};
    FakeFileDialogs dialogs;
    ExitRecorder exit;
    DesktopRecorder desktop;
    std::unique_ptr<TestDesk> desk;
    std::unique_ptr<QWidget> main;
    std::unique_ptr<BackOfficeWindow> office;
    bool ok = false;
};
