// The contact records: names and texts of Peer, equality of stored records, the typed card
// entries with their stored JSON and variant forms, the cached forms of a card's lists,
// copies, the roster member's fields and the group's member test.

#include "Types/Contacts/AddressGroupPeer.h"
#include "Types/Contacts/AddressPeer.h"
#include "Types/Contacts/DirectoryPeer.h"
#include "Types/Contacts/RosterPeer.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaProperty>
#include <QtTest>

#include <thread>

namespace {

// Reads a property through the meta-object, the way code that knows only its name does. The
// records are gadgets, not QObjects, so the value comes from readOnGadget(). An unknown name gives
// an invalid QVariant, just like a property that was never filled;
// propertiesAreReachableByNameInOrder() therefore pins the names down.
QVariant readProperty(const ExtendedPeer& record, const char* name)
{
    const QMetaObject& meta = ExtendedPeer::staticMetaObject;
    const int index = meta.indexOfProperty(name);
    return index < 0 ? QVariant() : meta.property(index).readOnGadget(&record);
}

} // namespace

// The tests share no fields and have no init or cleanup slots: each builds its own records, so
// each can run alone.
class TestContactRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void peerNamesAndTexts_data();
    void peerNamesAndTexts();
    void emptyDisplayNameSetLaterStaysEmpty();
    void aPersonsCaptionTakesTheContactsNameThenTheOwnThenTheAddress_data();
    void aPersonsCaptionTakesTheContactsNameThenTheOwnThenTheAddress();
    void createFromSplitsTypedAddresses_data();
    void createFromSplitsTypedAddresses();
    void storedRecordsDifferingOnlyInStateAreNotEqual();

    void entriesReadAndWriteTheirStoredJson();
    void emptyEmailIsStoredAsEmptyObjectAndDroppedByCopy();
    void countryIsStoredUnderTheCountyKey();
    void typeNamesAndTranslatedWords();
    void addressWithUnknownTypeIsNeverEmpty();

    void storedListsRoundTripInIndentedJson();
    void unreadableStoredListsGiveEmptyLists_data();
    void unreadableStoredListsGiveEmptyLists();
    void listChangesRefreshTheCachedForms();
    void propertiesAreReachableByNameInOrder();
    void copyCarriesEveryFieldButEmptyEntries();
    void assignmentAndComparisonOfOnePairOnTwoThreadsDoNotDeadlock();

    void rosterMemberKeepsGroupAndNamesPresence();
    void groupHasValidEmailsOnlyWithAnAddressedMember();
    void directoryRecordKeepsItsRecordName();
};

// The text column is for toQString() and the escaped one for toEscapingQString(). The two differ
// only in the rows whose name holds a comma, slash or semicolon.
void TestContactRecords::peerNamesAndTexts_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("displayName");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("escaped");

    QTest::newRow("name and address") << "ann@example.test"
                                      << "Ann Lee"
                                      << "Ann Lee"
                                      << "Ann Lee <ann@example.test>"
                                      << "Ann Lee <ann@example.test>";
    // The constructor puts the address in place of an empty name, which is why the text shows the
    // address twice.
    QTest::newRow("no name shows the address") << "bo@example.test"
                                               << ""
                                               << "bo@example.test"
                                               << "bo@example.test <bo@example.test>"
                                               << "bo@example.test <bo@example.test>";
    // The quotes go around the whole text, address included, and not around the name alone as in
    // the typed form that createFrom() reads.
    QTest::newRow("comma in the name is quoted") << "cy@example.test"
                                                 << "Lee, Cy"
                                                 << "Lee, Cy"
                                                 << "Lee, Cy <cy@example.test>"
                                                 << "\"Lee, Cy <cy@example.test>\"";
    // The ampersand stays as it is: this escaping adds quotes and replaces no characters.
    QTest::newRow("slash is quoted") << "d@example.test"
                                     << "R&D/Ops"
                                     << "R&D/Ops"
                                     << "R&D/Ops <d@example.test>"
                                     << "\"R&D/Ops <d@example.test>\"";
    QTest::newRow("semicolon is quoted") << "e@example.test"
                                         << "a;b"
                                         << "a;b"
                                         << "a;b <e@example.test>"
                                         << "\"a;b <e@example.test>\"";
}

