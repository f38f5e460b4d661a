// The calendar page with alice signed in to the loopback server: her calendars in the tree,
// their events in the month, week and list views, a calendar unticked, and an event dragged
// one hour later. The application's zone (Moscow) differs from the system zone (New York).

#include "../../Support/AssertionRecorder.h"
#include "../../Support/WindowWaits.h"
#include "CalendarPageTestSupport.h"

#include "Agent/AgentManager.h"
#include "Agent/AgentSettings.h"
#include "Agent/Connection/AgentConnectionDbProvider.h"
#include "Agent/XIMSSAgent.h"
#include "Application/Shell/ApplicationCustomStyle.h"
#include "Application/ShellUi/QmlRegistration.h"
#include "Calendar/CalendarEventItem.h"
#include "Calendar/CalendarSettings.h"
#include "Calendar/CalendarsManager.h"
#include "Calendar/Database/CalendarEventDbProvider.h"
#include "Calendar/Models/CalendarAggregateModel.h"
#include "Calendar/Models/CalendarItemModel.h"
#include "Calendar/Models/EventModel.h"
#include "Database/OfflineChange.h"
#include "EmbeddedModuleMainWidget.h"
#include "EmbeddedModuleRegistry.h"
#include "Forms/CalendarWidget/CalendarWidget.h"
#include "Forms/CalendarWidget/EventViewDialog.h"
#include "Forms/CalendarWidget/MaerluneSdk/EmbeddedModuleCalendarWidget.h"
#include "Forms/CalendarWidget/Print/CalendarPrintPageComposer.h"
#include "Forms/CalendarWidget/Print/CalendarViewPrinterDialog.h"
#include "Forms/UtilityClasses/AppContextWidgets/EventReplyWidget.h"
#include "Forms/UtilityClasses/AttachmentsContainerWidget.h"
#include "Forms/UtilityClasses/ContactPreviewWidget.h"
#include "Forms/UtilityClasses/ErrorMessageWidget.h"
#include "Forms/UtilityClasses/ParticipantButton.h"
#include "Forms/UtilityClasses/QCalendarWidgetExt.h"
#include "Forms/UtilityClasses/TallAttachmentWidget.h"
#include "Forms/UtilityClasses/WarningOutsideAddressDomainWidget.h"
#include "Types/Agent/AgentModules.h"
#include "Types/Agent/XIMSSConnectionInfo.h"
#include "Utils/Gui/ThemeManager.h"
#include "Utils/Gui/Ui/ThemePalette.h"

#include <LibFontAwesome/FontAwesome.h>
#include <XimssTestServer/XimssTestServer.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWidget>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <algorithm>
#include <cmath>
#include <memory>

#include <LibUi/ButtonMain.h>
#include <LibUi/Checkbox.h>
#include <LibUi/ToolbarButton.h>

#include "SDK/GlobalUrlHandler.h"

#include <QAbstractButton>
#include <QRegularExpression>

using namespace CalendarPageTest;

namespace {

QString fixture()
{
    // An invitation from bob, whose texts carry markup and links.
    const QString invitation = QStringLiteral(
        "<iCalendar xmlns=\\\"urn:ietf:params:xml:ns:xcal\\\"><vCalendar version=\\\"2.0\\\" method=\\\"REQUEST\\\">"
        "<vevent><uid>party@example.test</uid><dtstamp>20240301T080000Z</dtstamp>"
        "<dtstart>20240520T150000Z</dtstart><dtend>20240520T170000Z</dtend>"
        "<summary>&lt;img src=x&gt;Party</summary><location>Roof &amp; https://example.test/map?a=1&amp;b=2</location>"
        "<description>Bring &lt;b&gt;food&lt;/b&gt;\\njavascript:alert(1) mailto:bob@example.test</description>"
        "<organizer CN=\\\"Bob\\\">MAILTO:bob@example.test</organizer>"
        "<attendee CN=\\\"Alice\\\" PARTSTAT=\\\"NEEDS-ACTION\\\" ROLE=\\\"REQ-PARTICIPANT\\\" RSVP=\\\"TRUE\\\">"
        "MAILTO:alice@example.test</attendee></vevent></vCalendar></iCalendar>");
    // 06:30 UTC is 09:30 in Moscow and still 02:30 in New York.
    const QStringList mainEvents {
        vevent(QStringLiteral("review@example.test"), QStringLiteral("Review"),
            QStringLiteral("<dtstart>20240515T063000Z</dtstart><dtend>20240515T073000Z</dtend>"
                           "<location>Room 4</location>")),
        vevent(QStringLiteral("trip@example.test"), QStringLiteral("Trip"),
            QStringLiteral("<dtstart value=\\\"DATE\\\">20240515</dtstart><dtend value=\\\"DATE\\\">20240517</dtend>")),
        invitation,
        // Two meetings that overlap, and a night that runs past midnight (22:00 to 03:00 in Moscow).
        vevent(QStringLiteral("first@example.test"), QStringLiteral("First"),
            QStringLiteral("<dtstart>20240612T070000Z</dtstart><dtend>20240612T080000Z</dtend>")),
        vevent(QStringLiteral("second@example.test"), QStringLiteral("Second"),
            QStringLiteral("<dtstart>20240612T073000Z</dtstart><dtend>20240612T083000Z</dtend>")),
        vevent(QStringLiteral("night@example.test"), QStringLiteral("Night"),
            QStringLiteral("<dtstart>20240612T190000Z</dtstart><dtend>20240613T000000Z</dtend>")),
    };
    // In August: an event without a title, a tentative one and an all-day one without a title.
    const QStringList august {
        vevent(QStringLiteral("untitled@example.test"), QString(),
            QStringLiteral("<dtstart>20240820T070000Z</dtstart><dtend>20240820T080000Z</dtend>")),
        vevent(QStringLiteral("maybe@example.test"), QStringLiteral("Maybe"),
            QStringLiteral("<dtstart>20240820T090000Z</dtstart><dtend>20240820T100000Z</dtend>"
                           "<busystatus>TENTATIVE</busystatus>")),
        vevent(QStringLiteral("untitledday@example.test"), QString(),
            QStringLiteral("<dtstart value=\\\"DATE\\\">20240821</dtstart><dtend value=\\\"DATE\\\">20240822</dtend>")),
        // A title from outside: "Carol" U+202E "fdp.exe" U+202C reads "Carol exe.pdf" as it came.
        vevent(QStringLiteral("outside@example.test"), QStringLiteral("Carol \u202Efdp.exe\u202C"),
            QStringLiteral("<dtstart>20240827T070000Z</dtstart><dtend>20240827T080000Z</dtend>")),
    };
    // A weekly series in September (13:00 to 14:00 in Moscow) whose occurrences are dragged.
    const QString weekly = vevent(QStringLiteral("weekly@example.test"), QStringLiteral("Weekly sync"),
        QStringLiteral("<dtstart>20240910T100000Z</dtstart><dtend>20240910T110000Z</dtend>"
                       "<xrule freq=\\\"WEEKLY\\\" until=\\\"20241001\\\"><BYDAY>TU</BYDAY></xrule>"));
    // A day of 40 short meetings: its printed month row is taller than a page.
    QStringList busy;
    const QDateTime firstBusy(QDate(2024, 7, 10), QTime(5, 0), Qt::UTC);
    for (int i = 0; i < 40; ++i) {
        const auto text = [](const QDateTime& at) { return at.toString(QStringLiteral("yyyyMMddTHHmmssZ")); };
        busy << vevent(QStringLiteral("busy%1@example.test").arg(i), QStringLiteral("Busy %1").arg(i),
            QStringLiteral("<dtstart>%1</dtstart><dtend>%2</dtend>")
                .arg(text(firstBusy.addSecs(i * 900)), text(firstBusy.addSecs(i * 900 + 900))));
    }
    const QString main = (mainEvents + busy + august + QStringList { weekly }).join(QStringLiteral("\", \""));
    const QString work = vevent(QStringLiteral("launch@example.test"), QStringLiteral("&lt;b&gt;Launch&lt;/b&gt;"),
        QStringLiteral("<dtstart>20240515T110000Z</dtstart><dtend>20240515T120000Z</dtend>"));
    // A realistic calendar for the pictures, in the first days of 2024.
    const QString team = vevent(QStringLiteral("standup@example.test"), QStringLiteral("Stand-up"),
        QStringLiteral("<dtstart>20231204T063000Z</dtstart><dtend>20231204T064500Z</dtend>"
                       "<xrule freq=\\\"WEEKLY\\\" until=\\\"20240131\\\"><BYDAY>MO</BYDAY><BYDAY>WE</BYDAY>"
                       "<BYDAY>FR</BYDAY></xrule>"));
    return QStringLiteral(R"({ "server": { "domain": "example.test",
            "defaultPrefs": { "CanChangeTrustedAddresses": "YES" } },
        "accounts": [ { "login": "alice", "password": "alice-password", "realName": "Alice Example",
            "mailboxes": [ { "name": "INBOX" },
                { "name": "Calendar", "class": "IPF.Appointment", "events": [ "%1" ] },
                { "name": "Work", "class": "IPF.Appointment", "events": [ "%2" ] },
                { "name": "Team", "class": "IPF.Appointment", "events": [ "%3" ],
                  "generate": { "count": 40, "seed": 5 } } ] } ] })")
        .arg(main, work, team);
}

/// The time-grid block of the event called @p summary on @p day ("yyyy-MM-dd"); null when none.
QQuickItem* blockNamed(CalendarWidget& page, const QString& day, const QString& summary)
{
    for (QQuickItem* item : itemsNamed(qmlItem(page, QStringLiteral("period_") + day), QStringLiteral("eventBlock"))) {
        if (item->property("summary").toString() == summary) {
            return item;
        }
    }
    return nullptr;
}

/// The page's first item of the event @p uid; null when none.
CalendarEventItem* eventItem(CalendarWidget& page, const QString& uid)
{
    for (CalendarEventItem* item : page.aggregateModel()->sourceModel()->events()) {
        if (item->event()->eventUid() == uid) {
            return item;
        }
    }
    return nullptr;
}

/// Presses at @p at in @p view, moves @p pixels down in @p steps steps and releases there.
void dragDown(QWidget* view, const QPoint& at, int pixels, int steps)
{
    sendMouse(view, QEvent::MouseButtonPress, at, Qt::LeftButton);
    for (int step = 1; step <= steps; ++step) {
        sendMouse(view, QEvent::MouseMove, at + QPoint(0, step * pixels / steps), Qt::LeftButton);
    }
    sendMouse(view, QEvent::MouseButtonRelease, at + QPoint(0, pixels), Qt::NoButton);
}

} // namespace

class TestCalendarWidget : public QObject
{
    Q_OBJECT

    XimssTest::XimssTestServer m_server;
    QTemporaryDir m_dir;
    Kestrune::Environment::XIMSSAgent* m_agent = nullptr;

    CalendarsManager* manager() const { return m_agent->getPlugin<CalendarsManager>(); }

