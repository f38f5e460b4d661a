// The parts of the shared value types that the catalogue reads and writes:
// right letters, access-control lists in their request form, folder view
// names and mail addresses.

#include "../CatalogueTestSupport.h"
#include "ACL/ACLData.h"
#include "Types/Mail/Address.h"
#include "Types/Mail/Mailbox.h"

#include <QtTest/QtTest>

using namespace Kestrune::Environment;
using Kestrune::Mail::Address;
using Kestrune::Mail::Mailbox;

// The tests with a _data slot handle each row on its own. In listMergeSyncAndPresets() the steps
// build on each other, so moving one changes what the later ones see.
class TestCatalogueShared : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rightLetters_data();
    void rightLetters();
    void recordUpdate_data();
    void recordUpdate();
    void listRequestForm();
    void listMergeSyncAndPresets();
    void listReading_data();
    void listReading();
    void viewNames_data();
    void viewNames();
    void addressForms_data();
    void addressForms();
};

void TestCatalogueShared::rightLetters_data()
{
    QTest::addColumn<QString>("letters");
    QTest::addColumn<int>("rights");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("warning");

    // The letters come in as "awrl" and go out as "lrwa": the writing order is fixed and does not
    // depend on the input.
    QTest::newRow("fixed writing order") << QStringLiteral(
        "awrl") << int(ACLTypes(ACLType::Lookup) | ACLType::Read | ACLType::Admin | ACLType::Write)
                                         << QStringLiteral("lrwa") << QString();
    // Eleven letters stand for eleven separate bits, and 2047 is 2^11 - 1, all of them set. A new
    // right changes both this number and the written text.
    QTest::newRow("all rights") << QStringLiteral("jxpacidwsrl") << 2047 << QStringLiteral("lrswdicapxj") << QString();
    // The second l sets a bit that is already set. The sum 65 is 64 + 1, the two bits of l and r.
    QTest::newRow("repeated letters") << QStringLiteral("llr") << 65 << QStringLiteral("lr") << QString();
    // An unknown letter costs a warning, but reading goes on: the l after the z is still taken.
    QTest::newRow("unknown letter skipped")
        << QStringLiteral("rzl") << 65 << QStringLiteral("lr") << QStringLiteral("Failed to parse 'z' as ACL right!");
    QTest::newRow("capital letter is unknown")
        << QStringLiteral("L") << 0 << QString() << QStringLiteral("Failed to parse 'L' as ACL right!");
    QTest::newRow("empty") << QString() << 0 << QString() << QString();
}

void TestCatalogueShared::rightLetters()
{
    QFETCH(QString, letters);
    QFETCH(int, rights);
    QFETCH(QString, written);
    QFETCH(QString, warning);
    if (!warning.isEmpty()) {
        QTest::ignoreMessage(QtWarningMsg, warning.toUtf8().constData());
    }
    const ACLTypes parsed = fromQString(letters);
    QCOMPARE(int(parsed), rights);
    // Written from the parsed value, not from the input, so repeated and unknown letters do not
    // come back.
    QCOMPARE(toQString(parsed), written);
}

void TestCatalogueShared::recordUpdate_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("result");

    // The record starts with Lookup and Read, and each row then applies a record that carries
    // Write.
    const int present = int(ACLTypes(ACLType::Lookup) | ACLType::Read);
    // The mode null replaces the rights, so only Write remains.
    QTest::newRow("null replaces") << int(ACLRecord::null) << int(ACLType::Write);
    QTest::newRow("add adds") << int(ACLRecord::add) << (present | int(ACLType::Write));
    // In an update, sub joins the rights exactly as add does; Lookup and Read stay and Write is
    // added.
    QTest::newRow("sub adds as well") << int(ACLRecord::sub) << (present | int(ACLType::Write));
    // The mode clear leaves no rights, even though the incoming record carries Write.
    QTest::newRow("clear empties") << int(ACLRecord::clear) << 0;
}

