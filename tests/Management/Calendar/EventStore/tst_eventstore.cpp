// An event as the server hands it over (folder report, message tree) and as the "Events"
// table and its journal keep it, on a real SQLite file.

#include "../../../Support/LogCapture.h"
#include "CalendarTestSupport.h"

#include "Calendar/CalendarEvent.h"
#include "Calendar/Database/CalendarEventDbProvider.h"
#include "Transactions/FolderMessages.h"
#include "Types/Mail/Mailbox.h"

#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace Kestrune::Calendars;
using Kestrune::Mail::Address;

namespace {

// Feeds messageTrees(), the attachment test and singlePartsFromMime(). The uid, summary and
// organizer are compared there by value, and the changed instance has to inherit all three, so
// editing them here means editing those tests.
const char* const ICalendar = "<iCalendar xmlns=\"urn:ietf:params:xml:ns:xcal\"><vCalendar version=\"2.0\" "
                              "method=\"REQUEST\"><vevent><uid>ev-1</uid><summary>Parent</summary>"
                              "<organizer CN=\"Org\">MAILTO:org@example.test</organizer>"
                              "<dtstart>20240305T090000Z</dtstart><dtend>20240305T100000Z</dtend>"
                              "</vevent></vCalendar></iCalendar>";

// Goes through the real message class: the text is parsed to a node and fillFrom() reads the node,
// so the tests cover the parsing of the element as well as the copying into the event.
QSharedPointer<InMsg_FolderReport> report(const QString& xml)
{
    auto message = QSharedPointer<InMsg_FolderReport>::create(QStringLiteral("1"));
    XMLNode node = XMLNode::parseString(xml.toUtf8().constData());
    message->fillFrom(node);
    return message;
}

// The content goes in unescaped, which lets parts nest: a "multipart" takes other part() results
// as its content. Plain text passed here must therefore already be valid XML. The three values are
// replaced in one arg() call, so a "%1" inside the content is left alone.
QString part(const QString& type, const QString& subtype, const QString& content)
{
    return QStringLiteral("<MIME type=\"%1\" subtype=\"%2\">%3</MIME>").arg(type, subtype, content);
}

// Builds a one-hour event in "Calendar" whose summary equals its uid, so a result can be
// recognised by either. The alarm is given in seconds before the start, 900 being a quarter of an
// hour, and -1 means no alarm.
QSharedPointer<CalendarEvent> timedEvent(const QString& uid, const QDateTime& start, int alarmSeconds)
{
    auto event = QSharedPointer<CalendarEvent>::create();
    event->setEventUid(uid);
    event->setSummary(uid);
    event->setCalendarName(QStringLiteral("Calendar"));
    event->setDateStart(start);
    event->setDateEnd(start.addSecs(3600));
    event->setAlarm(Alarm(alarmSeconds));
    event->setObjectState(Kestrune::Environment::osSynced);
    // Comes after the setters because it writes the details text from the fields as they are now.
    // A test that later changes a field kept in that text has to call it again.
    event->applyDetails();
    return event;
}

} // namespace

// The tests share one database file. The tables are prepared once and emptied before every test
// function and every data row, so a test can compare whole tables and exact row counts without
// filtering out rows of earlier tests.
class TestEventStore : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QSqlDatabase m_db;

    // Reads the first column of a query past the providers, to check what is really stored and not
    // what the provider makes of it. A failed query gives its error text as the single value, so
    // the comparison in the test fails with the reason in view.
    QStringList column(const QString& sql)
    {
        QStringList values;
        QSqlQuery query(m_db);
        if (!query.exec(sql)) {
            return { query.lastError().text() };
        }
        while (query.next()) {
            // A NULL turned into a string would be empty and look like a stored empty text. The
            // marker keeps them apart, which the checks of Organizer (empty) and OrganizerReal
            // (NULL) depend on.
            values << (query.value(0).isNull() ? QStringLiteral("<null>") : query.value(0).toString());
        }
        return values;
    }

