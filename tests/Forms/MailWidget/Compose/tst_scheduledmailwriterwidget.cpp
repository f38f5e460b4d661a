// The scheduled-delivery picker: the range from the next whole minute to the server's
// longest delay, the limits of its fields, what it emits, and the texts with which it
// refuses a moment.

#include "Forms/MailWidget/ScheduledMailWidgets/ScheduledMailWriterWidget.h"
#include "Mail/MailManager.h"

#include <LibUi/Checkbox.h>
#include <QtTest/QtTest>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTimeEdit>

#include <memory>

// Drives the delivery picker through its fields and its box, and compares what it offers,
// schedules, emits and refuses. init makes a new MailManager before each test; makePicker then
// gives it a delay and builds the picker on it. The field accessors dereference m_picker, so a
// test calls makePicker before it uses them. startAt pins the start of the range to 10:15:42 on 2
// March 2026, which is why 10:16 recurs as the first minute in the expected values.
class ScheduledMailWriterWidgetTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<MailManager> m_manager;
    // Holds a raw pointer to m_manager's object, so it is declared after it and destroyed before
    // it.
    std::unique_ptr<ScheduledMailWriterWidget> m_picker;

    /// A picker whose range starts from 10:15:42 on 2 March 2026 in its zone.
    void makePicker(qint64 delay)
    {
        // The delay is set before the picker is built, so the constructor and startAt both find it
        // on the manager.
        m_manager->setMaxPostponeDelay(delay);
        m_picker = std::make_unique<ScheduledMailWriterWidget>(m_manager.get());
        // at() asks m_picker for its zone, so this has to come after the assignment above.
        m_picker->startAt(at(QDate(2026, 3, 2), QTime(10, 15, 42)));
    }
    QDateTime at(const QDate& date, const QTime& time) const
    {
        // Moments are built in the picker's own zone, so that comparisons with earliest() and
        // latest() hold where that zone is not the system's. The system zone stands in while there
        // is no picker.
        return QDateTime(date, time, m_picker ? m_picker->timeZone() : QTimeZone::systemTimeZone());
    }
    QDateEdit* dateEdit() const { return m_picker->findChild<QDateEdit*>(QStringLiteral("dateEdit")); }
    QTimeEdit* timeEdit() const { return m_picker->findChild<QTimeEdit*>(QStringLiteral("timeEdit")); }
    LibUi::Checkbox* checkBox() const
    {
        return m_picker->findChild<LibUi::Checkbox*>(QStringLiteral("cbScheduleSent"));
    }
    QLabel* refusedLabel() const { return m_picker->findChild<QLabel*>(QStringLiteral("labelRefused")); }

