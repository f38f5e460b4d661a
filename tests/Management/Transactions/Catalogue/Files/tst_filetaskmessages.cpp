/*
 * Checks how file and task messages are read from XML: file entries, file contents, upload and
 * task notices, task events and meetings. Most tests parse one element through the read helper and
 * compare the getters with a table row, including rows with missing or malformed attributes.
 * Others fill message objects by hand to show that refilling leaves no old values behind and that
 * a message keeps its raw element usable after the reply has gone out of scope. File sizes and
 * positions are 64-bit throughout.
 */
#include "../CatalogueTestSupport.h"
#include "Transactions/FileMessages.h"
#include "Transactions/TaskServiceMessages.h"
#include "Types/Xml/XmlNodeUtils.h"

#include <QtTest/QtTest>

using namespace CatalogueTest;

// Groups the tests by message type; messages with several text fields are compared as one list, in
// the order named beside the table column.
class TestFileAndTaskMessages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fileInfo_data();
    void fileInfo();
    void fileData_data();
    void fileData();
    void fileDataStartsFromZero();
    void rawElementsOutliveTheReply();
    void aUtcModificationTimeIsReadWithTheEntry();
    void newUploaded();
    void taskCreated();
    void taskEvent_data();
    void taskEvent();
    void taskMeeting_data();
    void taskMeeting();
};

// Covers the defaults as well as the normal case: a missing text attribute reads as empty, a
// missing type as file and a missing size as 0.
void TestFileAndTaskMessages::fileInfo_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QStringList>("texts"); // name, directory, type, modified, attributes modified
    QTest::addColumn<qint64>("size");

    // The size of 5000000000 does not fit into 32 bits, so it would come back changed if it were
    // stored in an int on the way. The row has no type attribute and still expects file.
    QTest::newRow("file in a folder") << QByteArray(
        "<fileInfo id=\"4\" fileName=\"Отчёт.pdf\" directory=\"private/docs\" size=\"5000000000\" "
        "timeModified=\"20240131T120000Z\" timeAttrModified=\"20240201T080000Z\"/>")
                                      << QStringList { "Отчёт.pdf", "private/docs", "file", "20240131T120000Z",
                                             "20240201T080000Z" }
                                      << qint64(5000000000LL);
    QTest::newRow("directory") << QByteArray("<fileInfo fileName=\"docs\" type=\"directory\"/>")
                               << QStringList { "docs", "", "directory", "", "" } << qint64(0);
    // Reading a number stops at the first character that is not a digit, so 12kb gives 12. An
    // empty type is treated like a missing one.
    QTest::newRow("empty type is a file") << QByteArray("<fileInfo fileName=\"a\" type=\"\" size=\"12kb\"/>")
                                          << QStringList { "a", "", "file", "", "" } << qint64(12);
    // A size below zero says nothing of the file: it reads as unknown.
    QTest::newRow("negative and malformed size")
        << QByteArray("<fileInfo size=\" -7x\"/>") << QStringList { "", "", "file", "", "" } << qint64(0);
    // Text with no leading digits gives 0, the same result as a missing size, so size() alone does
    // not tell an empty file from an unknown size.
    QTest::newRow("size without digits") << QByteArray("<fileInfo size=\"big\"/>")
                                         << QStringList { "", "", "file", "", "" } << qint64(0);
}

// The size is compared apart from the texts because it is the one numeric field and must keep its
// full 64 bits.
void TestFileAndTaskMessages::fileInfo()
{
    QFETCH(QByteArray, xml);
    QFETCH(QStringList, texts);
    QFETCH(qint64, size);
    const auto info = read<InMsg_FileInfo>(xml);
    QVERIFY(info);
    QCOMPARE((QStringList {
                 info->filename(), info->directory(), info->type(), info->timeModified(), info->timeAttrModified() }),
        texts);
    QCOMPARE(info->size(), size);
}

// The three numbers share one column in the order size, slice, position, which the test has to
// repeat when it gathers the getters.
void TestFileAndTaskMessages::fileData_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QList<qint64>>("numbers"); // size, slice, position
    QTest::addColumn<QString>("content");

    // The position 2147483648 is one more than the largest signed 32-bit value, and the size is
    // beyond that limit as well.
    QTest::newRow("slice of a large file")
        << QByteArray("<fileData id=\"9\" fileName=\"video.mp4\" size=\"3000000000\" slice=\"65536\" "
                      "position=\"2147483648\">QUJD</fileData>")
        << QStringLiteral("video.mp4") << QList<qint64> { 3000000000LL, 65536, 2147483648LL } << QStringLiteral("QUJD");
    // Without slice and position both read as 0, which is how a file sent in one piece looks.
    QTest::newRow("whole small file") << QByteArray("<fileData fileName=\"sig.html\" size=\"4\">PGI+</fileData>")
                                      << QStringLiteral("sig.html") << QList<qint64> { 4, 0, 0 }
                                      << QStringLiteral("PGI+");
    QTest::newRow("nothing") << QByteArray("<fileData/>") << QString() << QList<qint64> { 0, 0, 0 } << QString();
}

