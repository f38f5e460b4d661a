// The XML card form of the contact records: person, roster and group cards written and read
// back (names with commas, quotes and markup characters, photos), the written form against
// reference files, partial cards, folder-listing items and folder messages.

#include "Types/Contacts/AddressGroupPeer.h"
#include "Types/Contacts/AddressPeer.h"
#include "Types/Contacts/RosterPeer.h"
#include "Types/Xml/XmlNodeUtils.h"

#include <QFile>
#include <QtTest>

namespace {

// The reference files hold this form, with the flag true, while throughText passes false. Changing
// the flag here means that both reference files have to be written again.
QString written(const XMLNode& node)
{
    return XmlNodeUtils::toXmlString(node, true);
}

XMLNode parsed(const QString& xml)
{
    // The byte array from toUtf8 is a temporary that lives until the whole return expression is
    // done, so the pointer stays valid during the parse. Text outside ASCII, such as "Þóra",
    // enters the parser as UTF-8.
    return XMLNode::parseString(xml.toUtf8().constData());
}

// Writes the card to text and parses it again, so that escaping is part of the round trip.
XMLNode throughText(const XMLNode& card)
{
    return parsed(XmlNodeUtils::toXmlString(card, false));
}

QString reference(const QString& name)
{
    // MAERLUNE_TEST_DATA_DIR has to be defined as a string literal by the build, because it is
    // joined with "/" at compile time.
    QFile file(QStringLiteral(MAERLUNE_TEST_DATA_DIR "/") + name);
    if (!file.open(QIODevice::ReadOnly)) {
        return QString();
    }
    // The file is opened without QIODevice::Text, so its line endings enter the comparison as they
    // are on disk.
    return QString::fromUtf8(file.readAll());
}

// With MAERLUNE_UPDATE_REFERENCES=<folder> set, the current output is also written there,
// to be reviewed and copied over a reference file that the writer's order changed.
void writeReferenceForReview(const QString& name, const QString& text)
{
    // An unset variable and an empty one both end here with nothing written. The callers run this
    // before they compare, so the output is there even when the test then fails.
    const QString folder = qEnvironmentVariable("MAERLUNE_UPDATE_REFERENCES");
    if (folder.isEmpty()) {
        return;
    }
    QFile file(folder + QLatin1Char('/') + name);
    // The folder must exist already, as QFile creates the file but no directories. An open that
    // fails is passed over; the outcome of the test rests on the comparison alone.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        file.write(text.toUtf8());
    }
}

// The first line where two texts differ, for a readable failure.
QString firstDifference(const QString& actual, const QString& expected)
{
    const QStringList a = actual.split(QLatin1Char('\n'));
    const QStringList e = expected.split(QLatin1Char('\n'));
    // The loop runs to the end of the longer text. value(i) returns an empty string past the end
    // of a list, where at(i) would fail, so a line that one text lacks is shown as [].
    for (int i = 0; i < qMax(a.size(), e.size()); ++i) {
        const QString left = a.value(i);
        const QString right = e.value(i);
        if (left != right) {
            // The two texts go in with one arg call, which replaces %2 and %3 together. With two
            // calls in a row, a "%3" inside the actual line would be taken for a place marker.
            return QStringLiteral("line %1: got [%2], expected [%3]").arg(i + 1).arg(left, right);
        }
    }
    return QString();
}