void TestCatalogueShared::recordUpdate()
{
    QFETCH(int, mode);
    QFETCH(int, result);
    // Starts without a type, so the check at the end shows that update() takes over the type of
    // the other record but not its mode.
    ACLRecord record(DomainType::NoType, ACLRecord::add, ACLTypes(ACLType::Lookup) | ACLType::Read);
    record.update(ACLRecord(DomainType::Mail, static_cast<ACLRecord::Mode>(mode), ACLTypes(ACLType::Write)));
    QCOMPARE(int(record.acl()), result);
    QCOMPARE(record.mode(), ACLRecord::add); // the updated record keeps its own mode
    QCOMPARE(record.type(), DomainType::Mail);

    // The change between two records: nothing when they are equal, else the second one.
    const ACLRecord read(DomainType::Mail, ACLTypes(ACLType::Read));
    // Has the same type and rights as the record above and differs only in its mode, which is
    // enough to count as a change.
    const ACLRecord cleared(DomainType::Mail, ACLRecord::clear, ACLTypes(ACLType::Read));
    QVERIFY(ACLRecord::difference(read, read).isNull());
    QCOMPARE(ACLRecord::difference(read, cleared), cleared);
    // The order of the arguments matters, because the result is the second record.
    QCOMPARE(ACLRecord::difference(cleared, read), read);
}

void TestCatalogueShared::listMergeSyncAndPresets()
{
    ACLData local;
    local.addData(QStringLiteral("anna"), ACLRecord(DomainType::Mail, ACLTypes(ACLType::Read)));
    local.addData(QStringLiteral("bob"), ACLRecord(DomainType::Mail, ACLTypes(ACLType::Lookup)));

    // The map form adds only what is missing; the single form replaces.
    ACLData::Map incoming;
    // anna is already in the list with Read, so the Admin offered here must be ignored; carl is
    // new and is taken over.
    incoming.insert(QStringLiteral("anna"), ACLRecord(DomainType::Mail, ACLTypes(ACLType::Admin)));
    incoming.insert(QStringLiteral("carl"), ACLRecord(DomainType::Mail, ACLTypes(ACLType::Write)));
    local.addData(incoming);
    QCOMPARE(local.getACL(QStringLiteral("anna")).acl(), ACLTypes(ACLType::Read));
    QCOMPARE(local.getACL(QStringLiteral("carl")).acl(), ACLTypes(ACLType::Write));

    // The server lacks bob: he is marked clear, keeping his rights, and dropped afterwards.
    ACLData server;
    // Unlike the map form of addData(), sync() overwrites: anna goes from Read to Seen.
    server.addData(QStringLiteral("anna"), ACLRecord(DomainType::Mail, ACLTypes(ACLType::Seen)));
    server.addData(QStringLiteral("carl"), ACLRecord(DomainType::Mail, ACLTypes(ACLType::Write)));
    local.sync(server);
    // The marked record stays in the list until removeClearRecords(), which leaves time to see
    // whose rights are to be withdrawn.
    QCOMPARE(local.mode(QStringLiteral("bob")), ACLRecord::clear);
    QCOMPARE(local.getACL(QStringLiteral("bob")).acl(), ACLTypes(ACLType::Lookup));
    QCOMPARE(local.getACL(QStringLiteral("anna")).acl(), ACLTypes(ACLType::Seen));
    local.removeClearRecords();
    QCOMPARE(local.allPeers(), (QList<QString> { QStringLiteral("anna"), QStringLiteral("carl") }));

    // Setting a mode for an unknown peer must not create a record, so the size stays 2.
    local.setMode(QStringLiteral("nobody"), ACLRecord::add);
    QCOMPARE(local.size(), 2);
    // Takes no peer: the type is set on the records already in the list, as carl's shows.
    local.setType(DomainType::File);
    QCOMPARE(local.getACL(QStringLiteral("carl")).type(), DomainType::File);

    // A record of no kind has no presets; Write maps to the write preset.
    const ACLRecord none(ACLTypes(ACLType::Read));
    QCOMPARE(none.visibleACL(), ACLTypes());
    QCOMPARE(none.customACL(), ACLTypes());
    QCOMPARE(none.defaultACL(ACLType::Read), ACLTypes());
    const ACLRecord file(DomainType::File);
    QCOMPARE(file.defaultACL(ACLType::Write), file.defaultWriteACL());
    // Lookup has no preset of its own and gives an empty set.
    QCOMPARE(file.defaultACL(ACLType::Lookup), ACLTypes());
    // Read and Write together form a value that is no single right, so there is no text for it.
    QCOMPARE(toLocaleString(ACLType(int(ACLType::Read) | int(ACLType::Write))), QString());
}

