// The call control of the test server, driven over loopback HTTP by real sessions of two
// accounts: ringing, the first answer, the codes of calls that do not connect, updates,
// DTMF, the end of a call and the call logs with their "balance" answers, kept across a kill.

#include "HttpTestClient.h"
#include "XimssReplies.h"
#include "XimssTestServer/XimssTestServer.h"

#include <QtTest>

using namespace XimssTest;

namespace {

// Runs calls between sessions of two accounts and compares what each session is sent with short
// text lines. A Phone logs in, posts one request at a time and polls without waiting, so what a
// request causes has to be queued by the time its response is back. Polls hand messages out once,
// so tests drain the queues with eventLines() before the step they check, and that same call
// records the leg an incoming call came on. init() and cleanup() give each test function and data
// row its own server; the tests on a state file replace that server themselves.
const QByteArray Offer = "<sdp ip=\"-\" origUser=\"-\" sessionID=\"1\" sessionVersion=\"2\" origIP=\"[127.0.0.1]\" "
                         "subject=\"-\"><media media=\"audio\" ip=\"[127.0.0.1]:60000\" protocol=\"RTP/AVP\" "
                         "direction=\"sendrecv\"><codec id=\"0\" name=\"PCMU/8000/1\"/></media></sdp>";
const QByteArray Answer = "<sdp ip=\"-\" origUser=\"-\" sessionID=\"2\" sessionVersion=\"2\" origIP=\"[127.0.0.1]\" "
                          "subject=\"-\"><media media=\"audio\" ip=\"[127.0.0.1]:60004\" protocol=\"RTP/AVP\" "
                          "direction=\"sendrecv\"><codec id=\"0\" name=\"PCMU/8000/1\"/></media></sdp>";

/// One logged-in session: requests in packages, and the asynchronous messages its polls hand out.
class Phone
{
public:
    // The password is built the same way as in account() below: login "alice" gives
    // "alice-password". An account added with another password could not be used through a Phone.
    // The client is held by reference and shared by the phones of a test, so it has to live longer
    // than they do.
    Phone(HttpTestClient& http, const QUrl& base, const QString& login)
        : m_http(http)
        , m_base(base)
        , m_sessionId(logIn(http, base, login, login + QStringLiteral("-password")))
    {
    }

    bool isLoggedIn() const { return !m_sessionId.isEmpty(); }

    /// Sends one request and returns the error number of its response ("0" on success).
    QString send(const QByteArray& request)
    {
        // Ids are unique within one Phone: r1, r2 and so on. The response is then looked up by
        // this id in the reply package, whatever else the package carries.
        const QString id = QStringLiteral("r%1").arg(++m_nextId);
        QByteArray withId = request;
        // The id goes in right behind the tag name, which ends at the first space, slash or
        // closing bracket. A request signalBind deviceName="b" becomes signalBind id="r1"
        // deviceName="b". The scan starts at 1 to step over the opening bracket, so a request must
        // begin with its tag, without blanks before it, and bring no id of its own.
        int nameEnd = 1;
        while (nameEnd < withId.size() && !QByteArray(" />").contains(withId.at(nameEnd))) {
            ++nameEnd;
        }
        withId.insert(nameEnd, " id=\"" + id.toUtf8() + "\"");
        const XmlElement root
            = m_http.post(sessionUrl(m_base, m_sessionId, QStringLiteral("sync")), "<XIMSS>" + withId + "</XIMSS>")
                  .xml();
        // The whole package is kept because data comes beside the response: send() returns just
        // the error number, and callLog() reads its records from here afterwards.
        m_lastData = root;
        return responseOf(root, id);
    }
    const XmlElement& lastReply() const { return m_lastData; }

    /// The messages queued for the session since the last poll, without waiting.
    QVector<XmlElement> events()
    {
        // The poll asks for no waiting time and carries the highest sequence number seen so far as
        // its acknowledgement, so this call also confirms what the call before it received.
        const XmlElement root = m_http.get(pollUrl(m_base, m_sessionId, 0, m_ackSeq)).xml();
        // A reply without a respSeq reads as 0. Taking the larger value keeps the acknowledgement
        // where it was: after 3, an empty poll leaves it at 3.
        m_ackSeq = qMax(m_ackSeq, root.attribute(QStringLiteral("respSeq")).toInt());
        return root.children();
    }

