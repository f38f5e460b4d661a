// The contact tables on real SQLite files: their layout, rows written and read back (cards,
// groups, roster presence, the own card), the statements of the book tables, and bound
// folder names.

#include "../../Database/DatabaseTestSupport.h"

#include "Contacts/Tables/AddressGroupPeerDbProvider.h"
#include "Contacts/Tables/AddressPeerDbProvider.h"
#include "Contacts/Tables/BookFolderDbProviders.h"
#include "Contacts/Tables/DirectoryPeerDbProvider.h"
#include "Contacts/Tables/DomainPeerDbProvider.h"
#include "Contacts/Tables/ProfileDbProvider.h"
#include "Contacts/Tables/RosterPeerDbProvider.h"

#include "Types/Contacts/ExtendedEMail.h"
#include "Types/Contacts/ExtendedPhone.h"

#include <QtTest>

#include <memory>

using namespace DatabaseTest;
using Kestrune::Environment::ObjectState;

namespace {

// SQLite keeps the text of the CREATE statement in sqlite_master, so comparing it checks column
// order, types, defaults and constraints in one go. A missing table and a failed query both give a
// null string, which is why other tests can use isEmpty() as a check that a table exists.
QString tableSql(const QSqlDatabase& db, const QString& table)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?"));
    query.addBindValue(table);
    return query.exec() && query.next() ? query.value(0).toString() : QString();
}

// A failed query gives an empty list, the same result as a table that has no indexes of its own.
QStringList indexSql(const QSqlDatabase& db, const QString& table)
{
    QSqlQuery query(db);
    // The index behind a UNIQUE constraint is made by SQLite itself and has NULL in its sql
    // column, so the filter leaves it out. Ordering by name makes the result independent of the
    // order in which the indexes were created.
    query.prepare(QStringLiteral(
        "SELECT sql FROM sqlite_master WHERE type = 'index' AND tbl_name = ? AND sql IS NOT NULL ORDER BY name"));
    query.addBindValue(table);
    QStringList list;
    if (query.exec()) {
        while (query.next()) {
            list << query.value(0).toString();
        }
    }
    return list;
}

QSharedPointer<AddressPeer> contact(const QString& address, const QString& folder, ObjectState state, int uid = -1)
{
    auto record = QSharedPointer<AddressPeer>::create(address, address.section(QLatin1Char('@'), 0, 0));
    record->setFolderName(folder);
    record->setObjectState(state);
    record->setUID(uid);
    return record;
}

QString states(const AddressPeerDbProvider& table)
{
    QStringList rows;
    for (const auto& row : table.select()) {
        rows << QStringLiteral("%1:%2:%3").arg(row->getPeer(), row->folderName()).arg(int(row->objectState()));
    }
    return rows.join(QLatin1Char(' '));
}

} // namespace

// QtTest finds the private slots by name through the meta-object and runs each as a test. A slot
// ending in _data is not a test but fills the table of the slot with the same name before the
// suffix, so the two have to be renamed together.
class TestContactTables : public QObject
{
    Q_OBJECT

private:
    // Shared by the tests, which open it themselves. Several of them expect the first key to be 1
    // or an exact row count, so nothing may be left over from the test before.
    FreshDatabase m_fresh;

private Q_SLOTS:
    // QtTest calls this after each test function and after each data row, also when a check has
    // failed and returned early. The providers are locals of the test functions, so they are gone
    // by the time the database is closed.
    void cleanup() { m_fresh.close(); }

    void newTablesGetTheirLayout_data();
    void newTablesGetTheirLayout();
    void cardRoundTripsThroughTheAddressBook();
    void rowsAreReadByColumnNameWhateverTheStoredOrder();
    void domainEntriesAreUniquePerFolderAndAddress();
    void lastIidOfTheDomainBook();
    void aDomainPageIsStoredAsEntryByEntryWritesStoreIt();
    void syncStartMovesOnlyConfirmedRowsOfTheFolder();
    void renamedFolderTakesEveryRowWithIt();
    void folderStatementsSelectByStateAndUid();
    void groupMembersRoundTrip();
    void unreadableMemberListsGiveNoMembers_data();
    void unreadableMemberListsGiveNoMembers();
    void rosterPresenceRoundTripsThroughSubStatus_data();
    void rosterPresenceRoundTripsThroughSubStatus();
    void ownCardKeepsOneRowPerAddress();
    void folderNamesAreBoundNeverPasted();
};

