/*
 * Checks how InMessageStorage turns a tag into a message object: which tags it knows, which class
 * each builds, how ids are read, and what happens with unknown, empty or repeated names. There are
 * two ways in: createFrom with an XML node builds the message and fills it from the element, while
 * createFrom with a name and an id leaves it unfilled. InMsg_Probe is a class of the test's own,
 * registered by the tests that need a tag beyond the built-in ones. Expected log output is
 * announced before the call that causes it, as a message that fails to appear fails the test.
 */
#include "Transactions/AccountStatusMessages.h"
#include "Transactions/CallEventMessages.h"
#include "Transactions/CommonInMessages.h"
#include "Transactions/InMessageStorage.tpp"
#include "Transactions/MessengerInMessages.h"
#include "Transactions/PreferenceRequests.h"
#include "Transactions/PresenceMessages.h"
#include "Transactions/StorageInMessages.h"
#include "Transactions/TwoFactorRequests.h"

#include <QtTest/QtTest>

#include <memory>
#include <optional>
#include <typeinfo>

namespace {

// Shows whether a message was filled: value stays null until fillFrom runs and then holds the
// attribute v. The name is fixed to probe, whatever tag the class is registered under.
class InMsg_Probe : public InMessageBase
{
public:
    explicit InMsg_Probe(const QString& id)
        : InMessageBase(id, QStringLiteral("probe"))
    {
    }
    void fillFrom(XMLNode element) override { value = QString::fromUtf8(element.getAttribute("v")); }
    QString value;
};

// Takes the path by node without expected ids: the message comes back filled, or null if the tag
// is unknown.
QSharedPointer<InMessageBase> build(const InMessageStorage& storage, const char* xml)
{
    return storage.createFrom(XMLNode::parseString(xml));
}

} // namespace

class TestInMessageStorage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void registryHoldsTheWholeTable();
    void tagsBuildTheirClass_data();
    void tagsBuildTheirClass();
    void buildsAndFillsByTag();
    void idsAreReadAsWritten_data();
    void idsAreReadAsWritten();
    void answersShareTheIdsTheyWereExpectedWith_data();
    void answersShareTheIdsTheyWereExpectedWith();
    void missingOrEmptyIdBecomesNone_data();
    void missingOrEmptyIdBecomesNone();
    void unknownTagGivesNull();
    void emptyTagIsReportedAndUnknown();
    void buildByNameLeavesMessageUnfilled();
    void secondRegistrationKeepsTheFirst();
    void messagesOutliveTheRegistry();
    void eachStorageFindsItsOwnTags();
};

void TestInMessageStorage::registryHoldsTheWholeTable()
{
    // Every element the server sends must find its class: a missing tag makes
    // the transport drop that message.
    QStringList expected { "alert", "response", "session", "prefsModified", "rosterItem", "presence", "iqRead",
        "currentStatus", "mailbox", "mailboxSubscription", "folderReport", "folderMessage", "mailboxModified",
        "messageAdded", "prefs", "fileInfo", "fileData", "currentTime", "directoryData", "mailboxACL", "datasetSubset",
        "datasetData", "rule", "accountACL", "accountRights", "folderSearchResult", "calendarReport", "readIM",
        "errorIM", "fileDirInfo", "fileSubscription", "fileAttrData", "features", "newUploaded", "knownValues",
        "freeBusyData", "mailboxSyncReport", "taskCreated", "taskEvent", "taskMeeting", "balanceData",
        "callDisconnected", "callProvisioned", "callConnected", "callIncoming", "callUpdateRequest", "callUpdated",
        "callUpdateSolicited", "callOpCompleted", "callOpFailed", "callDTMF", "callTransferred", "makeCallReport",
        "x2auth", "x2authCompleted", "scriptResult", "sessionData", "sessionDataModified" };
    // Ties the list above to a count, so a tag lost from it or added to it by accident is noticed
    // here, before the comparison with the storage.
    QCOMPARE(expected.size(), 58);
    // names() returns the tags in sorted order, whereas the list above is not sorted.
    expected.sort();
    const InMessageStorage storage;
    QCOMPARE(QStringList(storage.names()), expected);

    // Each class carries its tag as its name, made by name and from an element of that tag.
    for (const QString& tag : qAsConst(expected)) {
        const QSharedPointer<InMessageBase> message = storage.createFrom(tag, QStringLiteral("3"));
        QVERIFY2(message, qPrintable(tag));
        QCOMPARE(message->name(), tag);
        const QByteArray element = "<" + tag.toUtf8() + " id=\"3\"/>";
        // An element with nothing but an id must still build a message for every tag, so no class
        // may demand further attributes or children.
        const QSharedPointer<InMessageBase> built = storage.createFrom(XMLNode::parseString(element.constData()));
        QVERIFY2(built, element.constData());
        QCOMPARE(built->name(), tag);
        // typeid on the dereferenced pointer gives the class of the object and not InMessageBase,
        // so this proves that both ways of building agree on the class.
        QCOMPARE(QByteArray(typeid(*built).name()), QByteArray(typeid(*message).name()));
    }
    // A tag that only begins or ends like a registered one is unknown.
    for (const char* element : { "<respons/>", "<responses/>", "<Response/>", "<esponse/>" }) {
        // One announcement covers one message, so it is repeated for each element. The four names
        // are one letter short, one too long, different in case and without the first letter; the
        // match must be exact and case-sensitive.
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("Unknown incoming message")));
        QVERIFY2(!storage.createFrom(XMLNode::parseString(element)), element);
    }
}

