// The rows of the contact lists: the columns an item takes from each kind of record, and the
// child rows that attaching a record builds.

#include "Types/Contacts/AddressGroupPeer.h"
#include "Types/Contacts/AddressPeer.h"
#include "Types/Contacts/ContactPeerItem.h"
#include "Types/Contacts/DirectoryPeer.h"
#include "Types/Contacts/DomainPeer.h"
#include "Types/Contacts/Profile.h"
#include "Types/Contacts/RosterPeer.h"

#include <QMetaEnum>
#include <QtTest>

namespace {

QString rowText(const ContactPeerItem& item)
{
    return QStringLiteral("%1|%2|%3|%4|%5")
        .arg(item.peerName(), item.displayName(), item.folderName())
        .arg(item.iid())
        .arg(QString::fromLatin1(QMetaEnum::fromType<ContactPeerItem::PeerType>().valueToKey(int(item.type()))));
}

// Writes each child row as kind:name:value:type, where type is 0 for Home and 1 for Work in the
// rows below. A child that is neither an e-mail nor a member shows as "?".
QString childrenText(const ContactPeerItem& item)
{
    QStringList rows;
    for (const QSharedPointer<ChildEntryPeerItem>& child : item.childEntries()) {
        rows << QStringLiteral("%1:%2:%3:%4")
                    .arg(child->isEmailAddressEntry() ? "email"
                            : child->isGroupEntry()   ? "member"
                                                      : "?")
                    .arg(child->displayName(), child->value())
                    .arg(child->emailType());
        // A wrong parent or a child not marked as one adds an extra entry, so it fails the
        // caller's text comparison without a check of its own.
        if (child->parent() != &item || !child->isChildEntry()) {
            rows << QStringLiteral("bad parent");
        }
    }
    return rows.join(QStringLiteral(", "));
}

// Sets the number and folder while the concrete class is still known, then returns the record as a
// Peer. The table column needs exactly that pointer type, and the item must find out the record's
// kind behind it.
template <typename Record>
QSharedPointer<Peer> stored(QSharedPointer<Record> record, int iid, const QString& folder)
{
    record->setIID(iid);
    record->setFolderName(folder);
    return record;
}

} // namespace

class TestContactPeerItem : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void itemTakesItsColumnsFromTheRecordKind_data();
    void itemTakesItsColumnsFromTheRecordKind();
    void attachingARecordBuildsChildRows_data();
    void attachingARecordBuildsChildRows();
    void groupMembersBecomeChildRowsInOrder();
    void cardDetailsAndTexts();
    void itemsCompareByNameAddressAndFolder();
};

void TestContactPeerItem::itemTakesItsColumnsFromTheRecordKind_data()
{
    QTest::addColumn<QSharedPointer<Peer>>("record");
    QTest::addColumn<QString>("row");

    QTest::newRow("address book") << stored(QSharedPointer<AddressPeer>::create("ann@example.test", "Ann"), 3,
        "Contacts") << "ann@example.test|Ann|Contacts|3|AddressBook";
    // A group has no address, so its identifier "g-1" fills the address column.
    QTest::newRow("group") << stored(QSharedPointer<AddressGroupPeer>::create("g-1", "Team"), 4, "Contacts")
                           << "g-1|Team|Contacts|4|AddressBookGroup";
    QTest::newRow("domain") << stored(QSharedPointer<DomainPeer>::create("bo@example.test", "Bo"), 5, "example.test")
                            << "bo@example.test|Bo|example.test|5|Domain";
    // The first argument is the record name, which shows up in no column; the address is the
    // second.
    QTest::newRow("directory") << stored(QSharedPointer<DirectoryPeer>::create("rec", "cy@example.test", "Cy"), 6,
        "Sales") << "cy@example.test|Cy|Sales|6|Directory";
    // The folder column reads "Roster" for a roster member, and the group "Friends" does not
    // appear in it.
    auto roster = QSharedPointer<RosterPeer>::create("di@example.test", "Di", "Friends");
    roster->setIID(7);
    QTest::newRow("roster") << QSharedPointer<Peer>(roster) << "di@example.test|Di|Roster|7|Roster";
    // The number 8 set on the own card does not reach the item, which keeps -1 and the type
    // Unknown, as for a plain peer.
    auto own = QSharedPointer<Profile>::create("me@example.test", "Me");
    own->setIID(8);
    QTest::newRow("own card is of no book") << QSharedPointer<Peer>(own) << "me@example.test|Me||-1|Unknown";
    QTest::newRow("plain peer") << QSharedPointer<Peer>::create("x@example.test", "X")
                                << "x@example.test|X||-1|Unknown";
    // A null record is allowed and gives empty texts, -1 and Unknown.
    QTest::newRow("no record") << QSharedPointer<Peer>() << "|||-1|Unknown";
}

void TestContactPeerItem::itemTakesItsColumnsFromTheRecordKind()
{
    QFETCH(QSharedPointer<Peer>, record);
    QFETCH(QString, row);

    const ContactPeerItem item(record);
    QCOMPARE(rowText(item), row);
    // Shared pointers compare by address, so the item must hold this very record and not a copy.
    QCOMPARE(item.peerObject(), record);
    // No record in the table has a listed e-mail or a member, so there is nothing to make child
    // rows from.
    QVERIFY(item.childEntries().isEmpty());
    QVERIFY(!item.isChildEntry());
}