void TestContactRecords::peerNamesAndTexts()
{
    QFETCH(QString, address);
    QFETCH(QString, name);
    QFETCH(QString, displayName);
    QFETCH(QString, text);
    QFETCH(QString, escaped);

    const Peer peer(address, name);
    QCOMPARE(peer.getDisplayName(), displayName);
    QCOMPARE(peer.getDisplayOrPeerName(), displayName);
    QCOMPARE(peer.toQString(), text);
    QCOMPARE(peer.toEscapingQString(), escaped);
}

// Unlike the constructor, the setter stores an empty name as given. Then getDisplayName() is
// empty, getDisplayOrPeerName() falls back to the address, and toQString() gives the address once
// and without brackets.
void TestContactRecords::emptyDisplayNameSetLaterStaysEmpty()
{
    Peer peer(QStringLiteral("ann@example.test"), QString());
    peer.setDisplayName(QString());
    QCOMPARE(peer.getDisplayName(), QString());
    QCOMPARE(peer.getDisplayOrPeerName(), QStringLiteral("ann@example.test"));
    QCOMPARE(peer.toQString(), QStringLiteral("ann@example.test"));
    // The static helper returns its second argument when the first is empty.
    QCOMPARE(Peer::displayNameIfEmpty(QString(), QStringLiteral("x")), QStringLiteral("x"));
}

// The contact's name goes first, then the person's own name, then the address. A name that tells
// nothing is passed over for the next in line.
void TestContactRecords::aPersonsCaptionTakesTheContactsNameThenTheOwnThenTheAddress_data()
{
    QTest::addColumn<QString>("ownName");
    QTest::addColumn<QString>("contactName");
    QTest::addColumn<QString>("caption");

    QTest::newRow("the contact's name before the own") << "Alice Example"
                                                       << "Alice"
                                                       << "Alice";
    QTest::newRow("own name without a contact's") << "Alice Example"
                                                  << ""
                                                  << "Alice Example";
    // A contact's name equal to the address counts as no name, so the own name is shown.
    QTest::newRow("own name, the contact's is the address") << "Alice Example"
                                                            << "alice@example.test"
                                                            << "Alice Example";
    QTest::newRow("contact's name without an own one") << ""
                                                       << "Alice"
                                                       << "Alice";
    QTest::newRow("neither") << ""
                             << ""
                             << "alice@example.test";
    QTest::newRow("own name that is the address") << "ALICE@example.test"
                                                  << "Alice"
                                                  << "Alice";
    QTest::newRow("blank own name") << "  "
                                    << "Alice"
                                    << "Alice";
    // The word "none" as a contact's name is treated as missing, and with no own name either the
    // address remains.
    QTest::newRow("contact named none") << ""
                                        << "none"
                                        << "alice@example.test";
    // Blanks at both ends are cut and each run inside becomes one blank.
    QTest::newRow("doubled spaces made single") << " Alice   Example "
                                                << ""
                                                << "Alice Example";
}

void TestContactRecords::aPersonsCaptionTakesTheContactsNameThenTheOwnThenTheAddress()
{
    QFETCH(QString, ownName);
    QFETCH(QString, contactName);
    QFETCH(QString, caption);

    QCOMPARE(Peer::caption(ownName, contactName, QStringLiteral("alice@example.test")), caption);
}

