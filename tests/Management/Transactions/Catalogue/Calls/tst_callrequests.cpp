// The call-control requests as the server reads them, and the call-log request's data.

#include "../CatalogueTestSupport.h"
#include "Transactions/CallRequests.h"
#include "Types/Calls/ClientCodecs.h"

#include <QtTest/QtTest>

using namespace CatalogueTest;

namespace {

/// The client's capabilities on 192.0.2.7 with a fixed session id.
SDPObject offer()
{
    // The session id is fixed because the expected text below contains sessionID="1" and because
    // separate results of offer() are compared with each other. An id that changed from call to
    // call would break both.
    SDPObject sdp = SDPObject::supportedSDP(QHostAddress(QStringLiteral("192.0.2.7")), 60000);
    sdp.header().setSessionID(QStringLiteral("1"));
    return sdp;
}

// What offer() must look like when written: address, port 60000 and the three codecs in this
// order. Many rows and the bind test embed it, so a change to the client's capabilities shows up
// in all of them.
const QString Sdp = QStringLiteral(
    "<sdp ip=\"-\" origUser=\"-\" sessionID=\"1\" sessionVersion=\"2\" origIP=\"[192.0.2.7]\" subject=\"-\">"
    "<media media=\"audio\" ip=\"[192.0.2.7]:60000\" protocol=\"RTP/AVP\" direction=\"sendrecv\">"
    "<codec id=\"0\" name=\"PCMU/8000/1\"/><codec id=\"8\" name=\"PCMA/8000/1\"/>"
    "<codec id=\"110\" name=\"opus/48000/2\" format=\"minptime=10;useinbandfec=1\"/></media></sdp>");

/// A description that is not null but not valid: a header without media.
SDPObject headerOnly()
{
    SDPObject sdp;
    // Setting the header's id is enough to make the description non-null, while the missing media
    // keep it invalid. The tests need this state apart from a plain SDPObject(), which is null.
    sdp.header().setSessionID(QStringLiteral("1"));
    return sdp;
}

QSharedPointer<Peer> contact(const QString& address, const QString& name)
{
    auto peer = QSharedPointer<Peer>::create();
    peer->setPeer(address);
    peer->setDisplayName(name);
    return peer;
}

} // namespace

class TestCallRequests : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before any other slot, including the _data ones. The codecs are thus
    // registered by the time requests_data() builds its first offer().
    void initTestCase() { ClientCodecs::registerOnce(); }
    void requests_data();
    void requests();
    void capabilitiesInTheBindingAreTheGoldenDocument();
    void invalidDescriptionInAnUpdateAnswerIsRefusedByItsWriter();
    void requestsKeepWhatTheirSendersReadBack();
    void callLogKeepsTheLastDataOnly();
};

