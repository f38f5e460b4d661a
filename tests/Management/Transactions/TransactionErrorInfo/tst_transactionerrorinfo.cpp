/*
 * Checks TransactionErrorInfo, the record of code, text, request name and priority that describes
 * how a transaction ended. The tests build it from values, from JSON and from a Transaction, and
 * read it back as text, as JSON and through an exception. Rejected input is reported by a log
 * message, so a test registers the message it expects before the call that causes it; QtTest fails
 * the test if it does not arrive.
 */
#include "../../../Support/AssertionRecorder.h"

#include "Transactions/CommonInMessages.h"
#include "Transactions/TransactionErrorInfo.h"
#include "Transactions/XimssOperationException.h"

#include <QtTest/QtTest>

namespace {

// The printable name is unlike any stored name, so fromTransaction() can show which of the two was
// copied.
class PlainRequest : public OutMessageBase
{
public:
    explicit PlainRequest(const QString& name)
        : OutMessageBase(name)
    {
    }
    QString printableName() const override { return QStringLiteral("display form"); }
};

} // namespace

class TestTransactionErrorInfo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void text_data();
    void text();
    void jsonRoundTripAndExactForm();
    void jsonWithMissingOrMistypedMembers_data();
    void jsonWithMissingOrMistypedMembers();
    void jsonThatDoesNotParseChangesNothing();
    void guardedSetters();
    void breakNetworkError_data();
    void breakNetworkError();
    void fromTransaction();
    void fromTransactionWithoutTextOrRequest();
    void exceptionCarriesTheRecord();
};

void TestTransactionErrorInfo::text_data()
{
    QTest::addColumn<TransactionErrorInfo>("info");
    QTest::addColumn<bool>("empty");
    QTest::addColumn<QString>("text");

    QTest::newRow("empty record") << TransactionErrorInfo() << true << QString();
    // Here -1 stands for "no code", so passing it with empty texts gives the same empty record as
    // the default constructor.
    QTest::newRow("code -1 and empty texts") << TransactionErrorInfo(-1, QString(), QString()) << true << QString();
    // One filled field is enough to make the record non-empty. The unset code prints as -1 and the
    // missing text as the word 'empty'.
    QTest::newRow("name only") << TransactionErrorInfo(QStringLiteral("folderBrowse")) << false
                               << QStringLiteral(
                                      "Transaction 'folderBrowse' error occurred with code '-1' and text 'empty'.");
    // The constructor with two arguments takes the code and the name; the text stays empty.
    QTest::newRow("code and name") << TransactionErrorInfo(404, QStringLiteral("noop")) << false
                                   << QStringLiteral(
                                          "Transaction 'noop' error occurred with code '404' and text 'empty'.");
    // With three arguments the order is code, text, name. The "%2" inside the text must come out
    // unchanged, which chained arg() calls would break by filling it in as a placeholder.
    QTest::newRow("all three, placeholders in values stay")
        << TransactionErrorInfo(5, QStringLiteral("%2 exists"), QStringLiteral("mailboxCreate")) << false
        << QStringLiteral("Transaction 'mailboxCreate' error occurred with code '5' and text '%2 exists'.");
    QTest::newRow("text without name") << TransactionErrorInfo(7, QStringLiteral("Bad"),
        QString()) << false << QStringLiteral("Transaction 'empty' error occurred with code '7' and text 'Bad'.");
}

void TestTransactionErrorInfo::text()
{
    QFETCH(TransactionErrorInfo, info);
    QFETCH(bool, empty);
    QFETCH(QString, text);

    QCOMPARE(info.isEmpty(), empty);
    QCOMPARE(info.toQString(), text);
    // QCOMPARE accepts a null string for an empty one, so nullness is compared separately.
    QCOMPARE(info.toQString().isNull(), text.isNull());
    // A std::string cannot be null, so an empty record is formatted as an empty string here.
    QCOMPARE(QString::fromStdString(fmt::format("{}", info)), text.isNull() ? QString() : text);
}