void TestContactTables::newTablesGetTheirLayout_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("indexes");

    // The columns the address, domain and roster books have in common, in stored order. Each of
    // the three rows below puts them in place of %1 and adds its own columns after them, so a
    // change here changes the expected layout of all three tables.
    const QString shared = QStringLiteral(
        "\"IID\" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, \"Peer\" TEXT, \"DisplayName\" TEXT, \"UID\" INTEGER, "
        "\"Avatar\" BLOB, \"FirstName\" TEXT, \"LastName\" TEXT, \"MiddleName\" TEXT, \"Suffix\" TEXT, "
        "\"Birthday\" TEXT, \"Organization\" TEXT, \"Unit\" TEXT, \"JobTitle\" TEXT, \"Profession\" TEXT, "
        "\"WebSite\" TEXT, \"PostalLabel\" TEXT, \"Email\" BLOB, \"Phone\" BLOB, \"Address\" BLOB, \"Note\" TEXT, "
        "\"ObjectState\" INTEGER NOT NULL DEFAULT 0");
    // The expected indexes are listed by index name, because indexSql() sorts that way:
    // "AddressBook_Folder" comes before "AddressBook_Folder_DisplayName". A new index has to be
    // put in at its sorted place, not at the end.
    QTest::newRow("AddressBook")
        << "AddressBook" << QStringLiteral("CREATE TABLE \"AddressBook\" (%1, \"Folder\" TEXT NOT NULL)").arg(shared)
        << QStringList { "CREATE INDEX \"AddressBook_DisplayName\" ON \"AddressBook\" (\"DisplayName\")",
               "CREATE INDEX \"AddressBook_Folder\" ON \"AddressBook\" (\"Folder\")",
               "CREATE INDEX \"AddressBook_Folder_DisplayName\" ON \"AddressBook\" (\"Folder\",\"DisplayName\")",
               "CREATE INDEX \"AddressBook_Folder_UID\" ON \"AddressBook\" (\"Folder\",\"UID\")",
               "CREATE INDEX \"AddressBook_Peer\" ON \"AddressBook\" (\"Peer\")" };
    // Unlike the address book, this table allows an address only once in a folder. The constraint
    // brings an automatic index with it, which indexSql() skips; the listed DomainBook_Folder_Peer
    // is a separate, named index on the same columns.
    QTest::newRow("DomainBook")
        << "DomainBook"
        << QStringLiteral("CREATE TABLE \"DomainBook\" (%1, \"Folder\" TEXT NOT NULL, UNIQUE (Folder,Peer))")
               .arg(shared)
        << QStringList { "CREATE INDEX \"DomainBook_DisplayName\" ON \"DomainBook\" (\"DisplayName\")",
               "CREATE INDEX \"DomainBook_Folder_DisplayName\" ON \"DomainBook\" (\"Folder\",\"DisplayName\")",
               "CREATE INDEX \"DomainBook_Folder_Peer\" ON \"DomainBook\" (\"Folder\",\"Peer\")",
               "CREATE INDEX \"DomainBook_ObjectState_Folder\" ON \"DomainBook\" (\"ObjectState\",\"Folder\")",
               "CREATE INDEX \"DomainBook_Peer\" ON \"DomainBook\" (\"Peer\")" };
    // The roster has no Folder column. Its RosterGroup may be NULL, while the Folder of the other
    // books may not.
    QTest::newRow("RosterBook") << "RosterBook"
                                << QStringLiteral("CREATE TABLE \"RosterBook\" (%1, \"RosterGroup\" TEXT, "
                                                  "\"SubStatus\" INTEGER NOT NULL DEFAULT 0)")
                                       .arg(shared)
                                << QStringList {
                                       "CREATE INDEX \"RosterBook_DisplayName\" ON \"RosterBook\" (\"DisplayName\")",
                                       "CREATE INDEX \"RosterBook_Peer\" ON \"RosterBook\" (\"Peer\")",
                                       "CREATE INDEX \"RosterBook_UID\" ON \"RosterBook\" (\"UID\")"
                                   };
    QTest::newRow("AddressBookGroup")
        << "AddressBookGroup"
        << QStringLiteral("CREATE TABLE \"AddressBookGroup\" (\"IID\" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, "
                          "\"Peer\" TEXT, \"DisplayName\" TEXT, \"Description\" TEXT, \"UID\" INTEGER, "
                          "\"Folder\" TEXT NOT NULL, \"PeerList\" BLOB, \"ObjectState\" INTEGER NOT NULL DEFAULT 0)")
        << QStringList { "CREATE INDEX \"AddressBookGroup_DisplayName\" ON \"AddressBookGroup\" (\"DisplayName\")",
               "CREATE INDEX \"AddressBookGroup_Folder_DisplayName\" ON \"AddressBookGroup\" "
               "(\"Folder\",\"DisplayName\")",
               "CREATE INDEX \"AddressBookGroup_Peer\" ON \"AddressBookGroup\" (\"Peer\")" };
    QTest::newRow("DirectoryBook")
        << "DirectoryBook"
        << QStringLiteral("CREATE TABLE \"DirectoryBook\" (\"IID\" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, "
                          "\"RecName\" TEXT NOT NULL, \"Peer\" TEXT NOT NULL, \"DisplayName\" TEXT, "
                          "\"Folder\" TEXT NOT NULL, \"ObjectState\" INTEGER NOT NULL DEFAULT 0)")
        << QStringList { "CREATE INDEX \"DirectoryBook_DisplayName\" ON \"DirectoryBook\" (\"DisplayName\")",
               "CREATE INDEX \"DirectoryBook_Folder\" ON \"DirectoryBook\" (\"Folder\")",
               "CREATE INDEX \"DirectoryBook_Folder_DisplayName\" ON \"DirectoryBook\" (\"Folder\",\"DisplayName\")",
               "CREATE INDEX \"DirectoryBook_Peer\" ON \"DirectoryBook\" (\"Peer\")" };
    // The own card has neither an IID nor an ObjectState column; the address identifies the row.
    // The index list is empty although Peer is UNIQUE, because the automatic index of that
    // constraint has no SQL text.
    QTest::newRow("Profile") << "Profile"
                             << QStringLiteral(
                                    "CREATE TABLE \"Profile\" (\"Peer\" TEXT, \"DisplayName\" TEXT, \"Avatar\" BLOB, "
                                    "\"FirstName\" TEXT, \"LastName\" TEXT, \"MiddleName\" TEXT, \"Suffix\" TEXT, "
                                    "\"Birthday\" TEXT, \"Organization\" TEXT, \"Unit\" TEXT, \"JobTitle\" TEXT, "
                                    "\"Profession\" TEXT, \"WebSite\" TEXT, \"PostalLabel\" TEXT, \"Email\" BLOB, "
                                    "\"Phone\" BLOB, \"Address\" BLOB, \"Note\" TEXT, UNIQUE (Peer))")
                             << QStringList {};
}

