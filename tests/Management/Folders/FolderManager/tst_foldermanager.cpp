#include "../Support/FolderTestSupport.h"

#include "Database/DbForeignKey.h"
#include "Database/OfflineChangesDbProvider.h"
#include "Transactions/MailboxMessages.h"

#include <XimssTestServer/ScriptedReply.h>

#include <QMutexLocker>
#include <QScopeGuard>
#include <QSemaphore>

#include <thread>

using namespace FolderTest;
using Kestrune::Environment::ObjectState;
using XimssTest::ScriptedReply;

namespace {

/// Stores folder rows (and, for each, a journal row) before the manager starts.
void storeFolders(const QSqlDatabase& db, const QStringList& names, bool withJournal = false)
{
    MailboxDbProvider table(QStringLiteral("Mailboxes"), db);
    OfflineChangesDbProvider journal(QStringLiteral("Mailboxes"), db, DbForeignKey());
    QVERIFY(table.prepare());
    QVERIFY(journal.prepare());
    for (const QString& name : names) {
        auto folder = QSharedPointer<Mailbox>::create(name);
        folder->setObjectState(ObjectState::osSynced);
        QVERIFY(table.insert(folder));
        if (withJournal) {
            auto change = QSharedPointer<OfflineChange>::create();
            change->setIid(folder->getIID());
            change->setCommand(QStringLiteral("markSeen"));
            change->setParam(QStringLiteral("Seen"));
            QVERIFY(journal.insert(change));
        }
    }
}

} // namespace

class TestFolderManager : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Session> m_session;
    std::unique_ptr<ModuleDb> m_db;

    /// Starts the server with alice's mailboxes.
    void startServer(const QStringList& mailboxes, const QString& extra = QString())
    {
        m_session = std::make_unique<Session>();
        QVERIFY(m_session->start(fixture(mailboxes, extra)));
    }
    std::unique_ptr<TestManager> makeManager(XIMSSAgent* agent)
    {
        auto manager = std::make_unique<TestManager>(agent);
        manager->setDbEngine(m_db->db);
        manager->createDb();
        manager->initialize();
        connect(
            agent, &XIMSSAgent::unprocessedMessage, manager.get(),
            [manager = manager.get()](QSharedPointer<InMessageBase> message) { manager->processInMessage(message); },
            Qt::DirectConnection);
        return manager;
    }
    /// Signs in and runs one connection cycle up to finishedReadingMailboxes.
    bool connectAndRead(XIMSSAgent& agent, TestManager& manager)
    {
        if (!Session::signIn(agent)) {
            return false;
        }
        QSignalSpy finished(&manager, &FolderManager::finishedReadingMailboxes);
        manager.processConnected();
        return finished.wait(10000);
    }
    QStringList rows() const { return m_db->column(QStringLiteral("SELECT Name FROM Mailboxes ORDER BY Name")); }