    /// The block of Work's launch on 15 May 2024 in the day view, or null.
    static QQuickItem* launchBlock(CalendarWidget& page)
    {
        return blockNamed(page, QStringLiteral("2024-05-15"), QStringLiteral("<b>Launch</b>"));
    }
    /// The day view of 15 May 2024 with its launch block shown, the grid scrolled to 13:00.
    static bool showLaunchDay(CalendarWidget& page)
    {
        if (!showOn(page, QDate(2024, 5, 15), CalendarWidget::Day)
            || !MaerluneTest::waitFor([&] { return launchBlock(page) != nullptr; }, 5000)) {
            return false;
        }
        QQuickItem* grid = qmlItem(page, QStringLiteral("timeGrid"));
        grid->setProperty("contentY", 13 * 72);
        return MaerluneTest::waitFor([&] { return grid->property("contentY").toInt() == 13 * 72; }, 5000);
    }
    /// Shows @p page at a readable size once the account's events are read, on @p view at @p date.
    static bool showOn(CalendarWidget& page, const QDate& date, CalendarWidget::CalendarView view)
    {
        page.resize(1400, 900);
        page.show();
        if (!MaerluneTest::waitForWindowExposed(&page)
            || !MaerluneTest::waitFor([&page] { return page.aggregateModel()->sourceModel()->count() >= 3; }, 10000)) {
            return false;
        }
        page.setCurrentDate(date);
        page.setCurrentView(view);
        return true;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_server.loadFixtureJson(fixture().toUtf8()));
        QVERIFY(m_server.listen());
        QVERIFY(CalendarPageTest::signIn(m_server, m_dir.filePath(QStringLiteral("accounts"))));
        m_agent = AgentManager::instance()->getCurrentAgent();
        QVERIFY(m_agent);
        QVERIFY(manager());
    }

    void theViewsShowTheTickedCalendarsEvents()
    {
        // The page's look (its buttons' icon colours among it) is set without an assertion.
        TestSupport::AssertionRecorder recorder;
        TestSupport::AssertionRecorder::reports().clear();
        CalendarWidget page;
        page.resize(1400, 900);
        page.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&page));
        QVERIFY(page.quickWidget()->rootObject());
        QTRY_COMPARE_WITH_TIMEOUT(page.aggregateModel()->sourceModel()->count() >= 3, true, 10000);
        page.setCurrentDate(QDate(2024, 5, 15));
        QCOMPARE(TestSupport::AssertionRecorder::reports(), QStringList());
        // A new event can be made at once: it goes to the main calendar until one is chosen.
        QVERIFY(page.findChild<QWidget*>(QStringLiteral("toolButtonCreateEvent"))->isEnabled());

        // Tree: both calendars, ticked, the main one first, with their counts.
        QTreeView* tree = page.calendarTree();
        QTRY_COMPARE(tree->model()->rowCount(), 3);
        QCOMPARE(tree->model()->index(0, 0).data().toString(), QStringLiteral("Calendar"));
        QCOMPARE(tree->model()->index(0, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QCOMPARE(tree->model()->index(2, 0).data().toString(), QStringLiteral("Work"));
        QTRY_COMPARE_WITH_TIMEOUT(
            tree->model()->index(2, 0).data(Qt::ToolTipRole).toString(), QStringLiteral("Work (1)"), 10000);
        QVERIFY(tree->model()->index(2, 0).data(CalendarItemModel::ColorRole).value<QColor>().isValid());

        // Month: the day of the events holds the trip, then the timed events at their
        // times in the application's zone; the summary's markup is text. (Team's
        // generated events are unticked first: some recur on that day.)
        const QModelIndex team = tree->model()->index(1, 0);
        QCOMPARE(team.data().toString(), QStringLiteral("Team"));
        QVERIFY(tree->model()->setData(team, Qt::Unchecked, Qt::CheckStateRole));
        page.setCurrentView(CalendarWidget::Month);
        QTRY_COMPARE(labelsUnder(qmlItem(page, QStringLiteral("monthCell_2024-05-15"))),
            (QStringList {
                QStringLiteral("Trip"), QStringLiteral("09:30  Review"), QStringLiteral("14:00  <b>Launch</b>") }));
        QCOMPARE(
            labelsUnder(qmlItem(page, QStringLiteral("monthCell_2024-05-16"))), QStringList { QStringLiteral("Trip") });
        QVERIFY(labelsUnder(qmlItem(page, QStringLiteral("monthCell_2024-05-17"))).isEmpty());

        // Unticking Work writes the selection and takes its event out of the views.
        const QModelIndex work = tree->model()->index(2, 0);
        QVERIFY(tree->model()->setData(work, Qt::Unchecked, Qt::CheckStateRole));
        QTRY_COMPARE(labelsUnder(qmlItem(page, QStringLiteral("monthCell_2024-05-15"))),
            (QStringList { QStringLiteral("Trip"), QStringLiteral("09:30  Review") }));
        QVERIFY(!manager()->calendarSettings()->calendarSelection(QStringLiteral("Work")));
        QVERIFY(tree->model()->setData(work, Qt::Checked, Qt::CheckStateRole));
        QTRY_COMPARE(labelsUnder(qmlItem(page, QStringLiteral("monthCell_2024-05-15"))).size(), 3);

        // Week: the trip in the all-day strip, the timed events in the day's column.
        page.setCurrentView(CalendarWidget::Week);
        QTRY_VERIFY(qmlItem(page, QStringLiteral("period_2024-05-15")));
        QCOMPARE(
            labelsUnder(qmlItem(page, QStringLiteral("allDay_2024-05-15"))), QStringList { QStringLiteral("Trip") });
        QQuickItem* column = qmlItem(page, QStringLiteral("period_2024-05-15"));
        QTRY_COMPARE(itemsNamed(column, QStringLiteral("eventBlock")).size(), 2);
        QVERIFY(tree->model()->setData(team, Qt::Checked, Qt::CheckStateRole));
    }

    // The shapes' shared helpers: minutes to a step, and which spans share time (half open).
    void theShapesHelpersRoundToStepsAndFindOverlaps()
    {
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData(QByteArray(R"qml(import QtQml 2.12
            import "qrc:/QmlResources/CalendarView/Events/EventHelpers.js" as H
            QtObject {
                function step(minutes, step) { return H.getNearestToStepMinutes(minutes, step) }
                function overlap(a, b, c, d) {
                    var day = new Date(2024, 4, 15).getTime()
                    return H.datesOverlap(new Date(day + a * 60000), new Date(day + b * 60000),
                                          new Date(day + c * 60000), new Date(day + d * 60000))
                }
                function title(name) { return H.titleOf(name, "(No Title)") }
                function place(width, level, count) {
                    var p = H.blockPlacement(width, level, count)
                    return Math.round(p.x) + " " + Math.round(p.width)
                }
            })qml"),
            QUrl(QStringLiteral("qrc:/helpers-test.qml")));
        std::unique_ptr<QObject> helpers(component.create());
        QVERIFY2(helpers, qPrintable(component.errorString()));
        const auto call = [&helpers](const char* name, const QVariantList& values) {
            QVariant result;
            QGenericArgument arguments[4];
            for (int i = 0; i < values.size(); ++i) {
                arguments[i] = Q_ARG(QVariant, values[i]);
            }
            QMetaObject::invokeMethod(helpers.get(), name, Q_RETURN_ARG(QVariant, result), arguments[0], arguments[1],
                arguments[2], arguments[3]);
            return result;
        };
        // A block dropped 611 pixels down (509 minutes at 1.2 pixels a minute) starts at 08:30.
        QCOMPARE(call("step", { 509, 5 }).toInt(), 510);
        QCOMPARE(call("step", { 22, 15 }).toInt(), 15);
        QCOMPARE(call("step", { 23, 15 }).toInt(), 30);
        QCOMPARE(call("step", { -8, 15 }).toInt(), -15);
        struct Case
        {
            int a, b, c, d;
            bool overlap;
        };
        const Case cases[] = {
            { 540, 600, 570, 630, true }, // 09:00-10:00 and 09:30-10:30
            { 540, 600, 600, 660, false }, // one ends as the other starts
            { 600, 660, 540, 600, false }, // the same the other way round
            { 540, 720, 600, 630, true }, // one inside the other
            { 600, 630, 540, 720, true }, // and the other way round
            { 540, 600, 540, 600, true }, // the same span
            { 540, 600, 660, 720, false }, // apart
        };
        for (const Case& test : cases) {
            QVERIFY2(call("overlap", { test.a, test.b, test.c, test.d }).toBool() == test.overlap,
                qPrintable(QStringLiteral("%1-%2 and %3-%4").arg(test.a).arg(test.b).arg(test.c).arg(test.d)));
        }
        // Three blocks overlapping each other (levels 0, 1, 2): side by side in a 300-pixel column,
        // cascading 8 pixels a level in an 80-pixel one, where side by side would leave each
        // less than 45 pixels; two blocks in 100 pixels keep 46.5 each and stand side by side.
        const struct
        {
            int width, level, count;
            const char* place;
        } places[] = {
            { 300, 0, 2, "2 97" },
            { 300, 1, 2, "101 97" },
            { 300, 2, 2, "200 97" },
            { 80, 0, 2, "2 75" },
            { 80, 1, 2, "10 67" },
            { 80, 2, 2, "18 59" },
            { 100, 1, 1, "51 47" },
            { 96, 1, 1, "10 83" },
            { 80, 0, 0, "2 75" },
        };
        for (const auto& place : places) {
            QCOMPARE(
                call("place", { place.width, place.level, place.count }).toString(), QString::fromLatin1(place.place));
        }
        QCOMPARE(call("title", { QString() }).toString(), QStringLiteral("(No Title)"));
        QCOMPARE(call("title", { QStringLiteral("Review") }).toString(), QStringLiteral("Review"));
    }

    // An event without a title reads "(No Title)" in every view; a tentative event is drawn with
    // a dotted outline (and only it); the agenda gives an event over two days as "2 days".
    void untitledAndTentativeEventsShowAsSuchInEveryView()
    {
        CalendarWidget page;
        QVERIFY(showOn(page, QDate(2024, 8, 20), CalendarWidget::Month));
        QTreeView* tree = page.calendarTree();
        QTRY_COMPARE(tree->model()->rowCount(), 3);
        const QModelIndex team = tree->model()->index(1, 0);
        QVERIFY(tree->model()->setData(team, Qt::Unchecked, Qt::CheckStateRole));
        // The later tests need the team's events again.
        auto teamAgain = qScopeGuard([tree] {
            for (int row = 0; row < tree->model()->rowCount(); ++row) {
                const QModelIndex calendar = tree->model()->index(row, 0);
                if (calendar.data().toString() == QStringLiteral("Team")) {
                    tree->model()->setData(calendar, Qt::Checked, Qt::CheckStateRole);
                }
            }
        });
        const auto dottedUnder = [](QQuickItem* item) {
            int visible = 0;
            for (QQuickItem* outline : itemsNamed(item, QStringLiteral("tentativeOutline"))) {
                visible += outline->isVisible() ? 1 : 0;
            }
            return visible;
        };

        // Month: the untitled events by their times or alone, one outline in the day of "Maybe".
        QTRY_COMPARE(labelsUnder(qmlItem(page, QStringLiteral("monthCell_2024-08-20"))),
            (QStringList { QStringLiteral("10:00  (No Title)"), QStringLiteral("12:00  Maybe") }));
        QCOMPARE(labelsUnder(qmlItem(page, QStringLiteral("monthCell_2024-08-21"))),
            QStringList { QStringLiteral("(No Title)") });
        QCOMPARE(dottedUnder(qmlItem(page, QStringLiteral("monthCell_2024-08-20"))), 1);
        QCOMPARE(dottedUnder(qmlItem(page, QStringLiteral("monthCell_2024-08-21"))), 0);

        // Week: the blocks and the all-day band.
        page.setCurrentView(CalendarWidget::Week);
        QTRY_VERIFY(blockNamed(page, QStringLiteral("2024-08-20"), QStringLiteral("(No Title)")));
        QQuickItem* maybe = blockNamed(page, QStringLiteral("2024-08-20"), QStringLiteral("Maybe"));
        QVERIFY(maybe);
        QCOMPARE(dottedUnder(maybe), 1);
        QCOMPARE(dottedUnder(blockNamed(page, QStringLiteral("2024-08-20"), QStringLiteral("(No Title)"))), 0);
        QCOMPARE(labelsUnder(qmlItem(page, QStringLiteral("allDay_2024-08-21"))),
            QStringList { QStringLiteral("(No Title)") });

        // Agenda: the lines of those days, and of the night in June.
        page.setCurrentView(CalendarWidget::List);
        const auto lineTexts = [&page] {
            QStringList texts;
            for (QQuickItem* line :
                itemsNamed(qmlItem(page, QStringLiteral("agendaList")), QStringLiteral("agendaLine"))) {
                texts << line->property("lineText").toString();
            }
            return texts;
        };
        QTRY_VERIFY2(lineTexts().contains(QStringLiteral("2024-08-20 10:00 – 11:00 (No Title)")),
            qPrintable(lineTexts().join(QLatin1Char('|'))));
        QVERIFY(lineTexts().contains(QStringLiteral("2024-08-21 All day (No Title)")));
        page.setCurrentDate(QDate(2024, 6, 12));
        QTRY_VERIFY2(lineTexts().contains(QStringLiteral("2024-06-12 2 days Night")),
            qPrintable(lineTexts().join(QLatin1Char('|'))));
    }

    /// Pictures of the four views, light and dark, when MAERLUNE_SCREENSHOT_DIR is set.
    void screenshots()
    {
        const QString folder = qEnvironmentVariable("MAERLUNE_SCREENSHOT_DIR");
        if (folder.isEmpty()) {
            QSKIP("MAERLUNE_SCREENSHOT_DIR is not set");
        }
        for (const QString& theme : { QStringLiteral("Light"), QStringLiteral("Space") }) {
            ThemeManager* themes = ThemeManager::instance();
            const auto schemes = themes->themes();
            for (int i = 0; i < schemes.size(); ++i) {
                if (schemes.at(i).name() == theme) {
                    themes->setCurrentTheme(i);
                }
            }
            qApp->setStyleSheet(themes->applyTheme(QStringLiteral(":/QmlResources/Styles/main.css")));
            ThemePalette::applyCurrentThemeToKit();
            CalendarWidget page;
            page.resize(1500, 900);
            page.show();
            QVERIFY(MaerluneTest::waitForWindowExposed(&page));
            page.setCurrentDate(QDate(2024, 1, 2));
            QTRY_COMPARE_WITH_TIMEOUT(page.aggregateModel()->sourceModel()->count() >= 40, true, 15000);
            // A chosen calendar in the tree, as after a click on its name.
            QTRY_COMPARE(page.calendarTree()->model()->rowCount(), 3);
            page.calendarTree()->setCurrentIndex(page.calendarTree()->model()->index(2, 0));
            const struct
            {
                CalendarWidget::CalendarView view;
                QDate date;
                const char* name;
            } shots[] = {
                { CalendarWidget::Month, QDate(2024, 1, 2), "month" },
                { CalendarWidget::Week, QDate(2024, 1, 2), "week" },
                { CalendarWidget::Day, QDate(2024, 1, 2), "day" },
                { CalendarWidget::List, QDate(2024, 1, 2), "list" },
            };
            for (const auto& shot : shots) {
                page.setCurrentDate(shot.date);
                page.setCurrentView(shot.view);
                QTest::qWait(400); // only lets the scene settle before the picture
                QVERIFY(page.grab().save(
                    QStringLiteral("%1/calendar-%2-%3.png")
                        .arg(folder, QLatin1String(shot.name),
                            theme == QLatin1String("Light") ? QStringLiteral("light") : QStringLiteral("dark"))));
            }
            // The tip of a meeting in the day view.
            page.setCurrentDate(QDate(2024, 6, 12));
            page.setCurrentView(CalendarWidget::Day);
            QQuickItem* meeting = nullptr;
            QTRY_VERIFY((meeting = blockNamed(page, QStringLiteral("2024-06-12"), QStringLiteral("First"))));
            QTRY_VERIFY(meeting->width() > 0);
            const QPoint over = meeting->mapToScene(QPointF(meeting->width() / 2, meeting->height() / 2)).toPoint();
            sendMouse(page.quickWidget(), QEvent::MouseMove, over + QPoint(1, 0), Qt::NoButton);
            sendMouse(page.quickWidget(), QEvent::MouseMove, over, Qt::NoButton);
            QTRY_VERIFY(meeting->findChild<QObject*>(QStringLiteral("eventToolTip"))->property("opened").toBool());
            QVERIFY(page.grab().save(
                QStringLiteral("%1/calendar-tip-%2.png")
                    .arg(folder, theme == QLatin1String("Light") ? QStringLiteral("light") : QStringLiteral("dark"))));
            sendMouse(page.quickWidget(), QEvent::MouseMove, QPoint(2, 2), Qt::NoButton);
            // The event view dialog of bob's invitation.
            page.setCurrentDate(QDate(2024, 5, 20));
            CalendarEventItem* party = nullptr;
            QTRY_VERIFY((party = eventItem(page, QStringLiteral("party@example.test"))));
            EventViewDialog dialog(nullptr, party, m_agent);
            dialog.show();
            QVERIFY(MaerluneTest::waitForWindowExposed(&dialog));
            QVERIFY(dialog.grab().save(
                QStringLiteral("%1/event-dialog-%2.png")
                    .arg(folder, theme == QLatin1String("Light") ? QStringLiteral("light") : QStringLiteral("dark"))));
            dialog.close();
            // "My Calendar" in another page's side pane, on the day of the review.
            EmbeddedModuleMainWidget pane;
            pane.setExcludedModule(EmbeddedModule::Mail);
            pane.resize(320, 800);
            pane.setCurrentModule(EmbeddedModule::Calendar);
            pane.show();
            QVERIFY(MaerluneTest::waitForWindowExposed(&pane));
            auto* myCalendar = pane.findChild<EmbeddedModuleCalendarWidget*>();
            QVERIFY(myCalendar);
            myCalendar->setCurrentDate(QDate(2024, 5, 15));
            QTest::qWait(400); // only lets the scene settle before the picture
            QVERIFY(pane.grab().save(
                QStringLiteral("%1/my-calendar-%2.png")
                    .arg(folder, theme == QLatin1String("Light") ? QStringLiteral("light") : QStringLiteral("dark"))));
            // The print previews of the month and of a week with overlapping meetings.
            const struct
            {
                CalendarWidget::CalendarView view;
                QDate date;
                const char* name;
            } prints[] = {
                { CalendarWidget::Month, QDate(2024, 1, 2), "month" },
                { CalendarWidget::Week, QDate(2024, 6, 12), "week" },
            };
            for (const auto& shot : prints) {
                page.setCurrentDate(shot.date);
                CalendarViewPrinterDialog print(shot.view, page.aggregateModel());
                print.setCurrentDate(shot.date);
                print.resize(1200, 800);
                print.show();
                QTRY_COMPARE_WITH_TIMEOUT(print.form().stackedWidget->currentIndex(), 1, 10000);
                QTest::qWait(400); // only lets the preview settle before the picture
                QVERIFY(print.grab().save(
                    QStringLiteral("%1/print-%2-%3.png")
                        .arg(folder, QLatin1String(shot.name),
                            theme == QLatin1String("Light") ? QStringLiteral("light") : QStringLiteral("dark"))));
            }
        }
    }

    void eventTextsAreEscapedBeforeLinksAreMade_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("markup") << "<b>bold</b> & <img src=x>"
                                << "&lt;b&gt;bold&lt;/b&gt; &amp; &lt;img src=x&gt;";
        QTest::newRow("web link with a query")
            << "see https://example.test/a?b=1&c=2 now"
            << "see <a href=\"https://example.test/a?b=1&amp;c=2\">https://example.test/a?b=1&amp;c=2</a> now";
        QTest::newRow("mail link") << "mailto:bob@example.test"
                                   << "<a href=\"mailto:bob@example.test\">mailto:bob@example.test</a>";
        QTest::newRow("chat address") << "xmpp:bob@example.test"
                                      << "<a href=\"xmpp:bob@example.test\">xmpp:bob@example.test</a>";
        QTest::newRow("other schemes stay text") << "javascript:alert(1) file:///etc/passwd"
                                                 << "javascript:alert(1) file:///etc/passwd";
        QTest::newRow("a quote ends a link") << "https://example.test/\"onmouseover=x"
                                             << "<a href=\"https://example.test/&quot;onmouseover=x\">"
                                                "https://example.test/&quot;onmouseover=x</a>";
        QTest::newRow("lines") << " one\ntwo "
                               << "one<br/>two";
    }
    void eventTextsAreEscapedBeforeLinksAreMade()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(EventViewDialog::displayableText(text), shown);
    }

    // The event's window warns of attendees outside the trusted addresses (closing the banner
    // hides it) and shows the server's errors of a queued change that failed.
    void theEventWindowWarnsOfOutsideAttendeesAndShowsFailedChanges()
    {
        CalendarWidget page;
        QVERIFY(showOn(page, QDate(2024, 5, 20), CalendarWidget::List));
        CalendarEventItem* party = nullptr;
        QTRY_VERIFY((party = eventItem(page, QStringLiteral("party@example.test"))));
        m_agent->settings()->trustedAddresses().setPatterns({ QStringLiteral("*@example.test") });
        {
            EventViewDialog dialog(nullptr, party, m_agent);
            QVERIFY(dialog.findChild<QWidget*>(QStringLiteral("warningWidget"))->isHidden());
            QVERIFY(dialog.findChild<QWidget*>(QStringLiteral("errorWidget"))->isHidden());
        }
        auto outside = QSharedPointer<Kestrune::Calendars::CalendarEvent>::create(*party->event());
        outside->addAttendee(
            Kestrune::Mail::Address::create(QStringLiteral("eve@elsewhere.example")), Kestrune::Calendars::NeedsAction);
        CalendarEventItem item(m_agent, outside);
        EventViewDialog dialog(nullptr, &item, m_agent);
        dialog.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&dialog));
        auto* banner = dialog.findChild<WarningOutsideAddressDomainWidget*>(QStringLiteral("warningWidget"));
        QVERIFY(banner && banner->isVisible());
        Q_EMIT banner->closed();
        QVERIFY(!banner->isVisible());

        // A change of the event that the server refused while it waited in the journal.
        const int iid = 987654;
        CalendarEventOffilneDbProvider journal(manager()->getDbEngine());
        auto refused = QSharedPointer<OfflineChange>::create();
        refused->setIid(iid);
        refused->setCommand(QStringLiteral("update-for-the-window-test"));
        QVERIFY(journal.insert(QVector<QSharedPointer<OfflineChange>> { refused }));
        refused->setErrorInfo(
            TransactionErrorInfo(512, QStringLiteral("Calendar is full"), QStringLiteral("calendarUpdate")));
        QVERIFY(journal.update(refused));
        auto failed = QSharedPointer<Kestrune::Calendars::CalendarEvent>::create(*party->event());
        failed->setIid(iid);
        failed->setObjectState(Kestrune::Environment::osError);
        CalendarEventItem failedItem(m_agent, failed);
        EventViewDialog failedDialog(nullptr, &failedItem, m_agent);
        auto* errors = failedDialog.findChild<ErrorMessageWidget*>(QStringLiteral("errorWidget"));
        QVERIFY(errors && !errors->isHidden());
        QVERIFY2(errors->errorText().contains(QLatin1String("Calendar is full")), qPrintable(errors->errorText()));
        QVERIFY(journal.remove(qMakePair(QStringLiteral("IID"), QVariant(iid))));
    }

    // A high priority and a private event are marked (neither can be changed here), and the
    // window opens again where and as large as it was left.
    void theEventWindowMarksPriorityAndPrivacyAndKeepsItsGeometry()
    {
        CalendarWidget page;
        QVERIFY(showOn(page, QDate(2024, 5, 20), CalendarWidget::List));
        CalendarEventItem* party = nullptr;
        QTRY_VERIFY((party = eventItem(page, QStringLiteral("party@example.test"))));
        auto marked = QSharedPointer<Kestrune::Calendars::CalendarEvent>::create(*party->event());
        marked->setPriority(Kestrune::Calendars::PriorityHigh);
        marked->setPrivate(true);
        CalendarEventItem item(m_agent, marked);
        QRect placed;
        {
            EventViewDialog dialog(nullptr, &item, m_agent);
            dialog.show();
            QVERIFY(MaerluneTest::waitForWindowExposed(&dialog));
            auto* priority = dialog.findChild<QAbstractButton*>(QStringLiteral("btnPriority"));
            QVERIFY(priority && priority->isVisible());
            QVERIFY(priority->isChecked());
            QVERIFY(!priority->isEnabled());
            auto* privacy = dialog.findChild<LibUi::Checkbox*>(QStringLiteral("cbPrivate"));
            QVERIFY(privacy && privacy->isVisible());
            QVERIFY(privacy->isChecked());
            QVERIFY(!privacy->isEnabled());
            QTest::mouseClick(privacy, Qt::LeftButton);
            QVERIFY(privacy->isChecked());
            dialog.resize(820, 560);
            dialog.move(40, 30);
            placed = dialog.geometry();
            const QString folder = qEnvironmentVariable("MAERLUNE_SCREENSHOT_DIR");
            if (!folder.isEmpty()) {
                QVERIFY(dialog.grab().save(folder + QStringLiteral("/event-view-marked.png")));
            }
        }
        EventViewDialog plain(nullptr, party, m_agent);
        plain.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&plain));
        QCOMPARE(plain.size(), placed.size());
        QVERIFY(!plain.findChild<QAbstractButton*>(QStringLiteral("btnPriority"))->isChecked());
        QVERIFY(!plain.findChild<LibUi::Checkbox*>(QStringLiteral("cbPrivate"))->isChecked());
    }

    // The links of an event go to the application's link handlers, which take a chat
    // invitation or a chat address before the desktop; other schemes are never opened.
    void theEventWindowsLinksGoThroughTheApplicationsHandlers()
    {
        struct Recording : GlobalUrlHandler::UrlHandler
        {
            mutable QStringList taken;
            bool handle(const QUrl& url, QWidget* parent) const override
            {
                if (!parent || !qobject_cast<EventViewDialog*>(parent->window())) {
                    return false;
                }
                taken << url.toString();
                return true;
            }
        };
        const auto recording = QSharedPointer<Recording>::create();
        GlobalUrlHandler::Register(recording);
        const auto unregister = qScopeGuard([&] { GlobalUrlHandler::Remove(recording); });
        CalendarWidget page;
        QVERIFY(showOn(page, QDate(2024, 5, 20), CalendarWidget::List));
        CalendarEventItem* party = nullptr;
        QTRY_VERIFY((party = eventItem(page, QStringLiteral("party@example.test"))));
        auto linked = QSharedPointer<Kestrune::Calendars::CalendarEvent>::create(*party->event());
        const QString invitation = QStringLiteral("http://127.0.0.1/sys/imserver.wtlx?join=abc123");
        linked->setDescription(QStringLiteral("Join %1 or write to xmpp:bob@example.test").arg(invitation));
        CalendarEventItem item(m_agent, linked);
        EventViewDialog dialog(nullptr, &item, m_agent);
        dialog.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&dialog));
        auto* description = dialog.findChild<QLabel*>(QStringLiteral("lblDescription"));
        QVERIFY(description);
        QVERIFY(!description->openExternalLinks());
        QVERIFY2(description->text().contains(QStringLiteral("<a href=\"xmpp:bob@example.test\">")),
            qPrintable(description->text()));
        Q_EMIT description->linkActivated(invitation);
        Q_EMIT description->linkActivated(QStringLiteral("xmpp:bob@example.test"));
        QCOMPARE(recording->taken, (QStringList { invitation, QStringLiteral("xmpp:bob@example.test") }));
        // A file or an unknown scheme reaches no handler and no desktop.
        for (const char* link : { "file:///etc/passwd", "javascript:alert(1)", "vnd.other:thing" }) {
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("refused to open a link")));
            QVERIFY(!dialog.openLink(QString::fromLatin1(link)));
        }
        QCOMPARE(recording->taken.size(), 2);
    }

    // The people of an event are buttons that open their cards (trusting one from the card
    // ends the outside-address warning at once), and its attached files are tiles below.
    void theEventWindowOpensPeoplesCardsAndShowsTheFiles()
    {
        CalendarWidget page;
        QVERIFY(showOn(page, QDate(2024, 5, 20), CalendarWidget::List));
        CalendarEventItem* party = nullptr;
        QTRY_VERIFY((party = eventItem(page, QStringLiteral("party@example.test"))));
        QTRY_VERIFY(m_agent->settings()->trustedAddresses().canChange());
        const QStringList trusted = m_agent->settings()->trustedAddresses().patterns();
        const auto restore = qScopeGuard([&] { m_agent->settings()->trustedAddresses().setPatterns(trusted); });
        m_agent->settings()->trustedAddresses().setPatterns({ QStringLiteral("*@example.test") });
        auto event = QSharedPointer<Kestrune::Calendars::CalendarEvent>::create(*party->event());
        event->addAttendee(Kestrune::Mail::Address(QStringLiteral("carol@elsewhere.example"), QStringLiteral("Carol")),
            Kestrune::Calendars::Accepted);
        Kestrune::Mail::MIME file(MimeType::Application, MimeSubtype::Data, QByteArray(), QString());
        file.setPartID(QStringLiteral("2"));
        file.setDispositionName(QStringLiteral("agenda.pdf"));
        file.setDisposition(QStringLiteral("attachment"));
        file.setEstimatedSize(2048);
        event->setMimes(Kestrune::Mail::MimeCollection { file });
        CalendarEventItem item(m_agent, event);
        EventViewDialog dialog(nullptr, &item, m_agent);
        dialog.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&dialog));

        auto* organizer = dialog.findChild<AddressButtonBase*>(QStringLiteral("organizer"));
        QVERIFY(organizer && organizer->isVisible());
        QCOMPARE(organizer->address().getPeer(), QStringLiteral("bob@example.test"));
        QStringList people;
        AttendeeButtonBase* carol = nullptr;
        for (AttendeeButtonBase* button : dialog.findChildren<AttendeeButtonBase*>()) {
            people << QStringLiteral("%1 %2").arg(button->attendee().getAddress().getPeer(),
                Kestrune::Calendars::PartstatToString(button->attendee().getPartstat()));
            if (button->attendee().getAddress().getPeer().startsWith(QLatin1String("carol"))) {
                carol = button;
            }
        }
        QCOMPARE(people, (QStringList { "alice@example.test NEEDS-ACTION", "carol@elsewhere.example ACCEPTED" }));
        auto* banner = dialog.findChild<WarningOutsideAddressDomainWidget*>(QStringLiteral("warningWidget"));
        QVERIFY(banner && banner->isVisible());

        const auto card = [&dialog] {
            const auto cards = dialog.findChildren<ContactPreviewWidget*>();
            return cards.isEmpty() ? nullptr : cards.last();
        };
        QTest::mouseClick(organizer, Qt::LeftButton);
        QTRY_VERIFY(card() && card()->isVisible());
        QCOMPARE(card()->peer(), QStringLiteral("bob@example.test"));
        card()->window()->close();
        QTRY_VERIFY(!card());
        QTest::mouseClick(carol, Qt::LeftButton);
        QTRY_VERIFY(card() && card()->isVisible());
        QCOMPARE(card()->peer(), QStringLiteral("carol@elsewhere.example"));
        // Trusting carol's domain from her card.
        QVERIFY(card()->form().btnTrustDomain->isVisible());
        QTest::mouseClick(card()->form().btnTrustDomain, Qt::LeftButton);
        QVERIFY(m_agent->settings()->trustedAddresses().hasMatch(QStringLiteral("carol@elsewhere.example")));
        QVERIFY(!banner->isVisible());
        card()->window()->close();

        auto* files = dialog.findChild<AttachmentsContainerWidget*>(QStringLiteral("attachmentsWidget"));
        QVERIFY(files && files->isVisible());
        QStringList names;
        for (TallAttachmentWidget* tile : files->tiles()) {
            names << tile->title();
        }
        QCOMPARE(names, QStringList { "agenda.pdf" });
        // An event without files has no strip.
        EventViewDialog plain(nullptr, party, m_agent);
        plain.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&plain));
        QVERIFY(!plain.findChild<AttachmentsContainerWidget*>(QStringLiteral("attachmentsWidget"))->isVisible());
    }

    void anInvitationOpensInTheDialogAndItsAnswerIsSent()
    {
        CalendarWidget page;
        page.resize(1400, 900);
        page.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&page));
        QTRY_COMPARE_WITH_TIMEOUT(page.aggregateModel()->sourceModel()->count() >= 4, true, 10000);
        page.setCurrentDate(QDate(2024, 5, 20));
        page.setCurrentView(CalendarWidget::List);
        EventProxyModelBase* list = page.aggregateModel()->listView();
        int row = -1;
        QTRY_VERIFY([&]() {
            for (int i = 0; i < list->count(); ++i) {
                if (list->itemAt(i)->event()->eventUid() == QLatin1String("party@example.test")) {
                    row = i;
                }
            }
            return row >= 0;
        }());
        page.aggregateModel()->receiveFromQmlList(row); // as a double click in the list does
        EventViewDialog* dialog = nullptr;
        QTRY_VERIFY((dialog = [] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (auto* found = qobject_cast<EventViewDialog*>(widget); found && found->isVisible()) {
                    return found;
                }
            }
            return static_cast<EventViewDialog*>(nullptr);
        }()));
        QCOMPARE(dialog->windowTitle(), QStringLiteral("<img src=x>Party"));
        QCOMPARE(
            dialog->findChild<QLabel*>(QStringLiteral("lblSubject"))->text(), QStringLiteral("&lt;img src=x&gt;Party"));
        QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("lblLocation"))->text(),
            QStringLiteral("Roof &amp; <a href=\"https://example.test/map?a=1&amp;b=2\">"
                           "https://example.test/map?a=1&amp;b=2</a>"));
        QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("lblDescription"))->text(),
            QStringLiteral("Bring &lt;b&gt;food&lt;/b&gt;<br/>javascript:alert(1) "
                           "<a href=\"mailto:bob@example.test\">mailto:bob@example.test</a>"));
        QCOMPARE(
            dialog->findChild<QLabel*>(QStringLiteral("lblEventStart"))->text(), QStringLiteral("20/05/2024, 18:00"));

        // Accept, sending the answer now.
        auto* accept = dialog->findChild<LibUi::ToolbarButton*>(QStringLiteral("btnAccept"));
        QVERIFY(accept->isVisible());
        QTest::mouseClick(accept, Qt::LeftButton);
        EventReplyWidget* popup = nullptr;
        QTRY_VERIFY((popup = dialog->findChild<EventReplyWidget*>()));
        Q_EMIT popup->sendClicked(EventReplyWidget::SendNow);
        QTRY_VERIFY(!dialog->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(
            [&]() {
                for (const auto& request : m_server.requests()) {
                    for (const auto& element : request.ximssRequests()) {
                        if (element.name() == QLatin1String("calendarAccept")) {
                            return true;
                        }
                    }
                }
                return false;
            }(),
            10000);
    }

    void theOrganizersOwnEventOffersNoAnswers()
    {
        auto event = QSharedPointer<Kestrune::Calendars::CalendarEvent>::create();
        event->setSummary(QString());
        event->setOrganizerFlag(true);
        event->setIsAllDay(true);
        event->setDateStart(QDateTime(QDate(2024, 5, 15), QTime(0, 0), Qt::UTC));
        event->setDateEndReal(QDateTime(QDate(2024, 5, 16), QTime(0, 0), Qt::UTC));
        CalendarEventItem item(m_agent, event);
        EventViewDialog dialog(nullptr, &item, m_agent);
        dialog.show();
        QVERIFY(!dialog.findChild<LibUi::ToolbarButton*>(QStringLiteral("btnAccept"))->isVisible());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("(No Title)"));
        QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("lblSubject"))->text(), QStringLiteral("<i>(No Title)</i>"));
        QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("lblEventStart"))->text(), QStringLiteral("15/05/2024"));
        QVERIFY(!dialog.findChild<QLabel*>(QStringLiteral("lblLocation"))->isVisible());
    }

    void printingAViewGivesItsPagesInAPdf_data()
    {
        QTest::addColumn<int>("view");
        QTest::addColumn<QString>("content");
        QTest::addColumn<QDate>("date");
        // January 2024: the team's stand-up three times a week.
        QTest::newRow("list") << int(CalendarWidget::List) << "ListView" << QDate(2024, 1, 10);
        QTest::newRow("day") << int(CalendarWidget::Day) << "TimeLine" << QDate(2024, 1, 10);
        QTest::newRow("week") << int(CalendarWidget::Week) << "TimeLine" << QDate(2024, 1, 10);
        QTest::newRow("month") << int(CalendarWidget::Month) << "MonthViewContent" << QDate(2024, 1, 10);
        // July 2024: the week row of the busy day is taller than a page and is cut.
        QTest::newRow("month with a row taller than a page")
            << int(CalendarWidget::Month) << "MonthViewContent" << QDate(2024, 7, 10);
    }
    void printingAViewGivesItsPagesInAPdf()
    {
        QFETCH(int, view);
        QFETCH(QString, content);
        QFETCH(QDate, date);
        const QString toImage = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
        if (toImage.isEmpty()) {
            QSKIP("pdftoppm is not installed");
        }
        CalendarWidget page;
        page.resize(1400, 900);
        page.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&page));
        page.setCurrentDate(date);
        page.setCurrentView(CalendarWidget::List);
        QTRY_VERIFY_WITH_TIMEOUT(page.aggregateModel()->listView()->count() > 20, 10000);

        CalendarViewPrinterDialog dialog(CalendarWidget::CalendarView(view), page.aggregateModel());
        dialog.setCurrentDate(date);
        dialog.show();
        // The preview shows once the scene has been drawn and captured.
        QTRY_COMPARE_WITH_TIMEOUT(dialog.form().stackedWidget->currentIndex(), 1, 10000);
        QQuickItem* rows = CalendarPrintPageComposer::findChild(dialog.rootObject(), content);
        QVERIFY(rows);
        QVERIFY(!rows->childItems().isEmpty());

        // The picture and the rows it is cut along are taken together.
        dialog.capture();
        QTemporaryDir dir;
        QPrinter printer(QPrinter::ScreenResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("calendar.pdf")));
        printer.setPageOrientation(dialog.printer().pageLayout().orientation());
        dialog.composer()->print(&printer);

        // The pages the composer counts are the pages of the file.
        QList<CalendarPrintPageComposer::PrintItem> items;
        for (QQuickItem* row : rows->childItems()) {
            items.append({ int(std::ceil(row->y())), int(std::ceil(row->height())) });
        }
        const QString headerName = view == CalendarWidget::Month ? QStringLiteral("MonthViewHeader")
            : view == CalendarWidget::List                       ? QString()
                                                                 : QStringLiteral("WeekHeader");
        QQuickItem* header
            = headerName.isEmpty() ? nullptr : CalendarPrintPageComposer::findChild(dialog.rootObject(), headerName);
        const int body = printer.pageLayout().paintRectPixels(printer.resolution()).height()
            - CalendarPrintPageComposer::HeaderHeight;
        const int expected = CalendarPrintPageComposer::countPages(items, header ? int(header->height()) : 0, body);
        QProcess process;
        process.start(toImage,
            { QStringLiteral("-r"), QStringLiteral("20"), QStringLiteral("-png"), printer.outputFileName(),
                dir.filePath(QStringLiteral("page")) });
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), 0);
        const QStringList pages = QDir(dir.path()).entryList({ QStringLiteral("page*.png") });
        QCOMPARE(pages.size(), expected);
        if (view == CalendarWidget::Day || view == CalendarWidget::Week) {
            // 24 hours of 72 px do not fit on one page.
            QVERIFY(expected > 1);
        }
        if (date.month() == 7) {
            const bool tallerThanAPage
                = std::any_of(items.cbegin(), items.cend(), [body](const auto& item) { return item.height > body; });
            QVERIFY(tallerThanAPage);
            // It is cut at one page height and goes on on the next page (which the PDF has).
            QVERIFY(expected >= 2);
        }
    }

    void theWeekPrintsItsDaysWithOverlapsSideBySide()
    {
        CalendarWidget page;
        page.resize(1400, 900);
        page.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&page));
        page.setCurrentDate(QDate(2024, 6, 12));
        QTRY_VERIFY_WITH_TIMEOUT(page.aggregateModel()->sourceModel()->count() >= 6, 10000);
        CalendarViewPrinterDialog dialog(CalendarWidget::Week, page.aggregateModel());
        dialog.setCurrentDate(QDate(2024, 6, 12));
        dialog.show();
        QTRY_COMPARE_WITH_TIMEOUT(dialog.form().stackedWidget->currentIndex(), 1, 10000);
        // Monday to Sunday of that week, each with its column.
        QStringList days;
        for (QQuickItem* day : itemsNamed(dialog.rootObject(), QStringLiteral("printDay_2024-06-10"))
                + itemsNamed(dialog.rootObject(), QStringLiteral("printDay_2024-06-16"))) {
            days << day->objectName();
        }
        QCOMPARE(days, (QStringList { "printDay_2024-06-10", "printDay_2024-06-16" }));
        // The night across midnight is in the all-day band of both its days.
        QStringList allDay;
        for (QQuickItem* label : itemsNamed(dialog.rootObject(), QStringLiteral("printAllDay"))) {
            allDay << label->property("text").toString();
        }
        QCOMPARE(allDay, (QStringList { "Night", "Night" }));
        // The two overlapping meetings share Wednesday's column, half of it each.
        QMap<QString, QQuickItem*> blocks;
        for (QQuickItem* block : itemsNamed(dialog.rootObject(), QStringLiteral("printBlock"))) {
            blocks.insert(block->property("summary").toString(), block);
        }
        QCOMPARE(blocks.keys(), (QStringList { "First", "Second" }));
        QQuickItem* first = blocks.value("First");
        QQuickItem* second = blocks.value("Second");
        QVERIFY(second->x() >= first->x() + first->width());
        QVERIFY(qAbs(first->width() - second->width()) < 1);
        QCOMPARE(second->y() - first->y(), 36.0);
        const qreal columnWidth = (dialog.rootObject()->width() - 60) / 7;
        QVERIFY(first->width() < columnWidth / 2);
        QVERIFY(first->mapToItem(dialog.rootObject(), QPointF()).x() >= 60 + 2 * columnWidth);
        QVERIFY(second->mapToItem(dialog.rootObject(), QPointF(second->width(), 0)).x() <= 60 + 3 * columnWidth);
    }

    void draggingAnEventOneHourDownMovesItOneHour()
    {
        CalendarWidget page;
        QVERIFY(showOn(page, QDate(2024, 5, 15), CalendarWidget::Day));
        QQuickItem* block = nullptr;
        QTRY_VERIFY(qmlItem(page, QStringLiteral("period_2024-05-15")));
        // The review's block starts at 09:30 in the application's zone.
        const auto reviewBlock = [&]() -> QQuickItem* {
            for (QQuickItem* item :
                itemsNamed(qmlItem(page, QStringLiteral("period_2024-05-15")), QStringLiteral("eventBlock"))) {
                if (qFuzzyCompare(item->y(), 9.5 * 72)) {
                    return item;
                }
            }
            return nullptr;
        };
        QTRY_VERIFY((block = reviewBlock()));
        // Scroll the block into view, then drag it 72 pixels (one hour) down.
        QQuickItem* grid = qmlItem(page, QStringLiteral("timeGrid"));
        grid->setProperty("contentY", 9 * 72);
        QTRY_COMPARE(grid->property("contentY").toInt(), 9 * 72);
        const QPointF centre = block->mapToScene(QPointF(block->width() / 2, block->height() / 2));
        dragDown(page.quickWidget(), centre.toPoint(), 72, 12);

        CalendarEventDbProvider events(manager()->getDbEngine());
        QTRY_COMPARE_WITH_TIMEOUT(
            CalendarTestSupport::utcText(events.eventBy(QStringLiteral("review@example.test"))->dateStart()),
            QStringLiteral("2024-05-15T07:30:00Z"), 10000);
        QCOMPARE(CalendarTestSupport::utcText(events.eventBy(QStringLiteral("review@example.test"))->dateEnd()),
            QStringLiteral("2024-05-15T08:30:00Z"));
    }

    void overlapsShareTheDayAndANightShowsOnBothDays()
    {
        CalendarWidget page;
        page.resize(1400, 900);
        page.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&page));
        QTRY_COMPARE_WITH_TIMEOUT(page.aggregateModel()->sourceModel()->count() >= 6, true, 10000);
        page.setCurrentDate(QDate(2024, 6, 12));
        page.setCurrentView(CalendarWidget::Week);
        const auto blocks = [&](const QString& day) {
            QMap<QString, QQuickItem*> found;
            for (QQuickItem* item :
                itemsNamed(qmlItem(page, QStringLiteral("period_") + day), QStringLiteral("eventBlock"))) {
                found.insert(item->property("summary").toString(), item);
            }
            return found;
        };
        QTRY_VERIFY_WITH_TIMEOUT(blocks(QStringLiteral("2024-06-12")).size() == 2, 10000);
        const auto day = blocks(QStringLiteral("2024-06-12"));
        QQuickItem* first = day.value(QStringLiteral("First"));
        QQuickItem* second = day.value(QStringLiteral("Second"));
        // Side by side, each half as wide; the second starts half an hour lower.
        QVERIFY(first && second);
        QVERIFY(second->x() >= first->x() + first->width());
        QVERIFY(qAbs(first->width() - second->width()) < 1);
        QCOMPARE(second->y() - first->y(), 36.0);
        // 22:00 to 03:00 spans two days: a bar in the all-day band of both.
        QCOMPARE(
            labelsUnder(qmlItem(page, QStringLiteral("allDay_2024-06-12"))), QStringList { QStringLiteral("Night") });
        QCOMPARE(
            labelsUnder(qmlItem(page, QStringLiteral("allDay_2024-06-13"))), QStringList { QStringLiteral("Night") });
        QVERIFY(!blocks(QStringLiteral("2024-06-13")).contains(QStringLiteral("Night")));
    }

    // A block's title is wrapped by hand: each line is what fits, cut back to its last space (a
    // word longer than the line is cut where it stops fitting); what does not fit is the rest.
    void aTitleWrapsAtSpacesOverTheLinesItHas_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("wrapped");
        // Lines as wide as "word word" and the elision mark (bold, 12 px).
        QTest::newRow("two lines and a rest") << "word word word word word" << 2 << "word word|word word@word";
        QTest::newRow("all of it in three") << "word word word word word" << 3 << "word word|word word|word@";
        QTest::newRow("a short title") << "word" << 2 << "word@";
        QTest::newRow("no title") << "" << 2 << "@";
    }

    void aTitleWrapsAtSpacesOverTheLinesItHas()
    {
        QFETCH(QString, text);
        QFETCH(int, lines);
        QFETCH(QString, wrapped);
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData(QByteArray(R"qml(import QtQuick 2.12
            import "qrc:/QmlResources/CalendarView/Events" as Events
            Item {
                TextMetrics { id: measure; font: metrics.font }
                Events.EventTextMetrics { id: metrics; font.pixelSize: 12; font.weight: Font.Bold }
                function wrap(text, lines, fitting) {
                    measure.text = fitting
                    metrics.lineWidth = measure.advanceWidth + 0.5
                    metrics.maximumLines = lines
                    metrics.text = text
                    metrics.update()
                    return metrics.lines.join("|") + "@" + metrics.rest
                }
            })qml"),
            QUrl(QStringLiteral("qrc:/wrap-test.qml")));
        std::unique_ptr<QObject> wrapper(component.create());
        QVERIFY2(wrapper, qPrintable(component.errorString()));
        const auto wrap = [&wrapper](const QString& title, int count, const QString& fitting) {
            QVariant result;
            QMetaObject::invokeMethod(wrapper.get(), "wrap", Q_RETURN_ARG(QVariant, result), Q_ARG(QVariant, title),
                Q_ARG(QVariant, count), Q_ARG(QVariant, fitting));
            return result.toString();
        };
        QCOMPARE(wrap(text, lines, QStringLiteral("word word\u2026")), wrapped);
        // A word longer than the line: the first line is the part that fits before the mark.
        const QString alphabet = QStringLiteral("abcdefghijklmnopqrstuvwxyz");
        const QStringList parts = wrap(alphabet, 1, QStringLiteral("abcdefgh")).split(QLatin1Char('@'));
        QCOMPARE(parts.size(), 2);
        QVERIFY2(!parts[0].isEmpty() && parts[0].size() < 8 && alphabet.startsWith(parts[0]), qPrintable(parts[0]));
        QCOMPARE(parts[0] + parts[1], alphabet);
    }

    // In the time grid the block's first line is its time with the bold title after it; the
    // location follows once the whole title has been shown.
    void aBlockShowsItsTimeThenItsTitleThenItsLocation()
    {
        CalendarWidget page;
        QVERIFY(showOn(page, QDate(2024, 5, 15), CalendarWidget::Day));
        QQuickItem* block = nullptr;
        QTRY_VERIFY(block = blockNamed(page, QStringLiteral("2024-05-15"), QStringLiteral("Review")));
        QTRY_VERIFY(block->width() > 120);
        // (An earlier case may have moved it: its times are read from the block.)
        const QString begin
            = QTime(0, 0).addSecs(block->property("beginMinute").toInt() * 60).toString(QStringLiteral("hh:mm"));
        const QString end
            = QTime(0, 0).addSecs(block->property("endMinute").toInt() * 60).toString(QStringLiteral("hh:mm"));
        const auto text = [&block](const char* name) {
            QQuickItem* item = itemsNamed(block, QString::fromLatin1(name)).value(0);
            return item ? item->property("text").toString() : QStringLiteral("(none)");
        };
        QTRY_COMPARE(text("blockTime"), begin + QChar(0x2013) + end);
        QTRY_COMPARE(text("blockTitle"), QString(11, QChar(0x2007)) + QStringLiteral(" Review"));
        QTRY_COMPARE(text("blockDetail"), QStringLiteral("Room 4"));
        // A narrow block shows the start alone.
        page.resize(900, 900);
        page.setCurrentView(CalendarWidget::Week);
        QTRY_VERIFY((block = blockNamed(page, QStringLiteral("2024-05-15"), QStringLiteral("Review")))
            && block->width() <= 120);
        QTRY_COMPARE(text("blockTime"), begin);
        // (The title after it, on a line of its own when the column is too narrow for both.)
        QTRY_VERIFY(text("blockTitle").startsWith(QChar(0x2007)));
        QVERIFY(text("blockTitle").endsWith(QStringLiteral("Review")));
    }

    // Overlapping blocks stand side by side while each keeps 45 pixels; in a narrower day column
    // they cascade, each 8 pixels right of the one it overlaps and drawn above it.
    void overlappingBlocksCascadeInANarrowColumn_data()
    {
        QTest::addColumn<int>("pageWidth");
        QTest::addColumn<bool>("cascade");
        QTest::newRow("wide week") << 1400 << false;
        QTest::newRow("narrow week") << 560 << true;
    }

    void overlappingBlocksCascadeInANarrowColumn()
    {
        QFETCH(int, pageWidth);
        QFETCH(bool, cascade);
        CalendarWidget page;
        page.resize(pageWidth, 900);
        page.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&page));
        QTRY_COMPARE_WITH_TIMEOUT(page.aggregateModel()->sourceModel()->count() >= 6, true, 10000);
        page.setCurrentDate(QDate(2024, 6, 12));
        page.setCurrentView(CalendarWidget::Week);
        QQuickItem* first = nullptr;
        QQuickItem* second = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((first = blockNamed(page, QStringLiteral("2024-06-12"), QStringLiteral("First")))
                && (second = blockNamed(page, QStringLiteral("2024-06-12"), QStringLiteral("Second"))),
            10000);
        QQuickItem* column = first->parentItem();
        QTRY_VERIFY(column->width() > 0);
        const qreal half = (column->width() - (2 + 3 + 2)) / 2;
        QCOMPARE(half >= 45, !cascade);
        QCOMPARE(first->x(), 2.0);
        if (cascade) {
            QTRY_COMPARE(second->x(), 10.0);
            QCOMPARE(first->width(), column->width() - 5);
            QCOMPARE(second->width(), column->width() - 13);
            QVERIFY(second->z() > first->z());
        } else {
            QTRY_COMPARE(first->width(), half);
            QTRY_COMPARE(second->x(), half + 4);
            QCOMPARE(second->width(), half);
        }
        // The block under the pointer comes above the others, to be read and grabbed.
        const QPoint at = first->mapToScene(QPointF(4, first->height() - 14)).toPoint();
        sendMouse(page.quickWidget(), QEvent::MouseMove, at, Qt::NoButton);
        QTRY_VERIFY(first->z() > second->z());
    }

    // Lines leave the agenda as their calendars are unticked and come back when ticked again:
    // the lines compare their days with the line above without a script error.
    void aFullMonthCellsMoreLineLeavesItsLastEventReadable_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1024x768") << QSize(1024, 768);
        QTest::newRow("1400x900") << QSize(1400, 900);
        QTest::newRow("1920x1080") << QSize(1920, 1080);
        QTest::newRow("short") << QSize(1024, 600);
    }
    void aFullMonthCellsMoreLineLeavesItsLastEventReadable()
    {
        QFETCH(QSize, size);
        CalendarWidget page;
        QVERIFY(showOn(page, QDate(2024, 7, 10), CalendarWidget::Month));
        page.resize(size);
        QQuickItem* cell = nullptr;
        QTRY_VERIFY((cell = qmlItem(page, QStringLiteral("monthCell_2024-07-10"))));
        QQuickItem* more = nullptr;
        QTRY_VERIFY(!itemsNamed(cell, QStringLiteral("moreEvents")).isEmpty()
            && (more = itemsNamed(cell, QStringLiteral("moreEvents")).first())->isVisible());
        // The day of 40 meetings (and more): the shown lines and "+N more" count them all.
        QTRY_VERIFY(itemsNamed(cell, QStringLiteral("eventLabel")).size() >= 40);
        const int total = itemsNamed(cell, QStringLiteral("eventLabel")).size();
        // A frame drawn: the column has placed its lines.
        (void)page.quickWidget()->grabFramebuffer();
        int shown = 0;
        qreal lowest = 0;
        for (QQuickItem* label : itemsNamed(cell, QStringLiteral("eventLabel"))) {
            if (label->isVisible()) {
                ++shown;
                QQuickItem* line = label->parentItem();
                lowest
                    = std::max(lowest, line->mapRectToItem(cell, QRectF(0, 0, line->width(), line->height())).bottom());
            }
        }
        QCOMPARE(more->property("text").toString(), QStringLiteral("+%1 more").arg(total - shown));
        // No line under the "+N more" text, and the text inside the cell.
        const QRectF text = more->mapRectToItem(cell, QRectF(0, 0, more->width(), more->height()));
        QVERIFY2(lowest <= text.top(),
            qPrintable(QStringLiteral("last line ends at %1, the more text starts at %2").arg(lowest).arg(text.top())));
        QVERIFY(text.bottom() <= cell->height());
        // Not fewer lines than the room left above the text holds.
        QVERIFY2(text.top() - lowest < 24,
            qPrintable(QStringLiteral("cell %1, last line %2, text %3, shown %4, max %5, fitting %6, total %7")
                           .arg(cell->height())
                           .arg(lowest)
                           .arg(text.top())
                           .arg(shown)
                           .arg(cell->property("maxLines").toInt())
                           .arg(cell->property("fittingLines").toInt())
                           .arg(total)));
    }

    void theAgendaLosesAndRegainsLinesWithoutScriptErrors()
    {
        CalendarWidget page;
        QVERIFY(showOn(page, QDate(2024, 5, 15), CalendarWidget::List));
        QQuickItem* agenda = nullptr;
        QTRY_VERIFY((agenda = qmlItem(page, QStringLiteral("agendaList"))));
        QTRY_VERIFY(agenda->property("count").toInt() > 0);
        TestSupport::MessageRecorder messages;
        QTreeView* tree = page.calendarTree();
        QTRY_COMPARE(tree->model()->rowCount(), 3);
        const int lines = agenda->property("count").toInt();
        for (int row = 0; row < 3; ++row) {
            QVERIFY(tree->model()->setData(tree->model()->index(row, 0), Qt::Unchecked, Qt::CheckStateRole));
        }
        QTRY_VERIFY(
            (agenda = qmlItem(page, QStringLiteral("agendaList"))) && agenda->property("count").toInt() < lines);
        for (int row = 0; row < 3; ++row) {
            QVERIFY(tree->model()->setData(tree->model()->index(row, 0), Qt::Checked, Qt::CheckStateRole));
        }
        QTRY_VERIFY(
            (agenda = qmlItem(page, QStringLiteral("agendaList"))) && agenda->property("count").toInt() >= lines);
        QCOMPARE(TestSupport::MessageRecorder::matching(QStringLiteral("TypeError")), QStringList());
    }

    // Under the application's style sheet a chosen calendar's row keeps its name readable:
    // the row's text area holds the name's pixels apart from its background.
    void aChosenCalendarsNameStaysReadable()
    {
        ThemeManager* themes = ThemeManager::instance();
        // The program's own style, which leaves the rows of trees to their delegates.
        const QString plainStyle = QApplication::style()->objectName();
        QApplication::setStyle(new ApplicationCustomStyle(themes));
        qApp->setStyleSheet(themes->applyTheme(QStringLiteral(":/QmlResources/Styles/main.css")));
        CalendarWidget page;
        QVERIFY(showOn(page, QDate(2024, 5, 15), CalendarWidget::Month));
        QTreeView* tree = page.calendarTree();
        QTRY_COMPARE(tree->model()->rowCount(), 3);
        const QModelIndex work = tree->model()->index(2, 0);
        tree->setCurrentIndex(work);
        QVERIFY(tree->selectionModel()->isSelected(work));
        // The name's part of the row: right of the check mark.
        const QRect row = tree->visualRect(work);
        const QImage picture = tree->viewport()->grab(QRect(row.left() + 34, row.top(), 60, row.height())).toImage();
        QSet<QRgb> colours;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                colours << picture.pixel(x, y);
            }
        }
        qApp->setStyleSheet(QString());
        QApplication::setStyle(QStyleFactory::create(plainStyle));
        QVERIFY2(colours.size() > 2, qPrintable(QString::number(colours.size())));
    }

    // The page is made again at every start: it comes back on the view it was left on,
    // with the left column folded as it was, and unfolds it again.
    void theLastViewAndTheFoldedColumnAreKeptAcrossARestart()
    {
        {
            CalendarWidget page;
            QVERIFY(showOn(page, QDate(2024, 5, 15), CalendarWidget::Week));
            page.findChild<LibUi::ToolbarButton*>(QStringLiteral("toolButtonMonthView"))->click();
            QCOMPARE(page.currentView(), int(CalendarWidget::Month));
            auto* fold = page.findChild<LibUi::ToolbarButton*>(QStringLiteral("btnCollapseView"));
            QVERIFY(fold);
            QVERIFY(page.monthPicker()->isVisible());
            fold->click();
            QVERIFY(!page.monthPicker()->isVisible());
            QVERIFY(!page.calendarTree()->isVisible());
            page.findChild<LibUi::ToolbarButton*>(QStringLiteral("toolButtonContext"))->click();
        }
        CalendarWidget again;
        again.resize(1400, 900);
        again.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&again));
        QCOMPARE(again.currentView(), int(CalendarWidget::Month));
        QCOMPARE(again.quickWidget()->rootObject()->property("currentView").toInt(), int(CalendarWidget::Month));
        QVERIFY(again.findChild<LibUi::ToolbarButton*>(QStringLiteral("toolButtonMonthView"))->isChecked());
        QVERIFY(!again.findChild<LibUi::ToolbarButton*>(QStringLiteral("toolButtonListView"))->isChecked());
        QVERIFY(!again.calendarTree()->isVisible());
        auto* fold = again.findChild<LibUi::ToolbarButton*>(QStringLiteral("btnCollapseView"));
        QVERIFY(fold->isChecked());
        // "Context" came back on: the pane opens as soon as another module offers one.
        QVERIFY(again.findChild<LibUi::ToolbarButton*>(QStringLiteral("toolButtonContext"))->isChecked());
        struct TasksPane : EmbeddedModuleProvider
        {
            QString name() override { return QStringLiteral("Tasks"); }
            QString localizedName() override { return QStringLiteral("Tasks"); }
            QWidget* widget() override { return new QLabel(QStringLiteral("tasks")); }
            EmbeddedModule module() const override { return EmbeddedModule::Tasks; }
            LibFontAwesome::Glyph glyph() const override { return LibFontAwesome::Glyph(0xF0AE); }
        };
        const auto tasks = QSharedPointer<TasksPane>::create();
        EmbeddedModuleRegistry::Instance()->add(tasks);
        QTRY_VERIFY(again.sidePane()->isVisible());
        again.findChild<LibUi::ToolbarButton*>(QStringLiteral("toolButtonContext"))->click();
        QVERIFY(!again.sidePane()->isVisible());
        EmbeddedModuleRegistry::Instance()->remove(tasks);
        fold->click();
        QVERIFY(again.calendarTree()->isVisible());
        again.findChild<LibUi::ToolbarButton*>(QStringLiteral("toolButtonListView"))->click();
        QCOMPARE(again.currentView(), int(CalendarWidget::List));
    }

    // The agenda names the loaded months and loads one more before or after them from its
    // buttons: events out of the first range come into the list.
    void theAgendaLoadsEarlierAndUpcomingMonthsFromItsButtons()
    {
        CalendarWidget page;
        QVERIFY(showOn(page, QDate(2024, 5, 15), CalendarWidget::List));
        QQuickItem* agenda = nullptr;
        QTRY_VERIFY((agenda = qmlItem(page, QStringLiteral("agendaList"))));
        QQuickItem* range = nullptr;
        QTRY_VERIFY((range = qmlItem(page, QStringLiteral("agendaRange"))));
        // The model's months, joined by a dash.
        const auto shownRange
            = [&] { return page.aggregateModel()->viewRange().replace(" - ", QStringLiteral(" \u2014 ")); };
        QTRY_COMPARE(range->property("text").toString(), QStringLiteral("March 2024 \u2014 July 2024"));
        const auto lines = [&] {
            QStringList texts;
            for (int row = 0; row < page.aggregateModel()->listView()->count(); ++row) {
                texts << page.aggregateModel()->listView()->get(row).value(QStringLiteral("name")).toString();
            }
            return texts;
        };
        // July's busy day lies after the first range.
        QVERIFY(!lines().contains(QStringLiteral("Busy 0")));
        const auto click = [&](const QString& name) {
            QQuickItem* button = qmlItem(page, name);
            QVERIFY(button);
            const QPoint at = button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint();
            QTest::mouseClick(page.quickWidget(), Qt::LeftButton, {}, at);
        };
        const QDate begin = page.aggregateModel()->viewRangeBegin();
        const QDate end = page.aggregateModel()->viewRangeEnd();
        click(QStringLiteral("showEarlierEvents"));
        QTRY_VERIFY(page.aggregateModel()->viewRangeBegin() < begin);
        QCOMPARE(page.aggregateModel()->viewRangeEnd(), end);
        // A month more, from the first week of its grid (the first of February is a Thursday).
        QTRY_COMPARE(range->property("text").toString(), QStringLiteral("January 2024 \u2014 July 2024"));
        QCOMPARE(range->property("text").toString(), shownRange());
        // The footer is at the end of the list: the list is scrolled there first.
        agenda->setProperty("contentY", agenda->property("contentHeight").toReal());
        QMetaObject::invokeMethod(agenda, "positionViewAtEnd");
        QTRY_VERIFY(qmlItem(page, QStringLiteral("showUpcomingEvents")));
        QTRY_VERIFY(qmlItem(page, QStringLiteral("showUpcomingEvents"))->isVisible());
        const QDate later = page.aggregateModel()->viewRangeEnd();
        click(QStringLiteral("showUpcomingEvents"));
        QTRY_VERIFY(page.aggregateModel()->viewRangeEnd() > later);
        QTRY_VERIFY(lines().contains(QStringLiteral("Busy 0")));
    }

    // An event that went into a hidden calendar brings a hint with a button that shows the
    // calendar; a second event into it refreshes the one hint.
    void aHiddenCalendarsHintSwitchesTheCalendarOn()
    {
        CalendarWidget page;
        QVERIFY(showOn(page, QDate(2024, 5, 15), CalendarWidget::Month));
        QTreeView* tree = page.calendarTree();
        QTRY_COMPARE(tree->model()->rowCount(), 3);
        const QModelIndex work = tree->model()->index(2, 0);
        QCOMPARE(work.data().toString(), QStringLiteral("Work"));
        QVERIFY(tree->model()->setData(work, Qt::Unchecked, Qt::CheckStateRole));
        QTRY_VERIFY(!manager()->calendarSettings()->calendarSelection(QStringLiteral("Work")));
        Q_EMIT manager()->showNotificationTurnOnCalendar(QStringLiteral("Work"));
        Q_EMIT manager()->showNotificationTurnOnCalendar(QStringLiteral("Work"));
        QQuickItem* root = page.quickWidget()->rootObject();
        QTRY_COMPARE(itemsNamed(root, QStringLiteral("hiddenCalendarHint")).size(), 1);
        QQuickItem* hint = itemsNamed(root, QStringLiteral("hiddenCalendarHint")).first();
        QCOMPARE(itemsNamed(hint, QStringLiteral("hintText")).value(0)->property("text").toString(),
            QStringLiteral("You have added the event to the hidden calendar Work"));
        QQuickItem* button = itemsNamed(hint, QStringLiteral("hintSwitchOn")).value(0);
        QVERIFY(button);
        QTRY_VERIFY(button->isVisible() && button->width() > 0);
        const QPoint at = button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint();
        QTest::mouseClick(page.quickWidget(), Qt::LeftButton, {}, at);
        QTRY_VERIFY(manager()->calendarSettings()->calendarSelection(QStringLiteral("Work")));
        QTRY_COMPARE(itemsNamed(root, QStringLiteral("hiddenCalendarHint")).size(), 0);
        QTRY_COMPARE(work.data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    }

    // Resting the pointer on an event shows its tip: the times before the title of a timed
    // event (in the application's zone), the title alone of an all-day one; a title from outside
    // without its bidirectional controls.
    void aShapeShowsItsTipWhileThePointerRestsOnIt_data()
    {
        QTest::addColumn<int>("view");
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QString>("tip");
        QTest::newRow("timed block") << int(CalendarWidget::Day) << "2024-06-12"
                                     << "First" << QStringLiteral("10:00\u201311:00 First");
        QTest::newRow("all-day bar") << int(CalendarWidget::Month) << "2024-05-15"
                                     << "Trip"
                                     << "Trip";
        QTest::newRow("list line") << int(CalendarWidget::List) << "2024-06-12"
                                   << "Second" << QStringLiteral("10:30\u201311:30 Second");
        // The title of another person, in its stored order.
        QTest::newRow("title from outside")
            << int(CalendarWidget::Day) << "2024-08-27" << QStringLiteral("Carol \u202Efdp.exe\u202C")
            << QStringLiteral("10:00\u201311:00 Carol fdp.exe");
    }
    void aShapeShowsItsTipWhileThePointerRestsOnIt()
    {
        QFETCH(int, view);
        QFETCH(QString, day);
        QFETCH(QString, summary);
        QFETCH(QString, tip);
        CalendarWidget page;
        QVERIFY(showOn(page, QDate::fromString(day, Qt::ISODate), CalendarWidget::CalendarView(view)));
        const auto shape = [&]() -> QQuickItem* {
            if (view == CalendarWidget::Day) {
                return blockNamed(page, day, summary);
            }
            if (view == CalendarWidget::List) {
                for (QQuickItem* line :
                    itemsNamed(qmlItem(page, QStringLiteral("agendaList")), QStringLiteral("agendaLine"))) {
                    if (line->isVisible() && line->property("lineText").toString().endsWith(summary)) {
                        return line;
                    }
                }
                return nullptr;
            }
            for (QQuickItem* label :
                itemsNamed(qmlItem(page, QStringLiteral("monthCell_") + day), QStringLiteral("eventLabel"))) {
                if (label->isVisible() && label->property("text").toString().endsWith(summary)) {
                    return label->parentItem();
                }
            }
            return nullptr;
        };
        QQuickItem* item = nullptr;
        QTRY_VERIFY((item = shape()));
        QTRY_VERIFY(item->width() > 0 && item->isVisible());
        QObject* toolTip = item->findChild<QObject*>(QStringLiteral("eventToolTip"));
        QVERIFY(toolTip);
        QVERIFY(!toolTip->property("opened").toBool());
        const QPoint at = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
        sendMouse(page.quickWidget(), QEvent::MouseMove, at + QPoint(1, 0), Qt::NoButton);
        sendMouse(page.quickWidget(), QEvent::MouseMove, at, Qt::NoButton);
        QTRY_VERIFY(toolTip->property("opened").toBool());
        QCOMPARE(toolTip->property("text").toString(), tip);
        // Drawn above the views, inside the scene's right edge.
        auto* tipItem = qobject_cast<QQuickItem*>(toolTip);
        QQuickItem* root = page.quickWidget()->rootObject();
        QVERIFY(tipItem->parentItem() && !tipItem->parentItem()->parentItem());
        QVERIFY(tipItem->x() >= 0 && tipItem->x() + tipItem->width() <= root->width() - 6);
        // Away from the shape the tip goes.
        sendMouse(page.quickWidget(), QEvent::MouseMove, QPoint(2, 2), Qt::NoButton);
        QTRY_VERIFY(!toolTip->property("opened").toBool());

        // Another view while a tip is open: its shape leaves the scene without a QML warning.
        sendMouse(page.quickWidget(), QEvent::MouseMove, at, Qt::NoButton);
        QTRY_VERIFY(toolTip->property("opened").toBool());
        const TestSupport::MessageRecorder messages;
        page.setCurrentView(CalendarWidget::Week);
        QTRY_VERIFY(qmlItem(page, QStringLiteral("period_") + day));
        QTest::qWait(50); // only lets the old view's items go
        QCOMPARE(messages.matching(QStringLiteral("qrc:/")).join(QLatin1Char('\n')), QString());
    }

    // An occurrence of a series is dragged like any event: that occurrence moves one hour
    // later, kept by the server beside its series, and the other occurrences stay.
    void aDraggedOccurrenceMovesAloneAndTheSeriesStays()
    {
        CalendarWidget page;
        QVERIFY(showOn(page, QDate(2024, 9, 17), CalendarWidget::Day));
        const auto occurrence
            = [&] { return blockNamed(page, QStringLiteral("2024-09-17"), QStringLiteral("Weekly sync")); };
        QTRY_VERIFY_WITH_TIMEOUT(occurrence(), 10000);
        QCOMPARE(occurrence()->y(), 13.0 * 72);
        QQuickItem* grid = qmlItem(page, QStringLiteral("timeGrid"));
        grid->setProperty("contentY", 12 * 72);
        QTRY_COMPARE(grid->property("contentY").toInt(), 12 * 72);
        QQuickItem* block = occurrence();
        dragDown(
            page.quickWidget(), block->mapToScene(QPointF(block->width() / 2, block->height() / 2)).toPoint(), 72, 12);

        // The server: the series with its rule, and beside it the one changed occurrence.
        const auto stored = [this] {
            if (const auto mailbox = m_server.mailbox(QStringLiteral("alice"), QStringLiteral("Calendar"))) {
                for (const auto& message : mailbox->messages) {
                    const QString text = QString::fromUtf8(message.raw);
                    if (text.contains(QLatin1String("weekly@example.test"))) {
                        return text;
                    }
                }
            }
            return QString();
        };
        QTRY_VERIFY_WITH_TIMEOUT(stored().contains(QLatin1String("recurrenceId")), 10000);
        QVERIFY(stored().contains(QLatin1String("<xrule")));
        // The views: the 17th one hour later, the 10th and 24th where they were.
        const auto starts = [&] {
            QMap<QString, QString> found;
            for (CalendarEventItem* item : page.aggregateModel()->sourceModel()->events()) {
                if (item->parentEvent() && item->event()->eventUid() == QLatin1String("weekly@example.test")) {
                    found.insert(item->event()->recurrenceId().toUTC().date().toString(Qt::ISODate),
                        CalendarTestSupport::utcText(item->event()->dateStart()));
                }
            }
            return found;
        };
        QTRY_COMPARE_WITH_TIMEOUT(
            starts().value(QStringLiteral("2024-09-17")), QStringLiteral("2024-09-17T11:00:00Z"), 10000);
        QCOMPARE(starts().value(QStringLiteral("2024-09-10")), QStringLiteral("2024-09-10T10:00:00Z"));
        QCOMPARE(starts().value(QStringLiteral("2024-09-24")), QStringLiteral("2024-09-24T10:00:00Z"));
    }

    void resizingAnEventsEdgesChangesItsStoredTimes()
    {
        CalendarWidget page;
        // Work's launch: 14:00 to 15:00 in the application's zone (11:00 to 12:00 UTC).
        QVERIFY(showLaunchDay(page));
        const auto launch = [&] { return launchBlock(page); };
        QWidget* view = page.quickWidget();
        const auto drag = [&](const QString& strip, int pixels) {
            QQuickItem* area = itemsNamed(launch(), strip).value(0);
            QVERIFY(area);
            // The edges are 10 pixels deep: grabbed 9 pixels inside the block's edge.
            QQuickItem* block = launch();
            const bool bottom = strip == QLatin1String("bottomResizeArea");
            const QPoint at
                = block->mapToScene(QPointF(block->width() / 2, bottom ? block->height() - 9 : 9)).toPoint();
            dragDown(view, at, pixels, 6);
        };
        CalendarEventDbProvider events(manager()->getDbEngine());
        const QString uid = QStringLiteral("launch@example.test");
        // The lower edge half an hour down: it ends at 15:30.
        drag(QStringLiteral("bottomResizeArea"), 36);
        QTRY_COMPARE_WITH_TIMEOUT(CalendarTestSupport::utcText(events.eventBy(uid)->dateEnd()),
            QStringLiteral("2024-05-15T12:30:00Z"), 10000);
        QCOMPARE(
            CalendarTestSupport::utcText(events.eventBy(uid)->dateStart()), QStringLiteral("2024-05-15T11:00:00Z"));
        // The upper edge an hour up: it starts at 13:00 (once the block shows the new end).
        const auto shows = [&](int begin, int end) {
            return launch() && launch()->property("beginMinute").toInt() == begin
                && launch()->property("endMinute").toInt() == end;
        };
        QTRY_VERIFY(shows(14 * 60, 15 * 60 + 30));
        drag(QStringLiteral("topResizeArea"), -72);
        QTRY_COMPARE_WITH_TIMEOUT(CalendarTestSupport::utcText(events.eventBy(uid)->dateStart()),
            QStringLiteral("2024-05-15T10:00:00Z"), 10000);
        QCOMPARE(CalendarTestSupport::utcText(events.eventBy(uid)->dateEnd()), QStringLiteral("2024-05-15T12:30:00Z"));
        // Edges move in 10-minute steps: 24 pixels (20 minutes) down, the end at 15:50 ...
        QTRY_VERIFY(shows(13 * 60, 15 * 60 + 30));
        drag(QStringLiteral("bottomResizeArea"), 24);
        QTRY_COMPARE_WITH_TIMEOUT(CalendarTestSupport::utcText(events.eventBy(uid)->dateEnd()),
            QStringLiteral("2024-05-15T12:50:00Z"), 10000);
        // ... and 12 pixels (10 minutes) down, the start at 13:10.
        QTRY_VERIFY(shows(13 * 60, 15 * 60 + 50));
        drag(QStringLiteral("topResizeArea"), 12);
        QTRY_COMPARE_WITH_TIMEOUT(CalendarTestSupport::utcText(events.eventBy(uid)->dateStart()),
            QStringLiteral("2024-05-15T10:10:00Z"), 10000);
        QCOMPARE(CalendarTestSupport::utcText(events.eventBy(uid)->dateEnd()), QStringLiteral("2024-05-15T12:50:00Z"));
    }

    // The page's own dates name months and days in the interface's language (the default
    // locale the language setting makes), not the system's. (The title stayed English in a
    // Russian interface.)
    void theDatesFollowTheInterfaceLanguage()
    {
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        const auto restore = qScopeGuard([before] { QLocale::setDefault(before); });
        CalendarWidget page;
        QVERIFY(showOn(page, QDate(2024, 5, 15), CalendarWidget::Month));
        QQuickItem* title = qmlItem(page, QStringLiteral("navigationTitle"));
        QVERIFY(title);
        // The month stands alone: its nominative, not the genitive of a date ("мая"), and as a
        // title it starts with a capital (Russian writes month names in lower case).
        const QString expected = QStringLiteral("Май 2024");
        QTRY_COMPARE(title->property("text").toString(), expected);
    }

    // A block dropped on the time grid starts on the nearest 5 minutes and keeps its length:
    // 30 pixels down are 25 minutes (it jumped to the nearest quarter hour, 30 minutes).
    void aDroppedBlockStartsOnTheNearestFiveMinutes()
    {
        CalendarWidget page;
        QVERIFY(showLaunchDay(page));
        CalendarEventDbProvider events(manager()->getDbEngine());
        const QString uid = QStringLiteral("launch@example.test");
        // Earlier tests may have moved its edges: the drop is measured from where it is.
        const QDateTime start = events.eventBy(uid)->dateStart();
        const QDateTime end = events.eventBy(uid)->dateEnd();
        QQuickItem* block = launchBlock(page);
        dragDown(
            page.quickWidget(), block->mapToScene(QPointF(block->width() / 2, block->height() / 2)).toPoint(), 30, 6);
        QTRY_COMPARE_WITH_TIMEOUT(CalendarTestSupport::utcText(events.eventBy(uid)->dateStart()),
            CalendarTestSupport::utcText(start.addSecs(25 * 60)), 10000);
        QCOMPARE(CalendarTestSupport::utcText(events.eventBy(uid)->dateEnd()),
            CalendarTestSupport::utcText(end.addSecs(25 * 60)));
    }
};

QTEST_MAIN(TestCalendarWidget)
#include "tst_calendarwidget.moc"