void TestContactTables::newTablesGetTheirLayout()
{
    QFETCH(QString, table);
    QFETCH(QString, sql);
    QFETCH(QStringList, indexes);

    QSqlDatabase& db = m_fresh.open();
    // The providers are handled through their base class because the test needs nothing but
    // prepare() from them.
    std::unique_ptr<DbProviderBase> provider;
    if (table == QLatin1String("AddressBook")) {
        provider = std::make_unique<AddressPeerDbProvider>(db);
    } else if (table == QLatin1String("DomainBook")) {
        provider = std::make_unique<DomainPeerDbProvider>(db);
    } else if (table == QLatin1String("RosterBook")) {
        provider = std::make_unique<RosterPeerDbProvider>(db);
    } else if (table == QLatin1String("AddressBookGroup")) {
        provider = std::make_unique<AddressGroupPeerDbProvider>(db);
    } else if (table == QLatin1String("DirectoryBook")) {
        provider = std::make_unique<DirectoryPeerDbProvider>(db);
    } else {
        // Every name not handled above ends up here, not only "Profile". A data row for a further
        // table needs its own branch, or the wrong provider is prepared and tableSql() finds no
        // table of the expected name.
        provider = std::make_unique<ProfileDbProvider>(db);
    }
    QVERIFY(provider->prepare());
    // The comparison is on the exact text, so a change in spacing or quoting of the generated
    // statement fails here even if the resulting table would work the same.
    QCOMPARE(tableSql(db, table), sql);
    QCOMPARE(indexSql(db, table), indexes);

    // Preparing again changes nothing.
    QVERIFY(provider->prepare());
    QCOMPARE(tableSql(db, table), sql);
    QCOMPARE(indexSql(db, table), indexes);
}

void TestContactTables::cardRoundTripsThroughTheAddressBook()
{
    AddressPeerDbProvider table(m_fresh.open());
    QVERIFY(table.prepare());

    auto card
        = contact(QStringLiteral("ann@example.test"), QStringLiteral("Contacts"), Kestrune::Environment::osSynced, 12);
    // The comma and the double quotes, like the non-ASCII middle name below, have to come back
    // unchanged, so a value that was split, escaped or re-encoded on its way through the table
    // would show.
    card->setDisplayName(QStringLiteral("Lee, Ann \"Annie\""));
    card->setFirstName(QStringLiteral("Ann"));
    card->setLastName(QStringLiteral("Lee"));
    card->setMiddleName(QStringLiteral("Þóra"));
    card->setSuffix(QStringLiteral("Jr"));
    card->setBirthday(QStringLiteral("1990-02-03"));
    card->setOrganization(QStringLiteral("Example"));
    card->setUnit(QStringLiteral("R&D"));
    card->setJobTitle(QStringLiteral("Lead"));
    card->setProfession(QStringLiteral("Engineer"));
    card->setWebSite(QStringLiteral("https://example.test"));
    card->setPostalLabel(QStringLiteral("Main St 1"));
    card->setNote(QStringLiteral("note"));
    card->setAvatar(QByteArray("iVBORw0KGgo="));
    // Email, phone and address are lists on the record, but each has a single BLOB column in the
    // table, so these three calls bring the packing and unpacking of the lists into the round
    // trip.
    card->addEmail(ExtendedEMail(ExtendedEMail::Work, QStringLiteral("ann@work.test")));
    card->addPhone(ExtendedPhone(ExtendedPhone::Cell, QStringLiteral("555")));
    ExtendedAddress street;
    street.setStreet(QStringLiteral("Main St 1"));
    street.setCountry(QStringLiteral("Iceland"));
    card->addAddress(street);

    QVERIFY(table.insert(card));
    // The insert writes the new key back into the record it was given. In an empty table with an
    // AUTOINCREMENT key the first one is 1.
    QCOMPARE(card->iid(), 1);
    // The key is passed as a list of values, and this overload gives a single record instead of a
    // vector. The pointer has to be checked before it is dereferenced in the next comparison.
    const auto back = table.select(QList<QVariant> { 1 });
    QVERIFY(back);
    // Both sides are dereferenced so that the cards are compared and not the shared pointers,
    // which differ because select() builds a new record.
    QVERIFY(*back == *card);
    QCOMPARE(back->folderName(), QStringLiteral("Contacts"));
    QCOMPARE(back->getEmailListToString(), QStringLiteral("ann@work.test"));
}