void TestInMessageStorage::tagsBuildTheirClass_data()
{
    QTest::addColumn<QByteArray>("element");
    QTest::addColumn<QByteArray>("className");

    // A std::type_info cannot be copied into a column, so the row keeps the name of the type as
    // bytes. The element text doubles as the row name. Not every registered tag has a row;
    // mailbox, for one, is covered by registryHoldsTheWholeTable alone.
    const auto row = [](const char* element, const std::type_info& type) {
        QTest::newRow(element) << QByteArray(element) << QByteArray(type.name());
    };
    row("<alert/>", typeid(InMsg_Alert));
    row("<response/>", typeid(InMsg_Response));
    row("<session/>", typeid(InMsg_Session));
    row("<sessionData/>", typeid(InMsg_SessionData));
    row("<sessionDataModified/>", typeid(InMsg_SessionDataModified));
    row("<currentTime/>", typeid(InMsg_CurrentTime));
    row("<features/>", typeid(InMsg_Features));
    row("<knownValues/>", typeid(InMsg_KnownValues));
    row("<currentStatus/>", typeid(InMsg_CurrentStatus));
    row("<x2auth/>", typeid(InMsg_x2auth));
    row("<x2authCompleted/>", typeid(InMsg_x2AuthCompleted));
    row("<prefs/>", typeid(InMsg_Prefs));
    row("<prefsModified/>", typeid(InMsg_PrefsModified));
    row("<presence/>", typeid(InMsg_Presence));
    row("<rosterItem/>", typeid(InMsg_RosterItem));
    row("<iqRead iqid=\"9\"/>", typeid(InMsg_IqRead));
    row("<errorIM/>", typeid(InMsg_ErrorIm));
    row("<readIM/>", typeid(Kestrune::Messenger::InMsg_ReadIM));
    row("<fileDirInfo/>", typeid(Kestrune::Storage::InMsg_FileDirInfo));
    row("<fileSubscription/>", typeid(Kestrune::Storage::InMsg_FileSubscription));
    row("<fileAttrData/>", typeid(Kestrune::Storage::InMsg_FileAttrData));
    row("<callDisconnected/>", typeid(InMsg_CallDisconnected));
    row("<callProvisioned/>", typeid(InMsg_CallProvisioned));
    row("<callConnected/>", typeid(InMsg_CallConnected));
    row("<callIncoming callLeg=\"1\"><sdp/></callIncoming>", typeid(InMsg_CallIncoming));
    row("<callUpdateRequest/>", typeid(InMsg_CallUpdateRequest));
    row("<callUpdated/>", typeid(InMsg_CallUpdated));
    row("<callUpdateSolicited/>", typeid(InMsg_CallUpdateSolicited));
    row("<callOpCompleted/>", typeid(InMsg_CallOpCompleted));
    row("<callOpFailed/>", typeid(InMsg_CallOpFailed));
    row("<callDTMF/>", typeid(InMsg_CallDTMF));
    row("<callTransferred/>", typeid(InMsg_CallTransferred));
    row("<makeCallReport/>", typeid(InMsg_MakeCallReport));
}

