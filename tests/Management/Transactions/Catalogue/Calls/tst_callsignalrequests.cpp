/*
 * Checks the XML of the bind, unbind and call-log requests, then reads call-log answers back into
 * InMsg_BalanceData. Requests are collected as table rows and compared one by one, while answers
 * are put together as text by record() and callLogXml() and parsed by read(). The answer tests
 * settle which records reach the list and how call type, unseen mark and duration follow from a
 * record's direction, error and times. They also show that the announced amount matters only when
 * it reads as 0. The last test fills an event directly, to see how it treats a foreign root
 * element.
 */
#include "../CatalogueTestSupport.h"
#include "Transactions/CallSignalRequests.h"

#include <QtTest/QtTest>

using namespace CatalogueTest;

namespace {

/// One call-log record; an empty value leaves its key out.
QByteArray record(const QByteArray& callId, const QByteArray& direction, const QByteArray& dialogError = {},
    const QByteArray& dialogApp = {})
{
    // The keys written here are in every record, so tests tell records apart by their Call-ID.
    QByteArray xml = "<subValue><subKey key=\"Call-ID\">" + callId
        + "</subKey><subKey key=\"To\">bob@ex.org</subKey>"
          "<subKey key=\"RealName\">Боб</subKey>";
    if (!direction.isEmpty()) {
        xml += "<subKey key=\"direction\">" + direction + "</subKey>";
    }
    if (!dialogError.isEmpty()) {
        xml += "<subKey key=\"dialogError\">" + dialogError + "</subKey>";
    }
    if (!dialogApp.isEmpty()) {
        xml += "<subKey key=\"dialogApp\">" + dialogApp + "</subKey>";
    }
    // Two traps are built into each record: "connected" has two dates, of which the later-standing
    // 12:00:15 must win, and an unknown key hides a second "To" that must not replace the real
    // one. callLogEntries() checks both.
    xml += "<subKey key=\"started\"><date>20240131T120000</date></subKey>"
           "<subKey key=\"connected\"><date>20240131T120010</date><date>20240131T120015</date></subKey>"
           "<subKey key=\"disconnected\"><date>20240131T120115</date></subKey>"
           "<subKey key=\"Date\"><date>20240131T000000</date></subKey>"
           "<subKey key=\"unknown\"><subKey key=\"To\">not@this.one</subKey></subKey></subValue>";
    return xml;
}

// The amount stands before the records, so a reader meets it first and can stop there. It is
// passed as text to allow values that are no number or do not fit an int.
QByteArray callLogXml(const QByteArray& amount, const QByteArray& records)
{
    return "<balanceData id=\"5\"><subKey key=\"amount\"><number>" + amount
        + "</number></subKey>"
          "<subKey key=\"calllog\">"
        + records + "</subKey></balanceData>";
}

// Gives a local time on the day that record() uses. Comparisons convert both sides to UTC so that
// they match as points in time.
QDateTime clock(int h, int m, int s)
{
    return QDateTime(QDate(2024, 1, 31), QTime(h, m, s));
}

} // namespace

class TestCallSignalRequests : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void requests_data();
    void requests();
    void invalidSdpIsNotWritten();
    void callLog_data();
    void callLog();
    void callLogEntries();
    void announcedCountDoesNotSizeTheList_data();
    void announcedCountDoesNotSizeTheList();
    void otherRootReadsNothing();
};