void TestTransactionErrorInfo::jsonRoundTripAndExactForm()
{
    TransactionErrorInfo info(501, QStringLiteral("Нет доступа \"x\""), QStringLiteral("folderOpen"));
    // No constructor argument sets the priority in this test, so it is set afterwards; High
    // appears as 3 in the JSON.
    info.setPriority(Transaction::High);

    const QVariant json = info.toJson();
    QCOMPARE(json.type(), QVariant::ByteArray);
    // The exact bytes are fixed: keys in alphabetical order, four spaces of indent, quotes
    // escaped, Cyrillic left as UTF-8 and a line break at the end.
    QCOMPARE(json.toByteArray(),
        QByteArray("{\n"
                   "    \"Name\": \"folderOpen\",\n"
                   "    \"Priority\": 3,\n"
                   "    \"ResponseCode\": 501,\n"
                   "    \"ResponseText\": \"")
            + QStringLiteral("Нет доступа \\\"x\\\"").toUtf8() + QByteArray("\"\n}\n"));

    // Reading the bytes back must restore the inner quotes without their backslashes.
    const TransactionErrorInfo back(json);
    QCOMPARE(back.responseCode(), 501);
    QCOMPARE(back.responseText(), info.responseText());
    QCOMPARE(back.name(), QStringLiteral("folderOpen"));
    QCOMPARE(back.priority(), Transaction::High);

    // A copy carries all four fields.
    const TransactionErrorInfo copy = back;
    QCOMPARE(copy.toJsonObject(), info.toJsonObject());
}

void TestTransactionErrorInfo::jsonWithMissingOrMistypedMembers_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("priority");

    // A missing Priority becomes 0, which is not one of the enumerators; Low is 1. Code that reads
    // such a record must cope with a priority that has no name.
    QTest::newRow("no Priority") << QByteArray(R"({"ResponseCode": 5, "ResponseText": "t", "Name": "n"})") << 5
                                 << QStringLiteral("t") << QStringLiteral("n") << 0;
    // A missing code becomes -1 and not 0, so it cannot be mistaken for a success.
    QTest::newRow("no ResponseCode") << QByteArray(R"({"Priority": 2})") << -1 << QString() << QString() << 2;
    // Values are not converted: the string "5" is no code, the number 3 is no text, and 1.5 is no
    // whole priority. Each one counts as missing.
    QTest::newRow("mistyped members") << QByteArray(R"({"ResponseCode": "5", "ResponseText": 3, "Priority": 1.5})")
                                      << -1 << QString() << QString() << 0;
    // An array is valid JSON, so nothing is logged as a parse failure. It has no members, which
    // gives the values for missing ones, including priority 0.
    QTest::newRow("array at the top") << QByteArray("[1, 2]") << -1 << QString() << QString() << 0;
}

void TestTransactionErrorInfo::jsonWithMissingOrMistypedMembers()
{
    QFETCH(QByteArray, json);
    QFETCH(int, code);
    QFETCH(QString, text);
    QFETCH(QString, name);
    QFETCH(int, priority);

    // Braces are needed: with parentheses this line would declare a function taking a QVariant.
    const TransactionErrorInfo info { QVariant(json) };
    QCOMPARE(info.responseCode(), code);
    QCOMPARE(info.responseText(), text);
    QCOMPARE(info.name(), name);
    QCOMPARE(int(info.priority()), priority);
}

void TestTransactionErrorInfo::jsonThatDoesNotParseChangesNothing()
{
    // A pattern is used because the message ends with the JSON parser's own wording.
    QTest::ignoreMessage(QtCriticalMsg,
        QRegularExpression(QStringLiteral("^Parse ' \"TransactionErrorInfo\" ' from JSON failed! "
                                          "Error text:  \".+\"$")));
    const TransactionErrorInfo info { QVariant(QByteArray("not json")) };
    QVERIFY(info.isEmpty());
    QCOMPARE(info.responseCode(), -1);
    // Text that does not parse leaves the priority at its initial Low, unlike an object without
    // Priority, which sets it to 0.
    QCOMPARE(info.priority(), Transaction::Low);

    // On a record that is already filled, a failed parse keeps the old values instead of resetting
    // them.
    TransactionErrorInfo kept(12, QStringLiteral("t"), QStringLiteral("n"));
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("^Parse ")));
    kept.fromJson(QVariant(QByteArray("{")));
    QCOMPARE(kept.responseCode(), 12);
    QCOMPARE(kept.name(), QStringLiteral("n"));
}

void TestTransactionErrorInfo::guardedSetters()
{
    TransactionErrorInfo info;
    // A negative code is refused with a warning and the old value stays. Zero is the lowest code
    // accepted.
    QTest::ignoreMessage(QtWarningMsg, "Input argument ' \"value\" ' less then zero!");
    info.setResponseCode(-5);
    QCOMPARE(info.responseCode(), -1);
    info.setResponseCode(0);
    QCOMPARE(info.responseCode(), 0);

    // Null and empty strings both bring the warning, for the text and for the name.
    QTest::ignoreMessage(QtWarningMsg, "Input argument ' \"value\" ' is empty!");
    info.setResponseText(QString());
    QTest::ignoreMessage(QtWarningMsg, "Input argument ' \"value\" ' is empty!");
    info.setName(QLatin1String(""));
    QVERIFY(info.isResponseTextEmpty());
    info.setResponseText(QStringLiteral("x"));
    info.setName(QStringLiteral("y"));
    QCOMPARE(info.responseText(), QStringLiteral("x"));
    QCOMPARE(info.name(), QStringLiteral("y"));
}