void TestCatalogueShared::listRequestForm()
{
    ACLData acl;
    // Added as b, then a, but written as a, then b: the list is ordered by pattern. This record
    // was given no mode, and its element has no mode attribute.
    acl.addData(QStringLiteral("b"), ACLRecord(ACLTypes(ACLType::Read)));
    acl.addData(QStringLiteral("a"), ACLRecord(DomainType::Mail, ACLRecord::sub, ACLTypes(ACLType::Write)));
    // The third and fourth arguments are the name and value of an extra attribute. With an empty
    // name the value "ignored" is dropped.
    QCOMPARE(acl.toXml(QStringLiteral("x"), QStringLiteral("1"), QString(), QStringLiteral("ignored"), false),
        QStringLiteral("<x id=\"1\"><aclElem pattern=\"a\" mode=\"sub\">w</aclElem>"
                       "<aclElem pattern=\"b\">r</aclElem></x>"));
    // With a name but no value the attribute is written empty. The last argument turns on
    // formatting, which puts a line break in front of the root and indents by four blanks.
    QCOMPARE(acl.toXml(QStringLiteral("x"), QStringLiteral("1"), QStringLiteral("mailbox"), QString(), true),
        QStringLiteral("\n<x id=\"1\" mailbox=\"\">\n    <aclElem pattern=\"a\" mode=\"sub\">w</aclElem>\n"
                       "    <aclElem pattern=\"b\">r</aclElem>\n</x>"));

    QTest::ignoreMessage(QtWarningMsg, "Input argument ' \"rootName\" ' is empty!");
    // Failure is a null string, not merely an empty one, and is therefore tested with isNull().
    QVERIFY(acl.toXml(QString(), QStringLiteral("1"), QString(), QString(), false).isNull());
    QTest::ignoreMessage(QtWarningMsg, "Input argument ' \"id\" ' is empty!");
    QVERIFY(acl.toXml(QStringLiteral("x"), QString(), QString(), QString(), false).isNull());
}

void TestCatalogueShared::listReading_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("warning");
    QTest::addColumn<QStringList>("patterns");

    // Empty text is not an empty list: the entries already there stay and no warning is given.
    QTest::newRow("empty text keeps the list") << QString() << QString() << QStringList { "kept" };
    QTest::newRow("other text replaces it")
        << QStringLiteral("<r><aclElem pattern=\"n\">l</aclElem></r>") << QString() << QStringList { "n" };
    // The second aclElem is never closed, yet m is already in the list when the error is found.
    // The old entry "kept" is gone, so failed reading does not bring back the former list.
    QTest::newRow("broken XML keeps what was read")
        << QStringLiteral("<r><aclElem pattern=\"n\">l</aclElem><aclElem pattern=\"m\">r</r>")
        << QStringLiteral("^Read xml failed with error '.*'!$") << QStringList { "m", "n" };
    // The entry n is kept although its mode is empty, but reading ends there and m is never
    // reached.
    QTest::newRow("empty mode stops the reading")
        << QStringLiteral("<r><aclElem pattern=\"n\" mode=\"\">l</aclElem><aclElem pattern=\"m\">r</aclElem></r>")
        << QStringLiteral("^Attribute ' \"mode\" ' value is empty!$") << QStringList { "n" };
}