void TestFileAndTaskMessages::fileData()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, name);
    QFETCH(QList<qint64>, numbers);
    QFETCH(QString, content);
    const auto data = read<InMsg_FileData>(xml);
    QVERIFY(data);
    QCOMPARE(data->filename(), name);
    QCOMPARE((QList<qint64> { data->size(), data->slice(), data->position() }), numbers);
    // The content is taken from the raw element and compared exactly as it was sent: QUJD comes
    // back as QUJD, so decoding is left to the user of the message.
    QCOMPARE(XmlNodeUtils::text(data->rawXml()), content);
}

// Fills the same object twice, which the table tests do not do, as they get a new message for each
// row.
void TestFileAndTaskMessages::fileDataStartsFromZero()
{
    InMsg_FileData data(QStringLiteral("1"));
    data.fillFrom(XMLNode::parseString("<fileData size=\"10\" slice=\"5\" position=\"5\"/>"));
    // This element has no slice or position. If fillFrom() wrote just the attributes it finds,
    // both would keep the 5 from the first fill.
    data.fillFrom(XMLNode::parseString("<fileData size=\"10\"/>"));
    QCOMPARE(data.position(), qint64(0));
    QCOMPARE(data.slice(), qint64(0));
    QCOMPARE(data.size(), qint64(10));
    // reset() has to clear the size too, which the second fill had left at 10.
    data.reset();
    QCOMPARE(data.size(), qint64(0));
}

// Both messages are filled from children of one parsed reply, and their raw elements are used
// after the reply's own variable has been destroyed.
void TestFileAndTaskMessages::rawElementsOutliveTheReply()
{
    InMsg_FileInfo info(QStringLiteral("1"));
    InMsg_FileData data(QStringLiteral("2"));
    {
        // The inner block ends the life of this handle, so the checks after it depend on what the
        // messages hold themselves.
        const XMLNode reply = XMLNode::parseString("<XIMSS><fileInfo fileName=\"a\"><x/></fileInfo>"
                                                   "<fileData fileName=\"b\">ZGF0YQ==</fileData></XIMSS>");
        info.fillFrom(reply.getChildNode("fileInfo"));
        data.fillFrom(reply.getChildNode("fileData"));
    }
    QCOMPARE(info.rawXml().nChildNode("x"), 1);
    QCOMPARE(XmlNodeUtils::text(data.rawXml()), QStringLiteral("ZGF0YQ=="));
    // No copy per message: both keep the reply's one document alive between them.
    QVERIFY(!info.rawXml().getParentNode().isEmpty());
    QVERIFY(info.rawXml().getParentNode() == data.rawXml().getParentNode());
}

// The UTC form is converted as the reply is read; the wall-clock form, which needs the
// server's zone, and anything else are left to the handler of the entry.
void TestFileAndTaskMessages::aUtcModificationTimeIsReadWithTheEntry()
{
    // The trailing Z marks the UTC form: 20260105T100007Z has to be 10:00:07 UTC on 5 January
    // 2026.
    const auto utc = read<InMsg_FileInfo>("<fileInfo fileName=\"a\" timeModified=\"20260105T100007Z\"/>");
    QVERIFY(utc->timeModifiedFromUtc());
    QCOMPARE(utc->timeModifiedFromUtc()->toUTC(), QDateTime(QDate(2026, 1, 5), QTime(10, 0, 7), Qt::UTC));
    // The value is held in a time zone instead of as plain UTC, so code that wants UTC fields has
    // to convert it first, as the comparison above does.
    QCOMPARE(utc->timeModifiedFromUtc()->timeSpec(), Qt::TimeZone);
    // The same digits without the Z give no value at all, not an invalid one.
    QVERIFY(
        !read<InMsg_FileInfo>("<fileInfo fileName=\"a\" timeModified=\"20260105T100007\"/>")->timeModifiedFromUtc());
    QVERIFY(!read<InMsg_FileInfo>("<fileInfo fileName=\"a\"/>")->timeModifiedFromUtc());
    // The Z still selects the UTC form although the X spoils the date. The result is then present
    // but invalid, so a caller has to test both that there is a value and that it is valid.
    const auto bad = read<InMsg_FileInfo>("<fileInfo fileName=\"a\" timeModified=\"2026010XT100007Z\"/>");
    QVERIFY(bad->timeModifiedFromUtc());
    QVERIFY(!bad->timeModifiedFromUtc()->isValid());
}