void TestContactTables::rowsAreReadByColumnNameWhateverTheStoredOrder()
{
    // Given an AddressBook made by an older schema, with its columns in another order and
    // one column this provider does not know,
    QSqlDatabase& db = m_fresh.open();
    QSqlQuery query(db);
    // The table has to exist before the provider is prepared. Here Folder is the first column and
    // IID the sixth, while the provider's own layout starts with IID, so reading by position would
    // take "Contacts" for the key.
    QVERIFY(query.exec(QStringLiteral(
        "CREATE TABLE \"AddressBook\" (\"Folder\" TEXT NOT NULL, \"Legacy\" TEXT, \"ObjectState\" INTEGER NOT NULL "
        "DEFAULT 0, \"Email\" BLOB, \"Peer\" TEXT, \"IID\" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, "
        "\"DisplayName\" TEXT, \"UID\" INTEGER, \"Avatar\" BLOB, \"FirstName\" TEXT, \"LastName\" TEXT, "
        "\"MiddleName\" TEXT, \"Suffix\" TEXT, \"Birthday\" TEXT, \"Organization\" TEXT, \"Unit\" TEXT, "
        "\"JobTitle\" TEXT, \"Profession\" TEXT, \"WebSite\" TEXT, \"PostalLabel\" TEXT, \"Phone\" BLOB, "
        "\"Address\" BLOB, \"Note\" TEXT)")));
    // Columns not named here, such as Avatar and Phone, stay NULL, so the read also has to cope
    // with a row that is only partly filled. The values bound below must follow the order of this
    // column list.
    QVERIFY(query.prepare(QStringLiteral("INSERT INTO \"AddressBook\" (\"Folder\", \"Legacy\", \"ObjectState\", "
                                         "\"Email\", \"Peer\", \"DisplayName\", \"UID\", \"Organization\") "
                                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?)")));
    query.addBindValue(QStringLiteral("Contacts"));
    query.addBindValue(QStringLiteral("old"));
    // The state is written as a bare number; 5 is osSynced, as the check on the read record shows.
    query.addBindValue(5);
    // The stored form of the email column: a JSON array with one object per address.
    query.addBindValue(QByteArray("[{\"email\": \"bo@home.test\", \"type\": 0}]"));
    query.addBindValue(QStringLiteral("bo@example.test"));
    query.addBindValue(QStringLiteral("Bo"));
    query.addBindValue(7);
    query.addBindValue(QStringLiteral("Example"));
    QVERIFY2(query.exec(), qPrintable(query.lastError().text()));

    // when the provider reads it, the record is the same as from a table of its own layout.
    AddressPeerDbProvider table(db);
    // Here prepare() meets a table that already has a row. It must leave both alone, since that
    // row is the one select() has to find.
    QVERIFY(table.prepare());
    const auto rows = table.select();
    QCOMPARE(rows.size(), 1);
    const auto& row = rows.first();
    QCOMPARE(row->getPeer(), QStringLiteral("bo@example.test"));
    QCOMPARE(row->getDisplayName(), QStringLiteral("Bo"));
    QCOMPARE(row->uid(), 7);
    QCOMPARE(row->objectState(), Kestrune::Environment::osSynced);
    QCOMPARE(row->folderName(), QStringLiteral("Contacts"));
    QCOMPARE(row->getOrganization(), QStringLiteral("Example"));
    QCOMPARE(row->getEmailListToString(), QStringLiteral("bo@home.test"));
    QCOMPARE(row->iid(), 1);
}

// Three writes leave two rows: the first adds Ann in example.test, the second has the same folder
// and address and changes that row, and the third has another folder and adds a row of its own.
void TestContactTables::domainEntriesAreUniquePerFolderAndAddress()
{
    DomainPeerDbProvider table(m_fresh.open());
    QVERIFY(table.prepare());
    auto first = QSharedPointer<DomainPeer>::create(QStringLiteral("ann@example.test"), QStringLiteral("Ann"));
    first->setFolderName(QStringLiteral("example.test"));
    QVERIFY(table.insertOrUpdate(first));

    // A separate record that has never been given a key, so the existing row can only be
    // recognised by its folder and address.
    auto again = QSharedPointer<DomainPeer>::create(QStringLiteral("ann@example.test"), QStringLiteral("Ann Lee"));
    again->setFolderName(QStringLiteral("example.test"));
    QVERIFY(table.insertOrUpdate(again));
    auto elsewhere = QSharedPointer<DomainPeer>::create(QStringLiteral("ann@example.test"), QStringLiteral("Ann"));
    elsewhere->setFolderName(QStringLiteral("sales.example.test"));
    QVERIFY(table.insertOrUpdate(elsewhere));

    QCOMPARE(table.selectCount(), qint64(2));
    const auto updated = table.selectByPeer(QStringLiteral("example.test"), QStringLiteral("ann@example.test"));
    QVERIFY(updated);
    QCOMPARE(updated->getDisplayName(), QStringLiteral("Ann Lee"));
    // With an address alone selectByPeer() gives a list over all folders; with a folder in front
    // it gives one record, or null if the address is not in that folder.
    QCOMPARE(table.selectByPeer(QStringLiteral("ann@example.test")).size(), 2);
    QVERIFY(!table.selectByPeer(QStringLiteral("other.test"), QStringLiteral("ann@example.test")));
}

// The page write of the domain listing runs on the SQLite handle itself; it must leave exactly
// the rows (values and their storage kinds: NULL, text, blob, integer) that the generic write
// leaves, read each row's key back, and update a row that is there already in place.
void TestContactTables::aDomainPageIsStoredAsEntryByEntryWritesStoreIt()
{
    DomainPeerDbProvider table(m_fresh.open());
    QVERIFY(table.prepare());
    // Makes a new pair of records on each call, so no key is carried over from an earlier write
    // and any key found in them later was read back from the database. The suffix changes the
    // display name, job title and avatar of the first record; the second stays the same and has a
    // null display name.
    const auto page = [](const QString& folder, const QString& suffix) {
        auto full
            = QSharedPointer<DomainPeer>::create(QStringLiteral("ann@example.test"), QStringLiteral("Ann") + suffix);
        full->setFirstName(QStringLiteral("Ann"));
        full->setLastName(QString()); // null: stored as NULL
        full->setOrganization(QStringLiteral("")); // empty: stored as ''
        full->setJobTitle(QStringLiteral("Specialist \u00e9\u4e2d") + suffix);
        full->addPhone(ExtendedPhone(ExtendedPhone::Work, QStringLiteral("+1 555 0100")));
        full->addPhone(ExtendedPhone(ExtendedPhone::Cell, QStringLiteral("+1 555 0199")));
        full->addEmail(ExtendedEMail(ExtendedEMail::Work, QStringLiteral("ann@work.test")));
        full->setAvatar(QByteArray("/9j/4AAQ") + suffix.toLatin1());
        auto bare = QSharedPointer<DomainPeer>::create(QStringLiteral("bo@example.test"), QString());
        DomainPeerDbProvider::Vector peers { full, bare };
        for (const auto& peer : peers) {
            peer->setFolderName(folder);
            peer->setObjectState(ObjectState::osSynced);
        }
        return peers;
    };
    // Gives the rows of a folder as text, followed by one line of storage kinds for each row. For
    // two entries, index 0 and 1 are the values of ann and bo, and 2 and 3 are their kinds. ORDER
    // BY Peer keeps these places fixed.
    const auto stored = [&](const QString& folder) {
        QSqlQuery query(m_fresh.db);
        QStringList rows;
        query.exec(QStringLiteral("SELECT * FROM DomainBook WHERE Folder = '%1' ORDER BY Peer").arg(folder));
        while (query.next()) {
            QStringList row;
            for (int i = 0; i < query.record().count(); ++i) {
                const QString name = query.record().fieldName(i);
                // The key and the folder differ between the two sets of rows by design; with them
                // left in, the comparison could never succeed.
                if (name != QLatin1String("IID") && name != QLatin1String("Folder"))
                    row << name + QLatin1Char('=') + query.value(i).toString();
            }
            rows << row.join(QLatin1Char(' '));
        }
        QSqlQuery kinds(m_fresh.db);
        // Turned into a string, NULL and '' look the same, and so do a text and a blob with equal
        // content. Asking SQLite for the type makes those differences visible.
        kinds.exec(QStringLiteral("SELECT typeof(LastName), typeof(Organization), typeof(Avatar), typeof(Phone), "
                                  "typeof(ObjectState), typeof(Note) FROM DomainBook WHERE Folder = '%1' ORDER BY Peer")
                       .arg(folder));
        while (kinds.next()) {
            QStringList row;
            // The bound is the number of typeof() columns in the query above and has to change
            // with it.
            for (int i = 0; i < 6; ++i)
                row << kinds.value(i).toString();
            rows << row.join(QLatin1Char(','));
        }
        return rows;
    };

    // The generic write sets the standard. The same two entries then go through the page write
    // into another folder, where the unique constraint doesn't make them clash with the first
    // pair.
    QVERIFY(table.insertOrUpdate(page(QStringLiteral("generic"), QString())));
    const auto written = page(QStringLiteral("page"), QString());
    QVERIFY(table.insertOrUpdatePage(written));
    QCOMPARE(stored(QStringLiteral("page")), stored(QStringLiteral("generic")));
    // Index 2 is the line of kinds for ann. The null last name is NULL, the empty organization is
    // text, the avatar and phone list are blobs, the state is an integer, and the note that was
    // never set is NULL.
    QCOMPARE(stored(QStringLiteral("page")).at(2), QStringLiteral("null,text,blob,blob,integer,null"));
    // The first part rules out keys that were never filled in; the second shows that each record
    // got the key of its own row, in page order.
    QVERIFY(written.at(0)->iid() > 0 && written.at(1)->iid() == written.at(0)->iid() + 1);

    // Written again: the same rows, changed in place, their keys read back unchanged.
    QVERIFY(table.insertOrUpdate(page(QStringLiteral("generic"), QStringLiteral(" II"))));
    const auto again = page(QStringLiteral("page"), QStringLiteral(" II"));
    QVERIFY(table.insertOrUpdatePage(again));
    QCOMPARE(stored(QStringLiteral("page")), stored(QStringLiteral("generic")));
    // The equality above would also hold if neither write had changed anything, so this checks
    // that the new values did arrive.
    QVERIFY(stored(QStringLiteral("page")).first().contains(QStringLiteral("DisplayName=Ann II")));
    // Had the rows been deleted and inserted again, AUTOINCREMENT would have given them new keys,
    // because it doesn't reuse old ones. Equal keys therefore mean an update in place.
    QCOMPARE(again.at(0)->iid(), written.at(0)->iid());
    QCOMPARE(again.at(1)->iid(), written.at(1)->iid());
    QCOMPARE(table.selectCount(), qint64(4));

    // A failing row undoes its whole page and is reported.
    QSqlQuery(m_fresh.db)
        .exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON DomainBook WHEN NEW.Peer = "
                             "'bo@example.test' BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    // The folder is new, so both entries are inserts. The trigger lets ann through and refuses bo,
    // and the count must still be 4, not 5. RAISE(ABORT) takes back only the statement that
    // failed, so if ann was written by an earlier statement, the page write itself has to undo it.
    QVERIFY(!table.insertOrUpdatePage(page(QStringLiteral("third"), QString())));
    // The message of the trigger has to survive the undo: lastError() must still tell why the row
    // was refused, not how the clean-up went.
    QVERIFY(table.lastError().text().contains(QStringLiteral("refused")));
    QCOMPARE(table.selectCount(), qint64(4));
}

void TestContactTables::lastIidOfTheDomainBook()
{
    DomainPeerDbProvider table(m_fresh.open());
    QVERIFY(table.prepare());
    // An empty book is no fault: its last IID comes without a critical in the database log.
    LogCapture log;
    // -1 stands for "no rows yet". The capture is set up before this call so that anything logged
    // by it is caught.
    QCOMPARE(table.lastIid(), -1);
    QCOMPARE(log.messages(), QStringList());
    auto entry = QSharedPointer<DomainPeer>::create(QStringLiteral("ann@example.test"));
    entry->setFolderName(QStringLiteral("example.test"));
    QVERIFY(table.insert(entry));
    QCOMPARE(table.lastIid(), entry->iid());
    // The avatar is changed by key alone, without writing the rest of the entry; the next line
    // reads it back under the same key.
    QVERIFY(table.updateAvatar(QByteArray("AAAA"), entry->iid()));
    QCOMPARE(table.select(QList<QVariant> { entry->iid() })->getAvatar(), QByteArray("AAAA"));
    // No object state was set on the entry, and called with osNone for its folder the removal
    // takes it out.
    QVERIFY(table.removeBy(QStringLiteral("example.test"), Kestrune::Environment::osNone));
    QCOMPARE(table.selectCount(), qint64(0));
}

// Four rows cover the cases: one new, one waiting for the server and one synced in the folder, and
// one synced in another folder.
void TestContactTables::syncStartMovesOnlyConfirmedRowsOfTheFolder()
{
    AddressPeerDbProvider table(m_fresh.open());
    QVERIFY(table.prepare());
    QVERIFY(table.insert(AddressPeerDbProvider::Vector {
        contact(QStringLiteral("a@x.test"), QStringLiteral("Contacts"), Kestrune::Environment::osNew),
        contact(QStringLiteral("b@x.test"), QStringLiteral("Contacts"), Kestrune::Environment::osWaitServer),
        contact(QStringLiteral("c@x.test"), QStringLiteral("Contacts"), Kestrune::Environment::osSynced),
        contact(QStringLiteral("d@x.test"), QStringLiteral("Other"), Kestrune::Environment::osSynced) }));
    // Only the second and third row may change. A new row keeps its state even though it is in the
    // folder, so it can still be told apart from those the sync start has marked.
    QVERIFY(table.updateObjectStateForSync(QStringLiteral("Contacts"), Kestrune::Environment::osNeedSyncServer));
    // State 1 is osNew, 5 is osSynced and 6 is osNeedSyncServer. So a stays at 1, b and c go to 6,
    // and d stays at 5 because of its folder.
    QCOMPARE(
        states(table), QStringLiteral("a@x.test:Contacts:1 b@x.test:Contacts:6 c@x.test:Contacts:6 d@x.test:Other:5"));

    // The group table has the same rule and is checked on the same open database, next to the
    // contacts written above.
    AddressGroupPeerDbProvider groups(m_fresh.db);
    QVERIFY(groups.prepare());
    auto loaded = QSharedPointer<AddressGroupPeer>::create(QStringLiteral("g"), QStringLiteral("G"));
    loaded->setFolderName(QStringLiteral("Contacts"));
    loaded->setObjectState(Kestrune::Environment::osSynced);
    auto created = QSharedPointer<AddressGroupPeer>::create(QStringLiteral("h"), QStringLiteral("H"));
    created->setFolderName(QStringLiteral("Contacts"));
    created->setObjectState(Kestrune::Environment::osNew);
    QVERIFY(groups.insert(AddressGroupPeerDbProvider::Vector { loaded, created }));
    QVERIFY(groups.updateObjectStateForSync(QStringLiteral("Contacts"), Kestrune::Environment::osNeedSyncServer));
    // The synced group has moved from 5 to 6 and the new one has stayed at 1, so each state finds
    // exactly one group.
    QCOMPARE(groups.selectObjectState(QStringLiteral("Contacts"), 6).size(), 1);
    QCOMPARE(groups.selectObjectState(QStringLiteral("Contacts"), 1).size(), 1);
}

void TestContactTables::renamedFolderTakesEveryRowWithIt()
{
    AddressPeerDbProvider table(m_fresh.open());
    QVERIFY(table.prepare());
    QVERIFY(table.insert(AddressPeerDbProvider::Vector {
        contact(QStringLiteral("a@x.test"), QStringLiteral("Old"), Kestrune::Environment::osNew),
        contact(QStringLiteral("b@x.test"), QStringLiteral("Old"), Kestrune::Environment::osError),
        contact(QStringLiteral("c@x.test"), QStringLiteral("Other"), Kestrune::Environment::osSynced) }));
    QVERIFY(table.updateMailbox(QStringLiteral("Old"), QStringLiteral("New")));
    // The rename changes the folder and nothing else: the states 1 (osNew) and 8 (osError) are
    // kept, and the row in Other is left as it was.
    QCOMPARE(states(table), QStringLiteral("a@x.test:New:1 b@x.test:New:8 c@x.test:Other:5"));
    // In contrast to updateObjectStateForSync(), this sets every row of the folder whatever its
    // state, so the new and the failed row both become 5.
    QVERIFY(table.updateObjectState(QStringLiteral("New"), Kestrune::Environment::osSynced));
    QCOMPARE(states(table), QStringLiteral("a@x.test:New:5 b@x.test:New:5 c@x.test:Other:5"));
}

// UID 3 is used in both folders and UID 4 only in Contacts, so a lookup that ignored the folder
// would give a wrong record or find one where there is none.
void TestContactTables::folderStatementsSelectByStateAndUid()
{
    AddressPeerDbProvider table(m_fresh.open());
    QVERIFY(table.prepare());
    QVERIFY(table.insert(AddressPeerDbProvider::Vector {
        contact(QStringLiteral("a@x.test"), QStringLiteral("Contacts"), Kestrune::Environment::osSynced, 3),
        contact(QStringLiteral("b@x.test"), QStringLiteral("Contacts"), Kestrune::Environment::osChanged, 4),
        contact(QStringLiteral("c@x.test"), QStringLiteral("Other"), Kestrune::Environment::osSynced, 3) }));
    const auto found = table.selectByUid(QStringLiteral("Other"), 3);
    QVERIFY(found);
    QCOMPARE(found->getPeer(), QStringLiteral("c@x.test"));
    // UID 4 exists, but in Contacts. Asking for it in Other has to give null.
    QVERIFY(!table.selectByUid(QStringLiteral("Other"), 4));
    const auto changed = table.selectObjectState(QStringLiteral("Contacts"), Kestrune::Environment::osChanged);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.first()->getPeer(), QStringLiteral("b@x.test"));
}

void TestContactTables::groupMembersRoundTrip()
{
    AddressGroupPeerDbProvider table(m_fresh.open());
    QVERIFY(table.prepare());
    auto group = QSharedPointer<AddressGroupPeer>::create(QStringLiteral("uid-1"), QStringLiteral("Team \"A\""));
    group->setFolderName(QStringLiteral("Contacts"));
    group->setNote(QStringLiteral("the team"));
    group->setUID(9);
    group->append(QSharedPointer<Peer>::create(QStringLiteral("ann@example.test"), QStringLiteral("Lee, Ann")));
    // A member without a name of its own. It comes back with its address as the display name, as
    // the last check of this test shows.
    group->append(QSharedPointer<Peer>::create(QStringLiteral("bo@example.test"), QString()));
    QVERIFY(table.insert(group));

    const auto back = table.selectByUid(QStringLiteral("Contacts"), 9);
    QVERIFY(back);
    QCOMPARE(back->note(), QStringLiteral("the team"));
    QCOMPARE(back->getDisplayName(), QStringLiteral("Team \"A\""));
    QCOMPARE(back->count(), 2);
    // The order of the members is part of what is stored, so they are checked by position. The
    // comma in the name must not split the member in two.
    QCOMPARE(back->at(0)->toQString(), QStringLiteral("Lee, Ann <ann@example.test>"));
    QCOMPARE(back->at(1)->getDisplayName(), QStringLiteral("bo@example.test"));
}

// Each row gives the raw bytes of the PeerList column and the members expected from them, written
// as "address/name" and separated by spaces. An empty string means a group without members.
void TestContactTables::unreadableMemberListsGiveNoMembers_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("members");

    QTest::newRow("empty array") << QByteArray("[]") << "";
    QTest::newRow("invalid JSON") << QByteArray("[{\"peer\": ") << "";
    QTest::newRow("an object") << QByteArray("{\"peer\": \"a@x.test\"}") << "";
    // A null QByteArray marks the row for which the test binds NULL; an empty array of members is
    // the separate case "[]" above.
    QTest::newRow("NULL column") << QByteArray() << "";
    // A missing name is no reason to drop the member. Its name is then empty, so nothing follows
    // the slash; here the address doesn't take its place.
    QTest::newRow("member without disName") << QByteArray("[{\"peer\": \"a@x.test\"}]") << "a@x.test/";
}

