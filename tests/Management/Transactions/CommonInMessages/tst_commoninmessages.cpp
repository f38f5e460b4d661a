/*
 * Parses small XML elements into incoming messages and checks what their getters return. Each test
 * goes through read(), which parses the text, lets an InMessageStorage build and fill the message,
 * and casts it to the class under test. Where a test has a partner ending in _data, Qt Test runs
 * the partner first and then calls the test once per row, with columns fetched by name.
 * initTestCase runs before all of them and sets the application time zone, on which the expected
 * alert times depend.
 */
#include "Settings/ApplicationSettings.h"
#include "Transactions/CommonInMessages.h"
#include "Transactions/InMessageStorage.h"

#include <QtTest/QtTest>

#include <limits>
#include <memory>

namespace {

// Gives null both when the storage knows no such tag and when it built some other class, so
// callers check the pointer once before using it. The cast pointer shares ownership with the one
// from createFrom, so the message lives on after that temporary is gone.
template <typename Message>
QSharedPointer<Message> read(const QByteArray& xml)
{
    // A static local in a function template exists once per instantiation: the rows of one test
    // reuse one storage, while another Message type gets its own on its first call.
    static const InMessageStorage storage;
    return storage.createFrom(XMLNode::parseString(xml.constData())).template dynamicCast<Message>();
}

} // namespace

class TestCommonInMessages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void response_data();
    void response();
    void alert_data();
    void alert();
    void session();
    void sessionData_data();
    void sessionData();
    void sessionDataModifiedIgnoresContent();
    void currentTime_data();
    void currentTime();
    void features();
    void knownValues_data();
    void knownValues();

private:
    // Held as a member so that the directory with the settings file stays until the test object is
    // destroyed, which also removes it.
    QTemporaryDir m_dir;
};

void TestCommonInMessages::initTestCase()
{
    // The settings live in an ini file inside the temporary directory, so the run neither reads
    // nor changes the settings of the user.
    auto settings
        = QSharedPointer<QSettings>::create(m_dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    ApplicationSettings::instance()->installApplicationSettings(settings);
    // Moscow is three hours ahead of UTC in January 2024. That makes 15:00 local time and 12:00
    // GMT the same instant in the alert rows; another zone here would break them.
    ApplicationSettings::instance()->setValue(QStringLiteral("TimeZone"), QByteArray("Europe/Moscow"));
}

void TestCommonInMessages::response_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");

    QTest::newRow("no attributes") << QByteArray("<response id=\"1\"/>") << 0 << QString();
    QTest::newRow("errorNum 0") << QByteArray("<response id=\"1\" errorNum=\"0\"/>") << 0 << QString();
    // Reading stops at the first character that is not a digit, so 503abc counts as 503 and not as
    // a number without digits.
    QTest::newRow("number then letters") << QByteArray("<response id=\"1\" errorNum=\"503abc\"/>") << 503 << QString();
    // The leading space is skipped and the sign kept. A negative code is an error too, since
    // response() expects hasError() for any code other than 0.
    QTest::newRow("negative number") << QByteArray("<response id=\"1\" errorNum=\" -7\" errorText=\"x\"/>") << -7
                                     << QStringLiteral("x");
    // 99999999999 does not fit an int and must end at the largest int. Wrapping round could give
    // an arbitrary code, even one that looks like another error.
    QTest::newRow("number beyond int") << QByteArray("<response id=\"1\" errorNum=\"99999999999\"/>")
                                       << std::numeric_limits<int>::max() << QString();
    QTest::newRow("server error with UTF-8 text")
        << QByteArray("<response id=\"1\" errorNum=\"512\" errorText=\"Ящик &amp; папка\"/>") << 512
        << QStringLiteral("Ящик & папка");
    // A failure never passes for a success: text without a number, or a number without digits.
    QTest::newRow("text without errorNum")
        << QByteArray("<response id=\"1\" errorText=\"unknown command\"/>") << 500 << QStringLiteral("unknown command");
    QTest::newRow("errorNum without digits") << QByteArray("<response id=\"1\" errorNum=\"abc\"/>") << 500 << QString();
    QTest::newRow("empty errorNum with text")
        << QByteArray("<response id=\"1\" errorNum=\"\" errorText=\"t\"/>") << 500 << QStringLiteral("t");
    // Zero alone means success, but zero with a text is reported as 500: the text decides when the
    // number names no error.
    QTest::newRow("errorNum 0 with text")
        << QByteArray("<response id=\"1\" errorNum=\"0\" errorText=\"t\"/>") << 500 << QStringLiteral("t");
    // An empty errorText counts as absent, so with no number either the code stays 0.
    QTest::newRow("empty errorText is no error") << QByteArray("<response id=\"1\" errorText=\"\"/>") << 0 << QString();
}

