#include "Transactions/CommonInMessages.h"
#include "Transactions/InMessageStorage.tpp"

#include <QtTest/QtTest>

#include <memory>

namespace {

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

std::unique_ptr<InMessageBase> build(const InMessageStorage& storage, const char* xml)
{
    return std::unique_ptr<InMessageBase>(storage.createFrom(XMLNode::parseString(xml)));
}

} // namespace

class TestInMessageStorage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void buildsAndFillsByTag();
    void missingOrEmptyIdBecomesNone_data();
    void missingOrEmptyIdBecomesNone();
    void unknownTagGivesNull();
    void emptyTagIsReportedAndUnknown();
    void buildByNameLeavesMessageUnfilled();
    void secondRegistrationKeepsTheFirst();
    void messagesOutliveTheRegistry();
};

void TestInMessageStorage::buildsAndFillsByTag()
{
    const InMessageStorage storage;
    const auto message = build(storage, "<response id=\"17\" errorNum=\"5\" errorText=\"no\"/>");
    auto* response = dynamic_cast<InMsg_Response*>(message.get());
    QVERIFY(response);
    QCOMPARE(response->id(), QStringLiteral("17"));
    QCOMPARE(response->printableName(), QStringLiteral("response"));
    QCOMPARE(response->getResponseCode(), 5); // already filled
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
    QVERIFY(dynamic_cast<InMsg_Alert*>(message.get()));
    QCOMPARE(message->id(), QStringLiteral("none"));
}

void TestInMessageStorage::unknownTagGivesNull()
{
    const InMessageStorage storage;
    QTest::ignoreMessage(QtInfoMsg, "Unknown incoming message with name ' \"Response\" '!");
    QVERIFY(!build(storage, "<Response id=\"1\"/>"));
}

void TestInMessageStorage::emptyTagIsReportedAndUnknown()
{
    const InMessageStorage storage;
    QTest::ignoreMessage(QtCriticalMsg,
                         QRegularExpression(QStringLiteral("Assertion Failed!.*Function:  InMessageBase\\* "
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
    std::unique_ptr<InMessageBase> message(storage.createFrom(QStringLiteral("probe"), QStringLiteral("5")));
    auto* probe = dynamic_cast<InMsg_Probe*>(message.get());
    QVERIFY(probe);
    QCOMPARE(probe->id(), QStringLiteral("5"));
    QVERIFY(probe->value.isNull());

    std::unique_ptr<InMessageBase> noId(storage.createFrom(QStringLiteral("probe"), QString()));
    QCOMPARE(noId->id(), QStringLiteral("none"));
}

void TestInMessageStorage::secondRegistrationKeepsTheFirst()
{
    InMessageStorage storage;
    QTest::ignoreMessage(QtInfoMsg, "Current message ' \"alert\" ' is already registered!");
    storage.registerMessage<InMsg_Probe>(QStringLiteral("alert"));
    QVERIFY(dynamic_cast<InMsg_Alert*>(build(storage, "<alert/>").get()));

    QTest::ignoreMessage(QtCriticalMsg,
                         QRegularExpression(QStringLiteral("Assertion Failed!.*ConcreteInMessage = .*InMsg_Probe.*"
                                                           "Incoming message name is empty!"),
                                            QRegularExpression::DotMatchesEverythingOption));
    storage.registerMessage<InMsg_Probe>(QString());
    QVERIFY(storage.isRegistered(QString())); // reported, yet registered as the registry goes on
}

void TestInMessageStorage::messagesOutliveTheRegistry()
{
    std::unique_ptr<InMessageBase> message;
    {
        const InMessageStorage storage;
        message = build(storage, "<currentTime id=\"3\" gmtTime=\"20240131T120000Z\"/>");
    }
    auto* time = dynamic_cast<InMsg_CurrentTime*>(message.get());
    QVERIFY(time);
    QCOMPARE(time->gmtTime(), QStringLiteral("20240131T120000Z"));
}

QTEST_GUILESS_MAIN(TestInMessageStorage)
#include "tst_inmessagestorage.moc"
