// Contacts databases of older versions brought to the current layout on real SQLite files:
// from every version that changed the schema, the stored rows survive where the update keeps
// them and every table, view and journal works afterwards.

#include "../../Database/DatabaseTestSupport.h"

#include "Contacts/ContactsDatabase.h"
#include "Contacts/Tables/AddressGroupPeerDbProvider.h"
#include "Contacts/Tables/AddressPeerDbProvider.h"
#include "Contacts/Tables/BookFolderDbProviders.h"
#include "Contacts/Tables/ContactOfflineChangesDbProviders.h"
#include "Contacts/Tables/ContactSearchTable.h"
#include "Contacts/Tables/DirectoryPeerDbProvider.h"
#include "Contacts/Tables/DistinctFullBookDbProvider.h"
#include "Contacts/Tables/DomainPeerDbProvider.h"
#include "Contacts/Tables/FullBookDbProvider.h"
#include "Contacts/Tables/ProfileDbProvider.h"
#include "Contacts/Tables/RosterPeerDbProvider.h"
#include "Utils/Version.h"

#include <QCoreApplication>
#include <QFile>
#include <QVersionNumber>
#include <QtTest>

using namespace DatabaseTest;

namespace {

// Runs the fixture one statement at a time, because the SQLite driver takes one statement per
// query. A statement has to end with a semicolon at the end of its line; a semicolon elsewhere in
// a line does not split it. The first failing statement is logged and ends the run with false.
bool runFixture(const QSqlDatabase& db, const QString& name)
{
    // The directory macro is joined to "/" by the compiler, so the build has to define it as a
    // quoted string literal.
    QFile file(QStringLiteral(MAERLUNE_TEST_DATA_DIR "/") + name);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QStringList statements = QString::fromUtf8(file.readAll()).split(QStringLiteral(";\n"), Qt::SkipEmptyParts);
    for (const QString& statement : statements) {
        if (statement.trimmed().isEmpty()) {
            continue;
        }
        QSqlQuery query(db);
        if (!query.exec(statement)) {
            qWarning() << statement << query.lastError().text();
            return false;
        }
    }
    return true;
}

bool exec(const QSqlDatabase& db, const QString& sql)
{
    QSqlQuery query(db);
    return query.exec(sql);
}

// False also comes back when the query itself fails, not just when the object is missing. The type
// separates a table from a view, which matters for the updates that replace views.
bool exists(const QSqlDatabase& db, const QString& type, const QString& name)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = ? AND name = ?"));
    query.addBindValue(type);
    query.addBindValue(name);
    return query.exec() && query.next() && query.value(0).toInt() == 1;
}

// Gives an empty list for a table that does not exist, so a check for a column fails rather than
// stopping with an error. The table name is pasted into the SQL, so it must be a plain name
// without quotes.
QStringList columns(const QSqlDatabase& db, const QString& table)
{
    QSqlQuery query(db);
    QStringList names;
    if (query.exec(QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(table))) {
        while (query.next()) {
            names << query.value(0).toString();
        }
    }
    return names;
}

// The newest row counts, because an update can add a row and leave the earlier ones. The result is
// empty if the table or its rows are missing.
QString storedVersion(const QSqlDatabase& db)
{
    QSqlQuery query(db);
    return query.exec(QStringLiteral("SELECT \"Version\" FROM \"Version\" ORDER BY rowid DESC LIMIT 1")) && query.next()
        ? query.value(0).toString()
        : QString();
}

bool updateTo(const QSqlDatabase& db, const QString& version)
{
    // The update takes the application version as its target, so setting an older one leaves the
    // database as a client of that version would have.
    QCoreApplication::setApplicationVersion(version);
    const bool ok = ContactsDatabase::update(db);
    // The version is put back before returning, after a failed update too. Otherwise the next
    // update in the test would still run as the old client.
    QCoreApplication::setApplicationVersion(QString());
    return ok;
}

