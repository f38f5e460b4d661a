// The events of the server's call control read by their tags, with their session
// descriptions, codes and texts; hostile or broken events read as data.

#include "../CatalogueTestSupport.h"
#include "Transactions/CallEventMessages.h"

#include <QtTest/QtTest>

using namespace CatalogueTest;

namespace {

const QByteArray Sdp = "<sdp ip=\"-\" origUser=\"bob\" sessionID=\"9\" sessionVersion=\"1\" origIP=\"[198.51.100.20]\" "
                       "subject=\"-\"><media media=\"audio\" ip=\"[198.51.100.20]:4000\" protocol=\"RTP/AVP\" "
                       "direction=\"sendrecv\"><codec id=\"0\" name=\"PCMU/8000/1\"/></media></sdp>";

// The check macros return only from this helper. After a failure here the calling test function is
// marked as failed but still runs its remaining lines.
void checkOffer(const SDPObject& sdp)
{
    QVERIFY(sdp.isValid());
    QCOMPARE(sdp.audioHostInfo(), HostInfo(QHostAddress(QStringLiteral("198.51.100.20")), 4000));
}

} // namespace

// Qt Test runs the private slots in order of declaration and calls a slot ending in _data first,
// to fill the table for the slot of the same name. Renaming one of a pair without the other leaves
// QFETCH without its columns.
class TestCallEvents : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void incomingCallCarriesThePeerAndItsOffer();
    void incomingCallWithoutDescription();
    void provisionedReadsTheDescriptionWhereverItStands_data();
    void provisionedReadsTheDescriptionWhereverItStands();
    void connectedCarriesTheAnswer();
    void signalCodes_data();
    void signalCodes();
    void updateEvents();
    void dtmfAndCallReports_data();
    void dtmfAndCallReports();
    void transferredCarriesNoDescription();
    void hostileEventsReadAsData_data();
    void hostileEventsReadAsData();
};

void TestCallEvents::incomingCallCarriesThePeerAndItsOffer()
{
    const auto event
        = read<InMsg_CallIncoming>("<callIncoming callLeg=\"17\" peer=\"bob@example.test\" "
                                   "peerName=\"Bob Б\" callId=\"c-1\" transferredBy=\"carol@example.test\">"
            + Sdp + "</callIncoming>");
    QVERIFY(event);
    // The tag has no id attribute, and the event then reports the text "none" rather than an empty
    // id.
    QCOMPARE(event->id(), QStringLiteral("none"));
    QCOMPARE(event->callLeg(), QStringLiteral("17"));
    QCOMPARE(event->peer(), QStringLiteral("bob@example.test"));
    QCOMPARE(event->peerName(), QStringLiteral("Bob Б"));
    QCOMPARE(event->callId(), QStringLiteral("c-1"));
    QCOMPARE(event->transferredBy(), QStringLiteral("carol@example.test"));
    checkOffer(event->sdp());
    // Only the beginning is compared, because the text of the description follows and is not
    // pinned here. The peer's name is absent from the log: "Call id" comes directly after "Peer".
    QVERIFY(
        event->toQString().startsWith(QLatin1String("Call leg: 17\nPeer: bob@example.test\nCall id: c-1\nTransferred "
                                                    "peer: carol@example.test\nSDP:\nSDPHeader\n")));
}

void TestCallEvents::incomingCallWithoutDescription()
{
    const auto event = read<InMsg_CallIncoming>("<callIncoming callLeg=\"17\" peer=\"bob@example.test\"/>");
    // Without an sdp child the description is null, a stronger statement than not valid. The log
    // then drops the lines for the call id, the transferring peer and the description instead of
    // printing them empty.
    QVERIFY(event->sdp().isNull());
    QCOMPARE(event->toQString(), QStringLiteral("Call leg: 17\nPeer: bob@example.test"));
    QVERIFY(event->peerName().isEmpty());
}

// The rows move the description behind a sibling element and behind a text node, so a reader that
// looks at the first child node alone would fail the last two.
void TestCallEvents::provisionedReadsTheDescriptionWhereverItStands_data()
{
    QTest::addColumn<QByteArray>("children");
    QTest::newRow("first child") << Sdp;
    QTest::newRow("after another element") << "<ringtone name=\"x\"/>" + Sdp;
    QTest::newRow("after text") << "ringing" + Sdp;
}

void TestCallEvents::provisionedReadsTheDescriptionWhereverItStands()
{
    QFETCH(QByteArray, children);
    const auto event = read<InMsg_CallProvisioned>(
        "<callProvisioned callLeg=\"17\" callId=\"c-1\" tag=\"t1\">" + children + "</callProvisioned>");
    QCOMPARE(event->callLeg(), QStringLiteral("17"));
    QCOMPARE(event->callId(), QStringLiteral("c-1"));
    QCOMPARE(event->tag(), QStringLiteral("t1"));
    checkOffer(event->sdp());
}

