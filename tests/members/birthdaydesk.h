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
#include <QTableView>

class FakePointer final : public PointerSeam {
public:
    FakePointer() { setPointer(this); }
    ~FakePointer() override { setPointer(nullptr); }
    QPoint position() const override { return at; }
    QWidget* widgetUnder() const override { return under; }
    QPoint at{0, 300};
    QPointer<QWidget> under;
};

// The birthday helpers over any desk with the card records and a clock.
template <class Desk> class WithBirthdays : public Desk {
public:
    bool addBirthday(const QString& number, const QString& birthday,
                     const QString& type = QStringLiteral("积分卡"),
                     const QString& name = QStringLiteral("张三"), double count = 0, double points = 0,
                     double money = 0) {
        return this->run(
            QStringLiteral("insert into huiyuanxinxi (卡类型, 卡号, 姓名, 生日, 联系方式, 联系地址, 次数, "
                           "积分, 存储金额, 开卡时间) values (?, ?, ?, ?, ?, ?, ?, ?, ?, '2009-12-01')"),
            {type, number, name, birthday, QStringLiteral("1390000") + number,
             QStringLiteral("东街") + number + QStringLiteral("号"), count, points, money});
    }
    // The members the birthday query tests look for: a lunar birthday on a
    // count card, a stored-value card, and solar days a month-only match
    // would confuse.
    bool addQueryMembers() {
        return addBirthday(QStringLiteral("001"), QStringLiteral("正月廿十"), QStringLiteral("次数卡"),
                           QStringLiteral("李四"), 7) &&
               addBirthday(QStringLiteral("002"), QStringLiteral("1月5日"), QStringLiteral("消费卡"),
                           QStringLiteral("王五"), 0, 12.5, 88.4) &&
               addBirthday(QStringLiteral("003"), QStringLiteral("11月5日")) &&
               addBirthday(QStringLiteral("004"), QStringLiteral("2月5日")) &&
               addBirthday(QStringLiteral("005"), QStringLiteral("12月5日"));
    }
    void setToday(const QDate& day) { this->clock.set(QDateTime(day, QTime(9, 0))); }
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

using BirthdayDesk = WithBirthdays<CardDesk>;

// The birthday query's member list as the tests read it.
namespace birthdayquery {
inline QTableView* list(QWidget& w) {
    return control<QTableView>(&w, QStringLiteral("超级列表框会员生日"));
}
inline QString cell(QWidget& w, int row, int column) {
    const QAbstractItemModel* m = list(w)->model();
    return m->data(m->index(row, column)).toString();
}
// The card numbers listed, and whether every row shows in colour.
inline QStringList listed(QWidget& w) {
    QStringList numbers;
    for (int i = 0; i < list(w)->model()->rowCount(); ++i)
        numbers << cell(w, i, 0);
    return numbers;
}
inline bool allIn(QWidget& w, const QColor& colour) {
    const QAbstractItemModel* m = list(w)->model();
    for (int i = 0; i < m->rowCount(); ++i)
        for (int c = 0; c < 4; ++c)
            if (m->data(m->index(i, c), Qt::ForegroundRole).value<QBrush>().color() != colour)
                return false;
    return true;
}
} // namespace birthdayquery
