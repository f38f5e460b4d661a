/*
 * Checks the mailbox record and the table that stores it in SQLite. The first tests use the record
 * alone: its start values, limits, states, derived view name and assignment. The later ones write
 * records through the table provider into a database file made for that test, then read them back
 * by name or look at the rows with plain SQL. The provider has to be prepared before the first
 * insert, and the database object has to outlive it.
 */
#include "../Support/FolderTestSupport.h"

#include <QThread>

using namespace FolderTest;
using Kestrune::Environment::ACLRecord;
using Kestrune::Environment::ACLType;
using Kestrune::Environment::ACLTypes;
using Kestrune::Environment::ObjectState;

class TestMailboxTable : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newRecordStartsUnloaded()
    {
        const Mailbox folder(QStringLiteral("INBOX"));
        // -1 stands for the two next-UID values and the loading index, while the id, the UID
        // validity and the counters begin at 0.
        QCOMPARE((QList<int> { folder.getIID(), folder.getUidNext(), folder.getUidValidity(), folder.getUidNextServer(),
                     folder.getUnseen(), folder.getMessages(), folder.getLoadingIndex() }),
            (QList<int> { 0, -1, 0, -1, 0, 0, -1 }));
        QCOMPARE(folder.syncId(), QStringLiteral("0"));
        QCOMPARE(folder.getState(), Mailbox::Closed);
        QCOMPARE(folder.getObjectState(), ObjectState::osNone);
        QVERIFY(!folder.hasSharedRights());
        QVERIFY(folder.getAcl().isEmpty());
    }

    void unseenNeverGoesBelowZero()
    {
        Mailbox folder;
        // A negative count is raised to 0 when set, and decreasing at 0 stays there, so a late or
        // doubled decrease cannot make the count negative.
        folder.setUnseen(-5);
        QCOMPARE(folder.getUnseen(), 0);
        folder.decreaseUnseen();
        QCOMPARE(folder.getUnseen(), 0);
        folder.setUnseen(3);
        folder.increaseUnseen();
        folder.decreaseUnseen();
        QCOMPARE(folder.getUnseen(), 3);
    }

    void sharedFoldersKeepTheirOwnRights_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("shared");
        QTest::addColumn<int>("rights");
        // For a folder of one's own the rights set in the test have no effect and 255 is read
        // back. Only a tilde at the start of the name makes a folder shared, not one inside it.
        QTest::newRow("own inbox") << "INBOX" << false << 255;
        QTest::newRow("tilde inside") << "a~b" << false << 255;
        QTest::newRow("other account") << "~owner/INBOX" << true << int(ACLType::Lookup | ACLType::Read);
    }
    void sharedFoldersKeepTheirOwnRights()
    {
        QFETCH(QString, name);
        QFETCH(bool, shared);
        QFETCH(int, rights);
        Mailbox folder(name);
        folder.setSharedRights(ACLTypes(ACLType::Lookup) | ACLType::Read);
        QCOMPARE(folder.isShared(), shared);
        QCOMPARE(int(folder.sharedRights()), rights);
    }

    void statesAndTheirTexts()
    {
        Mailbox folder;
        // TryClose already counts as not open, and TryOpen does not count as open yet.
        for (const auto state : { Mailbox::TryOpen, Mailbox::TryClose, Mailbox::Closed, Mailbox::Error }) {
            folder.setState(state);
            QVERIFY(!folder.isOpened());
        }
        for (const auto state : { Mailbox::Opened, Mailbox::Loading, Mailbox::Loaded }) {
            folder.setState(state);
            QVERIFY(folder.isOpened());
        }
        QCOMPARE(Mailbox::toString(Mailbox::Loading), QStringLiteral("Loading"));
        // Numbers outside the enumeration, negative ones included, must give the fallback text.
        QCOMPARE(Mailbox::toString(Mailbox::State(7)), QStringLiteral("Unknown State"));
        QCOMPARE(Mailbox::toString(Mailbox::State(-1)), QStringLiteral("Unknown State"));
    }

    void viewNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("view");
        // The number is a hash of the original name, h = 31 * h + character. For "abc" that is (97
        // * 31 + 98) * 31 + 99 = 96354.
        QTest::newRow("plain") << "abc"
                               << "abc-96354-VIEW";
        QTest::newRow("blank") << "a b"
                               << "a-b-94307-VIEW";
        // "a b" and "a/b" both turn into "a-b" in the readable part. The hash is taken before the
        // replacement, 94307 against 94772, and keeps their views apart.
        QTest::newRow("nested") << "a/b"
                                << "a-b-94772-VIEW";
        QTest::newRow("inbox") << "INBOX"
                               << "INBOX-69806694-VIEW";
    }
    void viewNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, view);
        QCOMPARE(Mailbox::fetchViewName(name), view);
        QCOMPARE(Mailbox(name).getFetchViewName(), view);
    }

    void assignmentCopiesEverythingAndSurvivesCrossedThreads()
    {
        Mailbox a(QStringLiteral("A"));
        a.setIID(4);
        a.setUnseen(2);
        a.setSyncId(QStringLiteral("s1"));
        a.setObjectState(ObjectState::osChanged);
        // Assigning a record to itself must return and leave its values alone.
        a = a;
        QCOMPARE(a.fullName(), QStringLiteral("A"));
        Mailbox b(a);
        QCOMPARE(b.getIID(), 4);
        QCOMPARE(b.syncId(), QStringLiteral("s1"));
        QCOMPARE(b.getObjectState(), ObjectState::osChanged);

        // Two threads assigning in opposite directions finish.
        Mailbox c(QStringLiteral("C"));
        // One thread copies a to c while the other copies c to a. If locks were taken in an order
        // that depends on the direction, each thread could hold one record and wait for the other.
        // Many rounds give them the chance to meet.
        QThread* other = QThread::create([&]() {
            for (int i = 0; i < 20000; ++i) {
                c = a;
            }
        });
        other->start();
        for (int i = 0; i < 20000; ++i) {
            a = c;
        }
        // The thread has to be finished before it is deleted. On a timeout QVERIFY leaves the
        // function, so the delete below is not reached while it still runs.
        QVERIFY(other->wait(20000));
        delete other;
    }

    void tableRoundTripsNamesRightsAndLists_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("quotes") << "It's \"quoted\"";
        QTest::newRow("like wildcards") << "100%_done";
        QTest::newRow("non-ASCII") << "Ünïcødé/日本";
        QTest::newRow("statement text") << "x'; DROP TABLE Mailboxes; --";
    }
    void tableRoundTripsNamesRightsAndLists()
    {
        QFETCH(QString, name);
        // Declared before the provider, so the connection is closed only after the provider is
        // gone.
        ModuleDb db;
        MailboxDbProvider table(QStringLiteral("Mailboxes"), db.db);
        QVERIFY(table.prepare());
        // As a LIKE pattern, "100%_done" would match this name too, with nothing for the percent
        // sign and X for the underscore. The lookup further down must find one row, so it has to
        // compare names literally.
        auto other = QSharedPointer<Mailbox>::create(QStringLiteral("100Xdone"));
        QVERIFY(table.insert(other));
        auto folder = QSharedPointer<Mailbox>::create(name);
        folder->setSharedRights(ACLTypes(ACLType::Lookup) | ACLType::Insert);
        Kestrune::Environment::ACLData acl;
        acl.addData(QStringLiteral("bob@example.test"), ACLRecord(ACLTypes(ACLType::Lookup) | ACLType::Read));
        folder->setACL(acl);
        folder->setUnseen(3);
        folder->setSyncId(QStringLiteral("42"));
        QVERIFY(table.insert(folder));
        // The insert writes the new row's id back into the record, which had 0 before.
        QVERIFY(folder->getIID() > 0);

        const auto found = table.selectByName(name);
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first()->fullName(), name);
        QCOMPARE(found.first()->serializeSharedRights(), folder->serializeSharedRights());
        QCOMPARE(found.first()->getAcl().allPeers(), QList<QString> { QStringLiteral("bob@example.test") });
        QCOMPARE(found.first()->getAcl().getACL(QStringLiteral("bob@example.test")).acl(),
            ACLTypes(ACLType::Lookup) | ACLType::Read);
        QCOMPARE(found.first()->getUnseen(), 3);
        QCOMPARE(found.first()->syncId(), QStringLiteral("42"));
        // Both rows are still there, so a name that reads like a statement was stored as plain
        // text.
        QCOMPARE(table.selectCount(), 2);
    }

    void bulkStateChangeLeavesLocalOnlyFolders()
    {
        ModuleDb db;
        MailboxDbProvider table(QStringLiteral("Mailboxes"), db.db);
        QVERIFY(table.prepare());
        for (const auto state : { ObjectState::osIgnoreSync, ObjectState::osSynced, ObjectState::osNew }) {
            // The folder is named after the number of its first state, so the query shows old and
            // new side by side: "5:4" was 5 and is now 4, while "7:7" was left alone.
            auto folder = QSharedPointer<Mailbox>::create(QString::number(int(state)));
            folder->setObjectState(state);
            QVERIFY(table.insert(folder));
        }
        QVERIFY(table.updateAllObjectState(ObjectState::osWaitServer));
        QCOMPARE(db.column(QStringLiteral("SELECT Name || ':' || ObjectState FROM Mailboxes ORDER BY IID")),
            (QStringList { "7:7", "5:4", "1:4" }));

        // A null rights column (an old row) reads as no rights.
        QVERIFY(QSqlQuery(db.db).exec(QStringLiteral("UPDATE Mailboxes SET SharedRights = NULL")));
        QVERIFY(!table.selectByName(QStringLiteral("5")).first()->hasSharedRights());
    }
};

QTEST_MAIN(TestMailboxTable)
#include "tst_mailboxtable.moc"