void TestCommonInMessages::response()
{
    QFETCH(QByteArray, xml);
    QFETCH(int, code);
    QFETCH(QString, text);

    const auto message = read<InMsg_Response>(xml);
    QVERIFY(message);
    QCOMPARE(message->getResponseCode(), code);
    // A null and an empty QString compare equal, so the rows with QString() do not tell which of
    // the two the message returns.
    QCOMPARE(message->getResponseText(), text);
    QCOMPARE(message->hasError(), code != 0);
}

void TestCommonInMessages::alert_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QDateTime>("gmtTime");
    QTest::addColumn<QDateTime>("localTime");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("null");
    QTest::addColumn<QString>("line");

    // Both time columns hold this one instant: 12:00 UTC is what gmtTime says directly and what
    // localTime 15:00 means in Moscow.
    const QDateTime noon(QDate(2024, 1, 31), QTime(12, 0), Qt::UTC);
    QTest::newRow("both times") << QByteArray("<alert gmtTime=\"20240131T120000Z\" localTime=\"20240131T150000\">"
                                              "Server restarts at 15:00</alert>")
                                << noon << noon << QStringLiteral("Server restarts at 15:00") << false
                                << QStringLiteral("15:00 Server restarts at 15:00");
    // Without a time the line still has the separating space, hence the leading blank in the
    // expected string.
    QTest::newRow("no times keeps the text") << QByteArray("<alert>Привет</alert>") << QDateTime() << QDateTime()
                                             << QStringLiteral("Привет") << false << QStringLiteral(" Привет");
    // The x in the day makes the time unreadable, which gives a null time and not a failed
    // message. With no text either, the alert itself is null and its line is just the separator.
    QTest::newRow("malformed time and no text") << QByteArray("<alert gmtTime=\"2024013xT120000Z\"/>") << QDateTime()
                                                << QDateTime() << QString() << true << QStringLiteral(" ");
}

void TestCommonInMessages::alert()
{
    QFETCH(QByteArray, xml);
    QFETCH(QDateTime, gmtTime);
    QFETCH(QDateTime, localTime);
    QFETCH(QString, text);
    QFETCH(bool, null);
    QFETCH(QString, line);

    // The announcement has to precede read(), which triggers the warning. Qt Test fails a test
    // whose announced message never arrives, so rows without localTime must not announce one.
    if (xml.contains("localTime")) {
        // The alert has no zone of its own: its local time is read in the application zone.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^undefined time zone for datetime ")));
    }
    const auto message = read<InMsg_Alert>(xml);
    QVERIFY(message);
    const XIMSSAlert alert = message->alert();
    QCOMPARE(alert.gmtTime().isNull(), gmtTime.isNull());
    QCOMPARE(alert.gmtTime().toUTC(), gmtTime.toUTC());
    QCOMPARE(alert.localTime().toUTC(), localTime.toUTC());
    if (!alert.gmtTime().isNull()) {
        // QDateTime equality compares instants and ignores the zone, so the comparisons above
        // would pass for a time left in UTC. This checks that the GMT time was moved to the
        // application zone.
        QCOMPARE(alert.gmtTime().timeZone().id(), QByteArray("Europe/Moscow"));
    }
    QCOMPARE(alert.text(), text);
    // The notice shows the time in the alert's zone, then the text.
    QCOMPARE(alert.isNull(), null);
    // In the first row 12:00 GMT is shown as 15:00, because the line uses the Moscow time,
    // followed by a space and the text.
    QCOMPARE(alert.toQString(), line);
}

void TestCommonInMessages::session()
{
    const auto message = read<InMsg_Session>(
        "<session id=\"4\" urlID=\"123-abc-xyz\" userName=\"anna@ex.org\" realName=\"Анна\" version=\"6.4\" "
        "random=\"r1\"/>");
    QVERIFY(message);
    const XIMSS::XIMSSSessionInfo info = message->sessionInfo();
    // The session is identified by urlID; the id attribute, 4 here, is the id of the message and
    // must not end up in the session info.
    QCOMPARE(info.sessionId(), QStringLiteral("123-abc-xyz"));
    QCOMPARE(info.userName(), QStringLiteral("anna@ex.org"));
    QCOMPARE(info.realName(), QStringLiteral("Анна"));
    QCOMPARE(info.version(), QStringLiteral("6.4"));

    // A session element without attributes still yields a message; it is the info inside that is
    // null.
    const auto bare = read<InMsg_Session>("<session/>");
    QVERIFY(bare && bare->sessionInfo().isNull());
}

void TestCommonInMessages::sessionData_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<int>("children");
    QTest::addColumn<QString>("text");

    // The expected text is that of both subKey elements run together, \"1\" and \"2\" giving
    // \"12\".
    QTest::newRow("keyed children") << QByteArray("<sessionData id=\"2\"><subKey key=\"a\">1</subKey>"
                                                  "<subKey key=\"b\">2</subKey></sessionData>")
                                    << 2 << QStringLiteral("12");
    QTest::newRow("text only") << QByteArray("<sessionData id=\"2\">plain &amp; simple</sessionData>") << 0
                               << QStringLiteral("plain & simple");
    QTest::newRow("empty") << QByteArray("<sessionData id=\"2\"/>") << 0 << QString();
}

