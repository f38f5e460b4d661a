#include "CalendarWidget/EventComposer/AvailableTimeSlotMenu.h"

#include <QTest>

namespace {

using Block = QPair<QDateTime, QDateTime>;

const QDate monday(2030, 3, 4);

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
        days << slot.day.toString(QStringLiteral("dd")) + QStringLiteral(": ") + times.join(QLatin1Char(' '));
    }
    return days.join(QStringLiteral(", "));
}

} // namespace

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
        QTest::newRow("nobody busy") << QList<Block>() << 3600 << "04: 09:00 10:00 11:00 12:00, 05: 09:00 10:00 11:00 12:00";
        QTest::newRow("everybody busy both days")
            << QList<Block> { { at(monday, 0), at(tuesday, 23) } } << 3600 << "";
        QTest::newRow("one hour busy, one-hour found")
            << QList<Block> { { at(monday, 10), at(monday, 11) } } << 3600
            << "04: 09:00 11:00 12:00, 05: 09:00 10:00 11:00 12:00";
        QTest::newRow("one hour busy, half-hour found")
            << QList<Block> { { at(monday, 10), at(monday, 11) } } << 1800
            << "04: 09:00 09:30 11:00 11:30 12:00 12:30, 05: 09:00 09:30 10:00 10:30 11:00 11:30 12:00 12:30";
        QTest::newRow("a block touching a slot's ends leaves it")
            << QList<Block> { { at(monday, 8), at(monday, 9) }, { at(monday, 13), at(monday, 14) } } << 3600
            << "04: 09:00 10:00 11:00 12:00, 05: 09:00 10:00 11:00 12:00";
        QTest::newRow("a zero-length block inside a slot removes it")
            << QList<Block> { { at(tuesday, 10, 30), at(tuesday, 10, 30) } } << 3600
            << "04: 09:00 10:00 11:00 12:00, 05: 09:00 11:00 12:00";
        QTest::newRow("busy across the night")
            << QList<Block> { { at(monday, 12), at(tuesday, 10) } } << 3600
            << "04: 09:00 10:00 11:00, 05: 10:00 11:00 12:00";
        QTest::newRow("a window shorter than the event gives no day") << QList<Block>() << 5 * 3600 << "";
    }
    void slotsForBusyPatterns()
    {
        QFETCH(QList<Block>, busy);
        QFETCH(int, length);
        QFETCH(QString, expected);
        const auto found = AvailableTimeSlotMenu::calculateTimeSlots(
            { monday, monday.addDays(1) }, busy, monday, QTime(9, 0), QTime(9, 0), QTime(13, 0), length);
        QCOMPARE(flat(found), expected);
    }

    void theEventsOwnDayStartsAtTheEventsTime()
    {
        const auto found = AvailableTimeSlotMenu::calculateTimeSlots(
            { monday, monday.addDays(1) }, {}, monday, QTime(10, 15), QTime(9, 0), QTime(13, 0), 3600);
        QCOMPARE(flat(found), QStringLiteral("04: 10:15 11:15, 05: 09:00 10:00 11:00 12:00"));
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