    /// The messages as "tag attribute=value ..." lines (the attributes asked for, when present),
    /// "+sdp" when a description is inside.
    QStringList eventLines(const QStringList& attributes
        = { QStringLiteral("callLeg"), QStringLiteral("peer"), QStringLiteral("signalCode") })
    {
        QStringList lines;
        for (const XmlElement& event : events()) {
            QStringList parts { event.name() };
            for (const QString& attribute : attributes) {
                // Attributes come out in the order asked for, not in the order of the XML, and
                // absent ones are left out. A rejected call reads "callDisconnected callLeg=a1
                // signalCode=486", while a plain hang-up, which carries no code, reads
                // "callDisconnected callLeg=a1". A test can therefore tell a missing code from any
                // given one.
                if (event.hasAttribute(attribute)) {
                    parts.append(attribute + QLatin1Char('=') + event.attribute(attribute));
                }
            }
            if (!event.text().isEmpty()) {
                parts.append(QLatin1Char('"') + event.text() + QLatin1Char('"'));
            }
            if (event.firstChild(QStringLiteral("sdp"))) {
                parts.append(QStringLiteral("+sdp"));
            }
            // This is the one place that records the leg, so a test has to call eventLines() on
            // the ringing phone before it uses incomingLeg(); events() alone does not set it. A
            // later incoming call replaces the value.
            if (event.name() == QLatin1String("callIncoming")) {
                m_incomingLeg = event.attribute(QStringLiteral("callLeg"));
            }
            lines.append(parts.join(QLatin1Char(' ')));
        }
        return lines;
    }

    /// The leg of the last "callIncoming" that eventLines() saw.
    const QString& incomingLeg() const { return m_incomingLeg; }

    /// The call log as "direction To error connected?" lines, oldest first.
    QStringList callLog(const QByteArray& extraKeys = QByteArray())
    {
        // The upper bound lies far in the future so that calls logged a moment ago fall inside it.
        // Further keys, such as a start time or a limit, are put in front of it by the caller.
        send("<balance><subKey key=\"op\">calllog</subKey>" + extraKeys
            + "<subKey key=\"timeTill\"><date>20991231T000000</date></subKey></balance>");
        QStringList lines;
        for (const XmlElement& data : elements(m_lastData, QStringLiteral("balanceData"))) {
            for (const XmlElement& key : data.children()) {
                if (key.attribute(QStringLiteral("key")) != QLatin1String("calllog")) {
                    continue;
                }
                for (const XmlElement& record : key.children()) {
                    // The fields of a record are pairs of a key and a text. They are gathered in a
                    // map first, so the line below does not depend on the order in which the
                    // server writes them.
                    QMap<QString, QString> fields;
                    for (const XmlElement& field : record.children()) {
                        fields.insert(field.attribute(QStringLiteral("key")), field.text());
                    }
                    lines.append(QStringLiteral("%1 %2 %3%4")
                                     .arg(fields.value(QStringLiteral("direction")), fields.value(QStringLiteral("To")),
                                         fields.value(QStringLiteral("dialogError"), QStringLiteral("answered")),
                                         fields.contains(QStringLiteral("connected")) ? QStringLiteral(" connected")
                                                                                      : QString()));
                }
            }
        }
        return lines;
    }

private:
    HttpTestClient& m_http;
    QUrl m_base;
    QString m_sessionId;
    int m_nextId = 0;
    int m_ackSeq = 0;
    XmlElement m_lastData;
    // Empty until eventLines() has seen a first "callIncoming".
    QString m_incomingLeg;
};

/// "<tag callLeg="leg" .../>" or with @p body inside.
QByteArray onLeg(const char* tag, const QString& leg, const QByteArray& attributes = {}, const QByteArray& body = {})
{
    // The attributes are appended directly behind the closing quote of the leg, so the caller has
    // to begin them with a space, as in " signalCode=\"486\"". Without it the two attributes would
    // run together and the request would not be well-formed XML.
    const QByteArray start = QByteArray("<") + tag + " callLeg=\"" + leg.toUtf8() + "\"" + attributes;
    if (body.isEmpty()) {
        return start + "/>";
    }
    return start + ">" + body + "</" + tag + ">";
}

Account account(const QString& login, const QString& realName)
{
    Account result;
    result.login = login;
    // Phone logs in with this same rule, so the two have to change together.
    result.password = login + QStringLiteral("-password");
    result.userName = login + QStringLiteral("@example.test");
    result.realName = realName;
    return result;
}

} // namespace

// Qt Test calls init() before and cleanup() after each test function, and for a function with a
// "_data" slot once per row. A test that needs another server calls cleanup() itself and fills the
// two members anew; the framework's own cleanup() then disposes of what it left.
class tst_XimssTestServerCalls : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void callsThatDoNotConnectGetTheirCodes_data();
    void callsThatDoNotConnectGetTheirCodes();
    void everyCallableSessionRingsAndTheFirstAnswerWins();
    void aRestartedServerNeverRepeatsALeg();
    void updatesAndKeysReachTheOtherLeg();
    void hangingUpEndsBothLegsAndLogsTheCall();
    void callerGivingUpLeavesAMissedCall();
    void rejectionCarriesItsCode();
    void echoAnswersWithTheCallersOwnMedia();
    void callLogAnswersByTimeAndLimit();
    void unansweredCallsEndWith408AfterTheRingTimeOut_data();
    void unansweredCallsEndWith408AfterTheRingTimeOut();
    void answeredCallsOutliveTheRingTimeOut();
    void aCallThatTimedOutIsKeptAsSuchAcrossAKill();
    void aCallUnderWayWhenTheServerEndsLastsUntilItsEnd();
    void callLogsComeFromTheFixture();
    void badCallLogFixturesAreRefused_data();
    void badCallLogFixturesAreRefused();

