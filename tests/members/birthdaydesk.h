#pragma once
// The card desk with members by birthday, the clock set to a day, and a
// pointer the test moves.
#include "carddesk.h"
#include "members/birthdayreminderwindow.h"
#include "platform/lunar.h"
#include "platform/numbertext.h"
#include "platform/ui/qtseams.h"

#include <QApplication>
#include <QPointer>

class FakePointer final : public PointerSeam {
public:
    FakePointer() { setPointer(this); }
    ~FakePointer() override { setPointer(nullptr); }
    QPoint position() const override { return at; }
    QWidget* widgetUnder() const override { return under; }
    QPoint at{0, 300};
    QPointer<QWidget> under;
};

class BirthdayDesk : public CardDesk {
public:
    bool addBirthday(const QString& number, const QString& birthday,
                     const QString& type = QStringLiteral("积分卡"),
                     const QString& name = QStringLiteral("张三"), double count = 0, double points = 0,
                     double money = 0) {
        return run(
            QStringLiteral("insert into huiyuanxinxi (卡类型, 卡号, 姓名, 生日, 联系方式, 联系地址, 次数, "
                           "积分, 存储金额, 开卡时间) values (?, ?, ?, ?, ?, ?, ?, ?, ?, '2009-12-01')"),
            {type, number, name, birthday, QStringLiteral("1390000") + number,
             QStringLiteral("东街") + number + QStringLiteral("号"), count, points, money});
    }
    void setToday(const QDate& day) { clock.set(QDateTime(day, QTime(9, 0))); }
    // Start-up's birthday step with the reminder days as the setting gave them.
    void runReminder(const QDate& day, const QString& days = QString()) {
        setToday(day);
        control<QLineEdit>(&main, QStringLiteral("编辑框生日提醒天数"))->setText(days);
        main.runBirthdayReminder();
    }
    QString field(const QString& name) {
        if (auto* edit = control<QLineEdit>(&main, name))
            return edit->text();
        if (auto* label = control<QLabel>(&main, name))
            return label->text();
        return control<QAbstractButton>(&main, name)->text();
    }
    static QList<BirthdayReminderWindow*> reminders() {
        QList<BirthdayReminderWindow*> found;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* r = qobject_cast<BirthdayReminderWindow*>(w); r && r->isVisible())
                found << r;
        return found;
    }
    template <class W> static int openCount() {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<W*>(w) && w->isVisible())
                ++n;
        return n;
    }
};
