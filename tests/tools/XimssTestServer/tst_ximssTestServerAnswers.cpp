// The server's answers, byte for byte, to a fixed run of packages over real HTTP on loopback:
// folder views over mail and calendar messages (hostile header texts, non-ASCII, deleted
// messages, texts that change between two browses, a second session over the same messages),
// packages sent again with the same ids, and malformed or unusual request texts, together with
// what the server's XML reader makes of each package. The transcript is compared with
// data/answers.txt; MAERLUNE_WRITE_ANSWERS=1 writes that file anew instead.

#include "HttpTestClient.h"
#include "XimssTestServer/XimssTestServer.h"

#include <QFile>
#include <QRandomGenerator>
#include <QtTest>
#include <memory>

using namespace XimssTest;

namespace {

// The login of the one account in Fixture. logIn, findAccount and mailbox are all given this name,
// so the two must change together.
const QString Alice = QStringLiteral("alice");
// The macro has to be a string literal set by the build, as it is joined here to the file name at
// compile time.
const QString AnswersFile = QStringLiteral(MAERLUNE_TEST_DATA_DIR "/answers.txt");

// INBOX has no generated messages: init() fills it from hostileTexts(). The counts 120 and 40 are
// repeated as loop bounds in browseAndReadEverything(), and a new count or seed gives other
// messages, so the recorded answers have to be written anew after such a change.
const QByteArray Fixture = R"({ "server": { "domain": "example.test" },
    "accounts": [ { "login": "alice", "password": "alice-password", "realName": "Alice Example",
        "mailboxes": [ { "name": "INBOX", "uidValidity": 77 },
            { "name": "Junk", "uidValidity": 78, "generate": { "count": 120, "seed": 5 } },
            { "name": "Calendar", "class": "IPF.Appointment", "uidValidity": 79,
              "generate": { "count": 40, "seed": 3 } } ] } ] })";

// X-Note and Keywords ask for headers that some of the hostile texts carry. The transcript also
// holds the request as parsed, so even a new order of these fields changes it.
const QByteArray MailFields
    = "<field>Subject</field><field>E-From</field><field>E-To</field><field>E-Cc</field><field>Bcc</field>"
      "<field>E-Reply-To</field><field>FLAGS</field><field>INTERNALDATE</field><field>SIZE</field>"
      "<field>Date</field><field>Pty</field><field>Content-Type</field><field>References</field>"
      "<field>In-Reply-To</field><field>Message-ID</field><field>UID</field><field>ORIGUID</field>"
      "<field>X-Note</field><field>Keywords</field>";
const QByteArray CalendarFields
    = "<field>FLAGS</field><field>INTERNALDATE</field><field>SIZE</field><field>ORIGUID</field><field>Subject</field>";

// Expects bare line feeds: a text that already has "\r\n" would come out with "\r\r\n". The
// argument is taken by value because replace() works in place.
QByteArray crlf(QByteArray text)
{
    return text.replace("\n", "\r\n");
}

// Messages whose headers and bodies hold what an escaper or a decoder gets wrong.
QVector<QByteArray> hostileTexts()
{
    // The order counts. init() gives index 1 and index 3 their own flags, and
    // answersAreTheRecordedOnes() changes the texts at 0, 1, 2 and 5 and removes the one at 4,
    // searching for exact pieces such as "Importance: low". In the HTML part the literal is broken
    // after \x9f because the "e" that follows is a hex digit and would be read as part of the
    // escape.
    return {
        crlf("From: \"O'Brien, <Sean> & Co\" <sean@example.test>\n"
             "To: a@example.test, \"B \\\"quoted\\\"\" <b@example.test>, =?UTF-8?B?Wm/Dqw==?= <zoe@example.test>\n"
             "Cc: undisclosed-recipients:;\n"
             "Subject: <b>bold</b> & \"quoted\" 'single' ]]> \t tab\n"
             "Date: Tue, 09 Jan 2024 08:30:00 +0100\n"
             "Message-ID: <a&b@example.test>\n"
             "References: <r1@example.test> <r2&\"@example.test>\n"
             "In-Reply-To: <r2&\"@example.test>\n"
             "X-Priority: 1\n"
             "X-Note: control \x01\x02\x1f chars and DEL \x7f\n"
             "Content-Type: text/plain; charset=utf-8\n"
             "\n"
             "Body with <tags> & ]]> and \"quotes\".\n"),
        crlf("From: =?UTF-8?Q?J=C3=BCrgen_M=C3=BCller?= <juergen@example.test>\n"
             "To: =?UTF-8?B?8J+YgCBTbWlsZXk=?= <smiley@example.test>\n"
             "Reply-To: replies@example.test\n"
             "Subject: =?UTF-8?B?0J/RgNC40LLQtdGCIOS4lueVjCDwn5iA?= raw \xc3\xa9t\xc3\xa9 \xe2\x82\xac\n"
             "Date: Wed, 10 Jan 2024 23:59:59 -0800\n"
             "Importance: low\n"
             "Keywords: one, two\n"
             "Content-Type: multipart/alternative; boundary=\"b1\"\n"
             "\n"
             "--b1\n"
             "Content-Type: text/plain; charset=utf-8\n"
             "Content-Transfer-Encoding: quoted-printable\n"
             "\n"
             "Gr=C3=BC=C3=9Fe & <hello>\n"
             "--b1\n"
             "Content-Type: text/html; charset=utf-8\n"
             "\n"
             "<p>Gr\xc3\xbc\xc3\x9f"
             "e &amp; &lt;hello&gt;</p>\n"
             "--b1--\n"),
        crlf("From: latin@example.test\n"
             "To: \n"
             "Subject: invalid \xff\xfe utf-8 \xc3 and =?ISO-8859-1?Q?caf=E9?=\n"
             "Date: not a date\n"
             "X-Note: =?UTF-8?B?invalid?=\n"
             "Content-Type: text/plain; charset=iso-8859-1\n"
             "\n"
             "caf\xe9\n"),
        crlf("From: deleted@example.test\n"
             "To: alice@example.test\n"
             "Subject: Deleted one\n"
             "Date: Thu, 11 Jan 2024 10:00:00 +0000\n"
             "\n"
             "gone\n"),
        crlf("From: organizer@example.test\n"
             "To: alice@example.test\n"
             "Subject: Invitation: <Review> & \"plan\"\n"
             "Date: Fri, 12 Jan 2024 10:00:00 +0000\n"
             "Content-Type: text/calendar; method=REQUEST; charset=utf-8\n"
             "\n"
             "BEGIN:VCALENDAR\n"
             "VERSION:2.0\n"
             "METHOD:REQUEST\n"
             "BEGIN:VEVENT\n"
             "UID:hostile-1@example.test\n"
             "DTSTAMP:20240112T100000Z\n"
             "DTSTART:20240115T090000Z\n"
             "DTEND:20240115T100000Z\n"
             "SUMMARY:Review <plan> & \"budget\" \xc3\xa9\\, \\; done\n"
             "DESCRIPTION:Line one\\nLine two ]]> \xf0\x9f\x98\x80\n"
             "ORGANIZER;CN=\"Org & Co\":mailto:organizer@example.test\n"
             "ATTENDEE;CN=Alice;PARTSTAT=NEEDS-ACTION:mailto:alice@example.test\n"
             "END:VEVENT\n"
             "END:VCALENDAR\n"),
        crlf("Subject: no sender, no date\n"
             "\n"
             "bare\n"),
    };
}