private:
    std::unique_ptr<XimssTestServer> m_server;
    std::unique_ptr<HttpTestClient> m_http;
};

void tst_XimssTestServerCalls::init()
{
    // Accounts are added before the server listens, so they are there for the first login. The
    // second real name has a letter outside ASCII, which
    // everyCallableSessionRingsAndTheFirstAnswerWins() expects back unchanged in "peerName".
    m_server = std::make_unique<XimssTestServer>();
    m_server->addAccount(account(QStringLiteral("alice"), QStringLiteral("Alice Liddell")));
    m_server->addAccount(account(QStringLiteral("bob"), QStringLiteral("Bob Б")));
    QVERIFY(m_server->listen());
    m_http = std::make_unique<HttpTestClient>();
}

void tst_XimssTestServerCalls::cleanup()
{
    // The client goes first, so that it does not outlive the server it talks to.
    m_http.reset();
    m_server.reset();
}

void tst_XimssTestServerCalls::callsThatDoNotConnectGetTheirCodes_data()
{
    QTest::addColumn<QString>("callee");
    QTest::addColumn<bool>("bobBinds");
    QTest::addColumn<bool>("withSdp");
    QTest::addColumn<QStringList>("events");
    QTest::newRow("unknown callee") << "nobody@example.test" << false << false
                                    << QStringList { "callDisconnected callLeg=1 signalCode=404" };
    // bob does have a session in this row, but it never sent a signalBind. Being logged in is not
    // enough to be rung: the answer is 480, while a name without an account gives 404.
    QTest::newRow("callee signed out") << "bob@example.test" << false << false
                                       << QStringList { "callDisconnected callLeg=1 signalCode=480" };
    // A binding without a media description does not make the session callable either, so the code
    // is the same 480 as for a callee without a binding.
    QTest::newRow("callee bound without media")
        << "bob@example.test" << true << false << QStringList { "callDisconnected callLeg=1 signalCode=480" };
    QTest::newRow("busy") << "busy" << false << false << QStringList { "callDisconnected callLeg=1 signalCode=486" };
    // This callee rings and does not answer. With the ring time-out left as it is, the single poll
    // of the test sees the ringing and no end of the call.
    QTest::newRow("silent rings") << "silent@example.test" << false << false
                                  << QStringList { "callProvisioned callLeg=1" };
}

void tst_XimssTestServerCalls::callsThatDoNotConnectGetTheirCodes()
{
    QFETCH(QString, callee);
    QFETCH(bool, bobBinds);
    QFETCH(bool, withSdp);
    QFETCH(QStringList, events);
    Phone alice(*m_http, m_server->baseUrl(), QStringLiteral("alice"));
    Phone bob(*m_http, m_server->baseUrl(), QStringLiteral("bob"));
    QVERIFY(alice.isLoggedIn() && bob.isLoggedIn());
    QCOMPARE(alice.send("<signalBind deviceName=\"a\">" + Offer + "</signalBind>"), QStringLiteral("0"));
    if (bobBinds) {
        QCOMPARE(bob.send(withSdp ? "<signalBind deviceName=\"b\">" + Offer + "</signalBind>"
                                  : QByteArray("<signalBind deviceName=\"b\"/>")),
            QStringLiteral("0"));
    }
    // The request itself succeeds with "0" even for a callee that does not exist. The failure
    // arrives as an event on the caller's leg, so both have to be checked.
    QCOMPARE(alice.send("<callStart callLeg=\"1\" peer=\"" + callee.toUtf8() + "\">" + Offer + "</callStart>"),
        QStringLiteral("0"));
    QCOMPARE(alice.eventLines(), events);
    // bob's queue stays empty in each row, also where he is the callee: a session that cannot be
    // called is not told about the attempt.
    QCOMPARE(bob.eventLines(), QStringList());
}