void TestContactTables::unreadableMemberListsGiveNoMembers()
{
    QFETCH(QByteArray, stored);
    QFETCH(QString, members);

    QSqlDatabase& db = m_fresh.open();
    AddressGroupPeerDbProvider table(db);
    QVERIFY(table.prepare());
    // The row is written with plain SQL, since the stored bytes have to be ones that the
    // provider's own insert would not produce from a group.
    QSqlQuery query(db);
    QVERIFY(query.prepare(
        QStringLiteral("INSERT INTO \"AddressBookGroup\" (\"Peer\", \"Folder\", \"PeerList\") VALUES (?, ?, ?)")));
    query.addBindValue(QStringLiteral("g"));
    query.addBindValue(QStringLiteral("Contacts"));
    // A default QVariant is bound as SQL NULL. The other data rows are bound as byte arrays, which
    // is how the BLOB column holds them.
    query.addBindValue(stored.isNull() ? QVariant() : QVariant(stored));
    QVERIFY(query.exec());

    const auto rows = table.select();
    // The group itself must still be returned when its member list can't be read; only the members
    // are lost.
    QCOMPARE(rows.size(), 1);
    QStringList list;
    // qAsConst keeps the range loop from detaching the group's container, which a loop over a
    // non-const Qt container may do.
    for (const QSharedPointer<Peer>& member : qAsConst(*rows.first())) {
        list << member->getPeer() + QLatin1Char('/') + member->getDisplayName();
    }
    QCOMPARE(list.join(QLatin1Char(' ')), members);
}