void TestInMessageStorage::tagsBuildTheirClass()
{
    QFETCH(QByteArray, element);
    QFETCH(QByteArray, className);

    const InMessageStorage storage;
    const QSharedPointer<InMessageBase> message = storage.createFrom(XMLNode::parseString(element.constData()));
    QVERIFY(message);
    // Comparing type names demands the exact class, where a dynamic_cast would also accept a class
    // derived from it.
    QCOMPARE(QByteArray(typeid(*message).name()), className);
}

void TestInMessageStorage::buildsAndFillsByTag()
{
    const InMessageStorage storage;
    const auto message = build(storage, "<response id=\"17\" errorNum=\"5\" errorText=\"no\"/>");
    // The raw pointer owns nothing; message keeps the object alive for the checks below.
    auto* response = dynamic_cast<InMsg_Response*>(message.get());
    QVERIFY(response);
    QCOMPARE(response->id(), QStringLiteral("17"));
    QCOMPARE(response->printableName(), QStringLiteral("response"));
    QCOMPARE(response->getResponseCode(), 5); // already filled
}

void TestInMessageStorage::idsAreReadAsWritten_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("id");
    // The id is text and not a number: this one is beyond the range of a signed 32-bit int and
    // must still come back digit for digit.
    QTest::newRow("request number") << QByteArray("<response id=\"4294967295\"/>") << QStringLiteral("4294967295");
    QTest::newRow("one digit") << QByteArray("<response id=\"7\"/>") << QStringLiteral("7");
    // 0x7f is the highest ASCII code, the last byte that stands for itself in UTF-8.
    QTest::newRow("ASCII up to DEL") << QByteArray("<response id=\"~\x7f\"/>") << QStringLiteral("~\x7f");
    QTest::newRow("ASCII with signs") << QByteArray("<response id=\"a-1_b.2 c\"/>") << QStringLiteral("a-1_b.2 c");
    QTest::newRow("entity") << QByteArray("<response id=\"1&amp;2\"/>") << QStringLiteral("1&2");
    // The literal is split before the 7 because a hex escape takes in every hex digit that
    // follows: unsplit, \\xac7 would be read as one escape. The bytes are a two-byte and a
    // three-byte character, so the id is three characters long.
    QTest::newRow("UTF-8") << QByteArray("<response id=\"\xc3\xa9\xe2\x82\xac"
                                         "7\"/>")
                           << QString::fromUtf8("\xc3\xa9\xe2\x82\xac"
                                                "7");
    // The id starts as plain ASCII, so a reader that judges by the first bytes alone would garble
    // the character at the end.
    QTest::newRow("UTF-8 after ASCII") << QByteArray("<response id=\"12\xc3\xa9\"/>")
                                       << QString::fromUtf8("12\xc3\xa9");
}

void TestInMessageStorage::idsAreReadAsWritten()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, id);
    const InMessageStorage storage;
    const auto message = build(storage, xml.constData());
    QVERIFY(message);
    QCOMPARE(message->id(), id);
}

void TestInMessageStorage::answersShareTheIdsTheyWereExpectedWith_data()
{
    // The ids of a package as sent, the ids of its answers as they come, and for each answer the
    // index of the expected id it must share (-1: a string of its own, with the same text).
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<QStringList>("answered");
    QTest::addColumn<QList<int>>("shared");
    const QStringList three { QStringLiteral("41"), QStringLiteral("42"), QStringLiteral("43") };
    QTest::newRow("in order") << three << three << QList<int> { 0, 1, 2 };
    // Answer 43 comes first and must share the string at index 2, then 41 the one at 0 and 42 the
    // one at 1, so the search cannot rely on the order of sending.
    QTest::newRow("out of order") << three << QStringList { "43", "41", "42" } << QList<int> { 2, 0, 1 };
    QTest::newRow("same id twice") << three << QStringList { "42", "42" } << QList<int> { 1, 1 };
    // 4 is a prefix of all three expected ids and 420 begins with 42; neither may match, as the
    // whole id has to be equal.
    QTest::newRow("unknown and prefix ids")
        << three << QStringList { "4", "420", "7", "43" } << QList<int> { -1, -1, -1, 2 };
    QTest::newRow("none expected") << QStringList() << QStringList { "41" } << QList<int> { -1 };
    QTest::newRow("text ids") << QStringList { "a-1", "b.2" } << QStringList { "b.2", "a-1" } << QList<int> { 1, 0 };
    // The text is equal to the expected id, yet the message holds a string of its own: an id
    // outside ASCII is not shared.
    QTest::newRow("non-ASCII id decoded") << QStringList { QString::fromUtf8("\xc3\xa9") }
                                          << QStringList { QString::fromUtf8("\xc3\xa9") } << QList<int> { -1 };
}