// The one source for the reference test and the round trip. Any change to a value or to the order
// of the lists below also changes what person.ref must hold.
QSharedPointer<AddressPeer> fullCard()
{
    // The display name carries a comma, double quotes, angle brackets and an ampersand, so
    // unescaped output would break the parse or alter the name.
    auto card = QSharedPointer<AddressPeer>::create(
        QStringLiteral("ann@example.test"), QStringLiteral("Lee, Ann \"Annie\" <R&D>"));
    card->setFirstName(QStringLiteral("Ann \"Annie\""));
    card->setMiddleName(QStringLiteral("Þóra"));
    card->setLastName(QStringLiteral("Lee, Jr"));
    card->setSuffix(QStringLiteral("PhD"));
    card->setBirthday(QStringLiteral("1990-02-03"));
    card->setOrganization(QStringLiteral("Smith & Sons"));
    card->setUnit(QStringLiteral("R&D"));
    card->setJobTitle(QStringLiteral("Lead <engineer>"));
    card->setProfession(QStringLiteral("Engineer"));
    card->setWebSite(QStringLiteral("https://example.test/?a=1&b=2"));
    // The line break is part of the value; the round trip compares the label and so fails if the
    // break is lost or turned into a space.
    card->setPostalLabel(QStringLiteral("Main St 1\nReykjavík"));
    card->setNote(QStringLiteral("Likes 'quotes', commas; and \"more\""));
    card->setAvatar(
        QByteArray("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg=="));
    // Emails and phones are compared as whole lists after the round trip, so the order in which
    // they are added here counts as well as their types.
    card->addEmail(ExtendedEMail(ExtendedEMail::Home, QStringLiteral("ann@home.test")));
    card->addEmail(ExtendedEMail(ExtendedEMail::Work, QStringLiteral("ann@work.test")));
    card->addPhone(ExtendedPhone(ExtendedPhone::Cell, QStringLiteral("+354 555 0101")));
    card->addPhone(ExtendedPhone(ExtendedPhone::Fax, QStringLiteral("+354 555 0102")));
    card->addPhone(ExtendedPhone(ExtendedPhone::Work, QStringLiteral("+354 555 0103")));
    card->addPhone(ExtendedPhone(ExtendedPhone::Home, QStringLiteral("+354 555 0104")));
    // Each part of the address has a value of its own, so two parts swapped in writing or in
    // reading show up as a difference.
    ExtendedAddress work;
    work.setType(ExtendedAddress::Work);
    work.setPostBox(QStringLiteral("PO 9"));
    work.setSuite(QStringLiteral("Suite 2"));
    work.setStreet(QStringLiteral("Laugavegur 1"));
    work.setCity(QStringLiteral("Reykjavík"));
    work.setState(QStringLiteral("Capital"));
    work.setPostalCode(QStringLiteral("101"));
    work.setCountry(QStringLiteral("Iceland"));
    card->addAddress(work);
    return card;
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot whose name ends in _data
// is no test: it fills the table for the slot of the same name, which then runs once for each row.
// The class has no fields, so every test builds its own records and none depends on what another
// left behind.
class TestVCard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void personCardIsWrittenInTheCardOrder();
    void personCardRoundTripsIntoAFreshRecord();
    void cardWithoutEmailsCarriesTheAddress();
    void partialCardsChangeOnlyWhatTheyName_data();
    void partialCardsChangeOnlyWhatTheyName();
    void emptyCardChangesNothing();
    void rosterMemberTakesItsNameAndPhotoHashFromTheCard_data();
    void rosterMemberTakesItsNameAndPhotoHashFromTheCard();
    void groupCardIsWrittenInTheCardOrder();
    void groupCardRoundTripsWithItsMembers();
    void groupMemberWithoutAttributeHasNoName();
    void recordsWithoutCardFormReportABrokenInvariant();
    void folderListingItemsBuildContactsAndGroups_data();
    void folderListingItemsBuildContactsAndGroups();
    void folderMessagesFillTheRecordFromTheirCard_data();
    void folderMessagesFillTheRecordFromTheirCard();
};

void TestVCard::personCardIsWrittenInTheCardOrder()
{
    // The comparison is of the complete text, so the order of the elements and the layout count as
    // well as the values.
    const QString actual = written(fullCard()->toVCard());
    writeReferenceForReview(QStringLiteral("person.ref"), actual);
    const QString expected = reference(QStringLiteral("person.ref"));
    QVERIFY2(!expected.isEmpty(), "person.ref is missing");
    QVERIFY2(actual == expected, qPrintable(firstDifference(actual, expected)));
}