void TestCommonInMessages::sessionData()
{
    QFETCH(QByteArray, xml);
    QFETCH(int, children);
    QFETCH(QString, text);

    const auto message = read<InMsg_SessionData>(xml);
    QVERIFY(message);
    const QDomElement root = message->rawXml().documentElement();
    QCOMPARE(root.tagName(), QStringLiteral("sessionData"));
    // childNodes() counts a text node as a child, while the column counts elements. For the row
    // with text only, 1 - 1 gives 0; for the keyed row nothing is taken off and 2 remains; the
    // empty row has 0 from the start.
    QCOMPARE(root.childNodes().count() - (text.isEmpty() || children ? 0 : 1), children);
    QCOMPARE(root.text(), text);
}

void TestCommonInMessages::sessionDataModifiedIgnoresContent()
{
    // The children are there to be skipped: the message must come out the same as from an empty
    // element. With no id attribute, the id becomes \"none\".
    const auto message = read<InMsg_SessionDataModified>("<sessionDataModified><a/><b>t</b></sessionDataModified>");
    QVERIFY(message);
    QCOMPARE(message->id(), QStringLiteral("none"));
    QCOMPARE(message->name(), QStringLiteral("sessionDataModified"));
}

void TestCommonInMessages::currentTime_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("gmt");
    QTest::addColumn<QString>("local");

    // Unlike in an alert, both times stay the strings that arrived, trailing Z included, so the
    // application zone plays no part and no warning is expected.
    QTest::newRow("both, unconverted") << QByteArray("<currentTime gmtTime=\"20240131T120000Z\" "
                                                     "localTime=\"20240131T150000\"/>")
                                       << QStringLiteral("20240131T120000Z") << QStringLiteral("20240131T150000");
    QTest::newRow("missing") << QByteArray("<currentTime/>") << QString() << QString();
}

void TestCommonInMessages::currentTime()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, gmt);
    QFETCH(QString, local);
    const auto message = read<InMsg_CurrentTime>(xml);
    QVERIFY(message);
    QCOMPARE(message->gmtTime(), gmt);
    QCOMPARE(message->localTime(), local);
}

void TestCommonInMessages::features()
{
    // Repeated sasl elements add up in document order, an empty starttls counts by its mere
    // presence, and the port is taken from the attribute of connect, not from its text.
    const auto message
        = read<InMsg_Features>("<features id=\"1\" domain=\"ex.org\"><sasl>PLAIN</sasl><sasl>CRAM-MD5</sasl><starttls/>"
                               "<nonce>n1</nonce><connect protocol=\"https\" port=\"11443\">c</connect></features>");
    QVERIFY(message);
    const XIMSSFeatures features = message->features();
    QCOMPARE(features.domain(), QStringLiteral("ex.org"));
    QCOMPARE(features.sasl(), (QStringList { "PLAIN", "CRAM-MD5" }));
    QVERIFY(features.hasStartTLS());
    QCOMPARE(features.nonce(), QStringLiteral("n1"));
    QCOMPARE(features.port(), 11443);

    const auto bare = read<InMsg_Features>("<features/>");
    QVERIFY(bare);
    // Without a connect element the port is -1, a value that no real port can have.
    QCOMPARE(bare->features().port(), -1);
    QVERIFY(bare->features().sasl().isEmpty());
}

void TestCommonInMessages::knownValues_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QStringList>("charsets");
    QTest::addColumn<QStringList>("zones");

    // The third charset has no name and is left out, so three elements give a list of two.
    QTest::newRow("lists in document order")
        << QByteArray("<knownValues><charset name=\"utf-8\"/><charset name=\"koi8-r\"/><charset/>"
                      "<tzid name=\"Europe/Moscow\"/></knownValues>")
        << QStringList { "utf-8", "koi8-r" } << QStringList { "Europe/Moscow" };
    QTest::newRow("empty element") << QByteArray("<knownValues/>") << QStringList() << QStringList();
}

void TestCommonInMessages::knownValues()
{
    QFETCH(QByteArray, xml);
    QFETCH(QStringList, charsets);
    QFETCH(QStringList, zones);
    const auto message = read<InMsg_KnownValues>(xml);
    QVERIFY(message);
    QCOMPARE(message->knownValues().charsets(), charsets);
    QCOMPARE(message->knownValues().timeZoneIDs(), zones);
}

// Runs the tests under a QCoreApplication, so no display is needed. The moc output is included
// after the class because a class with Q_OBJECT that is defined in a .cpp file needs its generated
// code in the same translation unit.
QTEST_GUILESS_MAIN(TestCommonInMessages)
#include "tst_commoninmessages.moc"
