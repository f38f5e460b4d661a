/*
 * Checks the requests that open, query and end a session: the XML they write, the priority they
 * carry and what they keep from the replies. Text and priority are tested through tables of
 * factories, where each factory builds a fresh transaction for its row. The remaining tests pass
 * reply messages straight into processInMessage() and read the result back from the transaction,
 * so no connection is involved. Replies of a type the transaction does not expect are mixed in to
 * show that they leave its state alone.
 */
#include "../TransactionTestSupport.h"

#include "Transactions/SessionRequests.h"

#include <QtTest/QtTest>

using namespace TransactionTestSupport;

class TestSessionRequests : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void requestText_data();
    void requestText();
    void priorities_data();
    void priorities();
    void readSessionKeepsDescriptionAndCallsBackWhileReceiverLives();
    void getSessionData_data();
    void getSessionData();
    void listFeaturesKeepsTheFeatures();
};

// In the expected text %1 keeps the place of the request id. Several rows come in pairs that show
// when an attribute is written and when it is left out.
void TestSessionRequests::requestText_data()
{
    QTest::addColumn<TransactionFactory>("factory");
    QTest::addColumn<QString>("expected");

    QTest::newRow("noop") << TransactionFactory([] { return new tran_Noop(nullptr, nullptr); })
                          << QStringLiteral("<noop id=\"%1\"/>");
    QTest::newRow("bye") << TransactionFactory([] { return new tran_Bye(nullptr, nullptr); })
                         << QStringLiteral("<bye id=\"%1\"/>");
    QTest::newRow("readSession") << TransactionFactory([] { return new tran_ReadSession(nullptr, nullptr); })
                                 << QStringLiteral("<readSession id=\"%1\"/>");
    QTest::newRow("getSessionData with a name")
        << TransactionFactory([] { return new tran_GetSessionData(QStringLiteral("mobile&co"), nullptr, nullptr); })
        << QStringLiteral("<getSessionData id=\"%1\" name=\"mobile&amp;co\"/>");
    // The overload without a name leaves the attribute out; it does not write an empty one.
    QTest::newRow("getSessionData without a name")
        << TransactionFactory([] { return new tran_GetSessionData(nullptr, nullptr); })
        << QStringLiteral("<getSessionData id=\"%1\"/>");
    // A value that is not an XML element is written as text, with its angle brackets escaped.
    QTest::newRow("setSessionData plain words") << TransactionFactory([] {
        return new tran_SetSessionData(QStringLiteral("k"), QStringLiteral("plain <words>"), nullptr, nullptr);
    }) << QStringLiteral("<setSessionData id=\"%1\" name=\"k\">plain &lt;words&gt;</setSessionData>");
    // When the whole value parses as one element it is embedded as a child, unescaped, so the
    // element structure and its attribute survive.
    QTest::newRow("setSessionData one element becomes the child") << TransactionFactory([] {
        return new tran_SetSessionData(
            QStringLiteral("k"), QStringLiteral("<device uid=\"7\">Телефон</device>"), nullptr, nullptr);
    }) << QStringLiteral("<setSessionData id=\"%1\" name=\"k\"><device uid=\"7\">Телефон</device></setSessionData>");
    // The value begins with an element but has text after it, so it does not count as one element
    // and is escaped from start to end.
    QTest::newRow("setSessionData element with trailing text stays text") << TransactionFactory([] {
        return new tran_SetSessionData(QStringLiteral("k"), QStringLiteral("<a/> and more"), nullptr, nullptr);
    }) << QStringLiteral("<setSessionData id=\"%1\" name=\"k\">&lt;a/&gt; and more</setSessionData>");
    QTest::newRow("setSessionData text beyond Latin-1 is UTF-8") << TransactionFactory([] {
        return new tran_SetSessionData(QStringLiteral("имя"), QStringLiteral("Привет ✓"), nullptr, nullptr);
    }) << QStringLiteral("<setSessionData id=\"%1\" name=\"имя\">Привет ✓</setSessionData>");
    // The overload without a value turns the request into a deletion: the key moves from the name
    // attribute to delete, and there is no content.
    QTest::newRow("setSessionData empty value deletes")
        << TransactionFactory([] { return new tran_SetSessionData(QStringLiteral("k"), nullptr, nullptr); })
        << QStringLiteral("<setSessionData id=\"%1\" delete=\"k\"/>");
    // Unlike the optional name and domain in the rows around it, an empty value is still written
    // here, as value="".
    QTest::newRow("setSessionOption writes both, empty or not") << TransactionFactory([] {
        return new tran_SetSessionOption(QStringLiteral("lang"), QString(), nullptr, nullptr);
    }) << QStringLiteral("<setSessionOption id=\"%1\" name=\"lang\" value=\"\"/>");
    QTest::newRow("listFeatures with a domain")
        << TransactionFactory([] { return new tran_ListFeatures(QStringLiteral("ex.org")); })
        << QStringLiteral("<listFeatures id=\"%1\" domain=\"ex.org\"/>");
    QTest::newRow("listFeatures with an empty domain")
        << TransactionFactory([] { return new tran_ListFeatures(nullptr, nullptr); })
        << QStringLiteral("<listFeatures id=\"%1\"/>");
}

void TestSessionRequests::requestText()
{
    QFETCH(TransactionFactory, factory);
    QFETCH(QString, expected);
    // No priority is passed here; the priorities have their own table below.
    QVERIFY(checkRequest(factory, expected));
}