void TestVCard::personCardRoundTripsIntoAFreshRecord()
{
    const QSharedPointer<AddressPeer> source = fullCard();
    // The target starts with another address and name than the source, which shows whether reading
    // a card touches them.
    AddressPeer back(QStringLiteral("fresh@example.test"), QStringLiteral("Fresh"));
    back.fillVCard(throughText(source->toVCard()));

    // The address and the display name stay the fresh record's own.
    QCOMPARE(back.getPeer(), QStringLiteral("fresh@example.test"));
    QCOMPARE(back.getDisplayName(), QStringLiteral("Fresh"));
    // The two values that the card leaves alone are made equal by hand, so that the comparison of
    // the whole records below cannot fail because of them.
    back.setPeer(source->getPeer());
    back.setDisplayName(source->getDisplayName());
    // The lists and single fields are compared before the whole record: a failure here points to
    // the field, while the comparison below can just say that something differs.
    QCOMPARE(back.getEmailsList(), source->getEmailsList());
    QCOMPARE(back.getPhoneList(), source->getPhoneList());
    QCOMPARE(back.getAddressesList(), source->getAddressesList());
    QCOMPARE(back.getAvatar(), source->getAvatar());
    QCOMPARE(back.getMiddleName(), QStringLiteral("Þóra"));
    QCOMPARE(back.getPostalLabel(), source->getPostalLabel());
    // The cast makes this a comparison as ExtendedPeer, the type whose card methods the other
    // tests also use directly.
    QVERIFY(static_cast<const ExtendedPeer&>(back) == *source);
    QCOMPARE(back.getPhoneListToString(), source->getPhoneListToString());
}

void TestVCard::cardWithoutEmailsCarriesTheAddress()
{
    // No email is added to this record, so toVCard has just the record's own address to offer.
    const ExtendedPeer source(QStringLiteral("bo@example.test"), QStringLiteral("Bo"));
    const XMLNode card = source.toVCard();
    const XMLNode email = card.getChildNode("EMAIL");
    QCOMPARE(card.nChildNode("EMAIL"), 1);
    // VALUE is the sole child: the address is written without a HOME or WORK marker.
    QCOMPARE(email.nChildNode(), 1);
    QCOMPARE(XmlNodeUtils::text(email.getChildNode("VALUE")), QStringLiteral("bo@example.test"));

    ExtendedPeer back(QStringLiteral("bo@example.test"), QString());
    back.fillVCard(throughText(card));
    // An EMAIL without a marker is read as Work. After the round trip the record therefore has one
    // entry in its list where the source had none.
    QCOMPARE(back.getEmailsList(),
        QVector<ExtendedEMail> { ExtendedEMail(ExtendedEMail::Work, QStringLiteral("bo@example.test")) });
    QVERIFY(!back.hasAvatar());
}

void TestVCard::partialCardsChangeOnlyWhatTheyName_data()
{
    QTest::addColumn<QString>("xml");
    // Selects which getter the test reads back; the texts used here must match the branches in the
    // test below.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected");

    // The photo is the exception among the fields tried here: its absence from the card clears it,
    // whereas a missing TITLE leaves the old job title in place.
    QTest::newRow("no PHOTO empties the photo") << "<vCard/>"
                                                << "photo"
                                                << "";
    QTest::newRow("PHOTO without BINVAL empties the photo") << "<vCard><PHOTO><VALUE/></PHOTO></vCard>"
                                                            << "photo"
                                                            << "";
    QTest::newRow("no TITLE keeps the job title") << "<vCard/>"
                                                  << "title"
                                                  << "Old title";
    // N is taken child by child. The record starts as "Old first", "Old middle", "Old last"; with
    // GIVEN alone the first becomes "Cy" and the other two stay.
    QTest::newRow("N with GIVEN only changes the first name") << "<vCard><N><GIVEN>Cy</GIVEN></N></vCard>"
                                                              << "names"
                                                              << "Cy|Old middle|Old last";
    // An element that is present but has no VALUE counts as an empty value, unlike one that is
    // absent.
    QTest::newRow("ROLE without VALUE empties the profession") << "<vCard><ROLE/></vCard>"
                                                               << "profession"
                                                               << "";
    // Repeated elements are applied in document order, and each overwrites the one before: "one"
    // is set first, then "two".
    QTest::newRow("last TITLE wins")
        << "<vCard><TITLE><VALUE>one</VALUE></TITLE><TITLE><VALUE>two</VALUE></TITLE></vCard>"
        << "title"
        << "two";
    QTest::newRow("lower-case names are other elements") << "<vCard><title><VALUE>x</VALUE></title></vCard>"
                                                         << "title"
                                                         << "Old title";
    // The record starts with the two numbers "old" and "older". The result "1" shows that the list
    // was replaced; had the card's number been appended, the old ones would be in the text too.
    QTest::newRow("card replaces the lists") << "<vCard><TEL><WORK/><VALUE>1</VALUE></TEL></vCard>"
                                             << "phones"
                                             << "1";
}

