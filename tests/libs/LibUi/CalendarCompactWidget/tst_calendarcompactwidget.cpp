/*
 * Drives a seven-day week strip with setters and synthetic mouse events, then reads back its week
 * start, its selected date and how often its two signals fired. Before a test runs, init builds a
 * fresh strip in a shown window and cleanup deletes both, so no selection, week or work-day set
 * carries over. Colour tests name no colours: they grab a cell, make one change, grab it again and
 * compare the two images. Signal spies are created after the setup calls of a test, so the counts
 * start at zero.
 */
#include "../../../Support/WindowWaits.h"
#include "LibUi/CalendarCompactWidget.h"

#include <QtTest>
#include <QtWidgets>

using namespace LibUi;

namespace {

// Qt numbers Monday 1 to Sunday 7, so the offset runs from 0 down to -6. Sunday 10 March 2024
// gives 1 - 7 = -6, which is Monday 4 March.
QDate mondayOf(const QDate& date)
{
    return date.addDays(1 - date.dayOfWeek());
}

// Row 1 holds the day numbers, row 0 the weekday names. grab() paints the widget at once, so the
// image shows the current state without waiting for a repaint event.
QImage cellImage(CalendarCompactWidget& widget, int column)
{
    return widget.grab(widget.cellRect(column, 1).toRect()).toImage();
}

} // namespace

class CalendarCompactWidgetTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_window = std::make_unique<QWidget>();
        m_window->resize(400, 100);
        m_strip = new CalendarCompactWidget(m_window.get());
        m_strip->resize(300, 56);
        m_window->show();
        // The window must be on screen before a test sends mouse events to the strip.
        QVERIFY(MaerluneTest::waitForWindowExposed(m_window.get()));
    }
    // Deleting the window deletes the strip as its child. m_strip dangles from here until the next
    // init assigns it.
    void cleanup() { m_window.reset(); }

    void startsOnTheCurrentWeekWithTodaySelected()
    {
        const QDate today = QDate::currentDate();
        QCOMPARE(m_strip->selectedDate(), today);
        QCOMPARE(m_strip->weekStart(), mondayOf(today));
        QCOMPARE(m_strip->workDays(),
            (QSet<Qt::DayOfWeek> { Qt::Monday, Qt::Tuesday, Qt::Wednesday, Qt::Thursday, Qt::Friday }));
        QCOMPARE(m_strip->sizeHint(), QSize(300, 56));
        QCOMPARE(m_strip->minimumSizeHint(), QSize(300, 56));
        QCOMPARE(m_strip->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
        QVERIFY(m_strip->hasMouseTracking());
    }

    void cellGeometry_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<qreal>("pitch");
        // The pitch is the distance between the left edges of two neighbouring cells: the width
        // less two margins of 24 and one cell of 36, divided by 6. For 300 that is 216 / 6 = 36,
        // for 360 it is 276 / 6 = 46.
        QTest::newRow("300") << 300 << qreal(36);
        QTest::newRow("360") << 360 << qreal(46);
    }

    void cellGeometry()
    {
        QFETCH(int, width);
        QFETCH(qreal, pitch);
        m_strip->resize(width, 56);
        QCOMPARE(m_strip->cellRect(0, 0), QRectF(24, 0, 36, 28));
        QCOMPARE(m_strip->cellRect(1, 1), QRectF(24 + pitch, 28, 36, 28));
        // The seventh cell ends at the right edge of the contents.
        QCOMPARE(m_strip->cellRect(6, 1).right(), qreal(width - 24));
    }

    void weekPaging()
    {
        QSignalSpy pages(m_strip, &CalendarCompactWidget::pageChanged);
        QSignalSpy clicks(m_strip, &CalendarCompactWidget::clicked);
        const QDate monday = m_strip->weekStart();
        const QDate selected = m_strip->selectedDate();

        m_strip->showNextWeek();
        QCOMPARE(m_strip->weekStart(), monday.addDays(7));
        m_strip->showPreviousWeek();
        // The first step back returns to the starting week, the second reaches the week before it.
        m_strip->showPreviousWeek();
        QCOMPARE(m_strip->weekStart(), monday.addDays(-7));
        m_strip->showToday();
        QCOMPARE(m_strip->weekStart(), monday);
        m_strip->showToday(); // the same week still reports
        // One report for each of the five calls: next, previous twice, today twice.
        QCOMPARE(pages.count(), 5);
        QCOMPARE(pages.last().first().toDate(), monday);
        // Paging moves the visible week but leaves the selection where it was and counts as no
        // click.
        QCOMPARE(m_strip->selectedDate(), selected);
        QCOMPARE(clicks.count(), 0);
    }

    void aSundayBelongsToTheWeekBefore()
    {
        const QDate sunday(2024, 3, 10);
        QCOMPARE(sunday.dayOfWeek(), 7);
        m_strip->setWeek(sunday);
        QCOMPARE(m_strip->weekStart(), QDate(2024, 3, 4));
    }

    void selectingMovesTheStrip()
    {
        QSignalSpy pages(m_strip, &CalendarCompactWidget::pageChanged);
        QSignalSpy clicks(m_strip, &CalendarCompactWidget::clicked);
        // 31 December 2023 is a Sunday, so its week starts six days earlier, on the 25th.
        m_strip->setSelectedDate(QDate(2023, 12, 31));
        QCOMPARE(m_strip->selectedDate(), QDate(2023, 12, 31));
        QCOMPARE(m_strip->weekStart(), QDate(2023, 12, 25));
        QCOMPARE(pages.count(), 1);
        QCOMPARE(clicks.count(), 0);

        // An invalid date is ignored: the selection stays and no page change is reported.
        m_strip->setSelectedDate(QDate());
        QCOMPARE(m_strip->selectedDate(), QDate(2023, 12, 31));
        QCOMPARE(pages.count(), 1);
        // setProperty returns true for a declared property that accepts the value. The week start
        // checked next shows that the write also moves the strip.
        QVERIFY(m_strip->setProperty("selectedDate", QDate(2024, 1, 3)));
        QCOMPARE(m_strip->weekStart(), QDate(2024, 1, 1));
    }

    void clickingADay()
    {
        m_strip->setSelectedDate(QDate(2024, 5, 15)); // a Wednesday
        QSignalSpy pages(m_strip, &CalendarCompactWidget::pageChanged);
        QSignalSpy clicks(m_strip, &CalendarCompactWidget::clicked);

        // Column 4 is Friday: the week starts on Monday 13 May, and 13 + 4 = 17. The page signal
        // fires although the week stays the same.
        QTest::mouseClick(m_strip, Qt::LeftButton, {}, m_strip->cellRect(4, 1).center().toPoint());
        QCOMPARE(m_strip->selectedDate(), QDate(2024, 5, 17));
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(clicks.first().first().toDate(), QDate(2024, 5, 17));
        QCOMPARE(pages.count(), 1);

        // The selected day again: both signals again.
        QTest::mouseClick(m_strip, Qt::LeftButton, {}, m_strip->cellRect(4, 1).center().toPoint());
        QCOMPARE(clicks.count(), 2);
        QCOMPARE(pages.count(), 2);

        // Column 1 is another day than the selected one, so a right click that was handled would
        // show up in the click count.
        QTest::mouseClick(m_strip, Qt::RightButton, {}, m_strip->cellRect(1, 1).center().toPoint());
        QCOMPARE(clicks.count(), 2);
    }

    void clicksOutsideTheDayCellsSelectNothing_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::newRow("weekday row") << QPoint(40, 10);
        QTest::newRow("left margin") << QPoint(10, 40);
        QTest::newRow("right margin") << QPoint(350, 40);
        // At width 360 the first cell spans 24 to 60 and the second starts at 70, so x = 64 falls
        // in the gap.
        QTest::newRow("between two cells") << QPoint(24 + 36 + 4, 40); // pitch 46 at width 360
    }

    void clicksOutsideTheDayCellsSelectNothing()
    {
        QFETCH(QPoint, point);
        // The points are chosen for this width. At 300 the pitch equals the cell width, so there
        // would be no gap between cells, and x = 350 would lie outside the strip.
        m_strip->resize(360, 56);
        m_strip->setSelectedDate(QDate(2024, 5, 15));
        QSignalSpy pages(m_strip, &CalendarCompactWidget::pageChanged);
        QSignalSpy clicks(m_strip, &CalendarCompactWidget::clicked);
        QVERIFY(!m_strip->hitTestDateCell(point).isValid());
        QTest::mouseClick(m_strip, Qt::LeftButton, {}, point);
        QCOMPARE(clicks.count(), 0);
        QCOMPARE(pages.count(), 0);
        QCOMPARE(m_strip->selectedDate(), QDate(2024, 5, 15));
    }

    void workDaysDecideTheNumberColour()
    {
        // A week without today or the selection: only the work days tell the colours.
        m_strip->setSelectedDate(QDate(2001, 1, 1));
        // 1 January 2001 is a Monday. Paging on shows 8 to 14 January, while the selection stays
        // behind on the 1st.
        m_strip->showNextWeek();
        const QImage mondayWork = cellImage(*m_strip, 0);
        const QImage saturdayOff = cellImage(*m_strip, 5);

        QSignalSpy pages(m_strip, &CalendarCompactWidget::pageChanged);
        // The new set replaces the old one, so Monday stops being a work day at the same time as
        // Saturday becomes one.
        m_strip->setWorkDays({ Qt::Saturday, Qt::Sunday });
        QCOMPARE(pages.count(), 0);
        const QImage mondayOff = cellImage(*m_strip, 0);
        const QImage saturdayWork = cellImage(*m_strip, 5);
        QVERIFY(mondayOff != mondayWork);
        QVERIFY(saturdayWork != saturdayOff);

        // An empty set is valid and makes both days look like days off, matching the images taken
        // earlier.
        m_strip->setWorkDays({});
        QCOMPARE(cellImage(*m_strip, 0), mondayOff);
        QCOMPARE(cellImage(*m_strip, 5), saturdayOff);
    }

    void hoverShowsABackgroundUntilThePointerLeaves()
    {
        m_strip->setSelectedDate(QDate(2001, 1, 1));
        m_strip->showNextWeek();
        // Taken before the pointer moves, on a week without today or the selection, so a later
        // difference comes from hovering.
        const QImage plain = cellImage(*m_strip, 2);
        QTest::mouseMove(m_strip, m_strip->cellRect(2, 1).center().toPoint());
        // The move may reach the widget through the event loop, so the check is retried until the
        // cell changes or the timeout ends.
        QTRY_VERIFY(cellImage(*m_strip, 2) != plain);
        QEvent leave(QEvent::Leave);
        // sendEvent delivers the leave event before it returns, so the next comparison needs no
        // retry.
        QApplication::sendEvent(m_strip, &leave);
        QCOMPARE(cellImage(*m_strip, 2), plain);
    }

private:
    std::unique_ptr<QWidget> m_window;
    // Owned by m_window as its parent.
    CalendarCompactWidget* m_strip = nullptr;
};

QTEST_MAIN(CalendarCompactWidgetTest)
#include "tst_calendarcompactwidget.moc"
