// The record factories on a real SQLite file: the full record behind each kind of list item
// of the full-book view, and the cases that give no record.

#include "../../Database/DatabaseTestSupport.h"

#include "Contacts/ContactsDatabase.h"
#include "Contacts/Tables/AddressGroupPeerDbProvider.h"
#include "Contacts/Tables/AddressPeerDbProvider.h"
#include "Contacts/Tables/ContactPeerFabric.h"
#include "Contacts/Tables/DirectoryPeerDbProvider.h"
#include "Contacts/Tables/DomainPeerDbProvider.h"
#include "Contacts/Tables/FullBookDbProvider.h"
#include "Contacts/Tables/RosterPeerDbProvider.h"
#include "Types/Contacts/Profile.h"

#include <QtTest>

using namespace DatabaseTest;

class TestContactPeerFabric : public QObject
{
    Q_OBJECT

private:
    FreshDatabase m_fresh;

    // Fills a new database with one record of each kind and returns the connection, which stays
    // usable until cleanup() closes it. QVERIFY cannot be used in a function that returns a value,
    // so after a failed preparation the caller gets an unfilled database and its own checks fail.
    QSqlDatabase& booksWithOneOfEachKind()
    {
        QSqlDatabase& db = m_fresh.open();
        AddressPeerDbProvider address(db);
        AddressGroupPeerDbProvider groups(db);
        DomainPeerDbProvider domain(db);
        DirectoryPeerDbProvider directory(db);
        if (!(ContactsDatabase::prepareAccountTables(db) && address.prepare() && groups.prepare() && domain.prepare()
                && directory.prepare())) {
            return db;
        }
        auto card = QSharedPointer<AddressPeer>::create(QStringLiteral("ann@example.test"), QStringLiteral("Ann"));
        card->setFolderName(QStringLiteral("Contacts"));
        card->addEmail(ExtendedEMail(ExtendedEMail::Home, QStringLiteral("ann@example.test")));
        // The second address makes the order and number of child entries visible in the
        // comparison; one alone would equal the peer string.
        card->addEmail(ExtendedEMail(ExtendedEMail::Work, QStringLiteral("ann@work.test")));
        address.insert(card);
        auto group = QSharedPointer<AddressGroupPeer>::create(QStringLiteral("g-1"), QStringLiteral("Team"));
        group->setFolderName(QStringLiteral("Contacts"));
        group->append(QSharedPointer<Peer>::create(QStringLiteral("ann@example.test"), QStringLiteral("Ann")));
        groups.insert(group);
        auto entry = QSharedPointer<DomainPeer>::create(QStringLiteral("bo@example.test"), QStringLiteral("Bo"));
        entry->setFolderName(QStringLiteral("example.test"));
        domain.insert(entry);
        auto record = QSharedPointer<DirectoryPeer>::create(
            QStringLiteral("rec"), QStringLiteral("cy@example.test"), QStringLiteral("Cy"));
        record->setFolderName(QStringLiteral("Sales"));
        directory.insert(record);
        RosterPeerDbProvider(db).insert(QSharedPointer<RosterPeer>::create(
            QStringLiteral("di@example.test"), QStringLiteral("Di"), QStringLiteral("Friends")));
        return db;
    }

private Q_SLOTS:
    void cleanup() { m_fresh.close(); }

    void everyKindLoadsItsRecord_data();
    void everyKindLoadsItsRecord();
    void itemsWithoutARecordGiveNull();
    void failedReadIsLoggedAndGivesNull();
};

void TestContactPeerFabric::everyKindLoadsItsRecord_data()
{
    QTest::addColumn<QString>("peer");
    // The kind travels as a plain int and is turned back into the enum where it is used, so the
    // enum needs no registration as a meta type.
    QTest::addColumn<int>("type");
    // The expected child values in order, joined by spaces. Kinds without child entries have an
    // empty text.
    QTest::addColumn<QString>("children");

    QTest::newRow("address book") << "ann@example.test" << int(ContactPeerItem::PeerType::AddressBook)
                                  << "ann@example.test ann@work.test";
    // A group is looked up by its identifier "g-1", not by its name "Team", and its child entries
    // are the addresses of its members.
    QTest::newRow("group") << "g-1" << int(ContactPeerItem::PeerType::AddressBookGroup) << "ann@example.test";
    QTest::newRow("domain") << "bo@example.test" << int(ContactPeerItem::PeerType::Domain) << "";
    QTest::newRow("directory") << "cy@example.test" << int(ContactPeerItem::PeerType::Directory) << "";
    QTest::newRow("roster") << "di@example.test" << int(ContactPeerItem::PeerType::Roster) << "";
}

