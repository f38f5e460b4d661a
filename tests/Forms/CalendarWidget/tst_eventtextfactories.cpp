// The preview line and the readable HTML of calendar mails, and the element tree that
// writes it. The application's zone (Moscow) differs from the system zone (New York).

#include "CalendarTestSupport.h"

#include "Calendar/CalendarEvent.h"
#include "Forms/CalendarWidget/MaerluneSdk/DomElement.h"
#include "Forms/CalendarWidget/MaerluneSdk/EventTextFactories.h"
#include "Utils/Gui/ThemeManager.h"

#include <QTest>

using Kestrune::Calendars::CalendarEvent;

namespace {

// Both arguments go in through a single arg() call, so a percent sign followed by a digit inside
// the inserted text is not taken for a placeholder. The times come before the summary, the extra
// elements after it.
QString icalendar(const QString& times, const QString& more = QString())
{
    return QStringLiteral("<iCalendar><vCalendar version=\"2.0\" method=\"REQUEST\"><vevent><uid>u@example.test</uid>"
                          "<dtstamp>20240301T080000Z</dtstamp>%1<summary>Plan</summary>%2</vevent></vCalendar>"
                          "</iCalendar>")
        .arg(times, more);
}

// Runs the factory's two steps in order: canHandle() fills the context from the UTF-8 bytes, and
// create() reads that same context. The marker text keeps a refused mail apart from an accepted
// one whose preview is empty.
QString preview(const QString& xml)
{
    EventPreviewFactory factory;
    EmailPreviewFactory::Factory::Context context;
    if (!factory.canHandle(xml.toUtf8(), context)) {
        return QStringLiteral("(not handled)");
    }
    return factory.create(context);
}

// An event whose texts carry markup characters on purpose, so that a missing escape shows up in
// the HTML. Its hours are UTC: 07:00 to 08:00 is 10:00 to 11:00 in Moscow.
QSharedPointer<CalendarEvent> meeting()
{
    auto event = QSharedPointer<CalendarEvent>::create();
    event->setSummary(QStringLiteral("<b>Plan</b> & \"go\""));
    event->setDateStart(QDateTime(QDate(2024, 5, 6), QTime(7, 0), Qt::UTC));
    event->setDateEnd(QDateTime(QDate(2024, 5, 6), QTime(8, 0), Qt::UTC));
    event->setOrganizer(Kestrune::Mail::Address(QStringLiteral("bob@example.test"), QStringLiteral("Bob <boss>")));
    event->addAttendee(Kestrune::Mail::Address(QStringLiteral("alice@example.test"), QStringLiteral("Alice")),
        Kestrune::Calendars::Accepted);
    // One value mixes markup, a web address with an ampersand in its query and a javascript: text,
    // so escaping and link detection have to work together.
    event->setLocation(QStringLiteral("Roof <i>1</i> https://example.test/map?a=1&b=2 javascript:alert(1)"));
    event->setDescription(QStringLiteral("First line\nsecond line"));
    return event;
}

// Builds a fresh root on each call, so a test can change the event and render it again without
// remains of the earlier output.
QString html(const QSharedPointer<CalendarEvent>& event)
{
    DomElement root(QStringLiteral("div"));
    EventTextFactory::CreateEventHTML(root, event);
    return root.build();
}

} // namespace