void TestVCard::partialCardsChangeOnlyWhatTheyName()
{
    QFETCH(QString, xml);
    QFETCH(QString, field);
    QFETCH(QString, expected);

    // These starting values are what the rows expect to see again where a card does not touch a
    // field.
    ExtendedPeer record(QStringLiteral("cy@example.test"), QStringLiteral("Cy"));
    record.setAvatar(QByteArray("AAAA"));
    record.setJobTitle(QStringLiteral("Old title"));
    record.setProfession(QStringLiteral("Old profession"));
    record.setFirstName(QStringLiteral("Old first"));
    record.setMiddleName(QStringLiteral("Old middle"));
    record.setLastName(QStringLiteral("Old last"));
    record.addPhone(ExtendedPhone(ExtendedPhone::Home, QStringLiteral("old")));
    record.addPhone(ExtendedPhone(ExtendedPhone::Home, QStringLiteral("older")));

    const XMLNode card = parsed(xml);
    // An empty node changes nothing in a record, so XML that failed to parse would let the rows
    // that expect an old value pass. "<vCard/>" parses to a node without children, which is not an
    // empty node.
    QVERIFY(!card.isEmpty());
    record.fillVCard(card);

    QString actual;
    // A field name without a branch here leaves the actual text empty, which a row expecting an
    // empty text would match. Add the branch together with the row.
    if (field == QLatin1String("photo")) {
        actual = QString::fromLatin1(record.getAvatar());
    } else if (field == QLatin1String("title")) {
        actual = record.getJobTitle();
    } else if (field == QLatin1String("profession")) {
        actual = record.getProfession();
    } else if (field == QLatin1String("names")) {
        actual = QStringList { record.getFirstName(), record.getMiddleName(), record.getLastName() }.join('|');
    } else if (field == QLatin1String("phones")) {
        actual = record.getPhoneListToString();
    }
    QCOMPARE(actual, expected);
}

void TestVCard::emptyCardChangesNothing()
{
    ExtendedPeer record(QStringLiteral("cy@example.test"), QStringLiteral("Cy"));
    record.addPhone(ExtendedPhone(ExtendedPhone::Home, QStringLiteral("1")));
    record.setAvatar(QByteArray("AAAA"));
    // A copy taken before the call, to compare the whole record with afterwards.
    const ExtendedPeer before(record);
    // An empty node is not the same as "<vCard/>": the latter empties the photo, while this one
    // leaves the photo and the phone list as they were.
    record.fillVCard(XMLNode::emptyNode());
    QVERIFY(record == before);
}

void TestVCard::rosterMemberTakesItsNameAndPhotoHashFromTheCard_data()
{
    QTest::addColumn<QString>("displayName");
    QTest::addColumn<QString>("names");
    QTest::addColumn<QString>("expectedName");

    // The card's name is taken when the display name is still the bare address and both parts are
    // filled: "Cy" and "Lee" give "Cy Lee". The rows below each break one of these conditions and
    // keep the old name.
    QTest::newRow("name equal to the address") << "cy@example.test"
                                               << "<GIVEN>Cy</GIVEN><FAMILY>Lee</FAMILY>"
                                               << "Cy Lee";
    QTest::newRow("only the given name") << "cy@example.test"
                                         << "<GIVEN>Cy</GIVEN>"
                                         << "cy@example.test";
    QTest::newRow("empty family name") << "cy@example.test"
                                       << "<GIVEN>Cy</GIVEN><FAMILY/>"
                                       << "cy@example.test";
    QTest::newRow("a name of its own is kept") << "Cee"
                                               << "<GIVEN>Cy</GIVEN><FAMILY>Lee</FAMILY>"
                                               << "Cee";
}