void tst_XimssTestServerCalls::everyCallableSessionRingsAndTheFirstAnswerWins()
{
    // Given: bob on two devices bound with media and a third bound without.
    Phone alice(*m_http, m_server->baseUrl(), QStringLiteral("alice"));
    Phone desk(*m_http, m_server->baseUrl(), QStringLiteral("bob"));
    Phone laptop(*m_http, m_server->baseUrl(), QStringLiteral("bob"));
    Phone watch(*m_http, m_server->baseUrl(), QStringLiteral("bob"));
    QCOMPARE(desk.send("<signalBind deviceName=\"desk\">" + Offer + "</signalBind>"), QStringLiteral("0"));
    QCOMPARE(laptop.send("<signalBind deviceName=\"laptop\">" + Offer + "</signalBind>"), QStringLiteral("0"));
    QCOMPARE(watch.send("<signalBind deviceName=\"watch\"/>"), QStringLiteral("0"));

    // When: alice calls.
    QCOMPARE(alice.send(onLeg("callStart", "a1", " peer=\"bob@example.test\"", Offer)), QStringLiteral("0"));

    // Then: both devices with media ring, with the caller and her offer.
    const QStringList ringing { "callIncoming peer=alice@example.test peerName=Alice Liddell +sdp" };
    // The leg is not asked for here because it differs from device to device; without it one
    // expected list fits both phones.
    QCOMPARE(desk.eventLines({ "peer", "peerName" }), ringing);
    QCOMPARE(laptop.eventLines({ "peer", "peerName" }), ringing);
    QCOMPARE(watch.eventLines(), QStringList());
    QVERIFY(desk.incomingLeg() != laptop.incomingLeg());

    // When: the desk says it rings, then the laptop answers.
    QCOMPARE(desk.send(onLeg("callProvision", desk.incomingLeg())), QStringLiteral("0"));
    QCOMPARE(alice.eventLines(), QStringList { "callProvisioned callLeg=a1" });
    QCOMPARE(laptop.send(onLeg("callAccept", laptop.incomingLeg(), {}, Answer)), QStringLiteral("0"));

    // Then: alice is connected with the answer, the desk stops ringing, the laptop is connected;
    // each side is told the other's real name.
    const QStringList named { "callLeg", "peer", "peerName" };
    QCOMPARE(alice.eventLines(named),
        QStringList { QStringLiteral("callConnected callLeg=a1 peer=bob@example.test peerName=Bob Б +sdp") });
    // The device that lost gets the same 487 that a callee gets when the caller gives up. Its leg
    // is gone from then on, which is why its own answer below is refused with 404.
    QCOMPARE(desk.eventLines(), QStringList { "callDisconnected callLeg=" + desk.incomingLeg() + " signalCode=487" });
    // The side that answered sent its description along, so its "callConnected" comes without one,
    // while the caller's carries the answer.
    QCOMPARE(laptop.eventLines(named),
        QStringList {
            "callConnected callLeg=" + laptop.incomingLeg() + " peer=alice@example.test peerName=Alice Liddell" });
    // A late answer finds the call taken.
    QCOMPARE(desk.send(onLeg("callAccept", desk.incomingLeg(), {}, Answer)), QStringLiteral("404"));
}

void tst_XimssTestServerCalls::aRestartedServerNeverRepeatsALeg()
{
    // A client may still hold the leg of a call of the server's run before (it learns of the
    // restart only later): a new call must not come on that leg.
    QStringList legs;
    // The first round uses the server that the framework's init() made, the second a new one. No
    // state file is involved, so the new server knows nothing of the old legs and still has to
    // come up with a different one.
    for (int run = 0; run < 2; ++run) {
        if (run > 0) {
            cleanup();
            init();
        }
        Phone alice(*m_http, m_server->baseUrl(), QStringLiteral("alice"));
        Phone bob(*m_http, m_server->baseUrl(), QStringLiteral("bob"));
        QCOMPARE(bob.send("<signalBind deviceName=\"desk\">" + Offer + "</signalBind>"), QStringLiteral("0"));
        QCOMPARE(alice.send(onLeg("callStart", "a1", " peer=\"bob@example.test\"", Offer)), QStringLiteral("0"));
        // Besides checking that bob is rung, this poll is what records the leg read below.
        QCOMPARE(bob.eventLines().size(), 1);
        QVERIFY(!bob.incomingLeg().isEmpty());
        legs.append(bob.incomingLeg());
    }
    QVERIFY2(legs.first() != legs.last(), qPrintable(legs.join(QLatin1Char(' '))));
}

void tst_XimssTestServerCalls::updatesAndKeysReachTheOtherLeg()
{
    Phone alice(*m_http, m_server->baseUrl(), QStringLiteral("alice"));
    Phone bob(*m_http, m_server->baseUrl(), QStringLiteral("bob"));
    QCOMPARE(bob.send("<signalBind deviceName=\"b\">" + Offer + "</signalBind>"), QStringLiteral("0"));
    // The callee is given without a domain here and is found all the same.
    QCOMPARE(alice.send(onLeg("callStart", "a1", " peer=\"bob\"", Offer)), QStringLiteral("0"));
    // The three drains around the answer take the ringing and the two "callConnected" messages out
    // of the queues. Left in, they would show up in the comparisons of the updates below.
    bob.eventLines();
    const QString leg = bob.incomingLeg();
    QCOMPARE(bob.send(onLeg("callAccept", leg, {}, Answer)), QStringLiteral("0"));
    alice.eventLines();
    bob.eventLines();

    // Before any update an accept is an acknowledgement and a reject is refused.
    QCOMPARE(bob.send(onLeg("callUpdateAccept", leg)), QStringLiteral("0"));
    QCOMPARE(bob.send(onLeg("callUpdateReject", leg, " signalCode=\"488\"")), QStringLiteral("409"));
    QCOMPARE(alice.eventLines(), QStringList());

    // The tag is passed on to the other side with the request. The answer to it comes back as
    // "callUpdated": with a description when accepted, and with just the signalCode when rejected,
    // as the exchange in the other direction shows.
    QCOMPARE(alice.send(onLeg("callUpdate", "a1", " tag=\"t1\"", Offer)), QStringLiteral("0"));
    QCOMPARE(bob.eventLines({ "callLeg", "tag" }), QStringList { "callUpdateRequest callLeg=" + leg + " tag=t1 +sdp" });
    QCOMPARE(bob.send(onLeg("callUpdateAccept", leg, {}, Answer)), QStringLiteral("0"));
    QCOMPARE(alice.eventLines(), QStringList { "callUpdated callLeg=a1 +sdp" });

    QCOMPARE(bob.send(onLeg("callUpdate", leg, {}, Answer)), QStringLiteral("0"));
    QCOMPARE(alice.eventLines(), QStringList { "callUpdateRequest callLeg=a1 +sdp" });
    QCOMPARE(alice.send(onLeg("callUpdateReject", "a1", " signalCode=\"488\"")), QStringLiteral("0"));
    QCOMPARE(bob.eventLines(), QStringList { "callUpdated callLeg=" + leg + " signalCode=488" });

    QCOMPARE(alice.send(onLeg("callSendDTMF", "a1", {}, "11")), QStringLiteral("0"));
    // The keys travel as the text of the element, so eventLines() shows them in quotes.
    QCOMPARE(bob.eventLines(), QStringList { "callDTMF callLeg=" + leg + " \"11\"" });
    QCOMPARE(alice.send(onLeg("callSendDTMF", "no-such-leg", {}, "1")), QStringLiteral("404"));
}

