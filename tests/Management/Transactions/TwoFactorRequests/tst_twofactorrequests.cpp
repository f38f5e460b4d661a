/*
 * Checks the XML that the two-factor, password recovery and password change transactions send, and
 * how some of them react to incoming messages. The request rows carry factories instead of
 * objects; checkRequest() builds the transaction, fills its id into the expected text, and builds
 * a second one to compare the priority. The reaction tests need no connection: they turn an XML
 * snippet into a message through the shared registry and hand it straight to processInMessage(),
 * then look at the transaction's state or at what its callbacks recorded.
 */
#include "../TransactionTestSupport.h"

#include "Transactions/TwoFactorRequests.h"

#include <QtTest/QtTest>

using namespace TransactionTestSupport;

class TestTwoFactorRequests : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs a slot with its _data slot by name and runs it once per row, so the two must
    // be renamed together.
    void requestText_data();
    void requestText();
    void x2authFlags_data();
    void x2authFlags();
    void codeSubmissionSucceedsOnResponseAlone();
    void passwordChangeReportsResultBeforeFinish();
};

void TestTwoFactorRequests::requestText_data()
{
    QTest::addColumn<TransactionFactory>("factory");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("priority");

    // The %1 stays in the expected text until the transaction exists, because the id is read from
    // the very object that wrote the request.
    QTest::newRow("start without index") << TransactionFactory([] {
        return new tran_x2AuthStart(QStringLiteral("email"), nullptr, nullptr);
    }) << QStringLiteral("<x2AuthStart id=\"%1\">email</x2AuthStart>")
                                         << int(Transaction::High);
    // Index 0 is a real index and has to be written; testing the index for non-zero would drop the
    // attribute.
    QTest::newRow("start with index 0") << TransactionFactory([] {
        return new tran_x2AuthStart(0, QStringLiteral("sms"));
    }) << QStringLiteral("<x2AuthStart id=\"%1\" index=\"0\">sms</x2AuthStart>")
                                        << int(Transaction::High);
    // The value -2 is written like any other index, and the empty type turns the element into a
    // self-closing tag.
    QTest::newRow("start with a negative index other than -1")
        << TransactionFactory([] { return new tran_x2AuthStart(-2, QString(), nullptr, nullptr); })
        << QStringLiteral("<x2AuthStart id=\"%1\" index=\"-2\"/>") << int(Transaction::High);
    QTest::newRow("complete with a code")
        << TransactionFactory([] { return new tran_x2AuthComplete(QStringLiteral("12 34<")); })
        << QStringLiteral("<x2AuthComplete id=\"%1\">12 34&lt;</x2AuthComplete>") << int(Transaction::Normal);
    QTest::newRow("complete with an empty code")
        << TransactionFactory([] { return new tran_x2AuthComplete(); }) << QStringLiteral("<x2AuthComplete id=\"%1\"/>")
        << int(Transaction::Normal);
    // A single argument is the user name, while with two the domain comes first. Without a domain
    // the attribute is left out, not written empty.
    QTest::newRow("recover password from a user name alone")
        << TransactionFactory([] { return new tran_RecoverPassword(QStringLiteral("anna")); })
        << QStringLiteral("<recoverPassword id=\"%1\" userName=\"anna\"/>") << int(Transaction::Normal);
    QTest::newRow("recover password with a domain")
        << TransactionFactory([] { return new tran_RecoverPassword(QStringLiteral("ex.org"), QStringLiteral("anna")); })
        << QStringLiteral("<recoverPassword id=\"%1\" domain=\"ex.org\" userName=\"anna\"/>")
        << int(Transaction::Normal);
    // The constructor takes the new password first, but the request writes the old one first; both
    // are strings, so swapped arguments would still compile.
    QTest::newRow("change password") << TransactionFactory([] {
        return new tran_ChangePassword(QStringLiteral("n\"ew"), QStringLiteral("o&ld"), nullptr, nullptr, nullptr);
    }) << QStringLiteral("<passwordModify id=\"%1\" oldPassword=\"o&amp;ld\" newPassword=\"n&quot;ew\"/>")
                                     << int(Transaction::High);
    // A tab or line break read back as a blank would lock the user out.
    QTest::newRow("change password with a tab and line breaks")
        << TransactionFactory([] {
               // XML parsers turn a literal tab or line break in an attribute into a space, so
               // each leaves as a character reference: the tab as &#9;, the carriage return as
               // &#13;, the line feed as &#10;.
               return new tran_ChangePassword(
                   QStringLiteral("new\tpass\r\n"), QStringLiteral("old\npass"), nullptr, nullptr, nullptr);
           })
        << QStringLiteral(
               "<passwordModify id=\"%1\" oldPassword=\"old&#10;pass\" newPassword=\"new&#9;pass&#13;&#10;\"/>")
        << int(Transaction::High);
    // This shares the passwordModify element with the password change; recoveryEmail stands in
    // place of newPassword, and the old password is still sent.
    QTest::newRow("recovery address") << TransactionFactory([] {
        return new tran_SetMailPasswordRecovery(QStringLiteral("me@ex.org"), QStringLiteral("old"));
    }) << QStringLiteral("<passwordModify id=\"%1\" oldPassword=\"old\" recoveryEmail=\"me@ex.org\"/>")
                                      << int(Transaction::High);
}