// What a client of that version did at its start for tables an update had dropped: its books
// created them again in the layout of the time.
void recreateDroppedTables(const QSqlDatabase& db)
{
    // The table is made only where it is missing, so a database that still has it keeps its rows.
    // A failed QVERIFY in here leaves this helper and not the test function that called it, though
    // the test is still marked as failed.
    if (!exists(db, QStringLiteral("table"), QStringLiteral("DirectoryBook"))) {
        QVERIFY(exec(db,
            QStringLiteral("CREATE TABLE \"DirectoryBook\" (\"IID\" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, "
                           "\"RecName\" TEXT NOT NULL, \"Peer\" TEXT NOT NULL, \"DisplayName\" TEXT, \"Folder\" TEXT "
                           "NOT NULL)")));
        // One cached record, so that the test can tell whether the following updates keep the rows
        // of this table.
        QVERIFY(exec(db,
            QStringLiteral("INSERT INTO \"DirectoryBook\" (\"RecName\", \"Peer\", \"DisplayName\", \"Folder\") "
                           "VALUES ('rec-1', 'di@example.test', 'Di', 'Sales')")));
    }
    // The old layout has no UpdateDt column. The test later expects that column, so the update has
    // to add it to the existing table.
    if (!exists(db, QStringLiteral("table"), QStringLiteral("DomainFolder"))) {
        QVERIFY(exec(db,
            QStringLiteral("CREATE TABLE \"DomainFolder\" (\"BaseDN\" TEXT NOT NULL, \"Name\" TEXT PRIMARY KEY NOT "
                           "NULL, \"Cookie\" TEXT NOT NULL)")));
    }
}

// The completion's pairs for @p text, through the search table or by testing every row.
QStringList searchedPairs(const QSqlDatabase& db, const QString& text, bool indexed)
{
    QList<QVariant> values;
    // The text goes between the percent signs as it is, so a percent sign or underscore in it
    // would act as a wildcard.
    const QString pattern = QLatin1Char('%') + text + QLatin1Char('%');
    DistinctFullBookDbProvider distinct(db);
    QStringList pairs;
    for (const auto& row :
        distinct.execMultiSelect(DistinctFullBookDbProvider::searchQuery(pattern, 100, values, indexed), values)) {
        // Address and name are joined into one string, so that two result lists can be compared as
        // a whole, order included, and a failure prints readable pairs.
        pairs << row->getPeer() + QLatin1Char('|') + row->getDisplayName();
    }
    return pairs;
}

} // namespace

class TestContactsSchemaUpdates : public QObject
{
    Q_OBJECT

private:
    FreshDatabase m_fresh;

private Q_SLOTS:
    // Qt Test calls this after each test function and after each data row, so every stored version
    // starts with a new database.
    void cleanup() { m_fresh.close(); }

    void newDatabaseRunsNoScriptAndRecordsTheVersion();
    void olderDatabasesReachTheCurrentLayout_data();
    void olderDatabasesReachTheCurrentLayout();
    void databaseAtTheCurrentVersionIsLeftAlone();
    void accountTablesAreCreatedInOrder();
};

void TestContactsSchemaUpdates::newDatabaseRunsNoScriptAndRecordsTheVersion()
{
    QSqlDatabase& db = m_fresh.open();
    // On an empty file the update has no old layout to change and just records the current
    // version.
    QVERIFY(ContactsDatabase::update(db));
    QCOMPARE(storedVersion(db), Kestrune::applicationVersion());
    QVERIFY(ContactsDatabase::prepareAccountTables(db));
    QVERIFY(AddressPeerDbProvider(db).prepare());
    // The column belongs to the current layout of the table, which shows that the table was made
    // complete without an update script adding it.
    QVERIFY(columns(db, QStringLiteral("AddressBook")).contains(QStringLiteral("Note")));
}