void TestCallEvents::connectedCarriesTheAnswer()
{
    const auto event = read<InMsg_CallConnected>("<callConnected callLeg=\"17\" callId=\"c-1\" "
                                                 "peer=\"bob@example.test\" peerName=\"Bob &lt;Example&gt;\" tag=\"t\">"
        + Sdp + "</callConnected>");
    checkOffer(event->sdp());
    // Entities in an attribute are decoded once on reading: "Bob &lt;Example&gt;" comes out with
    // real angle brackets.
    QCOMPARE(event->peerName(), QStringLiteral("Bob <Example>"));
    QVERIFY(event->toQString().startsWith(
        QLatin1String("Call leg: 17\nPeer: bob@example.test\nCall id: c-1\nTag: t\nSDP:\n")));
}

// The attributes of a row are pasted into three different event tags. They are wrapped in
// QByteArray because a bare literal is streamed as a QString, which would not match the column's
// type.
void TestCallEvents::signalCodes_data()
{
    QTest::addColumn<QByteArray>("attributes");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("errorText");
    QTest::addColumn<QString>("log");
    // Code 0 stands for "no code", so the log has no "SIP code" line, and an empty error text
    // leaves out its line too.
    QTest::newRow("no code, no text") << QByteArray() << 0 << ""
                                      << "Call leg: 17";
    QTest::newRow("busy") << QByteArray(" signalCode=\"486\" errorText=\"Busy Here\"") << 486 << "Busy Here"
                          << "Call leg: 17\nSIP code: BusyHere\nError text: Busy Here";
    QTest::newRow("no leading number") << QByteArray(" signalCode=\"x486\"") << 0 << ""
                                       << "Call leg: 17";
    // Leading blanks are skipped and reading ends at the first character that is no digit: "  480
    // later" gives 480.
    QTest::newRow("leading blanks and digits") << QByteArray(" signalCode=\"  480 later\"") << 480 << ""
                                               << "Call leg: 17\nSIP code: TemporarilyUnavailable";
    // A number without a name in the enumeration is kept as it came: code() is 499, while the log
    // line ends after "SIP code: " with nothing behind it. The trailing blank belongs to the
    // expected text.
    QTest::newRow("no key of the enumeration") << QByteArray(" signalCode=\"499\"") << 499 << ""
                                               << "Call leg: 17\nSIP code: ";
    // The minus sign is not skipped to reach 486; a negative code counts as none.
    QTest::newRow("negative") << QByteArray(" signalCode=\"-486\"") << 0 << ""
                              << "Call leg: 17";
    // 99999999999 does not fit a 32-bit int. The result has to be 0, not a truncated or clamped
    // number.
    QTest::newRow("absurd") << QByteArray(" signalCode=\"99999999999\"") << 0 << ""
                            << "Call leg: 17";
}

void TestCallEvents::signalCodes()
{
    QFETCH(QByteArray, attributes);
    QFETCH(int, code);
    QFETCH(QString, errorText);
    QFETCH(QString, log);
    // The three event classes must agree on how they read signalCode, which is why one row serves
    // them all. The error text of the updated event is checked through its log only.
    const auto disconnected = read<InMsg_CallDisconnected>("<callDisconnected callLeg=\"17\"" + attributes + "/>");
    QCOMPARE(disconnected->code(), code);
    QCOMPARE(disconnected->errorText(), errorText);
    const auto failed = read<InMsg_CallOpFailed>("<callOpFailed callLeg=\"17\"" + attributes + "/>");
    QCOMPARE(failed->code(), code);
    QCOMPARE(failed->errorText(), errorText);
    const auto updated = read<InMsg_CallUpdated>("<callUpdated callLeg=\"17\"" + attributes + "/>");
    QCOMPARE(updated->code(), code);
    QCOMPARE(updated->toQString(), log);
}

void TestCallEvents::updateEvents()
{
    const auto request = read<InMsg_CallUpdateRequest>(
        "<callUpdateRequest callLeg=\"17\" callId=\"c-1\" tag=\"t2\">" + Sdp + "</callUpdateRequest>");
    // The tag attribute is returned by value() here, whereas the solicited event below returns its
    // own through tag().
    QCOMPARE(request->value(), QStringLiteral("t2"));
    QCOMPARE(request->callID(), QStringLiteral("c-1"));
    checkOffer(request->sdp());

    const auto updated = read<InMsg_CallUpdated>(
        "<callUpdated callLeg=\"17\" peer=\"bob@example.test\" peerName=\"Bob\">" + Sdp + "</callUpdated>");
    QCOMPARE(updated->peerName(), QStringLiteral("Bob"));
    checkOffer(updated->sdp());

    const auto solicited = read<InMsg_CallUpdateSolicited>(
        "<callUpdateSolicited callLeg=\"17\" tag=\"t3\">" + Sdp + "</callUpdateSolicited>");
    QCOMPARE(solicited->tag(), QStringLiteral("t3"));
    checkOffer(solicited->sdp());

    QCOMPARE(read<InMsg_CallOpCompleted>("<callOpCompleted callLeg=\"17\"/>")->callLeg(), QStringLiteral("17"));
}