void TestContactPeerFabric::everyKindLoadsItsRecord()
{
    QFETCH(QString, peer);
    QFETCH(int, type);
    QFETCH(QString, children);

    QSqlDatabase& db = booksWithOneOfEachKind();
    const FullBookDbProvider view(db);
    // The list item comes from the view over all books and carries the kind and the IID; the
    // factory then uses it to read the full record.
    const auto item = view.selectPeer(peer, ContactPeerItem::PeerType(type));
    QVERIFY(item);
    const QSharedPointer<Peer> record = ContactPeerFabric::createPeer(item, db);
    QVERIFY(record);
    QCOMPARE(record->getPeer(), peer);

    // The record is of the item's kind: an item built from it has the same columns.
    const ContactPeerItem again(record);
    // Building an item from the record goes the opposite way. If the factory had read another
    // table, the kind would differ even where the IID happens to be the same.
    QCOMPARE(int(again.type()), type);
    QCOMPARE(again.iid(), item->iid());
    QCOMPARE(again.folderName(), item->folderName());

    // The child entries come from the full record, so it has to be attached to the item before
    // they are read.
    item->setPeerObject(record);
    QStringList values;
    for (const auto& child : item->childEntries()) {
        values << child->value();
    }
    QCOMPARE(values.join(QLatin1Char(' ')), children);
}

void TestContactPeerFabric::itemsWithoutARecordGiveNull()
{
    QSqlDatabase& db = booksWithOneOfEachKind();
    // Capturing starts after the database has been filled, so only messages from the calls below
    // are counted.
    LogCapture log;

    // A profile is the user's own entry and none of the book kinds, so the item built from it gets
    // the type Unknown and there is no table to read.
    auto own = QSharedPointer<ContactPeerItem>::create(
        QSharedPointer<Profile>::create(QStringLiteral("me@example.test"), QStringLiteral("Me")));
    QCOMPARE(int(own->type()), int(ContactPeerItem::PeerType::Unknown));
    QVERIFY(!ContactPeerFabric::createPeer(own, db));

    // An item of another kind: no record, and the database is not asked.
    auto roster = QSharedPointer<ContactPeerItem>::create();
    roster->setType(ContactPeerItem::Roster);
    roster->setIid(1);
    // The factory for address book contacts gets a roster item and an invalid connection. It has
    // to turn the item down by its kind, before the connection matters.
    QVERIFY(!AddressBookPeerFabric(QSqlDatabase()).create(roster));

    // A row that is gone.
    auto gone = QSharedPointer<ContactPeerItem>::create();
    gone->setType(ContactPeerItem::AddressBook);
    // The book holds a single contact, so no row has this number.
    gone->setIid(999);
    QVERIFY(!ContactPeerFabric::createPeer(gone, db));
    QVERIFY(!ContactPeerFabric::createPeer(QSharedPointer<ContactPeerItem>(), db));
    // All of these cases are ordinary answers and must stay silent, unlike the failed read in the
    // next test.
    QCOMPARE(log.messages(), QStringList());
}

void TestContactPeerFabric::failedReadIsLoggedAndGivesNull()
{
    // No table is created here, so the item looks valid but the statement that reads its record
    // cannot succeed.
    QSqlDatabase& db = m_fresh.open();
    auto item = QSharedPointer<ContactPeerItem>::create();
    item->setType(ContactPeerItem::Domain);
    item->setIid(1);
    LogCapture log;
    QVERIFY(!ContactPeerFabric::createPeer(item, db));
    // The null result alone would look the same as a row that is gone; the logged message is what
    // tells the two cases apart.
    QVERIFY(!log.messages().isEmpty());
}

QTEST_GUILESS_MAIN(TestContactPeerFabric)
#include "tst_contactpeerfabric.moc"
