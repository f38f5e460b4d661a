/*
 * Checks how a single mail address is printed, trimmed and compared, and how a list of addresses
 * is read from text and written back. The table-driven slots take their rows from the matching
 * _data slot, while the others build their addresses in place. Parsed lists pass through
 * flatten(), which turns them into one string, so a row can state the whole expected result,
 * including whether a name is null or merely empty. Where a call is meant to log a warning, the
 * warning is announced just before that call.
 */
#include "Types/Mail/Address.h"

#include <QTest>

using Kestrune::Mail::Address;
using Kestrune::Mail::AddressCollection;

// QTest keeps column values as QVariant, so addColumn<Address>() and QFETCH need Address to be a
// known metatype.
Q_DECLARE_METATYPE(Address)

namespace {

// Writes each address as [peer|name], joined by blanks, and adds (null) when the name is null. A
// name that is set but empty would give [desk|] instead, so the two stay apart even though QString
// comparison treats them as equal.
QString flatten(const AddressCollection& collection)
{
    QStringList parts;
    for (const Address& address : collection) {
        // All three values go into one arg() call, which fills the markers in a single pass;
        // chained calls could also replace a marker that came in with a peer or a name.
        parts << QStringLiteral("[%1|%2%3]")
                     .arg(address.getPeer(), address.getRealName(),
                         address.getRealName().isNull() ? QStringLiteral("(null)") : QString());
    }
    return parts.join(QLatin1Char(' '));
}

} // namespace