void TestContactsSchemaUpdates::olderDatabasesReachTheCurrentLayout_data()
{
    QTest::addColumn<QString>("stored");
    // Each entry is a starting point: the test brings the 3.0.0 fixture up to that version first
    // and then on to the current one.
    for (const char* version : { "3.0.0", "3.1.2", "3.3.3", "3.4.1", "3.4.3", "3.5.11", "3.5.12", "3.8.1", "3.8.25",
             "4.3.9", "4.5.0", "4.5.10", "4.6.16", "4.7.8", "4.7.9" }) {
        QTest::addRow("stored at %s", version) << QString::fromLatin1(version);
    }
}

void TestContactsSchemaUpdates::olderDatabasesReachTheCurrentLayout()
{
    QFETCH(QString, stored);
    // QVersionNumber compares part by part as numbers, so 3.5.12 is above 3.5.2; compared as text
    // it would be below.
    const QVersionNumber storedVersionNumber = QVersionNumber::fromString(stored);

    // Given a database as a client of the stored version left it,
    QSqlDatabase& db = m_fresh.open();
    QVERIFY(runFixture(db, QStringLiteral("contacts-3.0.0.sql")));
    // The fixture is a 3.0.0 database already, so that row goes straight to the current client.
    if (stored != QLatin1String("3.0.0")) {
        QVERIFY(updateTo(db, stored));
        // Shows that the first step stopped at the version asked for. Had it gone further, the
        // second update would have less or nothing to do and the row would test little.
        QCOMPARE(storedVersion(db), stored);
    }
    recreateDroppedTables(db);
    // Directory records cached between the last drop of their table and the object state.
    const bool directoryKept
        = storedVersionNumber >= QVersionNumber(3, 5, 12) && storedVersionNumber < QVersionNumber(4, 5, 10);

    // when the current client updates it and prepares its tables,
    QVERIFY(ContactsDatabase::update(db));
    QCOMPARE(storedVersion(db), Kestrune::applicationVersion());
    QVERIFY(ContactsDatabase::prepareAccountTables(db));
    AddressPeerDbProvider address(db);
    AddressGroupPeerDbProvider groups(db);
    DomainPeerDbProvider domain(db);
    DirectoryPeerDbProvider directory(db);
    RosterPeerDbProvider roster(db);
    ProfileDbProvider profile(db);
    AddressPeerDbProviderOffline journal(db);
    AddressBookFolderDbProvider folders(db);
    DirectoryBookFolderDbProvider directoryFolders(db);
    QVERIFY(address.prepare() && groups.prepare() && domain.prepare() && directory.prepare() && roster.prepare());
    QVERIFY(profile.prepare() && journal.prepare() && folders.prepare() && directoryFolders.prepare());
    // The search table is made there and filled with the rows stored before it.
    QVERIFY(!exists(db, QStringLiteral("table"), QStringLiteral("ContactSearch")));
    QVERIFY(ContactSearchTable::prepare(db));
    QCOMPARE(searchedPairs(db, QStringLiteral("ann@home"), true), searchedPairs(db, QStringLiteral("ann@home"), false));
    // Two empty lists would also compare equal above, so this makes sure that the rows stored
    // earlier were really found.
    QVERIFY(!searchedPairs(db, QStringLiteral("ann@home"), true).isEmpty());

    // then the rows the updates keep are there,
    const auto ann = address.selectByUid(QStringLiteral("Contacts"), 3);
    // Stops the test here if the card was lost, before the pointer is used.
    QVERIFY(ann);
    QCOMPARE(ann->getEmailListToString(), QStringLiteral("ann@home.test"));
    const auto team = groups.selectByUid(QStringLiteral("Contacts"), 4);
    QVERIFY(team);
    QCOMPARE(team->count(), 1);
    // The own card was stored twice by the old clients; the newer row stays.
    const auto own = profile.select();
    // One row out of two must remain, and the title checked next tells which one it is.
    QCOMPARE(own.size(), 1);
    QCOMPARE(own.first()->getJobTitle(), QStringLiteral("newer title"));
    // The range includes 3.5.12 and leaves out 4.5.10. So 3.5.12, 3.8.1, 3.8.25, 4.3.9 and 4.5.0
    // keep the record, while 3.5.11 and 4.5.10 are not checked for it.
    if (directoryKept) {
        const auto records = directory.select();
        QCOMPARE(records.size(), 1);
        QCOMPARE(records.first()->objectState(), Kestrune::Environment::osSynced);
    }
    QCOMPARE(folders.select().size(), 1);

    // and every table, view and journal takes the current rows.
    ann->setNote(QStringLiteral("a note"));
    // Writing a note and reading it back uses a column that the 3.0.0 table did not have.
    QVERIFY(address.update(ann));
    QCOMPARE(address.selectByUid(QStringLiteral("Contacts"), 3)->note(), QStringLiteral("a note"));
    team->setNote(QStringLiteral("the team"));
    QVERIFY(groups.update(team));

    auto entry = QSharedPointer<DomainPeer>::create(QStringLiteral("bo@example.test"), QStringLiteral("Bo"));
    entry->setFolderName(QStringLiteral("example.test"));
    QVERIFY(domain.insertOrUpdate(entry));
    // The second object has the same address but another name, and must change the row of the
    // first instead of adding one. That gives one row at the end and a new name for the search to
    // follow.
    auto renamed = QSharedPointer<DomainPeer>::create(QStringLiteral("bo@example.test"), QStringLiteral("Bo Lee"));
    renamed->setFolderName(QStringLiteral("example.test"));
    QVERIFY(domain.insertOrUpdate(renamed));
    QCOMPARE(domain.selectByPeer(QStringLiteral("bo@example.test")).size(), 1);

    auto card = QSharedPointer<Profile>::create(QStringLiteral("me@example.test"), QStringLiteral("Me"));
    card->setJobTitle(QStringLiteral("current"));
    // Both ways of storing the own card run one after the other, and neither may bring back the
    // double row that old databases had.
    QVERIFY(profile.insertOrUpdate(card));
    QVERIFY(profile.replace(card));
    QCOMPARE(profile.select().size(), 1);

    auto member = QSharedPointer<RosterPeer>::create(
        QStringLiteral("cy@example.test"), QStringLiteral("Cy"), QStringLiteral("Friends"));
    member->setStatus(XIMSS::PeerStatus(8));
    QVERIFY(roster.insert(member));
    // The row is read by the IID that the member object carries after the insert, so this also
    // checks that the insert sets it.
    QCOMPARE(int(roster.select(QList<QVariant> { member->iid() })->getStatus()), 8);

    auto record = QSharedPointer<DirectoryPeer>::create(
        QStringLiteral("rec-2"), QStringLiteral("ed@example.test"), QStringLiteral("Ed"));
    record->setFolderName(QStringLiteral("Sales"));
    QVERIFY(directory.insert(record));

    auto change = QSharedPointer<OfflineChange>::create();
    change->setIid(ann->iid());
    change->setCommand(QStringLiteral("save"));
    QVERIFY(journal.insert(change));
    // Two changes are found: the one just written and one that was there before, so the update
    // kept the journal. The new change names just the IID, yet it is found by the folder of that
    // card.
    QCOMPARE(journal.selectByMailbox(QStringLiteral("Contacts")).size(), 2);
    QVERIFY(columns(db, QStringLiteral("AddressGroupPeer_OfflineChanges")).contains(QStringLiteral("ErrorInfo")));
    QVERIFY(columns(db, QStringLiteral("DomainFolder")).contains(QStringLiteral("UpdateDt")));
    QVERIFY(columns(db, QStringLiteral("DirectoryBookFolder")).contains(QStringLiteral("SyncId")));

    // The views are those of the current client: every book, by kind.
    QVERIFY(!exists(db, QStringLiteral("view"), QStringLiteral("v_DistinctDomainPeer")));
    FullBookDbProvider full(db);
    // The kind is part of the lookup, since the view joins several books and an address could be
    // in more than one of them.
    QCOMPARE(full.selectPeer(QStringLiteral("cy@example.test"), ContactPeerItem::Roster)->folderName(),
        QStringLiteral("Roster"));
    QVERIFY(full.selectPeer(QStringLiteral("ed@example.test"), ContactPeerItem::Directory));
    // A lower bound, because the number of rows depends on the starting version, for example on
    // whether the cached directory record was kept.
    QVERIFY(DistinctFullBookDbProvider(db).select().size() >= 5);

    // The search finds what the plain tests find, the rows written since included.
    for (const char* text : { "ann@home", "bo lee", "example.test", "ed@", "cy@ex", "Team" }) {
        // Both ways have to give the same pairs for contacts from different books. A difference
        // would mean that the search table no longer follows what is written to the books. The
        // texts differ in case from some stored names, as "bo lee" does from "Bo Lee".
        const QString searched = QString::fromLatin1(text);
        QCOMPARE(searchedPairs(db, searched, true), searchedPairs(db, searched, false));
    }
    // The contact was first stored as "Bo" and then renamed, so this pair shows that the search
    // table took over the new name.
    QCOMPARE(
        searchedPairs(db, QStringLiteral("bo lee"), true), QStringList { QStringLiteral("bo@example.test|Bo Lee") });
    QVERIFY(!searchedPairs(db, QStringLiteral("ed@"), true).isEmpty());
    // Preparing again keeps the table and its rows.
    QVERIFY(ContactSearchTable::prepare(db));
    QCOMPARE(
        searchedPairs(db, QStringLiteral("bo lee"), true), QStringList { QStringLiteral("bo@example.test|Bo Lee") });
}

