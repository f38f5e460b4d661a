/*
 * Checks how AvailableTimeSlotMenu finds free meeting times, with fixed days in March 2030 and no
 * server. The static functions calculateTimeSlots() and scheduleDays() are driven from data
 * tables, and their results are flattened to one string so that a failed row prints the whole
 * difference. The last test builds the menu itself with a null first argument and reads the page
 * and message it settles on. The tests share no state, so their order does not matter.
 */
#include "Forms/CalendarWidget/EventComposer/AvailableTimeSlotMenu.h"

#include <QTest>

namespace {

using Block = QPair<QDateTime, QDateTime>;

// 4 March 2030 is a real Monday. The "04" and "05" in the expected strings and the weekday numbers
// in the day walk depend on it.
const QDate monday(2030, 3, 4);

// Local time matches the system time zone handed to calculateTimeSlots(). With another time spec
// the busy blocks would shift against the working hours.
QDateTime at(const QDate& day, int hour, int minute = 0)
{
    return QDateTime(day, QTime(hour, minute), Qt::LocalTime);
}

/// "dd: hh:mm hh:mm, dd: ..." for the days that have found.
QString flat(const QList<AvailableTimeSlotMenu::DayTimeSlot>& found)
{
    QStringList days;
    for (const auto& slot : found) {
        QStringList times;
        for (const QTime& time : slot.times) {
            times << time.toString(QStringLiteral("hh:mm"));
        }
        // A day with no times would still print as "04: ", so an expected empty string proves that
        // the day is absent from the list, not merely empty.
        days << slot.day.toString(QStringLiteral("dd")) + QStringLiteral(": ") + times.join(QLatin1Char(' '));
    }
    return days.join(QStringLiteral(", "));
}

} // namespace

// Lets the test table carry the busy list as a column. The macro has to stand outside any
// namespace.
Q_DECLARE_METATYPE(QList<Block>)

