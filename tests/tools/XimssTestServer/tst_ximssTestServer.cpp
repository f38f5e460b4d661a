// The server's XIMSS behaviour, exercised over real HTTP on loopback.

#include "FixtureServer.h"
#include "XimssTestServer/CalendarMail.h"
#include "XimssTestServer/RequestContext.h"
#include "XimssTestServer/ServerState.h"
#include "XimssTestServer/TaskMail.h"
#include "XimssTestServer/TaskStore.h"
#include "XimssTestServer/XimssTestServer.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QXmlStreamWriter>
#include <QtTest>
#include <memory>

using namespace XimssTest;

// Lets addColumn() and QFETCH carry elements through the test data table. It has to stand at
// global scope, outside the namespace below.
Q_DECLARE_METATYPE(XimssTest::XmlElement)

namespace {

// These logins must match the accounts in the fixture that init() loads. Alice gets in with her
// password alone, while Bob's account also asks for a second factor, so tests that are not about
// that factor mostly use Alice.
const QString Alice = QStringLiteral("alice");
const QString AlicePassword = QStringLiteral("alice-password");
const QString Bob = QStringLiteral("bob");
const QString BobPassword = QStringLiteral("bob-password");

// Turns a reply into a list that one QCOMPARE can check for content and order. An element without
// an id keeps the bare "#", so a queued message reads "alert#", while a failed request 5 reads
// "response#5:400".
QStringList describe(const XmlElement& root)
{
    // "tag#id" per child, with ":errorNum" for a failed response.
    QStringList items;
    for (const XmlElement& child : root.children()) {
        QString item = child.name() + QLatin1Char('#') + child.attribute(QStringLiteral("id"));
        if (child.hasAttribute(QStringLiteral("errorNum"))) {
            item += QLatin1Char(':') + child.attribute(QStringLiteral("errorNum"));
        }
        items.append(item);
    }
    return items;
}

QByteArray package(const QByteArray& requests)
{
    return "<XIMSS>" + requests + "</XIMSS>";
}

/// What QXmlStreamWriter makes of the element, to hold toXml() against.
QByteArray streamWriterXml(const XmlElement& element)
{
    // Goes through write() and a QXmlStreamWriter, the way that serves as the reference; toXml()
    // has to give the same bytes. Auto-formatting stays off because added line breaks and
    // indentation would make every nested element differ.
    QByteArray out;
    QXmlStreamWriter writer(&out);
    writer.setAutoFormatting(false);
    element.write(writer);
    return out;
}

QJsonObject jsonOf(const HttpResult& result)
{
    // A body that is not a JSON object gives an empty object, so a wrong reply shows up as a
    // failed comparison of the values looked up in it.
    return QJsonDocument::fromJson(result.body).object();
}

} // namespace

// Every test function gets a new server and client from init(), so request counts start at zero
// and a changed password or removed session does not reach the next test. The helpers cover the
// blocking cases. A test that must look at the server while a request is still open calls
// startGet() or startPost() itself, waits until the server has recorded the request, acts, and
// only then collects the reply with HttpTestClient::wait().
class XimssTestServerTest : public FixtureServerTest
{
    Q_OBJECT

private:
    // The leading "::" picks the free function; without it the name would find this member, which
    // takes other arguments.
    QString logIn(const QString& login, const QString& password) { return ::logIn(*m_client, m_base, login, password); }
    HttpResult sync(const QString& sessionId, const QByteArray& requests)
    {
        return m_client->post(sessionUrl(m_base, sessionId, QStringLiteral("sync")), package(requests));
    }
    // Blocks for as long as the server holds the poll, but at most the client's 10 seconds. A
    // longer maxWait therefore fits only where a message is already queued; polls meant to stay
    // open are started with startGet().
    HttpResult poll(const QString& sessionId, int maxWait, int ackSeq)
    {
        return m_client->get(pollUrl(m_base, sessionId, maxWait, ackSeq));
    }
    // The form goes out as given, so the caller has to percent-encode values that contain reserved
    // characters.
    HttpResult admin(const QString& path, const QByteArray& form)
    {
        return m_client->post(m_base.resolved(QUrl(path)), form, "application/x-www-form-urlencoded");
    }

private Q_SLOTS:
    void xmlIsWrittenAsTheStreamWriterWritesIt_data()
    {
        QTest::addColumn<XmlElement>("element");
        // One character outside the basic plane, which QString stores as two UTF-16 units, a high
        // and a low surrogate. The rows below use it whole and in halves.
        const QString pair = QString::fromUcs4(U"\U0001F600");
        // Puts the same text into an attribute and into the content, since quotes and white space
        // may need other escapes in one place than in the other.
        const auto withText = [](const QString& text) {
            return XmlElement(QStringLiteral("a")).setAttribute(QStringLiteral("v"), text).setText(text);
        };
        QTest::newRow("empty element") << XmlElement(QStringLiteral("bye"));
        QTest::newRow("markup, quotes and white space")
            << withText(QStringLiteral("<a href=\"x\">&amp; 'q'</a>\t\r\n end "));
        // XML 1.0 allows none of these three characters. With all of them left out the text is
        // empty, and the element must still be closed in the same form as the stream writer closes
        // it.
        QTest::newRow("text of left-out characters only") << withText(QStringLiteral("\x01\x1f\uFFFE"));
        QTest::newRow("non-ASCII and a pair") << withText(QStringLiteral("Grüße, Привет, 漢字 ") + pair);
        // The letter "y" parts the two halves, so that neither the high nor the low surrogate has
        // its partner beside it.
        QTest::newRow("lone surrogates") << withText(
            QStringLiteral("x") + pair.at(0) + QStringLiteral("y") + pair.at(1));
        // Covers what the single elements above do not: children at several depths, a namespace
        // declaration passed as an ordinary attribute, a prefixed tag name, and an empty element
        // right after one with text.
        QTest::newRow("nested with prefixed names")
            << XmlElement(QStringLiteral("XIMSS"))
                   .setAttribute(QStringLiteral("respSeq"), QStringLiteral("3"))
                   .addChild(XmlElement(QStringLiteral("folderReport"))
                                 .setAttribute(QStringLiteral("xmlns:x"), QStringLiteral("urn:x"))
                                 .addChild(XmlElement(QStringLiteral("x:Subject")).setText(QStringLiteral("Hi")))
                                 .addChild(XmlElement(QStringLiteral("FLAGS"))))
                   .addChild(XmlElement(QStringLiteral("response")).setId(QStringLiteral("1")));
    }

    void xmlIsWrittenAsTheStreamWriterWritesIt()
    {
        QFETCH(XmlElement, element);
        // Compares bytes and not parsed trees, so a different escape or a different way to close
        // an empty element counts as a failure even where a parser would see no difference.
        QCOMPARE(element.toXml(), streamWriterXml(element));
    }