private Q_SLOTS:
    void initTestCase()
    {
        CalendarTestSupport::useTestZones();
        // A named connection leaves Qt's default one unset, so the providers have to work on the
        // database handed to them.
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("events"));
        m_db.setDatabaseName(m_dir.filePath(QStringLiteral("calendar.db")));
        QVERIFY(m_db.open());
        // Both prepare() calls must succeed on the new, empty file before a test runs, because
        // init() deletes from the two tables and fails if either is absent.
        QVERIFY(CalendarEventDbProvider(m_db).prepare());
        QVERIFY(CalendarEventOffilneDbProvider(m_db).prepare());
    }
    void init()
    {
        QSqlQuery query(m_db);
        QVERIFY(query.exec(QStringLiteral("DELETE FROM Events;")));
        QVERIFY(query.exec(QStringLiteral("DELETE FROM CalendarEvent_OfflineChanges;")));
    }

    // The three words differ in letter case on purpose: "HIGH", "low" and "Normal" must all be
    // recognised. They map to 1, 9 and 5, so a smaller number is more urgent, and 0 stands for no
    // priority.
    void reportPriorities_data()
    {
        QTest::addColumn<QString>("pty");
        QTest::addColumn<int>("priority");
        QTest::newRow("HIGH") << "<Pty>HIGH</Pty>" << 1;
        QTest::newRow("low") << "<Pty>low</Pty>" << 9;
        QTest::newRow("Normal") << "<Pty>Normal</Pty>" << 5;
        QTest::newRow("none") << "" << 0;
    }
    void reportPriorities()
    {
        QFETCH(QString, pty);
        QFETCH(int, priority);
        CalendarEvent event;
        // Starts from a priority already set, so the "none" row shows that a report without "Pty"
        // resets it to 0 instead of leaving the old value.
        event.setPriority(PriorityLow);
        event.fromFolderReport(
            report(QStringLiteral("<folderReport folder=\"v\" UID=\"12\">%1</folderReport>").arg(pty)),
            QTimeZone::utc());
        QCOMPARE(int(event.priority()), priority);
    }

    void aReportFillsTheSummaryFields()
    {
        CalendarEvent event;
        event.setUid(3);
        // The report below has no location. Reading it must leave this value alone, since a report
        // updates an event that may already hold fuller data.
        event.setLocation(QStringLiteral("kept"));
        event.fromFolderReport(
            report(QStringLiteral("<folderReport folder=\"v\" UID=\"12\"><E-From realName=\"Org\">org@example.test"
                                  "</E-From><Subject>Review</Subject><E-To realName=\"Bob\">bob@example.test</E-To>"
                                  "<E-To>carol@example.test</E-To><SIZE>2048</SIZE>"
                                  "<INTERNALDATE>20240301T120000Z</INTERNALDATE><Message-ID>ev-9</Message-ID>"
                                  "<ORIGUID>7</ORIGUID></folderReport>")),
            QTimeZone::utc());
        QCOMPARE(event.uid(), 12);
        QCOMPARE(event.origUid(), 7);
        QCOMPARE(event.organizer().getPeer(), QStringLiteral("org@example.test"));
        QCOMPARE(event.summary(), QStringLiteral("Review"));
        QCOMPARE(event.attendees().size(), 1); // only the first "E-To"
        QCOMPARE(event.attendees().first().getAddress().getRealName(), QStringLiteral("Bob"));
        // The report names the recipient but carries no answer from him, so the attendee starts as
        // not having replied.
        QCOMPARE(event.attendees().first().getPartstat(), NeedsAction);
        QCOMPARE(event.size(), 2048);
        QCOMPARE(event.dateCreated(), QDateTime(QDate(2024, 3, 1), QTime(12, 0), Qt::UTC));
        // The event's own identifier comes from "Message-ID", while the "UID" attribute gives the
        // number checked as uid(). The two are separate: "ev-9" and 12 here.
        QCOMPARE(event.eventUid(), QStringLiteral("ev-9"));
        QCOMPARE(event.location(), QStringLiteral("kept"));

        // Without a UID the previous one stays; without "E-To" there are no attendees.
        event.fromFolderReport(report(QStringLiteral("<folderReport folder=\"v\"/>")), QTimeZone::utc());
        QCOMPARE(event.uid(), 12);
        QVERIFY(event.attendees().isEmpty());
    }

    // "read" is what fromXML() must return, which is true when the tree holds a calendar part. The
    // two numbers are the attachments and the changed instances expected from the same tree.
    void messageTrees_data()
    {
        QTest::addColumn<QString>("tree");
        QTest::addColumn<bool>("read");
        QTest::addColumn<int>("attachments");
        QTest::addColumn<int>("exceptions");
        const QString calendar = part("text", "calendar", QString::fromLatin1(ICalendar));
        const QString pdf = QStringLiteral("<MIME type=\"application\" subtype=\"pdf\" partID=\"2\" "
                                           "disposition=\"attachment\" dispositionName=\"a.pdf\"/>");
        // The inner event has a recurrenceId and its own start but no uid, summary or organizer.
        // Those can only come from the parent, which is what messageTrees() checks for this row.
        const QString instance = part("message", "rfc822",
            part("text", "calendar",
                QStringLiteral("<iCalendar><vCalendar><vevent><recurrenceId>20240306T090000Z</recurrenceId>"
                               "<dtstart>20240306T110000Z</dtstart></vevent></vCalendar></iCalendar>")));
        QTest::newRow("calendar only") << QStringLiteral("<EMail>%1</EMail>").arg(calendar) << true << 0 << 0;
        // A text part alone is no event, and it is not counted as an attachment either.
        QTest::newRow("plain text only") << QStringLiteral("<EMail>%1</EMail>").arg(part("text", "plain", "x")) << false
                                         << 0 << 0;
        // The "EMail" sits inside a "folderMessage" here and is the root in the other rows; the
        // reader has to accept both.
        QTest::newRow("calendar and pdf") << QStringLiteral("<folderMessage><EMail>%1</EMail></folderMessage>")
                                                 .arg(part("multipart", "mixed", calendar + pdf))
                                          << true << 1 << 0;
        QTest::newRow("changed instance")
            << QStringLiteral("<EMail>%1</EMail>").arg(part("multipart", "mixed", calendar + instance)) << true << 0
            << 1;
        // Same MIME type as in the row above, but the content is a mail and not a calendar part.
        // The content decides: this one counts as an attachment and adds no exception.
        QTest::newRow("forwarded mail is an attachment")
            << QStringLiteral("<EMail>%1</EMail>")
                   .arg(part("multipart", "mixed",
                       calendar + part("message", "rfc822", QStringLiteral("<EMail><Subject>fw</Subject></EMail>"))))
            << true << 1 << 0;
    }
    void messageTrees()
    {
        QFETCH(QString, tree);
        QFETCH(bool, read);
        QFETCH(int, attachments);
        QFETCH(int, exceptions);
        CalendarEvent event;
        event.setCalendarName(QStringLiteral("Calendar"));
        event.setUid(5);
        QCOMPARE(event.fromXML(XMLNode::parseString(tree.toUtf8().constData())), read);
        QCOMPARE(event.mimes().size(), attachments);
        QCOMPARE(event.exceptions().size(), exceptions);
        // Holds for the "plain text only" row too: the details are kept even when fromXML()
        // returns false.
        QVERIFY(!event.details().isEmpty());
        if (exceptions > 0) {
            // The changed instance has its own time and the parent's identity.
            const auto changed = event.exceptions().first();
            QCOMPARE(changed->eventUid(), QStringLiteral("ev-1"));
            QCOMPARE(changed->summary(), QStringLiteral("Parent"));
            QCOMPARE(changed->organizer().getPeer(), QStringLiteral("org@example.test"));
            // 11:00 is the instance's own start. The parent starts on 5 March at 09:00, and the
            // recurrenceId, 6 March at 09:00, names the occurrence being replaced, so neither may
            // show up here.
            QCOMPARE(changed->dateStart(), QDateTime(QDate(2024, 3, 6), QTime(11, 0), Qt::UTC));
        }
    }

    // An invitation shown in the mail reader is read before it is filed in any calendar: its
    // attachment names no calendar view and the reading asserts nothing; filed, it names its
    // calendar's view.
    void theAttachmentsNameTheViewOfTheEventsCalendar()
    {
        const QString pdf = QStringLiteral("<MIME type=\"application\" subtype=\"pdf\" partID=\"2\" "
                                           "disposition=\"attachment\" dispositionName=\"a.pdf\"/>");
        const QByteArray tree
            = QStringLiteral("<EMail>%1</EMail>")
                  .arg(part("multipart", "mixed", part("text", "calendar", QString::fromLatin1(ICalendar)) + pdf))
                  .toUtf8();
        for (const QString& calendar : { QString(), QStringLiteral("Calendar") }) {
            // Created before the event is read, and anew for each calendar name, so that the check
            // at the end sees the messages of this pass.
            TestLog::LogCapture log;
            CalendarEvent event;
            event.setCalendarName(calendar);
            QVERIFY(event.fromXML(XMLNode::parseString(tree.constData())));
            QCOMPARE(event.mimes().size(), 1);
            QCOMPARE(event.mimes().first().folderName(),
                calendar.isEmpty() ? QString() : Kestrune::Mail::Mailbox::fetchViewName(calendar));
            // A failed assertion is looked for in the log, so a reading that returns the right
            // values can still fail here.
            QCOMPARE(log.matching(QStringLiteral("Assertion Failed")), QStringList());
        }
    }

    void detailsTextRoundTrip()
    {
        CalendarEvent event;
        // Characters with a meaning in XML must be escaped on writing and restored on reading.
        // Without that the summary would come back changed or break the text for every other
        // field.
        event.setSummary(QStringLiteral("<b>not markup</b> & more"));
        event.setLocation(QStringLiteral("Room 1"));
        event.setDateStart(QDateTime(QDate(2024, 3, 5), QTime(6, 30), Qt::UTC));
        event.setDateEnd(QDateTime(QDate(2024, 3, 5), QTime(7, 0), Qt::UTC));
        event.setUid(44);
        event.applyDetails();
        const QString text = event.details();
        QVERIFY(text.startsWith(QStringLiteral("<EMail><MIME type=\"text\" subtype=\"calendar\"><iCalendar")));
        // The event has no attachments, and the text says so with this element, as the request
        // body does in theRequestBodyEndsWithNoMimeWithoutAttachments().
        QVERIFY(text.contains(QStringLiteral("<noMIME")));

        // Starts from an empty event, so equal fields below can only have come from the text. The
        // uid of 44 is not in it, which leaves the default of -1.
        CalendarEvent fresh;
        fresh.setDetails(text);
        QCOMPARE(fresh.summary(), event.summary());
        QCOMPARE(fresh.location(), event.location());
        QCOMPARE(fresh.dateStart(), event.dateStart());
        QCOMPARE(fresh.dateEnd(), event.dateEnd());
        QCOMPARE(fresh.uid(), -1); // server fields are not part of the text

        // Text that is not XML keeps every field and leaves no details.
        fresh.setDetails(QStringLiteral("<EMail><unclosed>"));
        QCOMPARE(fresh.summary(), event.summary());
        // Null, not merely empty: the unreadable text is dropped, and the text of the previous
        // successful setDetails() is not kept either.
        QVERIFY(fresh.details().isNull());
        // An empty text changes nothing.
        event.setDetails(QString());
        QCOMPARE(event.details(), text);
    }

    void theRequestBodyEndsWithNoMimeWithoutAttachments()
    {
        CalendarEvent event;
        event.setSummary(QStringLiteral("S"));
        XMLNode request = XMLNode::createXMLTopNode("calendarPublish");
        event.applyToXML(request);
        // The order matters as well as the number: the calendar comes first and the marker for "no
        // attachments" closes the body.
        QCOMPARE(request.nChildNode(), 2);
        QCOMPARE(QString::fromUtf8(request.getChildNode(0).getName()), QStringLiteral("iCalendar"));
        QCOMPARE(QString::fromUtf8(request.getChildNode(1).getName()), QStringLiteral("noMIME"));
    }

    // fromMime() gives a null pointer for a part that is not a calendar and for a calendar part
    // without a body, so callers have to test the result before using it.
    void singlePartsFromMime()
    {
        using Kestrune::Mail::MIME;
        QVERIFY(!CalendarEvent::fromMime(MIME(MimeType::Image, MimeSubtype::Png, QByteArray("png"), QString())));
        QVERIFY(!CalendarEvent::fromMime(MIME(MimeType::Text, MimeSubtype::Calendar, QByteArray(), QString())));
        const auto event
            = CalendarEvent::fromMime(MIME(MimeType::Text, MimeSubtype::Calendar, QByteArray(ICalendar), QString()));
        QVERIFY(event);
        QCOMPARE(event->eventUid(), QStringLiteral("ev-1"));
    }

    void aRowGivesTheEventBack()
    {
        CalendarEventDbProvider events(m_db);
        auto event = timedEvent(QStringLiteral("a"), QDateTime(QDate(2024, 3, 5), QTime(9, 0), Qt::UTC), 900);
        event->setUid(17);
        event->setOrigUid(11);
        event->setPriority(PriorityHigh);
        event->setBusyStatus(BusyStatus::BUSY);
        // timedEvent() has already written the details once, before the priority and busy status
        // were set. Writing them again keeps the stored text in line with the fields.
        event->applyDetails();
        QVERIFY(events.insert(event));
        // insert() puts the new row's id into the event passed in. The tests rely on that to
        // compare ids and to link journal rows.
        QVERIFY(event->iid() > 0);

        const auto back = events.selectByUid(QStringLiteral("Calendar"), 17);
        QVERIFY(back);
        QCOMPARE(back->iid(), event->iid());
        QCOMPARE(back->origUid(), 11);
        QCOMPARE(back->summary(), QStringLiteral("a"));
        QCOMPARE(back->dateStart(), event->dateStart());
        QCOMPARE(back->priority(), PriorityHigh);
        QCOMPARE(back->busyStatus(), BusyStatus::BUSY);
        QCOMPARE(back->alarm().trigger(), 900);
        QCOMPARE(back->getObjectState(), int(Kestrune::Environment::osSynced));
        // The same row found by the event's own identifier, without naming a calendar;
        // selectByUid() above needs the calendar along with the server's number.
        QCOMPARE(events.eventBy(QStringLiteral("a"))->iid(), event->iid());

        // No organizer: an empty address and a null display name; no recurrence: no end.
        QCOMPARE(column(QStringLiteral("SELECT Organizer FROM Events")), QStringList { "" });
        QCOMPARE(column(QStringLiteral("SELECT OrganizerReal FROM Events")), QStringList { "<null>" });
        QCOMPARE(column(QStringLiteral("SELECT Until FROM Events")), QStringList { "<null>" });
        QCOMPARE(column(QStringLiteral("SELECT IsSendReuqest FROM Events")), QStringList { "0" });

        // A stored priority that is not a number reads as none.
        QSqlQuery query(m_db);
        // SQLite stores a text that is no number even in a numeric column, so such a value can
        // really reach the reader.
        QVERIFY(query.exec(QStringLiteral("UPDATE Events SET Priority = 'x';")));
        QCOMPARE(int(events.selectByUid(QStringLiteral("Calendar"), 17)->priority()), 0);
    }

    // Of the five states in "Calendar", 4 and 5 become 6 (osNeedSyncServer) while 1, 3 and 8 stay
    // as they are. Overwriting one of those would lose the state it records.
    void reloadMarksOnlyEventsInStep()
    {
        CalendarEventDbProvider events(m_db);
        const QDateTime start(QDate(2024, 3, 5), QTime(9, 0), Qt::UTC);
        for (int state : { 1, 3, 4, 5, 8 }) {
            auto event = timedEvent(QStringLiteral("s%1").arg(state), start, -1);
            event->setObjectState(Kestrune::Environment::ObjectState(state));
            QVERIFY(events.insert(event));
        }
        // Has state 5 from timedEvent(), which would be changed in "Calendar". It stays 5 because
        // of its calendar alone.
        auto other = timedEvent(QStringLiteral("other"), start, -1);
        other->setCalendarName(QStringLiteral("Other"));
        QVERIFY(events.insert(other));
        QVERIFY(events.updateObjectStateForSync(QStringLiteral("Calendar"), Kestrune::Environment::osNeedSyncServer));
        QCOMPARE(column(QStringLiteral("SELECT EventUID || '=' || ObjectState FROM Events ORDER BY EventUID")),
            (QStringList { "other=5", "s1=1", "s3=3", "s4=6", "s5=6", "s8=8" }));
    }

    // A journal row is given an event's iid and a command but no calendar name. Its calendar is
    // known only through the event's row in Events, so the events have to be there when the
    // journal is selected or deleted by calendar.
    void journalRowsGoWithTheirCalendar()
    {
        CalendarEventDbProvider events(m_db);
        CalendarEventOffilneDbProvider journal(m_db);
        const QDateTime start(QDate(2024, 3, 5), QTime(9, 0), Qt::UTC);
        auto mine = timedEvent(QStringLiteral("mine"), start, -1);
        auto other = timedEvent(QStringLiteral("other"), start, -1);
        other->setCalendarName(QStringLiteral("Other"));
        QVERIFY(events.insert(mine));
        QVERIFY(events.insert(other));
        // No event has the iid 999, so this row belongs to no calendar and must be neither found
        // nor deleted through one.
        for (int iid : { mine->iid(), other->iid(), 999 }) {
            auto change = QSharedPointer<OfflineChange>::create();
            change->setIid(iid);
            change->setCommand(QStringLiteral("update"));
            QVERIFY(journal.insert(change));
        }
        QCOMPARE(journal.selectByCalendar(QStringLiteral("Calendar")).size(), 1);
        QVERIFY(journal.deleteByCalendar(QStringLiteral("Calendar")));
        // The other calendar's row and the row of an event already gone stay.
        QCOMPARE(column(QStringLiteral("SELECT IID FROM CalendarEvent_OfflineChanges ORDER BY IID")),
            (QStringList { QString::number(other->iid()), "999" }));
        // Deleting by iid works without a row in Events, which is how a row left behind by a
        // vanished event can still be removed. The other calendar's row remains.
        QVERIFY(journal.deleteByEvent(999));
        QCOMPARE(journal.select().size(), 1);
    }

    // Upcoming means the events that share the earliest alarm still to come, not every future
    // alarm. Counted from inAnHour, "first" rings at -600 s, "same moment" at 300 - 900 = -600 s,
    // and "later" at 3600 - 600 = 3000 s, so the first two are returned together.
    void theNearestAlarmsAreUpcoming()
    {
        CalendarEventDbProvider events(m_db);
        // The real clock is used because the two select functions take no time as a parameter.
        const QDateTime now = QDateTime::currentDateTimeUtc();
        // Seconds are cut off, so the start lies on a full minute between 59 and 60 minutes ahead.
        // Going through addSecs() also carries the date over when the test runs shortly before
        // midnight.
        const QDateTime inAnHour
            = QDateTime(now.date(), QTime(now.time().hour(), now.time().minute()), Qt::UTC).addSecs(3600);
        QVERIFY(events.insert(timedEvent(QStringLiteral("first"), inAnHour, 600)));
        QVERIFY(events.insert(timedEvent(QStringLiteral("same moment"), inAnHour.addSecs(300), 900)));
        QVERIFY(events.insert(timedEvent(QStringLiteral("later"), inAnHour.addSecs(3600), 600)));
        QVERIFY(events.insert(timedEvent(QStringLiteral("no alarm"), inAnHour, -1)));
        // Its alarm is at -60 - 600 = -660 s, a minute before the others. If the calendar of
        // another account were not left out, this event alone would be the nearest.
        auto shared = timedEvent(QStringLiteral("shared"), inAnHour.addSecs(-60), 600);
        shared->setCalendarName(QStringLiteral("~bob/Calendar"));
        QVERIFY(events.insert(shared));
        // Began ten minutes ago and runs for another fifty, so it is current. Its alarm was due 25
        // minutes ago and is no longer upcoming.
        auto current = timedEvent(QStringLiteral("current"), now.addSecs(-600), 900);
        QVERIFY(events.insert(current));

        QStringList upcoming;
        for (const auto& event : events.selectUpcommingEvents()) {
            upcoming << event->eventUid();
        }
        // The two events ring at the same moment, so their order in the result is not something to
        // rely on.
        upcoming.sort();
        QCOMPARE(upcoming, (QStringList { "first", "same moment" }));
        const auto nowCurrent = events.selectCurrentEvents();
        QCOMPARE(nowCurrent.size(), 1);
        QCOMPARE(nowCurrent.first()->eventUid(), QStringLiteral("current"));
    }

    // A recurring event's reminders are looked for while its rule still runs: an until day
    // counts to its end, and the range is compared as moments whatever its zone.
    void recurringEventsInARange_data()
    {
        QTest::addColumn<QDate>("until");
        QTest::addColumn<bool>("selected");
        const QDate today(2026, 3, 10);
        // The occurrence on this day is at 14:00 UTC. Taking the until day as its midnight would
        // end the rule before the range begins at 10:00 and lose that reminder.
        QTest::newRow("until the range's own day") << today << true;
        QTest::newRow("until the day before") << today.addDays(-1) << false;
        QTest::newRow("until later") << today.addDays(5) << true;
        QTest::newRow("no until") << QDate() << true;
    }
    void recurringEventsInARange()
    {
        QFETCH(QDate, until);
        QFETCH(bool, selected);
        CalendarEventDbProvider events(m_db);
        auto event = timedEvent(QStringLiteral("daily"), QDateTime(QDate(2026, 3, 1), QTime(14, 0), Qt::UTC), 600);
        event->setRecurrent(true);
        // The 0 means the series has no count, and an invalid date, as in the "no until" row,
        // means it has no last day. With both the series runs on.
        event->setRecurrenceRule(RecurrencyRule(RecurrencyRule::DAILY, Monday, 1, 0, until));
        QVERIFY(events.insert(event));
        // The same range given in another zone than the stored times.
        const QDateTime begin = QDateTime(QDate(2026, 3, 10), QTime(10, 0), Qt::UTC).toOffsetFromUtc(3 * 3600);
        const auto found = events.selectRecurrentEventsInRange(begin, begin.addSecs(6 * 3600));
        QCOMPARE(found.size(), selected ? 1 : 0);
        QVERIFY(events.removeByCalendar(QStringLiteral("Calendar")));
    }

    // A daily event counted 2^31 - 1 times from the server is stored with its last day without
    // walking its days (seconds per event, on the thread that stores them) and found later on.
    void anEventCountedWithoutEndIsStoredAtOnce()
    {
        CalendarEventDbProvider events(m_db);
        auto event = timedEvent(QStringLiteral("forever"), QDateTime(QDate(2026, 3, 1), QTime(14, 0), Qt::UTC), 600);
        event->setRecurrent(true);
        // With no until date the count alone ends the series, so its last day has to be worked out
        // from the count.
        event->setRecurrenceRule(RecurrencyRule(RecurrencyRule::DAILY, Monday, 1, 2147483647, QDate()));
        QElapsedTimer timer;
        timer.start();
        QVERIFY(events.insert(event));
        // Asked for before the time is checked, so the bound covers both the insert and this call.
        const QDate until = event->until();
        // A generous bound, not a measure: the walk took seconds for each of the two.
        QVERIFY2(timer.elapsed() < 2000, qPrintable(QStringLiteral("%1 ms").arg(timer.elapsed())));
        // 2147483647 days are more than five million years, so the last day is held at the end of
        // the year 9999. That keeps a four-digit year, and the stored text still sorts in date
        // order.
        QCOMPARE(until, QDate(9999, 12, 31));
        QCOMPARE(column(QStringLiteral("SELECT Until FROM Events")), QStringList { "9999-12-31" });
        // Over five years after the first start. The event must be found through its stored last
        // day, with 14:00 lying inside the range from 10:00 to 16:00.
        const QDateTime begin(QDate(2031, 6, 1), QTime(10, 0), Qt::UTC);
        QCOMPARE(events.selectRecurrentEventsInRange(begin, begin.addSecs(6 * 3600)).size(), 1);
        QVERIFY(events.removeByCalendar(QStringLiteral("Calendar")));
    }
};

// Runs on a QCoreApplication, so no display is needed. The include after it brings in the moc
// output, which a Q_OBJECT class declared in a .cpp file needs in order to link.
QTEST_GUILESS_MAIN(TestEventStore)
#include "tst_eventstore.moc"