void TestContactRecords::createFromSplitsTypedAddresses_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("displayName");

    QTest::newRow("bare address") << "ann@example.test"
                                  << "ann@example.test"
                                  << "ann@example.test";
    QTest::newRow("name and address") << "Ann Lee <ann@example.test>"
                                      << "ann@example.test"
                                      << "Ann Lee";
    // The quotes around the name are removed, and the comma inside them does not split the text.
    QTest::newRow("quoted name with comma") << "\"Lee, Ann\" <ann@example.test>"
                                            << "ann@example.test"
                                            << "Lee, Ann";
    // Text without an address is taken as both address and name, so getPeer() does not always
    // return something with an "@".
    QTest::newRow("bare name") << "Ann"
                               << "Ann"
                               << "Ann";
    // A record made from nothing is empty: no "@server" address is made up for it.
    QTest::newRow("empty text") << ""
                                << ""
                                << "";
}

void TestContactRecords::createFromSplitsTypedAddresses()
{
    QFETCH(QString, text);
    QFETCH(QString, address);
    QFETCH(QString, displayName);

    const QSharedPointer<Peer> peer = Peer::createFrom(text);
    // Empty text still gives a record with empty fields, not a null pointer; without this check a
    // null would crash the lines below.
    QVERIFY(peer);
    QCOMPARE(peer->getPeer(), address);
    QCOMPARE(peer->getDisplayName(), displayName);
}

// The number, the uid and the size start at -1, which cannot be confused with a real 0. The object
// state takes part in the comparison of stored records, so two records with equal contents differ
// once one of them is marked as synced.
void TestContactRecords::storedRecordsDifferingOnlyInStateAreNotEqual()
{
    UniquePeer a(QStringLiteral("ann@example.test"), QStringLiteral("Ann"));
    UniquePeer b(QStringLiteral("ann@example.test"), QStringLiteral("Ann"));
    QCOMPARE(a.iid(), -1);
    QCOMPARE(a.uid(), -1);
    QCOMPARE(a.size(), -1);
    QCOMPARE(a.objectState(), Kestrune::Environment::osNone);
    QVERIFY(a == b);
    b.setObjectState(Kestrune::Environment::osSynced);
    QVERIFY(a != b);
    // Copying into a Peer drops the stored part, and what is left, address and name, is equal
    // again.
    QVERIFY(Peer(a) == Peer(b));
}

// The type is stored as a number, 3 for Fax, so renumbering the enum would change the meaning of
// entries already stored.
void TestContactRecords::entriesReadAndWriteTheirStoredJson()
{
    const ExtendedPhone phone(ExtendedPhone::Fax, QStringLiteral("+1 555 0100"));
    QCOMPARE(phone.toQJsonObject(),
        (QJsonObject { { QStringLiteral("phone"), QStringLiteral("+1 555 0100") }, { QStringLiteral("type"), 3 } }));
    // Reading back what was written must give an equal entry, type included.
    QCOMPARE(ExtendedPhone(phone.toQJsonObject()), phone);

    const ExtendedEMail email(ExtendedEMail::Work, QStringLiteral("ann@work.test"));
    QCOMPARE(ExtendedEMail(email.toQJsonObject()), email);

    // Missing keys read as empty texts and Home; a value that is not an object reads the same.
    QCOMPARE(ExtendedPhone(QJsonObject()), ExtendedPhone(ExtendedPhone::Home, QString()));
    // QJsonValue(42) is not an object, so toObject() gives an empty one and the entry falls back
    // to its defaults.
    QCOMPARE(ExtendedEMail(QJsonValue(42).toObject()), ExtendedEMail(ExtendedEMail::Home, QString()));
}