class TestEventTextFactories : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QTest runs this once before the other slots and their data functions. The zone has to be set
    // for the expected hours, and the locale for the English month and weekday names.
    void initTestCase()
    {
        CalendarTestSupport::useTestZones();
        ThemeManager::registerResources();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    }

    void thePreviewGivesTheDatesAndTimes_data()
    {
        QTest::addColumn<QString>("times");
        QTest::addColumn<QString>("shown");
        // The end date of an all-day event is exclusive: 5 May to 6 May is the single day 5 May.
        QTest::newRow("all day") << "<dtstart value=\"DATE\">20240505</dtstart><dtend value=\"DATE\">20240506</dtend>"
                                 << "5 May 2024,\nall day";
        // 10:00 and 11:00 in Moscow.
        QTest::newRow("one day") << "<dtstart>20240506T070000Z</dtstart><dtend>20240506T080000Z</dtend>"
                                 << "6 May 2024,\n10:00 \u2500 11:00";
        // An event that ends when it starts is still handled, but its preview is empty.
        QTest::newRow("no length") << "<dtstart>20240506T070000Z</dtstart><dtend>20240506T070000Z</dtend>"
                                   << "";
        // 20:00 and 22:00 UTC share a date, but in Moscow they are 23:00 on 6 May and 01:00 on 7
        // May, so both dates are expected. New York time would give one date.
        QTest::newRow("across midnight") << "<dtstart>20240506T200000Z</dtstart><dtend>20240506T220000Z</dtend>"
                                         << "6 May 2024 \u2500 7 May 2024,\n23:00 \u2500 01:00";
    }
    void thePreviewGivesTheDatesAndTimes()
    {
        QFETCH(QString, times);
        QFETCH(QString, shown);
        QCOMPARE(preview(icalendar(times)), shown);
    }

    void otherDataHasNoPreview()
    {
        QCOMPARE(preview(QStringLiteral("PGI+bm90IGFuIGV2ZW50PC9iPg==")), QStringLiteral("(not handled)"));
        QCOMPARE(preview(QStringLiteral("<html><body>text</body></html>")), QStringLiteral("(not handled)"));
    }

    void theEventsTextsAreEscapedBeforeTheyBecomeHtml()
    {
        const QString text = html(meeting());
        QVERIFY2(text.contains(QStringLiteral(">&lt;b&gt;Plan&lt;/b&gt; &amp; &quot;go&quot;</p>")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral(">Bob &lt;boss&gt;</p>")), qPrintable(text));
        // This searches the whole output, so it also fails if the event's HTML starts to use these
        // two tags for its own layout.
        QVERIFY(!text.contains(QStringLiteral("<b>")) && !text.contains(QStringLiteral("<i>")));
        // Only the web address became a link.
        QVERIFY2(text.contains(QStringLiteral("<a href=\"https://example.test/map?a=1&amp;b=2\">")), qPrintable(text));
        // Looks for the attribute and not the bare word, since the text itself may stay visible as
        // plain text.
        QVERIFY(!text.contains(QStringLiteral("href=\"javascript")));
        QVERIFY(text.contains(QStringLiteral("First line<br/>second line")));
        QVERIFY(text.contains(QStringLiteral(">Alice</span>")));
        QVERIFY(text.contains(QStringLiteral("<svg")));
        // Not this year: the year follows the month.
        QVERIFY2(text.contains(QStringLiteral("Monday, 6 May 2024, 10:00-11:00")), qPrintable(text));
    }

    void emptyValuesLeaveTheirRowsOut()
    {
        auto event = QSharedPointer<CalendarEvent>::create();
        event->setDateStart(QDateTime(QDate(2024, 5, 6), QTime(7, 0), Qt::UTC));
        event->setDateEnd(QDateTime(QDate(2024, 5, 6), QTime(8, 0), Qt::UTC));
        // Not an empty string, yet blanks alone must count as no description.
        event->setDescription(QStringLiteral("   "));
        const QString text = html(event);
        for (const char* label : { "Priority:", "Location:", "Description:", "Comment:" }) {
            QVERIFY2(!text.contains(QLatin1String(label)), label);
        }
        // The attendees row is the exception: it stays even though nobody was added.
        QVERIFY(text.contains(QStringLiteral("Attendees:")));
        event->setPriority(Kestrune::Calendars::PriorityHigh);
        QVERIFY(html(event).contains(QStringLiteral(">High</td>")));
    }

    void theElementTreeWritesItsHtml_data()
    {
        QTest::addColumn<QString>("built");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << DomElement(QStringLiteral("div")).build() << "<div></div>";
        DomElement styled(QStringLiteral("p"), QStringLiteral("text"));
        // Style pairs keep the order of the calls, margin before color, whereas attributes are
        // sorted by name.
        styled.appendCSSStyle(QStringLiteral("margin"), QStringLiteral("0px"))
            .appendCSSStyle(QStringLiteral("color"), QStringLiteral("red"));
        QTest::newRow("style pairs") << styled.build() << "<p style=\"margin: 0px; color: red;\">text</p>";
        DomElement nested(QStringLiteral("tr"));
        // Added as id, then class, but expected as class, then id.
        nested.addAttribute(QStringLiteral("id"), QStringLiteral("r"))
            .addAttribute(QStringLiteral("class"), QStringLiteral("c"));
        nested.addElement(QStringLiteral("td"), QStringLiteral("a"));
        // A child without text is still written with an opening and a closing tag.
        nested.addElement(QStringLiteral("td"));
        QTest::newRow("attributes by name, children in order")
            << nested.build() << "<tr class=\"c\" id=\"r\"><td>a</td><td></td></tr>";
    }
    void theElementTreeWritesItsHtml()
    {
        QFETCH(QString, built);
        QFETCH(QString, expected);
        QCOMPARE(built, expected);
    }
};

QTEST_MAIN(TestEventTextFactories)
#include "tst_eventtextfactories.moc"