void TestSessionRequests::priorities_data()
{
    QTest::addColumn<TransactionFactory>("factory");
    QTest::addColumn<int>("priority");

    QTest::newRow("noop") << TransactionFactory([] { return new tran_Noop(nullptr, nullptr); })
                          << int(Transaction::High);
    QTest::newRow("bye") << TransactionFactory([] { return new tran_Bye(nullptr, nullptr); }) << int(Transaction::High);
    QTest::newRow("readSession") << TransactionFactory([] { return new tran_ReadSession(nullptr, nullptr); })
                                 << int(Transaction::Normal);
    QTest::newRow("getSessionData") << TransactionFactory([] { return new tran_GetSessionData(nullptr, nullptr); })
                                    << int(Transaction::Normal);
    // Uses the deleting overload; the setSessionOption row passes empty strings, as its arguments
    // do not matter for the priority.
    QTest::newRow("setSessionData") << TransactionFactory([] {
        return new tran_SetSessionData(QStringLiteral("k"), nullptr, nullptr);
    }) << int(Transaction::Normal);
    QTest::newRow("setSessionOption") << TransactionFactory([] {
        return new tran_SetSessionOption(QString(), QString(), nullptr, nullptr);
    }) << int(Transaction::High);
    QTest::newRow("listFeatures") << TransactionFactory([] { return new tran_ListFeatures(QString()); })
                                  << int(Transaction::High);
}

void TestSessionRequests::priorities()
{
    QFETCH(TransactionFactory, factory);
    QFETCH(int, priority);
    // The factory returns a raw pointer that the caller owns, so it is wrapped at once and freed
    // when the row ends.
    const std::unique_ptr<Transaction> transaction(factory());
    QCOMPARE(int(transaction->priority()), priority);
}

void TestSessionRequests::readSessionKeepsDescriptionAndCallsBackWhileReceiverLives()
{
    // Held by a smart pointer so that it can be destroyed between two replies while the
    // transaction goes on.
    auto receiver = std::make_unique<QObject>();
    tran_ReadSession transaction(receiver.get(), nullptr);
    QStringList calls;
    // The callback records user names, so the list shows both how often it ran and with which
    // session.
    transaction.setCallback([&calls](QSharedPointer<InMsg_Session> s) { calls.append(s->sessionInfo().userName()); });

    transaction.processInMessage(message("<session urlID=\"1-a-b\" userName=\"one@ex.org\"/>"));
    // Comes after the session on purpose: an unrelated message must neither clear the stored
    // description nor call back.
    transaction.processInMessage(message("<alert>ignored</alert>"));
    QCOMPARE(transaction.sessionInfo().userName(), QStringLiteral("one@ex.org"));
    QCOMPARE(calls, QStringList { "one@ex.org" });

    receiver.reset();
    transaction.processInMessage(message("<session urlID=\"1-a-c\" userName=\"two@ex.org\"/>"));
    QCOMPARE(transaction.sessionInfo().userName(), QStringLiteral("two@ex.org"));
    QCOMPARE(calls, QStringList { "one@ex.org" });
}

void TestSessionRequests::getSessionData_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QVariantMap>("result");

    // Keyed elements are stored under their own key and a repeated key overwrites, so "a" ends as
    // 3. The date element goes under the requested name "devices" and ends the reading, which is
    // why the later "c" is missing from the result.
    QTest::newRow("keyed elements then a date")
        << QStringLiteral("devices")
        << QByteArray("<sessionData><subKey key=\"a\">1</subKey><subKey key=\"b\">2</subKey>"
                      "<subKey key=\"a\">3</subKey><date>20240131T120000Z</date><subKey key=\"c\">4</subKey>"
                      "</sessionData>")
        << QVariantMap { { "a", "3" }, { "b", "2" }, { "devices", "20240131T120000Z" } };
    // Plain text is stored under the requested name, even when that name is empty.
    QTest::newRow("text under the empty name")
        << QString() << QByteArray("<sessionData>just text</sessionData>") << QVariantMap { { "", "just text" } };
    // The text is collected from nested elements, and since the element has a key, the requested
    // name "x" is not used.
    QTest::newRow("nested text of a keyed element")
        << QStringLiteral("x") << QByteArray("<sessionData><dict key=\"k\"><b>deep</b></dict></sessionData>")
        << QVariantMap { { "k", "deep" } };
    // Nothing in the reply means an empty map, not an entry "x" with an empty value.
    QTest::newRow("empty reply") << QStringLiteral("x") << QByteArray("<sessionData/>") << QVariantMap();
}

void TestSessionRequests::getSessionData()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, reply);
    QFETCH(QVariantMap, result);

    tran_GetSessionData transaction(name, nullptr, nullptr);
    transaction.processInMessage(message(reply));
    transaction.processInMessage(message("<currentTime gmtTime=\"x\"/>")); // other messages are ignored
    // The column type is a QVariantMap while result() gives a map of strings, so the entries are
    // copied over before the two can be compared.
    QVariantMap actual;
    const QMap<QString, QString> map = transaction.result();
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        actual.insert(it.key(), it.value());
    }
    QCOMPARE(actual, result);
}

void TestSessionRequests::listFeaturesKeepsTheFeatures()
{
    tran_ListFeatures transaction(QStringLiteral("ex.org"));
    // Before a reply arrives the features have port -1, which tells an unset port from a real one.
    QCOMPARE(transaction.features().port(), -1);
    transaction.processInMessage(message("<features domain=\"ex.org\"><signup/></features>"));
    QCOMPARE(transaction.features().domain(), QStringLiteral("ex.org"));
    QVERIFY(transaction.features().hasSignUp());
}

// Runs under a QCoreApplication without a GUI; the moc include below supplies the meta-object code
// for the class declared in this .cpp file.
QTEST_GUILESS_MAIN(TestSessionRequests)
#include "tst_sessionrequests.moc"