// An empty address is written as an empty object without its type, so an empty Work entry reads
// back as Home. The card itself keeps empty entries; they go only when the card is copied.
void TestContactRecords::emptyEmailIsStoredAsEmptyObjectAndDroppedByCopy()
{
    const ExtendedEMail empty(ExtendedEMail::Work, QString());
    QCOMPARE(empty.toQJsonObject(), QJsonObject());
    QCOMPARE(ExtendedEMail(empty.toQJsonObject()), ExtendedEMail(ExtendedEMail::Home, QString()));

    ExtendedPeer card(QStringLiteral("ann@example.test"), QStringLiteral("Ann"));
    card.addEmail(empty);
    card.addEmail(ExtendedEMail(ExtendedEMail::Home, QStringLiteral("ann@home.test")));
    // Adding does not filter, so the empty entry counts here: two in the card, one in the copy
    // below.
    QCOMPARE(card.getEmailsList().size(), 2);

    const ExtendedPeer copy(card);
    QCOMPARE(copy.getEmailsList(), QVector<ExtendedEMail> { ExtendedEMail(ExtendedEMail::Home, "ann@home.test") });
}

// Reading and writing both use the key "County". Changing it on one side only would lose the
// country of every address already stored.
void TestContactRecords::countryIsStoredUnderTheCountyKey()
{
    ExtendedAddress address;
    address.setCountry(QStringLiteral("Iceland"));
    address.setCity(QStringLiteral("Reykjavík"));
    address.setType(ExtendedAddress::Work);
    const QJsonObject json = address.toQJsonObject();
    QCOMPARE(json.value(QStringLiteral("County")).toString(), QStringLiteral("Iceland"));
    QVERIFY(!json.contains(QStringLiteral("Country")));
    QCOMPARE(ExtendedAddress(json), address);

    // There is no fallback to the other spelling: a value under "Country" is ignored and the
    // country stays empty.
    const QJsonObject otherKey { { QStringLiteral("Country"), QStringLiteral("Iceland") } };
    QCOMPARE(ExtendedAddress(otherKey).getCountry(), QString());
}

// toQString() and fromQString() deal in fixed type names, while typeLocaleString() gives the word
// to show. An unknown name reads as Home, and an unknown number gives an empty text in both
// directions that start from a type.
void TestContactRecords::typeNamesAndTranslatedWords()
{
    QCOMPARE(ExtendedPhone::toQString(ExtendedPhone::Cell), QStringLiteral("Cell"));
    QCOMPARE(ExtendedPhone::fromQString(QStringLiteral("Fax")), ExtendedPhone::Fax);
    // Names match case-sensitively, so "fax" is unknown and becomes Home.
    QCOMPARE(ExtendedPhone::fromQString(QStringLiteral("fax")), ExtendedPhone::Home);
    QCOMPARE(ExtendedEMail::fromQString(QStringLiteral("Work")), ExtendedEMail::Work);
    // Cell is a phone type; addresses do not know it and fall back to Home.
    QCOMPARE(ExtendedAddress::fromQString(QStringLiteral("Cell")), ExtendedAddress::Home);
    QCOMPARE(ExtendedPhone::typeLocaleString(ExtendedPhone::Work), QStringLiteral("Work"));
    // A stored number can lie outside the enum, so the lookup must cope with 7 and not run past
    // its known names.
    QCOMPARE(ExtendedPhone::typeLocaleString(ExtendedPhone::Type(7)), QString());
    QCOMPARE(ExtendedPhone::toQString(ExtendedPhone::Type(7)), QString());
    // The e-mail types end sooner than the phone types: 2 is Cell for a phone but unknown for an
    // e-mail.
    QCOMPARE(ExtendedEMail::typeLocaleString(ExtendedEMail::Type(2)), QString());
    QCOMPARE(ExtendedEMail(ExtendedEMail::Home, "a@b.test").typeLocaleString(), QStringLiteral("Home"));
}