void TestVCard::rosterMemberTakesItsNameAndPhotoHashFromTheCard()
{
    QFETCH(QString, displayName);
    QFETCH(QString, names);
    QFETCH(QString, expectedName);

    RosterPeer member(QStringLiteral("cy@example.test"), displayName, QStringLiteral("Friends"));
    // An old hash is set first, so the check below shows a replacement and not just a first value.
    member.setAvatarHash(QStringLiteral("old-hash"));
    QVERIFY(!member.hasVCard());
    // The names from the row take the place of %1 inside N; the rest of the card is the same for
    // each row.
    member.fillVCard(parsed(QStringLiteral("<vCard><N>%1</N><X-PHOTO-HASH><VALUE>abc123</VALUE></X-PHOTO-HASH>"
                                           "<EMAIL><HOME/><VALUE>cy@home.test</VALUE></EMAIL></vCard>")
                                .arg(names)));
    QVERIFY(member.hasVCard());
    QCOMPARE(member.getDisplayName(), expectedName);
    QCOMPARE(member.getAvatarHash(), QStringLiteral("abc123"));
    QCOMPARE(member.getEmailListToString(), QStringLiteral("cy@home.test"));

    // A second card without X-PHOTO-HASH keeps the hash of the first one. This differs from PHOTO
    // in a person card, whose absence clears the photo.
    member.fillVCard(parsed(QStringLiteral("<vCard/>")));
    QCOMPARE(member.getAvatarHash(), QStringLiteral("abc123"));
}

void TestVCard::groupCardIsWrittenInTheCardOrder()
{
    AddressGroupPeer group(QStringLiteral("5f0c-uid"), QStringLiteral("Team \"A\", <core>"));
    group.setNote(QStringLiteral("R&D; the lot"));
    group.append(QSharedPointer<Peer>::create(QStringLiteral("ann@example.test"), QStringLiteral("Lee, Ann")));
    // A member's name is read from the CN attribute of MEMBER, where a bare double quote would end
    // the value. This name therefore tests the escaping of attributes, with an apostrophe besides.
    group.append(QSharedPointer<Peer>::create(QStringLiteral("bo@example.test"), QStringLiteral("Bo \"B\" O'Neil")));

    const QString actual = written(group.toVCard());
    writeReferenceForReview(QStringLiteral("group.ref"), actual);
    const QString expected = reference(QStringLiteral("group.ref"));
    QVERIFY2(!expected.isEmpty(), "group.ref is missing");
    QVERIFY2(actual == expected, qPrintable(firstDifference(actual, expected)));
}

void TestVCard::groupCardRoundTripsWithItsMembers()
{
    AddressGroupPeer group(QStringLiteral("5f0c-uid"), QStringLiteral("Team \"A\", <core>"));
    group.setNote(QStringLiteral("R&D; the lot"));
    group.append(QSharedPointer<Peer>::create(QStringLiteral("ann@example.test"), QStringLiteral("Lee, Ann")));
    group.append(QSharedPointer<Peer>::create(QStringLiteral("bo@example.test"), QStringLiteral("Bo \"B\" O'Neil")));

    // A group read from a listing carries "GROUP" as its address until its card is read.
    AddressGroupPeer back(QStringLiteral("GROUP"), QString());
    // This member is in no card. The count of 2 below, and not 3, shows that reading a card
    // replaces the members.
    back.append(QSharedPointer<Peer>::create(QStringLiteral("stale@example.test"), QString()));
    back.fillVCard(throughText(group.toVCard()));
    // The UID of the card becomes the group's address and takes the place of "GROUP".
    QCOMPARE(back.getPeer(), QStringLiteral("5f0c-uid"));
    QCOMPARE(back.getDisplayName(), group.getDisplayName());
    QCOMPARE(back.note(), group.note());
    // This has to come before the loop: a failing QCOMPARE leaves the test, so at(i) is not
    // reached with an index past the end of the shorter group.
    QCOMPARE(back.count(), 2);
    for (int i = 0; i < group.count(); ++i) {
        QCOMPARE(back.at(i)->getPeer(), group.at(i)->getPeer());
        QCOMPARE(back.at(i)->getDisplayName(), group.at(i)->getDisplayName());
    }

    // For a group an empty node does have an effect: the members go, while the address taken from
    // the card before stays.
    back.fillVCard(XMLNode::emptyNode());
    QVERIFY(back.isEmpty());
    QCOMPARE(back.getPeer(), QStringLiteral("5f0c-uid"));
}

