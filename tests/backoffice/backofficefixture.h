#pragma once
// A back-office run: a fresh program directory, the main window with its
// database objects open (as the login leaves them), the seams replaced, and
// helpers that put members and records straight into the database.
#include "app/mainwindow.h"
#include "backoffice/backofficewindow.h"
#include "messagerecorder.h"
#include "pdftext.h"
#include "platform/ui/gridcontrol.h"
#include "platform/ui/gridprint.h"
#include "programdir.h"

#include <QPrinter>
#include <QTemporaryDir>

#include <memory>

struct OfficeMember {
    QString card;
    QString name = QStringLiteral("张三");
    QString mnemonic = QStringLiteral("ZS");
    QString type = QStringLiteral("积分卡");
    double points = 0;
    double uses = 0;
    double money = 0;
    QString expiry;  // 'YYYY-MM-DD'; empty: none
    QString lastUse; // empty: never
    QString phone = QStringLiteral("13800138000");
    QString remark;
};

class BackOfficeFixture {
public:
    BackOfficeFixture() : main(std::make_unique<MainWindow>()) {
        ok = dir.isValid() && main->desk().openDatabaseObjects();
    }
    ~BackOfficeFixture() {
        office.reset();
        main.reset();
    }

    std::shared_ptr<SqlConnection> db() const { return main->desk().数据库连接1.connection(); }

    bool addMember(const OfficeMember& m) {
        return db()->execute(
            QStringLiteral(
                "insert into huiyuanxinxi (助记码, 卡类型, 卡号, 姓名, 性别, 生日, 开卡时间, 到期时间, "
                "联系方式, "
                "联系地址, 存储金额, 次数, 积分, 用户密码, 备注, 证件号码, 最后一次消费时间) values "
                "(?, ?, ?, ?, '男', '5月1日', '2009-03-02', ?, ?, '厦门路1号', ?, ?, ?, '123', ?, "
                "'350200198001010011', ?)"),
            {m.mnemonic, m.type, m.card, m.name, m.expiry.isEmpty() ? QVariant() : QVariant(m.expiry),
             m.phone, m.money, m.uses, m.points, m.remark,
             m.lastUse.isEmpty() ? QVariant() : QVariant(m.lastUse)});
    }
    bool addConsumption(const QString& card, const QString& day, double amount, double uses = 0,
                        const QString& goods = QStringLiteral("洗车")) {
        return db()->execute(
            QStringLiteral("insert into xiaofeijilu (消费卡号, 消费姓名, 消费时间, 消费金额, 消费次数, "
                           "消费商品) values (?, '张三', ?, ?, ?, ?)"),
            {card, day, amount, uses, goods});
    }
    bool addExchange(const QString& card, const QString& day, double points, const QString& gift) {
        return db()->execute(
            QStringLiteral("insert into duihuanjilu (兑换卡号, 兑换姓名, 兑换时间, 兑换积分, 兑换礼品) "
                           "values (?, '李四', ?, ?, ?)"),
            {card, day, points, gift});
    }
    bool addRecharge(const QString& card, const QString& day, double money, double uses) {
        return db()->execute(
            QStringLiteral("insert into chongzhijilu (充值卡号, 充值卡类型, 充值卡姓名, 充值金额, 充值次数, "
                           "充值时间) values (?, '消费卡', '王五', ?, ?, ?)"),
            {card, money, uses, day});
    }

    BackOfficeWindow* openBackOffice() {
        office = std::make_unique<BackOfficeWindow>();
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
    std::unique_ptr<MainWindow> main;
    std::unique_ptr<BackOfficeWindow> office;
    bool ok = false;
};