void TestContactTables::rosterPresenceRoundTripsThroughSubStatus_data()
{
    QTest::addColumn<int>("status");
    // Each status number gets a data row of its own, so a failure names the value that was lost
    // and the others still run.
    for (int status = 0; status <= 9; ++status) {
        QTest::addRow("presence %d", status) << status;
    }
}

void TestContactTables::rosterPresenceRoundTripsThroughSubStatus()
{
    QFETCH(int, status);
    RosterPeerDbProvider table(m_fresh.open());
    QVERIFY(table.prepare());
    auto member = QSharedPointer<RosterPeer>::create(
        QStringLiteral("cy@example.test"), QStringLiteral("Cy"), QStringLiteral("Friends"));
    member->setStatus(XIMSS::PeerStatus(status));
    // Set after the status on purpose to have both values in the record: if one overwrote the
    // other, in the record or in the column, the status compared below would differ.
    member->setSubStatus(RosterPeer::Both);
    QVERIFY(table.insert(member));
    const auto back = table.select(QList<QVariant> { member->iid() });
    QVERIFY(back);
    // Compared as integers, so that a failure prints the two numbers.
    QCOMPARE(int(back->getStatus()), status);
    QCOMPARE(back->getGroup(), QStringLiteral("Friends"));
    QCOMPARE(back->getDisplayName(), QStringLiteral("Cy"));
}