// Home and Work alone do not make an address non-empty, but a type outside these two does, even
// with no text in any field.
void TestContactRecords::addressWithUnknownTypeIsNeverEmpty()
{
    ExtendedAddress address;
    QVERIFY(address.isEmpty());
    address.setType(ExtendedAddress::Work);
    QVERIFY(address.isEmpty());
    address.setType(ExtendedAddress::Type(2));
    QVERIFY(!address.isEmpty());
    ExtendedAddress street;
    street.setStreet(QStringLiteral("Main St 1"));
    QVERIFY(!street.isEmpty());

    // A stored address whose "type" is a number of no known type keeps it.
    const ExtendedAddress stored(QJsonObject { { QStringLiteral("type"), 7 } });
    // A missing type reads as Home, but a present 7 is kept and written back unchanged, so loading
    // and saving a card does not alter it.
    QVERIFY(!stored.isEmpty());
    QCOMPARE(ExtendedAddress::typeLocaleString(stored.getType()), QString());
    QCOMPARE(stored.toQJsonObject().value(QStringLiteral("type")).toInt(), 7);
}

// Sends the three lists through their stored form into a second card. The phone list is also
// compared byte by byte, which fixes the format: four blanks of indent, keys in alphabetical order
// and a line break at the end.
void TestContactRecords::storedListsRoundTripInIndentedJson()
{
    ExtendedPeer card(QStringLiteral("ann@example.test"), QStringLiteral("Ann"));
    card.addPhone(ExtendedPhone(ExtendedPhone::Cell, QStringLiteral("+354 555 0101")));
    card.addEmail(ExtendedEMail(ExtendedEMail::Work, QStringLiteral("ann@work.test")));
    ExtendedAddress address;
    // The quotes in the street check that such characters survive the JSON text.
    address.setStreet(QStringLiteral("Laugavegur \"1\""));
    address.setCountry(QStringLiteral("Iceland"));
    card.addAddress(address);

    const QByteArray phones = card.serializePhoneNumbers().toByteArray();
    QCOMPARE(phones, QByteArray("[\n    {\n        \"phone\": \"+354 555 0101\",\n        \"type\": 2\n    }\n]\n"));

    // The second card starts with the same address and name, so the final equality rests on the
    // three lists alone.
    ExtendedPeer back(QStringLiteral("ann@example.test"), QStringLiteral("Ann"));
    back.deserializePhoneNumbers(card.serializePhoneNumbers());
    back.deserializeEmailAddresses(card.serializeEmailAddresses());
    back.deserializeAddresses(card.serializeAddresses());
    QCOMPARE(back.getPhoneList(), card.getPhoneList());
    QCOMPARE(back.getEmailsList(), card.getEmailsList());
    QCOMPARE(back.getAddressesList(), card.getAddressesList());
    // Reading a stored list must also rebuild the joined text and the variant list, since these
    // are kept beside the entries.
    QCOMPARE(back.getEmailListToString(), QStringLiteral("ann@work.test"));
    QCOMPARE(readProperty(back, "_addressVariant").toList().size(), 1);
    QVERIFY(back == card);
}

// Covers a null value, empty text, text that does not parse, and valid JSON whose top level is an
// object. All four must end as an empty list, without an error to the caller.
void TestContactRecords::unreadableStoredListsGiveEmptyLists_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::newRow("null column") << QVariant();
    QTest::newRow("empty text") << QVariant(QByteArray());
    QTest::newRow("not JSON") << QVariant(QByteArray("phone: 1"));
    QTest::newRow("an object, not an array") << QVariant(QByteArray("{\"phone\": \"1\"}"));
}

void TestContactRecords::unreadableStoredListsGiveEmptyLists()
{
    QFETCH(QVariant, stored);
    // The card gets entries first, so empty lists afterwards show that reading replaces the old
    // contents even when the stored value is unusable.
    ExtendedPeer card(QStringLiteral("ann@example.test"), QString());
    card.addPhone(ExtendedPhone(ExtendedPhone::Home, QStringLiteral("1")));
    card.addEmail(ExtendedEMail(ExtendedEMail::Home, QStringLiteral("ann@home.test")));
    card.deserializePhoneNumbers(stored);
    card.deserializeEmailAddresses(stored);
    QVERIFY(card.getPhoneList().isEmpty());
    QVERIFY(card.getEmailsList().isEmpty());
    // The joined texts must be emptied together with the lists, or the card would go on showing
    // numbers it no longer has.
    QCOMPARE(card.getPhoneListToString(), QString());
    QCOMPARE(readProperty(card, "_emailsListString").toString(), QString());
}