void TestVCard::groupMemberWithoutAttributeHasNoName()
{
    AddressGroupPeer group(QStringLiteral("g"), QStringLiteral("G"));
    // Three incomplete elements in one card: a member without CN, a member without VALUE, and an
    // FN without VALUE.
    group.fillVCard(parsed(QStringLiteral(
        "<vCardGroup><MEMBER><VALUE>ann@example.test</VALUE></MEMBER><MEMBER CN=\"Bo\"/><FN/></vCardGroup>")));
    QCOMPARE(group.count(), 2);
    QCOMPARE(group.at(0)->getPeer(), QStringLiteral("ann@example.test"));
    // The name stays empty and is not filled in from the address.
    QCOMPARE(group.at(0)->getDisplayName(), QString());
    // A MEMBER without an address still counts as a member, which is why the count above is 2.
    QCOMPARE(group.at(1)->getPeer(), QString());
    QCOMPARE(group.at(1)->getDisplayName(), QStringLiteral("Bo"));
    // The empty FN leaves the group's name alone, whereas an empty ROLE in a person card clears
    // the profession.
    QCOMPARE(group.getDisplayName(), QStringLiteral("G"));
}

void TestVCard::recordsWithoutCardFormReportABrokenInvariant()
{
    UniquePeer record(QStringLiteral("ann@example.test"), QString());
    // The expected message has to be announced before the call that logs it. Qt Test also fails
    // the test if an announced message never comes, so this checks that the call reports.
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("Peer::toVCard")));
    QVERIFY(record.toVCard().isEmpty());
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("Peer::fillVCard")));
    record.fillVCard(parsed(QStringLiteral("<vCard><FN><VALUE>x</VALUE></FN></vCard>")));
    // The record was made without a name and so shows its address. It would show "x" if the card
    // had been read.
    QCOMPARE(record.getDisplayName(), QStringLiteral("ann@example.test"));
}

void TestVCard::folderListingItemsBuildContactsAndGroups_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("group");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("displayName");
    QTest::addColumn<int>("size");

    // The text in E-To decides the type: "GROUP" builds a group, while the other rows, with a mail
    // address there, build a contact. Subject gives the display name.
    QTest::newRow("contact") << "<folderReport><E-To>ann@example.test</E-To><Subject>Lee, Ann</Subject>"
                                "<SIZE>1204</SIZE></folderReport>"
                             << false << "ann@example.test"
                             << "Lee, Ann" << 1204;
    QTest::newRow("group") << "<folderReport><E-To>GROUP</E-To><Subject>Team</Subject><SIZE>88</SIZE></folderReport>"
                           << true << "GROUP"
                           << "Team" << 88;
    // An empty Subject is a name that is empty, while a missing one, as in the next row, lets the
    // address stand in. The missing SIZE gives -1 here.
    QTest::newRow("empty subject is kept empty")
        << "<folderReport><E-To>bo@example.test</E-To><Subject/></folderReport>" << false << "bo@example.test"
        << "" << -1;
    QTest::newRow("no subject shows the address")
        << "<folderReport><E-To>cy@example.test</E-To></folderReport>" << false << "cy@example.test"
        << "cy@example.test" << -1;
    // A SIZE that is present but cannot be read as a number gives 0, which keeps it apart from the
    // -1 of a missing one.
    QTest::newRow("size that is no number")
        << "<folderReport><E-To>d@example.test</E-To><SIZE>big</SIZE></folderReport>" << false << "d@example.test"
        << "d@example.test" << 0;
}

