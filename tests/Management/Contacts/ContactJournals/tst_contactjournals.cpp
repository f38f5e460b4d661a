// The journals of offline contact changes on a real SQLite file: their tables, the changes
// of one folder picked for replay through the book rows, and the removal of a row's changes.

#include "../../Database/DatabaseTestSupport.h"

#include "Contacts/Tables/AddressGroupPeerDbProvider.h"
#include "Contacts/Tables/AddressPeerDbProvider.h"
#include "Contacts/Tables/ContactOfflineChangesDbProviders.h"
#include "Contacts/Tables/DirectoryPeerDbProvider.h"

#include <QtTest>

using namespace DatabaseTest;

namespace {

// Param gets an empty JSON object because the column is NOT NULL. The journal's own ID is left to
// the database.
QSharedPointer<OfflineChange> change(int iid, const QString& command)
{
    auto row = QSharedPointer<OfflineChange>::create();
    row->setIid(iid);
    row->setCommand(command);
    row->setParam(QStringLiteral("{}"));
    return row;
}

// Gives each change as "iid:command" and sorts the texts, so a comparison does not depend on the
// order of the query's rows. For example, 2:save, 1:save and 1:remove become "1:remove 1:save
// 2:save".
QString commands(const QVector<QSharedPointer<OfflineChange>>& rows)
{
    QStringList list;
    for (const auto& row : rows) {
        list << QStringLiteral("%1:%2").arg(row->iid()).arg(row->command());
    }
    list.sort();
    return list.join(QLatin1Char(' '));
}

QSharedPointer<AddressPeer> contact(const QString& address, const QString& folder)
{
    auto record = QSharedPointer<AddressPeer>::create(address, QString());
    record->setFolderName(folder);
    return record;
}

// Reads the CREATE statement that SQLite keeps for a table. A failed query and a missing table
// both give an empty string, which then shows up as a mismatch in the caller.
QString tableSql(const QSqlDatabase& db, const QString& table)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?"));
    query.addBindValue(table);
    return query.exec() && query.next() ? query.value(0).toString() : QString();
}

} // namespace

class TestContactJournals : public QObject
{
    Q_OBJECT

private:
    FreshDatabase m_fresh;

private Q_SLOTS:
    // QtTest calls this after every test function and every data row, even a failed one. Each test
    // then opens its own database, and the numbering of rows starts again.
    void cleanup() { m_fresh.close(); }

    void eachKindHasAJournalOfItsOwn_data();
    void eachKindHasAJournalOfItsOwn();
    void folderReplayFollowsTheBookRow();
    void deletingARowsChangesTakesAllOfThem();
    void groupsAndContactsDoNotShareChanges();
    void directoryChangesFollowTheirFolder();
};

void TestContactJournals::eachKindHasAJournalOfItsOwn_data()
{
    QTest::addColumn<QString>("table");
    QTest::newRow("contacts") << "AddressPeer_OfflineChanges";
    QTest::newRow("groups") << "AddressGroupPeer_OfflineChanges";
    QTest::newRow("directory") << "DirectoryBook_OfflineChanges";
    QTest::newRow("roster") << "RosterPeer_OfflineChanges";
}

void TestContactJournals::eachKindHasAJournalOfItsOwn()
{
    QFETCH(QString, table);
    QSqlDatabase& db = m_fresh.open();
    // All four journals are created for every data row, though only one is compared, so each table
    // is checked with the others beside it in the same file.
    QVERIFY(AddressPeerDbProviderOffline(db).prepare());
    QVERIFY(AddressGroupPeerDbProviderOffline(db).prepare());
    QVERIFY(DirectoryPeerDbProviderOffline(db).prepare());
    QVERIFY(RosterPeerDbProviderOffline(db).prepare());
    // The text is compared as a whole, so a change in column order, type, constraint or even
    // quoting fails here.
    QCOMPARE(tableSql(db, table),
        QStringLiteral("CREATE TABLE \"%1\" (\"ID\" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, \"IID\" INTEGER NOT "
                       "NULL, \"Command\" TEXT NOT NULL, \"Param\" TEXT NOT NULL, \"ErrorInfo\" BLOB)")
            .arg(table));
}

