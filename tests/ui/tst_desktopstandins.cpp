// The lunar calendar table and the animation view.
#include "app/lunarcalendarwindow.h"
#include "form.h"
#include "members/animationview.h"
#include "messagerecorder.h"

#include "ui_lunarcalendarwindow.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

namespace {
// A cell with no item reads as an empty string, so the checks can tell days outside the month from
// filled ones.
QString cellText(LunarCalendarWindow& w, int row, int column) {
    const QTableWidgetItem* item = form(w)->表格农历月->item(row, column);
    return item ? item->text() : QString();
}
// Row and column of a day of the shown month (weeks begin on Sunday).
QPoint cellOf(LunarCalendarWindow& w, int day) {
    // dayOfWeek runs from 1 (Monday) to 7 (Sunday), so % 7 puts Sunday in column 0. Adding day - 1
    // counts cells from the top left: in February 2024 the 1st is a Thursday (4), so day 10 is
    // cell 13, which is column 6 of row 1.
    const int cell = w.shownMonth().dayOfWeek() % 7 + day - 1;
    // The point holds the column in x and the row in y, the reverse of cellText's arguments, so
    // callers pass y() before x().
    return QPoint(cell % 7, cell / 7);
}
} // namespace

class TestDesktopStandIns : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void februaryTwentyTwentyFour() {
        // The fixed clock makes 29 February 2024 today, so the window opens on that month with
        // that day marked.
        FakeClock clock(QDateTime(QDate(2024, 2, 29), QTime(9, 0)));
        LunarCalendarWindow w(0, QString());
        QCOMPARE(w.windowTitle(), QStringLiteral("农历表"));
        QCOMPARE(form(w)->标签年月->text(), QStringLiteral("2024年2月"));
        // 1 February 2024 is a Thursday.
        QCOMPARE(cellText(w, 0, 4), QStringLiteral("1\n廿二"));
        // The Wednesday before the 1st has no item.
        QCOMPARE(cellText(w, 0, 3), QString());
        const QPoint newYear = cellOf(w, 10);
        QCOMPARE(newYear, QPoint(6, 1));
        // The first day of a lunar month shows the month's name in place of a day name.
        QCOMPARE(cellText(w, newYear.y(), newYear.x()), QStringLiteral("10\n正月"));
        const QPoint last = cellOf(w, 29);
        QCOMPARE(cellText(w, last.y(), last.x()), QStringLiteral("29\n廿十"));
        // The 29th falls in cell 32 (column 4, row 4), and the Friday after it is empty.
        QCOMPARE(cellText(w, last.y(), last.x() + 1), QString());
        // Today stands out, the other days do not.
        const QColor today = form(w)->表格农历月->item(last.y(), last.x())->background().color();
        QVERIFY(form(w)->表格农历月->item(last.y(), last.x())->font().bold());
        QVERIFY(form(w)->表格农历月->item(0, 4)->background().style() == Qt::NoBrush);
        QVERIFY(today.isValid());
    }

    void monthButtons() {
        FakeClock clock(QDateTime(QDate(2025, 1, 15), QTime(9, 0)));
        LunarCalendarWindow w(0, QString());
        // Each button moves one month from the month shown, not from the clock's month.
        QTest::mouseClick(form(w)->按钮上个月, Qt::LeftButton);
        QCOMPARE(form(w)->标签年月->text(), QStringLiteral("2024年12月"));
        // 1 December 2024 opens the eleventh lunar month, on a Sunday.
        QCOMPARE(cellText(w, 0, 0), QStringLiteral("1\n冬月"));
        QTest::mouseClick(form(w)->按钮下个月, Qt::LeftButton);
        QTest::mouseClick(form(w)->按钮下个月, Qt::LeftButton);
        QCOMPARE(form(w)->标签年月->text(), QStringLiteral("2025年2月"));
        // 2025 has a leap sixth month, from 25 July.
        w.showMonth(2025, 7);
        const QPoint leap = cellOf(w, 25);
        QCOMPARE(cellText(w, leap.y(), leap.x()), QStringLiteral("25\n闰六月"));
        // Nothing from the clock's month is marked elsewhere.
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 7; ++c)
                if (const auto* item = form(w)->表格农历月->item(r, c))
                    QVERIFY(!item->font().bold());
    }

    // Each row gives the files put beside sr.swf, the file expected on show (empty for none) and
    // whether it plays; a ":broken" suffix marks a file to be written as junk.
    void animationPicksThePictureBesideTheMovie_data() {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("playing");
        QTest::newRow("nothing there") << QStringList{} << "" << false;
        QTest::newRow("only the movie") << QStringList{"sr.swf"} << "" << false;
        QTest::newRow("a picture") << QStringList{"sr.swf", "sr.png"} << "sr.png" << false;
        // When both a picture and an animation are there, the animation is shown and played.
        QTest::newRow("the animation first") << QStringList{"sr.png", "sr.gif"} << "sr.gif" << true;
        // An animation that cannot be read shows nothing and raises no message.
        QTest::newRow("a broken animation") << QStringList{"sr.gif:broken"} << "" << false;
    }
    void animationPicksThePictureBesideTheMovie() {
        QFETCH(QStringList, files);
        QFETCH(QString, shown);
        QFETCH(bool, playing);
        QTemporaryDir dir;
        for (const QString& spec : files) {
            const QString name = spec.section(QLatin1Char(':'), 0, 0);
            const QString path = dir.filePath(name);
            // Only an unmarked sr.gif is copied from the real animation in the source tree. sr.png
            // is drawn, and every other name, sr.swf included, gets a few bytes that are not a
            // picture.
            if (name == QStringLiteral("sr.gif") && !spec.contains(QLatin1Char(':')))
                QVERIFY(QFile::copy(QStringLiteral(MC_SOURCE_DIR "/dist-files/tx flash/sr.gif"), path));
            else if (name == QStringLiteral("sr.png")) {
                // The picture's content does not matter; it only has to save and load.
                QImage picture(40, 30, QImage::Format_RGB32);
                picture.fill(Qt::magenta);
                QVERIFY(picture.save(path));
            } else {
                QFile f(path);
                QVERIFY(f.open(QIODevice::WriteOnly));
                f.write("FWS not a picture");
            }
        }
        MessageRecorder boxes;
        AnimationView view;
        view.resize(288, 190);
        // The view is given the movie's path and looks for a picture beside it, whether or not
        // that file can be shown.
        view.loadMovie(dir.filePath(QStringLiteral("sr.swf")));
        QCOMPARE(view.shownFile(), shown.isEmpty() ? QString() : dir.filePath(shown));
        QCOMPARE(view.isPlaying(), playing);
        // Nothing is shown exactly when there is neither a pixmap nor a movie.
        QCOMPARE(view.pixmap().isNull() && !view.movie(), shown.isEmpty());
        // Stopping must end playback in every case, even when nothing was playing.
        view.stop();
        QVERIFY(!view.isPlaying());
        // No message box may appear, even when no file is found or the animation is broken.
        QCOMPARE(boxes.count(), 0);
    }
};

// QTEST_MAIN creates a full application, which the window and the view need as widgets.
QTEST_MAIN(TestDesktopStandIns)
#include "tst_desktopstandins.moc"
