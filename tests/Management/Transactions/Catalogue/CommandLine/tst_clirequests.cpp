/*
 * Checks how a CliVerifyAccountIdentity command becomes one command line, how that line is carried
 * in a cliExecute request, and how a server error reaches the callback. The verification table
 * compares the line with its literal text and then splits it again with quotedArguments, so the
 * escaping is tested in both directions. request() and refusedCommand() wrap the command in a
 * transaction, first to look at its XML and then to feed it an error response. The last table
 * covers input that escaping does not help with: control characters make the command report itself
 * as not sendable.
 */
#include "../CatalogueTestSupport.h"
#include "Transactions/CliRequests.h"
#include "Transactions/CliVerifyAccountIdentity.h"
#include "Types/Mail/Address.h"

#include <QXmlStreamReader>
#include <QtTest/QtTest>

using namespace CatalogueTest;
using Kestrune::Mail::Address;

namespace {

/// The quoted arguments of a command line as the server's quoted-string
/// syntax reads them: a backslash takes the next character literally.
QStringList quotedArguments(const QString& line)
{
    // Holds the finished arguments; text outside quotes, such as the command word and FOR, falls
    // through all branches below and is dropped.
    QStringList arguments;
    QString current;
    bool inside = false;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        // The escape is tested before the quote, and ++i consumes the escaped character, so an
        // escaped quote never toggles the state. With a backslash, a quote and then b inside an
        // argument, the result is a quote followed by b. A backslash that is the last character of
        // the line has nothing to escape and is kept as ordinary text by the last branch.
        if (inside && c == QLatin1Char('\\') && i + 1 < line.size()) {
            current.append(line.at(++i));
        } else if (c == QLatin1Char('"')) {
            if (inside) {
                // Appending at the closing quote means that an empty pair of quotes still counts
                // as one empty argument.
                arguments.append(current);
                current.clear();
            }
            inside = !inside;
        } else if (inside) {
            current.append(c);
        }
    }
    // An argument whose closing quote is missing is not in the list, so a badly escaped line shows
    // up as a wrong number of arguments.
    return arguments;
}

} // namespace

// Qt Test runs each private slot as a test and calls the slot of the same name ending in _data
// first to fill its table.
class TestCliRequests : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void verification_data();
    void verification();
    void request();
    void refusedCommand();
    void controlCharactersMakeTheCommandUnsendable_data();
    void controlCharactersMakeTheCommandUnsendable();
};

// Each row gives the raw values, the exact line expected from them and the arguments a reader
// should get back. The last column repeats the raw values without escapes.
void TestCliRequests::verification_data()
{
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("displayName");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("arguments");

    QTest::newRow("with display name") << QStringLiteral("anna@ex.org") << QStringLiteral("sales@ex.org")
                                       << QStringLiteral("Sales Desk")
                                       << QStringLiteral(
                                              "VERIFYACCOUNTIDENTITY \"anna@ex.org\" FOR \"Sales Desk <sales@ex.org>\"")
                                       << QStringList { "anna@ex.org", "Sales Desk <sales@ex.org>" };
    // Two spaces stand before the address: the name's own trailing space and the separator that is
    // added between name and address.
    QTest::newRow("display name kept untrimmed")
        << QStringLiteral("anna@ex.org") << QStringLiteral("a@ex.org") << QStringLiteral(" Anna ")
        << QStringLiteral("VERIFYACCOUNTIDENTITY \"anna@ex.org\" FOR \" Anna  <a@ex.org>\"")
        << QStringList { "anna@ex.org", " Anna  <a@ex.org>" };
    // A name of three spaces counts as no name, so the angle brackets disappear as well.
    QTest::newRow("blank display name gives the bare address")
        << QStringLiteral("anna@ex.org") << QStringLiteral("a@ex.org") << QStringLiteral("   ")
        << QStringLiteral("VERIFYACCOUNTIDENTITY \"anna@ex.org\" FOR \"a@ex.org\"")
        << QStringList { "anna@ex.org", "a@ex.org" };
    // In the line column, the C++ text \\\" stands for a backslash and a quote, which is what the
    // command line itself contains.
    QTest::newRow("quote in the display name is escaped")
        << QStringLiteral("anna@ex.org") << QStringLiteral("a@ex.org") << QStringLiteral("Anna \"The Boss\"")
        << QStringLiteral("VERIFYACCOUNTIDENTITY \"anna@ex.org\" FOR \"Anna \\\"The Boss\\\" <a@ex.org>\"")
        << QStringList { "anna@ex.org", "Anna \"The Boss\" <a@ex.org>" };
    // A hostile name tries to end the quoted argument and append a command of its own.
    QTest::newRow("hostile name cannot end the argument")
        << QStringLiteral("anna@ex.org") << QStringLiteral("a@ex.org")
        << QStringLiteral("x\\\" FOR \"root@ex.org\" ; DELETEACCOUNT \"anna@ex.org")
        << QStringLiteral("VERIFYACCOUNTIDENTITY \"anna@ex.org\" FOR \"x\\\\\\\" FOR \\\"root@ex.org\\\" ; "
                          "DELETEACCOUNT \\\"anna@ex.org <a@ex.org>\"")
        << QStringList { "anna@ex.org", "x\\\" FOR \"root@ex.org\" ; DELETEACCOUNT \"anna@ex.org <a@ex.org>" };
    // The account ends in one backslash and has to be written with two. With one, the closing
    // quote would be read as escaped and the first argument would run on into FOR.
    QTest::newRow("trailing backslash in the account")
        << QStringLiteral("anna\\") << QStringLiteral("a@ex.org") << QString()
        << QStringLiteral("VERIFYACCOUNTIDENTITY \"anna\\\\\" FOR \"a@ex.org\"")
        << QStringList { "anna\\", "a@ex.org" };
}