    // keepMarkup() stores the written form of an element for later use. The risk in that is a
    // stale form, so each step compares the output with streamWriterXml(): for the element, for a
    // reply that contains it, and after each of the three kinds of change.
    void aKeptFormIsWrittenAsTheElementIsAndGoesWithAChange()
    {
        const QString pair = QString::fromUcs4(U"\U0001F600");
        XmlElement email
            = XmlElement(QStringLiteral("EMail"))
                  .addChild(XmlElement(QStringLiteral("Subject")).setText(QStringLiteral("Grüße & <ok> ") + pair))
                  .addChild(XmlElement(QStringLiteral("MIME"))
                                .setAttribute(QStringLiteral("type"), QStringLiteral("text"))
                                .setText(QStringLiteral("a\tb\r\n")));
        email.keepMarkup();
        // The text holds markup characters, non-ASCII letters, a surrogate pair and line ends, so
        // the kept form is checked with its escapes in place.
        QCOMPARE(email.keptMarkup(), streamWriterXml(email));

        // A copy inside a reply is written from the kept form, in its place among the others.
        const XmlElement reply = XmlElement(QStringLiteral("XIMSS"))
                                     .addChild(XmlElement(QStringLiteral("folderMessage"))
                                                   .setAttribute(QStringLiteral("UID"), QStringLiteral("7"))
                                                   .addChild(email))
                                     .addChild(XmlElement(QStringLiteral("response")).setId(QStringLiteral("3")));
        QCOMPARE(reply.toXml(), streamWriterXml(reply));

        // Any change of the element drops the kept form; copies made before keep theirs.
        const XmlElement before = email;
        // The first of three changes: setAttribute() here, then setText() and addChild() on copies
        // that still have a kept form. Each of them has to drop it, or toXml() would go on writing
        // the old content.
        email.setAttribute(QStringLiteral("x"), QStringLiteral("1"));
        // Tests for null and not merely for empty, since null is how keptMarkup() says that there
        // is no kept form.
        QVERIFY(email.keptMarkup().isNull());
        QVERIFY(email.toXml().contains("x=\"1\""));
        QCOMPARE(email.toXml(), streamWriterXml(email));
        // The copy was made before the change, so it must still be written without the new
        // attribute.
        QCOMPARE(before.toXml(), streamWriterXml(before));
        XmlElement texted = before;
        texted.setText(QStringLiteral("t"));
        QCOMPARE(texted.toXml(), streamWriterXml(texted));
        XmlElement grown = before;
        grown.addChild(XmlElement(QStringLiteral("noMIME")));
        QCOMPARE(grown.toXml(), streamWriterXml(grown));

        // An element the direct writer cannot write (a lone surrogate) keeps no form.
        XmlElement lone = XmlElement(QStringLiteral("a")).setText(QStringLiteral("x") + pair.at(1));
        lone.keepMarkup();
        QVERIFY(lone.keptMarkup().isNull());
        const XmlElement holder = XmlElement(QStringLiteral("b")).addChild(lone);
        // The parent must also come out right when a child has no kept form that could be
        // inserted.
        QCOMPARE(holder.toXml(), streamWriterXml(holder));
    }

    void everyCharacterIsWrittenAsTheStreamWriterWritesIt()
    {
        // Each UTF-16 code unit alone, in text and in an attribute.
        for (int code = 0; code <= 0xFFFF; ++code) {
            // The counter is an int and not a 16-bit type, which would wrap from 0xFFFF to 0 and
            // never end the loop. The range takes in control characters and each surrogate on its
            // own.
            const QString text { QChar(ushort(code)) };
            const XmlElement element
                = XmlElement(QStringLiteral("a")).setAttribute(QStringLiteral("v"), text).setText(text);
            const QByteArray written = element.toXml();
            if (written != streamWriterXml(element)) {
                // Percent-encoding makes invisible characters readable, a tab for instance as %09.
                // Both texts go into one arg() call on purpose: with chained calls a "%09" in the
                // first inserted text would itself be taken for a place marker and replaced by the
                // second.
                QFAIL(qPrintable(QStringLiteral("U+%1: %2 instead of %3")
                                     .arg(code, 4, 16, QLatin1Char('0'))
                                     .arg(QString::fromLatin1(written.toPercentEncoding()),
                                         QString::fromLatin1(streamWriterXml(element).toPercentEncoding()))));
            }
        }
    }