void TestTwoFactorRequests::requestText()
{
    QFETCH(TransactionFactory, factory);
    QFETCH(QString, expected);
    QFETCH(int, priority);
    QVERIFY(checkRequest(factory, expected, priority));
}

void TestTwoFactorRequests::x2authFlags_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<bool>("user");
    QTest::addColumn<bool>("background");

    // Presence of the attribute sets the flag, not its value: an empty user and a background of
    // "no" both count as true.
    QTest::newRow("user with an empty value") << QByteArray("<x2auth user=\"\"/>") << true << false;
    QTest::newRow("background only") << QByteArray("<x2auth background=\"no\"/>") << false << true;
    // Attribute names are case-sensitive, so "User" does not set the user flag.
    QTest::newRow("neither") << QByteArray("<x2auth User=\"1\"/>") << false << false;
}

void TestTwoFactorRequests::x2authFlags()
{
    QFETCH(QByteArray, xml);
    QFETCH(bool, user);
    QFETCH(bool, background);

    const auto message = read<InMsg_x2auth>(xml);
    QVERIFY(message);
    QCOMPARE(message->isUser(), user);
    QCOMPARE(message->isBackground(), background);

    // The transaction takes both flags from the message, while the index 3 and the type from the
    // constructor stay as they were.
    tran_x2AuthStart transaction(3, QStringLiteral("sms"), nullptr, nullptr);
    transaction.processInMessage(message);
    QCOMPARE(transaction.isUser(), user);
    QCOMPARE(transaction.isBackground(), background);
    QCOMPARE(transaction.addressIndex(), 3);
    QCOMPARE(transaction.type(), QStringLiteral("sms"));
    QVERIFY(read<InMsg_x2AuthCompleted>("<x2authCompleted><x/></x2authCompleted>"));
}

// A response without an errorNum completes the submission with no further message; one with
// errorNum 401 leaves it not completed.
void TestTwoFactorRequests::codeSubmissionSucceedsOnResponseAlone()
{
    tran_x2AuthComplete accepted(QStringLiteral("1234"));
    accepted.processInMessage(message("<response/>"));
    QVERIFY(accepted.isCompleted());

    tran_x2AuthComplete refused(QStringLiteral("1234"));
    refused.processInMessage(message("<response errorNum=\"401\" errorText=\"wrong code\"/>"));
    QVERIFY(!refused.isCompleted());
}

void TestTwoFactorRequests::passwordChangeReportsResultBeforeFinish()
{
    QObject receiver;
    QStringList order;
    TransactionErrorInfo reported;
    // The callbacks capture the locals above by reference, so the transaction is declared after
    // them and destroyed first.
    tran_ChangePassword transaction(
        QStringLiteral("new"), QStringLiteral("old"),
        [&](const TransactionErrorInfo& info) {
            order.append(QStringLiteral("result"));
            reported = info;
        },
        &receiver, [&](Transaction*) { order.append(QStringLiteral("finish")); });
    QCOMPARE(transaction.getNewPassword(), QStringLiteral("new"));

    transaction.processInMessage(message("<response errorNum=\"513\" errorText=\"password too short\"/>"));
    QCOMPARE(order, (QStringList { "result", "finish" }));
    QCOMPARE(reported.responseCode(), 513);
    // The server's text comes back with its first letter in upper case.
    QCOMPARE(reported.responseText(), QStringLiteral("Password too short"));
    QCOMPARE(reported.name(), QStringLiteral("passwordModify"));
    QCOMPARE(reported.priority(), Transaction::High);

    // On success the callback runs too, with code 0.
    tran_ChangePassword succeeded(
        QStringLiteral("n"), QStringLiteral("o"), [&](const TransactionErrorInfo& info) { reported = info; }, nullptr,
        nullptr);
    // The variable still holds 513 from the failed change, so reading 0 proves that the callback
    // ran again.
    succeeded.processInMessage(message("<response/>"));
    QCOMPARE(reported.responseCode(), 0);
}

QTEST_GUILESS_MAIN(TestTwoFactorRequests)
#include "tst_twofactorrequests.moc"