void TestVCard::folderListingItemsBuildContactsAndGroups()
{
    QFETCH(QString, item);
    QFETCH(bool, group);
    QFETCH(QString, address);
    QFETCH(QString, displayName);
    QFETCH(int, size);

    const QSharedPointer<UniquePeer> record
        = AddressPeer::fromFolderReportItem(QStringLiteral("Contacts/Work"), parsed(item), 17);
    QVERIFY(record);
    // dynamicCast gives a null pointer for the wrong class. The two checks together demand that
    // the record is one of the two classes and not the other.
    QCOMPARE(bool(record.dynamicCast<AddressGroupPeer>()), group);
    QCOMPARE(bool(record.dynamicCast<AddressPeer>()), !group);
    QCOMPARE(record->getPeer(), address);
    QCOMPARE(record->getDisplayName(), displayName);
    QCOMPARE(record->size(), size);
    QCOMPARE(record->uid(), 17);
    QCOMPARE(record->objectState(), Kestrune::Environment::osNone);
    // The folder name is asked of the concrete class. The casts checked above have shown that the
    // pointer used here is not null.
    const QString folder = group ? record.dynamicCast<AddressGroupPeer>()->folderName()
                                 : record.dynamicCast<AddressPeer>()->folderName();
    QCOMPARE(folder, QStringLiteral("Contacts/Work"));
}

void TestVCard::folderMessagesFillTheRecordFromTheirCard_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("expectedNote");

    // The card is looked for below nested MIME elements, here two levels down, and the empty MIME
    // beside it does no harm.
    QTest::newRow("card under EMail and nested MIME parts")
        << "<folderMessage><EMail><MIME><MIME><vCard><NOTE><VALUE>nested</VALUE></NOTE></vCard></MIME>"
           "<MIME/></MIME></EMail></folderMessage>"
        << "nested";
    QTest::newRow("card right under the message") << "<folderMessage><vCard><NOTE><VALUE>top</VALUE></NOTE></vCard>"
                                                     "</folderMessage>"
                                                  << "top";
    QTest::newRow("message without a card") << "<folderMessage><EMail><MIME>text</MIME></EMail></folderMessage>"
                                            << "unchanged";
    // The element name decides: a NOTE inside vCardGroup must not reach a person's record.
    QTest::newRow("group card is not a person card") << "<folderMessage><EMail><MIME><vCardGroup><NOTE><VALUE>g</VALUE>"
                                                        "</NOTE></vCardGroup></MIME></EMail></folderMessage>"
                                                     << "unchanged";
}

void TestVCard::folderMessagesFillTheRecordFromTheirCard()
{
    QFETCH(QString, message);
    QFETCH(QString, expectedNote);

    AddressPeer contact(QStringLiteral("ann@example.test"), QStringLiteral("Ann"));
    // The note starts as "unchanged", so the rows without a usable card can tell an untouched
    // record from one whose note was emptied.
    contact.setNote(QStringLiteral("unchanged"));
    contact.updateFromMessage(parsed(message), false);
    QCOMPARE(contact.note(), expectedNote);

    // This part does not use the row's data and repeats with the same message for each row. The
    // group starts with the address "GROUP" and takes "uid-1" from the card.
    AddressGroupPeer group(QStringLiteral("GROUP"), QStringLiteral("Team"));
    group.updateFromMessage(
        parsed(QStringLiteral("<folderMessage><EMail><MIME><vCardGroup><UID><VALUE>uid-1</VALUE></UID>"
                              "<MEMBER CN=\"Ann\"><VALUE>ann@example.test</VALUE></MEMBER></vCardGroup></MIME></EMail>"
                              "</folderMessage>")),
        true);
    QCOMPARE(group.getPeer(), QStringLiteral("uid-1"));
    QCOMPARE(group.count(), 1);
}

// This main creates a QCoreApplication, so no test in the class may use QPixmap or widgets. The
// .moc include after it is needed because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestVCard)
#include "tst_vcard.moc"