void tst_XimssTestServerCalls::hangingUpEndsBothLegsAndLogsTheCall()
{
    // alice never binds in this test. A session needs a binding to be called, not to call.
    Phone alice(*m_http, m_server->baseUrl(), QStringLiteral("alice"));
    Phone bob(*m_http, m_server->baseUrl(), QStringLiteral("bob"));
    QCOMPARE(bob.send("<signalBind deviceName=\"b\">" + Offer + "</signalBind>"), QStringLiteral("0"));
    QCOMPARE(alice.send(onLeg("callStart", "a1", " peer=\"bob@example.test\"", Offer)), QStringLiteral("0"));
    bob.eventLines();
    QCOMPARE(bob.send(onLeg("callAccept", bob.incomingLeg(), {}, Answer)), QStringLiteral("0"));
    alice.eventLines();
    bob.eventLines();

    QCOMPARE(bob.send(onLeg("callKill", bob.incomingLeg())), QStringLiteral("0"));
    // A hang-up after the answer reaches the other side without a signalCode, and the side that
    // sent it gets no event. The call is gone for both by then, so alice's own callKill finds no
    // leg.
    QCOMPARE(alice.eventLines(), QStringList { "callDisconnected callLeg=a1" });
    QCOMPARE(bob.eventLines(), QStringList());
    QCOMPARE(alice.send(onLeg("callKill", "a1")), QStringLiteral("404"));

    QCOMPARE(alice.callLog(), QStringList { "out bob@example.test answered connected" });
    QCOMPARE(bob.callLog(), QStringList { "inp alice@example.test answered connected" });
}

void tst_XimssTestServerCalls::callerGivingUpLeavesAMissedCall()
{
    Phone alice(*m_http, m_server->baseUrl(), QStringLiteral("alice"));
    Phone bob(*m_http, m_server->baseUrl(), QStringLiteral("bob"));
    QCOMPARE(bob.send("<signalBind deviceName=\"b\">" + Offer + "</signalBind>"), QStringLiteral("0"));
    QCOMPARE(alice.send(onLeg("callStart", "a1", " peer=\"bob@example.test\"", Offer)), QStringLiteral("0"));
    bob.eventLines();
    QCOMPARE(alice.send(onLeg("callKill", "a1")), QStringLiteral("0"));
    QCOMPARE(bob.eventLines(), QStringList { "callDisconnected callLeg=" + bob.incomingLeg() + " signalCode=487" });
    QCOMPARE(alice.eventLines(), QStringList());
    // A call that was never answered has a dialogError and no connect time, so its line ends with
    // the error text. Both logs keep it, each naming the other party.
    QCOMPARE(bob.callLog(), QStringList { "inp alice@example.test 487 Request Terminated" });
    QCOMPARE(alice.callLog(), QStringList { "out bob@example.test 487 Request Terminated" });
}

void tst_XimssTestServerCalls::rejectionCarriesItsCode()
{
    Phone alice(*m_http, m_server->baseUrl(), QStringLiteral("alice"));
    Phone bob(*m_http, m_server->baseUrl(), QStringLiteral("bob"));
    QCOMPARE(bob.send("<signalBind deviceName=\"b\">" + Offer + "</signalBind>"), QStringLiteral("0"));
    QCOMPARE(alice.send(onLeg("callStart", "a1", " peer=\"bob@example.test\"", Offer)), QStringLiteral("0"));
    bob.eventLines();
    QCOMPARE(bob.send(onLeg("callReject", bob.incomingLeg(), " signalCode=\"486\"")), QStringLiteral("0"));
    QCOMPARE(alice.eventLines(), QStringList { "callDisconnected callLeg=a1 signalCode=486" });
    QCOMPARE(bob.eventLines(), QStringList());
}