void TestInMessageStorage::answersShareTheIdsTheyWereExpectedWith()
{
    QFETCH(QStringList, sent);
    QFETCH(QStringList, answered);
    QFETCH(QList<int>, shared);
    // Strings of their own, as a request's id is: a shared literal would hide a copy.
    QVector<QString> ids;
    for (const QString& id : qAsConst(sent)) {
        ids.append(QString(id.constData(), id.size()));
    }
    // Copying the vector copies no characters, so the strings in kept are the same shared data as
    // those in ids. That lets isSharedWith tell below whether a message holds the very string that
    // was expected or just an equal one.
    const QVector<QString> kept = ids;
    // One object serves all answers of a row, so what an earlier answer leaves in it must not
    // disturb a later one: in \"same id twice\" the second 42 has to find index 1 again.
    ExpectedIds expected(ids);
    const InMessageStorage storage;
    for (int i = 0; i < answered.size(); ++i) {
        const QByteArray xml = "<response id=\"" + answered[i].toUtf8() + "\"/>";
        const auto message = storage.createFrom(XMLNode::parseString(xml.constData()), &expected);
        QVERIFY(message);
        QCOMPARE(message->id(), answered[i]);
        for (int k = 0; k < kept.size(); ++k) {
            // Checked against every expected id, so sharing with the wrong one fails as well. For
            // shared[i] = 2 just k = 2 may be true; for -1 no k matches and nothing may be shared.
            QCOMPARE(message->id().isSharedWith(kept[k]), k == shared[i]);
        }
    }
}

void TestInMessageStorage::missingOrEmptyIdBecomesNone_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::newRow("no id") << QByteArray("<alert>text</alert>");
    QTest::newRow("empty id") << QByteArray("<alert id=\"\">text</alert>");
}

void TestInMessageStorage::missingOrEmptyIdBecomesNone()
{
    QFETCH(QByteArray, xml);
    const InMessageStorage storage;
    const auto message = build(storage, xml.constData());
    // dynamic_cast of a null pointer is null, so this one check catches both a missing message and
    // a wrong class before message is used below.
    QVERIFY(dynamic_cast<InMsg_Alert*>(message.get()));
    QCOMPARE(message->id(), QStringLiteral("none"));
}

void TestInMessageStorage::unknownTagGivesNull()
{
    const InMessageStorage storage;
    // A plain string has to match the whole log line. The quotes around the tag and the blanks
    // beside them come from streaming a QString to QDebug.
    QTest::ignoreMessage(QtInfoMsg, "Unknown incoming message with name ' \"Response\" '!");
    QVERIFY(!build(storage, "<Response id=\"1\"/>"));
}

void TestInMessageStorage::emptyTagIsReportedAndUnknown()
{
    const InMessageStorage storage;
    // An empty name is reported twice, first by the assertion and then as an unknown tag, and the
    // call still returns null. The pattern contains the signature of createFrom, so changing its
    // parameters means changing this text. The option lets .* run across the line breaks of the
    // report.
    QTest::ignoreMessage(QtCriticalMsg,
        QRegularExpression(QStringLiteral("Assertion Failed!.*Function:  QSharedPointer<InMessageBase> "
                                          "InMessageStorage::createFrom\\(const QString&, const "
                                          "QString&\\) const.*!name.isEmpty\\(\\)"),
            QRegularExpression::DotMatchesEverythingOption));
    QTest::ignoreMessage(QtInfoMsg, "Unknown incoming message with name ' \"\" '!");
    QVERIFY(!storage.createFrom(QString(), QStringLiteral("1")));
    // The empty node has no tag either.
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("Assertion Failed!")));
    QTest::ignoreMessage(QtInfoMsg, "Unknown incoming message with name ' \"\" '!");
    QVERIFY(!storage.createFrom(XMLNode()));
}

void TestInMessageStorage::buildByNameLeavesMessageUnfilled()
{
    InMessageStorage storage;
    storage.registerMessage<InMsg_Probe>(QStringLiteral("probe"));
    QSharedPointer<InMessageBase> message = storage.createFrom(QStringLiteral("probe"), QStringLiteral("5"));
    auto* probe = dynamic_cast<InMsg_Probe*>(message.get());
    QVERIFY(probe);
    QCOMPARE(probe->id(), QStringLiteral("5"));
    // No element was given, so fillFrom has not run; the caller of this overload gets a message
    // with nothing but its id and name.
    QVERIFY(probe->value.isNull());

    // The replacement of an empty id by \"none\" holds for building by name too, not just for ids
    // read from XML.
    QSharedPointer<InMessageBase> noId = storage.createFrom(QStringLiteral("probe"), QString());
    QCOMPARE(noId->id(), QStringLiteral("none"));
}