// Two records with the same address are written three times in all, by replace() and by
// insertOrUpdate(). The table has no key column, so the address alone decides that they are the
// same row.
void TestContactTables::ownCardKeepsOneRowPerAddress()
{
    ProfileDbProvider table(m_fresh.open());
    QVERIFY(table.prepare());
    auto card = QSharedPointer<Profile>::create(QStringLiteral("me@example.test"), QStringLiteral("Me"));
    card->setJobTitle(QStringLiteral("first"));
    QVERIFY(table.replace(card));
    auto again = QSharedPointer<Profile>::create(QStringLiteral("me@example.test"), QStringLiteral("Me"));
    again->setJobTitle(QStringLiteral("second"));
    again->addPhone(ExtendedPhone(ExtendedPhone::Work, QStringLiteral("555")));
    // The second card takes the place of the first, so the job title must be "second" and the
    // phone the first card didn't have must be there.
    QVERIFY(table.replace(again));
    QVERIFY(table.insertOrUpdate(again));
    const auto rows = table.select();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first()->getJobTitle(), QStringLiteral("second"));
    QCOMPARE(rows.first()->getPhoneListToString(), QStringLiteral("555"));
}

void TestContactTables::folderNamesAreBoundNeverPasted()
{
    QSqlDatabase& db = m_fresh.open();
    AddressPeerDbProvider table(db);
    QVERIFY(table.prepare());
    // The name holds a double quote, a semicolon, a comment mark and a single quote. Pasted into a
    // statement, it would end a quoted name or string early and change what the statement does; as
    // a bound value it is just text.
    const QString hostile = QStringLiteral("Contacts\"; DROP TABLE \"AddressBook\"; --'");
    QVERIFY(table.insert(contact(QStringLiteral("a@x.test"), hostile, Kestrune::Environment::osSynced, 1)));
    QVERIFY(table.updateObjectStateForSync(hostile, Kestrune::Environment::osNeedSyncServer));
    // The old folder name is in the WHERE part here, so the rename finds the row only if the name
    // was stored and is compared character for character.
    QVERIFY(table.updateMailbox(hostile, QStringLiteral("Safe")));
    // The 6 shows that the state update before the rename found the row too: it was inserted with
    // 5.
    QCOMPARE(states(table), QStringLiteral("a@x.test:Safe:6"));
    QVERIFY(!tableSql(db, QStringLiteral("AddressBook")).isEmpty());

    // The two folder tables are checked only for being created, side by side in the database that
    // already holds the address book.
    AddressBookFolderDbProvider folders(db);
    DirectoryBookFolderDbProvider directories(db);
    QVERIFY(folders.prepare());
    QVERIFY(directories.prepare());
    QVERIFY(!tableSql(db, QStringLiteral("AddressBookFolder")).isEmpty());
    QVERIFY(!tableSql(db, QStringLiteral("DirectoryBookFolder")).isEmpty());
}

// Runs the tests with a QCoreApplication, so no display is needed. The class is declared in a
// source file, which is why the moc output has to be included after it.
QTEST_GUILESS_MAIN(TestContactTables)
#include "tst_contacttables.moc"