void TestContactJournals::folderReplayFollowsTheBookRow()
{
    QSqlDatabase& db = m_fresh.open();
    AddressPeerDbProvider book(db);
    AddressPeerDbProviderOffline journal(db);
    QVERIFY(book.prepare());
    QVERIFY(journal.prepare());
    const auto ann = contact(QStringLiteral("ann@example.test"), QStringLiteral("Contacts"));
    const auto bo = contact(QStringLiteral("bo@example.test"), QStringLiteral("Contacts"));
    // The contacts are stored before any change is made, because the changes below need the IIDs
    // that the insert writes back into the records.
    QVERIFY(book.insert(AddressPeerDbProvider::Vector { ann, bo }));
    // No contact has IID 99 in a book of two rows, so that change stands for one whose contact no
    // longer exists.
    QVERIFY(journal.insert(QVector<QSharedPointer<OfflineChange>> { change(ann->iid(), QStringLiteral("save")),
        change(ann->iid(), QStringLiteral("remove")), change(bo->iid(), QStringLiteral("save")),
        change(99, QStringLiteral("save")) }));

    // Both changes of one contact are picked; the change of a row that is gone is not.
    QCOMPARE(commands(journal.selectByMailbox(QStringLiteral("Contacts"))),
        QStringLiteral("%1:remove %1:save %2:save").arg(ann->iid()).arg(bo->iid()));

    // A contact moved to another folder takes its changes along.
    bo->setFolderName(QStringLiteral("Work"));
    // Only the book row is written; the journal is not touched. That the change is now found under
    // "Work" shows that the folder is looked up through the contact.
    QVERIFY(book.update(bo));
    QCOMPARE(commands(journal.selectByMailbox(QStringLiteral("Work"))), QStringLiteral("%1:save").arg(bo->iid()));
    // The two left are Ann's save and remove.
    QCOMPARE(journal.selectByMailbox(QStringLiteral("Contacts")).size(), 2);
    // The folder name must be treated as a plain value. If it were pasted into the statement, the
    // quote would end the text and the condition after OR would hold for every row.
    QCOMPARE(journal.selectByMailbox(QStringLiteral("Contacts' OR '1'='1")).size(), 0);
}

void TestContactJournals::deletingARowsChangesTakesAllOfThem()
{
    QSqlDatabase& db = m_fresh.open();
    AddressPeerDbProviderOffline journal(db);
    QVERIFY(journal.prepare());
    QVERIFY(journal.insert(QVector<QSharedPointer<OfflineChange>> {
        change(1, QStringLiteral("save")), change(1, QStringLiteral("remove")), change(2, QStringLiteral("save")) }));
    // The argument is the IID of the book row, not the ID of the journal row. Taken as a journal
    // ID, 1 would remove only the first entry and leave 1:remove behind.
    QVERIFY(journal.deleteByObject(1));
    QCOMPARE(commands(journal.select()), QStringLiteral("2:save"));
}

void TestContactJournals::groupsAndContactsDoNotShareChanges()
{
    QSqlDatabase& db = m_fresh.open();
    AddressPeerDbProvider book(db);
    AddressGroupPeerDbProvider groups(db);
    AddressPeerDbProviderOffline contactJournal(db);
    AddressGroupPeerDbProviderOffline groupJournal(db);
    QVERIFY(book.prepare() && groups.prepare() && contactJournal.prepare() && groupJournal.prepare());
    const auto ann = contact(QStringLiteral("ann@example.test"), QStringLiteral("Contacts"));
    QVERIFY(book.insert(ann));
    auto team = QSharedPointer<AddressGroupPeer>::create(QStringLiteral("g"), QStringLiteral("Team"));
    team->setFolderName(QStringLiteral("Contacts"));
    QVERIFY(groups.insert(team));
    // Two separate tables in a new file both start at 1. The equal numbers are what the test
    // needs: with different ones, a mix-up of the two journals could go unnoticed.
    QCOMPARE(ann->iid(), team->iid());

    QVERIFY(contactJournal.insert(change(ann->iid(), QStringLiteral("save"))));
    QVERIFY(groupJournal.insert(change(team->iid(), QStringLiteral("remove"))));
    QCOMPARE(commands(contactJournal.selectByMailbox(QStringLiteral("Contacts"))), QStringLiteral("1:save"));
    QCOMPARE(commands(groupJournal.selectByMailbox(QStringLiteral("Contacts"))), QStringLiteral("1:remove"));
    QVERIFY(groupJournal.deleteByObject(team->iid()));
    // The group's change with the same IID was just deleted, and the contact's must still be
    // there. The cast is needed because QCOMPARE wants the same type on both sides.
    QCOMPARE(contactJournal.selectCount(), qint64(1));
}

void TestContactJournals::directoryChangesFollowTheirFolder()
{
    QSqlDatabase& db = m_fresh.open();
    DirectoryPeerDbProvider book(db);
    DirectoryPeerDbProviderOffline journal(db);
    QVERIFY(book.prepare() && journal.prepare());
    auto record = QSharedPointer<DirectoryPeer>::create(
        QStringLiteral("rec"), QStringLiteral("cy@example.test"), QStringLiteral("Cy"));
    record->setFolderName(QStringLiteral("Sales"));
    QVERIFY(book.insert(record));
    // The change is added after the record, whose IID is known only once it has been stored. The
    // folder "Sales" is then found through the directory's own table.
    QVERIFY(journal.insert(change(record->iid(), QStringLiteral("DirectoryPeerChange"))));
    QCOMPARE(journal.selectByMailbox(QStringLiteral("Sales")).size(), 1);
    QCOMPARE(journal.selectByMailbox(QStringLiteral("Other")).size(), 0);
}

// These tests need no windows, so a core application is enough and they run without a display.
QTEST_GUILESS_MAIN(TestContactJournals)
#include "tst_contactjournals.moc"