class TestFreeTimeSlots : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Working hours 09:00-13:00 on Monday and Tuesday; the event starts Monday at 09:00.
    void slotsForBusyPatterns_data()
    {
        QTest::addColumn<QList<Block>>("busy");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("expected");
        const QDate tuesday = monday.addDays(1);
        // The length is in seconds. One-hour steps through 09:00-13:00 give four starts, and 12:00
        // is the last because it ends exactly at 13:00.
        QTest::newRow("nobody busy") << QList<Block>() << 3600
                                     << "04: 09:00 10:00 11:00 12:00, 05: 09:00 10:00 11:00 12:00";
        QTest::newRow("everybody busy both days") << QList<Block> { { at(monday, 0), at(tuesday, 23) } } << 3600 << "";
        QTest::newRow("one hour busy, one-hour found") << QList<Block> { { at(monday, 10), at(monday, 11) } } << 3600
                                                       << "04: 09:00 11:00 12:00, 05: 09:00 10:00 11:00 12:00";
        // Starts follow each other by the event's length, so 1800 seconds doubles the choices and
        // the busy hour takes away both 10:00 and 10:30.
        QTest::newRow("one hour busy, half-hour found")
            << QList<Block> { { at(monday, 10), at(monday, 11) } } << 1800
            << "04: 09:00 09:30 11:00 11:30 12:00 12:30, 05: 09:00 09:30 10:00 10:30 11:00 11:30 12:00 12:30";
        QTest::newRow("a block touching a slot's ends leaves it") << QList<Block> { { at(monday, 8), at(monday, 9) },
            { at(monday, 13), at(monday, 14) } } << 3600 << "04: 09:00 10:00 11:00 12:00, 05: 09:00 10:00 11:00 12:00";
        // 10:30 lies strictly between 10:00 and 11:00, so that slot goes although the block has no
        // duration.
        QTest::newRow("a zero-length block inside a slot removes it")
            << QList<Block> { { at(tuesday, 10, 30), at(tuesday, 10, 30) } } << 3600
            << "04: 09:00 10:00 11:00 12:00, 05: 09:00 11:00 12:00";
        // The block ends on Tuesday at 10:00, which costs the 09:00 slot but leaves the one
        // starting at 10:00.
        QTest::newRow("busy across the night") << QList<Block> { { at(monday, 12), at(tuesday, 10) } } << 3600
                                               << "04: 09:00 10:00 11:00, 05: 10:00 11:00 12:00";
        // Five hours do not fit into the four-hour window, even with nobody busy.
        QTest::newRow("a window shorter than the event gives no day") << QList<Block>() << 5 * 3600 << "";
    }
    void slotsForBusyPatterns()
    {
        QFETCH(QList<Block>, busy);
        QFETCH(int, length);
        QFETCH(QString, expected);
        const auto found = AvailableTimeSlotMenu::calculateTimeSlots({ monday, monday.addDays(1) }, busy, monday,
            QTime(9, 0), QTime(9, 0), QTime(13, 0), length, QTimeZone::systemTimeZone());
        QCOMPARE(flat(found), expected);
    }

    void theEventsOwnDayStartsAtTheEventsTime()
    {
        // From 10:15 the starts are 10:15 and 11:15. The next, 12:15, would end at 13:15, past the
        // window. Tuesday is not the event's day and starts at 09:00.
        const auto found = AvailableTimeSlotMenu::calculateTimeSlots({ monday, monday.addDays(1) }, {}, monday,
            QTime(10, 15), QTime(9, 0), QTime(13, 0), 3600, QTimeZone::systemTimeZone());
        QCOMPARE(flat(found), QStringLiteral("04: 10:15 11:15, 05: 09:00 10:00 11:00 12:00"));
    }

    // The walk to the next three days ends also when no week day can ever match: an empty
    // list or values outside Sunday 0 to Saturday 6 give the event's own day alone.
    void theDayWalkEndsWhateverTheWorkingDays_data()
    {
        QTest::addColumn<QVector<qint32>>("workDays");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("eventDay");
        QTest::addColumn<QString>("expected");
        // 3 March 2030 is a Sunday. The event's own day is kept although it is no working day, and
        // two working days follow to make three.
        QTest::newRow("Monday to Friday from a Sunday event")
            << QVector<qint32> { 1, 2, 3, 4, 5 } << QDate(2030, 3, 3) << QDate(2030, 3, 3) << "03 04 05";
        QTest::newRow("Wednesdays only") << QVector<qint32> { 3 } << monday << monday << "04 06 13";
        QTest::newRow("no working day") << QVector<qint32>() << monday << monday << "04";
        // Sunday is 0 here, so 7 does not stand for it as it would in QDate::dayOfWeek().
        QTest::newRow("week days out of range") << QVector<qint32> { 7, -1, 99 } << monday << monday << "04";
        // The walk starts a day after the event's day, so not even that day is there to be listed.
        QTest::newRow("a later batch without working days") << QVector<qint32>() << monday.addDays(1) << monday << "";
    }
    void theDayWalkEndsWhateverTheWorkingDays()
    {
        QFETCH(QVector<qint32>, workDays);
        QFETCH(QDate, first);
        QFETCH(QDate, eventDay);
        QFETCH(QString, expected);
        QStringList days;
        for (const QDate& day : AvailableTimeSlotMenu::scheduleDays(first, eventDay, workDays)) {
            days << day.toString(QStringLiteral("dd"));
        }
        QCOMPARE(days.join(QLatin1Char(' ')), expected);
    }

    void withoutAnAccountNothingIsRequested()
    {
        // No calendar settings: no working days, so the menu says so and asks nobody.
        AvailableTimeSlotMenu menu(nullptr, { QStringLiteral("alice@example.test") }, at(monday, 9), at(monday, 10));
        QCOMPARE(menu.currentPage(), 1);
        QCOMPARE(menu.messageText(), QStringLiteral("Unable to fetch schedule information: Work days are not set!"));
        QVERIFY(menu.requestedDays().isEmpty());
    }
};

QTEST_MAIN(TestFreeTimeSlots)
#include "tst_freetimeslots.moc"