// Next to its entries a card keeps a joined text and a variant list for each kind, and every
// change of the list has to refresh both. The test follows them through adding, replacing and
// clearing.
void TestContactRecords::listChangesRefreshTheCachedForms()
{
    ExtendedPeer card(QStringLiteral("ann@example.test"), QString());
    // Before the first change the variant form is an invalid QVariant, not an empty list.
    QVERIFY(!readProperty(card, "_phoneVariant").isValid());

    card.addPhone(ExtendedPhone(ExtendedPhone::Work, QStringLiteral("100")));
    // An empty number keeps its place in the list and in the joined text, which gives the two
    // commas in "100, , 300".
    card.addPhone(ExtendedPhone(ExtendedPhone::Home, QString()));
    card.addPhone(ExtendedPhone(ExtendedPhone::Fax, QStringLiteral("300")));
    QCOMPARE(card.getPhoneListToString(), QStringLiteral("100, , 300"));
    QCOMPARE(readProperty(card, "_phonesListString").toString(), card.getPhoneListToString());
    // The variant list has one map per entry, empty ones included, so index 2 is the Fax entry
    // with type 3.
    const QVariantList phones = readProperty(card, "_phoneVariant").toList();
    QCOMPARE(phones.size(), 3);
    QCOMPARE(phones.at(2).toMap(),
        (QVariantMap { { QStringLiteral("_value"), QStringLiteral("300") }, { QStringLiteral("_type"), 3 } }));

    // setEmails() replaces the whole list in one call, and the joined text follows the new order.
    card.setEmails({ ExtendedEMail(ExtendedEMail::Home, "a@x.test"), ExtendedEMail(ExtendedEMail::Work, "b@x.test") });
    QCOMPARE(readProperty(card, "_emailsListString").toString(), QStringLiteral("a@x.test, b@x.test"));
    card.clearEmailList();
    QCOMPARE(readProperty(card, "_emailsListString").toString(), QString());
    QCOMPARE(readProperty(card, "_emailVariant").toList().size(), 0);

    // The variant form as QML edits it turns back into entries; empty ones are skipped.
    const QVector<ExtendedPhone> edited
        = ExtendedPeer::setExtendedPhonesFromVariant(readProperty(card, "_phoneVariant"));
    // Of the three entries the empty Home one in the middle is dropped; the others keep their
    // order and types.
    QCOMPARE(edited,
        (QVector<ExtendedPhone> {
            ExtendedPhone(ExtendedPhone::Work, "100"), ExtendedPhone(ExtendedPhone::Fax, "300") }));
    // The conversion is static and only returns entries, so the card still has all three.
    QCOMPARE(card.getPhoneList().size(), 3);
}