void tst_XimssTestServerCalls::echoAnswersWithTheCallersOwnMedia()
{
    Phone alice(*m_http, m_server->baseUrl(), QStringLiteral("alice"));
    QCOMPARE(alice.send(onLeg("callStart", "e1", " peer=\"echo@example.test\"", Offer)), QStringLiteral("0"));
    const QVector<XmlElement> events = alice.events();
    QCOMPARE(events.size(), 2);
    QCOMPARE(events.at(0).name(), QStringLiteral("callProvisioned"));
    QCOMPARE(events.at(1).name(), QStringLiteral("callConnected"));
    // The pointer leads into the list of events, which therefore has to stay in scope until the
    // last use of the description.
    const XmlElement* sdp = events.at(1).firstChild(QStringLiteral("sdp"));
    QVERIFY(sdp);
    // Both sides are parsed and written out by the same code, so a difference in formatting alone
    // does not fail the test.
    QCOMPARE(sdp->toXml(), XmlElement::parse(Offer).toXml());
    QCOMPARE(alice.send(onLeg("callSendDTMF", "e1", {}, "5")), QStringLiteral("0"));
    QCOMPARE(alice.send(onLeg("callKill", "e1")), QStringLiteral("0"));
    QCOMPARE(alice.callLog(), QStringList { "out echo@example.test answered connected" });
}

void tst_XimssTestServerCalls::callLogAnswersByTimeAndLimit()
{
    const QDateTime end(QDate(2024, 1, 31), QTime(12, 0, 0), Qt::UTC);
    // The log is generated to end at a fixed time, which lets the queries below use fixed dates.
    // Thirty records are more than the ten-minute window holds, and the window holds more than the
    // limit, so each restriction has something to cut.
    m_server->withState([&](ServerState& state) { state.calls.generateLog(QStringLiteral("alice"), 30, end); });
    Phone alice(*m_http, m_server->baseUrl(), QStringLiteral("alice"));
    QCOMPARE(alice.callLog().size(), 30);
    // From 11:50: the ten calls of the last ten minutes; with a limit of 4, the newest four.
    QCOMPARE(alice.callLog("<subKey key=\"timeFrom\"><date>20240131T115000</date></subKey>").size(), 10);
    QCOMPARE(alice
                 .callLog("<subKey key=\"timeFrom\"><date>20240131T115000</date></subKey>"
                          "<subKey key=\"limit\"><number>4</number></subKey>")
                 .size(),
        4);
    // An "op" other than the call log is refused with 400.
    QCOMPARE(alice.send("<balance><subKey key=\"op\">invoice</subKey></balance>"), QStringLiteral("400"));
    // Another account's log is its own.
    Phone bob(*m_http, m_server->baseUrl(), QStringLiteral("bob"));
    QCOMPARE(bob.callLog(), QStringList());
}

void tst_XimssTestServerCalls::unansweredCallsEndWith408AfterTheRingTimeOut_data()
{
    QTest::addColumn<QString>("callee");
    QTest::addColumn<QStringList>("calleeEvents");
    QTest::newRow("silent") << "silent@example.test" << QStringList();
    QTest::newRow("an account that does not answer")
        << "bob@example.test"
        << QStringList { "callIncoming peer=alice@example.test +sdp", "callDisconnected signalCode=487" };
}

void tst_XimssTestServerCalls::unansweredCallsEndWith408AfterTheRingTimeOut()
{
    QFETCH(QString, callee);
    QFETCH(QStringList, calleeEvents);
    // 300 ms keeps the test short. It is set before the call starts.
    m_server->withState([](ServerState& state) { state.calls.ringTimeoutMs = 300; });
    Phone alice(*m_http, m_server->baseUrl(), QStringLiteral("alice"));
    Phone bob(*m_http, m_server->baseUrl(), QStringLiteral("bob"));
    QCOMPARE(alice.send("<signalBind deviceName=\"a\">" + Offer + "</signalBind>"), QStringLiteral("0"));
    QCOMPARE(bob.send("<signalBind deviceName=\"b\">" + Offer + "</signalBind>"), QStringLiteral("0"));
    QCOMPARE(alice.send("<callStart callLeg=\"1\" peer=\"" + callee.toUtf8() + "\">" + Offer + "</callStart>"),
        QStringLiteral("0"));

    // The caller hears the call ring, then the server ends it with 408; the callee's leg with 487
    QStringList aliceEvents;
    // The macro evaluates its expression again and again until it holds. Each evaluation polls and
    // appends, because a message handed out by one poll does not come again; assigning instead of
    // appending would lose the ringing seen in an earlier round.
    QTRY_VERIFY_WITH_TIMEOUT(
        (aliceEvents += alice.eventLines({ QStringLiteral("callLeg"), QStringLiteral("signalCode") }))
            .join(QLatin1Char('\n'))
            .contains(QLatin1String("signalCode=408")),
        10000);
    // The silent callee rings by itself, so the caller is told. bob's session gets the call but
    // sends no callProvision, so alice hears nothing before the 408.
    if (callee.startsWith(QLatin1String("silent"))) {
        QCOMPARE(
            aliceEvents, (QStringList { "callProvisioned callLeg=1", "callDisconnected callLeg=1 signalCode=408" }));
    } else {
        QCOMPARE(aliceEvents, QStringList { "callDisconnected callLeg=1 signalCode=408" });
    }
    QCOMPARE(bob.eventLines({ QStringLiteral("peer"), QStringLiteral("signalCode") }), calleeEvents);
    const QString calleeAddress
        = callee.startsWith(QLatin1String("silent")) ? callee : QStringLiteral("bob@example.test");
    QCOMPARE(alice.callLog(), QStringList { QStringLiteral("out %1 408 Request Timeout").arg(calleeAddress) });
}