void TestCallSignalRequests::requests_data()
{
    addRequestColumns();

    // These times are in UTC, while the call-log rows of tst_callrequests.cpp use local ones, yet
    // 15:04:05 is written as 150405 in both. The writer puts out the clock time as it stands,
    // without shifting it or naming a zone.
    const QDateTime start(QDate(2024, 1, 1), QTime(0, 0, 0), Qt::UTC);
    const QDateTime end(QDate(2024, 1, 31), QTime(15, 4, 5), Qt::UTC);
    addRequestRow("bind", tran_SignalBind(QStringLiteral("Maerlune-desk"), false, nullptr, nullptr),
        QStringLiteral("<signalBind id=\"ID\" deviceName=\"Maerlune-desk\" presence=\"yes\" readIM=\"1\"/>"),
        Transaction::High);
    // The flag adds mode="kill"; when it is false the attribute is missing rather than set to
    // another value.
    addRequestRow("bind and kill the other binding", tran_SignalBind(QStringLiteral("D&D"), true, nullptr, nullptr),
        QStringLiteral("<signalBind id=\"ID\" deviceName=\"D&amp;D\" presence=\"yes\" readIM=\"1\" mode=\"kill\"/>"),
        Transaction::High);
    addRequestRow("bind without device name", tran_SignalBind(QString(), false, SDPObject(), nullptr, nullptr),
        QStringLiteral("<signalBind id=\"ID\" deviceName=\"\" presence=\"yes\" readIM=\"1\"/>"), Transaction::High);
    addRequestRow("unbind", OutMsg_SignalUnbind(), QStringLiteral("<signalUnbind id=\"ID\"/>"));
    addRequestRow("call log up to now", OutMsg_BalanceCallLog(end, 200),
        QStringLiteral("<balance id=\"ID\"><subKey key=\"op\">calllog</subKey><subKey key=\"timeTill\">"
                       "<date>20240131T150405</date></subKey><subKey key=\"limit\"><number>200</number></subKey>"
                       "</balance>"));
    // A limit of -1 is sent as it is; the limit key is not dropped.
    addRequestRow("call log of an interval, no limit", OutMsg_BalanceCallLog(start, end, -1),
        QStringLiteral("<balance id=\"ID\"><subKey key=\"op\">calllog</subKey><subKey key=\"timeFrom\">"
                       "<date>20240101T000000</date></subKey><subKey key=\"timeTill\"><date>20240131T150405</date>"
                       "</subKey><subKey key=\"limit\"><number>-1</number></subKey></balance>"));
    // The two invalid times are treated differently: an invalid start drops the whole timeFrom
    // key, while an invalid end still writes timeTill with an empty date.
    addRequestRow("invalid times", OutMsg_BalanceCallLog(QDateTime(), QDateTime(), 0),
        QStringLiteral("<balance id=\"ID\"><subKey key=\"op\">calllog</subKey><subKey key=\"timeTill\"><date></date>"
                       "</subKey><subKey key=\"limit\"><number>0</number></subKey></balance>"));
}

void TestCallSignalRequests::requests()
{
    checkRequestRow();
}

// The request keeps the invalid description and can return it, but writes the same tag as a bind
// made without one.
void TestCallSignalRequests::invalidSdpIsNotWritten()
{
    const tran_SignalBind bind(QStringLiteral("D"), false, SDPObject(), nullptr, nullptr);
    QCOMPARE(bind.priority(), Transaction::High);
    QVERIFY(!bind.localSdp().isValid());
    QCOMPARE(written(bind), QStringLiteral("<signalBind id=\"ID\" deviceName=\"D\" presence=\"yes\" readIM=\"1\"/>"));
}

void TestCallSignalRequests::callLog_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<int>("dataType");
    QTest::addColumn<QStringList>("callIds");

    // The record c2 names a dialogApp, which marks it as handled by the server, so two of the
    // three announced calls remain.
    QTest::newRow("server applications are left out")
        << callLogXml("3", record("c1", "inp") + record("c2", "out", {}, "voicemail") + record("c3", "out")) << 9
        << QStringList { "c1", "c3" };
    // An amount of 0 wins over the record that follows it: the calllog key is not evaluated and
    // the type stays 0. The next two rows reach the same end because their amounts read as 0.
    QTest::newRow("amount 0 stops the reading") << callLogXml("0", record("c1", "inp")) << 0 << QStringList();
    QTest::newRow("amount that is no number counts as 0")
        << callLogXml("many", record("c1", "inp")) << 0 << QStringList();
    QTest::newRow("amount beyond int counts as 0")
        << callLogXml("99999999999999", record("c1", "inp")) << 0 << QStringList();
    // A missing amount is not the same as 0; the records are read as usual.
    QTest::newRow("no amount") << QByteArray(
        "<balanceData><subKey key=\"calllog\">" + record("c1", "out") + "</subKey></balanceData>")
                               << 9 << QStringList { "c1" };
    QTest::newRow("records inside another element are read") << QByteArray(
        "<balanceData><subKey key=\"calllog\"><array>" + record("c1", "out") + record("c2", "out")
        + "</array></subKey></balanceData>") << 9 << QStringList { "c1", "c2" };
    // Type 9 says that a calllog key was found, not that it held any calls.
    QTest::newRow("empty call log") << callLogXml("1", "") << 9 << QStringList();
    QTest::newRow("keys are case-sensitive")
        << QByteArray("<balanceData><subKey key=\"CallLog\">" + record("c1", "out") + "</subKey></balanceData>") << 0
        << QStringList();
    QTest::newRow("nothing") << QByteArray("<balanceData/>") << 0 << QStringList();
}

