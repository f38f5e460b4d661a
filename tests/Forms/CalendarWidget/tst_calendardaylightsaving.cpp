// The calendar views across daylight-saving changes. The application's zone is Berlin
// (summer time from 31 March 2024, 02:00, back on 27 October, 03:00); the system's zone is
// New York, which changes on other days (10 March 2024, 02:00 skipped). Events across the
// changes and across midnight show on their days with their wall-clock times, and the
// times a drag or a resize hands back reach the page as the moments the pointer chose, in
// the zone of the event's start (not the system's).

#include "../../Support/WindowWaits.h"
#include "CalendarPageTestSupport.h"

#include "Calendar/CalendarEventItem.h"
#include "Calendar/CalendarsManager.h"
#include "Calendar/Database/CalendarEventDbProvider.h"
#include "Calendar/Models/CalendarAggregateModel.h"
#include "Calendar/Models/EventModel.h"
#include "Forms/CalendarWidget/CalendarWidget.h"
#include "Settings/ApplicationSettings.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

using namespace CalendarPageTest;

namespace {

QString fixture()
{
    const QString events = QStringList {
        // 01:00 (winter time) to 04:00 (summer time) in Berlin: two hours over three hour rows.
        vevent(QStringLiteral("spring@example.test"), QStringLiteral("Spring"),
            QStringLiteral("<dtstart>20240331T000000Z</dtstart><dtend>20240331T020000Z</dtend>")),
        // 23:00 on the 30th to 03:30 (summer time) on the 31st.
        vevent(QStringLiteral("eve@example.test"), QStringLiteral("Eve"),
            QStringLiteral("<dtstart>20240330T220000Z</dtstart><dtend>20240331T013000Z</dtend>")),
        // 02:30 to 03:30 in Berlin on 10 March, written in Tokyo's zone: 02:30 does not exist
        // in New York that day.
        vevent(QStringLiteral("gap@example.test"), QStringLiteral("Gap"),
            QStringLiteral("<dtstart tzid=\\\"Asia/Tokyo\\\">20240310T103000</dtstart>"
                           "<dtend tzid=\\\"Asia/Tokyo\\\">20240310T113000</dtend>")),
        // 01:00 to 04:00 in Berlin on 10 March, across New York's change (three hours there too).
        vevent(QStringLiteral("across@example.test"), QStringLiteral("Across"),
            QStringLiteral("<dtstart>20240310T000000Z</dtstart><dtend>20240310T030000Z</dtend>")),
        // A weekly 09:00 call kept in New York's zone: 14:00 in Berlin while only New York is on
        // summer time (from 10 March), 15:00 before and once Berlin is too (from 31 March).
        vevent(QStringLiteral("call@example.test"), QStringLiteral("Call"),
            QStringLiteral("<dtstart tzid=\\\"America/New_York\\\">20240305T090000</dtstart>"
                           "<dtend tzid=\\\"America/New_York\\\">20240305T100000</dtend>"
                           "<xrule freq=\\\"WEEKLY\\\"><BYDAY>TU</BYDAY></xrule>")),
        // 02:30 (summer time) to 03:30 (winter time) on 27 October: two hours in one hour row.
        vevent(QStringLiteral("fall@example.test"), QStringLiteral("Fall"),
            QStringLiteral("<dtstart>20241027T003000Z</dtstart><dtend>20241027T023000Z</dtend>")),
    }.join(QStringLiteral("\", \""));
    return QStringLiteral(R"({ "server": { "domain": "example.test" },
        "accounts": [ { "login": "alice", "password": "alice-password", "realName": "Alice Example",
            "mailboxes": [ { "name": "INBOX" },
                { "name": "Calendar", "class": "IPF.Appointment", "events": [ "%1" ] } ] } ] })")
        .arg(events);
}

/// The time-grid blocks of a day by summary.
QMap<QString, QQuickItem*> blocksOf(CalendarWidget& page, const QDate& day)
{
    QMap<QString, QQuickItem*> found;
    for (QQuickItem* item : itemsNamed(
             qmlItem(page, QStringLiteral("period_") + day.toString(Qt::ISODate)), QStringLiteral("eventBlock"))) {
        found.insert(item->property("summary").toString(), item);
    }
    return found;
}