// Each row pairs a finished request with its expected XML and priority. Message ids count up with
// every request created, so the expected texts spell the id as ID instead of a number.
void TestCallRequests::requests_data()
{
    addRequestColumns();
    const auto high = Transaction::High;
    const QString leg = QStringLiteral("17");

    addRequestRow("start with a description",
        tran_CallStart(leg, QStringLiteral("bob@example.test"), offer(), nullptr, nullptr),
        "<callStart id=\"ID\" callLeg=\"17\" peer=\"bob@example.test\">" + Sdp + "</callStart>", high);
    // The name goes into an attribute, so its angle brackets must be escaped. The null description
    // writes no child at all, which leaves a self-closing tag.
    addRequestRow("start from a contact",
        tran_CallStart(
            leg, contact(QStringLiteral("bob@example.test"), QStringLiteral("Bob <B>")), SDPObject(), nullptr, nullptr),
        QStringLiteral("<callStart id=\"ID\" callLeg=\"17\" peer=\"bob@example.test\" peerName=\"Bob &lt;B&gt;\"/>"),
        high);
    // An empty display name drops the peerName attribute altogether instead of writing it empty.
    addRequestRow("start from a contact without a name",
        tran_CallStart(leg, contact(QStringLiteral("bob@example.test"), QString()), SDPObject(), nullptr, nullptr),
        QStringLiteral("<callStart id=\"ID\" callLeg=\"17\" peer=\"bob@example.test\"/>"), high);
    // Unlike peerName, peer is written even when it is empty. The invalid description is left out
    // as if none had been given, and no warning is expected, in contrast to the update answer
    // tested further down.
    addRequestRow("start with an invalid description", tran_CallStart(leg, QString(), headerOnly(), nullptr, nullptr),
        QStringLiteral("<callStart id=\"ID\" callLeg=\"17\" peer=\"\"/>"), high);
    addRequestRow("provision", tran_CallProvision(leg, nullptr, nullptr),
        QStringLiteral("<callProvision id=\"ID\" callLeg=\"17\"/>"), high);
    addRequestRow("provision with a description", tran_CallProvision(leg, offer(), nullptr, nullptr),
        "<callProvision id=\"ID\" callLeg=\"17\">" + Sdp + "</callProvision>", high);
    addRequestRow("accept", tran_CallAccept(leg, offer(), nullptr, nullptr),
        "<callAccept id=\"ID\" callLeg=\"17\">" + Sdp + "</callAccept>", high);
    addRequestRow("accept without a description", tran_CallAccept(leg, nullptr, nullptr),
        QStringLiteral("<callAccept id=\"ID\" callLeg=\"17\"/>"), high);
    // Without a code the request falls back to 603, which requestsKeepWhatTheirSendersReadBack()
    // names as Decline.
    addRequestRow("reject", tran_CallReject(leg, nullptr, nullptr),
        QStringLiteral("<callReject id=\"ID\" callLeg=\"17\" signalCode=\"603\"/>"), high);
    addRequestRow("reject busy", tran_CallReject(leg, SDP::SIPCode::BusyHere, nullptr, nullptr),
        QStringLiteral("<callReject id=\"ID\" callLeg=\"17\" signalCode=\"486\"/>"), high);
    addRequestRow(
        "kill", tran_CallKill(leg, nullptr, nullptr), QStringLiteral("<callKill id=\"ID\" callLeg=\"17\"/>"), high);
    addRequestRow("update", tran_CallUpdate(leg, offer(), nullptr, nullptr),
        "<callUpdate id=\"ID\" callLeg=\"17\">" + Sdp + "</callUpdate>", high);
    // This overload takes the tag before the description. The ampersand in "t&1" must be escaped,
    // or the server would get malformed XML.
    addRequestRow("update with a tag", tran_CallUpdate(leg, QStringLiteral("t&1"), offer(), nullptr, nullptr),
        "<callUpdate id=\"ID\" callLeg=\"17\" tag=\"t&amp;1\">" + Sdp + "</callUpdate>", high);
    addRequestRow("update without a description", tran_CallUpdate(leg, nullptr, nullptr),
        QStringLiteral("<callUpdate id=\"ID\" callLeg=\"17\"/>"), high);
    addRequestRow("update accept", tran_CallUpdateAccept(leg, offer(), nullptr, nullptr),
        "<callUpdateAccept id=\"ID\" callLeg=\"17\">" + Sdp + "</callUpdateAccept>", high);
    // A null description is a legitimate argument here: it is passed explicitly and gives the bare
    // tag, with no warning expected.
    addRequestRow("update accept without a description (an acknowledgement)",
        tran_CallUpdateAccept(leg, SDPObject(), nullptr, nullptr),
        QStringLiteral("<callUpdateAccept id=\"ID\" callLeg=\"17\"/>"), high);
    // The default differs from that of a rejected call: 488 instead of 603.
    addRequestRow("update reject", tran_CallUpdateReject(leg, nullptr, nullptr),
        QStringLiteral("<callUpdateReject id=\"ID\" callLeg=\"17\" signalCode=\"488\"/>"), high);
    addRequestRow("update reject with a code",
        tran_CallUpdateReject(leg, SDP::SIPCode::RequestPending, nullptr, nullptr),
        QStringLiteral("<callUpdateReject id=\"ID\" callLeg=\"17\" signalCode=\"491\"/>"), high);
    // The empty other leg is still written as otherLeg="".
    addRequestRow("transfer", tran_CallTransfer(leg, QStringLiteral("carol@example.test"), QString(), nullptr, nullptr),
        QStringLiteral("<callTransfer id=\"ID\" callLeg=\"17\" peer=\"carol@example.test\" otherLeg=\"\"/>"), high);
    // Three addresses go in and two To elements come out. The empty one in the middle is skipped
    // without ending the list.
    addRequestRow("redirect skips empty addresses",
        tran_CallRedirect(
            leg, { QStringLiteral("a@example.test"), QString(), QStringLiteral("c@example.test") }, nullptr, nullptr),
        QStringLiteral(
            "<callRedirect id=\"ID\" callLeg=\"17\"><To>a@example.test</To><To>c@example.test</To></callRedirect>"),
        high);
    // The flag alone decides about fork="yes", and the attribute is absent in the row above. An
    // empty list of addresses gives a request without To elements rather than no request.
    addRequestRow("redirect forking to nobody", tran_CallRedirect(leg, true, {}, nullptr, nullptr),
        QStringLiteral("<callRedirect id=\"ID\" callLeg=\"17\" fork=\"yes\"/>"), high);
    // The key travels as the numeric value of its enumerator in the element's text, not as the
    // character: pound is 11, star is 10, zero is 0.
    addRequestRow("DTMF pound", tran_CallSendDTMF(leg, SDP::DTMFPound, nullptr, nullptr),
        QStringLiteral("<callSendDTMF id=\"ID\" callLeg=\"17\">11</callSendDTMF>"), high);
    addRequestRow("DTMF star", tran_CallSendDTMF(leg, SDP::DTMFStar, nullptr, nullptr),
        QStringLiteral("<callSendDTMF id=\"ID\" callLeg=\"17\">10</callSendDTMF>"), high);
    addRequestRow("DTMF zero", tran_CallSendDTMF(leg, SDP::DTMF0, nullptr, nullptr),
        QStringLiteral("<callSendDTMF id=\"ID\" callLeg=\"17\">0</callSendDTMF>"), high);
    addRequestRow("make call", tran_MakeCall(QStringLiteral("bob@example.test"), nullptr, nullptr),
        QStringLiteral("<makeCall id=\"ID\" peer=\"bob@example.test\" callerParams=\"\"/>"), high);
    // This overload has no start time, so the timeFrom key is missing completely. Dates are
    // written as yyyyMMddTHHmmss, here 15:04:05 on 31 January as 20240131T150405. Call-log
    // requests have normal priority, unlike the call-control ones above.
    addRequestRow("call log up to a time",
        tran_BalanceCallLog(QDateTime(QDate(2024, 1, 31), QTime(15, 4, 5)), 50, nullptr, nullptr),
        QStringLiteral("<balance id=\"ID\"><subKey key=\"op\">calllog</subKey><subKey key=\"timeTill\">"
                       "<date>20240131T150405</date></subKey><subKey key=\"limit\"><number>50</number></subKey>"
                       "</balance>"),
        Transaction::Normal);
    addRequestRow("call log from a time",
        tran_BalanceCallLog(QDateTime(QDate(2024, 1, 1), QTime(0, 0, 0)),
            QDateTime(QDate(2024, 1, 31), QTime(15, 4, 5)), 50, nullptr, nullptr),
        QStringLiteral("<balance id=\"ID\"><subKey key=\"op\">calllog</subKey><subKey key=\"timeFrom\">"
                       "<date>20240101T000000</date></subKey><subKey key=\"timeTill\"><date>20240131T150405</date>"
                       "</subKey><subKey key=\"limit\"><number>50</number></subKey></balance>"),
        Transaction::Normal);
}