QString escaped(const QString& text)
{
    QString out;
    for (const QChar c : text) {
        if (c == QLatin1Char('\\')) {
            out += QStringLiteral("\\\\");
        } else if (c == QLatin1Char('|')) {
            out += QStringLiteral("\\|");
        } else if (c.unicode() < 0x20 || c.unicode() == 0x7f || c.isSurrogate() || c.unicode() >= 0xfffe) {
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        } else {
            out += c;
        }
    }
    return out;
}

// Every name, attribute (in order), text and child of a parsed element, one line each.
void describe(QByteArray& out, const XmlElement& element, int depth)
{
    QString line = QString(depth * 2, QLatin1Char(' ')) + escaped(element.name());
    for (const XmlElement::Attribute& attribute : element.attributes()) {
        line += QStringLiteral(" |%1=%2|").arg(escaped(attribute.first), escaped(attribute.second));
    }
    // Null and empty are kept apart: a null text adds nothing to the line, an empty one that is
    // not null adds "text||". Readers that differ only in this still give different output.
    if (!element.text().isNull()) {
        line += QStringLiteral(" text|%1|").arg(escaped(element.text()));
    }
    out += line.toUtf8() + '\n';
    // Children follow their parent's line in document order, indented by two more spaces, so both
    // the nesting and the order take part in the comparison.
    for (const XmlElement& child : element.children()) {
        describe(out, child, depth + 1);
    }
}

// Gives the outcome of reading a body as text that can be compared: "parsed: ok" and the tree, or
// "parsed: null, " and the error. A noop with id n1 inside XIMSS, both with null texts, gives
// "parsed: ok", then XIMSS indented by two spaces, then "noop |id=n1|" indented by four.
QByteArray parsed(const QByteArray& body, bool withStreamReader = false)
{
    QString error;
    const XmlElement root
        = withStreamReader ? XmlElement::parseWithStreamReader(body, &error) : XmlElement::parse(body, &error);
    // The error message is part of the result, so two readers that refuse the same body for
    // differently worded reasons do not count as equal. It is escaped to stay on one line.
    QByteArray out = "parsed: " + (root.isNull() ? "null, " + escaped(error).toUtf8() : QByteArray("ok")) + '\n';
    if (!root.isNull()) {
        describe(out, root, 1);
    }
    return out;
}

} // namespace