QString timeOf(QQuickItem* block)
{
    const auto texts = itemsNamed(block, QStringLiteral("blockTime"));
    return texts.isEmpty() ? QString() : texts.first()->property("text").toString();
}

} // namespace

class TestCalendarDaylightSaving : public QObject
{
    Q_OBJECT

    XimssTest::XimssTestServer m_server;
    QTemporaryDir m_dir;
    Kestrune::Environment::XIMSSAgent* m_agent = nullptr;

    CalendarsManager* manager() const { return m_agent->getPlugin<CalendarsManager>(); }

    /// A shown page of alice's calendar on @p day in @p view, once it has events.
    void openPage(CalendarWidget& page, const QDate& day, CalendarWidget::CalendarView view)
    {
        page.resize(1400, 900);
        page.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&page));
        // The model holds the months around the chosen day.
        page.setCurrentDate(day);
        page.setCurrentView(view);
        QTRY_VERIFY_WITH_TIMEOUT(page.aggregateModel()->sourceModel()->count() > 0, 10000);
    }

    /// Presses @p area's centre (a block: 20 pixels below its top, past its 10-pixel edge) and
    /// drags it @p pixels down in steps.
    static void drag(CalendarWidget& page, QQuickItem* area, int pixels)
    {
        QWidget* view = page.quickWidget();
        const QPoint at = area->mapToScene(QPointF(area->width() / 2, std::min(area->height() / 2, 20.0))).toPoint();
        sendMouse(view, QEvent::MouseButtonPress, at, Qt::LeftButton);
        for (int step = 1; step <= 12; ++step) {
            sendMouse(view, QEvent::MouseMove, at + QPoint(0, step * pixels / 12), Qt::LeftButton);
        }
        sendMouse(view, QEvent::MouseButtonRelease, at + QPoint(0, pixels), Qt::NoButton);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_server.loadFixtureJson(fixture().toUtf8()));
        QVERIFY(m_server.listen());
        QVERIFY(signIn(m_server, m_dir.filePath(QStringLiteral("accounts"))));
        ApplicationSettings::instance()->setValue(QStringLiteral("TimeZone"), QByteArray("Europe/Berlin"));
        m_agent = AgentManager::instance()->getCurrentAgent();
        QVERIFY(m_agent);
        QVERIFY(manager());
    }

    void theGridPlacesEventsByTheirWallClock_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<int>("beginMinute");
        QTest::addColumn<int>("endMinute");
        QTest::addColumn<QString>("time");
        QTest::newRow("across Berlin's change forward")
            << QDate(2024, 3, 31) << "Spring" << 60 << 240 << QStringLiteral("01:00–04:00");
        QTest::newRow("in the hour New York skips")
            << QDate(2024, 3, 10) << "Gap" << 150 << 210 << QStringLiteral("02:30–03:30");
        QTest::newRow("across New York's change")
            << QDate(2024, 3, 10) << "Across" << 60 << 240 << QStringLiteral("01:00–04:00");
        QTest::newRow("across Berlin's change back")
            << QDate(2024, 10, 27) << "Fall" << 150 << 210 << QStringLiteral("02:30–03:30");
        QTest::newRow("a New York series before either change")
            << QDate(2024, 3, 5) << "Call" << 900 << 960 << QStringLiteral("15:00–16:00");
        QTest::newRow("a New York series while only New York is on summer time")
            << QDate(2024, 3, 26) << "Call" << 840 << 900 << QStringLiteral("14:00–15:00");
        QTest::newRow("a New York series once both are on summer time")
            << QDate(2024, 4, 2) << "Call" << 900 << 960 << QStringLiteral("15:00–16:00");
    }
    void theGridPlacesEventsByTheirWallClock()
    {
        QFETCH(QDate, day);
        QFETCH(QString, summary);
        QFETCH(int, beginMinute);
        QFETCH(int, endMinute);
        QFETCH(QString, time);
        CalendarWidget page;
        openPage(page, day, CalendarWidget::Day);
        QTRY_VERIFY_WITH_TIMEOUT(blocksOf(page, day).contains(summary), 10000);
        QQuickItem* block = blocksOf(page, day).value(summary);
        // 72 px an hour: the block runs from its start's hour line to its end's.
        QCOMPARE(block->y(), beginMinute * 1.2);
        QCOMPARE(block->height(), (endMinute - beginMinute) * 1.2 - 2);
        QCOMPARE(timeOf(block), time);
    }

    void theViewsShowEachEventOnItsDays()
    {
        CalendarWidget page;
        openPage(page, QDate(2024, 3, 31), CalendarWidget::Month);
        // The evening past midnight into the change is a bar on both days; the change's
        // own event is a timed line on the 31st at its wall-clock start.
        QTRY_COMPARE_WITH_TIMEOUT(labelsUnder(qmlItem(page, QStringLiteral("monthCell_2024-03-31"))),
            (QStringList { QStringLiteral("Eve"), QStringLiteral("01:00  Spring") }), 10000);
        QCOMPARE(labelsUnder(qmlItem(page, QStringLiteral("monthCell_2024-03-30"))), QStringList { "Eve" });
        QVERIFY(labelsUnder(qmlItem(page, QStringLiteral("monthCell_2024-04-01"))).isEmpty());

        page.setCurrentView(CalendarWidget::Week);
        QTRY_VERIFY(qmlItem(page, QStringLiteral("allDay_2024-03-31")));
        QCOMPARE(labelsUnder(qmlItem(page, QStringLiteral("allDay_2024-03-30"))), QStringList { "Eve" });
        QCOMPARE(labelsUnder(qmlItem(page, QStringLiteral("allDay_2024-03-31"))), QStringList { "Eve" });
        QTRY_COMPARE(blocksOf(page, QDate(2024, 3, 31)).keys(), QStringList { "Spring" });
        QVERIFY(blocksOf(page, QDate(2024, 3, 30)).isEmpty());

        // The list names each event's first day and its wall-clock times; one over two days
        // gives its days.
        page.setCurrentDate(QDate(2024, 3, 10));
        page.setCurrentView(CalendarWidget::List);
        const auto lines = [&page] {
            QStringList texts;
            for (QQuickItem* line : itemsNamed(page.quickWidget()->rootObject(), QStringLiteral("agendaLine"))) {
                texts << line->property("lineText").toString();
            }
            return texts;
        };
        const QStringList expected { QStringLiteral("2024-03-10 01:00 – 04:00 Across"),
            QStringLiteral("2024-03-10 02:30 – 03:30 Gap"), QStringLiteral("2024-03-30 2 days Eve"),
            QStringLiteral("2024-03-31 01:00 – 04:00 Spring") };
        QTRY_VERIFY_WITH_TIMEOUT(lines().size() >= expected.size(), 10000);
        for (const QString& line : expected) {
            QVERIFY2(lines().contains(line), qPrintable(lines().join(QLatin1Char('\n'))));
        }
    }

    void aMonthDragMovesByDaysAtTheSameWallClock()
    {
        CalendarWidget page;
        openPage(page, QDate(2024, 10, 27), CalendarWidget::Month);
        // The night of the change back, 02:30 summer time to 03:30 winter time (two hours).
        QQuickItem* shape = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                for (QQuickItem* label :
                    itemsNamed(qmlItem(page, QStringLiteral("monthCell_2024-10-27")), QStringLiteral("eventLabel"))) {
                    if (label->property("text").toString() == QLatin1String("02:30  Fall")) {
                        shape = label->parentItem();
                    }
                }
                return shape != nullptr;
            }(),
            10000);
        QQuickItem* target = qmlItem(page, QStringLiteral("monthCell_2024-10-28"));
        QVERIFY(target);
        QSignalSpy changes(page.aggregateModel(), &CalendarAggregateModel::eventDateChange);
        QWidget* view = page.quickWidget();
        const QPoint from = shape->mapToScene(QPointF(20, shape->height() / 2)).toPoint();
        const QPoint to = target->mapToScene(QPointF(40, target->height() / 2)).toPoint();
        sendMouse(view, QEvent::MouseButtonPress, from, Qt::LeftButton);
        for (int step = 1; step <= 12; ++step) {
            sendMouse(view, QEvent::MouseMove, from + (to - from) * step / 12, Qt::LeftButton);
        }
        sendMouse(view, QEvent::MouseButtonRelease, to, Qt::NoButton);
        // A day later at 02:30 (winter time now), still two hours long.
        QTRY_COMPARE_WITH_TIMEOUT(changes.size(), 1, 10000);
        QCOMPARE(
            CalendarTestSupport::utcText(changes.at(0).at(2).toDateTime()), QStringLiteral("2024-10-28T01:30:00Z"));
        QCOMPARE(
            CalendarTestSupport::utcText(changes.at(0).at(3).toDateTime()), QStringLiteral("2024-10-28T03:30:00Z"));
        CalendarEventDbProvider events(manager()->getDbEngine());
        QTRY_COMPARE_WITH_TIMEOUT(
            CalendarTestSupport::utcText(events.eventBy(QStringLiteral("fall@example.test"))->dateStart()),
            QStringLiteral("2024-10-28T01:30:00Z"), 10000);
        QTRY_VERIFY(labelsUnder(qmlItem(page, QStringLiteral("monthCell_2024-10-28"))).contains("02:30  Fall"));
    }

    void aDragAndAResizeKeepMomentsAndTheEventsZone()
    {
        CalendarWidget page;
        openPage(page, QDate(2024, 3, 10), CalendarWidget::Day);
        const QDate day(2024, 3, 10);
        QTRY_VERIFY_WITH_TIMEOUT(blocksOf(page, day).size() == 2, 10000);
        // Side by side: they overlap.
        QVERIFY(blocksOf(page, day).value("Gap")->x() >= blocksOf(page, day).value("Across")->width());
        QQuickItem* grid = qmlItem(page, QStringLiteral("timeGrid"));
        grid->setProperty("contentY", 0);
        QTRY_COMPARE(grid->property("contentY").toInt(), 0);
        QSignalSpy changes(page.aggregateModel(), &CalendarAggregateModel::eventDateChange);
        CalendarEventDbProvider events(manager()->getDbEngine());

        const QTimeZone zoneOfGap = [&page] {
            for (CalendarEventItem* item : page.aggregateModel()->sourceModel()->events()) {
                if (item->event()->eventUid() == QLatin1String("gap@example.test")) {
                    return item->event()->dateStart().timeZone();
                }
            }
            return QTimeZone();
        }();
        // The block in New York's skipped hour one hour down: 03:30 to 04:30 in Berlin.
        drag(page, blocksOf(page, day).value("Gap"), 72);
        QTRY_COMPARE_WITH_TIMEOUT(changes.size(), 1, 10000);
        const QDateTime begin = changes.at(0).at(2).toDateTime();
        const QDateTime end = changes.at(0).at(3).toDateTime();
        QCOMPARE(begin.timeSpec(), Qt::TimeZone);
        QCOMPARE(begin.timeZone(), zoneOfGap);
        QCOMPARE(end.timeZone(), zoneOfGap);
        QVERIFY(zoneOfGap != QTimeZone::systemTimeZone());
        QCOMPARE(CalendarTestSupport::utcText(begin), QStringLiteral("2024-03-10T02:30:00Z"));
        QCOMPARE(CalendarTestSupport::utcText(end), QStringLiteral("2024-03-10T03:30:00Z"));
        QTRY_COMPARE_WITH_TIMEOUT(
            CalendarTestSupport::utcText(events.eventBy(QStringLiteral("gap@example.test"))->dateStart()),
            QStringLiteral("2024-03-10T02:30:00Z"), 10000);

        // The lower edge of the event across New York's change half an hour down: 04:30.
        QQuickItem* across = nullptr;
        QTRY_VERIFY((across = blocksOf(page, day).value("Across")));
        drag(page, itemsNamed(across, QStringLiteral("bottomResizeArea")).value(0), 36);
        QTRY_COMPARE_WITH_TIMEOUT(changes.size(), 2, 10000);
        QCOMPARE(
            CalendarTestSupport::utcText(changes.at(1).at(2).toDateTime()), QStringLiteral("2024-03-10T00:00:00Z"));
        QCOMPARE(
            CalendarTestSupport::utcText(changes.at(1).at(3).toDateTime()), QStringLiteral("2024-03-10T03:30:00Z"));
        QTRY_COMPARE_WITH_TIMEOUT(
            CalendarTestSupport::utcText(events.eventBy(QStringLiteral("across@example.test"))->dateEnd()),
            QStringLiteral("2024-03-10T03:30:00Z"), 10000);
    }

    /// Pictures of the day and week of the change forward, when MAERLUNE_SCREENSHOT_DIR is set.
    void screenshots()
    {
        const QString folder = qEnvironmentVariable("MAERLUNE_SCREENSHOT_DIR");
        if (folder.isEmpty()) {
            QSKIP("MAERLUNE_SCREENSHOT_DIR is not set");
        }
        CalendarWidget page;
        openPage(page, QDate(2024, 3, 31), CalendarWidget::Week);
        QTRY_VERIFY_WITH_TIMEOUT(blocksOf(page, QDate(2024, 3, 31)).contains("Spring"), 10000);
        qmlItem(page, QStringLiteral("timeGrid"))->setProperty("contentY", 0);
        QTest::qWait(400); // only lets the scene settle before the picture
        QVERIFY(page.grab().save(folder + QStringLiteral("/daylight-saving-week.png")));
        page.setCurrentDate(QDate(2024, 3, 10));
        page.setCurrentView(CalendarWidget::Day);
        QTRY_VERIFY_WITH_TIMEOUT(blocksOf(page, QDate(2024, 3, 10)).size() == 2, 10000);
        qmlItem(page, QStringLiteral("timeGrid"))->setProperty("contentY", 0);
        QTest::qWait(400); // only lets the scene settle before the picture
        QVERIFY(page.grab().save(folder + QStringLiteral("/daylight-saving-day.png")));
        // The New York call in the week only New York is on summer time: 14:00 in Berlin.
        page.setCurrentDate(QDate(2024, 3, 26));
        page.setCurrentView(CalendarWidget::Week);
        QTRY_VERIFY_WITH_TIMEOUT(blocksOf(page, QDate(2024, 3, 26)).contains("Call"), 10000);
        qmlItem(page, QStringLiteral("timeGrid"))->setProperty("contentY", 12 * 72);
        QTest::qWait(400); // only lets the scene settle before the picture
        QVERIFY(page.grab().save(folder + QStringLiteral("/daylight-saving-series.png")));
    }

    void aMoveAcrossTheChangeKeepsTheLength()
    {
        CalendarWidget page;
        openPage(page, QDate(2024, 3, 31), CalendarWidget::Day);
        const QDate day(2024, 3, 31);
        QTRY_VERIFY_WITH_TIMEOUT(blocksOf(page, day).contains("Spring"), 10000);
        QQuickItem* grid = qmlItem(page, QStringLiteral("timeGrid"));
        grid->setProperty("contentY", 0);
        QTRY_COMPARE(grid->property("contentY").toInt(), 0);
        QSignalSpy changes(page.aggregateModel(), &CalendarAggregateModel::eventDateChange);
        // One hour down from 01:00: 02:00 does not exist that night, so it starts at 03:00
        // summer time, one hour after its old start, and still lasts two hours.
        drag(page, blocksOf(page, day).value("Spring"), 72);
        QTRY_COMPARE_WITH_TIMEOUT(changes.size(), 1, 10000);
        QCOMPARE(
            CalendarTestSupport::utcText(changes.at(0).at(2).toDateTime()), QStringLiteral("2024-03-31T01:00:00Z"));
        QCOMPARE(
            CalendarTestSupport::utcText(changes.at(0).at(3).toDateTime()), QStringLiteral("2024-03-31T03:00:00Z"));
        CalendarEventDbProvider events(manager()->getDbEngine());
        QTRY_COMPARE_WITH_TIMEOUT(
            CalendarTestSupport::utcText(events.eventBy(QStringLiteral("spring@example.test"))->dateEnd()),
            QStringLiteral("2024-03-31T03:00:00Z"), 10000);
        // Its block now runs from 03:00 to 05:00 on the wall clock.
        QTRY_COMPARE(timeOf(blocksOf(page, day).value("Spring")), QStringLiteral("03:00–05:00"));
    }
};

QTEST_MAIN(TestCalendarDaylightSaving)
#include "tst_calendardaylightsaving.moc"