// The key arrives as a number in the element's text, 10 for star and 11 for pound. A literal "#"
// is therefore no number and reads as 0, as does an empty element.
void TestCallEvents::dtmfAndCallReports_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("code");
    QTest::newRow("pound") << QByteArray("11") << 11;
    QTest::newRow("star") << QByteArray(" 10") << 10;
    QTest::newRow("empty") << QByteArray() << 0;
    QTest::newRow("no number") << QByteArray("#") << 0;
}

void TestCallEvents::dtmfAndCallReports()
{
    QFETCH(QByteArray, text);
    QFETCH(int, code);
    const auto dtmf = read<InMsg_CallDTMF>("<callDTMF callLeg=\"17\">" + text + "</callDTMF>");
    QCOMPARE(dtmf->code(), code);
    QCOMPARE(dtmf->callLeg(), QStringLiteral("17"));

    const auto report = read<InMsg_MakeCallReport>("<makeCallReport>" + text + "</makeCallReport>");
    // A report without text is the one that says the call is finished. Any text, even "#", is a
    // status and is kept unchanged, including the leading blank of " 10".
    QCOMPARE(report->isFinished(), text.isEmpty());
    QCOMPARE(report->currentStatus(), QString::fromUtf8(text));
}

// The description is put into the tag on purpose: its presence must not disturb the reading of the
// attributes.
void TestCallEvents::transferredCarriesNoDescription()
{
    const auto event = read<InMsg_CallTransferred>(
        "<callTransferred callLeg=\"17\" peer=\"carol@example.test\" peerName=\"Carol\" callId=\"c-2\">" + Sdp
        + "</callTransferred>");
    QCOMPARE(event->peer(), QStringLiteral("carol@example.test"));
    QCOMPARE(event->peerName(), QStringLiteral("Carol"));
    QCOMPARE(event->callId(), QStringLiteral("c-2"));
}

void TestCallEvents::hostileEventsReadAsData_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<bool>("parsed"); // false: the XML layer refuses the text before any event is made
    // Element names are case-sensitive, so "SDP" is an unknown child and the call keeps an invalid
    // description.
    QTest::newRow("description of another element name") << QByteArray("<callIncoming><SDP/></callIncoming>") << true;
    QTest::newRow("unclosed description")
        << QByteArray("<callIncoming callLeg=\"1\"><sdp sessionID=\"1\"><media media=\"audio\"></callIncoming>")
        << false;
    // The text is well-formed XML, so an event is made, but its medium has port 0 and a codec id
    // of 500. The test expects that no medium of it is kept.
    QTest::newRow("description full of markup") << QByteArray(
        "<callConnected><sdp sessionID=\"&lt;b&gt;\" origIP=\"[::1]\" sessionVersion=\"1\">"
        "<media media=\"audio\" ip=\"[::1]:0\" protocol=\"RTP/AVP\"><codec id=\"500\" name=\"x/1\"/>"
        "</media></sdp></callConnected>") << true;
    // Each of the 200 x characters becomes an empty media element. None of them may end up in the
    // list of media.
    QTest::newRow("many media") << "<callUpdateRequest><sdp>" + QByteArray(200, 'x').replace("x", "<media/>")
            + "</sdp></callUpdateRequest>"
                                << true;
    // The code consists of a single byte that is no digit, so it must read as 0.
    QTest::newRow("binary attribute") << QByteArray("<callDisconnected callLeg=\"\x01\xff\" signalCode=\"\xfe\"/>")
                                      << true;
    // Opens 2000 elements and closes none of them, so the closing tag at the end does not match
    // and the whole text is refused.
    QTest::newRow("deep children") << "<callUpdated>" + QByteArray(2000, 'x').replace("x", "<a>") + "</callUpdated>"
                                   << false;
}

void TestCallEvents::hostileEventsReadAsData()
{
    QFETCH(QByteArray, xml);
    QFETCH(bool, parsed);
    if (!parsed) {
        // A refused text yields no element name, which trips this assertion inside message(). The
        // expectation must therefore be set before that call.
        expectAssertion(QStringLiteral("Incoming message name is empty!"));
    }
    const QSharedPointer<InMessageBase> event = message(xml);
    // An event exists exactly when the XML layer accepted the text. For a null event each cast
    // below gives null as well, so the refused rows end without further checks.
    QCOMPARE(!event.isNull(), parsed);
    // Whatever the registry made of it is inert.
    if (const auto incoming = event.dynamicCast<InMsg_CallIncoming>()) {
        QVERIFY(!incoming->sdp().isValid());
    } else if (const auto connected = event.dynamicCast<InMsg_CallConnected>()) {
        QVERIFY(connected->sdp().media().isEmpty());
    } else if (const auto request = event.dynamicCast<InMsg_CallUpdateRequest>()) {
        QVERIFY(request->sdp().media().isEmpty());
    } else if (const auto disconnected = event.dynamicCast<InMsg_CallDisconnected>()) {
        QCOMPARE(disconnected->code(), 0);
    }
}

QTEST_GUILESS_MAIN(TestCallEvents)
#include "tst_callevents.moc"