void tst_XimssTestServerCalls::answeredCallsOutliveTheRingTimeOut()
{
    m_server->withState([](ServerState& state) { state.calls.ringTimeoutMs = 300; });
    Phone alice(*m_http, m_server->baseUrl(), QStringLiteral("alice"));
    Phone bob(*m_http, m_server->baseUrl(), QStringLiteral("bob"));
    QCOMPARE(alice.send("<signalBind deviceName=\"a\">" + Offer + "</signalBind>"), QStringLiteral("0"));
    QCOMPARE(bob.send("<signalBind deviceName=\"b\">" + Offer + "</signalBind>"), QStringLiteral("0"));
    QCOMPARE(alice.send("<callStart callLeg=\"1\" peer=\"bob@example.test\">" + Offer + "</callStart>"),
        QStringLiteral("0"));
    QCOMPARE(bob.eventLines({ QStringLiteral("signalCode") }), QStringList { "callIncoming +sdp" });
    QCOMPARE(bob.send(onLeg("callAccept", bob.incomingLeg(), {}, Offer)), QStringLiteral("0"));
    QCOMPARE(alice.eventLines({ QStringLiteral("signalCode") }), QStringList { "callConnected +sdp" });
    // Past the time-out the call still stands: no event, and the kill ends it as answered
    QDateTime started;
    // The start is read from the server's own record of its single call, so the wait counts from
    // the moment the ring time began.
    m_server->withState([&](ServerState& state) { started = state.calls.calls.first().started; });
    // 600 ms after the start is twice the ring time-out. A time-out that the answer had not
    // stopped would have ended the call by now, and the next poll would show it.
    QTRY_VERIFY_WITH_TIMEOUT(QDateTime::currentDateTimeUtc() > started.addMSecs(600), 5000);
    QCOMPARE(alice.eventLines(), QStringList());
    QCOMPARE(alice.send(onLeg("callKill", QStringLiteral("1"))), QStringLiteral("0"));
    QCOMPARE(alice.callLog(), QStringList { "out bob@example.test answered connected" });
}

void tst_XimssTestServerCalls::aCallThatTimedOutIsKeptAsSuchAcrossAKill()
{
    // Given: a server on a state file, where a call ends with 408 on the server's own clock while
    // the caller only polls (no request of its own keeps the state)...
    cleanup();
    QTemporaryDir stateDir;
    QVERIFY(stateDir.isValid());
    const QString stateFile = stateDir.filePath(QStringLiteral("state.bin"));
    m_server = std::make_unique<XimssTestServer>();
    m_server->addAccount(account(QStringLiteral("alice"), QStringLiteral("Alice Liddell")));
    // The state file is set before listen(), so no request is served before the server has its
    // state.
    QVERIFY(m_server->useStateFile(stateFile));
    QVERIFY(m_server->listen());
    m_http = std::make_unique<HttpTestClient>();
    m_server->withState([](ServerState& state) { state.calls.ringTimeoutMs = 300; });
    {
        Phone alice(*m_http, m_server->baseUrl(), QStringLiteral("alice"));
        QCOMPARE(alice.send(onLeg("callStart", "1", " peer=\"silent@example.test\"", Offer)), QStringLiteral("0"));
        QStringList events;
        QTRY_VERIFY_WITH_TIMEOUT(
            (events += alice.eventLines()).join(QLatin1Char('\n')).contains(QLatin1String("signalCode=408")), 10000);
    }

    // When: the server is killed (only its state file is left) and started again on it.
    const quint16 port = m_server->port();
    m_server.reset();
    // No account is added this time: the login below works only because alice's account comes back
    // from the state file.
    m_server = std::make_unique<XimssTestServer>();
    QVERIFY(m_server->useStateFile(stateFile));
    QVERIFY(m_server->listen(port));

    // Then: the call is logged once, as it ended, not as a call the kill cut.
    Phone alice(*m_http, m_server->baseUrl(), QStringLiteral("alice"));
    QVERIFY(alice.isLoggedIn());
    QCOMPARE(alice.callLog(), QStringList { QStringLiteral("out silent@example.test 408 Request Timeout") });
}