void TestCallRequests::requests()
{
    checkRequestRow();
}

// The bind request must embed the same description, byte for byte, as the call requests do, so
// both are compared with one constant.
void TestCallRequests::capabilitiesInTheBindingAreTheGoldenDocument()
{
    const tran_SignalBind bind(QStringLiteral("Maerlune"), false, offer(), nullptr, nullptr);
    QCOMPARE(written(bind),
        "<signalBind id=\"ID\" deviceName=\"Maerlune\" presence=\"yes\" readIM=\"1\">" + Sdp + "</signalBind>");
}

// A header without media is invalid but not null. Here the request hands it to the description's
// own writer, which warns and writes nothing, so the tag stays empty.
void TestCallRequests::invalidDescriptionInAnUpdateAnswerIsRefusedByItsWriter()
{
    const tran_CallUpdateAccept accept(QStringLiteral("17"), headerOnly(), nullptr, nullptr);
    // The message has to match to the letter, quotes and blanks included, and must be announced
    // before written() runs. If the warning does not come, the test fails.
    QTest::ignoreMessage(QtWarningMsg, "Current ' \"SDPObject\" ' is not valid!");
    QCOMPARE(written(accept), QStringLiteral("<callUpdateAccept id=\"ID\" callLeg=\"17\"/>"));
}

