// The VTODO XML form of a task: reading folder messages, writing calendar objects, and
// reading back what was written.

#include "Tasks/Parsing/TaskSerializable.h"
#include "Tasks/Parsing/TaskXmlReader.h"
#include "Tasks/Parsing/TaskXmlWriter.h"

#include <QTest>

using Kestrune::Calendars::Attendee;
using Tasks::Method;
using Tasks::Task;

namespace {

// Puts the given children into a vtodo nested as in a folder message, with 12 as the message UID.
// Both texts go through a single arg() call, so a percent sign followed by a digit inside the
// children is not taken for a placeholder.
QString wrap(const QString& vtodoChildren, const QString& vtodoAttributes = QString())
{
    return QStringLiteral("<folderMessage folder=\"v1\" UID=\"12\"><EMail><MIME type=\"text\" subtype=\"calendar\">"
                          "<iCalendar><vCalendar method=\"PUBLISH\" version=\"2.0\"><vtodo%2>%1</vtodo></vCalendar>"
                          "</iCalendar></MIME></EMail></folderMessage>")
        .arg(vtodoChildren, vtodoAttributes);
}

// Gives the bare output of the writer, with no XML declaration and no surrounding element. Leaving
// out the files differs from passing an empty collection: the first adds nothing after the
// calendar, the second adds a noMIME element.
QString written(const Task& task, Method method = Method::Publish,
    const std::optional<Kestrune::Mail::MimeCollection>& files = std::nullopt)
{
    QString text;
    QXmlStreamWriter writer(&text);
    Tasks::WriteTaskToXml(writer, task, method, files);
    return text;
}

QDateTime utc(const QString& text)
{
    return QDateTime::fromString(text, Qt::ISODate).toUTC();
}

/// Every field of a task as text, one per line, so that one comparison shows all
/// differences.
QString describe(const Task& task)
{
    QStringList lines;
    lines << QStringLiteral("mailbox=%1 uid=%2 origUid=%3 taskUid=%4")
                 .arg(task.mailbox)
                 .arg(task.uid)
                 .arg(task.origUid)
                 .arg(task.taskUid);
    // A dash marks an absent value, which keeps it apart from a stored 0.
    lines << QStringLiteral("sequence=%1 completed=%2 priority=%3")
                 .arg(task.sequence ? QString::number(*task.sequence) : QStringLiteral("-"))
                 .arg(task.completed ? QString::number(*task.completed) : QStringLiteral("-"))
                 .arg(task.priority ? QString::number(int(*task.priority)) : QStringLiteral("-"));
    for (const QDateTime& dt : { task.createdAt, task.dtStamp, task.startAt, task.endAt, task.lastModified }) {
        // The number after the slash is the Qt::TimeSpec, which is 1 for UTC, as in
        // "2024-01-31T23:59:00Z/1". Without it, equal instants held in different zones would give
        // the same text.
        lines << (dt.isValid() ? dt.toUTC().toString(Qt::ISODate) + QLatin1Char('/') + QString::number(dt.timeSpec())
                               : QStringLiteral("null"));
    }
    lines << QStringLiteral("organizer=%1 %2/%3")
                 .arg(task.isOrganizer)
                 .arg(task.organizer.userName, task.organizer.realName);
    lines << QStringLiteral("subject=%1").arg(task.subject) << QStringLiteral("description=%1").arg(task.description);
    for (const Attendee& attendee : task.participants) {
        lines << QStringLiteral("attendee %1/%2 role=%3 partstat=%4 rsvp=%5")
                     .arg(attendee.getAddress().getPeer(), attendee.getAddress().getRealName())
                     .arg(attendee.getRole())
                     .arg(attendee.getPartstat())
                     .arg(attendee.getRsvp());
    }
    for (const Tasks::File& file : task.files) {
        lines << QStringLiteral("file %1 part=%2 size=%3").arg(file.name, file.partId).arg(file.size);
    }
    return lines.join(QLatin1Char('\n'));
}

// Fills the fields that survive writing and reading. The mailbox, both UIDs, the last modification
// and the files stay at their defaults, since the written text does not bring them back.
Task fullTask()
{
    Task task;
    task.taskUid = QStringLiteral("task-1@example.test");
    task.sequence = 4;
    task.createdAt = utc(QStringLiteral("2024-01-31T23:59:00Z"));
    task.dtStamp = utc(QStringLiteral("2024-02-01T08:00:00Z"));
    task.startAt = utc(QStringLiteral("2024-02-02T09:30:15Z"));
    // A deadline given in another zone is written, and read back, as the same instant in UTC.
    task.endAt = QDateTime(QDate(2024, 2, 10), QTime(18, 0), Qt::OffsetFromUTC, 3 * 3600);
    task.isOrganizer = true;
    task.organizer = { QStringLiteral("alice@example.test"), QStringLiteral("Alice Example") };
    task.participants << Attendee(Kestrune::Mail::Address(QStringLiteral("bob@example.test"), QStringLiteral("Bob")),
        Kestrune::Calendars::OptParticipant, Kestrune::Calendars::Accepted, false);
    task.participants << Attendee(Kestrune::Mail::Address(QStringLiteral("carol@example.test"), QString()),
        Kestrune::Calendars::ReqParticipant, Kestrune::Calendars::NeedsAction, true);
    // The angle brackets and the ampersand must be escaped by the writer, or the text would not be
    // well-formed. The line feed and the Cyrillic letters in the description check that element
    // text is otherwise left alone.
    task.subject = QStringLiteral("Prepare the <release> & notes");
    task.description = QStringLiteral("Line one\nЛиния два");
    task.completed = 37;
    task.priority = Tasks::Priority(3);
    return task;
}

} // namespace