// A lone e-mail equal to the contact's address would only repeat the row and gives no child. As
// soon as there are two, both are listed, the address included.
void TestContactPeerItem::attachingARecordBuildsChildRows_data()
{
    QTest::addColumn<QStringList>("emails");
    QTest::addColumn<QString>("children");

    QTest::newRow("only e-mail is the address") << QStringList { "ann@example.test" } << "";
    QTest::newRow("only e-mail differs") << QStringList { "ann@home.test" } << "email:Ann:ann@home.test:0";
    QTest::newRow("two e-mails, one the address") << QStringList { "ann@example.test", "ann@home.test" }
                                                  << "email:Ann:ann@example.test:0, email:Ann:ann@home.test:0";
    QTest::newRow("no e-mail") << QStringList {} << "";
}

void TestContactPeerItem::attachingARecordBuildsChildRows()
{
    QFETCH(QStringList, emails);
    QFETCH(QString, children);

    auto contact = QSharedPointer<AddressPeer>::create("ann@example.test", "Ann");
    for (const QString& email : emails) {
        contact->addEmail(ExtendedEMail(ExtendedEMail::Home, email));
    }
    // The item starts without a record, so the child rows can only come from setPeerObject().
    ContactPeerItem item;
    item.setPeerName(QStringLiteral("ann@example.test"));
    item.setDisplayName(QStringLiteral("Ann"));
    item.setPeerObject(contact);
    QCOMPARE(childrenText(item), children);
}

// Members keep the order in which they were appended. A comma in a name is not quoted here, and a
// member without a name shows its address.
void TestContactPeerItem::groupMembersBecomeChildRowsInOrder()
{
    auto group = QSharedPointer<AddressGroupPeer>::create("g-1", "Team");
    group->append(QSharedPointer<Peer>::create("ann@example.test", "Ann"));
    group->append(QSharedPointer<Peer>::create("bo@example.test", "Lee, Bo"));
    group->append(QSharedPointer<Peer>::create("cy@example.test", QString()));
    ContactPeerItem item(group);
    // The item already got this group in its constructor; attaching it again must not list the
    // members twice.
    item.setPeerObject(group);
    QCOMPARE(childrenText(item),
        QStringLiteral("member:Ann:ann@example.test:0, member:Lee, Bo:bo@example.test:0, "
                       "member:cy@example.test:cy@example.test:0"));

    // A card that belongs to no address book gets e-mail rows as well; its only e-mail differs
    // from its address, and the final 1 is the type Work.
    auto work = QSharedPointer<ExtendedPeer>::create("di@example.test", "Di");
    work->addEmail(ExtendedEMail(ExtendedEMail::Work, "di@work.test"));
    ContactPeerItem other(work);
    other.setPeerObject(work);
    QCOMPARE(childrenText(other), QStringLiteral("email:Di:di@work.test:1"));
}

void TestContactPeerItem::cardDetailsAndTexts()
{
    auto contact = QSharedPointer<AddressPeer>::create("ann@example.test", "Ann");
    contact->setOrganization(QStringLiteral("Example"));
    contact->addPhone(ExtendedPhone(ExtendedPhone::Cell, "555"));
    contact->addPhone(ExtendedPhone(ExtendedPhone::Work, "556"));
    const ContactPeerItem item(contact);
    QCOMPARE(item.organization(), QStringLiteral("Example"));
    // One of the two numbers is shown: 555, the first added and the Cell one.
    QCOMPARE(item.phone(), QStringLiteral("555"));
    QCOMPARE(item.toQString(), QStringLiteral("Ann <ann@example.test>"));

    // Without a record, organization and phone are empty, and without a display name the text is
    // the bare address with no angle brackets.
    ContactPeerItem bare;
    bare.setPeerName(QStringLiteral("bo@example.test"));
    QCOMPARE(bare.toQString(), QStringLiteral("bo@example.test"));
    QCOMPARE(bare.organization(), QString());
    QCOMPARE(bare.phone(), QString());
}

// The numbers 1 and 2 differ and the items are still equal, so the number plays no part in the
// comparison; a different folder alone makes them unequal.
void TestContactPeerItem::itemsCompareByNameAddressAndFolder()
{
    auto a = QSharedPointer<AddressPeer>::create("ann@example.test", "Ann");
    a->setFolderName(QStringLiteral("Contacts"));
    a->setIID(1);
    auto b = QSharedPointer<AddressPeer>::create("ann@example.test", "Ann");
    b->setFolderName(QStringLiteral("Contacts"));
    b->setIID(2);
    QVERIFY(ContactPeerItem(a) == ContactPeerItem(b));
    b->setFolderName(QStringLiteral("Other"));
    QVERIFY(ContactPeerItem(a) != ContactPeerItem(b));
}

QTEST_GUILESS_MAIN(TestContactPeerItem)
#include "tst_contactpeeritem.moc"