    void loginOpensSession_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("userName");
        QTest::newRow("by login") << Alice << AlicePassword << QStringLiteral("alice@example.test");
        QTest::newRow("by user name") << QStringLiteral("alice@example.test") << AlicePassword
                                      << QStringLiteral("alice@example.test");
        QTest::newRow("password with colon and non-ASCII")
            << QStringLiteral("carol@example.test") << QStringLiteral("pä:ss wörd")
            << QStringLiteral("carol@example.test");
    }

    void loginOpensSession()
    {
        QFETCH(QString, login);
        QFETCH(QString, password);
        QFETCH(QString, userName);
        const HttpResult result = m_client->get(
            loginUrl(m_base), { { "Authorization", basicAuthorization(login, password) }, { "X-ReasonText", "yes" } });
        QCOMPARE(result.error, QNetworkReply::NoError);
        QCOMPARE(result.status, 200);
        const XmlElement root = result.xml();
        QCOMPARE(root.name(), QStringLiteral("XIMSS"));
        // The login reply stands outside the session's numbering; the first package or poll reply
        // with content gets respSeq 1.
        QVERIFY(!root.hasAttribute(QStringLiteral("respSeq")));
        QCOMPARE(root.children().size(), 1);
        const XmlElement& session = root.children().first();
        QCOMPARE(session.name(), QStringLiteral("session"));
        const QString id = session.attribute(QStringLiteral("urlID"));
        // Digits, a dash, anything, a dash, word characters: the form the client takes apart.
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d+-[A-Za-z0-9]+-\\w+$")).match(id).hasMatch(), qPrintable(id));
        QCOMPARE(session.attribute(QStringLiteral("userName")), userName);
        QVERIFY(!session.attribute(QStringLiteral("realName")).isEmpty());
        QCOMPARE(session.attribute(QStringLiteral("version")), QStringLiteral("6.1"));
        QVERIFY(!session.attribute(QStringLiteral("random")).isEmpty());
        // The login address offers a second factor, but Alice's account does not need one, so
        // nothing is asked of the client.
        QVERIFY(!session.firstChild(QStringLiteral("x2auth")));
        // The id in the reply must be the one under which the server keeps the session. Both
        // checks would fail if the reply were made up without opening a session.
        QVERIFY(m_server->hasSession(id));
        QCOMPARE(m_server->session(id)->loginAddress, QStringLiteral("127.0.0.1"));
    }

    void loginRejected_data()
    {
        QTest::addColumn<QByteArray>("authorization");
        QTest::addColumn<bool>("asksReason");
        QTest::addColumn<bool>("x2auth");
        QTest::addColumn<QByteArray>("reasonText");
        // Used in two rows that differ only in whether the client asks for the reason: with
        // "X-ReasonText: yes" the text comes back, without it the header is missing.
        const QByteArray wrong = basicAuthorization(Alice, QStringLiteral("nope"));
        QTest::newRow("wrong password") << wrong << true << true << QByteArray("Incorrect password or account name");
        // Gets the same text as a wrong password, so the reply does not reveal whether the account
        // exists.
        QTest::newRow("unknown account") << basicAuthorization(QStringLiteral("mallory"), AlicePassword) << true << true
                                         << QByteArray("Incorrect password or account name");
        QTest::newRow("no credentials") << QByteArray() << true << true << QByteArray("Authentication required");
        QTest::newRow("reason not asked for") << wrong << false << true << QByteArray();
        // The password is right here. What makes the login fail is the missing x2auth parameter,
        // which loginUrl() leaves out when the third column is false.
        QTest::newRow("second factor needed but not offered by the client") << basicAuthorization(
            Bob, BobPassword) << true << false << QByteArray("Two-factor authentication required");
    }

    void loginRejected()
    {
        QFETCH(QByteArray, authorization);
        QFETCH(bool, asksReason);
        QFETCH(bool, x2auth);
        QFETCH(QByteArray, reasonText);
        QList<QPair<QByteArray, QByteArray>> headers;
        // For the row without credentials the header is left out altogether, since an empty
        // Authorization header would be a different case.
        if (!authorization.isEmpty()) {
            headers.append(qMakePair(QByteArray("Authorization"), authorization));
        }
        if (asksReason) {
            headers.append(qMakePair(QByteArray("X-ReasonText"), QByteArray("yes")));
        }
        // The fixture brings sessions of its own, so the list is compared with its earlier state
        // and not with an empty one. A refused login must not leave a session behind.
        const QStringList before = m_server->sessionIds();
        const HttpResult result = m_client->get(loginUrl(m_base, x2auth), headers);
        QCOMPARE(result.error, QNetworkReply::AuthenticationRequiredError);
        QCOMPARE(result.status, 401);
        QVERIFY(result.header("WWW-Authenticate").startsWith("Basic"));
        // In the row that does not ask for a reason header() returns a null array, which equals
        // the empty one expected.
        QCOMPARE(result.header("X-ReasonText"), reasonText);
        QCOMPARE(m_server->sessionIds(), before);
    }

    void packageIsAnsweredInOrderWithRespSeq()
    {
        const QString id = logIn(Alice, AlicePassword);
        QVERIFY(!id.isEmpty());
        // Requests 4 and 5 fail in different ways: an unknown tag gives 501, and a missing value
        // attribute gives 400. A failure does not end the package, as request 5 is still answered
        // after request 4.
        HttpResult result = sync(id,
            "<noop id=\"1\"/><readSession id=\"2\"/>"
            "<setSessionOption id=\"3\" name=\"TimeZone\" value=\"Europe/Berlin\"/>"
            "<nonsense id=\"4\"/><setSessionOption id=\"5\" name=\"x\"/>");
        QCOMPARE(result.status, 200);
        XmlElement root = result.xml();
        QCOMPARE(root.attribute(QStringLiteral("respSeq")), QStringLiteral("1"));
        // A request that returns data has two entries with its id, the data element first and the
        // response after it, as readSession shows with "session#2" and "response#2".
        QCOMPARE(describe(root),
            QStringList({ "response#1", "session#2", "response#2", "response#3", "response#4:501", "response#5:400" }));
        QCOMPARE(root.children().at(1).attribute(QStringLiteral("urlID")), id);
        QCOMPARE(root.children().at(4).attribute(QStringLiteral("errorText")), QStringLiteral("unknown request"));
        QCOMPARE(m_server->session(id)->options.value(QStringLiteral("TimeZone")), QStringLiteral("Europe/Berlin"));

        // An empty package gets the bare empty reply and takes no sequence number.
        result = sync(id, QByteArray());
        QCOMPARE(result.body, QByteArray("<XIMSS/>"));
        root = sync(id, "<noop id=\"6\"/>").xml();
        // 2 and not 3: the first package took 1 and the empty one took nothing. A client that
        // acknowledges by these numbers would otherwise see a gap.
        QCOMPARE(root.attribute(QStringLiteral("respSeq")), QStringLiteral("2"));
        QCOMPARE(describe(root), QStringList({ "response#6" }));
    }

    void sessionDataIsKeptAndReported()
    {
        const QString id = logIn(Alice, AlicePassword);
        // One package suffices, because the requests are carried out in order: request 7 already
        // sees the deletion made by request 6. The first datum is plain text and the second an
        // element, as both forms must survive being stored.
        XmlElement root = sync(id,
            "<setSessionData id=\"1\" name=\"plain\">some words</setSessionData>"
            "<setSessionData id=\"2\" name=\"tree\"><device model=\"X\"/></setSessionData>"
            "<getSessionData id=\"3\"/><getSessionData id=\"4\" name=\"tree\"/>"
            "<getSessionData id=\"5\" name=\"plain\"/>"
            "<setSessionData id=\"6\" delete=\"plain\"/><getSessionData id=\"7\"/>")
                              .xml();
        QCOMPARE(describe(root),
            QStringList({ "response#1", "response#2", "sessionData#3", "response#3", "sessionData#4", "response#4",
                "sessionData#5", "response#5", "response#6", "sessionData#7", "response#7" }));
        // Without a name the request returns every datum, each as a child with its name in "key".
        // The positions used from here on follow the list above: 2, 4, 6 and 9 are the data
        // elements of requests 3, 4, 5 and 7.
        const XmlElement& all = root.children().at(2);
        QCOMPARE(all.children().size(), 2);
        QCOMPARE(all.children().at(0).attribute(QStringLiteral("key")), QStringLiteral("plain"));
        QCOMPARE(all.children().at(0).text(), QStringLiteral("some words"));
        QCOMPARE(all.children().at(1).firstChild(QStringLiteral("device"))->attribute(QStringLiteral("model")),
            QStringLiteral("X"));
        // Asked for by name, the datum comes without the keyed wrapper: its element or its text
        // sits directly in "sessionData".
        QCOMPARE(root.children().at(4).children().first().name(), QStringLiteral("device"));
        QCOMPARE(root.children().at(6).text(), QStringLiteral("some words"));
        // Only "tree" is left after "plain" was deleted.
        QCOMPARE(root.children().at(9).children().size(), 1);

        // A datum set from outside (a bound device) is announced to the session's poll.
        QVERIFY(m_server->setSessionData(id, QStringLiteral("bound"), QStringLiteral("yes")));
        // The announcement is an asynchronous message and so has no id. The value itself is then
        // fetched with an ordinary request.
        root = poll(id, 5, 0).xml();
        QCOMPARE(describe(root), QStringList({ "sessionDataModified#" }));
        root = sync(id, "<getSessionData id=\"8\" name=\"bound\"/>").xml();
        QCOMPARE(root.children().first().text(), QStringLiteral("yes"));
    }

    void pollReturnsQueuedMessage()
    {
        const QString id = logIn(Alice, AlicePassword);
        // Started and not waited for, since the message is to be queued while the server is
        // holding this poll.
        QNetworkReply* reply = m_client->startGet(pollUrl(m_base, id, 30, 0));
        // Without this wait the message could be queued before the poll reaches the server, and
        // the test would cover only the second case further down.
        QTRY_COMPARE_WITH_TIMEOUT(m_server->requests(Endpoint::Poll).size(), 1, 5000);
        QVERIFY(!reply->isFinished());

        QVERIFY(m_server->queueMessage(id, QStringLiteral("<alert gmtTime=\"20250101T120000Z\">Hello</alert>")));
        const HttpResult result = HttpTestClient::wait(reply);
        QCOMPARE(result.error, QNetworkReply::NoError);
        const XmlElement root = result.xml();
        QCOMPARE(root.attribute(QStringLiteral("respSeq")), QStringLiteral("1"));
        QCOMPARE(describe(root), QStringList({ "alert#" }));
        QCOMPARE(root.children().first().text(), QStringLiteral("Hello"));
        // The request was recorded on arrival; its reply status is there once the held poll has
        // been answered.
        QCOMPARE(m_server->requests(Endpoint::Poll).first().replyStatus, 200);

        // Queued before the poll: answered at once.
        QVERIFY(m_server->queueMessage(id, XmlElement(QStringLiteral("prefsModified"))));
        // Acknowledges reply 1 at the same time. With 0 the "Hello" alert would be delivered again
        // together with the new message.
        QCOMPARE(describe(poll(id, 30, 1).xml()), QStringList({ "prefsModified#" }));
        // queueMessage() reports by its result that nothing was queued, here for a session that
        // does not exist and on the next line for text that does not parse.
        QVERIFY(!m_server->queueMessage(QStringLiteral("1-no-such"), XmlElement(QStringLiteral("alert"))));
        QVERIFY(!m_server->queueMessage(id, QStringLiteral("<not xml")));
    }

    void pollTimesOutEmpty()
    {
        const QString id = logIn(Alice, AlicePassword);
        QElapsedTimer timer;
        timer.start();
        const HttpResult result = poll(id, 1, 0);
        QCOMPARE(result.error, QNetworkReply::NoError);
        QCOMPARE(result.body, QByteArray("<XIMSS/>"));
        // The bound lies a little below the one second asked for, which leaves room for a timer
        // that fires slightly early. There is no upper bound, as a busy machine may take longer.
        QVERIFY2(timer.elapsed() >= 900, qPrintable(QString::number(timer.elapsed())));
        // maxWait 0 answers at once.
        QCOMPARE(poll(id, 0, 0).body, QByteArray("<XIMSS/>"));
    }

    void pollRedeliversWhatWasNotAcknowledged()
    {
        const QString id = logIn(Alice, AlicePassword);
        QVERIFY(m_server->queueMessage(id, XmlElement(QStringLiteral("alert")).setText(QStringLiteral("A"))));
        XmlElement first = poll(id, 0, 0).xml();
        // Kept because acknowledgement works by number: the next poll passes one less, which
        // leaves this very reply unconfirmed.
        const int firstSeq = first.attribute(QStringLiteral("respSeq")).toInt();
        QCOMPARE(describe(first), QStringList({ "alert#" }));

        // The next poll does not acknowledge it: it comes again, under a new number.
        QVERIFY(m_server->queueMessage(id, XmlElement(QStringLiteral("alert")).setText(QStringLiteral("B"))));
        // If the first reply had number 1, this poll acknowledges 0. The server then sends A
        // again, followed by the newly queued B, in one reply under a higher number, and
        // acknowledging that number settles both.
        const XmlElement again = poll(id, 0, firstSeq - 1).xml();
        const int againSeq = again.attribute(QStringLiteral("respSeq")).toInt();
        QVERIFY(againSeq > firstSeq);
        QCOMPARE(again.children().size(), 2);
        QCOMPARE(again.children().at(0).text(), QStringLiteral("A"));
        QCOMPARE(again.children().at(1).text(), QStringLiteral("B"));

        // Acknowledged: nothing is left.
        QCOMPARE(poll(id, 0, againSeq).body, QByteArray("<XIMSS/>"));
        // The empty reply alone would not show that the session has let go of the delivered
        // messages, so its own record is checked too.
        QVERIFY(!m_server->session(id)->hasDelivery());
    }

    void newerPollReleasesHeldPoll()
    {
        const QString id = logIn(Alice, AlicePassword);
        // Both polls ask for 30 seconds, longer than wait() allows. The older one can therefore
        // finish in time only because the newer one releases it.
        QNetworkReply* older = m_client->startGet(pollUrl(m_base, id, 30, 0));
        // Makes sure the older poll is the first to arrive; the two requests may travel over
        // separate connections, which give no order.
        QTRY_COMPARE_WITH_TIMEOUT(m_server->requests(Endpoint::Poll).size(), 1, 5000);
        QNetworkReply* newer = m_client->startGet(pollUrl(m_base, id, 30, 0));
        QCOMPARE(HttpTestClient::wait(older).body, QByteArray("<XIMSS/>"));
        // The newer poll takes the place of the older one, so the message queued next has to go to
        // it.
        QVERIFY(!newer->isFinished());
        QVERIFY(m_server->queueMessage(id, XmlElement(QStringLiteral("alert"))));
        QCOMPARE(describe(HttpTestClient::wait(newer).xml()), QStringList({ "alert#" }));
    }

    // Settled: nothing queued or handed out unacknowledged, no reply held back, and the
    // session's poll parked again once it has polled.
    void settledOnceEverythingIsDeliveredAndThePollIsParkedAgain()
    {
        const QString id = logIn(Alice, AlicePassword);
        // A session that has not polled counts as settled, or a test that never starts a poll
        // could not wait for the server to come to rest.
        QVERIFY(m_server->isSettled(id)); // it has not polled yet
        // A request not yet received is beyond the server: the test waits for it to arrive.
        QNetworkReply* first = m_client->startGet(pollUrl(m_base, id, 30, 0));
        QTRY_COMPARE_WITH_TIMEOUT(m_server->requests(Endpoint::Poll).size(), 1, 5000);
        QVERIFY(m_server->waitSettled(MaerluneTest::scaledTimeout(5000), id));

        QVERIFY(m_server->queueMessage(id, XmlElement(QStringLiteral("alert")).setText(QStringLiteral("A"))));
        // The message ends the parked poll. Its number is kept so that the second poll can
        // acknowledge it.
        const int seq = HttpTestClient::wait(first).xml().attribute(QStringLiteral("respSeq")).toInt();
        // Handed out but not acknowledged, and no poll waits: not settled.
        QVERIFY(!m_server->isSettled(id));
        // Asked without an id, the server must not report itself settled either while this one
        // session is not.
        QVERIFY(!m_server->isSettled());
        QVERIFY(!m_server->waitSettled(MaerluneTest::scaledTimeout(100), id));

        // This one request meets both missing conditions: seq acknowledges the alert, and the poll
        // parks again because nothing else is queued.
        QNetworkReply* second = m_client->startGet(pollUrl(m_base, id, 30, seq));
        QTRY_COMPARE_WITH_TIMEOUT(m_server->requests(Endpoint::Poll).size(), 2, 5000);
        QVERIFY(m_server->waitSettled(MaerluneTest::scaledTimeout(5000), id));
        QVERIFY(m_server->isSettled());
        QVERIFY(!second->isFinished());

        // A reply held back by a delay is in flight until it has gone out.
        m_server->injectFault(Fault::delay(300).on(Endpoint::Sync));
        // Started without waiting, because the checks must happen while the reply is held back.
        QNetworkReply* held
            = m_client->startPost(sessionUrl(m_base, id, QStringLiteral("sync")), package("<noop id=\"1\"/>"));
        // From here on the server has the request but has not sent the reply, which is the state
        // the next check is about.
        QTRY_COMPARE_WITH_TIMEOUT(m_server->requests(Endpoint::Sync).size(), 1, 5000);
        QVERIFY(!m_server->isSettled(id));
        QVERIFY(m_server->waitSettled(MaerluneTest::scaledTimeout(5000), id));
        QCOMPARE(describe(HttpTestClient::wait(held).xml()), QStringList({ "response#1" }));

        // A reply kept by a hold is in flight until the test lets it go; the request was
        // carried out meanwhile.
        m_server->injectFault(Fault::hold().on(Endpoint::Sync));
        QNetworkReply* kept
            = m_client->startPost(sessionUrl(m_base, id, QStringLiteral("sync")), package("<noop id=\"2\"/>"));
        QTRY_COMPARE_WITH_TIMEOUT(m_server->requests(Endpoint::Sync).size(), 2, 5000);
        // Both polls have been dealt with and nothing is queued, so the kept reply is the only
        // thing that can prevent settling here.
        QVERIFY(!m_server->waitSettled(
            MaerluneTest::scaledTimeout(300), id)); // a fixed wait: nothing lets the reply go by itself
        QVERIFY(!kept->isFinished());
        m_server->releaseHeldReplies();
        QCOMPARE(describe(HttpTestClient::wait(kept).xml()), QStringList({ "response#2" }));
        // The second poll is still parked, so the session settles as soon as the kept reply is
        // out.
        QVERIFY(m_server->waitSettled(MaerluneTest::scaledTimeout(5000), id));
    }

    void endedSessionIsUnknown_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("ended by the server") << QStringLiteral("server");
        QTest::newRow("ended by bye") << QStringLiteral("bye");
        QTest::newRow("removed by the session administration") << QStringLiteral("admin");
        QTest::newRow("never issued") << QStringLiteral("never");
    }

    // Each row ends the session in its own way, and the rest of the test is the same for all: the
    // id is gone, the held poll is ended, and sync and poll both answer 550.
    void endedSessionIsUnknown()
    {
        QFETCH(QString, how);
        QString id = logIn(Alice, AlicePassword);
        // Open before the session ends, so that the test also sees what happens to a poll already
        // held at that moment.
        QNetworkReply* heldPoll = m_client->startGet(pollUrl(m_base, id, 30, 0));
        QTRY_COMPARE_WITH_TIMEOUT(m_server->requests(Endpoint::Poll).size(), 1, 5000);

        if (how == QLatin1String("server")) {
            QVERIFY(m_server->endSession(id));
        } else if (how == QLatin1String("bye")) {
            const XmlElement root = sync(id, "<bye id=\"1\"/>").xml();
            QCOMPARE(describe(root), QStringList({ "response#1" }));
        } else if (how == QLatin1String("admin")) {
            // The administration needs a caller, so a second session of the same account removes
            // the first. The caller is named by its session id, the target by its adminId.
            const QString other = logIn(Alice, AlicePassword);
            const HttpResult result = admin(QStringLiteral("/sys/sessionadmin.wtlx"),
                "session=" + other.toUtf8() + "&op=removeSessions&id=" + m_server->session(id)->adminId.toUtf8());
            QCOMPARE(result.status, 200);
        } else {
            // The real session is ended here as well, since the held poll belongs to it and is
            // expected to fail below. After that the test goes on with an id that was not given
            // out.
            QVERIFY(m_server->endSession(id));
            id = QStringLiteral("1-neverIssued-x");
        }
        QVERIFY(!m_server->hasSession(id));

        // A poll held on the session ends with it.
        const HttpResult held = HttpTestClient::wait(heldPoll);
        QCOMPARE(held.status, 550);

        for (const HttpResult& result : { sync(id, "<noop id=\"noop\"/>"), poll(id, 0, 0) }) {
            // What the client reads to tell a forgotten session from other failures.
            QCOMPARE(result.error, QNetworkReply::UnknownServerError);
            QCOMPARE(result.status, 550);
            QVERIFY2(result.errorString.contains(QLatin1String("unknown session")), qPrintable(result.errorString));
        }

        // The client restores with a new login, which opens a new session.
        const QString renewed = logIn(Alice, AlicePassword);
        QVERIFY(!renewed.isEmpty());
        // The new login must not bring the ended session back under its old id.
        QVERIFY(renewed != id);
        QCOMPARE(describe(sync(renewed, "<noop id=\"noop\"/>").xml()), QStringList({ "response#noop" }));
    }

    void fixtureSessionNotLoggedInIsUnknown()
    {
        QString offline;
        // Copies the id out and keeps no reference to the session, so nothing points into the
        // server's state after the callback has returned.
        m_server->withState([&](ServerState& state) {
            for (const Session& session : qAsConst(state.sessions)) {
                if (!session.live) {
                    offline = session.id;
                }
            }
        });
        QVERIFY(!offline.isEmpty());
        // The session is listed in the fixture but is not live. Knowing its id is not enough to
        // use it.
        QCOMPARE(sync(offline, "<noop id=\"1\"/>").status, 550);
        // A fixture session with a given id is usable as it is (a stored session to restore).
        QCOMPARE(describe(sync(QStringLiteral("2001-fixtureSession-b0b"), "<noop id=\"1\"/>").xml()),
            QStringList({ "response#1" }));
    }

    void twoFactorLoginWithCode()
    {
        const HttpResult login
            = m_client->get(loginUrl(m_base), { { "Authorization", basicAuthorization(Bob, BobPassword) } });
        QCOMPARE(login.status, 200);
        const XmlElement session = login.xml().children().first();
        const QString id = session.attribute(QStringLiteral("urlID"));
        // The login succeeds with 200 and a usable session id although the second factor is still
        // missing; this flag is what tells the two stages apart.
        QVERIFY(m_server->session(id)->secondFactorPending);

        // The offer in the form the client reads: one keyed "subKey" per method.
        const XmlElement* offer = session.firstChild(QStringLiteral("x2auth"));
        QVERIFY(offer);
        QCOMPARE(offer->children().size(), 2);
        // The methods come in a fixed order, "sms" first and "push" second. Each is a list of
        // properties keyed by name, with "address" first among them.
        const XmlElement& sms = offer->children().at(0);
        QCOMPARE(sms.attribute(QStringLiteral("key")), QStringLiteral("sms"));
        QStringList properties;
        for (const XmlElement& property : sms.children()) {
            properties.append(property.attribute(QStringLiteral("key")));
        }
        QCOMPARE(properties, QStringList({ "address", "humanName", "humanTag", "icon" }));
        const XmlElement& addresses = sms.children().first();
        // Two addresses, counted from 0. That is why index 1 is accepted in the package below and
        // index 5 is not.
        QCOMPARE(addresses.children().size(), 2);
        QCOMPARE(addresses.children().at(1).name(), QStringLiteral("subValue"));
        QCOMPARE(addresses.children().at(1).text(), QStringLiteral("+1 555 0199"));
        QCOMPARE(offer->children().at(1).attribute(QStringLiteral("key")), QStringLiteral("push"));

        // Walks through the whole exchange in one package. A code before any start gives 409, an
        // address index out of range 400, an unknown method 404. After a valid start a wrong code
        // gives 403 but does not end the attempt, as the right code is still accepted in request
        // 7.
        XmlElement root = sync(id,
            "<x2AuthComplete id=\"1\">123456</x2AuthComplete>"
            "<x2AuthStart id=\"2\" index=\"5\">sms</x2AuthStart>"
            "<x2AuthStart id=\"3\">fax</x2AuthStart>"
            "<x2AuthStart id=\"4\" index=\"1\">sms</x2AuthStart>"
            "<x2AuthComplete id=\"5\">000000</x2AuthComplete>"
            "<readSession id=\"6\"/>"
            "<x2AuthComplete id=\"7\">123456</x2AuthComplete>"
            "<readSession id=\"8\"/>")
                              .xml();
        QCOMPARE(describe(root),
            QStringList({ "response#1:409", "response#2:400", "response#3:404", "x2auth#4", "response#4",
                "response#5:403", "session#6", "response#6", "response#7", "session#8", "response#8" }));
        QVERIFY(root.children().at(3).hasAttribute(QStringLiteral("user")));
        // The two session reports frame the completion: request 6 still carries the offer after
        // the wrong code, and request 8 no longer does after the right one.
        QVERIFY(root.children().at(6).firstChild(QStringLiteral("x2auth")));
        QVERIFY(!root.children().at(9).firstChild(QStringLiteral("x2auth")));
        QVERIFY(!m_server->session(id)->secondFactorPending);
    }

    void twoFactorCompletedByServer()
    {
        const QString id = logIn(Bob, BobPassword);
        // A method without a code: no "user" attribute; the server completes it on its own.
        const XmlElement root = sync(id, "<x2AuthStart id=\"1\">push</x2AuthStart>").xml();
        QCOMPARE(describe(root), QStringList({ "x2auth#1", "response#1" }));
        QVERIFY(!root.children().first().hasAttribute(QStringLiteral("user")));

        QNetworkReply* reply = m_client->startGet(pollUrl(m_base, id, 30, 0));
        // The completion is to reach a poll already held, so the poll has to be at the server
        // first.
        QTRY_COMPARE_WITH_TIMEOUT(m_server->requests(Endpoint::Poll).size(), 1, 5000);
        QVERIFY(m_server->completeSecondFactor(id));
        QCOMPARE(describe(HttpTestClient::wait(reply).xml()), QStringList({ "x2authCompleted#" }));
        QVERIFY(!m_server->session(id)->secondFactorPending);
        // With nothing pending any more a second completion is refused by its result.
        QVERIFY(!m_server->completeSecondFactor(id));

        // The client's empty completion for such a method succeeds as well.
        const QString second = logIn(Bob, BobPassword);
        // A new login is needed, because the first session has already completed its second
        // factor.
        QCOMPARE(describe(sync(second, "<x2AuthStart id=\"1\">push</x2AuthStart><x2AuthComplete id=\"2\"/>").xml()),
            QStringList({ "x2auth#1", "response#1", "response#2" }));
    }

    void preSessionRequests()
    {
        const QUrl url = m_base.resolved(QUrl(QStringLiteral("/ximsslogin/")));
        // Sent without a login and without a session id in the path. The last request shows the
        // limit: noop, which a session answers, is unknown here and gives 501.
        const HttpResult result = m_client->post(url,
            package("<listFeatures id=\"1\" domain=\"127.0.0.1\"/><recoverPassword id=\"2\" userName=\"alice\"/>"
                    "<recoverPassword id=\"3\" domain=\"example.test\" userName=\"bob\"/>"
                    "<recoverPassword id=\"4\" userName=\"mallory\"/><noop id=\"5\"/>"),
            "text/xml");
        QCOMPARE(result.status, 200);
        const XmlElement root = result.xml();
        // Without a session there is nothing to acknowledge, so the reply has no number.
        QVERIFY(!root.hasAttribute(QStringLiteral("respSeq")));
        QCOMPARE(describe(root),
            QStringList(
                { "features#1", "response#1", "response#2", "response#3:404", "response#4:513", "response#5:501" }));
        const XmlElement& features = root.children().first();
        QCOMPARE(features.attribute(QStringLiteral("domain")), QStringLiteral("example.test"));
        QStringList sasl;
        // The features element has children of other kinds too, so only the "sasl" ones are
        // collected; their order is part of the check.
        for (const XmlElement& child : features.children()) {
            if (child.name() == QLatin1String("sasl")) {
                sasl.append(child.text());
            }
        }
        QCOMPARE(sasl, QStringList({ "PLAIN", "CRAM-MD5" }));
        // The media type differs from the one startPost() uses by default, and the request was
        // accepted with it all the same.
        QCOMPARE(m_server->requests(Endpoint::PreSession).first().header("Content-Type"), QByteArray("text/xml"));
    }

    void passwordModify()
    {
        const QString id = logIn(Alice, AlicePassword);
        // The order matters. Request 1 must change nothing, and request 2 sets only the recovery
        // address, so the old password still has to be valid for request 3, which replaces it.
        const XmlElement root = sync(id,
            "<passwordModify id=\"1\" oldPassword=\"wrong\" newPassword=\"new-one\"/>"
            "<passwordModify id=\"2\" oldPassword=\"alice-password\" recoveryEmail=\"a@b.example\"/>"
            "<passwordModify id=\"3\" oldPassword=\"alice-password\" newPassword=\"new-one\"/>")
                                    .xml();
        QCOMPARE(describe(root), QStringList({ "response#1:403", "response#2", "response#3" }));
        // New logins are the real test, as a successful response alone would not show which
        // password the account now has.
        QVERIFY(logIn(Alice, AlicePassword).isEmpty());
        QVERIFY(!logIn(Alice, QStringLiteral("new-one")).isEmpty());
        QString recovery;
        m_server->withState([&](ServerState& state) { recovery = state.findAccount(Alice)->recoveryEmail; });
        QCOMPARE(recovery, QStringLiteral("a@b.example"));
    }

    void sessionAdministration()
    {
        // Two sessions of one account and one of another: the first is the caller throughout, the
        // second is there to be removed, and Bob's must survive every step.
        const QString mine = logIn(Alice, AlicePassword);
        const QString other = logIn(Alice, AlicePassword);
        const QString bobs = logIn(Bob, BobPassword);

        // The parameter is percent-encoded JSON and reads
        // {"clientName":"Maerlune","platform":"debian"} once decoded. This call uses the address
        // below the session, the later ones the one under /sys/; both name the caller in the
        // "session" field.
        HttpResult result = admin(QStringLiteral("/Session/%1/sessionadmin.wtlx").arg(mine),
            "session=" + mine.toUtf8()
                + "&op=setSessionInfo&paramType=json&param=%7B%22clientName%22%3A%22Maerlune%22%2C"
                  "%22platform%22%3A%22debian%22%7D");
        QCOMPARE(result.status, 200);
        QCOMPARE(result.body, QByteArray("{}"));
        QCOMPARE(m_server->session(mine)->sessionInfo.value(QStringLiteral("clientName")).toString(),
            QStringLiteral("Maerlune"));

        result = admin(QStringLiteral("/sys/sessionadmin.wtlx"), "session=" + mine.toUtf8() + "&op=getSessionsInfo");
        QCOMPARE(result.status, 200);
        const QJsonArray list = jsonOf(result).value(QStringLiteral("activeSessions")).toArray();
        QCOMPARE(list.size(), 4); // two from the fixture and two logins; none of Bob's
        int own = 0;
        int offline = 0;
        for (const QJsonValue& value : list) {
            const QJsonObject entry = value.toObject();
            QVERIFY(!entry.value(QStringLiteral("id")).toString().isEmpty());
            QVERIFY(!result.body.contains(mine.toUtf8())); // ids in the list give no access
            if (entry.value(QStringLiteral("isMySession")).toBool()) {
                ++own;
                QCOMPARE(entry.value(QStringLiteral("sessionInfo")).toObject().value(QStringLiteral("platform")),
                    QJsonValue(QStringLiteral("debian")));
                QCOMPARE(entry.value(QStringLiteral("loginAddress")).toString(), QStringLiteral("127.0.0.1"));
                QVERIFY(entry.value(QStringLiteral("loginTime")).toDouble() > 1.5e9);
                QCOMPARE(entry.value(QStringLiteral("protocol")).toString(), QStringLiteral("XIMSS"));
            }
            // A session that is not logged in lacks both fields, and their absence is the mark by
            // which the list shows it.
            if (!entry.contains(QStringLiteral("loginAddress")) && !entry.contains(QStringLiteral("loginTime"))) {
                ++offline;
            }
        }
        QCOMPARE(own, 1);
        QCOMPARE(offline, 1);

        // Read before the removal, since the session is gone afterwards and could not be asked for
        // it.
        const QString otherAdminId = m_server->session(other)->adminId;
        result = admin(QStringLiteral("/sys/sessionadmin.wtlx"),
            "session=" + mine.toUtf8() + "&op=removeSessions&id=" + otherAdminId.toUtf8());
        QCOMPARE(jsonOf(result).value(QStringLiteral("removedSessionIDs")).toArray(), QJsonArray({ otherAdminId }));
        QVERIFY(!m_server->hasSession(other));

        // Another account's session cannot be removed.
        result = admin(QStringLiteral("/sys/sessionadmin.wtlx"),
            "session=" + mine.toUtf8() + "&op=removeSessions&id=" + m_server->session(bobs)->adminId.toUtf8());
        // The request itself succeeds; the empty list is how the caller learns that nothing was
        // removed.
        QCOMPARE(jsonOf(result).value(QStringLiteral("removedSessionIDs")).toArray(), QJsonArray());
        QVERIFY(m_server->hasSession(bobs));

        // "*" removes every other session of the account, never the caller's own.
        result
            = admin(QStringLiteral("/sys/sessionadmin.wtlx"), "session=" + mine.toUtf8() + "&op=removeSessions&id=*");
        // Four sessions were listed, one was removed by id, and the caller's own stays: 4 - 1 - 1
        // = 2.
        QCOMPARE(jsonOf(result).value(QStringLiteral("removedSessionIDs")).toArray().size(), 2);
        QCOMPARE(m_server->sessionIds(Alice), QStringList({ mine }));
        QVERIFY(m_server->hasSession(bobs));

        // The caller is now the session removed above. Its id must have lost its rights here just
        // as it has for packages and polls.
        result = admin(QStringLiteral("/sys/sessionadmin.wtlx"), "session=" + other.toUtf8() + "&op=getSessionsInfo");
        QCOMPARE(result.status, 550);
        QCOMPARE(jsonOf(result).value(QStringLiteral("error")).toString(), QStringLiteral("unknown session"));
        result = admin(QStringLiteral("/sys/sessionadmin.wtlx"), "session=" + mine.toUtf8() + "&op=explode");
        QCOMPARE(result.status, 400);
        QCOMPARE(jsonOf(result).value(QStringLiteral("error")).toString(), QStringLiteral("unknown operation"));
    }

    void scriptedReplies()
    {
        const QString id = logIn(Alice, AlicePassword);
        // Meant for a single use: the first noop fails with this error and the second gets the
        // server's normal answer.
        m_server->scriptReply(QStringLiteral("noop"), ScriptedReply::error(5, QStringLiteral("busy")));
        XmlElement report(QStringLiteral("folderReport"));
        report.setAttribute(QStringLiteral("folder"), QStringLiteral("INBOX"));
        // Serves two requests, so folderOpen 3 and 4 get the report and 5 does not.
        m_server->scriptReply(QStringLiteral("folderOpen"), ScriptedReply::success({ report }).times(2));

        const XmlElement root = sync(id,
            "<noop id=\"1\"/><noop id=\"2\"/><folderOpen id=\"3\"/>"
            "<folderOpen id=\"4\"/><folderOpen id=\"5\"/>")
                                    .xml();
        // Once the script is used up the server's own handler answers: a bare
        // "folderOpen" names no view.
        QCOMPARE(describe(root),
            QStringList({ "response#1:5", "response#2", "folderReport#3", "response#3", "folderReport#4", "response#4",
                "response#5:400" }));
        QCOMPARE(root.children().first().attribute(QStringLiteral("errorText")), QStringLiteral("busy"));
        // The data element keeps its attributes, with the request's id first.
        QCOMPARE(root.children().at(2).attributes().first().first, QStringLiteral("id"));
        QCOMPARE(root.children().at(2).attribute(QStringLiteral("folder")), QStringLiteral("INBOX"));
    }

    void registeredHandlerExtendsServer()
    {
        // The handler only adds its data; the closing response comes from the server. What goes
        // through addData() is sent in the package's reply with the request's id, while what goes
        // through queueAsync() waits for the next poll and has no id.
        m_server->registerHandler(QStringLiteral("echo"), [](RequestContext& context) {
            context.addData(XmlElement(QStringLiteral("echoed")).setText(context.request().text()));
            context.queueAsync(XmlElement(QStringLiteral("echoLater")));
        });
        const QString id = logIn(Alice, AlicePassword);
        const XmlElement root = sync(id, "<echo id=\"9\">ping</echo>").xml();
        QCOMPARE(describe(root), QStringList({ "echoed#9", "response#9" }));
        QCOMPARE(root.children().first().text(), QStringLiteral("ping"));
        QCOMPARE(describe(poll(id, 5, 0).xml()), QStringList({ "echoLater#" }));
    }

    // An invitation is the attendee's to read: the mark that the reader organises the object
    // (organizer="yes" on its "vtodo" or "vevent") stays with the organiser's own copy.
    void anInvitationDoesNotMarkTheAttendeeAsOrganizer_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("task") << QStringLiteral("vtodo");
        QTest::newRow("event") << QStringLiteral("vevent");
    }
    void anInvitationDoesNotMarkTheAttendeeAsOrganizer()
    {
        QFETCH(QString, kind);
        // The object as its organiser holds it, with the organizer="yes" mark that has to be
        // missing from the copy Bob receives. arg() replaces both places marked %1, the opening
        // and the closing tag.
        const QString object = QStringLiteral("<%1 organizer=\"yes\"><uid>inv-1</uid><summary>Plan</summary>"
                                              "<organizer CN=\"Alice\">MAILTO:alice@example.test</organizer>"
                                              "<attendee CN=\"Bob\" PARTSTAT=\"NEEDS-ACTION\">"
                                              "MAILTO:bob@example.test</attendee></%1>")
                                   .arg(kind);
        QString invitation;
        m_server->withState([&](ServerState& state) {
            // Tasks and events are sent by separate functions, which is why the test runs once for
            // each kind.
            const int sent = kind == QLatin1String("vtodo")
                ? deliverTaskRequests(state, Alice, object, QStringLiteral("REQUEST"))
                : deliverEventRequests(state, Alice, object);
            // Bob is the only attendee, so exactly one invitation is expected.
            QCOMPARE(sent, 1);
            invitation
                = QString::fromUtf8(state.findAccount(Bob)->mail.find(QStringLiteral("INBOX"))->messages.last().raw);
        });
        // Looks for the bare opening tag followed directly by the uid, so an attribute of any kind
        // left on the element would fail as well.
        QVERIFY2(invitation.contains(QStringLiteral("<%1><uid>inv-1</uid>").arg(kind)), qPrintable(invitation));
        QVERIFY2(!invitation.contains(QStringLiteral("organizer=\"yes\"")), qPrintable(invitation));
        // Both come from the organiser by name, titled with the object's summary (a task's came
        // from the bare address as "Task REQUEST").
        const QString header = invitation.left(invitation.indexOf(QStringLiteral("\r\n\r\n")));
        // With the line ends on both sides the whole line must match, not just its beginning.
        QVERIFY2(header.contains(QStringLiteral("\r\nSubject: Plan\r\n")), qPrintable(header));
        QVERIFY2(header.startsWith(QStringLiteral("From: Alice Example <alice@example.test>\r\n")), qPrintable(header));
    }

    // A restart on a kept state serves the skin files of the fixture it starts with (files
    // installed with the server); one without a fixture serves the kept ones, the last installed.
    void aRestartServesTheFixturesSkinFiles()
    {
        QTemporaryDir dir;
        const QString stateFile = dir.filePath(QStringLiteral("state.bin"));
        // Builds a fixture with nothing but one skin file, whose content is the given word. The
        // two servers below then differ in that word alone.
        const auto skin = [](const char* text) -> QByteArray {
            return QByteArray("{ \"server\": { \"skinFiles\": { \"example.test\": { \"news.html\": { \"text\": \"")
                + text + "\" } } } } }";
        };
        const auto served = [](XimssTestServer& server) {
            QByteArray body;
            server.withState(
                [&body](ServerState& state) { body = state.skinFiles.value("example.test").value("news.html"); });
            return body;
        };
        QString error;
        {
            // The block ends this server before the next one opens the same state file.
            XimssTestServer first;
            QVERIFY2(first.loadFixtureJson(skin("first"), &error), qPrintable(error));
            QVERIFY2(first.useStateFile(stateFile, &error), qPrintable(error));
        }
        XimssTestServer newer;
        // The fixture is loaded before the state file, and its files must win over the kept
        // "first".
        QVERIFY2(newer.loadFixtureJson(skin("newer"), &error), qPrintable(error));
        QVERIFY2(newer.useStateFile(stateFile, &error), qPrintable(error));
        QCOMPARE(served(newer), QByteArray("newer"));
        XimssTestServer without;
        QVERIFY2(without.useStateFile(stateFile, &error), qPrintable(error));
        // "newer" and not "first": the files of the second server have replaced the kept ones in
        // the state. That server is still running here, so they must have been written before it
        // shut down.
        QCOMPARE(served(without), QByteArray("newer"));
    }

    // A task list generated "fromToday" starts two days before the load, so its deadlines lie
    // ahead (the demo's tasks were made in January 2024 and all three years overdue).
    void generatedTasksCanStartFromToday()
    {
        QString error;
        // Loaded into the server that init() has already set up. The text is a raw string, so its
        // quotes need no escapes.
        QVERIFY2(m_server->loadFixtureJson(R"({ "accounts": [ { "login": "alice", "password": "p", "mailboxes": [
                      { "name": "Tasks", "class": "IPF.Task", "generate": { "count": 3, "seed": 3, "fromToday": true } } ] } ] })",
                     &error),
            qPrintable(error));
        QStringList created;
        m_server->withState([&](ServerState& state) {
            for (const auto& message :
                state.findAccount(QStringLiteral("alice"))->mail.find(QStringLiteral("Tasks"))->messages) {
                const QString raw = QString::fromUtf8(message.raw);
                const int at = raw.indexOf(QStringLiteral("<created>"));
                // "<created>" is nine characters long, and the eight after it are the date as
                // yyyyMMdd, in the same form as the expected value below.
                created << raw.mid(at + 9, 8);
            }
        });
        const QString first = QDate::currentDate().addDays(-2).toString(QStringLiteral("yyyyMMdd"));
        QCOMPARE(created.size(), 3);
        // The first of the three generated tasks is the one that starts the row, two days before
        // today.
        QCOMPARE(created.first(), first);
    }

    // A replaced task is a new stored message under the first version's UID: a restart on the
    // kept state reports it under that UID again (a new one made the clients list it twice).
    void aRestartKeepsTheFirstUidOfAReplacedObject()
    {
        QTemporaryDir dir;
        const QString stateFile = dir.filePath(QStringLiteral("state.bin"));
        QString error;
        QVERIFY2(m_server->useStateFile(stateFile, &error), qPrintable(error));
        const QString list = QStringLiteral("Restart list");
        const auto vtodo = [](const QString& summary) {
            return QStringLiteral("<iCalendar><vCalendar method=\"PUBLISH\" version=\"2.0\"><vtodo><uid>kept-1</uid>"
                                  "<summary>%1</summary></vtodo></vCalendar></iCalendar>")
                .arg(summary);
        };
        int first = 0;
        int second = 0;
        m_server->withState([&](ServerState& state) {
            resetTaskList(state, Alice, list);
            // putTask() returns the UID under which the task was stored. Passed back as the last
            // argument in the next call, it says which version the new one replaces.
            first = putTask(state, Alice, list, vtodo(QStringLiteral("Draft")));
            second = putTask(state, Alice, list, vtodo(QStringLiteral("Edited")), first);
        });
        QVERIFY(first > 0);
        // The replacement is a message of its own with a higher UID; without that the check after
        // the restart could not tell the two numbers apart.
        QVERIFY(second > first);
        // Ends the server that owns the state file before another one opens it. cleanup() copes
        // with the empty pointer.
        m_server.reset();

        XimssTestServer restarted;
        QVERIFY2(restarted.useStateFile(stateFile, &error), qPrintable(error));
        restarted.withState([&](ServerState& state) {
            const auto& messages = state.findAccount(Alice)->mail.find(list)->messages;
            // One message, as the replaced version must not come back with the restart.
            QCOMPARE(messages.size(), 1);
            // Both numbers have to survive: uid belongs to the stored message, and stableUid() is
            // the one the clients know the task by.
            QCOMPARE(messages.first().uid, second);
            QCOMPARE(messages.first().stableUid(), first);
        });
    }

    // The attributes of a chat history (its type, subject, whether it is hidden) are kept with
    // the history: a restart on the kept state lost them, and the client then knew no chat's type.
    void aRestartKeepsTheAttributesOfAChatHistory()
    {
        QTemporaryDir dir;
        const QString stateFile = dir.filePath(QStringLiteral("state.bin"));
        QString error;
        QVERIFY2(m_server->useStateFile(stateFile, &error), qPrintable(error));
        const QString history = QStringLiteral("private/IM/bob@example.test.log");
        const QMap<QString, QString> attributes { { QStringLiteral("chatType"), QStringLiteral("chat") },
            { QStringLiteral("hidden"), QStringLiteral("1") } };
        // There is no separate call to save: a change made through withState() belongs to the
        // state the restarted server has to find.
        m_server->withState(
            [&](ServerState& state) { state.findAccount(Alice)->chatFileAttributes[history] = attributes; });
        m_server.reset();

        XimssTestServer restarted;
        QVERIFY2(restarted.useStateFile(stateFile, &error), qPrintable(error));
        restarted.withState([&](ServerState& state) {
            // Compares the whole map, so a lost entry and an additional one both fail.
            QCOMPARE(state.findAccount(Alice)->chatFileAttributes.value(history), attributes);
        });
    }

    // A change writes what changed, not the whole state: large contents go once to the blob
    // file beside the state file, and a flag changed on a large mailbox rewrites only the
    // small state file; a restart finds everything, and a blob file that became mostly
    // garbage is replaced.
    void aChangeWritesWhatChangedNotTheWholeState()
    {
        QTemporaryDir dir;
        const QString stateFile = dir.filePath(QStringLiteral("state.bin"));
        QString error;
        QVERIFY2(m_server->useStateFile(stateFile, &error), qPrintable(error));
        // Looks into the directory afresh on each call, because the name of the blob file changes
        // when it is replaced.
        const auto blobFiles
            = [&dir]() { return QDir(dir.path()).entryList({ QStringLiteral("state.bin.blobs.*") }, QDir::Files); };
        const auto blobBytes = [&dir, &blobFiles]() {
            qint64 total = 0;
            for (const QString& name : blobFiles()) {
                total += QFileInfo(dir.filePath(name)).size();
            }
            return total;
        };
        // One MiB, so that twenty messages outweigh everything else in the state and the file
        // sizes show clearly where the bodies went.
        const QByteArray body(1024 * 1024, 'x');
        m_server->withState([&](ServerState& state) {
            Mailbox& inbox = *state.findAccount(Alice)->mail.find(QStringLiteral("INBOX"));
            for (int i = 0; i < 20; ++i) {
                StoredMessage message;
                // Takes the next free UID and moves the counter on, as a message added directly to
                // the mailbox must not share its UID with a later one.
                message.uid = inbox.uidNext++;
                message.raw = "Subject: big " + QByteArray::number(i) + "\r\n\r\n" + body;
                inbox.messages.append(message);
            }
        });
        const qint64 afterAdding = blobBytes();
        QVERIFY2(afterAdding >= 20 * body.size(), qPrintable(QString::number(afterAdding)));
        // Far below the 20 MiB just added, which shows that the state file only refers to the
        // bodies.
        QVERIFY2(QFileInfo(stateFile).size() < 256 * 1024, qPrintable(QString::number(QFileInfo(stateFile).size())));

        for (int round = 0; round < 5; ++round) {
            m_server->withState([&](ServerState& state) {
                Mailbox& inbox = *state.findAccount(Alice)->mail.find(QStringLiteral("INBOX"));
                // Alternates between no flags and "Seen" over the five rounds: none, Seen, none,
                // Seen, none.
                inbox.messages.last().flags = round % 2 ? QStringList { QStringLiteral("Seen") } : QStringList();
            });
        }
        // Exactly equal: a flag on a 1 MiB message must not add a single byte to the blob file.
        QCOMPARE(blobBytes(), afterAdding);
        QVERIFY(QFileInfo(stateFile).size() < 256 * 1024);

        // The messages go: the next saves start a blob file that holds only what is left.
        m_server->withState([&](ServerState& state) {
            Mailbox& inbox = *state.findAccount(Alice)->mail.find(QStringLiteral("INBOX"));
            // Removes the last 19 of the 20 messages added, which leaves "big 0" as the newest one
            // in the mailbox.
            inbox.messages.erase(inbox.messages.end() - 19, inbox.messages.end());
        });
        // Changes nothing itself; it gives the server another pass in which to finish replacing
        // the blob file.
        m_server->withState([](ServerState&) {});
        // The old file must have been deleted, not merely left aside.
        QCOMPARE(blobFiles().size(), 1);
        // About one of the twenty bodies is still needed, so the limit of four leaves room for the
        // other contents of the fixture.
        QVERIFY2(blobBytes() < 4 * body.size(), qPrintable(QString::number(blobBytes())));
        m_server.reset();

        XimssTestServer restarted;
        QVERIFY2(restarted.useStateFile(stateFile, &error), qPrintable(error));
        restarted.withState([&](ServerState& state) {
            const Mailbox& inbox = *state.findAccount(Alice)->mail.find(QStringLiteral("INBOX"));
            // The body was carried over into the new blob file, so this comparison also shows that
            // the reference to it was adjusted.
            QCOMPARE(inbox.messages.last().raw, "Subject: big 0\r\n\r\n" + body);
        });
        // A state file whose blob reference points past the blob file is refused.
        const QString blob = dir.filePath(blobFiles().first());
        // Only the blob file is cut, to 10 bytes; the state file still refers to a body of more
        // than 1 MiB in it.
        QVERIFY(QFile::resize(blob, 10));
        XimssTestServer damaged;
        QVERIFY(!damaged.useStateFile(stateFile, &error));
    }

    void requestLogShowsWhatWasSent()
    {
        // Created before the first request, since a spy does not see signals sent earlier.
        QSignalSpy received(m_server.get(), &XimssTestServer::requestReceived);
        const QString id = logIn(Alice, AlicePassword);
        sync(id, "<noop id=\"1\"/>");
        // The client may have its reply before the spy has seen the signal, so the test waits for
        // both signals before it reads the log.
        QTRY_COMPARE_WITH_TIMEOUT(received.size(), 2, 5000);

        const QVector<RecordedRequest> log = m_server->requests();
        QCOMPARE(log.size(), 2);
        const RecordedRequest& login = log.at(0);
        QCOMPARE(login.sequence, 1);
        QCOMPARE(login.endpoint, Endpoint::Login);
        QCOMPARE(login.request.method, QByteArray("GET"));
        QCOMPARE(login.request.path, QStringLiteral("/XIMSSLogin/"));
        QCOMPARE(login.request.queryValue(QStringLiteral("clientID")), QStringLiteral("QtMaerlune-test"));
        // Asked for in lower case although the client sent "Authorization": the lookup ignores
        // case.
        QCOMPARE(login.header("authorization"), basicAuthorization(Alice, AlicePassword));
        QCOMPARE(login.header("X-ReasonText"), QByteArray("yes"));
        QCOMPARE(login.replyStatus, 200);
        QVERIFY(login.replyBody.contains(id.toUtf8()));
        QVERIFY(!login.tls);

        const RecordedRequest& package = log.at(1);
        QCOMPARE(package.endpoint, Endpoint::Sync);
        QCOMPARE(package.sessionId, id);
        // The package must be recorded as it was sent, byte for byte, while ximssTags() below
        // gives the parsed view of it.
        QCOMPARE(package.request.body, QByteArray("<XIMSS><noop id=\"1\"/></XIMSS>"));
        QCOMPARE(package.ximssTags(), QStringList({ "noop" }));
        QCOMPARE(package.header("Content-Type"), QByteArray("application/xml"));
        // The signal carries the record as its first argument, and the spy stores it as a
        // QVariant, from which it is taken back by type.
        QCOMPARE(received.first().first().value<RecordedRequest>().sequence, 1);

        m_server->clearRequests();
        QVERIFY(m_server->requests().isEmpty());
    }
};

// Runs on a QCoreApplication, so no display is needed. The moc file has to be included below
// because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(XimssTestServerTest)
#include "tst_ximssTestServer.moc"