class tst_Address : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void displayForm_data()
    {
        QTest::addColumn<Address>("address");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("nameOrPeer");
        QTest::newRow("name equal to user name prints bare")
            << Address(QStringLiteral("desk"), QStringLiteral("desk")) << "desk"
            << "desk";
        QTest::newRow("name and user name")
            << Address(QStringLiteral("d@x.org"), QStringLiteral("Sales Desk")) << "Sales Desk <d@x.org>"
            << "Sales Desk";
        // With no peer there is no address to print, so toString() has to be null here, while
        // realNameOrPeer() still returns the name.
        QTest::newRow("name without user name is null")
            << Address(QString(), QStringLiteral("Desk")) << QString() << "Desk";
        QTest::newRow("no name") << Address(QStringLiteral("d@x.org"), QString()) << "d@x.org"
                                 << "d@x.org";
        // A comma separates addresses in a list, so this name has to be quoted in the printed
        // form; realNameOrPeer() returns it without quotes.
        QTest::newRow("name with comma is quoted")
            << Address(QStringLiteral("sd@x.org"), QStringLiteral("Desk, Sales")) << "\"Desk, Sales\" <sd@x.org>"
            << "Desk, Sales";
    }
    void displayForm()
    {
        QFETCH(Address, address);
        QFETCH(QString, display);
        QFETCH(QString, nameOrPeer);
        QCOMPARE(address.toString(), display);
        // QCOMPARE takes a null and an empty QString as equal, so the line above would accept ""
        // for the row that expects null.
        QCOMPARE(address.toString().isNull(), display.isNull());
        QCOMPARE(address.realNameOrPeer(), nameOrPeer);
    }

    void createTrimsAndKeepsEmptyName()
    {
        // The blank name is trimmed to an empty string but stays non-null, and an empty name does
        // not count as set.
        const Address address = Address::create(QStringLiteral("  desk "), QStringLiteral("  "));
        QCOMPARE(address.getPeer(), QStringLiteral("desk"));
        QVERIFY(address.getRealName().isEmpty());
        QVERIFY(!address.getRealName().isNull());
        QVERIFY(!address.isRealNameSet());
        QTest::ignoreMessage(QtWarningMsg, "Input argument 'peer' is null or empty!");
        QVERIFY(Address::create(QString()).isNull());
    }

    void equalityIsCaseSensitive()
    {
        QVERIFY(Address(QStringLiteral("desk"), QStringLiteral("Desk"))
            != Address(QStringLiteral("DESK"), QStringLiteral("Desk")));
        QVERIFY(Address(QStringLiteral("desk"), QStringLiteral("Desk"))
            == Address(QStringLiteral("desk"), QStringLiteral("Desk")));
    }

    void parseList_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("two named") << "Desk <d>,Help <h>"
                                   << "[d|Desk] [h|Help]";
        QTest::newRow("none name is dropped") << "none <desk>"
                                              << "[desk|(null)]";
        QTest::newRow("quoted name with comma") << "\"Desk, Sales\" <sd@x.org>, b@x.org"
                                                << "[sd@x.org|Desk, Sales] [b@x.org|(null)]";
        QTest::newRow("quoted name with escaped quote") << "\"The \\\"Desk\\\"\" <d@x.org>"
                                                        << "[d@x.org|The \"Desk\"]";
        QTest::newRow("group contributes its members") << "Team: a@x.org, Bo <b@x.org>; c@x.org"
                                                       << "[a@x.org|(null)] [b@x.org|Bo] [c@x.org|(null)]";
        QTest::newRow("empty group") << "Undisclosed recipients:;"
                                     << "";
        QTest::newRow("IDN kept as written")
            << QString::fromUtf8("Jürgen <jürgen@bücher.de>") << QString::fromUtf8("[jürgen@bücher.de|Jürgen]");
        QTest::newRow("bare addresses, blanks") << " a@x.org ,  b@x.org"
                                                << "[a@x.org|(null)] [b@x.org|(null)]";
        QTest::newRow("commas only") << ",,"
                                     << "";
        QTest::newRow("comma inside angle brackets") << "Odd <a,b@x.org>"
                                                     << "[a,b@x.org|Odd]";
        QTest::newRow("angle bracket inside a quoted name") << "\"a<b\" <c@x.test>"
                                                            << "[c@x.test|a<b]";
        // The peer comes from the angle brackets even when the quoted name itself looks like an
        // address.
        QTest::newRow("address inside a quoted name") << "\"ceo@example.test\" <eve@evil.test>"
                                                      << "[eve@evil.test|ceo@example.test]";
        QTest::newRow("quoted name with angle brackets and a comma")
            << "\"Boss <boss@x.test>, CEO\" <eve@evil.test>, b@x.org"
            << "[eve@evil.test|Boss <boss@x.test>, CEO] [b@x.org|(null)]";
        QTest::newRow("comment names a bare address") << "john@x.test (John Doe)"
                                                      << "[john@x.test|John Doe]";
        QTest::newRow("comment with a comma and nesting") << "john@x.test (Doe, John (work)), b@x.org"
                                                          << "[john@x.test|Doe, John (work)] [b@x.org|(null)]";
        // A comment serves as the name just for a bare address; here John is already given, so "at
        // work" is dropped.
        QTest::newRow("comment beside a named address") << "John <john@x.test> (at work)"
                                                        << "[john@x.test|John]";
        QTest::newRow("single-quoted name") << "'Desk' <d@x.org>"
                                            << "[d@x.org|Desk]";
    }
    void parseList()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(flatten(AddressCollection::convertFrom(text)), expected);
    }

    void emptyTextLeavesTargetUnchanged()
    {
        // Null text leaves "a" in the target, whereas the later call with "b" replaces the old
        // content instead of adding to it.
        AddressCollection target { Address(QStringLiteral("a"), QString()) };
        AddressCollection::fromQString(QString(), target);
        QCOMPARE(target.size(), 1);
        AddressCollection::fromQString(QStringLiteral("b"), target);
        QCOMPARE(flatten(target), QStringLiteral("[b|(null)]"));
    }

    void textFormRoundTrips()
    {
        // The names hold a comma, quotes and a semicolon, which all mean something to the list
        // parser, so the round trip works only if toString() quotes and escapes them.
        const AddressCollection original { Address(QStringLiteral("sd@x.org"), QStringLiteral("Desk, Sales")),
            Address(QStringLiteral("q@x.org"), QStringLiteral("Say \"hi\"; ok")),
            Address(QStringLiteral("p@x.org"), QString()) };
        const QString text = original.toString();
        QCOMPARE(AddressCollection::convertFrom(text), original);
        QCOMPARE(AddressCollection().toString(), QString());
        QVERIFY(AddressCollection().toString().isNull());
        // This form is for showing: names are joined without quoting, so "Desk, Sales" can no
        // longer be told from two entries.
        QCOMPARE(original.toRealNameOrPeer(), QStringLiteral("Desk, Sales, Say \"hi\"; ok, p@x.org"));
    }

    void convertFromListWarnsOnEmptyEntries()
    {
        QTest::ignoreMessage(QtWarningMsg, "Input argument 'addresses' is empty!");
        QVERIFY(AddressCollection::convertFrom(QStringList()).isEmpty());
        QTest::ignoreMessage(QtWarningMsg, "Current item from input argument 'addresses' is empty!");
        const AddressCollection result
            = AddressCollection::convertFrom(QStringList { QString(), QStringLiteral(" a@x ") });
        // The empty entry is skipped. Unlike parsed text, where a bare address gets a null name,
        // an entry of a string list is trimmed and used as both peer and name.
        QCOMPARE(flatten(result), QStringLiteral("[a@x|a@x]"));
        QVERIFY(result.first().isRealNameSet());
    }
};

QTEST_GUILESS_MAIN(tst_Address)
#include "tst_address.moc"