// Works on strings in memory, so the tests share no state and can run in any order. Where a slot
// has a partner ending in _data, Qt Test runs it once for each row the partner adds, and QFETCH
// picks up the columns by name.
class TestTaskXml : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void defaultTaskHoldsNothing()
    {
        const Task task;
        // Attendees and files add no lines when there are none, so the text ends right after the
        // empty description.
        QCOMPARE(describe(task),
            QStringLiteral("mailbox= uid=0 origUid=0 taskUid=\nsequence=- completed=- priority=-\nnull\nnull\nnull\n"
                           "null\nnull\norganizer=0 /\nsubject=\ndescription="));
    }

    void copiesAreIndependent()
    {
        Task source = fullTask();
        source.files << Tasks::File { QStringLiteral("a.txt"), QStringLiteral("2"), 10 };
        Task copy = source;
        QCOMPARE(describe(copy), describe(source));
        // These two changes would reach the source if the copy shared its lists or its file
        // objects with it. Qt containers may share their data until one side is modified, so the
        // test has to modify the copy and not merely compare it.
        copy.participants.clear();
        copy.files.first().name = QStringLiteral("b.txt");
        QCOMPARE(source.participants.size(), 2);
        QCOMPARE(source.files.first().name, QStringLiteral("a.txt"));
    }

    void progressFollowsPercentComplete_data()
    {
        QTest::addColumn<int>("percent");
        QTest::addColumn<int>("progress");
        // -1 stands for a task without the value, because the test fills in the percentage only
        // from 0 upwards. An absent value and 0 both count as not started, and 100 alone among
        // these rows counts as done.
        QTest::newRow("absent") << -1 << int(Tasks::Progress::NotStarted);
        QTest::newRow("zero") << 0 << int(Tasks::Progress::NotStarted);
        QTest::newRow("between") << 37 << int(Tasks::Progress::InProgress);
        QTest::newRow("hundred") << 100 << int(Tasks::Progress::Done);
    }
    void progressFollowsPercentComplete()
    {
        QFETCH(int, percent);
        QFETCH(int, progress);
        Task task;
        if (percent >= 0) {
            task.completed = quint8(percent);
        }
        QCOMPARE(int(Tasks::progressOf(task)), progress);
    }

    void emptyVtodoGivesAnEmptyTaskWithTheMessageUid()
    {
        const std::optional<Task> task = Tasks::FromFolderMessageXml(wrap(QString()));
        QVERIFY(task);
        QCOMPARE(task->uid, 12u);
        // The UID is the one thing expected to be set. The message also names a folder, "v1", but
        // the mailbox stays empty, so a caller has to fill it in.
        Task expected;
        expected.uid = 12;
        QCOMPARE(describe(*task), describe(expected));
    }

    // Texts that give no task at all, whatever else they hold.
    void malformedTextsGiveNoTask_data()
    {
        QTest::addColumn<QString>("xml");
        // The same element names directly under the message do not count: without a vtodo there is
        // no task.
        QTest::newRow("no vtodo") << QStringLiteral(
            "<folderMessage UID=\"3\"><summary>S</summary><uid>u</uid><due>20240101T000000Z</due></folderMessage>");
        QTest::newRow("not well-formed") << wrap(QStringLiteral("<summary>S</summary"));
        // A date that cannot be read discards the whole task, whereas a readable date before 1980
        // merely leaves its field unset, as the next test shows.
        QTest::newRow("month 13") << wrap(QStringLiteral("<due>20231301T000000Z</due>"));
        QTest::newRow("date-time without Z") << wrap(QStringLiteral("<created>20231201T000000</created>"));
        // An element that is present but empty is an error here, while leaving the element out
        // gives a null date.
        QTest::newRow("empty dtstamp") << wrap(QStringLiteral("<dtstamp></dtstamp>"));
        // Negative numbers are refused, but a value that is too large is not: 300 is accepted
        // below and cut to 8 bits.
        QTest::newRow("negative percent") << wrap(QStringLiteral("<percent-complete>-1</percent-complete>"));
        QTest::newRow("negative sequence") << wrap(QStringLiteral("<sequence>-2</sequence>"));
        QTest::newRow("text priority") << wrap(QStringLiteral("<priority>high</priority>"));
        QTest::newRow("message UID not a number")
            << QStringLiteral("<folderMessage UID=\"x\"><vtodo/></folderMessage>");
        // The vtodo in this message is intact. The parserError attribute on a neighbouring part is
        // enough to reject everything.
        QTest::newRow("parser error in a part") << wrap(QString()).replace(QStringLiteral("<EMail>"),
            QStringLiteral("<EMail><MIME parserError=\"bad base64\" disposition=\"attachment\"/>"));
    }
    void malformedTextsGiveNoTask()
    {
        QFETCH(QString, xml);
        QVERIFY(!Tasks::FromFolderMessageXml(xml));
    }

    void fieldValuesAreReadAsTheServerSentThem_data()
    {
        QTest::addColumn<QString>("children");
        QTest::addColumn<QString>("line");
        // The first half of the expected text is the deadline and the second the creation date,
        // the order in which the test joins them.
        QTest::newRow("date before 1980 is unset")
            << QStringLiteral("<due>19700101T000000Z</due><created>20240131T235900Z</created>")
            << QStringLiteral("null|2024-01-31T23:59:00Z/1");
        // 300 is 256 + 44, so 44 is left once the value is held in eight bits.
        QTest::newRow("percent keeps its low 8 bits")
            << QStringLiteral("<percent-complete>300</percent-complete>") << QStringLiteral("completed=44");
        QTest::newRow("priority outside the three")
            << QStringLiteral("<priority>3</priority>") << QStringLiteral("priority=3");
        // The CN merely repeats the address, and nothing is expected after the slash. In the next
        // row the CN differs from the address and is kept as the real name.
        QTest::newRow("CN equal to the address")
            << QStringLiteral("<organizer CN=\"a@example.test\">MAILTO:a@example.test</organizer>")
            << QStringLiteral("organizer=0 a@example.test/");
        // The prefix is matched by case: "MAILTO:" is taken off, while "mailto:" remains part of
        // the user name.
        QTest::newRow("lower-case mailto stays")
            << QStringLiteral("<organizer CN=\"A\">mailto:a@example.test</organizer>")
            << QStringLiteral("organizer=0 mailto:a@example.test/A");
        // Unlike an empty dtstamp, an empty organizer address does not cost the task.
        QTest::newRow("empty organizer keeps the task")
            << QStringLiteral("<organizer>MAILTO:</organizer>") << QStringLiteral("organizer=0 /");
        QTest::newRow("later organizer wins")
            << QStringLiteral("<organizer>MAILTO:a@x</organizer><organizer CN=\"B\">MAILTO:b@x</organizer>")
            << QStringLiteral("organizer=0 b@x/B");
    }
    void fieldValuesAreReadAsTheServerSentThem()
    {
        QFETCH(QString, children);
        QFETCH(QString, line);
        const std::optional<Task> task = Tasks::FromFolderMessageXml(wrap(children));
        QVERIFY(task);
        QString text = describe(*task);
        // The two date lines of the first row are joined so that one row names them.
        if (line.contains(QLatin1Char('|'))) {
            const QStringList lines = text.split(QLatin1Char('\n'));
            text = lines.at(5) + QLatin1Char('|') + lines.at(2);
        }
        QVERIFY2(text.contains(line), qPrintable(text));
    }

    void attachmentsAreReadFromTheMessageParts()
    {
        const QString xml = wrap(QString()).replace(QStringLiteral("</EMail>"),
            QStringLiteral(
                "<MIME disposition=\"attachment\" Type-name=\"report.pdf\" estimatedSize=\"2048\" partID=\"2\"/>"
                "<MIME disposition=\"inline\" Type-name=\"inline.png\" estimatedSize=\"5\" partID=\"3\"/>"
                "<MIME disposition=\"attachment\" Disposition-filename=\"a b.txt\" Type-name=\"x\" "
                "estimatedSize=\"7\" partID=\"4\"/>"
                "<MIME disposition=\"attachment\" estimatedSize=\"7\" partID=\"5\"/>"
                "<MIME disposition=\"attachment\" Type-name=\"big\" estimatedSize=\"lots\" partID=\"6\"/>"
                "</EMail>"));
        const std::optional<Task> task = Tasks::FromFolderMessageXml(xml);
        QVERIFY(task);
        // Five parts are added and two become files. Part 3 is inline, part 5 has no name and part
        // 6 has a size that is not a number. Such a part is skipped by itself, while the task and
        // the other files are kept.
        QCOMPARE(task->files.size(), 2);
        // A start of -2 takes the last two lines, which are the files because describe() prints
        // them last. Part 4 has two names, and its Disposition-filename wins over the Type-name
        // "x".
        QCOMPARE(describe(*task).section(QLatin1Char('\n'), -2),
            QStringLiteral("file report.pdf part=2 size=2048\nfile a b.txt part=4 size=7"));
    }

    void writerFollowsTheElementOrder()
    {
        Task task;
        task.sequence = 0;
        task.createdAt = utc(QStringLiteral("2024-01-31T23:59:00Z"));
        task.lastModified = utc(QStringLiteral("2024-02-01T00:00:00Z"));
        task.priority = Tasks::Priority::Low;
        // Shows which elements depend on a value. Organizer and summary are written even when
        // empty, but the empty task UID, the empty description and the unset dates leave no
        // element. The last modification is set and still does not appear. The sequence goes out
        // one higher, 0 as 1, and Low is written as 9.
        QCOMPARE(written(task, Method::Request),
            QStringLiteral("<iCalendar><vCalendar method=\"REQUEST\" version=\"2.0\"><vtodo recurrence=\"no\">"
                           "<created>20240131T235900Z</created><organizer>MAILTO:</organizer><summary></summary>"
                           "<sequence>1</sequence><priority>9</priority></vtodo></vCalendar></iCalendar>"));
    }

    void writerWritesOrganizerAndAttendees()
    {
        Task task;
        task.isOrganizer = true;
        task.taskUid = QStringLiteral("u1");
        task.organizer = { QStringLiteral("alice@example.test"), QString() };
        task.participants << Attendee(
            Kestrune::Mail::Address(QStringLiteral("bob@example.test"), QStringLiteral("Bob")),
            Kestrune::Calendars::OptParticipant, Kestrune::Calendars::Accepted, false);
        // The comparison is literal, so the order of the attributes counts as well. The organizer
        // has an address but no real name and gets an empty CN, while the wholly empty organizer
        // in the previous test gets none. With no sequence set there is no sequence element, not a
        // 1.
        QCOMPARE(written(task, Method::Cancel),
            QStringLiteral("<iCalendar><vCalendar method=\"CANCEL\" version=\"2.0\"><vtodo recurrence=\"no\" "
                           "organizer=\"yes\"><uid>u1</uid><organizer CN=\"\">MAILTO:alice@example.test</organizer>"
                           "<summary></summary><attendee CN=\"Bob\" PARTSTAT=\"ACCEPTED\" ROLE=\"OPT-PARTICIPANT\" "
                           "RSVP=\"false\">MAILTO:bob@example.test</attendee></vtodo></vCalendar></iCalendar>"));
    }

    void attachmentPartsFollowTheCalendar_data()
    {
        QTest::addColumn<int>("parts");
        QTest::addColumn<QString>("tail");
        // -1 means that no collection is passed at all, which differs from a collection with 0
        // parts.
        QTest::newRow("no collection") << -1 << QStringLiteral("</iCalendar>");
        QTest::newRow("empty collection") << 0 << QStringLiteral("</iCalendar><noMIME/>");
        QTest::newRow("one uploaded file") << 1 << QStringLiteral("</iCalendar><MIME");
    }
    void attachmentPartsFollowTheCalendar()
    {
        QFETCH(int, parts);
        QFETCH(QString, tail);
        std::optional<Kestrune::Mail::MimeCollection> files;
        if (parts >= 0) {
            // Creates a collection that is present but empty. With 0 parts the loop adds nothing
            // and the writer has to put out noMIME.
            files.emplace();
            for (int i = 0; i < parts; ++i) {
                files->append(Kestrune::Mail::MIME::asFile(QStringLiteral("up-%1").arg(i), QStringLiteral("f.txt")));
            }
        }
        const QString text = written(Task(), Method::Publish, files);
        // Compares only the start of what follows the calendar, so a row need not spell out the
        // whole MIME element. The id of the uploaded file is looked for separately.
        QVERIFY2(text.mid(text.indexOf(QStringLiteral("</iCalendar>"))).startsWith(tail), qPrintable(text));
        if (parts > 0) {
            QVERIFY2(text.contains(QStringLiteral("up-0")), qPrintable(text));
        }
    }

    // What the writer writes reads back the same, but for the sequence (one higher), the
    // last modification (never written), the role (kept by the writer) and what comes from
    // the server's message (mailbox, UIDs, files).
    void roundTripKeepsTheFields_data()
    {
        QTest::addColumn<Task>("task");
        QTest::newRow("every field") << fullTask();
        Task bare;
        // All dates are invalid in this row and have to come back as null, and the optional
        // numbers have to stay absent.
        bare.organizer.userName = QStringLiteral("x@example.test");
        QTest::newRow("organiser only") << bare;
        Task done = fullTask();
        done.completed = 100;
        done.priority = Tasks::Priority::High;
        done.isOrganizer = false;
        // An absent sequence must stay absent; the increase by one applies only to a sequence that
        // is set.
        done.sequence.reset();
        QTest::newRow("done, high, not organiser, no sequence") << done;
    }
    void roundTripKeepsTheFields()
    {
        QFETCH(Task, task);
        // The writer produces no message element, so one is put around its output. Its UID 7 is
        // the value expected in the task that is read.
        const QString text = QStringLiteral("<folderMessage UID=\"7\">") + written(task, Method::Publish)
            + QStringLiteral("</folderMessage>");
        const std::optional<Task> back = Tasks::FromFolderMessageXml(text);
        QVERIFY(back);
        Task expected = task;
        expected.uid = 7;
        expected.lastModified = QDateTime();
        if (expected.sequence) {
            // The full task has sequence 4, so 5 is expected.
            expected.sequence = *expected.sequence + 1;
        }
        for (const QDateTime* field : { &expected.createdAt, &expected.dtStamp, &expected.startAt, &expected.endAt }) {
            // The reader gives dates in UTC and describe() prints the zone, so the expected dates
            // must be in UTC too: a deadline of 18:00 at +03:00 becomes 15:00. The list holds
            // pointers to const, but they point into the local, non-const expected task, so
            // writing through the cast is well defined.
            const_cast<QDateTime&>(*field) = field->isValid() ? field->toUTC() : QDateTime();
        }
        // The attendee lines include the role, so Bob must still be an optional participant here,
        // unlike after a trip through the database tables.
        QCOMPARE(describe(*back), describe(expected));
        // In the row without a deadline the zone is compared with itself, so the check has an
        // effect only where a deadline is set.
        QCOMPARE(back->endAt.timeSpec(), task.endAt.isValid() ? Qt::UTC : back->endAt.timeSpec());
    }

    void serializableWritesTheSameIntoStreamsAndNodes()
    {
        const Task task = fullTask();
        Kestrune::Mail::MimeCollection files;
        files.append(Kestrune::Mail::MIME::asFile(QStringLiteral("up-1"), QStringLiteral("plan.txt")));
        const Tasks::TaskSerializable object(task, Method::Request, files);

        QString streamed;
        {
            QXmlStreamWriter writer(&streamed);
            // The object writes the calendar and the file parts side by side, so the caller has to
            // supply the element around them; otherwise the text would have two roots.
            writer.writeStartElement(QStringLiteral("calendarPublish"));
            object.serialize(writer);
            writer.writeEndElement();
        }
        XMLNode request = XMLNode::createXMLTopNode("calendarPublish");
        object.serialize(request);
        // The XMLNode form adds its output as children of the given node: first the calendar, then
        // a MIME node for the one file.
        QCOMPARE(request.nChildNode(), 2);
        QCOMPARE(QString::fromUtf8(request.getChildNode(0).getName()), QStringLiteral("iCalendar"));
        QCOMPARE(QString::fromUtf8(request.getChildNode(1).getName()), QStringLiteral("MIME"));

        // Both forms carry the same task.
        const std::optional<Task> fromStream = Tasks::FromFolderMessageXml(streamed);
        // The string is allocated by the XML library and must be released with freeXMLString().
        // That is done before the QVERIFY below, which returns early on failure and would leak it.
        char* nodeText = request.createXMLString(0);
        const std::optional<Task> fromNode = Tasks::FromFolderMessageXml(QString::fromUtf8(nodeText));
        XMLNode::freeXMLString(nodeText);
        QVERIFY(fromStream && fromNode);
        // Neither text has a folderMessage element, yet the reader finds the task in both. The two
        // results are compared with each other, and the subject then ties them to the source task,
        // including its escaped characters.
        QCOMPARE(describe(*fromNode), describe(*fromStream));
        QCOMPARE(fromStream->subject, task.subject);

        // The text form copies the text without its line feeds.
        const Tasks::TaskSerializable text(QStringLiteral("<iCalendar>\n<vCalendar method=\"REPLY\"/>\n</iCalendar>"),
            Kestrune::Mail::MimeCollection());
        QString out;
        {
            QXmlStreamWriter writer(&out);
            text.serialize(writer);
        }
        // Only the two line feeds are gone and the markup is otherwise as passed in. The empty
        // collection adds noMIME here as well.
        QCOMPARE(out, QStringLiteral("<iCalendar><vCalendar method=\"REPLY\"/></iCalendar><noMIME/>"));
    }

    void methodIsProbedWithoutParsingTheTask_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<int>("method");
        // Neither the name of the element nor the value of the attribute depends on case, but the
        // name of the attribute does: METHOD in the next row is not found.
        QTest::newRow("upper-case element, lower-case value")
            << QStringLiteral("<VCALENDAR method=\"reply\"><vtodo/></VCALENDAR>") << int(Method::Reply);
        QTest::newRow("attribute named METHOD") << QStringLiteral("<vCalendar METHOD=\"REPLY\"/>") << -1;
        // An unknown value still counts as a method and becomes Publish, whereas a missing
        // attribute gives no value.
        QTest::newRow("unknown value is publish")
            << QStringLiteral("<vCalendar method=\"ADD\"/>") << int(Method::Publish);
        // A vCalendar without the attribute does not end the search; the one after it is looked at
        // too.
        QTest::newRow("second vCalendar has it")
            << QStringLiteral("<r><vCalendar/><vCalendar method=\"CANCEL\"/></r>") << int(Method::Cancel);
        QTest::newRow("malformed") << QStringLiteral("<vCalendar") << -1;
    }
    void methodIsProbedWithoutParsingTheTask()
    {
        QFETCH(QString, xml);
        QFETCH(int, method);
        const std::optional<Method> found = Tasks::GetMethodFromVCalendarXml(xml);
        // No value is mapped to -1, the number the rows use for texts in which no method is found.
        QCOMPARE(found ? int(*found) : -1, method);
    }
};

QTEST_GUILESS_MAIN(TestTaskXml)
#include "tst_taskxml.moc"