void TestCallSignalRequests::callLog()
{
    QFETCH(QByteArray, xml);
    QFETCH(int, dataType);
    QFETCH(QStringList, callIds);
    const auto data = read<InMsg_BalanceData>(xml);
    QVERIFY(data);
    QCOMPARE(data->dataType(), dataType);
    QStringList ids;
    for (const auto& call : data->calls()) {
        ids.append(call->callId());
    }
    QCOMPARE(ids, callIds);
}

// Six records are sent under an announced amount of 4, and all six must be read. The indices below
// follow the order of the records in the XML.
void TestCallSignalRequests::callLogEntries()
{
    const auto data = read<InMsg_BalanceData>(callLogXml("4",
        record("missed", "inp", "busy") + record("answered", "inp") + record("outgoing", "out")
            + record("undirected", {}) + record("declined", "inp", "603 Decline")
            + record("given up", "inp", "487 Request Terminated")));
    QVERIFY(data);
    const auto calls = data->calls();
    QCOMPARE(calls.size(), 6);
    // The user's own decline is no missed call; the caller giving up is one.
    QCOMPARE(calls.at(4)->callType(), CallHistoryEntry::Incoming);
    QVERIFY(!calls.at(4)->unseen());
    QCOMPARE(calls.at(5)->callType(), CallHistoryEntry::Missed);
    QVERIFY(calls.at(5)->unseen());

    const auto missed = calls.at(0);
    // An incoming call with an error counts as missed, even if the error is plain text without a
    // number. The exception is the user's own 603, checked above.
    QCOMPARE(missed->callType(), CallHistoryEntry::Missed);
    QVERIFY(missed->unseen());
    QCOMPARE(missed->dialogError(), QStringLiteral("busy"));
    QCOMPARE(missed->duration(), qint64(0)); // a call that ended with an error lasted nothing
    QCOMPARE(missed->to(), QStringLiteral("bob@ex.org")); // the nested "To" of an unknown key is skipped
    QCOMPARE(missed->realName(), QStringLiteral("Боб"));

    const auto answered = calls.at(1);
    QCOMPARE(answered->callType(), CallHistoryEntry::Incoming);
    QVERIFY(!answered->unseen());
    QCOMPARE(answered->started().toUTC(), clock(12, 0, 0).toUTC());
    QCOMPARE(answered->connected().toUTC(), clock(12, 0, 15).toUTC()); // the last "date" wins
    QCOMPARE(answered->disconnected().toUTC(), clock(12, 1, 15).toUTC());
    // Counted from the connection, not from the start: 12:00:15 to 12:01:15 is 60 seconds, whereas
    // from 12:00:00 it would be 75.
    QCOMPARE(answered->duration(), qint64(60));

    QCOMPARE(calls.at(2)->callType(), CallHistoryEntry::Outgoing);
    // A record without a direction key is taken as outgoing and is therefore not marked as unseen.
    QCOMPARE(calls.at(3)->callType(), CallHistoryEntry::Outgoing);
    QVERIFY(!calls.at(3)->unseen());
}

void TestCallSignalRequests::announcedCountDoesNotSizeTheList_data()
{
    QTest::addColumn<QByteArray>("amount");
    QTest::newRow("largest int") << QByteArray("2147483647");
    QTest::newRow("a billion") << QByteArray("1000000000");
    // Only 0 stops the reading, so a negative amount still lets both records through.
    QTest::newRow("negative") << QByteArray("-5");
}

void TestCallSignalRequests::announcedCountDoesNotSizeTheList()
{
    // The server's count is no more than a hint: a huge or negative one must
    // neither exhaust memory nor change what is read.
    QFETCH(QByteArray, amount);
    const auto data = read<InMsg_BalanceData>(callLogXml(amount, record("c1", "out") + record("c2", "out")));
    QVERIFY(data);
    QCOMPARE(data->dataType(), 9);
    QCOMPARE(data->calls().size(), 2);
}

void TestCallSignalRequests::otherRootReadsNothing()
{
    // The event is made by hand and filled directly, so that fillFrom() itself has to turn down
    // the root "balance", although the call log below it is well-formed.
    InMsg_BalanceData data(QStringLiteral("1"));
    // The temporary byte array lives until the end of this statement, which keeps the pointer
    // valid while the text is parsed.
    data.fillFrom(XMLNode::parseString(QByteArray("<balance>" + record("c1", "out") + "</balance>").constData()));
    QCOMPARE(data.dataType(), 0);
    QVERIFY(data.calls().isEmpty());
}

QTEST_GUILESS_MAIN(TestCallSignalRequests)
#include "tst_callsignalrequests.moc"