private Q_SLOTS:
    void init() { m_db = std::make_unique<ModuleDb>(); }
    void cleanup()
    {
        m_db.reset();
        m_session.reset();
    }

    void reconciliationRemovesUnlistedFoldersDeepestFirst()
    {
        // Given stored A, A/B and C with queued changes, and a server that lists only INBOX and C.
        startServer({ QStringLiteral("INBOX"), QStringLiteral("C") });
        storeFolders(m_db->db, { QStringLiteral("A"), QStringLiteral("A/B"), QStringLiteral("C") }, true);
        auto agent = m_session->makeAgent();
        auto manager = makeManager(agent.get());
        // The agent's worker ends before the manager goes, as when the agent owns it.
        const auto agentFirst = qScopeGuard([&agent] { agent.reset(); });
        QCOMPARE(manager->mailboxes().size(), 3);
        QStringList events;
        connect(manager.get(), qOverload<QSharedPointer<Mailbox>>(&FolderManager::mailboxRemoved), this,
            [&events](QSharedPointer<Mailbox> folder) { events << QStringLiteral("record ") + folder->fullName(); });
        connect(manager.get(), qOverload<const QString&>(&FolderManager::mailboxRemoved), this,
            [&events](const QString& name) { events << QStringLiteral("name ") + name; });
        connect(manager.get(), &FolderManager::finishedReadingMailboxes, this,
            [&events]() { events << QStringLiteral("finished"); });

        // When the account connects.
        QVERIFY(connectAndRead(*agent, *manager));

        // Then A/B goes before A, each with both signals, before the reading is reported done.
        QCOMPARE(events,
            (QStringList { QStringLiteral("record A/B"), QStringLiteral("name A/B"), QStringLiteral("record A"),
                QStringLiteral("name A"), QStringLiteral("finished") }));
        QCOMPARE(rows(), (QStringList { QStringLiteral("C"), QStringLiteral("INBOX"), QStringLiteral("~bob/Shared") }));
        QCOMPARE(m_db->column(QStringLiteral("SELECT IID FROM Mailboxes_OfflineChanges")).size(), 1);
        QVERIFY(!manager->hasMailbox(QStringLiteral("A")));
        QVERIFY(!manager->hasMailbox(QStringLiteral("A/B")));
        // C is opened again, and every row left is confirmed.
        QTRY_VERIFY(m_session->attributes(QStringLiteral("folderOpen"), QStringLiteral("mailbox"))
                        .contains(QStringLiteral("C")));
        QCOMPARE(m_db->column(QStringLiteral("SELECT DISTINCT ObjectState FROM Mailboxes")), QStringList { "5" });
        QVERIFY(!manager->isReadingFolders());
    }

    void failedListRemovesNothing()
    {
        startServer({ QStringLiteral("INBOX") });
        storeFolders(m_db->db, { QStringLiteral("A"), QStringLiteral("A/B") });
        m_session->server.server.scriptReply(QStringLiteral("mailboxList"), ScriptedReply::error(5, "busy").always());
        auto agent = m_session->makeAgent();
        auto manager = makeManager(agent.get());
        // The agent's worker ends before the manager goes, as when the agent owns it.
        const auto agentFirst = qScopeGuard([&agent] { agent.reset(); });
        QSignalSpy errors(manager.get(), &FolderManager::error);
        QSignalSpy removed(manager.get(), qOverload<const QString&>(&FolderManager::mailboxRemoved));

        QVERIFY(connectAndRead(*agent, *manager));

        QCOMPARE(removed.count(), 0);
        QCOMPARE(rows(), (QStringList { QStringLiteral("A"), QStringLiteral("A/B") }));
        QCOMPARE(m_db->column(QStringLiteral("SELECT DISTINCT ObjectState FROM Mailboxes")), QStringList { "5" });
        QStringList headers;
        for (const auto& arguments : errors) {
            headers << arguments.at(0).value<NotificationError>().header();
        }
        QVERIFY2(headers.contains(QStringLiteral("Failed to get mailbox list")), qPrintable(headers.join(';')));
    }

    void listingSkipsEncryptedAndForeignFoldersAndReadsRightsOnlyWhereAdministered()
    {
        startServer({ QStringLiteral("INBOX"), QStringLiteral("Plain") },
            QStringLiteral(
                R"({ "name": "Secret", "encrypted": true }, { "name": "Diary", "class": "IPF.Appointment" })"));
        auto agent = m_session->makeAgent();
        auto manager = makeManager(agent.get());
        // The agent's worker ends before the manager goes, as when the agent owns it.
        const auto agentFirst = qScopeGuard([&agent] { agent.reset(); });
        QVERIFY(connectAndRead(*agent, *manager));

        QCOMPARE(
            rows(), (QStringList { QStringLiteral("INBOX"), QStringLiteral("Plain"), QStringLiteral("~bob/Shared") }));
        // Own folders (admin right) have their lists read; bob's folder, shared without
        // the admin right, has not.
        QTRY_COMPARE(m_session->attributes(QStringLiteral("mailboxACLList"), QStringLiteral("mailbox")),
            (QStringList { QStringLiteral("INBOX"), QStringLiteral("Plain") }));
        QCOMPARE(manager->getMailbox(QStringLiteral("~bob/Shared"))->sharedRights(),
            Kestrune::Environment::ACLTypes(Kestrune::Environment::ACLType::Lookup)
                | Kestrune::Environment::ACLType::Read | Kestrune::Environment::ACLType::Seen);
    }

    void foldersOpenUnderTheirViewNames()
    {
        startServer({ QStringLiteral("INBOX"), QStringLiteral("Plain"), QStringLiteral("With Space"),
            QStringLiteral("Nested"), QStringLiteral("Nested/Child") });
        auto agent = m_session->makeAgent();
        auto manager = makeManager(agent.get());
        // The agent's worker ends before the manager goes, as when the agent owns it.
        const auto agentFirst = qScopeGuard([&agent] { agent.reset(); });
        QVERIFY(connectAndRead(*agent, *manager));
        QTRY_COMPARE(m_session->requests(QStringLiteral("folderOpen")).size(), 6);
        QMap<QString, QString> views;
        for (const auto& open : m_session->requests(QStringLiteral("folderOpen"))) {
            views.insert(open.attribute(QStringLiteral("mailbox")), open.attribute(QStringLiteral("folder")));
        }
        QCOMPARE(views.value(QStringLiteral("INBOX")), QStringLiteral("INBOX-69806694-VIEW"));
        QCOMPARE(views.value(QStringLiteral("Plain")), QStringLiteral("Plain-77195690-VIEW"));
        QCOMPARE(views.value(QStringLiteral("With Space")), QStringLiteral("With-Space-2683860268-VIEW"));
        QCOMPARE(views.value(QStringLiteral("Nested/Child")), QStringLiteral("Nested-Child-4231375364-VIEW"));
        QCOMPARE(views.value(QStringLiteral("~bob/Shared")), QStringLiteral("~bob-Shared-609947933-VIEW"));
    }

    void reportsAreRoutedByViewNameAndUnknownViewsAreLeftAlone()
    {
        startServer({ QStringLiteral("INBOX") });
        storeFolders(m_db->db, { QStringLiteral("INBOX"), QStringLiteral("Work") });
        auto agent = m_session->makeAgent();
        auto manager = makeManager(agent.get());
        // The agent's worker ends before the manager goes, as when the agent owns it.
        const auto agentFirst = qScopeGuard([&agent] { agent.reset(); });
        TestReader* inbox = manager->reader(QStringLiteral("INBOX"));
        QVERIFY(inbox);
        const auto before = m_db->column(QStringLiteral("SELECT * FROM Mailboxes ORDER BY IID"));

        QVERIFY(manager->processInMessage(
            report(QStringLiteral(R"(<folderReport folder="INBOX-69806694-VIEW" mode="updated" UID="7"/>)"))));
        QCOMPARE(inbox->details, QList<int> { 7 });

        // A view no reader has: not consumed, nothing changes.
        QVERIFY(!manager->processInMessage(
            report(QStringLiteral(R"(<folderReport folder="Elsewhere-1-VIEW" mode="removed" UID="3"/>)"))));
        QCOMPARE(inbox->details, QList<int> { 7 });
        QVERIFY(inbox->removed.isEmpty());
        QCOMPARE(m_db->column(QStringLiteral("SELECT * FROM Mailboxes ORDER BY IID")), before);
    }

    void thisAndNestedMatchesTheFolderAndItsSubfoldersOnly()
    {
        startServer({ QStringLiteral("INBOX") });
        storeFolders(m_db->db,
            { QStringLiteral("Work"), QStringLiteral("Work/2024"), QStringLiteral("Work/2024/Q1"),
                QStringLiteral("Workshop") });
        auto agent = m_session->makeAgent();
        auto manager = makeManager(agent.get());
        // The agent's worker ends before the manager goes, as when the agent owns it.
        const auto agentFirst = qScopeGuard([&agent] { agent.reset(); });
        QStringList names;
        for (FolderReaderInterface* reader : manager->thisAndNestedMailboxReaders(QStringLiteral("Work"))) {
            names << reader->folder()->fullName();
        }
        QCOMPARE(names,
            (QStringList { QStringLiteral("Work/2024/Q1"), QStringLiteral("Work/2024"), QStringLiteral("Work") }));
        QCOMPARE(manager->nestedMailboxes(QStringLiteral("Workshop")).size(), 0);
        QCOMPARE(manager->subscriptionsFor(QStringLiteral("Work/")).size(), 2);
        QCOMPARE(manager->mailboxCount(QStringLiteral("Nothing")), 0);
    }

    void lookupsDoNotWaitWhileAReportIsHandedToAReader()
    {
        // Given the GUI thread inside the INBOX reader's lock (as while the reader emits), and the
        // worker handing a report to that reader: it holds the manager's lock and waits for the
        // reader's.
        startServer({ QStringLiteral("INBOX") });
        storeFolders(m_db->db, { QStringLiteral("INBOX"), QStringLiteral("Work"), QStringLiteral("Work/2024") });
        auto agent = m_session->makeAgent();
        auto manager = makeManager(agent.get());
        // The agent's worker ends before the manager goes, as when the agent owns it.
        const auto agentFirst = qScopeGuard([&agent] { agent.reset(); });
        TestReader* inbox = manager->reader(QStringLiteral("INBOX"));
        QVERIFY(inbox);
        QSemaphore handedOver;
        inbox->beforeReport = [&handedOver]() { handedOver.release(); };
        QMutexLocker readerLock(&inbox->mutex());
        std::thread worker([&manager]() {
            manager->processInMessage(
                report(QStringLiteral(R"(<folderReport folder="INBOX-69806694-VIEW" mode="updated" UID="7"/>)")));
        });
        QStringList seen;
        QSemaphore answered;
        std::thread lookup;
        const auto joinAll = qScopeGuard([&] {
            readerLock.unlock();
            for (std::thread* thread : { &worker, &lookup }) {
                if (thread->joinable()) {
                    thread->join();
                }
            }
        });
        QVERIFY(handedOver.tryAcquire(1, 10000));

        // When a slot running under that lock looks the folders up. The lookups run on a helper
        // thread on its behalf, so that a lookup waiting for the manager's lock shows as a
        // missing answer (the GUI thread itself would wait for ever: a deadlock).
        lookup = std::thread([&]() {
            seen << (manager->getMailbox(QStringLiteral("Work")) ? QStringLiteral("getMailbox") : QString());
            seen << (manager->hasMailbox(QStringLiteral("INBOX")) ? QStringLiteral("hasMailbox") : QString());
            seen << QString::number(manager->mailboxes().size());
            seen << QString::number(manager->nestedMailboxes(QStringLiteral("Work")).size());
            seen << QString::number(manager->thisAndNestedMailboxReaders(QStringLiteral("Work")).size());
            seen << QString::number(manager->subscriptionsFor(QStringLiteral("Work")).size());
            answered.release();
        });

        // Then every lookup answers while the report waits, and the report goes through after.
        const bool answeredInTime = answered.tryAcquire(1, 10000);
        readerLock.unlock();
        worker.join();
        lookup.join();
        QVERIFY2(
            answeredInTime, "a lookup waited for the manager's lock, held by the worker that waits for the reader");
        QCOMPARE(seen,
            (QStringList { QStringLiteral("getMailbox"), QStringLiteral("hasMailbox"), QStringLiteral("3"),
                QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("2") }));
        QCOMPARE(inbox->details, QList<int> { 7 });
    }

    void offlineCreationsAreReplayedInTheOrderTheUserActed()
    {
        // Names only ever reach SQL as bound values.
        const QStringList names { QStringLiteral("Zeta"), QStringLiteral("It's 100%_done"),
            QStringLiteral("Ünïcødé/Ordner"), QStringLiteral("Alpha") };
        startServer({ QStringLiteral("INBOX"), QStringLiteral("Ünïcødé") });
        auto agent = m_session->makeAgent();
        auto manager = makeManager(agent.get());
        // The agent's worker ends before the manager goes, as when the agent owns it.
        const auto agentFirst = qScopeGuard([&agent] { agent.reset(); });
        for (const QString& name : names) {
            manager->createMailbox(name);
        }
        QTRY_COMPARE(m_db->column(QStringLiteral("SELECT IID || ' ' || Command || ' ' || Param FROM "
                                                 "Mailboxes_OfflineChanges ORDER BY ID")),
            (QStringList { "0 create Zeta", "0 create It's 100%_done", "0 create Ünïcødé/Ordner", "0 create Alpha" }));
        QCOMPARE(rows(), QStringList());
        QVERIFY(m_session->requests(QStringLiteral("mailboxCreate")).isEmpty());

        // Removing one queued creation locally drops only its own row.
        auto gone = QSharedPointer<Mailbox>::create(QStringLiteral("Alpha"));
        gone->setObjectState(ObjectState::osNew);
        manager->removeMailbox(gone);
        QCOMPARE(m_db->column(QStringLiteral("SELECT Param FROM Mailboxes_OfflineChanges ORDER BY ID")).size(), 3);

        QVERIFY(connectAndRead(*agent, *manager));
        QTRY_COMPARE(
            m_session->attributes(QStringLiteral("mailboxCreate"), QStringLiteral("mailbox")), names.mid(0, 3));
        for (const QString& name : names.mid(0, 3)) {
            QTRY_VERIFY2(manager->hasMailbox(name), qPrintable(name));
            QVERIFY(m_session->server.server.mailbox(QStringLiteral("alice"), name).has_value());
        }
        QTRY_COMPARE(
            m_db->column(QStringLiteral("SELECT COUNT(*) FROM Mailboxes_OfflineChanges")), QStringList { "0" });
        // One row per folder, its name as written.
        QCOMPARE(m_db->column(QStringLiteral("SELECT Name FROM Mailboxes WHERE Name = 'It''s 100%_done'")),
            QStringList { QStringLiteral("It's 100%_done") });
        QCOMPARE(m_db->column(QStringLiteral("SELECT COUNT(*) FROM Mailboxes")), QStringList { "6" });
        QCOMPARE(manager->getMailbox(names.at(1))->getObjectState(), ObjectState::osSynced);
    }

    void offlineRenameAndRemovalAreReplayedWhenTheFolderOpens()
    {
        startServer(
            { QStringLiteral("INBOX"), QStringLiteral("Work"), QStringLiteral("Work/2024"), QStringLiteral("Old") });
        storeFolders(m_db->db,
            { QStringLiteral("INBOX"), QStringLiteral("Work"), QStringLiteral("Work/2024"), QStringLiteral("Old") });
        auto agent = m_session->makeAgent();
        auto manager = makeManager(agent.get());
        // The agent's worker ends before the manager goes, as when the agent owns it.
        const auto agentFirst = qScopeGuard([&agent] { agent.reset(); });

        manager->renameMailbox(manager->getMailbox(QStringLiteral("Work")), QStringLiteral("Archive/Work"));
        manager->removeMailbox(manager->getMailbox(QStringLiteral("Old")));
        QCOMPARE(
            m_db->column(QStringLiteral("SELECT Command || ' ' || Param FROM Mailboxes_OfflineChanges ORDER BY ID")),
            (QStringList { "rename Archive/Work", "remove " }));
        QCOMPARE(manager->getMailbox(QStringLiteral("Work"))->getObjectState(), ObjectState::osChanged);

        QVERIFY(connectAndRead(*agent, *manager));
        QTRY_VERIFY(manager->hasMailbox(QStringLiteral("Archive/Work/2024")));
        QTRY_VERIFY(!manager->hasMailbox(QStringLiteral("Old")));
        QCOMPARE(m_session->attributes(QStringLiteral("mailboxRename"), QStringLiteral("newName")),
            QStringList { QStringLiteral("Archive/Work") });
        QCOMPARE(m_session->attributes(QStringLiteral("mailboxRemove"), QStringLiteral("mailbox")),
            QStringList { QStringLiteral("Old") });
        QVERIFY(m_session->server.server.mailbox(QStringLiteral("alice"), QStringLiteral("Archive/Work/2024")));
        QVERIFY(!m_session->server.server.mailbox(QStringLiteral("alice"), QStringLiteral("Old")));
        QTRY_COMPARE(rows(),
            (QStringList { QStringLiteral("Archive/Work"), QStringLiteral("Archive/Work/2024"), QStringLiteral("INBOX"),
                QStringLiteral("~bob/Shared") }));
        QTRY_COMPARE(
            m_db->column(QStringLiteral("SELECT COUNT(*) FROM Mailboxes_OfflineChanges")), QStringList { "0" });
        // The renamed folders are open again under their new names.
        QTRY_COMPARE(manager->getMailbox(QStringLiteral("Archive/Work/2024"))->getState(), Mailbox::Loaded);
        QTRY_COMPARE(manager->getMailbox(QStringLiteral("Archive/Work"))->getState(), Mailbox::Loaded);
    }

    // A replayed command carries its own journal row, whatever its kind: the removal's row is
    // not written again (before, "remove" and "markSeen" journalled themselves anew on replay),
    // and the server's lasting refusal is kept in that row and not sent again.
    void aReplayedRemovalCarriesItsJournalRowAndKeepsTheRefusalThere()
    {
        startServer({ QStringLiteral("INBOX"), QStringLiteral("Old") });
        storeFolders(m_db->db, { QStringLiteral("INBOX"), QStringLiteral("Old") });
        auto agent = m_session->makeAgent();
        auto manager = makeManager(agent.get());
        const auto agentFirst = qScopeGuard([&agent] { agent.reset(); });
        manager->removeMailbox(manager->getMailbox(QStringLiteral("Old")));
        const QStringList queued = m_db->column(QStringLiteral("SELECT ID FROM Mailboxes_OfflineChanges"));
        QCOMPARE(queued.size(), 1);

        m_session->server.server.scriptReply(QStringLiteral("mailboxRemove"), ScriptedReply::error(500, "refused"));
        QVERIFY(connectAndRead(*agent, *manager));
        QTRY_COMPARE(manager->getMailbox(QStringLiteral("Old"))->getObjectState(), ObjectState::osError);
        QCOMPARE(m_db->column(QStringLiteral("SELECT ID FROM Mailboxes_OfflineChanges")), queued);
        const auto errors = OfflineChangesDbProvider(QStringLiteral("Mailboxes"), m_db->db, DbForeignKey())
                                .selectTransactionErrorInfo(manager->getMailbox(QStringLiteral("Old"))->getIID());
        QCOMPARE(errors.size(), 1);
        QCOMPARE(errors.first().responseCode(), 500);

        // The folder opens again after the refusal; the refused row is not sent a second time.
        manager->syncMailboxCommands(manager->getMailbox(QStringLiteral("Old")));
        QTRY_COMPARE(manager->getMailbox(QStringLiteral("Old"))->getState(), Mailbox::Loaded);
        QCOMPARE(m_session->requests(QStringLiteral("mailboxRemove")).size(), 1);
    }

    void commandsWhileSignedIn()
    {
        startServer(
            { QStringLiteral("INBOX"), QStringLiteral("Team"), QStringLiteral("Team/A"), QStringLiteral("Team/B") });
        auto agent = m_session->makeAgent();
        auto manager = makeManager(agent.get());
        // The agent's worker ends before the manager goes, as when the agent owns it.
        const auto agentFirst = qScopeGuard([&agent] { agent.reset(); });
        QVERIFY(connectAndRead(*agent, *manager));

        // A creation gets its row and reader only once the server made the folder.
        QSignalSpy added(manager.get(), &FolderManager::mailboxAdded);
        manager->createMailbox(QStringLiteral("Fresh"));
        QVERIFY(!manager->hasMailbox(QStringLiteral("Fresh")));
        QVERIFY(added.wait(5000));
        QCOMPARE(added.count(), 1);
        const auto fresh = manager->getMailbox(QStringLiteral("Fresh"));
        QVERIFY(fresh);
        QVERIFY(fresh->getIID() > 0);
        QCOMPARE(fresh->getObjectState(), ObjectState::osSynced);
        QTRY_VERIFY(fresh->isOpened());
        QCOMPARE(
            m_db->column(QStringLiteral("SELECT COUNT(*) FROM Mailboxes WHERE Name = 'Fresh'")), QStringList { "1" });

        // The inbox keeps its name on the server.
        QSignalSpy renamed(manager.get(), &FolderManager::mailboxRenamed);
        manager->renameMailbox(manager->getMailbox(QStringLiteral("INBOX")), QStringLiteral("Incoming"));
        QCOMPARE(renamed.count(), 1);
        QVERIFY(manager->hasMailbox(QStringLiteral("INBOX")));
        QVERIFY(m_session->requests(QStringLiteral("mailboxRename")).isEmpty());

        // A recursive access change: children first, one notice for the folder acted on.
        Kestrune::Environment::ACLData acl;
        acl.addData(QStringLiteral("bob@example.test"),
            Kestrune::Environment::ACLRecord(Kestrune::Environment::ACLTypes(Kestrune::Environment::ACLType::Lookup)
                | Kestrune::Environment::ACLType::Read));
        manager->updateMailboxACL(manager->getMailbox(QStringLiteral("Team")), acl, acl, true);
        QTRY_COMPARE(manager->notices, QStringList { QStringLiteral("Team: bob@example.test") });
        QCOMPARE(m_session->attributes(QStringLiteral("mailboxACLUpdate"), QStringLiteral("mailbox")),
            (QStringList { QStringLiteral("Team/A"), QStringLiteral("Team/B"), QStringLiteral("Team") }));
        QCOMPARE(m_session->server.server.mailbox(QStringLiteral("alice"), QStringLiteral("Team"))
                     ->acl.value(QStringLiteral("bob@example.test")),
            QStringLiteral("lr"));
        QVERIFY(manager->getMailbox(QStringLiteral("Team"))->getAcl().contains(QStringLiteral("bob@example.test")));

        // Nothing unseen: nothing to mark.
        manager->markSeenMailbox(manager->getMailbox(QStringLiteral("Team/A")));
        QTest::qWait(50); // proves that no mark request follows
        QVERIFY(m_session->requests(QStringLiteral("messageMark")).isEmpty());

        // A refused rename reopens the folders under their old names.
        QSignalSpy errors(manager.get(), &FolderManager::error);
        manager->renameMailbox(manager->getMailbox(QStringLiteral("Team")), QStringLiteral("Fresh"));
        QVERIFY(errors.wait(5000));
        QCOMPARE(errors.at(0).at(0).value<NotificationError>().header(), QStringLiteral("Failed to rename"));
        QCOMPARE(errors.at(0).at(0).value<NotificationError>().text(), QStringLiteral("Team"));
        QTRY_VERIFY(manager->getMailbox(QStringLiteral("Team/A"))->isOpened());
        QTRY_VERIFY(manager->getMailbox(QStringLiteral("Team"))->isOpened());
        QCOMPARE(manager->getMailbox(QStringLiteral("Team"))->getObjectState(), ObjectState::osError);
    }

    void creatingAKnownNameSendsNothing()
    {
        startServer({ QStringLiteral("INBOX") });
        storeFolders(m_db->db, { QStringLiteral("INBOX") });
        auto agent = m_session->makeAgent();
        auto manager = makeManager(agent.get());
        // The agent's worker ends before the manager goes, as when the agent owns it.
        const auto agentFirst = qScopeGuard([&agent] { agent.reset(); });
        QSignalSpy errors(manager.get(), &FolderManager::error);
        manager->createMailbox(QStringLiteral("INBOX"));
        QCOMPARE(errors.count(), 1);
        const auto error = errors.at(0).at(0).value<NotificationError>();
        QCOMPARE(error.header(), QStringLiteral("Failed to create mailbox"));
        QCOMPARE(error.text(), QStringLiteral("This name 'INBOX' already exists."));
        QCOMPARE(m_db->column(QStringLiteral("SELECT COUNT(*) FROM Mailboxes_OfflineChanges")), QStringList { "0" });
    }

    void subscribedSharedFoldersAreMirroredAndResolved()
    {
        startServer({ QStringLiteral("INBOX") });
        auto agent = m_session->makeAgent();
        auto manager = makeManager(agent.get());
        // The agent's worker ends before the manager goes, as when the agent owns it.
        const auto agentFirst = qScopeGuard([&agent] { agent.reset(); });
        QVERIFY(connectAndRead(*agent, *manager));

        // The subscription list led to a listing of the subscribed folder before the reading ended.
        QVERIFY(m_session->attributes(QStringLiteral("mailboxList"), QStringLiteral("filter"))
                    .contains(QStringLiteral("~bob/Shared")));
        QVERIFY(manager->hasMailbox(QStringLiteral("~bob/Shared")));
        QVERIFY(manager->getMailbox(QStringLiteral("~bob/Shared"))->isShared());
        QCOMPARE(manager->rightsRequests, QList<QSet<QString>> { QSet<QString> { QStringLiteral("bob") } });
        QCOMPARE(
            manager->subscriptionsFor(QStringLiteral("~bob/")), QVector<QString> { QStringLiteral("~bob/Shared") });

        // bob's folders that alice may see.
        QSignalSpy shared(manager.get(), &FolderManager::sharedReceived);
        manager->resolveSharedFolders(QStringLiteral("bob"));
        QVERIFY(shared.wait(5000));
        QCOMPARE(shared.at(0).at(0).toString(), QStringLiteral("~bob/*"));
        QCOMPARE(shared.at(0).at(1).toStringList(), QStringList { QStringLiteral("~bob/Shared") });
        QCOMPARE(m_session->requests(QStringLiteral("mailboxList")).last().attribute(QStringLiteral("pureFolder")),
            QString());

        // Unsubscribing removes the mirror; subscribing brings it back.
        QSignalSpy removed(manager.get(), qOverload<const QString&>(&FolderManager::mailboxRemoved));
        manager->removeSubscription(QStringLiteral("~bob/Shared"));
        QVERIFY(removed.wait(5000));
        QVERIFY(!manager->hasMailbox(QStringLiteral("~bob/Shared")));
        const auto update = m_session->requests(QStringLiteral("mailboxSubUpdate")).last();
        QCOMPARE(update.children().size(), 1);
        QVERIFY(!update.children().at(0).hasAttribute(QStringLiteral("mode")));
        QSignalSpy added(manager.get(), &FolderManager::mailboxAdded);
        manager->addSubscription({ QStringLiteral("~bob/Shared") });
        QVERIFY(added.wait(5000));
        QCOMPARE(m_session->requests(QStringLiteral("mailboxSubUpdate"))
                     .last()
                     .children()
                     .at(0)
                     .attribute(QStringLiteral("mode")),
            QStringLiteral("add"));
        QTRY_COMPARE(rows(), (QStringList { QStringLiteral("INBOX"), QStringLiteral("~bob/Shared") }));
        QTRY_VERIFY(manager->getMailbox(QStringLiteral("~bob/Shared"))->isOpened());
    }
};

QTEST_MAIN(TestFolderManager)
#include "tst_foldermanager.moc"