private Q_SLOTS:
    void init() { m_manager = std::make_unique<MailManager>(nullptr); }
    void cleanup()
    {
        // The picker goes first because it was built on the manager's raw pointer.
        m_picker.reset();
        m_manager.reset();
    }

    void roundsUpToTheNextMinute_data()
    {
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QDateTime>("expected");
        const QDate day(2026, 3, 2);
        // Any part of a minute counts as a started one: 42 seconds or a single millisecond past
        // 10:15 both give 10:16, while exactly 10:15 is left alone.
        QTest::newRow("inside a minute") << QTime(10, 15, 42) << QDateTime(day, QTime(10, 16));
        QTest::newRow("one millisecond in") << QTime(10, 15, 0, 1) << QDateTime(day, QTime(10, 16));
        QTest::newRow("a whole minute stays") << QTime(10, 15) << QDateTime(day, QTime(10, 15));
        // Rounding has to carry into the date: 23:59:30 on 2 March becomes 00:00 on 3 March.
        QTest::newRow("the last minute of the day") << QTime(23, 59, 30) << QDateTime(day.addDays(1), QTime(0, 0));
    }
    void roundsUpToTheNextMinute()
    {
        QFETCH(QTime, time);
        QFETCH(QDateTime, expected);
        makePicker(3600);
        const QDateTime rounded = m_picker->roundUpToMinutes(QDateTime(QDate(2026, 3, 2), time));
        QCOMPARE(rounded, expected);

        // The expected warning is announced before the call that logs it; the test also fails if
        // the warning does not come. An invalid moment is handed back invalid, not replaced by a
        // valid one.
        QTest::ignoreMessage(QtWarningMsg, "Round up to minutes failed! Return original ' QDateTime '!");
        QVERIFY(!m_picker->roundUpToMinutes(QDateTime()).isValid());
    }

    void rangeRunsFromTheNextMinuteToTheServersLimit()
    {
        // 86400 seconds are one day. The start 10:15:42 is rounded up to 10:16 first and the delay
        // is added to that, so the range ends at 10:16 on 3 March.
        makePicker(86400);
        const QDate today(2026, 3, 2);
        QCOMPARE(m_picker->earliest(), at(today, QTime(10, 16)));
        QCOMPARE(m_picker->latest(), at(today.addDays(1), QTime(10, 16)));
        QCOMPARE(dateEdit()->date(), today);
        QCOMPARE(timeEdit()->time(), QTime(10, 16));
        QCOMPARE(dateEdit()->minimumDate(), today);
        QCOMPARE(dateEdit()->maximumDate(), today.addDays(1));

        // On the first day the time cannot go below the earliest minute...
        QCOMPARE(timeEdit()->minimumTime(), QTime(10, 16));
        // The last representable millisecond of the day, which means no upper limit on the first
        // day.
        QCOMPARE(timeEdit()->maximumTime(), QTime(23, 59, 59, 999));
        // ...on the last not above the latest, and on neither limit in between.
        dateEdit()->setDate(today.addDays(1));
        // Changing the date moves the limits of the time field: the lower one falls to midnight
        // and the upper one becomes the latest minute.
        QCOMPARE(timeEdit()->minimumTime(), QTime(0, 0));
        QCOMPARE(timeEdit()->maximumTime(), QTime(10, 16));

        // Both ends belong to the range; one minute outside either end does not.
        QVERIFY(m_picker->inRange(at(today, QTime(10, 16))));
        QVERIFY(m_picker->inRange(at(today.addDays(1), QTime(10, 16))));
        QVERIFY(!m_picker->inRange(at(today, QTime(10, 15))));
        QVERIFY(!m_picker->inRange(at(today.addDays(1), QTime(10, 17))));
    }

    void aDelayThatIsNotWholeMinutesNeverGoesBeyondIt()
    {
        makePicker(90); // 10:16 + 1.5 minutes
        // The exact end would be 10:17:30. It is cut down to 10:17, since rounding up to 10:18
        // would pass the server's limit.
        QCOMPARE(m_picker->latest(), at(QDate(2026, 3, 2), QTime(10, 17)));
        QCOMPARE(timeEdit()->minimumTime(), QTime(10, 16));
        QCOMPARE(timeEdit()->maximumTime(), QTime(10, 17));
    }

    void withoutADelayEverythingIsOff_data()
    {
        QTest::addColumn<qint64>("delay");
        // A negative delay and a zero delay are treated alike: the controls are disabled and there
        // is no latest moment.
        QTest::newRow("none announced") << qint64(-1);
        QTest::newRow("zero") << qint64(0);
    }
    void withoutADelayEverythingIsOff()
    {
        QFETCH(qint64, delay);
        makePicker(delay);
        QVERIFY(!checkBox()->isEnabled());
        QVERIFY(!dateEdit()->isEnabled());
        QVERIFY(!timeEdit()->isEnabled());
        QVERIFY(!m_picker->latest().isValid());
        // Without a valid end nothing is in range, not even the earliest minute itself.
        QVERIFY(!m_picker->inRange(m_picker->earliest()));
    }

    void changingAFieldTicksTheBoxAndSchedules()
    {
        makePicker(86400);
        // The spies are made after makePicker, so whatever startAt emits is not counted.
        QSignalSpy toggled(m_picker.get(), &ScheduledMailWriterWidget::scheduleSentToggled);
        QSignalSpy changed(m_picker.get(), &ScheduledMailWriterWidget::scheduledDateTimeChanged);
        QVERIFY(!m_picker->scheduledDateTime().isValid());

        timeEdit()->setTime(QTime(18, 30));
        // One edit of the time ticks the box and reports the moment, with one signal for each.
        QCOMPARE(toggled.count(), 1);
        QCOMPARE(toggled.first().first().toBool(), true);
        QCOMPARE(changed.count(), 1);
        const QDateTime evening = at(QDate(2026, 3, 2), QTime(18, 30));
        QCOMPARE(changed.first().first().toDateTime(), evening);
        QCOMPARE(m_picker->scheduledDateTime(), evening);
        QVERIFY(refusedLabel()->isHidden());

        // The next day's date keeps the time, still in range.
        dateEdit()->setDate(QDate(2026, 3, 3));
        QCOMPARE(toggled.count(), 1);
        // 18:30 lies above the last day's limit of 10:16, so the time field is pulled down to it
        // and the scheduled moment becomes 10:16 on 3 March. The box was already ticked, so its
        // signal does not come again.
        QCOMPARE(m_picker->scheduledDateTime(), at(QDate(2026, 3, 3), QTime(10, 16)));

        // Unticking sends at once.
        checkBox()->setChecked(false);
        QCOMPARE(toggled.count(), 2);
        // An invalid moment stands for "not scheduled".
        QVERIFY(!m_picker->scheduledDateTime().isValid());
    }

    void tickingAloneSchedulesTheFirstMinuteAndSettingIsSilent()
    {
        makePicker(3600);
        QSignalSpy toggled(m_picker.get(), &ScheduledMailWriterWidget::scheduleSentToggled);
        m_picker->setScheduleSentToggled(true);
        // Setting the state by code emits nothing, whereas changing the box itself does, as the
        // two signals counted below show.
        QCOMPARE(toggled.count(), 0);
        QVERIFY(m_picker->isScheduleSentToggled());
        // The fields were not touched, so they still hold the first minute of the range.
        QCOMPARE(m_picker->scheduledDateTime(), at(QDate(2026, 3, 2), QTime(10, 16)));

        checkBox()->setChecked(false);
        checkBox()->setChecked(true);
        QCOMPARE(toggled.count(), 2);
    }

    void refusalTexts_data()
    {
        QTest::addColumn<qint64>("delay");
        QTest::addColumn<QTime>("moment");
        QTest::addColumn<QTime>("now");
        QTest::addColumn<QString>("text");
        // The range is 10:16 to 12:16 on 2 March 2026.
        QTest::newRow("in range") << qint64(7200) << QTime(11, 0) << QTime(10, 20) << QString();
        QTest::newRow("the last minute") << qint64(7200) << QTime(12, 16) << QTime(10, 20) << QString();
        // The moment is compared with the clock to the second: at 10:16:01 the minute 10:16 has
        // already passed.
        QTest::newRow("passed while writing")
            << qint64(7200) << QTime(10, 16) << QTime(10, 16, 1)
            << "The time 02/03/2026 10:16 has already passed. Choose a later time or send the message now.";
        // 12:17 is one minute past the end, as 10:16 plus 7200 seconds is 12:16. The text names
        // that end.
        QTest::newRow("beyond the server's limit")
            << qint64(7200) << QTime(12, 17) << QTime(10, 20)
            << "The server can delay delivery until 02/03/2026 12:16 at the latest. Choose an earlier time.";
        QTest::newRow("no delay offered")
            << qint64(-1) << QTime(11, 0) << QTime(10, 20) << "The server does not offer delayed delivery.";
    }
    void refusalTexts()
    {
        QFETCH(qint64, delay);
        QFETCH(QTime, moment);
        QFETCH(QTime, now);
        QFETCH(QString, text);
        makePicker(delay);
        const QDate day(2026, 3, 2);
        // This overload is given both the moment and the current time, so the result does not
        // depend on the real clock.
        QCOMPARE(m_picker->refusalText(at(day, moment), at(day, now)), text);
    }

    void theComposersCheckAtSendRefusesAPastMoment()
    {
        makePicker(7200);
        // Not scheduled: nothing to refuse.
        QCOMPARE(m_picker->refusalText(), QString());
        // The range started in 2026; sending now finds its first minute long past.
        m_picker->setScheduleSentToggled(true);
        // Without arguments the check takes the scheduled moment and the real clock. Ticking the
        // box alone has scheduled 10:16, the first minute.
        QVERIFY(m_picker->refusalText().startsWith(QStringLiteral("The time 02/03/2026 10:16 has already passed.")));
        // A range that starts now is accepted.
        m_picker->startAt(QDateTime::currentDateTime());
        m_picker->setScheduleSentToggled(true);
        QCOMPARE(m_picker->refusalText(), QString());
    }

    void aMomentOutsideTheRangeIsShownAsRefusedAndNotTaken()
    {
        makePicker(600); // 10:16 to 10:26, one day
        QSignalSpy changed(m_picker.get(), &ScheduledMailWriterWidget::scheduledDateTimeChanged);
        timeEdit()->setTime(QTime(10, 20));
        QCOMPARE(changed.count(), 1);
        // The field corrects what lies outside its limits; the range check stands behind it.
        timeEdit()->setMaximumTime(QTime(23, 0));
        // With the field's maximum raised to 23:00, 11:00 is no longer corrected to 10:26 and
        // reaches the picker's own range check.
        timeEdit()->setTime(QTime(11, 0));
        QCOMPARE(changed.count(), 1);
        // A refused moment is not emitted and does not replace the last accepted one, 10:20.
        QCOMPARE(m_picker->scheduledDateTime(), at(QDate(2026, 3, 2), QTime(10, 20)));
        QVERIFY(!refusedLabel()->isHidden());
        QCOMPARE(refusedLabel()->text(),
            QStringLiteral(
                "The server can delay delivery until 02/03/2026 10:26 at the latest. Choose an earlier time."));
        timeEdit()->setTime(QTime(10, 25));
        // The next moment in range takes the refusal away again and is scheduled.
        QVERIFY(refusedLabel()->isHidden());
        QCOMPARE(m_picker->scheduledDateTime(), at(QDate(2026, 3, 2), QTime(10, 25)));
    }
};

QTEST_MAIN(ScheduledMailWriterWidgetTest)
#include "tst_scheduledmailwriterwidget.moc"