// Code that reaches these properties by name gets no compile error after a rename, only index -1,
// so the full list is spelled out. propertyCount() includes inherited properties, and those come
// before a class's own.
void TestContactRecords::propertiesAreReachableByNameInOrder()
{
    const QMetaObject& meta = ExtendedPeer::staticMetaObject;
    QStringList names;
    for (int i = 0; i < meta.propertyCount(); ++i) {
        names << QString::fromLatin1(meta.property(i).name());
    }
    QCOMPARE(names.join(QLatin1Char(' ')),
        QStringLiteral("_peer _displayName _iid _uid _size _state _firstName _middleName _lastName _suffix "
                       "_birthday _organization _unit _jobTitle _profession _webSite _postalLabel _note "
                       "_phoneVariant _emailVariant _addressVariant _phonesListString _emailsListString"));
    // The type name must carry its full namespace; a shortened one in the property declaration
    // would not match the registered enum.
    QCOMPARE(QMetaType::typeName(meta.property(meta.indexOfProperty("_state")).userType()),
        "Kestrune::Environment::ObjectState");

    AddressPeer contact(QStringLiteral("ann@example.test"), QStringLiteral("Ann"));
    contact.setFolderName(QStringLiteral("Contacts"));
    const QMetaObject& addressMeta = AddressPeer::staticMetaObject;
    // The derived class needs a meta-object of its own that links to ExtendedPeer's. Without
    // Q_GADGET it would silently use the base's, and "_folderName" would not be found.
    QCOMPARE(addressMeta.superClass(), &ExtendedPeer::staticMetaObject);
    QCOMPARE(addressMeta.property(addressMeta.indexOfProperty("_folderName")).readOnGadget(&contact).toString(),
        QStringLiteral("Contacts"));
    // An inherited property is found and read through the derived meta-object as well.
    QCOMPARE(addressMeta.property(addressMeta.indexOfProperty("_displayName")).readOnGadget(&contact).toString(),
        QStringLiteral("Ann"));
}

// Fills fields from each level of the card, then checks copy construction, assignment,
// self-assignment and the step up to AddressPeer. The entries are all non-empty at first, because
// a copy leaves empty ones out and would then not match its source.
void TestContactRecords::copyCarriesEveryFieldButEmptyEntries()
{
    ExtendedPeer card(QStringLiteral("ann@example.test"), QStringLiteral("Ann Lee"));
    card.setIID(4);
    card.setUID(12);
    card.setSize(900);
    card.setObjectState(Kestrune::Environment::osChanged);
    card.setFirstName(QStringLiteral("Ann"));
    card.setLastName(QStringLiteral("Lee"));
    card.setOrganization(QStringLiteral("Example"));
    card.setNote(QStringLiteral("met at \"the\" fair"));
    card.setAvatar(QByteArray("iVBORw0KGgo="));
    card.addPhone(ExtendedPhone(ExtendedPhone::Cell, QStringLiteral("555")));
    card.addEmail(ExtendedEMail(ExtendedEMail::Work, QStringLiteral("ann@work.test")));
    ExtendedAddress street;
    street.setStreet(QStringLiteral("Main St 1"));
    card.addAddress(street);

    const ExtendedPeer copy(card);
    QVERIFY(copy == card);
    ExtendedPeer assigned;
    assigned = card;
    QVERIFY(assigned == card);
    // Source and target are the same record here, so clearing the lists before copying them would
    // lose the entries.
    assigned = assigned;
    QVERIFY(assigned == card);

    const AddressPeer contact(card);
    // The cast selects the comparison of the ExtendedPeer part; the folder, which a plain card
    // does not have, starts empty.
    QVERIFY(static_cast<const ExtendedPeer&>(contact) == card);
    QCOMPARE(contact.folderName(), QString());

    // The empty phone and address come only after the equality checks: the card now has two of
    // each, the trimmed copy one.
    card.addPhone(ExtendedPhone(ExtendedPhone::Home, QString()));
    card.addAddress(ExtendedAddress());
    const ExtendedPeer trimmed(card);
    QCOMPARE(trimmed.getPhoneList().size(), 1);
    QCOMPARE(trimmed.getAddressesList().size(), 1);
    QCOMPARE(trimmed.getAvatar(), card.getAvatar());
    QCOMPARE(trimmed.note(), card.note());
}