void TestInMessageStorage::secondRegistrationKeepsTheFirst()
{
    InMessageStorage storage;
    QTest::ignoreMessage(QtInfoMsg, "Current message ' \"alert\" ' is already registered!");
    // The constructor has already registered alert, so this call logs a notice and changes
    // nothing: the next line still gets an InMsg_Alert. The name given here decides, not the name
    // that the class carries.
    storage.registerMessage<InMsg_Probe>(QStringLiteral("alert"));
    QVERIFY(dynamic_cast<InMsg_Alert*>(build(storage, "<alert/>").get()));

    // The pattern expects the report to spell out ConcreteInMessage and the class bound to it,
    // which shows whose registration had the empty name.
    QTest::ignoreMessage(QtCriticalMsg,
        QRegularExpression(QStringLiteral("Assertion Failed!.*ConcreteInMessage = .*InMsg_Probe.*"
                                          "Incoming message name is empty!"),
            QRegularExpression::DotMatchesEverythingOption));
    storage.registerMessage<InMsg_Probe>(QString());
    QVERIFY(storage.isRegistered(QString())); // reported, yet registered as the registry goes on
}

void TestInMessageStorage::messagesOutliveTheRegistry()
{
    QSharedPointer<InMessageBase> message;
    {
        const InMessageStorage storage;
        // Both the storage and the parsed node are gone when the block ends, so the message must
        // hold its own copy of the time and need nothing from either.
        message = build(storage, "<currentTime id=\"3\" gmtTime=\"20240131T120000Z\"/>");
    }
    auto* time = dynamic_cast<InMsg_CurrentTime*>(message.get());
    QVERIFY(time);
    QCOMPARE(time->gmtTime(), QStringLiteral("20240131T120000Z"));
}

// A thread remembers the last tag it found: that is never taken for another storage's, one
// made later in the same place included, nor kept for a tag it did not know.
void TestInMessageStorage::eachStorageFindsItsOwnTags()
{
    // False for a null message as well, so a tag that was not found cannot count as a probe.
    const auto isProbe = [](const QSharedPointer<InMessageBase>& message) {
        return dynamic_cast<InMsg_Probe*>(message.get()) != nullptr;
    };
    InMessageStorage withProbe;
    withProbe.registerMessage<InMsg_Probe>(QStringLiteral("probe"));
    const InMessageStorage without;
    // The order matters: probe is found in one storage and right after it asked of the other,
    // which must not get the remembered answer. Then alert replaces the last tag in withProbe, and
    // probe has to be found there anew.
    QVERIFY(isProbe(build(withProbe, "<probe v=\"1\"/>")));
    QTest::ignoreMessage(QtInfoMsg, "Unknown incoming message with name ' \"probe\" '!");
    QVERIFY(!build(without, "<probe v=\"2\"/>"));
    QVERIFY(dynamic_cast<InMsg_Alert*>(build(withProbe, "<alert/>").get()));
    QVERIFY(isProbe(build(withProbe, "<probe v=\"3\"/>")));

    // A storage made where one was before.
    std::optional<InMessageStorage> place;
    // std::optional keeps its value inside itself, so after reset() the next emplace() builds the
    // new storage at the same address. Remembering a storage by its address alone would return the
    // probe class of the one destroyed.
    place.emplace();
    place->registerMessage<InMsg_Probe>(QStringLiteral("probe"));
    QVERIFY(isProbe(build(*place, "<probe/>")));
    place.reset();
    place.emplace();
    QTest::ignoreMessage(QtInfoMsg, "Unknown incoming message with name ' \"probe\" '!");
    QVERIFY(!build(*place, "<probe/>"));

    // A tag registered after it was met unknown.
    place->registerMessage<InMsg_Probe>(QStringLiteral("probe"));
    QVERIFY(isProbe(build(*place, "<probe/>")));
}

// No GUI is needed, so a QCoreApplication is enough. The include of the moc output must stay below
// the class it belongs to.
QTEST_GUILESS_MAIN(TestInMessageStorage)
#include "tst_inmessagestorage.moc"