void tst_XimssTestServerCalls::aCallUnderWayWhenTheServerEndsLastsUntilItsEnd()
{
    // Given: a server on a state file with a call answered, then only polled for two seconds
    cleanup();
    QTemporaryDir stateDir;
    QVERIFY(stateDir.isValid());
    const QString stateFile = stateDir.filePath(QStringLiteral("state.bin"));
    m_server = std::make_unique<XimssTestServer>();
    m_server->addAccount(account(QStringLiteral("alice"), QStringLiteral("Alice Liddell")));
    m_server->addAccount(account(QStringLiteral("bob"), QStringLiteral("Bob Б")));
    QVERIFY(m_server->useStateFile(stateFile));
    QVERIFY(m_server->listen());
    m_http = std::make_unique<HttpTestClient>();
    {
        Phone alice(*m_http, m_server->baseUrl(), QStringLiteral("alice"));
        Phone bob(*m_http, m_server->baseUrl(), QStringLiteral("bob"));
        QCOMPARE(bob.send("<signalBind deviceName=\"b\">" + Offer + "</signalBind>"), QStringLiteral("0"));
        QCOMPARE(alice.send(onLeg("callStart", "a1", " peer=\"bob@example.test\"", Offer)), QStringLiteral("0"));
        bob.eventLines();
        QCOMPARE(bob.send(onLeg("callAccept", bob.incomingLeg(), {}, Answer)), QStringLiteral("0"));
        // The two seconds have to pass without a request, so that nothing in them gives the server
        // a request to save on.
        QTest::qWait(2000); // the call runs: nothing is asked of the server meanwhile
    }

    // When: the server ends (as a SIGTERM ends it) and starts again on its state file
    const quint16 port = m_server->port();
    m_server.reset();
    m_server = std::make_unique<XimssTestServer>();
    QVERIFY(m_server->useStateFile(stateFile));
    QVERIFY(m_server->listen(port));

    // Then: the call it cut is logged as lasting until the server's end, not until its answer
    qint64 lastedMs = -1;
    m_server->withState([&](ServerState& state) {
        const auto& log = state.calls.logs.value(QStringLiteral("alice"));
        if (log.size() == 1 && log.first().connected.isValid()) {
            lastedMs = log.first().connected.msecsTo(log.first().disconnected);
        }
    });
    // The limit leaves 100 ms of room below the two-second wait. A log that took the last saved
    // moment, the answer, for the end of the call would give a value near 0.
    QVERIFY2(lastedMs >= 1900, qPrintable(QString::number(lastedMs)));
}

void tst_XimssTestServerCalls::callLogsComeFromTheFixture()
{
    QString error;
    // The later call stands first on purpose, and the earlier one has no "direction", which makes
    // it an outgoing call. carol's call has no "connected" and so counts as unanswered.
    QVERIFY2(m_server->loadFixtureJson(R"({
        "calls": { "logs": { "alice": [
            { "callId": "c2", "peer": "carol@example.test", "direction": "inp",
              "started": "2025-03-01T10:00:00Z", "disconnected": "2025-03-01T10:00:20Z",
              "dialogError": "487 Request Terminated" },
            { "callId": "c1", "peer": "bob@example.test", "realName": "Bob",
              "started": "2025-03-01T09:00:00Z", "connected": "2025-03-01T09:00:04Z",
              "disconnected": "2025-03-01T09:05:00Z" } ] },
          "generatedLogs": { "bob": 25 } }
    })",
                 &error),
        qPrintable(error));
    Phone alice(*m_http, m_server->baseUrl(), QStringLiteral("alice"));
    // In start order, whatever the fixture's
    QCOMPARE(alice.callLog(),
        (QStringList { "out bob@example.test answered connected", "inp carol@example.test 487 Request Terminated" }));
    // From 09:30 only carol's call of 10:00 is left; bob's started at 09:00 and was over at 09:05.
    QCOMPARE(alice.callLog("<subKey key=\"timeFrom\"><date>20250301T093000</date></subKey>").size(), 1);
    Phone bob(*m_http, m_server->baseUrl(), QStringLiteral("bob"));
    QCOMPARE(bob.callLog().size(), 25);
}

void tst_XimssTestServerCalls::badCallLogFixturesAreRefused_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("error");
    QTest::newRow("no start") << QByteArray(R"({"calls": {"logs": {"alice": [{"callId": "x"}]}}})")
                              << "call log of alice: a record without a valid start";
    QTest::newRow("a direction of neither kind")
        << QByteArray(R"({"calls": {"logs": {"alice": [{"started": "2025-03-01T09:00:00Z", "direction": "up"}]}}})")
        << "call log of alice: direction \"up\"";
    // The whole message is compared, so the wording of these errors, with account name and
    // offending value, is fixed by the rows.
    QTest::newRow("a generated count out of bounds") << QByteArray(R"({"calls": {"generatedLogs": {"bob": 2000000}}})")
                                                     << "generated call log of bob: 2000000 records";
}

void tst_XimssTestServerCalls::badCallLogFixturesAreRefused()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, error);
    QString given;
    QVERIFY(!m_server->loadFixtureJson(json, &given));
    QCOMPARE(given, error);
}

// This main sets up a core application without a GUI, so the test runs on machines without a
// display.
QTEST_GUILESS_MAIN(tst_XimssTestServerCalls)
#include "tst_ximssTestServerCalls.moc"