// A missing attribute gives an empty ID; the message itself is still created.
void TestFileAndTaskMessages::newUploaded()
{
    QCOMPARE(read<InMsg_newUploaded>("<newUploaded uploadID=\"up-17\"/>")->uploadID(), QStringLiteral("up-17"));
    QCOMPARE(read<InMsg_newUploaded>("<newUploaded/>")->uploadID(), QString());
}

void TestFileAndTaskMessages::taskCreated()
{
    QCOMPARE(read<InMsg_TaskCreated>("<taskCreated taskRef=\"t-1@chat\"/>")->taskRef(), QStringLiteral("t-1@chat"));
    QCOMPARE(read<InMsg_TaskCreated>("<taskCreated/>")->taskRef(), QString());
}

// The printable column holds the message's short description, which is made from the event name
// and leaves out the task and the body.
void TestFileAndTaskMessages::taskEvent_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("taskRef");
    QTest::addColumn<QString>("eventName");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("printable");

    // The XML entity is resolved, so &amp; arrives as a plain ampersand, while the JSON quotes and
    // the Cyrillic text come through unchanged. The body stays text; nothing here parses the JSON.
    QTest::newRow("chat event with JSON")
        << QByteArray("<taskEvent taskRef=\"chat-7\" eventName=\"message\">{\"text\":\"Привет &amp; «hi»\",\"n\":1}"
                      "</taskEvent>")
        << QStringLiteral("chat-7") << QStringLiteral("message")
        << QStringLiteral("{\"text\":\"Привет & «hi»\",\"n\":1}") << QStringLiteral("taskEvent(event=message)");
    QTest::newRow("no event name") << QByteArray("<taskEvent taskRef=\"chat-7\"/>") << QStringLiteral("chat-7")
                                   << QString() << QString() << QStringLiteral("taskEvent(event=)");
}

void TestFileAndTaskMessages::taskEvent()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, taskRef);
    QFETCH(QString, eventName);
    QFETCH(QString, value);
    QFETCH(QString, printable);
    const auto event = read<InMsg_TaskEvent>(xml);
    QVERIFY(event);
    QCOMPARE(event->taskRef(), taskRef);
    QCOMPARE(event->eventName(), eventName);
    QCOMPARE(event->value(), value);
    QCOMPARE(event->printableName(), printable);
    // name() is the fixed element word and does not vary with the event, unlike printableName().
    QCOMPARE(event->name(), QStringLiteral("taskEvent"));
}

// All five fields are plain text. The expiry time is kept as the server wrote it and is not
// converted to a date.
void TestFileAndTaskMessages::taskMeeting_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QStringList>("fields"); // set, name, task, expires, body

    QTest::newRow("meeting with body") << QByteArray(
        "<taskMeeting meetingSet=\"conf\" meetingName=\"room-1\" taskRef=\"t-9\" "
        "expires=\"20240131T120000Z\">{\"room\":1}</taskMeeting>")
                                       << QStringList { "conf", "room-1", "t-9", "20240131T120000Z", "{\"room\":1}" };
    QTest::newRow("attributes only") << QByteArray("<taskMeeting meetingSet=\"conf\" meetingName=\"r\"/>")
                                     << QStringList { "conf", "r", "", "", "" };
    // The body is the element's own text, so the x inside the child does not count and the body
    // stays empty.
    QTest::newRow("child elements are not the body")
        << QByteArray("<taskMeeting><data>x</data></taskMeeting>") << QStringList { "", "", "", "", "" };
}

// The getters are listed in the same order as the values of the fields column; a change to one has
// to be made in the other.
void TestFileAndTaskMessages::taskMeeting()
{
    QFETCH(QByteArray, xml);
    QFETCH(QStringList, fields);
    const auto meeting = read<InMsg_TaskMeeting>(xml);
    QVERIFY(meeting);
    QCOMPARE((QStringList { meeting->meetingSet(), meeting->meetingName(), meeting->taskRef(), meeting->expires(),
                 meeting->body() }),
        fields);
}

QTEST_GUILESS_MAIN(TestFileAndTaskMessages)
#include "tst_filetaskmessages.moc"