void TestTransactionErrorInfo::breakNetworkError_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("broken");
    // The codes 404 and 499 count as a broken connection or a stopped transaction; 499 is what
    // breakCanceled() sets. Success, the unset -1 and the server failure 500 do not.
    QTest::newRow("404") << 404 << true;
    QTest::newRow("499") << 499 << true;
    QTest::newRow("0") << 0 << false;
    QTest::newRow("-1") << -1 << false;
    QTest::newRow("500") << 500 << false;
}

void TestTransactionErrorInfo::breakNetworkError()
{
    QFETCH(int, code);
    QFETCH(bool, broken);
    QCOMPARE(TransactionErrorInfo(code, QStringLiteral("n")).isBreakNetworkError(), broken);
}

void TestTransactionErrorInfo::fromTransaction()
{
    Transaction transaction(Transaction::High, new PlainRequest(QStringLiteral("passwordModify")));
    transaction.setResponseCode(513);
    transaction.setResponseText(QStringLiteral("öld password is wrong, Sorry"));
    const TransactionErrorInfo info(&transaction);
    QCOMPARE(info.name(), QStringLiteral("passwordModify")); // the stored name, not the display form
    // The first letter is made upper case, even outside ASCII, and the rest of the text is left as
    // it was.
    QCOMPARE(info.responseText(), QStringLiteral("Öld password is wrong, Sorry"));
    QCOMPARE(info.responseCode(), 513);
    QCOMPARE(info.priority(), Transaction::High);
}

void TestTransactionErrorInfo::fromTransactionWithoutTextOrRequest()
{
    // A success has no text to give: nothing is warned (every request that succeeded wrote
    // the warning). A failure without a text is warned about.
    Transaction succeeded(Transaction::Normal, new PlainRequest(QStringLiteral("noop")));
    {
        // The recorder lives only in this block, so it is gone before ignoreMessage() is used
        // below.
        const TestSupport::MessageRecorder messages;
        const TransactionErrorInfo fromSuccess(&succeeded);
        QCOMPARE(fromSuccess.responseCode(), 0);
        // Code 0 is a real result, unlike -1, and the name is filled too.
        QVERIFY(!fromSuccess.isEmpty());
        QCOMPARE(fromSuccess.name(), QStringLiteral("noop"));
        QCOMPARE(messages.matching(QStringLiteral("Response text")), QStringList());
    }
    Transaction failed(Transaction::Normal, new PlainRequest(QStringLiteral("noop")));
    failed.setResponseCode(500);
    QTest::ignoreMessage(QtWarningMsg, "Response text for transaction is empty!");
    QCOMPARE(TransactionErrorInfo(&failed).responseCode(), 500);

    // Without a request there is no name to copy. That is warned about, but the text is still
    // taken over and capitalised.
    Transaction bare(Transaction::Low, nullptr);
    bare.setResponseText(QStringLiteral("x"));
    QTest::ignoreMessage(QtWarningMsg, "Get out message for transaction failed!");
    const TransactionErrorInfo fromBare(&bare);
    QCOMPARE(fromBare.name(), QString());
    QCOMPARE(fromBare.responseText(), QStringLiteral("X"));

    QTest::ignoreMessage(QtWarningMsg, "Input argument ' \"transaction\" ' equal nullptr!");
    // The cast selects the constructor that takes a Transaction pointer. A null pointer is warned
    // about and gives an empty record.
    const TransactionErrorInfo fromNull(static_cast<Transaction*>(nullptr));
    QVERIFY(fromNull.isEmpty());
}

void TestTransactionErrorInfo::exceptionCarriesTheRecord()
{
    const Exceptions::XimssOperationException exception(
        TransactionErrorInfo(5, QStringLiteral("t"), QStringLiteral("n")));
    // The caller owns what clone() returns, and the clone must carry the record with it.
    std::unique_ptr<Exceptions::XimssOperationException> clone(exception.clone());
    QCOMPARE(clone->error().responseCode(), 5);
    try {
        clone->raise();
        // Reached only if raise() does not throw. Catching the exact type shows that the exception
        // keeps its class and record when thrown.
        QFAIL("raise() returned");
    } catch (const Exceptions::XimssOperationException& thrown) {
        QCOMPARE(thrown.error().name(), QStringLiteral("n"));
    }
}

QTEST_GUILESS_MAIN(TestTransactionErrorInfo)
#include "tst_transactionerrorinfo.moc"