void TestCallRequests::requestsKeepWhatTheirSendersReadBack()
{
    const tran_CallStart byAddress(QStringLiteral("1"), QStringLiteral("bob@example.test"), offer(), nullptr, nullptr);
    QCOMPARE(byAddress.callLeg(), QStringLiteral("1"));
    QCOMPARE(byAddress.uri(), QStringLiteral("bob@example.test"));
    // A call start keeps either the address or the contact, never both: peer() is null here, and
    // uri() is empty below although the contact has an address of its own.
    QVERIFY(byAddress.peer().isNull());
    // Compares with a newly built offer, so equality goes by content. It relies on the fixed
    // session id.
    QCOMPARE(byAddress.sdp(), offer());
    const auto bob = contact(QStringLiteral("bob@example.test"), QStringLiteral("Bob"));
    const tran_CallStart byContact(QStringLiteral("2"), bob, SDPObject(), nullptr, nullptr);
    // Compares shared pointers: the request must hold the very same contact, not a copy of it.
    QCOMPARE(byContact.peer(), bob);
    QVERIFY(byContact.uri().isEmpty());

    QCOMPARE(tran_CallReject(QStringLiteral("3"), nullptr, nullptr).code(), SDP::SIPCode::Decline);
    QCOMPARE(
        tran_CallReject(QStringLiteral("3"), SDP::SIPCode::BusyHere, nullptr, nullptr).code(), SDP::SIPCode::BusyHere);
    QCOMPARE(tran_CallUpdateReject(QStringLiteral("4"), nullptr, nullptr).code(), SDP::SIPCode::NotAcceptableHere);
    QCOMPARE(tran_CallUpdate(QStringLiteral("5"), offer(), nullptr, nullptr).sdp(), offer());
    QCOMPARE(tran_CallKill(QStringLiteral("6"), nullptr, nullptr).callLeg(), QStringLiteral("6"));

    // Ids follow the order of creation.
    const tran_CallKill first(QStringLiteral("7"), nullptr, nullptr);
    // Nothing else that takes an id may be created between these two requests, since the check
    // below expects a difference of exactly 1.
    const tran_CallKill second(QStringLiteral("7"), nullptr, nullptr);
    QCOMPARE(second.outMessageId().toULongLong(), first.outMessageId().toULongLong() + 1);
}

// Each balanceData answer replaces the calls of the one before. The first brings a and b, the
// second only c, and the request ends up with c alone instead of three calls.
void TestCallRequests::callLogKeepsTheLastDataOnly()
{
    const QByteArray first
        = "<balanceData><subKey key=\"calllog\"><subValue><subKey key=\"Call-ID\">a</subKey>"
          "</subValue><subValue><subKey key=\"Call-ID\">b</subKey></subValue></subKey></balanceData>";
    const QByteArray second = "<balanceData><subKey key=\"calllog\"><subValue><subKey key=\"Call-ID\">c</subKey>"
                              "</subValue></subKey></balanceData>";
    // Declared before the request because the callback holds a reference to it and must not
    // outlive it.
    int dataSeen = 0;
    tran_BalanceCallLog log(
        QDateTime::currentDateTime(), 50, [&](QSharedPointer<InMsg_BalanceData>) { ++dataSeen; }, nullptr, nullptr);
    // Type 0 means that no call log has been read yet; it becomes 9 once an answer with a calllog
    // key has arrived.
    QCOMPARE(log.dataType(), 0);
    feed(log, { first, "<other/>", second });
    complete(log);
    // Three messages were fed, but the callback runs for balanceData only. The unrelated element
    // in between is neither counted nor does it clear the calls already read.
    QCOMPARE(dataSeen, 2);
    QCOMPARE(log.dataType(), 9);
    QCOMPARE(log.calls().size(), 1);
    QCOMPARE(log.calls().first()->callId(), QStringLiteral("c"));
}

QTEST_GUILESS_MAIN(TestCallRequests)
#include "tst_callrequests.moc"