void TestContactRecords::assignmentAndComparisonOfOnePairOnTwoThreadsDoNotDeadlock()
{
    // Given two records that two threads copy into each other and compare at the same time,
    // when each thread takes the pair's locks, then both finish (locks go lower address first).
    ExtendedPeer a(QStringLiteral("a@example.test"), QStringLiteral("A"));
    ExtendedPeer b(QStringLiteral("b@example.test"), QStringLiteral("B"));
    a.addEmail(ExtendedEMail(ExtendedEMail::Home, QStringLiteral("a@home.test")));
    b.addEmail(ExtendedEMail(ExtendedEMail::Home, QStringLiteral("b@home.test")));
    // This thread names the pair as a, b and the other as b, a. If each locked its own target
    // first, each could hold one lock and wait forever for the other. The many rounds make such an
    // overlap likely.
    std::thread first([&] {
        for (int i = 0; i < 3000; ++i) {
            a = b;
            (void)(a == b);
        }
    });
    std::thread second([&] {
        for (int i = 0; i < 3000; ++i) {
            b = a;
            (void)(b == a);
        }
    });
    // A deadlock would show as a join() that never returns, not as a failed comparison.
    first.join();
    second.join();
    // The first assignment makes both records equal and all later ones copy the same values back
    // and forth, so the result does not depend on which thread ends last.
    QVERIFY(a == b);
}

void TestContactRecords::rosterMemberKeepsGroupAndNamesPresence()
{
    RosterPeer member(QStringLiteral("cy@example.test"), QString(), QStringLiteral("Friends"));
    QCOMPARE(member.getSubStatus(), int(RosterPeer::NotReceived));
    // An empty group is ignored and "Friends" stays, unlike the display name of a Peer, which can
    // be emptied.
    member.setGroup(QString());
    QCOMPARE(member.getGroup(), QStringLiteral("Friends"));
    member.setGroup(QStringLiteral("Work"));
    QCOMPARE(member.getGroup(), QStringLiteral("Work"));

    // With no message set, the text is derived from the status: "Offline" at the start, "Away" for
    // 7, and "n/a" for 12, which has no name.
    QCOMPARE(member.getStatusMessage(), QStringLiteral("Offline"));
    member.setStatus(XIMSS::PeerStatus(7));
    QCOMPARE(member.getStatusMessage(), QStringLiteral("Away"));
    member.setStatus(XIMSS::PeerStatus(12));
    QCOMPARE(member.getStatusMessage(), QStringLiteral("n/a"));
    // A message set by hand takes the place of the status name, and an empty one afterwards does
    // not remove it.
    member.setStatusMessage(QStringLiteral("on the road"));
    member.setStatusMessage(QString());
    QCOMPARE(member.getStatusMessage(), QStringLiteral("on the road"));
}

// The group's own identifier does not count as an address, nor does a member with only a name. One
// member with an address is enough, and the member without one stays in the list.
void TestContactRecords::groupHasValidEmailsOnlyWithAnAddressedMember()
{
    AddressGroupPeer group(QStringLiteral("team-uid"), QStringLiteral("Team"));
    QVERIFY(!group.hasValidEmails());
    group.append(QSharedPointer<Peer>::create(QString(), QStringLiteral("Nobody")));
    QVERIFY(!group.hasValidEmails());
    group.append(QSharedPointer<Peer>::create(QStringLiteral("ann@example.test"), QString()));
    QVERIFY(group.hasValidEmails());
    QCOMPARE(group.members().size(), 2);
}

void TestContactRecords::directoryRecordKeepsItsRecordName()
{
    // The arguments are record name, address and display name. The empty display name is replaced
    // by the address, as in Peer.
    DirectoryPeer record(QStringLiteral("rec-7"), QStringLiteral("ann@example.test"), QString());
    QCOMPARE(record.recName(), QStringLiteral("rec-7"));
    QCOMPARE(record.getDisplayName(), QStringLiteral("ann@example.test"));
    record.setFolderName(QStringLiteral("Sales"));
    QCOMPARE(record.folderName(), QStringLiteral("Sales"));
}

// Runs with a QCoreApplication, so no display is needed. The .moc file is included below because
// the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestContactRecords)
#include "tst_contactrecords.moc"
