// The mail manager over the folder framework, its mailbox readers and the replay of the
// commands queued while offline, against the loopback server with a real SQLite mail
// database that outlives each run of the client (so a restart can be shown).

#include "../../Management/Agent/Support/HookedAgent.h"
#include "../../Support/AssertionRecorder.h"
#include "../../Support/CrashRun.h"
#include "../../Support/FailingJournal.h"
#include "../../Support/MailTestSupport.h"
#include "../../Support/UnchangedRowWrites.h"

#include "Database/OfflineChangesDbProvider.h"
#include "Mail/EmailCommandMark.h"
#include "Mail/EmailCommandSend.h"
#include "Mail/EmailFolderCommands.h"
#include "Mail/MailCommandSynchronizer.h"
#include "Mail/MailboxReader.h"
#include "Storage/StorageManager.h"

#include <XimssTestServer/Fault.h>

#include <QDeadlineTimer>
#include <QThread>

#include <algorithm>

using namespace MailTest;
using Kestrune::Mail::MessageTag;

namespace {

const QStringList SpecialFolders { "INBOX", "Drafts", "Sent", "Trash", "Junk" };

QByteArray rawMessage(const QString& subject, const QString& messageId, const QByteArray& contentType = "text/plain")
{
    return QStringLiteral("From: Bob <bob@example.test>\r\nTo: alice@example.test\r\nSubject: %1\r\n"
                          "Message-ID: %2\r\nDate: Mon, 01 Jun 2026 10:00:00 +0000\r\nContent-Type: %3\r\n\r\n"
                          "Hello.\r\n")
        .arg(subject, messageId, QString::fromLatin1(contentType))
        .toUtf8();
}

/// A message of alice to bob with a text body, not stored yet.
QSharedPointer<EMail> outgoing(const QString& subject)
{
    auto email
        = QSharedPointer<EMail>::create(Kestrune::Mail::Address(QStringLiteral("alice@example.test"), QString()));
    email->setSubject(subject);
    email->setTo(QStringLiteral("bob@example.test"));
    email->appendMime(Kestrune::Mail::MIME::asData(
        MimeType::Text, MimeSubtype::Plain, QByteArrayLiteral("See you."), QStringLiteral("utf-8")));
    email->rebuildDetails();
    return email;
}

} // namespace

/// One run of the client: an agent for alice with her mail manager on the kept database.
class Run
{
public:
    Run(AgentTest::Server& server, AgentTest::AccountsDb& accounts, const QSqlDatabase& mail)
    {
        auto info = server.record();
        info->setUserName(QStringLiteral("alice@example.test"));
        agent = std::make_unique<AgentTest::HookedAgent>(accounts.db, info);
        agent->initializeAccountData(info);
        manager = agent->getPlugin<MailManager>();
        manager->setDbEngine(mail);
        // The folders known from the last run get their readers, as at start-up.
        manager->initialize();
    }

    /// Signs in and waits until every folder of @p folders is read.
    bool signIn(const QStringList& folders = SpecialFolders)
    {
        agent->prepareState();
        return MaerluneTest::waitFor([this]() { return agent->state() == XIMSSAgent::Authorized; }, 10000)
            && MaerluneTest::waitFor(
                [this, folders]() {
                    for (const QString& name : folders) {
                        const auto folder = manager->getMailbox(name);
                        if (!folder || folder->getState() != Mailbox::Loaded) {
                            return false;
                        }
                    }
                    return true;
                },
                10000)
            && MaerluneTest::waitFor(
                [this]() { return agent->getPlugin<PrefSettingsManager>()->getIsFinishedReadPrefs(); }, 10000);
    }

    std::unique_ptr<AgentTest::HookedAgent> agent;
    MailManager* manager = nullptr;
};

class TestMailManager : public QObject
{
    Q_OBJECT

private:
    AgentTest::Server m_server;
    std::unique_ptr<AgentTest::AccountsDb> m_accounts;
    std::unique_ptr<QTemporaryDir> m_dir;
    QSqlDatabase m_mail;
    int m_serial = 0;

    std::unique_ptr<Run> run() { return std::make_unique<Run>(m_server, *m_accounts, m_mail); }

    int deliver(const QString& folder, const QString& subject, const QStringList& flags = {})
    {
        return m_server.server.deliverMessage(QStringLiteral("alice"),
            rawMessage(subject, QStringLiteral("<m%1@example.test>").arg(++m_serial)), flags, folder);
    }

    QStringList rows(const QString& sql) const
    {
        QStringList values;
        QSqlQuery query(m_mail);
        query.exec(sql);
        while (query.next()) {
            QStringList row;
            for (int i = 0; i < query.record().count(); ++i) {
                row << query.value(i).toString();
            }
            values << row.join(QLatin1Char('|'));
        }
        return values;
    }
    QStringList journal() const
    {
        return rows(QStringLiteral("SELECT IID, Command, Param FROM Mails_OfflineChanges ORDER BY ID"));
    }
    QSharedPointer<EMail> stored(const QString& folder, const QString& subject) const
    {
        for (const auto& email : MailDbProvider(m_mail).selectByMailbox(folder)) {
            if (email->getSubject() == subject) {
                return email;
            }
        }
        return nullptr;
    }
    XimssTest::Mailbox serverMailbox(const QString& name) const
    {
        return m_server.server.mailbox(QStringLiteral("alice"), name).value_or(XimssTest::Mailbox());
    }
    const XimssTest::StoredMessage* serverMessage(const XimssTest::Mailbox& mailbox, const QString& subject) const
    {
        for (const auto& message : mailbox.messages) {
            if (message.raw.contains(("Subject: " + subject + "\r\n").toUtf8())) {
                return &message;
            }
        }
        return nullptr;
    }
    QStringList requests(const QString& tag) const
    {
        QStringList found;
        for (const auto& request : m_server.server.requests()) {
            for (const auto& element : request.ximssRequests()) {
                if (element.name() == tag) {
                    found << summary(element);
                }
            }
        }
        return found;
    }
    /// The tags of the mail commands the server received, in order.
    QStringList commandOrder() const
    {
        static const QStringList tags { "messageMark", "messageMove", "messageSubmit", "messageCopy", "messageRemove" };
        QStringList found;
        for (const auto& request : m_server.server.requests()) {
            for (const auto& element : request.ximssRequests()) {
                if (tags.contains(element.name())) {
                    found << element.name();
                }
            }
        }
        return found;
    }
    int submittedWithMessageId(const QString& messageId) const
    {
        int count = 0;
        for (const auto& sent : m_server.server.sentMessages()) {
            count += sent.raw.contains(messageId.toUtf8()) ? 1 : 0;
        }
        return count;
    }