// QtTest calls init() before and cleanup() after every test function and every data row, so each
// starts with a fresh server, client and transcript. Only answersAreTheRecordedOnes() talks to the
// server; the other two tests work on XmlElement alone. The order of the posts in that test is the
// order of the transcript.
class XimssTestServerAnswersTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<XimssTestServer> m_server;
    std::unique_ptr<HttpTestClient> m_client;
    QUrl m_base;
    // Grows with each post() and is compared only at the end of answersAreTheRecordedOnes().
    QByteArray m_transcript;
    // The session that post() sends to. It is set by logIn() in the test, not by init(), and
    // setting it again moves all later packages to the new session.
    QString m_session;

    // Sends one body and appends four things to the transcript: the title, the body as
    // XmlElement::parse reads it in this process, the status with the content type, and the reply.
    // If the request does not finish, QVERIFY2 marks the test failed and leaves this method before
    // anything is appended.
    void post(const QString& title, const QByteArray& body)
    {
        const HttpResult result = m_client->post(sessionUrl(m_base, m_session, QStringLiteral("sync")), body);
        QVERIFY2(result.finished, qPrintable(title));
        QByteArray reply = result.body;
        // The id belongs to one login, so a fixed word takes its place before the reply is
        // recorded. The id must not be empty here, which the test checks after each login.
        reply.replace(m_session.toUtf8(), "SESSION");
        m_transcript += "== " + title.toUtf8() + '\n' + parsed(body) + "status " + QByteArray::number(result.status)
            + " " + result.header("Content-Type") + "\n" + reply + "\n";
    }
    // Puts all the requests into one XIMSS element, so they travel in a single HTTP post and share
    // one entry in the transcript.
    void package(const QString& title, const QByteArray& requests) { post(title, "<XIMSS>" + requests + "</XIMSS>"); }
    // Numbers the requests upwards from firstId: firstId 200 with UIDs 1 and 2 gives ids 200 and
    // 201. The view name goes into an attribute as it is, so it must already be escaped, and extra
    // must begin with a space. Callers leave enough room between their first ids that the ranges
    // do not overlap.
    QByteArray reads(const QByteArray& view, int firstId, const QVector<int>& uids, const QByteArray& extra = {})
    {
        QByteArray out;
        for (int i = 0; i < uids.size(); ++i) {
            out += "<folderRead id=\"" + QByteArray::number(firstId + i) + "\" folder=\"" + view + "\" UID=\""
                + QByteArray::number(uids.at(i)) + "\"" + extra + "/>";
        }
        return out;
    }
    // The UIDs in the order in which the messages are stored, which is not the order of a view
    // sorted descending.
    QVector<int> uids(const QString& mailbox) const
    {
        QVector<int> out;
        // The server hands out a copy: it is kept for the walk.
        const auto copy = m_server->mailbox(Alice, mailbox);
        for (const StoredMessage& message : copy->messages) {
            out.append(message.uid);
        }
        return out;
    }
    // The index is the position in INBOX, not a UID, so it shifts when an earlier message is
    // removed. The change works directly on the stored message on the server's side, without any
    // request from the client.
    void changeMessage(int index, const std::function<void(StoredMessage&)>& change)
    {
        m_server->withState([&](ServerState& state) {
            change(state.findAccount(Alice)->mail.mailboxes[QStringLiteral("INBOX")].messages[index]);
        });
    }
    // Has to run once in each session before the browse and read helpers, which name these views.
    // Two of the four are over INBOX and differ in sort order, fields and hideDeleted, so the same
    // messages are asked for in two ways. The id is a prefix: "o" gives o-1 to o-4.
    void openViews(const QByteArray& id)
    {
        package(QStringLiteral("open the views"),
            "<folderOpen id=\"" + id
                + "-1\" mailbox=\"INBOX\" folder=\"in&lt;box&gt; &quot;\xc3\xa9&quot;\" "
                  "sortField=\"INTERNALDATE\" sortOrder=\"desc\" hideDeleted=\"no\">"
                + MailFields
                + "</folderOpen>"
                  "<folderOpen id=\""
                + id
                + "-2\" mailbox=\"INBOX\" folder=\"live\" sortField=\"INTERNALDATE\" sortOrder=\"asc\" "
                  "hideDeleted=\"yes\"><field>Subject</field><field>FLAGS</field></folderOpen>"
                  "<folderOpen id=\""
                + id + "-3\" mailbox=\"Calendar\" folder=\"cal\" sortField=\"INTERNALDATE\" sortOrder=\"asc\">"
                + CalendarFields
                + "</folderOpen>"
                  "<folderOpen id=\""
                + id + "-4\" mailbox=\"Junk\" folder=\"junk\" sortField=\"INTERNALDATE\" sortOrder=\"asc\">"
                + MailFields + "</folderOpen>");
    }
    // Only the browse ids carry the given prefix; the read ids start at 100, 200, 300 and 400
    // whatever it is. Two calls with the same prefix and unchanged mailboxes therefore send
    // exactly the same packages.
    void browseAndReadEverything(const QByteArray& id)
    {
        // Must be the same escaped name that openViews() gave to its first view.
        const QByteArray inbox = "in&lt;box&gt; &quot;\xc3\xa9&quot;";
        package(QStringLiteral("browse the mail"),
            "<folderBrowse id=\"" + id + "-1\" folder=\"" + inbox
                + "\"><index from=\"0\" till=\"100\"/></folderBrowse>"
                  "<folderBrowse id=\""
                + id + "-2\" folder=\"live\"><index from=\"0\" till=\"3\"/><UID>3</UID><UID from=\"2\" till=\"5\"/>"
                + "</folderBrowse>");
        package(QStringLiteral("read the mail"), reads(inbox, 100, uids(QStringLiteral("INBOX"))));
        package(QStringLiteral("read the mail with a size limit"),
            reads("live", 200, uids(QStringLiteral("INBOX")), " totalSizeLimit=\"40\""));
        // Asks for 0 to 14, 15 to 29 and 30 to 44. With 40 generated messages the last index is
        // 39, so the last range also records what is answered for a range that runs past the end.
        for (int from = 0; from < 40; from += 15) {
            package(QStringLiteral("browse the calendar from %1").arg(from),
                "<folderBrowse id=\"" + id + "-c" + QByteArray::number(from) + "\" folder=\"cal\"><index from=\""
                    + QByteArray::number(from) + "\" till=\"" + QByteArray::number(from + 14) + "\"/></folderBrowse>");
        }
        const QVector<int> events = uids(QStringLiteral("Calendar"));
        // mid() cuts the last part short: with 40 events the parts hold 15, 15 and 10. Adding from
        // to the first id keeps the ids apart: 300 to 314, 315 to 329, 330 to 339.
        for (int from = 0; from < events.size(); from += 15) {
            package(
                QStringLiteral("read the calendar from %1").arg(from), reads("cal", 300 + from, events.mid(from, 15)));
        }
        // The ranges are 0 to 49, 50 to 99 and 100 to 149, so with 120 messages the last one again
        // reaches past the end.
        for (int from = 0; from < 120; from += 50) {
            package(QStringLiteral("browse junk from %1").arg(from),
                "<folderBrowse id=\"" + id + "-j" + QByteArray::number(from) + "\" folder=\"junk\"><index from=\""
                    + QByteArray::number(from) + "\" till=\"" + QByteArray::number(from + 49) + "\"/></folderBrowse>");
        }
        const QVector<int> junk = uids(QStringLiteral("Junk"));
        package(QStringLiteral("read some junk"), reads("junk", 400, junk.mid(0, 15)));
    }