void TestContactsSchemaUpdates::databaseAtTheCurrentVersionIsLeftAlone()
{
    QSqlDatabase& db = m_fresh.open();
    QVERIFY(runFixture(db, QStringLiteral("contacts-3.0.0.sql")));
    // The added row is now the newest one, so the database claims the current version while its
    // layout is still that of 3.0.0. The update has to go by the recorded version and not by the
    // tables it finds.
    QVERIFY(exec(
        db, QStringLiteral("INSERT INTO \"Version\" (\"Version\") VALUES ('%1')").arg(Kestrune::applicationVersion())));
    QVERIFY(ContactsDatabase::update(db));
    // Nothing ran: the old views and the old AddressBook are as they were.
    QVERIFY(exists(db, QStringLiteral("view"), QStringLiteral("v_DistinctDomainPeer")));
    // An update script would have added this column, so its absence shows that the old table was
    // not touched.
    QVERIFY(!columns(db, QStringLiteral("AddressBook")).contains(QStringLiteral("Note")));
}

void TestContactsSchemaUpdates::accountTablesAreCreatedInOrder()
{
    QSqlDatabase& db = m_fresh.open();
    // No update runs first: this call alone has to create the tables and views in an empty file.
    QVERIFY(ContactsDatabase::prepareAccountTables(db));
    for (const char* table : { "Profile", "RosterBook", "RosterPeer_OfflineChanges" }) {
        // The table name is given as the message, so a failure in the loop tells which table is
        // missing.
        QVERIFY2(exists(db, QStringLiteral("table"), QString::fromLatin1(table)), table);
    }
    QVERIFY(exists(db, QStringLiteral("view"), QStringLiteral("v_FullBook")));
    QVERIFY(exists(db, QStringLiteral("view"), QStringLiteral("v_DistinctFullBook")));
}

// These tests need no window or image, so a core application is enough; updateTo() sets the
// version on that application object.
QTEST_GUILESS_MAIN(TestContactsSchemaUpdates)
#include "tst_contactsschemaupdates.moc"