    /// A run that signs in, reads the folders and ends, leaving their rows in the database.
    bool firstRun()
    {
        int onServer = 0;
        for (const QString& name : SpecialFolders) {
            onServer += serverMailbox(name).messages.size();
        }
        auto first = run();
        return first->signIn() && MaerluneTest::waitFor([&]() {
            return rows(QStringLiteral("SELECT count(*) FROM Mails")) == QStringList { QString::number(onServer) };
        });
    }

private Q_SLOTS:
    void initTestCase()
    {
        StorageManager::registerPlugin();
        MailManager::registerPlugin();
        QVERIFY(AgentTest::startWithAccountsDb(m_server, m_accounts));
    }
    void init()
    {
        m_server.reset();
        m_server.server.withState([](XimssTest::ServerState& state) {
            for (const auto& pref : { qMakePair(QStringLiteral("SentBox"), QStringLiteral("Sent")),
                     qMakePair(QStringLiteral("DraftsBox"), QStringLiteral("Drafts")),
                     qMakePair(QStringLiteral("TrashBox"), QStringLiteral("Trash")),
                     qMakePair(QStringLiteral("JunkBox"), QStringLiteral("Junk")) }) {
                state.defaultPrefs.insert(pref.first, XimssTest::XmlElement(pref.first).setText(pref.second));
            }
            XimssTest::Account* alice = state.findAccount(QStringLiteral("alice"));
            alice->mail.mailboxes.clear();
            for (const QString& name : SpecialFolders) {
                XimssTest::Mailbox mailbox;
                mailbox.name = name;
                alice->mail.mailboxes.insert(name, mailbox);
            }
            state.sentMessages.clear();
        });
        // Each test function starts with an empty mail database file of its own.
        m_dir = std::make_unique<QTemporaryDir>();
        m_mail = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("mail-manager-test"));
        m_mail.setDatabaseName(m_dir->filePath(QStringLiteral("mail.db")));
        QVERIFY(m_mail.open());
    }
    void cleanup()
    {
        m_mail.close();
        m_mail = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("mail-manager-test"));
        m_dir.reset();
    }

    // The reader -----------------------------------------------------------------------------

    void aFolderIsFetchedIntoTheMailTable()
    {
        deliver(QStringLiteral("INBOX"), QStringLiteral("One"));
        deliver(QStringLiteral("INBOX"), QStringLiteral("Two"), { QStringLiteral("Seen") });
        m_server.server.deliverMessage(QStringLiteral("alice"),
            rawMessage(QStringLiteral("Card"), QStringLiteral("<card@example.test>"), "text/x-vcard"), {},
            QStringLiteral("INBOX"));
        deliver(QStringLiteral("Junk"), QStringLiteral("Spam"));

        auto client = run();
        QSignalSpy added(client->manager, &MailManager::emailListAdded);
        QVERIFY(client->signIn());
        // Every message but the vCard, each once, in step with the server, in its folder.
        QTRY_COMPARE(rows(QStringLiteral("SELECT Mailbox, UID, Subject, ObjectState FROM Mails ORDER BY Mailbox, UID")),
            (QStringList { "INBOX|1|One|5", "INBOX|2|Two|5", "Junk|1|Spam|5" }));
        QVERIFY(added.count() >= 2);
        QCOMPARE(client->manager->mailboxCount(QStringLiteral("INBOX")), 2);
        QCOMPARE(client->manager->getMailbox(QStringLiteral("INBOX"))->getUnseen(), 1);

        // A message that arrives while the folder is open joins it through the server's report.
        deliver(QStringLiteral("INBOX"), QStringLiteral("Three"));
        QTRY_VERIFY(stored(QStringLiteral("INBOX"), QStringLiteral("Three")));
        QCOMPARE(client->manager->mailboxCount(QStringLiteral("INBOX")), 3);

        // A second run counts the stored messages at once and adds no row twice.
        client.reset();
        auto second = run();
        QCOMPARE(second->manager->mailboxCount(QStringLiteral("INBOX")), 3);
        QVERIFY(second->signIn());
        QTest::qWait(300); // proves that no row is added twice
        QCOMPARE(rows(QStringLiteral("SELECT count(*) FROM Mails WHERE Mailbox = 'INBOX'")), QStringList { "3" });
    }

    // A folder's report of a message whose row holds what it reports (a change of this client's
    // own, stored before the server reported it back) leaves the row alone; a change made on
    // another client is stored. The message is told as updated either way.
    void aReportOfWhatTheRowHoldsWritesNoRow_data()
    {
        QTest::addColumn<bool>("rowHoldsIt");
        QTest::newRow("the row holds the report") << true;
        QTest::newRow("changed on another client") << false;
    }
    void aReportOfWhatTheRowHoldsWritesNoRow()
    {
        QFETCH(bool, rowHoldsIt);
        deliver(QStringLiteral("INBOX"), QStringLiteral("One"));
        auto client = run();
        QVERIFY(client->signIn());
        QTRY_COMPARE(rows(QStringLiteral("SELECT UID, Flags, ObjectState FROM Mails")), QStringList { "1||5" });
        const RowWrites::Run sql = [this](const QString& statement) { return rows(statement); };
        QVERIFY(RowWrites::watchUnchanged(sql, QStringLiteral("Mails")));
        QSqlQuery query(m_mail);
        m_server.server.withState([](XimssTest::ServerState& state) {
            auto& inbox = state.findAccount(QStringLiteral("alice"))->mail.mailboxes[QStringLiteral("INBOX")];
            inbox.messages.first().flags = QStringList { QStringLiteral("Flagged") };
        });
        if (rowHoldsIt) {
            QVERIFY(query.exec(QStringLiteral("UPDATE Mails SET Flags = 'Flagged' WHERE UID = 1")));
        }
        QSignalSpy updated(client->manager, &MailManager::emailUpdated);
        // A new message makes the server tell the open folder, whose sync reports both.
        deliver(QStringLiteral("INBOX"), QStringLiteral("Two"));
        QTRY_VERIFY(stored(QStringLiteral("INBOX"), QStringLiteral("Two")));
        QTRY_VERIFY(std::any_of(updated.cbegin(), updated.cend(), [](const QList<QVariant>& arguments) {
            const auto email = arguments.value(0).value<QSharedPointer<EMail>>();
            return email && email->uid() == 1 && email->isFlagged();
        }));
        QCOMPARE(RowWrites::unchanged(sql), QStringList());
        QCOMPARE(rows(QStringLiteral("SELECT UID, Flags, ObjectState FROM Mails ORDER BY UID")),
            (QStringList { "1|Flagged|5", "2||5" }));
        QCOMPARE(client->manager->getMailbox(QStringLiteral("INBOX"))->getUnseen(), 2);
    }

    // A message whose own content is still queued for the server (a draft saved again here, not
    // sent yet) keeps that content when a report of its server copy comes: the copy is the older
    // one, and a replay after a restart sends what the row holds. Before, the report wrote the
    // copy's subject over the row.
    void aReportOfAMessageWhoseContentIsQueuedTakesOnlyItsFlags()
    {
        deliver(QStringLiteral("Drafts"), QStringLiteral("Server copy"), { QStringLiteral("Seen") });
        auto client = run();
        QVERIFY(client->signIn());
        QTRY_VERIFY(stored(QStringLiteral("Drafts"), QStringLiteral("Server copy")));
        const auto draft = stored(QStringLiteral("Drafts"), QStringLiteral("Server copy"));
        draft->setSubject(QStringLiteral("Edited here"));
        QVERIFY(MailDbProvider(m_mail).update(draft));
        auto* save = client->manager->createEmailCommandT<EmailCommandSaveDraft>(draft);
        save->setDraftUid(draft->uid());
        QVERIFY(save->journalWith({}));
        QCOMPARE(rows(QStringLiteral("SELECT ObjectState FROM Mails WHERE IID = %1").arg(draft->getIID())),
            QStringList { QString::number(int(ObjectState::osChanged)) });

        // The server's copy is flagged, and a new message makes the server tell the folder.
        m_server.server.withState([](XimssTest::ServerState& state) {
            auto& drafts = state.findAccount(QStringLiteral("alice"))->mail.mailboxes[QStringLiteral("Drafts")];
            drafts.messages.first().flags << QStringLiteral("Flagged");
        });
        deliver(QStringLiteral("Drafts"), QStringLiteral("Another"));
        QTRY_VERIFY(stored(QStringLiteral("Drafts"), QStringLiteral("Another")));
        QTRY_VERIFY(MailDbProvider(m_mail).select(QList<QVariant> { draft->getIID() })->isFlagged());
        QCOMPARE(rows(QStringLiteral("SELECT Subject FROM Mails WHERE IID = %1").arg(draft->getIID())),
            QStringList { QStringLiteral("Edited here") });
        delete save;
    }

    // A reader's end is told from the thread that read the answer, queued to the GUI thread.
    // A folder removed meanwhile (its reader deleted later) takes the queued end with it: the
    // end ran on the freed reader (a crash now and then when another device's change removed a
    // folder while it was read) and told the folder read.
    void theEndOfAReadOfAFolderRemovedMeanwhileIsNotTold()
    {
        auto client = run();
        // A folder is loaded on the thread that read its last answer, and its end is told on
        // the GUI thread after that: the sign-in's own ends are waited for, every folder's.
        QSignalSpy signInReads(client->manager, &MailManager::finishedReadingMailbox);
        QVERIFY(client->signIn());
        QTRY_VERIFY(std::all_of(SpecialFolders.cbegin(), SpecialFolders.cend(), [&signInReads](const QString& name) {
            return std::any_of(signInReads.cbegin(), signInReads.cend(),
                [&name](const QList<QVariant>& told) { return told.value(0).toString() == name; });
        }));
        MailboxReader* reader = client->manager->reader(QStringLiteral("Junk"));
        QVERIFY(reader);
        QSignalSpy read(client->manager, &MailManager::finishedReadingMailbox);
        QThread* answers = QThread::create([reader]() { Q_EMIT reader->browseFinished(); });
        answers->start();
        QVERIFY(answers->wait(10000));
        delete answers;
        // The folder goes before the queued end is delivered.
        client->manager->autoRemoveMailbox(client->manager->getMailbox(QStringLiteral("Junk")));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTest::qWait(100); // proves that nothing is told
        QCOMPARE(read.count(), 0);
        QVERIFY(!client->manager->reader(QStringLiteral("Junk")));
    }

    void aFolderOfManyWindowsIsStoredOnceWithItsCountersInStep()
    {
        const QString inbox = QStringLiteral("INBOX");
        m_server.server.generateMessages(QStringLiteral("alice"), inbox, 130, 7);
        QVERIFY(firstRun());
        const QString counts
            = QStringLiteral("SELECT count(*), count(DISTINCT UID) FROM Mails WHERE Mailbox = 'INBOX'");
        const QString unseenRow = QStringLiteral("SELECT Unseen FROM Mailboxes WHERE Name = 'INBOX'");
        QCOMPARE(rows(counts), QStringList { "130|130" });
        QCOMPARE(rows(unseenRow), QStringList { QString::number(serverMailbox(inbox).unseen()) });

        // While the client is away: some messages are read, some marked unread again, and
        // more arrive than one window holds.
        m_server.server.withState([](XimssTest::ServerState& state) {
            auto& messages
                = state.findAccount(QStringLiteral("alice"))->mail.mailboxes[QStringLiteral("INBOX")].messages;
            for (int i = 0; i < 40; ++i) {
                QStringList& flags = messages[i].flags;
                if (i % 2 == 0 && !flags.contains(QStringLiteral("Seen"))) {
                    flags.append(QStringLiteral("Seen"));
                } else if (i % 2 == 1) {
                    flags.removeAll(QStringLiteral("Seen"));
                }
            }
        });
        m_server.server.generateMessages(QStringLiteral("alice"), inbox, 60, 8);
        const int unseen = serverMailbox(inbox).unseen();

        auto client = run();
        QVERIFY(client->signIn());
        // Every message once, the changed ones with the server's read state, the folder's
        // unread count in memory and in its row the server's. The changes of stored
        // messages may still be on their way when the new rows are all in.
        QTRY_COMPARE(rows(counts), QStringList { "190|190" });
        QCOMPARE(client->manager->mailboxCount(inbox), 190);
        for (const auto& message : serverMailbox(inbox).messages.mid(0, 40)) {
            const bool seen = message.hasFlag(QStringLiteral("Seen"));
            QTRY_VERIFY(MailDbProvider(m_mail).selectByUid(inbox, message.uid)
                && MailDbProvider(m_mail).selectByUid(inbox, message.uid)->isSeen() == seen);
        }
        QTRY_COMPARE(client->manager->getMailbox(inbox)->getUnseen(), unseen);
        QTRY_COMPARE(rows(unseenRow), QStringList { QString::number(unseen) });
        QCOMPARE(rows(counts), QStringList { "190|190" });
    }

    void windowsThatArriveWhileTheStoreIsBusyAreStoredWindowByWindow()
    {
        const QString inbox = QStringLiteral("INBOX");
        m_server.server.generateMessages(QStringLiteral("alice"), inbox, 130, 9);
        auto client = run();
        QVector<QVector<int>> packages;
        QObject::connect(
            client->manager, &MailManager::emailListAdded, [&packages](const QVector<QSharedPointer<EMail>>& emails) {
                QVector<int> uids;
                for (const auto& email : emails) {
                    if (email->getMailboxName() == QLatin1String("INBOX")) {
                        uids << email->uid();
                    }
                }
                if (!uids.isEmpty()) {
                    std::sort(uids.begin(), uids.end());
                    packages << uids;
                }
            });
        client->agent->prepareState();
        QTRY_VERIFY_WITH_TIMEOUT(!requests(QStringLiteral("folderBrowse")).isEmpty(), 10000);
        // The reader's thread is held up (no event loop runs) until the worker has read the
        // windows that follow: what arrives meanwhile waits for the store window by window,
        // none cut or merged.
        const auto folder = client->manager->getMailbox(inbox);
        QVERIFY(folder);
        QDeadlineTimer deadline(MaerluneTest::scaledTimeout(10000));
        while (folder->getState() != Mailbox::Loaded && !deadline.hasExpired()) {
            QThread::msleep(10);
        }
        QCOMPARE(folder->getState(), Mailbox::Loaded);
        QVERIFY(client->signIn());
        QTRY_COMPARE(client->manager->mailboxCount(inbox), 130);

        QCOMPARE(packages.size(), 3);
        const QVector<int> sizes { packages[0].size(), packages[1].size(), packages[2].size() };
        QCOMPARE(sizes, (QVector<int> { 51, 51, 28 }));
        // Every message once, in one window.
        QSet<int> uids;
        for (const auto& package : qAsConst(packages)) {
            for (const int uid : package) {
                uids.insert(uid);
            }
        }
        QCOMPARE(uids.size(), 130);
        QCOMPARE(rows(QStringLiteral("SELECT count(*), count(DISTINCT UID) FROM Mails WHERE Mailbox = 'INBOX'")),
            QStringList { "130|130" });
    }

    void aWindowThatCannotBeStoredLeavesNeitherRowsNorCounts()
    {
        deliver(QStringLiteral("INBOX"), QStringLiteral("Before"));
        QVERIFY(firstRun());
        // The database refuses one message of the next window.
        QSqlQuery refuse(m_mail);
        QVERIFY(refuse.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Mails WHEN NEW.Subject = 'Poison' "
                                           "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
        deliver(QStringLiteral("INBOX"), QStringLiteral("Fine"));
        deliver(QStringLiteral("INBOX"), QStringLiteral("Poison"));

        auto client = run();
        QSignalSpy errors(client->manager, &FolderManager::error);
        QVERIFY(client->signIn());
        QTRY_VERIFY(errors.count() >= 1);
        QTest::qWait(200); // proves that no row of the refused window is stored later
        // The window went as a whole: no row of it, and the unread count, in memory and in
        // the folder's row, is what the stored rows say.
        QCOMPARE(rows(QStringLiteral("SELECT Subject FROM Mails WHERE Mailbox = 'INBOX'")), QStringList { "Before" });
        QCOMPARE(client->manager->mailboxCount(QStringLiteral("INBOX")), 1);
        const int unseen = client->manager->getMailbox(QStringLiteral("INBOX"))->getUnseen();
        QCOMPARE(rows(QStringLiteral("SELECT Unseen FROM Mailboxes WHERE Name = 'INBOX'")),
            QStringList { QString::number(unseen) });
        QCOMPARE(unseen, 1);
    }

    void aMessageMadeHereMergesWithItsServerCopy()
    {
        auto client = run();
        QVERIFY(client->signIn());
        auto email = outgoing(QStringLiteral("Local"));
        email->setDeliveryNotification(true);
        QVERIFY(client->manager->tryStoreMailLocal(email, QStringLiteral("Sent")));
        const int iid = email->getIID();
        QCOMPARE(rows(QStringLiteral("SELECT ObjectState FROM Mails WHERE IID = %1").arg(iid)), QStringList { "1" });

        QSignalSpy added(client->manager, &MailManager::emailListAdded);
        QSignalSpy updated(client->manager, &MailManager::emailUpdated);
        const int uid = m_server.server.deliverMessage(QStringLiteral("alice"),
            rawMessage(QStringLiteral("Local"), email->getMessageId()), { QStringLiteral("Seen") },
            QStringLiteral("Sent"));
        // The local row becomes the server copy: same key, the server's UID, in step, the
        // delivery notification kept; no second row, nothing announced as new.
        QTRY_COMPARE(rows(QStringLiteral("SELECT IID, UID, ObjectState FROM Mails WHERE Mailbox = 'Sent'")),
            QStringList { QStringLiteral("%1|%2|5").arg(iid).arg(uid) });
        QVERIFY(email->hasDeliveryNotification());
        QCOMPARE(email->getObjectState(), ObjectState::osSynced);
        QVERIFY(std::any_of(updated.cbegin(), updated.cend(),
            [&email](const QList<QVariant>& args) { return args.at(0).value<QSharedPointer<EMail>>() == email; }));
        QCOMPARE(added.count(), 0);
        QVERIFY(!client->manager->reader(QStringLiteral("Sent"))->hasOfflineEmails());
    }

    // A message made here and its queued command are kept together: when the journal row
    // cannot be written, the message's row goes with it and the folder does not show it.
    void aNewMessageWhoseJournalRowCannotBeWrittenIsNotKept()
    {
        auto client = run();
        QVERIFY(client->signIn());
        auto full = std::make_unique<JournalTest::FailingJournal>(
            client->manager->getDbEngine(), QStringLiteral("Mails_OfflineChanges"));
        QVERIFY(full->isArmed());
        const auto lost = outgoing(QStringLiteral("Lost"));
        QVERIFY(!client->manager->storeMailLocalFor(
            lost, QStringLiteral("Drafts"), client->manager->createEmailCommandT<EmailCommandSave>(lost)));
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM Mails WHERE Mailbox = 'Drafts'")), QStringList { "0" });
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM Mails_OfflineChanges")), QStringList { "0" });
        QVERIFY(!client->manager->reader(QStringLiteral("Drafts"))->hasOfflineEmails());

        full.reset();
        const auto kept = outgoing(QStringLiteral("Kept"));
        auto* save = client->manager->createEmailCommandT<EmailCommandSave>(kept);
        QVERIFY(client->manager->storeMailLocalFor(kept, QStringLiteral("Drafts"), save));
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM Mails_OfflineChanges WHERE IID = %1").arg(kept->getIID())),
            QStringList { "1" });
        QVERIFY(client->manager->reader(QStringLiteral("Drafts"))->hasOfflineEmails());
        save->exec();
        QTRY_COMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM Mails_OfflineChanges")), QStringList { "0" });
    }

    // A draft's window goes on changing the object it stored while the folder syncs the server's
    // copy and reads its body: the folder lists a copy of its own, so neither the sync nor the
    // read writes the older server copy over the window's unsaved text (a second save then went
    // out without a body, or with the first one's).
    void theFolderNeverWritesIntoTheObjectAWindowStored()
    {
        auto client = run();
        QVERIFY(client->signIn());
        QSignalSpy added(client->manager, &MailManager::emailAdded);
        QSignalSpy details(client->manager, &MailManager::emailUpdatedDetails);
        const auto draft = outgoing(QStringLiteral("Draft"));
        auto* save = client->manager->createEmailCommandT<EmailCommandSaveDraft>(draft);
        QVERIFY(client->manager->storeMailLocalFor(draft, QStringLiteral("Drafts"), save));
        QCOMPARE(added.count(), 1);
        const auto listed = added.at(0).at(0).value<QSharedPointer<EMail>>();
        QVERIFY(listed);
        save->exec();
        QTRY_COMPARE(rows(QStringLiteral("SELECT ObjectState FROM Mails WHERE IID = %1").arg(draft->getIID())),
            QStringList { "5" });
        QTRY_VERIFY(listed->uid() > 0);

        // The window's next text, not saved yet.
        draft->clearMime();
        draft->appendMime(Kestrune::Mail::MIME::asData(
            MimeType::Text, MimeSubtype::Plain, QByteArrayLiteral("Second words."), QStringLiteral("utf-8")));
        draft->setSubject(QStringLiteral("Draft 2"));
        listed->setPlainText(QString());
        client->manager->fetchDetailsFor(listed);
        // The folder may read the body into another copy of the same message than the listed one:
        // the details of that message came, into whichever copy, and never into the window's.
        const int uid = listed->uid();
        QTRY_VERIFY(std::any_of(details.cbegin(), details.cend(), [uid](const QList<QVariant>& args) {
            const auto email = args.at(0).value<QSharedPointer<EMail>>();
            return email && email->uid() == uid;
        }));
        for (const QList<QVariant>& args : qAsConst(details)) {
            QVERIFY(args.at(0).value<QSharedPointer<EMail>>() != draft);
        }
        QCOMPARE(draft->getSubject(), QStringLiteral("Draft 2"));
        QCOMPARE(draft->getMIME().size(), 1);
        QCOMPARE(draft->getMIME().first().value(), QByteArrayLiteral("Second words."));
    }

    void theHeaderCheckDropsMessagesTheServerNoLongerHas()
    {
        deliver(QStringLiteral("INBOX"), QStringLiteral("Kept"));
        deliver(QStringLiteral("INBOX"), QStringLiteral("Gone"));
        QVERIFY(firstRun());
        // Taken away on the server while the client was not looking.
        m_server.server.withState([](XimssTest::ServerState& state) {
            auto& messages
                = state.findAccount(QStringLiteral("alice"))->mail.mailboxes[QStringLiteral("INBOX")].messages;
            messages.removeLast();
        });

        auto client = run();
        QVERIFY(client->signIn());
        // Opening the folder put its stored messages back to "to be refreshed"; the one the
        // server no longer lists stays so.
        QTRY_COMPARE(rows(QStringLiteral("SELECT ObjectState FROM Mails WHERE Subject = 'Gone'")), QStringList { "6" });
        const auto kept = stored(QStringLiteral("INBOX"), QStringLiteral("Kept"));
        const auto gone = stored(QStringLiteral("INBOX"), QStringLiteral("Gone"));
        QVERIFY(kept && gone);
        kept->setObjectState(ObjectState::osNeedSyncServer);
        m_server.server.clearRequests();
        QSignalSpy removed(client->manager, &MailManager::emailRemoved);
        client->manager->fetchHeadersFor(kept);
        client->manager->fetchHeadersFor(gone);
        client->manager->fetchHeadersFor(gone); // already asked: nothing more is sent
        QTRY_COMPARE(removed.count(), 1);
        QCOMPARE(removed.at(0).at(0).value<QSharedPointer<EMail>>(), gone);
        QTRY_COMPARE(rows(QStringLiteral("SELECT Subject, ObjectState FROM Mails WHERE Mailbox = 'INBOX'")),
            QStringList { "Kept|5" });
        const QString view = Mailbox::fetchViewName(QStringLiteral("INBOX"));
        QCOMPARE(requests(QStringLiteral("folderBrowse")),
            (QStringList { QStringLiteral("folderBrowse folder=%1 [UID:]").arg(view),
                QStringLiteral("folderBrowse folder=%1 [UID:]").arg(view) }));
        // A message not in state 6 is not checked.
        client->manager->fetchHeadersFor(kept);
        QTest::qWait(200); // proves that no check goes out
        QCOMPARE(requests(QStringLiteral("folderBrowse")).size(), 2);
    }

    void bodiesAreReadOnceWithTheSizeLimit()
    {
        deliver(QStringLiteral("INBOX"), QStringLiteral("Body"));
        const TestSupport::MessageRecorder messages;
        auto client = run();
        QVERIFY(client->signIn());
        QTRY_VERIFY(stored(QStringLiteral("INBOX"), QStringLiteral("Body")));
        const auto email = stored(QStringLiteral("INBOX"), QStringLiteral("Body"));
        client->manager->fetchDetailsFor(email);
        client->manager->fetchDetailsFor(email); // already asked for: not sent again
        QTRY_COMPARE(
            rows(
                QStringLiteral("SELECT PlainText <> '', Details <> '' FROM Mails WHERE IID = %1").arg(email->getIID())),
            QStringList { "1|1" });
        // A sign-in and a read that succeeded are no failure of the log (every successful
        // request, each message's body among them, wrote a warning about its empty error text:
        // thousands a second after a first sign-in).
        QCOMPARE(messages.matching(QStringLiteral("Response text for transaction is empty")), QStringList());
        // However often it was asked for (views, the download after opening), one request
        // went out, with the size limit taken from the message's size.
        const QString expected = QStringLiteral("folderRead folder=%1 UID=%2 totalSizeLimit=%3")
                                     .arg(Mailbox::fetchViewName(QStringLiteral("INBOX")))
                                     .arg(email->uid())
                                     .arg(OutMsg_FolderRead::totalSizeLimit(email->size()));
        QCOMPARE(requests(QStringLiteral("folderRead")), QStringList { expected });
        QVERIFY(email->size() > 0);
        // A message with its body is not asked for again.
        const auto withBody = stored(QStringLiteral("INBOX"), QStringLiteral("Body"));
        withBody->setPlainText(QStringLiteral("Hello."));
        client->manager->fetchDetailsFor(withBody);
        QTest::qWait(200); // proves that the body is not asked for again
        QCOMPARE(requests(QStringLiteral("folderRead")).size(), 1);
    }

    // A body read this client stops itself (withdrawn on its way, as when the account stops)
    // is no failure of the message: nothing is told, and the body is asked for again later.
    void aStoppedBodyReadIsNotToldAsAFailure()
    {
        deliver(QStringLiteral("INBOX"), QStringLiteral("Body"));
        AgentTest::LogCapture log({ QStringLiteral("network-alice@example.test") });
        m_server.server.injectFault(
            XimssTest::Fault::hold().on(XimssTest::Endpoint::Sync).forTag(QStringLiteral("folderRead")));
        auto client = run();
        auto reads = std::make_unique<AgentTest::StartedRequests>(*client->agent, QStringLiteral("folderRead"));
        QSignalSpy errors(client->manager, &FolderManager::error);
        QVERIFY(client->signIn());
        QTRY_VERIFY(stored(QStringLiteral("INBOX"), QStringLiteral("Body")));
        const auto email = stored(QStringLiteral("INBOX"), QStringLiteral("Body"));
        client->manager->fetchDetailsFor(email);
        QTRY_COMPARE_WITH_TIMEOUT(m_server.server.heldReplies(), 1, 10000);
        // Its answer is held: the read lives until the answer comes.
        QCOMPARE(reads->count(), 1);
        reads->cancelFirst();
        reads.reset();
        m_server.server.releaseHeldReplies();
        m_server.server.clearScriptsAndFaults();
        QTRY_VERIFY_WITH_TIMEOUT(log.contains(QStringLiteral("was stopped")) || !errors.isEmpty(), 10000);
        QTest::qWait(200); // proves that nothing is told
        QCOMPARE(errors.count(), 0);
        // Asked for again, it is read.
        client->manager->fetchDetailsFor(email);
        QTRY_COMPARE(rows(QStringLiteral("SELECT PlainText <> '' FROM Mails WHERE IID = %1").arg(email->getIID())),
            QStringList { "1" });
    }

    // The manager ----------------------------------------------------------------------------

    void aMissingSpecialFolderIsCreatedOnce_data()
    {
        QTest::addColumn<bool>("serverNamesFolders");
        QTest::newRow("named by the server's preferences") << true;
        QTest::newRow("no preferences: the default names") << false;
    }
    void aMissingSpecialFolderIsCreatedOnce()
    {
        QFETCH(bool, serverNamesFolders);
        m_server.server.withState([serverNamesFolders](XimssTest::ServerState& state) {
            state.findAccount(QStringLiteral("alice"))->mail.mailboxes.remove(QStringLiteral("Sent"));
            if (!serverNamesFolders) {
                for (const char* name : { "SentBox", "DraftsBox", "TrashBox", "JunkBox" }) {
                    state.defaultPrefs.remove(QLatin1String(name));
                }
            }
        });
        auto client = run();
        QVERIFY(client->signIn({ "INBOX", "Drafts", "Trash", "Junk" }));
        // Only the missing one is asked for; after it, the folder list brings it in.
        QTRY_VERIFY(client->manager->getMailbox(QStringLiteral("Sent")));
        QCOMPARE(requests(QStringLiteral("mailboxCreate")), QStringList { "mailboxCreate mailbox=Sent mailboxClass=" });
        QVERIFY(client->manager->isSentFolder(client->manager->getMailbox(QStringLiteral("Sent"))));
        QVERIFY(client->manager->isTrashFolder(client->manager->getMailbox(QStringLiteral("Trash"))));
        QVERIFY(client->manager->isDraftFolder(QStringLiteral("Drafts")));
        QVERIFY(!client->manager->isInboxFolder(QSharedPointer<Mailbox>::create(QStringLiteral("Inbox"))));
    }

    void specialFoldersWaitForTheServersNames()
    {
        // The server names its own Sent folder, and answers the reading of the user's
        // preferences late: the default "Sent" must not be created meanwhile.
        m_server.server.withState([](XimssTest::ServerState& state) {
            state.defaultPrefs.insert(QStringLiteral("SentBox"),
                XimssTest::XmlElement(QStringLiteral("SentBox")).setText(QStringLiteral("Outbox")));
            auto& mailboxes = state.findAccount(QStringLiteral("alice"))->mail.mailboxes;
            mailboxes.remove(QStringLiteral("Sent"));
            XimssTest::Mailbox outbox;
            outbox.name = QStringLiteral("Outbox");
            mailboxes.insert(outbox.name, outbox);
        });
        m_server.server.injectFault(XimssTest::Fault::delay(1500).forTag(QStringLiteral("prefsRead")).times(2));
        auto client = run();
        QVERIFY(client->signIn({ "INBOX", "Drafts", "Trash", "Junk", "Outbox" }));
        QTRY_VERIFY(client->manager->isSentFolder(client->manager->getMailbox(QStringLiteral("Outbox"))));
        QCOMPARE(requests(QStringLiteral("mailboxCreate")), QStringList());
    }

    void anAccessNoticeLeavesSentOnceItHasGone()
    {
        auto client = run();
        QVERIFY(client->signIn());
        client->manager->sendACLMail(Kestrune::Environment::DomainType::Calendar, QStringLiteral("Team"),
            { QStringLiteral("bob@example.test") });
        QTRY_COMPARE(m_server.server.sentMessages().size(), 1);
        QVERIFY(m_server.server.sentMessages().first().recipients.contains(QStringLiteral("bob@example.test")));
        // The local copy and its journal row go once the server has the message.
        QTRY_COMPARE(journal(), QStringList());
        QTRY_COMPARE(rows(QStringLiteral("SELECT count(*) FROM Mails WHERE Mailbox = 'Sent' AND ObjectState = 1")),
            QStringList { "0" });
    }

    // Offline replay -------------------------------------------------------------------------

    void offlineWorkIsReplayedInOrderAfterReconnect()
    {
        deliver(QStringLiteral("INBOX"), QStringLiteral("Read me"), { QStringLiteral("$label1") });
        deliver(QStringLiteral("INBOX"), QStringLiteral("Move me"));
        QVERIFY(firstRun());

        // Offline: a second run that does not sign in.
        QString sentId;
        {
            auto offline = run();
            const auto read = stored(QStringLiteral("INBOX"), QStringLiteral("Read me"));
            auto* seen = offline->manager->createEmailCommandT<EmailCommandMark>(read);
            seen->addFlag(Kestrune::Mail::EMailFlag::Seen);
            QVERIFY(Fixture::run(seen));
            auto* untag = offline->manager->createEmailCommandT<EmailCommandMark>(read);
            untag->removeCustomFlag(MessageTag(QStringLiteral("$label1"), QColor(Qt::red), QStringLiteral("Red")));
            QVERIFY(Fixture::run(untag));
            auto* move = offline->manager->createEmailCommandT<EmailCommandMoveTo>(
                stored(QStringLiteral("INBOX"), QStringLiteral("Move me")));
            move->setDestFolder(QStringLiteral("Junk"));
            QVERIFY(Fixture::run(move));
            auto email = outgoing(QStringLiteral("Written offline"));
            QVERIFY(offline->manager->tryStoreMailLocal(email, QStringLiteral("Sent")));
            sentId = email->getMessageId();
            auto* send = offline->manager->createEmailCommandT<EmailCommandSend>(email);
            send->setSaveFolder(QStringLiteral("Sent"));
            QVERIFY(Fixture::run(send));
            // Seen and the tag removal merged into one row that keeps the removal a removal.
            QCOMPARE(journal(),
                (QStringList { QStringLiteral("%1|mark|Seen,-$label1").arg(read->getIID()),
                    QStringLiteral("%1|moveTo|Junk")
                        .arg(stored(QStringLiteral("INBOX"), QStringLiteral("Move me"))->getIID()),
                    QStringLiteral("%1|send|<encrypt/>").arg(email->getIID()) }));
        }
        QCOMPARE(commandOrder(), QStringList());

        auto online = run();
        QVERIFY(online->signIn());
        QTRY_COMPARE(journal(), QStringList());
        const auto inbox = serverMailbox(QStringLiteral("INBOX"));
        const auto* read = serverMessage(inbox, QStringLiteral("Read me"));
        QVERIFY(read);
        QVERIFY(read->hasFlag(QStringLiteral("Seen")));
        QVERIFY(!read->hasFlag(QStringLiteral("$label1")));
        QVERIFY(!serverMessage(inbox, QStringLiteral("Move me")));
        QVERIFY(serverMessage(serverMailbox(QStringLiteral("Junk")), QStringLiteral("Move me")));
        QCOMPARE(submittedWithMessageId(sentId), 1);
        // One folder's commands reach the server in the order the user made them.
        const QStringList order = commandOrder();
        QVERIFY2(order.indexOf(QStringLiteral("messageMark")) < order.indexOf(QStringLiteral("messageMove")),
            qPrintable(order.join(QLatin1Char(' '))));
        QTRY_COMPARE(
            rows(QStringLiteral("SELECT ObjectState FROM Mails WHERE Subject = 'Read me'")), QStringList { "5" });
    }

    void aStoredErrorDecidesWhetherARowIsReplayed_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("replayed");
        QTest::newRow("never failed") << -1 << true;
        QTest::newRow("network broke (404)") << 404 << true;
        QTest::newRow("network broke (499)") << 499 << true;
        QTest::newRow("refused (500)") << 500 << false;
    }
    void aStoredErrorDecidesWhetherARowIsReplayed()
    {
        QFETCH(int, code);
        QFETCH(bool, replayed);
        deliver(QStringLiteral("INBOX"), QStringLiteral("Flag me"));
        QVERIFY(firstRun());
        {
            auto offline = run();
            auto* flag = offline->manager->createEmailCommandT<EmailCommandMark>(
                stored(QStringLiteral("INBOX"), QStringLiteral("Flag me")));
            flag->addFlag(Kestrune::Mail::EMailFlag::Flagged);
            QVERIFY(Fixture::run(flag));
            if (code != -1) {
                MailOfflineChangesDbProvider table(m_mail);
                auto row = table.select().first();
                row->setErrorInfo(TransactionErrorInfo(code, QStringLiteral("earlier"), QStringLiteral("messageMark")));
                QVERIFY(table.update(row));
            }
        }
        auto online = run();
        QVERIFY(online->signIn());
        if (replayed) {
            QTRY_COMPARE(journal(), QStringList());
            QVERIFY(
                serverMessage(serverMailbox(QStringLiteral("INBOX")), QStringLiteral("Flag me"))->hasFlag("Flagged"));
        } else {
            QTest::qWait(500); // proves that the row is not replayed
            QCOMPARE(journal().size(), 1);
            QCOMPARE(requests(QStringLiteral("messageMark")), QStringList());
        }
    }

    void aRefusedCommandEndsInTheErrorStateAndIsNotRetried()
    {
        deliver(QStringLiteral("INBOX"), QStringLiteral("Locked"));
        QVERIFY(firstRun());
        {
            auto offline = run();
            auto* flag = offline->manager->createEmailCommandT<EmailCommandMark>(
                stored(QStringLiteral("INBOX"), QStringLiteral("Locked")));
            flag->addFlag(Kestrune::Mail::EMailFlag::Flagged);
            QVERIFY(Fixture::run(flag));
        }
        m_server.server.scriptReply(
            QStringLiteral("messageMark"), XimssTest::ScriptedReply::error(5, "mailbox is locked"));
        const int iid = stored(QStringLiteral("INBOX"), QStringLiteral("Locked"))->getIID();
        {
            auto online = run();
            QVERIFY(online->signIn());
            QTRY_COMPARE(
                rows(QStringLiteral("SELECT ObjectState FROM Mails WHERE IID = %1").arg(iid)), QStringList { "8" });
            QCOMPARE(requests(QStringLiteral("messageMark")).size(), 1);
        }
        // The error record stays with the row...
        const auto errors = MailOfflineChangesDbProvider(m_mail).selectTransactionErrorInfo(iid);
        QCOMPARE(errors.size(), 1);
        QCOMPARE(errors.first().responseText().toLower(), QStringLiteral("mailbox is locked"));
        // ... and the next connection does not send it again.
        auto again = run();
        QVERIFY(again->signIn());
        QTest::qWait(500); // proves that the refused command is not sent again
        QCOMPARE(requests(QStringLiteral("messageMark")).size(), 1);
        QCOMPARE(journal().size(), 1);
    }

    void aRowThatLeftTheJournalWhileWaitingIsNotReplayed()
    {
        deliver(QStringLiteral("INBOX"), QStringLiteral("First"));
        QVERIFY(firstRun());
        const auto first = stored(QStringLiteral("INBOX"), QStringLiteral("First"));
        {
            auto offline = run();
            auto* flag = offline->manager->createEmailCommandT<EmailCommandMark>(first);
            flag->addFlag(Kestrune::Mail::EMailFlag::Flagged);
            QVERIFY(Fixture::run(flag));
            auto* move = offline->manager->createEmailCommandT<EmailCommandMoveTo>(first);
            move->setDestFolder(QStringLiteral("Junk"));
            QVERIFY(Fixture::run(move));
            QCOMPARE(journal().size(), 2);
        }
        // The mark's answer comes late, and the move of the same message waits for it;
        // meanwhile the move's row leaves the journal (carried out, merged or dropped elsewhere).
        m_server.server.injectFault(XimssTest::Fault::delay(1500).forTag(QStringLiteral("messageMark")).times(1));
        auto online = run();
        QVERIFY(online->signIn());
        QTRY_COMPARE(requests(QStringLiteral("messageMark")).size(), 1);
        QSqlQuery removal(m_mail);
        removal.prepare(QStringLiteral("DELETE FROM Mails_OfflineChanges WHERE IID = ? AND Command = 'moveTo'"));
        removal.addBindValue(first->getIID());
        QVERIFY(removal.exec());

        QTRY_COMPARE(journal(), QStringList());
        QTRY_VERIFY(serverMessage(serverMailbox(QStringLiteral("INBOX")), QStringLiteral("First"))->hasFlag("Flagged"));
        QTest::qWait(500); // proves that the row that left the journal is not replayed
        QCOMPARE(requests(QStringLiteral("messageMove")), QStringList());
        QCOMPARE(requests(QStringLiteral("messageMark")).size(), 1);
    }

    // Plain rows (marks, moves, copies, removals) of different messages go without waiting for
    // each other's answers, in the order the user made them; a row of a message whose earlier
    // row is on its way waits for its answer.

    // Plain rows (marks, moves, copies, removals) of different messages go without waiting for
    // each other's answers, in the order the user made them; a row of a message whose earlier
    // row is on its way waits for its answer.
    void rowsOfDifferentMessagesGoTogetherInTheirOrder()
    {
        for (const char* subject : { "One", "Two", "Three" }) {
            deliver(QStringLiteral("INBOX"), QLatin1String(subject));
        }
        QVERIFY(firstRun());
        {
            auto offline = run();
            const auto mark = [&](const char* subject) {
                auto* seen = offline->manager->createEmailCommandT<EmailCommandMark>(
                    stored(QStringLiteral("INBOX"), QLatin1String(subject)));
                seen->addFlag(Kestrune::Mail::EMailFlag::Seen);
                return Fixture::run(seen);
            };
            QVERIFY(mark("One"));
            QVERIFY(mark("Two"));
            QVERIFY(mark("Three"));
            // The same message as the first row: waits for the first row's answer.
            auto* move = offline->manager->createEmailCommandT<EmailCommandMoveTo>(
                stored(QStringLiteral("INBOX"), QStringLiteral("One")));
            move->setDestFolder(QStringLiteral("Junk"));
            QVERIFY(Fixture::run(move));
            QCOMPARE(journal().size(), 4);
        }
        // The answer to the first package with a mark is held: one package is on its way at a
        // time, so what starts meanwhile goes in the next package, together.
        m_server.server.injectFault(
            XimssTest::Fault::hold().on(XimssTest::Endpoint::Sync).forTag(QStringLiteral("messageMark")));
        auto online = run();
        online->agent->prepareState();
        // The replay starts its rows on this thread: once the first is on the server, the rows
        // that may go beside it have been started (they may have left with it, when another
        // package was on its way as the replay began).
        QTRY_VERIFY_WITH_TIMEOUT(!requests(QStringLiteral("messageMark")).isEmpty(), 15000);
        m_server.server.releaseHeldReplies();
        QTRY_COMPARE_WITH_TIMEOUT(journal(), QStringList(), 15000);

        QCOMPARE(commandOrder(), (QStringList { "messageMark", "messageMark", "messageMark", "messageMove" }));
        QStringList packages;
        for (const auto& request : m_server.server.requests()) {
            QStringList commands;
            for (const auto& element : request.ximssRequests()) {
                if (element.name() == QLatin1String("messageMark") || element.name() == QLatin1String("messageMove")) {
                    commands << element.name();
                }
            }
            if (!commands.isEmpty()) {
                packages << commands.join(QLatin1Char(' '));
            }
        }
        // The three marks in at most two packages (one at a time, they took three), and the move
        // of the first message in one of its own after them, once its mark was answered.
        const QString sent = packages.join(QStringLiteral(" | "));
        QVERIFY2(packages.size() == 2 || packages.size() == 3, qPrintable(sent));
        QCOMPARE(packages.last(), QStringLiteral("messageMove"));
        QCOMPARE(packages.mid(0, packages.size() - 1).join(QLatin1Char(' ')),
            QStringLiteral("messageMark messageMark messageMark"));

        const auto inbox = serverMailbox(QStringLiteral("INBOX"));
        QVERIFY(serverMessage(inbox, QStringLiteral("Two"))->hasFlag(QStringLiteral("Seen")));
        QVERIFY(serverMessage(inbox, QStringLiteral("Three"))->hasFlag(QStringLiteral("Seen")));
        QVERIFY(!serverMessage(inbox, QStringLiteral("One")));
        const auto* moved = serverMessage(serverMailbox(QStringLiteral("Junk")), QStringLiteral("One"));
        QVERIFY(moved);
        QVERIFY(moved->hasFlag(QStringLiteral("Seen")));
    }

    // The rows of one message go in the order the user made them, whatever waits: a copy
    // waits until its destination has been browsed in this session (so that a copy made before
    // a kill is not made again), and the message's move or removal made after it waits with it,
    // also in the later passes of the replay. (The move went in a later pass, with the other
    // messages' marks, and when the copy's turn came the message had gone from its folder: the
    // copy was never made, and nothing was said.)
    void aQueuedCopyHoldsTheMessagesLaterMoveOrRemoval_data()
    {
        QTest::addColumn<bool>("removed");
        QTest::newRow("copy, then move") << false;
        QTest::newRow("copy, then removal") << true;
    }
    void aQueuedCopyHoldsTheMessagesLaterMoveOrRemoval()
    {
        QFETCH(bool, removed);
        m_server.server.withState([](XimssTest::ServerState& state) {
            XimssTest::Mailbox archive;
            archive.name = QStringLiteral("Archive");
            state.findAccount(QStringLiteral("alice"))->mail.mailboxes.insert(archive.name, archive);
        });
        deliver(QStringLiteral("INBOX"), QStringLiteral("Keep a copy"));
        // More marks of other messages than go out at once: the replay takes several passes.
        constexpr int Others = 20;
        for (int i = 1; i <= Others; ++i) {
            deliver(QStringLiteral("INBOX"), QStringLiteral("Other %1").arg(i));
        }
        QVERIFY(firstRun());
        {
            auto offline = run();
            const auto kept = stored(QStringLiteral("INBOX"), QStringLiteral("Keep a copy"));
            auto* copy = offline->manager->createEmailCommandT<EmailCommandCopyTo>(kept);
            copy->setDestFolder(QStringLiteral("Junk"));
            QVERIFY(Fixture::run(copy));
            for (int i = 1; i <= Others; ++i) {
                auto* seen = offline->manager->createEmailCommandT<EmailCommandMark>(
                    stored(QStringLiteral("INBOX"), QStringLiteral("Other %1").arg(i)));
                seen->addFlag(Kestrune::Mail::EMailFlag::Seen);
                QVERIFY(Fixture::run(seen));
            }
            if (removed) {
                auto* removal = offline->manager->createEmailCommandT<EmailCommandRemove>(kept);
                QVERIFY(removal);
                QVERIFY(Fixture::run(removal));
            } else {
                auto* move = offline->manager->createEmailCommandT<EmailCommandMoveTo>(kept);
                move->setDestFolder(QStringLiteral("Archive"));
                QVERIFY(Fixture::run(move));
            }
            QCOMPARE(journal().size(), Others + 2);
        }
        // Junk is browsed only once the inbox's replay has run its first passes.
        m_server.server.injectFault(
            XimssTest::Fault::hold()
                .on(XimssTest::Endpoint::Sync)
                .forTag(QStringLiteral("folderOpen"), QStringLiteral("mailbox"), QStringLiteral("Junk")));
        auto online = run();
        QSignalSpy notices(online->manager, &FolderManager::error);
        online->agent->prepareState();
        // The marks go out while Junk's browse waits; a package that carries the browse itself
        // is held with the rest of its requests, and the session sends nothing behind it until
        // its answer comes: then Junk's answer comes once the held package is all there is.
        const auto marksOrHeld = [this]() {
            const int marks = requests(QStringLiteral("messageMark")).size();
            return marks == Others || m_server.server.heldReplies() > 0;
        };
        QTRY_VERIFY_WITH_TIMEOUT(marksOrHeld(), 20000);
        m_server.server.releaseHeldReplies();
        QTRY_COMPARE_WITH_TIMEOUT(requests(QStringLiteral("messageMark")).size(), Others, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(journal(), QStringList(), 20000);

        const QString target = removed ? QStringLiteral("Trash") : QStringLiteral("Archive");
        QVERIFY(!serverMessage(serverMailbox(QStringLiteral("INBOX")), QStringLiteral("Keep a copy")));
        QVERIFY(serverMessage(serverMailbox(target), QStringLiteral("Keep a copy")));
        QVERIFY(serverMessage(serverMailbox(QStringLiteral("Junk")), QStringLiteral("Keep a copy")));
        const QStringList order = commandOrder();
        const QString last = removed ? QStringLiteral("messageRemove") : QStringLiteral("messageMove");
        QVERIFY2(order.indexOf(QStringLiteral("messageCopy")) >= 0
                && order.indexOf(QStringLiteral("messageCopy")) < order.indexOf(last),
            qPrintable(order.join(QLatin1Char(' '))));
        QCOMPARE(notices.count(), 0);
    }

    // A change queued after the message's move reaches its moved copy: the message goes over
    // to the destination with its later rows, and they go once that folder lists the copy and
    // gives it its UID. (The move's success deleted the message's rows: the flag was lost.)
    void aChangeQueuedAfterAMoveReachesTheMovedCopy()
    {
        m_server.server.withState([](XimssTest::ServerState& state) {
            XimssTest::Mailbox archive;
            archive.name = QStringLiteral("Archive");
            state.findAccount(QStringLiteral("alice"))->mail.mailboxes.insert(archive.name, archive);
        });
        deliver(QStringLiteral("INBOX"), QStringLiteral("Move, then flag"));
        QVERIFY(firstRun());
        {
            auto offline = run();
            const auto message = stored(QStringLiteral("INBOX"), QStringLiteral("Move, then flag"));
            auto* move = offline->manager->createEmailCommandT<EmailCommandMoveTo>(message);
            move->setDestFolder(QStringLiteral("Archive"));
            QVERIFY(Fixture::run(move));
            auto* flag = offline->manager->createEmailCommandT<EmailCommandMark>(message);
            flag->addFlag(Kestrune::Mail::EMailFlag::Flagged);
            QVERIFY(Fixture::run(flag));
            QCOMPARE(journal().size(), 2);
        }
        auto online = run();
        QSignalSpy notices(online->manager, &FolderManager::error);
        QVERIFY(online->signIn(SpecialFolders + QStringList { QStringLiteral("Archive") }));
        QTRY_COMPARE_WITH_TIMEOUT(journal(), QStringList(), 20000);
        QVERIFY(!serverMessage(serverMailbox(QStringLiteral("INBOX")), QStringLiteral("Move, then flag")));
        const auto archive = serverMailbox(QStringLiteral("Archive"));
        const auto* moved = serverMessage(archive, QStringLiteral("Move, then flag"));
        QVERIFY(moved);
        QVERIFY(moved->hasFlag(QStringLiteral("Flagged")));
        // One row of it here, in the destination, with the copy's UID, in step.
        QTRY_COMPARE(
            rows(QStringLiteral("SELECT Mailbox, UID, ObjectState FROM Mails WHERE Subject = 'Move, then flag'")),
            QStringList { QStringLiteral("Archive|%1|5").arg(moved->uid) });
        QCOMPARE(notices.count(), 0);
    }

    // A replayed change that fails because the connection broke (a server restart) stays
    // queued and is carried out by the replay: the user hears nothing of it. (Each such
    // failure was shown as "Failed to mark ..." for a change that was then made.)
    void aFailureTheReplayCarriesOutLaterIsNotShown()
    {
        deliver(QStringLiteral("INBOX"), QStringLiteral("Broken once"));
        QVERIFY(firstRun());
        {
            auto offline = run();
            auto* seen = offline->manager->createEmailCommandT<EmailCommandMark>(
                stored(QStringLiteral("INBOX"), QStringLiteral("Broken once")));
            seen->addFlag(Kestrune::Mail::EMailFlag::Seen);
            QVERIFY(Fixture::run(seen));
        }
        m_server.server.scriptReply(
            QStringLiteral("messageMark"), XimssTest::ScriptedReply::error(404, "unknown session"));
        auto online = run();
        QSignalSpy notices(online->manager, &FolderManager::error);
        QVERIFY(online->signIn());
        QTRY_COMPARE_WITH_TIMEOUT(journal(), QStringList(), 20000);
        QCOMPARE(requests(QStringLiteral("messageMark")).size(), 2);
        QVERIFY(serverMessage(serverMailbox(QStringLiteral("INBOX")), QStringLiteral("Broken once"))->hasFlag("Seen"));
        QCOMPARE(notices.count(), 0);
    }

    // A row that another live command carries when its folder's queue is read (a browse while
    // the user's own mark is on its way) is left to that command. That command fails here
    // (an answer of a session the server no longer has: 404) after the folder's last browse,
    // and nothing of its own tries again: the row is replayed once the command is gone, in the
    // same run, not only at the next start.
    void aRowLeftToACommandThatFailsIsReplayedInTheSameRun()
    {
        deliver(QStringLiteral("INBOX"), QStringLiteral("Carried"));
        QVERIFY(firstRun());
        auto online = run();
        QVERIFY(online->signIn());
        m_server.server.injectFault(XimssTest::Fault::delay(1500).forTag(QStringLiteral("messageMark")).times(1));
        m_server.server.scriptReply(
            QStringLiteral("messageMark"), XimssTest::ScriptedReply::error(404, "unknown session"));
        auto* mark = online->manager->createEmailCommandT<EmailCommandMark>(
            stored(QStringLiteral("INBOX"), QStringLiteral("Carried")));
        mark->addFlag(Kestrune::Mail::EMailFlag::Seen);
        QSignalSpy failed(mark, &AbstractCommand::failed);
        mark->exec();
        QTRY_COMPARE_WITH_TIMEOUT(requests(QStringLiteral("messageMark")).size(), 1, 10000);
        QCOMPARE(journal().size(), 1);
        // The folder's queue is read while the mark is on its way, as a browse does.
        online->manager->synchronizer()->syncEmailCommands(online->manager->getMailbox(QStringLiteral("INBOX")));
        QVERIFY(failed.wait(10000));
        QTRY_COMPARE_WITH_TIMEOUT(journal(), QStringList(), 10000);
        QCOMPARE(requests(QStringLiteral("messageMark")).size(), 2);
        QVERIFY(serverMessage(serverMailbox(QStringLiteral("INBOX")), QStringLiteral("Carried"))->hasFlag("Seen"));
    }

    // The server restarts while the replay runs (every session ends, the synchronisation IDs
    // go): the client signs in with a new session and the rest of the queue reaches the server
    // in the same run, each change once.
    void aServerRestartDuringReplayIsFinishedInTheSameRun_data()
    {
        QTest::addColumn<int>("restartAfter");
        QTest::addColumn<int>("delayMs");
        QTest::newRow("first mark on its way") << 1 << 1500;
        QTest::newRow("third mark on its way") << 3 << 1500;
        QTest::newRow("third mark answered at once") << 3 << 0;
        QTest::newRow("fifth mark answered late") << 5 << 300;
    }
    void aServerRestartDuringReplayIsFinishedInTheSameRun()
    {
        QFETCH(int, restartAfter);
        QFETCH(int, delayMs);
        const int count = 6;
        for (int i = 1; i <= count; ++i) {
            deliver(QStringLiteral("INBOX"), QStringLiteral("Restart %1").arg(i));
        }
        QVERIFY(firstRun());
        {
            auto offline = run();
            for (int i = 1; i <= count; ++i) {
                auto* seen = offline->manager->createEmailCommandT<EmailCommandMark>(
                    stored(QStringLiteral("INBOX"), QStringLiteral("Restart %1").arg(i)));
                seen->addFlag(Kestrune::Mail::EMailFlag::Seen);
                QVERIFY(Fixture::run(seen));
            }
            QCOMPARE(journal().size(), count);
        }
        if (delayMs > 0) {
            m_server.server.injectFault(XimssTest::Fault::delay(delayMs).forTag(QStringLiteral("messageMark")));
        }
        auto online = run();
        online->agent->prepareState();
        QTRY_VERIFY_WITH_TIMEOUT(requests(QStringLiteral("messageMark")).size() >= restartAfter, 15000);
        CrashTest::restartServer(m_server.server);
        m_server.server.clearScriptsAndFaults();
        QTRY_COMPARE_WITH_TIMEOUT(journal(), QStringList(), 30000);
        const auto inbox = serverMailbox(QStringLiteral("INBOX"));
        for (int i = 1; i <= count; ++i) {
            const auto* message = serverMessage(inbox, QStringLiteral("Restart %1").arg(i));
            QVERIFY(message);
            QVERIFY2(message->hasFlag(QStringLiteral("Seen")), qPrintable(QString::number(i)));
        }
    }

    void aRestartInTheMiddleOfReplayLosesNothingAndSendsNothingTwice()
    {
        deliver(QStringLiteral("INBOX"), QStringLiteral("Read me"));
        deliver(QStringLiteral("INBOX"), QStringLiteral("Move me"));
        QVERIFY(firstRun());
        QString sentId;
        {
            auto offline = run();
            auto email = outgoing(QStringLiteral("Only once"));
            QVERIFY(offline->manager->tryStoreMailLocal(email, QStringLiteral("Sent")));
            sentId = email->getMessageId();
            auto* send = offline->manager->createEmailCommandT<EmailCommandSend>(email);
            send->setSaveFolder(QStringLiteral("Sent"));
            QVERIFY(Fixture::run(send));
            auto* seen = offline->manager->createEmailCommandT<EmailCommandMark>(
                stored(QStringLiteral("INBOX"), QStringLiteral("Read me")));
            seen->addFlag(Kestrune::Mail::EMailFlag::Seen);
            QVERIFY(Fixture::run(seen));
            auto* move = offline->manager->createEmailCommandT<EmailCommandMoveTo>(
                stored(QStringLiteral("INBOX"), QStringLiteral("Move me")));
            move->setDestFolder(QStringLiteral("Junk"));
            QVERIFY(Fixture::run(move));
            QCOMPARE(journal().size(), 3);
        }
        // The server carries out the submission and the mark, but their answers come too
        // late: the client stops while they are on their way.
        m_server.server.injectFault(XimssTest::Fault::delay(4000).forTag(QStringLiteral("messageSubmit")));
        m_server.server.injectFault(XimssTest::Fault::delay(4000).forTag(QStringLiteral("messageMark")));
        {
            auto interrupted = run();
            interrupted->agent->prepareState();
            QTRY_VERIFY_WITH_TIMEOUT(!requests(QStringLiteral("messageSubmit")).isEmpty()
                    && !requests(QStringLiteral("messageMark")).isEmpty(),
                10000);
        }
        QCOMPARE(submittedWithMessageId(sentId), 1);
        QVERIFY(!journal().isEmpty());
        m_server.server.clearScriptsAndFaults();

        auto restarted = run();
        QVERIFY(restarted->signIn());
        QTRY_COMPARE(journal(), QStringList());
        // Everything the user did offline happened, and the message went out once.
        QCOMPARE(submittedWithMessageId(sentId), 1);
        QCOMPARE(requests(QStringLiteral("messageSubmit")).size(), 1);
        const auto inbox = serverMailbox(QStringLiteral("INBOX"));
        QVERIFY(serverMessage(inbox, QStringLiteral("Read me"))->hasFlag(QStringLiteral("Seen")));
        QVERIFY(serverMessage(serverMailbox(QStringLiteral("Junk")), QStringLiteral("Move me")));
        QVERIFY(!serverMessage(inbox, QStringLiteral("Move me")));
        // The message is the server copy in Sent now, once.
        QTRY_COMPARE(rows(QStringLiteral("SELECT count(*), min(ObjectState) FROM Mails WHERE Subject = 'Only once'")),
            QStringList { "1|5" });
    }
};

QTEST_MAIN(TestMailManager)
#include "tst_mailmanager.moc"