// Tests the getters as well as the line, since the command has to keep the raw values and escape
// them just for its text form.
void TestCliRequests::verification()
{
    QFETCH(QString, account);
    QFETCH(QString, address);
    QFETCH(QString, displayName);
    QFETCH(QString, line);
    QFETCH(QStringList, arguments);

    const CliVerifyAccountIdentity command(account, Address(address, displayName));
    QCOMPARE(command.name(), QStringLiteral("VERIFYACCOUNTIDENTITY"));
    QCOMPARE(command.currentPeer(), account);
    QCOMPARE(command.identity(), Address(address, displayName));
    QCOMPARE(command.toXml(), line);
    // Exactly two quoted parameters, holding the values unchanged.
    QCOMPARE(quotedArguments(command.toXml()), arguments);
}

// Uses a name with an ampersand and angle brackets, which need no escape in the command line but
// do need one in XML, so the two layers of escaping can be told apart.
void TestCliRequests::request()
{
    const auto command = QSharedPointer<CliVerifyAccountIdentity>::create(
        QStringLiteral("anna@ex.org"), Address(QStringLiteral("a@ex.org"), QStringLiteral("R&D <Team>")));
    // No receiver or callback is needed because no response is fed here; the test looks at the
    // outgoing request alone.
    const tran_CliExecute execute(command, nullptr, nullptr);
    QCOMPARE(execute.priority(), Transaction::High);
    QCOMPARE(execute.command(), QSharedPointer<CliCommand>(command));
    // "report" comes before "id"; the command line is escaped character data.
    const QString expected = QStringLiteral("<cliExecute report=\"xml\" id=\"ID\">VERIFYACCOUNTIDENTITY "
                                            "&quot;anna@ex.org&quot; FOR &quot;R&amp;D &lt;Team&gt; "
                                            "&lt;a@ex.org&gt;&quot;</cliExecute>");
    QCOMPARE(written(execute), expected);

    // A real XML parser has to give back the very line the command produced. Escaping twice or not
    // at all would fail here even if the literal text above were adjusted to match.
    QXmlStreamReader reader(execute.outMessageText());
    QVERIFY(reader.readNextStartElement());
    QCOMPARE(reader.readElementText(), command->toXml());
}

// An error response has to reach the callback with its number and text unchanged.
void TestCliRequests::refusedCommand()
{
    // Starts at a value the response does not use, so a callback that never ran fails the
    // comparison with 512. Code, text and receiver are declared before the transaction and
    // therefore outlive it.
    int code = -1;
    QString text;
    QObject receiver;
    tran_CliExecute execute(QSharedPointer<CliVerifyAccountIdentity>::create(
                                QStringLiteral("anna@ex.org"), Address(QStringLiteral("boss@ex.org"), QString())),
        &receiver, [&code, &text](Transaction* transaction) {
            code = transaction->responseCode();
            text = transaction->responseText();
        });
    feed(execute, { "<response errorNum=\"512\" errorText=\"identity is not allowed\"/>" });
    QCOMPARE(code, 512);
    QCOMPARE(text, QStringLiteral("identity is not allowed"));
}

// Puts control characters into the account, the address and the name in turn, next to two rows of
// printable text that must stay sendable.
void TestCliRequests::controlCharactersMakeTheCommandUnsendable_data()
{
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("displayName");
    QTest::addColumn<bool>("sendable");
    QTest::newRow("plain") << "anna@ex.org"
                           << "a@ex.org"
                           << "Anna" << true;
    QTest::newRow("quote and backslash are escaped, not refused") << "anna@ex.org"
                                                                  << "a@ex.org"
                                                                  << "A \\ \"B\"" << true;
    // A line break would end the command line and let a second command follow.
    QTest::newRow("line break in the name") << "anna@ex.org"
                                            << "a@ex.org"
                                            << "Anna\nDELETEACCOUNT x" << false;
    // The display name is left empty so that the refusal can come from the address alone.
    QTest::newRow("carriage return in the address") << "anna@ex.org"
                                                    << "a@ex.org\r" << QString() << false;
    QTest::newRow("tab in the account") << "anna\t@ex.org"
                                        << "a@ex.org" << QString() << false;
    // The name is built from a QChar because a plain C string would end at the NUL and leave an
    // empty name, which is sendable.
    QTest::newRow("NUL in the name") << "anna@ex.org"
                                     << "a@ex.org" << QString(QChar(0)) + "x" << false;
}

// Building the command with bad values is allowed; the caller learns of the problem by asking
// isSendable().
void TestCliRequests::controlCharactersMakeTheCommandUnsendable()
{
    QFETCH(QString, account);
    QFETCH(QString, address);
    QFETCH(QString, displayName);
    QFETCH(bool, sendable);
    const CliVerifyAccountIdentity command(account, Address(address, displayName));
    QCOMPARE(command.isSendable(), sendable);
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestCliRequests)
#include "tst_clirequests.moc"