private Q_SLOTS:
    // The fixture is loaded first because the INBOX filled below comes from it, and the server
    // listens only once the mail is in place. If a check fails here, QtTest does not run the test
    // function.
    void init()
    {
        m_server = std::make_unique<XimssTestServer>();
        QString error;
        QVERIFY2(m_server->loadFixtureJson(Fixture, &error), qPrintable(error));
        m_server->withState([](ServerState& state) {
            Mailbox& inbox = state.findAccount(Alice)->mail.mailboxes[QStringLiteral("INBOX")];
            const QVector<QByteArray> texts = hostileTexts();
            for (int i = 0; i < texts.size(); ++i) {
                // No UID is set here. Most requests take theirs from uids(), but the browse of
                // "live" names UIDs 2 to 5 outright.
                StoredMessage message;
                message.raw = texts.at(i);
                // Runs from 8 January 09:30 for the first text to 13 January 09:35 for the sixth.
                // The dates are fixed and all different, so sorting by INTERNALDATE has no ties
                // and does not depend on the clock.
                message.internalDate = QDateTime(QDate(2024, 1, 8 + i), QTime(9, 30 + i), Qt::UTC);
                // Index 3 is the text whose subject is "Deleted one". The two INBOX views treat it
                // under different hideDeleted settings.
                message.flags = i == 3 ? QStringList { QStringLiteral("Deleted"), QStringLiteral("Seen") }
                                       : QStringList { QStringLiteral("Seen") };
                if (i == 1) {
                    // A flag name with characters that need escaping in XML, since FLAGS is among
                    // the fields that the views ask for.
                    message.flags << QStringLiteral("Flagged") << QStringLiteral("$Work&<Play>");
                }
                inbox.append(message);
            }
        });
        QVERIFY2(m_server->listen(), qPrintable(m_server->errorString()));
        // Read only after listen(), which is given no port here.
        m_base = m_server->baseUrl();
        m_client = std::make_unique<HttpTestClient>();
        // QtTest uses one test object for the whole run, so what an earlier test appended would
        // otherwise remain.
        m_transcript.clear();
    }

    // Runs after a failed test too. The client goes first, so its connections are closed while the
    // server still exists.
    void cleanup()
    {
        m_client.reset();
        m_server.reset();
    }

    // Holds XmlElement::parse against parseWithStreamReader, which sets the standard, on 30000
    // damaged texts. Both must give the same tree or the same error message, so rewording an error
    // in one of them fails here as well.
    void requestsAreReadAsTheStreamReaderReadsThem()
    {
        // Requests as the client writes them, cut and spliced with pieces that a reader of XML
        // has to take care of.
        const QVector<QByteArray> seeds {
            "<XIMSS><folderRead id=\"12\" folder=\"cal\" UID=\"4711\" totalSizeLimit=\"1000\"/>"
            "<folderBrowse id=\"13\" folder=\"x\"><index from=\"0\" till=\"49\"/><UID>7</UID></folderBrowse></XIMSS>",
            "<XIMSS>\r\n <folderOpen id='1' mailbox=\"A &amp; B\" folder=\"v\">\n\t<field>Subject</field>"
            "<field> E-From </field></folderOpen>\n</XIMSS>",
            "<XIMSS><setSessionData id=\"2\"><value name=\"k\">a &lt;b&gt; &#x1F600; &#233;</value></setSessionData>"
            "</XIMSS>",
            "<iCalendar xmlns=\"urn:ietf:params:xml:ns:xcal\"><vCalendar version=\"2.0\"><vevent><summary>A &amp; B"
            "</summary><dtstart>20240101T080000Z</dtstart></vevent></vCalendar></iCalendar>",
        };
        // Many pieces are halves, such as an opening without its close, so one edit can break a
        // construct and a later one can complete it. The random picks depend on the length of this
        // list: adding a piece changes nearly all the texts that are tried.
        const QVector<QByteArray> pieces { "<", ">", "/>", "</", "&", ";", "&amp;", "&lt;", "&#", "&#x", "&#65;",
            "&#xD800;", "&#0;", "&#x10FFFF;", "&#x110000;", "&bogus;", "\"", "'", "=", " ", "\t", "\r", "\n", "\r\n",
            "]", "]]", "]]>", "<!--", "-->", "<![CDATA[", "<?", "?>", "<!DOCTYPE", "xml", "xmlns", ":", "a:b", "\x01",
            "\x7f", "\xc3\xa9", "\xff", "\xef\xbb\xbf", "\0", "-", ".", "_", "1", "x", "X", "id", "</XIMSS>", "<XIMSS>",
            "<a>", "</a>", "<a/>", "\xc2\xa0", "&#xA0;", "&#32;" };
        // The seed is fixed, so each run tries the same texts and a failure can be repeated.
        QRandomGenerator random(20261219);
        int accepted = 0;
        for (int round = 0; round < 30000; ++round) {
            QByteArray text = seeds.at(random.bounded(seeds.size()));
            // One to three edits, as bounded(3) gives 0, 1 or 2. Few edits leave a fair part of
            // the texts well-formed.
            const int edits = 1 + random.bounded(3);
            for (int edit = 0; edit < edits; ++edit) {
                // The + 1 lets an edit land behind the last character, which covers trailing
                // content after the root element.
                const int at = random.bounded(text.size() + 1);
                // From 0 to 2 bytes. With 0 a removal changes nothing and a replacement becomes an
                // insertion; a length that reaches past the end stops there. It is drawn for
                // insertions too, so each edit takes the same draws.
                const int length = random.bounded(3);
                const QByteArray& piece = pieces.at(random.bounded(pieces.size()));
                switch (random.bounded(3)) {
                case 0:
                    text.insert(at, piece);
                    break;
                case 1:
                    text.remove(at, length);
                    break;
                default:
                    text.replace(at, length, piece);
                    break;
                }
            }
            const QByteArray expected = parsed(text, true);
            // Relies on the exact start of what parsed() returns.
            accepted += expected.startsWith("parsed: ok") ? 1 : 0;
            const QByteArray actual = parsed(text);
            if (actual != expected) {
                // The text is escaped to make control characters visible. Bytes that are not valid
                // UTF-8 appear as replacement characters, so the message may not show the text
                // exactly.
                QFAIL(qPrintable(QStringLiteral("%1\nexpected: %2\nactual:   %3")
                                     .arg(escaped(QString::fromUtf8(text)), QString::fromUtf8(expected),
                                         QString::fromUtf8(actual))));
            }
        }
        qInfo("%d of the texts were well-formed", accepted);
        // Enough of them well-formed to test the reading, not only the refusing.
        QVERIFY2(accepted > 3000, qPrintable(QString::number(accepted)));
    }

    // One row without a change and one for each index from 0 to 12. The 13 is the number of
    // elements in the test below and must grow with that list, or the new elements are never given
    // a lone surrogate.
    void runsOfChildrenAreWrittenAsTheirElements_data()
    {
        QTest::addColumn<int>("cut");
        QTest::newRow("no lone surrogate") << -1;
        for (int cut = 0; cut < 13; ++cut) {
            QTest::newRow(qPrintable(QStringLiteral("lone surrogate in element %1").arg(cut))) << cut;
        }
    }

    void runsOfChildrenAreWrittenAsTheirElements()
    {
        // Given elements that a reply carries, one of them (or none) with a lone surrogate,
        // which only QXmlStreamWriter writes
        QFETCH(int, cut);
        // The two halves of U+1F600. Each is used without its partner, which makes the string
        // invalid UTF-16.
        const QString high(QChar(0xD83D));
        const QString low(QChar(0xDE00));
        QVector<XmlElement> elements {
            XmlElement(QStringLiteral("folderReport")).setAttribute(QStringLiteral("id"), QStringLiteral("a&\"\t")),
            XmlElement(QStringLiteral("response")).setText(QStringLiteral("x < \u00e9 \U0001F600 \r\n")),
            XmlElement(QStringLiteral("empty")),
            XmlElement(QStringLiteral("nested"))
                .addChild(XmlElement(QStringLiteral("inner")).setText(QStringLiteral(" "))),
            XmlElement(QStringLiteral("blank")).setText(QStringLiteral("  ")).addChild(XmlElement(QStringLiteral("c"))),
            XmlElement(QStringLiteral("control")).setText(QStringLiteral("a\u0001b\uFFFEc")),
            XmlElement(QStringLiteral("only-dropped")).setText(QStringLiteral("\u0001\uFFFF")),
            XmlElement(QStringLiteral("dropped-before-child"))
                .setText(QStringLiteral("\u0002"))
                .addChild(XmlElement(QStringLiteral("c"))),
            XmlElement(QStringLiteral("nbsp"))
                .setText(QStringLiteral("\u00a0"))
                .addChild(XmlElement(QStringLiteral("c"))),
            XmlElement(QStringLiteral("mixed"))
                .setText(QStringLiteral(" t "))
                .setAttribute(QStringLiteral("a"), QStringLiteral("\t\r\n \u0003<>"))
                .addChild(XmlElement(QStringLiteral("c")).setText(QStringLiteral("\u00e9 "))),
            XmlElement(QStringLiteral("x:colon")).setAttribute(QStringLiteral("a:b"), QStringLiteral("1")),
            XmlElement(QStringLiteral("plain")).setText(QStringLiteral("  ")),
            XmlElement(QStringLiteral("last")).setAttribute(QStringLiteral("v"), QStringLiteral("1")),
        };
        if (cut >= 0) {
            // Even indexes get a high half followed by a letter, odd ones a low half with nothing
            // before it, so both ways of being alone occur.
            elements[cut].setAttribute(QStringLiteral("odd"), cut % 2 == 0 ? high + QStringLiteral("x") : low);
            // The last element gets a lone half at the end of its text as well, right before the
            // closing tag.
            if (cut == 12) {
                elements[cut].setText(QStringLiteral("t") + high);
            }
        }
        XmlElement whole(QStringLiteral("XIMSS"));
        whole.setAttribute(QStringLiteral("respSeq"), QStringLiteral("7"));
        // Taken before the children are added: it stands for the outer element alone, and the runs
        // supply the children when toXml() joins them.
        const XmlElement shell = whole;
        for (const XmlElement& element : elements) {
            whole.addChild(element);
        }
        const QByteArray expected = whole.toXml();

        // When they are written in runs of every length, each by its markup where it has one,
        // kept as they are or as their markup alone where that reads back the same
        int readBack = 0;
        // Lengths from 1, where each element is its own run, to 13, where one run holds them all.
        for (int length = 1; length <= elements.size(); ++length) {
            QVector<XmlElement::Run> runs;
            QVector<XmlElement::Run> compact;
            // The last run takes what is left: length 5 gives runs of 5, 5 and 3.
            for (int from = 0; from < elements.size(); from += length) {
                runs.append(XmlElement::run(elements.mid(from, length)));
                compact.append(XmlElement::compact(runs.last()));
                readBack += compact.last().readBack ? 1 : 0;
                // Only a run marked readBack is asked for its children here. The others are still
                // checked through the whole output below.
                if (compact.last().readBack) {
                    // The elements read back write the same bytes.
                    QCOMPARE(XmlElement::run(compact.last().children()).markup, runs.last().markup);
                }
            }
            // Then the bytes are those of the whole element
            QCOMPARE(XmlElement::toXml(shell, runs), expected);
            QCOMPARE(XmlElement::toXml(shell, compact), expected);
        }
        // Without this the comparison inside the loop could be skipped every time and the test
        // would pass without having read anything back. It has to hold in the rows with a lone
        // surrogate too.
        QVERIFY(readBack > 0);
        // With no runs the outer element has to come out just as it writes itself.
        QCOMPARE(XmlElement::toXml(shell, {}), shell.toXml());
    }

    void answersAreTheRecordedOnes()
    {
        m_session = logIn(*m_client, m_base, Alice, QStringLiteral("alice-password"));
        QVERIFY(!m_session.isEmpty());

        // One session browses and reads everything, twice: the second time from what it kept.
        openViews("o");
        browseAndReadEverything("a");
        // The same prefix on purpose: every package is byte for byte one that this session has
        // already sent.
        browseAndReadEverything("a");
        const QByteArray inbox = "in&lt;box&gt; &quot;\xc3\xa9&quot;";
        // Taken before the changes below, so the packages built from it keep asking for the
        // original UIDs.
        const QVector<int> mail = uids(QStringLiteral("INBOX"));

        // A package sent again with the same ids gets its first answers, also after the
        // messages changed; the same id with another request is a new request.
        const QByteArray again = reads(inbox, 500, mail.mid(0, 3))
            + "<folderBrowse id=\"503\" folder=\"live\"><index from=\"0\" till=\"9\"/></folderBrowse>";
        package(QStringLiteral("a package"), again);
        // The new subject is as long as the old one, so the size does not give the change away.
        // Since the subject and the flags both differ now, an answer worked out anew for the
        // repeated package would not match the first.
        changeMessage(0, [](StoredMessage& message) {
            message.raw.replace("Subject: <b>bold</b>", "Subject: <i>ital</i>");
            message.flags.append(QStringLiteral("Answered"));
        });
        package(QStringLiteral("the same package again"), again);
        package(QStringLiteral("the same id, another request"),
            "<folderRead id=\"500\" folder=\"" + inbox + "\" UID=\"" + QByteArray::number(mail.at(1)) + "\"/>");

        // Texts change between two browses: in place with the same length, longer, flags only;
        // one message is deleted, one removed, one added.
        changeMessage(1, [](StoredMessage& message) { message.raw.replace("Importance: low", "Importance: hig"); });
        // Makes the text 23 bytes longer and puts a second X-Note before the one it already has.
        // The line ending is written out because crlf() is not applied here.
        changeMessage(2, [](StoredMessage& message) { message.raw.prepend("X-Note: added <first>\r\n"); });
        // Replaces all the flags, so Seen goes as well, and moves attrsVersion on. The raw text
        // stays as it was.
        changeMessage(5, [](StoredMessage& message) {
            message.flags = QStringList { QStringLiteral("Deleted") };
            ++message.attrsVersion;
        });
        m_server->withState([](ServerState& state) {
            Mailbox& box = state.findAccount(Alice)->mail.mailboxes[QStringLiteral("INBOX")];
            // Removes the calendar invitation. This must come after the change at index 5, because
            // that message moves to index 4 here.
            box.messages.removeAt(4);
            StoredMessage message;
            message.raw = crlf("From: \"New & <Shiny>\" <new@example.test>\nSubject: new \xe2\x9c\x93\n\nnew\n");
            // Later than the date of every other message in INBOX, so the new one comes last in
            // the ascending view and first in the descending one.
            message.internalDate = QDateTime(QDate(2024, 2, 1), QTime(8, 0), Qt::UTC);
            box.append(message);
        });
        package(QStringLiteral("browse the changed mail"),
            "<folderBrowse id=\"600\" folder=\"" + inbox + "\"><index from=\"0\" till=\"100\"/></folderBrowse>"
                + "<folderBrowse id=\"601\" folder=\"live\"><UID from=\"1\" till=\"100\"/></folderBrowse>");
        package(QStringLiteral("sync the changed mail"),
            "<folderSync id=\"602\" folder=\"" + inbox + "\"/><folderSync id=\"603\" folder=\"live\"/>");
        package(QStringLiteral("read the changed mail"), reads(inbox, 610, uids(QStringLiteral("INBOX"))));
        package(QStringLiteral("browse after the sync"),
            "<folderBrowse id=\"620\" folder=\"" + inbox + "\"><index from=\"0\" till=\"100\"/></folderBrowse>"
                + "<folderBrowse id=\"621\" folder=\"live\"><index from=\"0\" till=\"100\"/></folderBrowse>");

        // A second session over the same, partly changed, messages.
        m_session = logIn(*m_client, m_base, Alice, QStringLiteral("alice-password"));
        QVERIFY(!m_session.isEmpty());
        // The new session has opened no views of its own yet. After this,
        // browseAndReadEverything() uses the read ids from 100 on once more, now in another
        // session and over changed messages.
        openViews("p");
        browseAndReadEverything("b");
        // Finds its text only because the first session's change put "ital" there. The length
        // stays the same once more.
        changeMessage(0, [](StoredMessage& message) { message.raw.replace("<i>ital</i>", "<u>undr</u>"); });
        package(QStringLiteral("the second session browses a changed text"),
            "<folderBrowse id=\"700\" folder=\"" + inbox + "\"><index from=\"0\" till=\"100\"/></folderBrowse>");
        package(QStringLiteral("the second session reads a changed text"),
            reads(inbox, 710, uids(QStringLiteral("INBOX")).mid(0, 2)));

        // Requests of every form a reader has to get right, and some it has to refuse.
        const QVector<QByteArray> bodies {
            "<XIMSS><noop id=\"n1\"/></XIMSS>",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><XIMSS><noop id=\"n2\"/></XIMSS>",
            "<?xml version=\"1.0\"?>\n<XIMSS>\n  <noop id=\"n3\" />\n</XIMSS>\n",
            "<?xml version='1.0' encoding='ISO-8859-1'?><XIMSS><noop id=\"n\xe9\"/></XIMSS>",
            "\xef\xbb\xbf<XIMSS><noop id=\"n4\"/></XIMSS>",
            "<XIMSS><noop id='n5' x = \"a\tb\nc\r\nd  e\" y=\"&#9;&#10;&#13;&#x20;\"/></XIMSS>",
            "<XIMSS><noop id=\"n6\" "
            "a=\"&lt;&gt;&amp;&quot;&apos;&#65;&#x42;&#x1F600;\">t&lt;&#x1F600;&amp;</noop></XIMSS>",
            "<XIMSS><noop id=\"n7\">a<!-- c -->b<![CDATA[<c>&]]>d<?pi x?>e</noop></XIMSS>",
            "<XIMSS><noop id=\"n8\">line\r\nnext\rlast\n</noop></XIMSS>",
            "<XIMSS><noop id=\"n9\"> <a/> x <b> </b>\t</noop></XIMSS>",
            "<XIMSS><noop id=\"n10\" "
            "\xc3\xa9=\"\xe2\x82\xac\"><\xc3\xa9l\xc3\xa9ment>\xf0\x9f\x98\x80</\xc3\xa9l\xc3\xa9ment>"
            "</noop></XIMSS>",
            "<XIMSS xmlns:x=\"urn:x\"><x:noop id=\"n11\" x:a=\"1\" xmlns=\"urn:d\"/></XIMSS>",
            "<XIMSS><noop id=\"n12\"/>",
            "<XIMSS><noop id=\"n13\" id=\"again\"/></XIMSS>",
            "<XIMSS><noop id=\"n14\" a=\"<\"/></XIMSS>",
            "<XIMSS><noop id=\"n15\" a=\">\"/>]]></XIMSS>",
            "<XIMSS><noop id=\"n16\">&unknown;</noop></XIMSS>",
            "<XIMSS><noop id=\"n17\">&#0;</noop></XIMSS>",
            "<XIMSS><noop id=\"n18\">&#xD800;</noop></XIMSS>",
            "<XIMSS><noop id=\"n19\">\x01</noop></XIMSS>",
            "<XIMSS><noop id=\"n20\">\xff</noop></XIMSS>",
            "<XIMSS><noop id=\"n21\">&#xFFFE;</noop></XIMSS>",
            "<!DOCTYPE XIMSS [<!ENTITY e \"x\">]><XIMSS><noop id=\"n22\">&e;</noop></XIMSS>",
            "<XIMSS><noop id=\"n23\"/></XIMSS><XIMSS/>",
            "<XIMSS><noop id=\"n24\"/></XIMSS>trailing",
            "<XIMSS><noop id=\"n25\"/></ximss>",
            "<XIMSS><noop id=\"n26\" a=b/></XIMSS>",
            "<XIMSS><noop id=\"n27\" a=\"1\"b=\"2\"/></XIMSS>",
            "<XIMSS><1noop id=\"n28\"/></XIMSS>",
            "<XIMSS><noop id=\"n29\">&#65</noop></XIMSS>",
            "<XIMSS><noop id=\"n30\">&#x;</noop></XIMSS>",
            "<XIMSS><noop id=\"n31\">&amp</noop></XIMSS>",
            "<XIMSS/>",
            "<XIMSS></XIMSS>",
            "<NotXimss><noop id=\"n32\"/></NotXimss>",
            "",
            "   ",
            "<XIMSS><noop id=\"n33\"></noop ></XIMSS >",
            "<XIMSS ><noop\tid=\"n34\"\n/></XIMSS>",
            "<XIMSS><noop id=\"n35\">]]></noop></XIMSS>",
            "<XIMSS><noop id=\"n36\">]]]></noop></XIMSS>",
            "<XIMSS><noop id=\"n37\">a]b]]c</noop></XIMSS>",
            "<XIMSS><a:b:c id=\"n38\"/></XIMSS>",
            "<XIMSS><noop id=\"n39\" xmlns:p=\"\"/></XIMSS>",
            "<XIMSS><p:noop id=\"n40\"/></XIMSS>",
            "<XIMSS><noop id=\"n41\" a=\"&#x110000;\"/></XIMSS>",
            "<XIMSS><noop id=\"n42\" a=\"\xed\xa0\x80\"/></XIMSS>",
            "<XIMSS><noop id=\"n43\" a=\"\xef\xbf\xbe\"/></XIMSS>",
            "<XIMSS><noop id=\"n44\" a=\"\xc0\xaf\"/></XIMSS>",
            "<XIMSS><no-op.x_y id=\"n45\"/><noop id=\"n46\"><![CDATA[]]></noop></XIMSS>",
            "<XIMSS><setSessionData id=\"n47\"><value name=\"k&lt;\">v &amp; &#x1F600;</value></setSessionData>"
            "<getSessionData id=\"n48\"/></XIMSS>",
            "<XIMSS>\n<noop id=\"n49\"/>\n<noop id=\"n49\"/>\n</XIMSS>",
            "<XIMSS><folderRead id=\"n50\" folder=\"nope\" UID=\"1\"/><folderBrowse id=\"n51\" folder=\"live\">"
            "<index from=\"x\" till=\"1\"/></folderBrowse><unknownThing id=\"n52\"/><noop/></XIMSS>",
        };
        // The bodies go out as they stand, without the wrapping of package(). The title holds the
        // index, so a body put in the middle of the list renames all the later entries in the
        // transcript, while one added at the end does not.
        for (int i = 0; i < bodies.size(); ++i) {
            post(QStringLiteral("request text %1").arg(i), bodies.at(i));
        }

        // The request log keeps what arrived and what was answered.
        int logged = 0;
        for (const RecordedRequest& recorded : m_server->requests()) {
            // Counts only what post() sent to the sync endpoint, so the requests of the two logins
            // stay out of the number.
            if (recorded.endpoint == Endpoint::Sync) {
                ++logged;
                // Holds for refused bodies too: the log must show as many requests as parsing the
                // recorded body gives children.
                QCOMPARE(recorded.ximssRequests().size(), XmlElement::parse(recorded.request.body).children().size());
            }
        }
        // Makes the count part of the recorded answers, so a post that is missing from the log or
        // logged twice shows up as a difference.
        m_transcript += "logged " + QByteArray::number(logged) + '\n';

        // Only the value 1 writes the file; when the variable is unset this gives 0 and the
        // comparison runs.
        if (qEnvironmentVariableIntValue("MAERLUNE_WRITE_ANSWERS") == 1) {
            QFile file(AnswersFile);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(m_transcript);
            // Ends as skipped, not passed, since nothing was compared in this run.
            QSKIP("the answers were written anew");
        }
        QFile file(AnswersFile);
        // Opened without the Text flag, as it is for writing, so carriage returns in the replies
        // are kept and compared on every platform.
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(AnswersFile));
        const QList<QByteArray> expected = file.readAll().split('\n');
        const QList<QByteArray> actual = m_transcript.split('\n');
        // Goes only as far as the shorter of the two, so the first differing line can be named
        // before the lengths are compared.
        for (int i = 0; i < std::min(expected.size(), actual.size()); ++i) {
            if (expected.at(i) != actual.at(i)) {
                // The line number goes in first and the two texts together in one arg() call, so a
                // "%3" inside the expected text is not taken for a placeholder. Lines are cut to
                // 2000 bytes, so two that differ only further on look alike in the message.
                QFAIL(qPrintable(QStringLiteral("line %1 differs:\nexpected: %2\nactual:   %3")
                                     .arg(i + 1)
                                     .arg(QString::fromUtf8(expected.at(i).left(2000)),
                                         QString::fromUtf8(actual.at(i).left(2000)))));
            }
        }
        // Catches a transcript that agrees as far as it goes but has lines missing or added at the
        // end.
        QCOMPARE(actual.size(), expected.size());
    }
};

// Runs the tests with a QCoreApplication, which gives the HTTP traffic its event loop without
// needing a display. The moc file is included below because the class with Q_OBJECT is defined in
// this source file and not in a header.
QTEST_GUILESS_MAIN(XimssTestServerAnswersTest)
#include "tst_ximssTestServerAnswers.moc"