void TestCatalogueShared::listReading()
{
    QFETCH(QString, xml);
    QFETCH(QString, warning);
    QFETCH(QStringList, patterns);
    ACLData acl;
    acl.addData(QStringLiteral("kept"), ACLRecord(ACLTypes(ACLType::Lookup)));
    if (!warning.isEmpty()) {
        // Matched as a pattern because the broken XML row has the parser's own error text in the
        // middle.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(warning));
    }
    acl.fromXml(DomainType::Calendar, xml);
    QCOMPARE(QStringList(acl.allPeers()), patterns);
}

void TestCatalogueShared::viewNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("view");

    // The number is built from the characters as h = 31 * h + code: 97, then 31 * 97 + 98 = 3105,
    // then 31 * 3105 + 99 = 96354.
    QTest::newRow("abc") << QStringLiteral("abc") << QStringLiteral("abc-96354-VIEW");
    // The blank here and the slash in the next row both turn into a hyphen, but the number is
    // taken from the original name. Codes 32 and 47 give 94307 and 94772, so the two views stay
    // apart.
    QTest::newRow("blank") << QStringLiteral("a b") << QStringLiteral("a-b-94307-VIEW");
    QTest::newRow("levels") << QStringLiteral("a/b") << QStringLiteral("a-b-94772-VIEW");
    // The name must not be treated as a format: a later arg() call would replace the %2 in it. The
    // number is 31 * 37 + 50 = 1197.
    QTest::newRow("placeholder in the name stays") << QStringLiteral("%2") << QStringLiteral("%2-1197-VIEW");
    // The letter is one UTF-16 unit with the code 1071; counting its two UTF-8 bytes would give
    // another number.
    QTest::newRow("UTF-16 units") << QStringLiteral("Я") << QStringLiteral("Я-1071-VIEW");
}

void TestCatalogueShared::viewNames()
{
    QFETCH(QString, name);
    QFETCH(QString, view);
    QCOMPARE(Mailbox::fetchViewName(name), view);
    QCOMPARE(Mailbox(name).getFetchViewName(), view);
}

void TestCatalogueShared::addressForms_data()
{
    QTest::addColumn<QString>("peer");
    QTest::addColumn<QString>("realName");
    QTest::addColumn<QString>("display");
    QTest::addColumn<bool>("realNameSet");

    QTest::newRow("name and address") << QStringLiteral("desk@ex.org") << QStringLiteral("Sales Desk")
                                      << QStringLiteral("Sales Desk <desk@ex.org>") << true;
    // A name that only repeats the address is not written twice, although it still counts as set.
    QTest::newRow("name equal to the address")
        << QStringLiteral("desk@ex.org") << QStringLiteral("desk@ex.org") << QStringLiteral("desk@ex.org") << true;
    // Two blanks do not count as a name, yet toString() still writes them, followed by its own
    // blank before the bracket, which makes three.
    QTest::newRow("blank name") << QStringLiteral("desk@ex.org") << QStringLiteral("  ")
                                << QStringLiteral("   <desk@ex.org>") << false;
    // Without an address there is nothing to display, even though a name is set.
    QTest::newRow("name without address") << QString() << QStringLiteral("Desk") << QString() << true;
}

void TestCatalogueShared::addressForms()
{
    QFETCH(QString, peer);
    QFETCH(QString, realName);
    QFETCH(QString, display);
    QFETCH(bool, realNameSet);
    const Address address(peer, realName);
    QCOMPARE(address.toString(), display);
    QCOMPARE(address.isRealNameSet(), realNameSet);
    // The fallback to the address depends on an empty name, not on isRealNameSet(): a name of two
    // blanks is returned as it is.
    QCOMPARE(address.realNameOrPeer(), realName.isEmpty() ? peer : realName);
}

QTEST_GUILESS_MAIN(TestCatalogueShared)
#include "tst_catalogueshared.moc"
