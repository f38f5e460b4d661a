// Offline changes exactly once when things go wrong between the client and the server: a
// change the server made before the client stopped, a reply that never came, a server that
// restarts, a client that ends while an answer is on its way, a store that cannot take a
// window, and a store that is damaged. Each test runs the client one or more times on a mail
// database that outlives each run, against the loopback server.

#include "../../Support/MailTestSupport.h"

#include "Agent/AgentManager.h"
#include "Database/OfflineChangesDbProvider.h"
#include "Mail/EmailCommandMark.h"
#include "Mail/EmailCommandSend.h"
#include "Mail/EmailFolderCommands.h"
#include "Mail/MailStoreRecovery.h"
#include "Mail/MailboxReader.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QThread>

using namespace MailTest;

namespace {

const QStringList Folders { "INBOX", "Drafts", "Sent", "Trash", "Junk" };

QByteArray rawMessage(const QString& subject, const QString& messageId)
{
    return QStringLiteral("From: Bob <bob@example.test>\r\nTo: alice@example.test\r\nSubject: %1\r\n"
                          "Message-ID: %2\r\nDate: Mon, 01 Jun 2026 10:00:00 +0000\r\n\r\nHello.\r\n")
        .arg(subject, messageId)
        .toUtf8();
}

/// A message of alice to bob, not stored yet.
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

/// One run of the client: an agent for alice with her mail manager, on the kept database or,
/// with a registry folder, on the store the manager opens itself there.
class Client
{
public:
    Client(AgentTest::Server& server, AgentTest::AccountsDb& accounts, const QSqlDatabase& mail)
    {
        make(server, accounts);
        manager->setDbEngine(mail);
        manager->initialize();
    }
    /// The manager opens "<user name>_mail.db" in the registry's folder itself.
    Client(AgentTest::Server& server, AgentTest::AccountsDb& accounts)
    {
        make(server, accounts);
        manager->initialize();
    }

    bool signIn()
    {
        agent->prepareState();
        return MaerluneTest::waitFor([this]() { return agent->state() == XIMSSAgent::Authorized; }, 10000)
            && MaerluneTest::waitFor([this]() { return loaded(); }, 10000);
    }
    bool loaded() const
    {
        for (const QString& name : Folders) {
            const auto folder = manager->getMailbox(name);
            if (!folder || folder->getState() != Mailbox::Loaded) {
                return false;
            }
        }
        return true;
    }

    std::unique_ptr<XIMSSAgent> agent;
    MailManager* manager = nullptr;

private:
    void make(AgentTest::Server& server, AgentTest::AccountsDb& accounts)
    {
        auto info = server.record();
        info->setUserName(QStringLiteral("alice@example.test"));
        agent = std::make_unique<XIMSSAgent>(accounts.db, info);
        agent->initializeAccountData(info);
        manager = agent->getPlugin<MailManager>();
    }
};

class TestOfflineFaults : public QObject
{
    Q_OBJECT

private:
    AgentTest::Server m_server;
    std::unique_ptr<AgentTest::AccountsDb> m_accounts;
    std::unique_ptr<QTemporaryDir> m_dir;
    QSqlDatabase m_mail;
    int m_serial = 0;

    std::unique_ptr<Client> client() { return std::make_unique<Client>(m_server, *m_accounts, m_mail); }

    int deliver(const QString& folder, const QString& subject, const QString& messageId = QString())
    {
        return m_server.server.deliverMessage(QStringLiteral("alice"),
            rawMessage(subject, messageId.isEmpty() ? QStringLiteral("<f%1@example.test>").arg(++m_serial) : messageId),
            {}, folder);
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
        return rows(QStringLiteral("SELECT Command, Param FROM Mails_OfflineChanges ORDER BY ID"));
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
    int requestCount(const QString& tag) const
    {
        int count = 0;
        for (const auto& request : m_server.server.requests()) {
            for (const auto& element : request.ximssRequests()) {
                count += element.name() == tag ? 1 : 0;
            }
        }
        return count;
    }
    int onServer(const QString& folder, const QString& subject) const
    {
        int count = 0;
        const auto box
            = m_server.server.mailbox(QStringLiteral("alice"), folder); // a copy: the loop must not outlive it
        for (const auto& message : box->messages) {
            count += message.raw.contains(("Subject: " + subject + "\r\n").toUtf8()) ? 1 : 0;
        }
        return count;
    }
    /// Reads every folder once and ends, leaving their rows and marks in the database.
    bool firstRun()
    {
        int messages = 0;
        for (const QString& name : Folders) {
            messages += m_server.server.mailbox(QStringLiteral("alice"), name)->messages.size();
        }
        auto first = client();
        return first->signIn() && MaerluneTest::waitFor([&]() {
            return rows(QStringLiteral("SELECT count(*) FROM Mails")) == QStringList { QString::number(messages) };
        });
    }
    /// The server goes down and comes back on the same port: its sessions are gone.
    bool restartServer()
    {
        const quint16 port = m_server.server.port();
        m_server.server.close();
        for (const QString& id : m_server.server.sessionIds()) {
            m_server.server.endSession(id);
        }
        return m_server.server.listen(port);
    }

private Q_SLOTS:
    void initTestCase()
    {
        MailManager::registerPlugin();
        QVERIFY(m_server.start());
        // Not "accounts": the registry opens a connection of that name in the damaged-store test.
        m_accounts = std::make_unique<AgentTest::AccountsDb>(QStringLiteral("offline-faults-accounts"));
        QVERIFY(m_accounts->ok);
        m_server.server.withState([](XimssTest::ServerState& state) {
            for (const auto& pref : { qMakePair(QStringLiteral("SentBox"), QStringLiteral("Sent")),
                     qMakePair(QStringLiteral("DraftsBox"), QStringLiteral("Drafts")),
                     qMakePair(QStringLiteral("TrashBox"), QStringLiteral("Trash")),
                     qMakePair(QStringLiteral("JunkBox"), QStringLiteral("Junk")) }) {
                state.defaultPrefs.insert(pref.first, XimssTest::XmlElement(pref.first).setText(pref.second));
            }
        });
    }
    void init()
    {
        m_server.reset();
        m_server.server.withState([](XimssTest::ServerState& state) {
            XimssTest::Account* alice = state.findAccount(QStringLiteral("alice"));
            for (const QString& name : Folders) {
                XimssTest::Mailbox mailbox;
                mailbox.name = name;
                alice->mail.mailboxes.insert(name, mailbox);
            }
            state.sentMessages.clear();
        });
        m_dir = std::make_unique<QTemporaryDir>();
        m_mail = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("offline-faults"));
        m_mail.setDatabaseName(m_dir->filePath(QStringLiteral("mail.db")));
        QVERIFY(m_mail.open());
    }
    void cleanup()
    {
        m_mail.close();
        m_mail = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("offline-faults"));
        m_dir.reset();
    }

    // A change the server made already ----------------------------------------------------------

    void aReplayedMoveOrRemovalWhoseMessageHasLeftIsDone_data()
    {
        QTest::addColumn<bool>("move");
        QTest::addColumn<QString>("target");
        QTest::newRow("move") << true << QStringLiteral("Junk");
        QTest::newRow("removal") << false << QStringLiteral("Trash");
    }
    void aReplayedMoveOrRemovalWhoseMessageHasLeftIsDone()
    {
        QFETCH(bool, move);
        QFETCH(QString, target);
        deliver(QStringLiteral("INBOX"), QStringLiteral("Moved before"));
        QVERIFY(firstRun());
        {
            auto offline = client();
            const auto email = stored(QStringLiteral("INBOX"), QStringLiteral("Moved before"));
            AbstractCommand* command = nullptr;
            if (move) {
                auto* moveTo = offline->manager->createEmailCommandT<EmailCommandMoveTo>(email);
                moveTo->setDestFolder(target);
                command = moveTo;
            } else {
                command = offline->manager->createEmailCommandT<EmailCommandRemove>(email);
            }
            QVERIFY(Fixture::run(command));
            QCOMPARE(journal().size(), 1);
        }
        // The change reached the server in a run that stopped before it heard the answer.
        m_server.server.withState([&target](XimssTest::ServerState& state) {
            auto& boxes = state.findAccount(QStringLiteral("alice"))->mail.mailboxes;
            XimssTest::StoredMessage message = boxes[QStringLiteral("INBOX")].messages.takeFirst();
            boxes[target].append(message);
        });

        auto online = client();
        QSignalSpy errors(online->manager, &FolderManager::error);
        QVERIFY(online->signIn());
        // The server no longer has the message where it was: the change is done, and the
        // message's stale row leaves the inbox with it.
        QTRY_COMPARE(journal(), QStringList());
        QTRY_COMPARE(rows(QStringLiteral("SELECT count(*) FROM Mails WHERE Mailbox = 'INBOX'")), QStringList { "0" });
        for (const QList<QVariant>& arguments : qAsConst(errors)) {
            const QString header = arguments.first().value<NotificationError>().header();
            QVERIFY2(!header.startsWith(QLatin1String("Failed to moveTo")) && !header.startsWith("Failed to remove"),
                qPrintable(header));
        }
        QCOMPARE(onServer(target, QStringLiteral("Moved before")), 1);
        online.reset();

        // The next start has nothing left to send.
        m_server.server.clearRequests();
        QVERIFY(client()->signIn());
        QCOMPARE(requestCount(QStringLiteral("messageMove")) + requestCount(QStringLiteral("messageRemove")), 0);
    }

    // Copies queued offline, the server carrying some of them out in a run that stopped
    // before their answers: the next start finds those in the destination and makes them no
    // second time, and makes the others. A message copied twice on purpose gets two copies,
    // also when the server made the first before the stop. (Every queued copy was made
    // again, and the second copy of a message replaced the first in the journal.)
    void aReplayedCopyTheServerMadeIsNotMadeAgain()
    {
        const QString junk = QStringLiteral("Junk");
        deliver(QStringLiteral("INBOX"), QStringLiteral("Copied before"));
        deliver(QStringLiteral("INBOX"), QStringLiteral("Copied twice"));
        deliver(QStringLiteral("INBOX"), QStringLiteral("Copied after"));
        // A copy of "Copied twice" that the user made long before is in Junk already.
        m_server.server.withState([&junk](XimssTest::ServerState& state) {
            auto& boxes = state.findAccount(QStringLiteral("alice"))->mail.mailboxes;
            boxes[junk].append(boxes[QStringLiteral("INBOX")].messages.at(1));
        });
        QVERIFY(firstRun());
        {
            auto offline = client();
            for (const QString& subject : { QStringLiteral("Copied before"), QStringLiteral("Copied twice"),
                     QStringLiteral("Copied twice"), QStringLiteral("Copied after") }) {
                auto* copy = offline->manager->createEmailCommandT<EmailCommandCopyTo>(
                    stored(QStringLiteral("INBOX"), subject));
                copy->setDestFolder(junk);
                QVERIFY(Fixture::run(copy));
            }
            QCOMPARE(
                journal(), (QStringList { "copyTo|Junk\n0", "copyTo|Junk\n1", "copyTo|Junk\n2", "copyTo|Junk\n0" }));
        }
        // The server made the first three (one of each message, the first of the two of
        // "Copied twice") in a run that stopped before it heard the answers.
        m_server.server.withState([&junk](XimssTest::ServerState& state) {
            auto& boxes = state.findAccount(QStringLiteral("alice"))->mail.mailboxes;
            boxes[junk].append(boxes[QStringLiteral("INBOX")].messages.at(0));
            boxes[junk].append(boxes[QStringLiteral("INBOX")].messages.at(1));
        });
        m_server.server.clearRequests();

        auto online = client();
        QVERIFY(online->signIn());
        QTRY_COMPARE(journal(), QStringList());
        QTest::qWait(200); // proves that nothing more is sent
        QCOMPARE(onServer(junk, QStringLiteral("Copied before")), 1);
        QCOMPARE(onServer(junk, QStringLiteral("Copied twice")), 3);
        QCOMPARE(onServer(junk, QStringLiteral("Copied after")), 1);
        QCOMPARE(requestCount(QStringLiteral("messageCopy")), 2);
        QCOMPARE(onServer(QStringLiteral("INBOX"), QStringLiteral("Copied twice")), 1);
    }

    void aRefusedMoveOfAMessageStillThereStaysRefused()
    {
        deliver(QStringLiteral("INBOX"), QStringLiteral("Locked"));
        QVERIFY(firstRun());
        m_server.server.scriptReply(
            QStringLiteral("messageMove"), XimssTest::ScriptedReply::error(403, "not permitted"));
        auto online = client();
        QVERIFY(online->signIn());
        auto* move = online->manager->createEmailCommandT<EmailCommandMoveTo>(
            stored(QStringLiteral("INBOX"), QStringLiteral("Locked")));
        move->setDestFolder(QStringLiteral("Junk"));
        QSignalSpy failed(move, &AbstractCommand::failed);
        QVERIFY(Fixture::run(move));
        QCOMPARE(failed.count(), 1);
        QTRY_COMPARE(journal(), QStringList { "moveTo|Junk" });
        QCOMPARE(rows(QStringLiteral("SELECT ObjectState FROM Mails WHERE Subject = 'Locked'")), QStringList { "8" });
    }

    // New messages and their server copies -------------------------------------------------------

    void aSavedMessageTakesTheUidOfItsServerCopy()
    {
        QVERIFY(firstRun());
        QString messageId;
        {
            auto online = client();
            QVERIFY(online->signIn());
            auto email = outgoing(QStringLiteral("Imported"));
            QVERIFY(online->manager->tryStoreMailLocal(email, QStringLiteral("Junk")));
            messageId = email->getMessageId();
            QVERIFY(Fixture::run(online->manager->createEmailCommandT<EmailCommandSave>(email)));
            const int uid
                = m_server.server.mailbox(QStringLiteral("alice"), QStringLiteral("Junk"))->messages.last().uid;
            // The row has the copy's UID with its journal row gone, in one step.
            QCOMPARE(rows(QStringLiteral("SELECT UID, ObjectState FROM Mails WHERE MessageID = '%1'").arg(messageId)),
                QStringList { QStringLiteral("%1|5").arg(uid) });
            QCOMPARE(journal(), QStringList());
        }
        // However the folder is read later, the copy is that row.
        auto restarted = client();
        QVERIFY(restarted->signIn());
        QTest::qWait(300); // proves that no second row comes
        QCOMPARE(rows(QStringLiteral("SELECT count(*) FROM Mails WHERE MessageID = '%1'").arg(messageId)),
            QStringList { "1" });
    }

    void aMessageMadeBeforeTheStopMeetsItsServerCopyOnce_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("booked"); ///< the journal row went before the stop
        QTest::addColumn<bool>("merged"); ///< the copy was merged into the row before the stop
        QTest::newRow("sent, the row still queued") << "send"
                                                    << "Sent" << false << false;
        QTest::newRow("sent and booked, the copy not read yet") << "send"
                                                                << "Sent" << true << false;
        QTest::newRow("sent, the copy merged, the row still queued") << "send"
                                                                     << "Sent" << false << true;
        QTest::newRow("saved, the row still queued") << "save"
                                                     << "Junk" << false << false;
        QTest::newRow("saved and booked, the copy not read yet") << "save"
                                                                 << "Junk" << true << false;
        // A new draft: its row names no copy to replace.
        QTest::newRow("draft saved, the row still queued") << "saveDraft"
                                                           << "Drafts" << false << false;
        QTest::newRow("draft saved and booked, the copy not read yet") << "saveDraft"
                                                                       << "Drafts" << true << false;
        QTest::newRow("draft saved, the copy merged, the row still queued") << "saveDraft"
                                                                            << "Drafts" << false << true;
    }
    void aMessageMadeBeforeTheStopMeetsItsServerCopyOnce()
    {
        QFETCH(QString, command);
        QFETCH(QString, folder);
        QFETCH(bool, booked);
        QFETCH(bool, merged);
        QVERIFY(firstRun());
        QString messageId;
        {
            auto offline = client();
            auto email = outgoing(QStringLiteral("Made offline"));
            QVERIFY(offline->manager->tryStoreMailLocal(email, folder));
            messageId = email->getMessageId();
            if (command == QLatin1String("send")) {
                auto* send = offline->manager->createEmailCommandT<EmailCommandSend>(email);
                send->setSaveFolder(folder);
                QVERIFY(Fixture::run(send));
            } else if (command == QLatin1String("saveDraft")) {
                auto* draft = offline->manager->createEmailCommandT<EmailCommandSaveDraft>(email);
                draft->setDraftUid(-1);
                QVERIFY(Fixture::run(draft));
            } else {
                QVERIFY(Fixture::run(offline->manager->createEmailCommandT<EmailCommandSave>(email)));
            }
        }
        // What the server did before the client stopped: the copy is in the folder.
        const int uid = deliver(folder, QStringLiteral("Made offline"), messageId);
        if (booked) {
            QSqlQuery(m_mail).exec(QStringLiteral("DELETE FROM Mails_OfflineChanges;"));
            QSqlQuery(m_mail).exec(
                QStringLiteral("UPDATE Mails SET ObjectState = 5 WHERE MessageID = '%1';").arg(messageId));
        }
        if (merged) {
            // ... and an earlier run read it into the row, past the folder's mark.
            QSqlQuery(m_mail).exec(
                QStringLiteral("UPDATE Mails SET UID = %1 WHERE MessageID = '%2';").arg(uid).arg(messageId));
            QSqlQuery(m_mail).exec(
                QStringLiteral("UPDATE Mailboxes SET UIDNext = %1 WHERE Name = '%2';").arg(uid + 1).arg(folder));
        }

        auto restarted = client();
        QSignalSpy errors(restarted->manager, &FolderManager::error);
        QVERIFY(restarted->signIn());
        QTRY_COMPARE(journal(), QStringList());
        QTRY_COMPARE(rows(QStringLiteral("SELECT UID, ObjectState FROM Mails WHERE MessageID = '%1'").arg(messageId)),
            QStringList { QStringLiteral("%1|5").arg(uid) });
        QTest::qWait(300); // proves that the message is not sent or stored again
        QCOMPARE(requestCount(QStringLiteral("messageSubmit")) + requestCount(QStringLiteral("messageAppend")), 0);
        QCOMPARE(onServer(folder, QStringLiteral("Made offline")), 1);
        QCOMPARE(errors.count(), 0);
    }

    // A draft of the server edited offline is saved over its copy once: its row names the copy
    // it replaces, which is no sign of its own save having gone through.
    void aDraftEditedOfflineReplacesItsServerCopyOnce()
    {
        const int old
            = deliver(QStringLiteral("Drafts"), QStringLiteral("Draft kept"), QStringLiteral("<d1@example.test>"));
        QVERIFY(firstRun());
        {
            auto offline = client();
            const auto email = stored(QStringLiteral("Drafts"), QStringLiteral("Draft kept"));
            QVERIFY(email);
            QCOMPARE(email->uid(), old);
            // As the composer keeps an edited draft: its row and details, then its save.
            email->setSubject(QStringLiteral("Draft edited"));
            email->appendMime(Kestrune::Mail::MIME::asData(
                MimeType::Text, MimeSubtype::Plain, QByteArrayLiteral("Edited."), QStringLiteral("utf-8")));
            email->rebuildDetails();
            MailDbProvider mails(m_mail);
            QVERIFY(mails.update(email) && mails.updateDetails(email));
            auto* draft = offline->manager->createEmailCommandT<EmailCommandSaveDraft>(email);
            draft->setDraftUid(email->uid());
            QVERIFY(Fixture::run(draft));
            QCOMPARE(journal(), QStringList { QStringLiteral("saveDraft|%1").arg(old) });
        }
        auto restarted = client();
        QSignalSpy errors(restarted->manager, &FolderManager::error);
        QVERIFY(restarted->signIn());
        QTRY_COMPARE(journal(), QStringList());
        QTRY_COMPARE(onServer(QStringLiteral("Drafts"), QStringLiteral("Draft edited")), 1);
        QTest::qWait(300); // proves that it is not stored again
        QCOMPARE(requestCount(QStringLiteral("messageAppend")), 1);
        QCOMPARE(onServer(QStringLiteral("Drafts"), QStringLiteral("Draft kept")), 0);
        QCOMPARE(errors.count(), 0);
    }

    // Reading a folder ----------------------------------------------------------------------------

    void theFolderRowNeverClaimsMoreThanTheStoredRows()
    {
        deliver(QStringLiteral("INBOX"), QStringLiteral("Before"));
        QVERIFY(firstRun());
        QSqlQuery refuse(m_mail);
        QVERIFY(refuse.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Mails WHEN NEW.Subject = 'Poison' "
                                           "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
        deliver(QStringLiteral("INBOX"), QStringLiteral("Fine"));
        deliver(QStringLiteral("INBOX"), QStringLiteral("Poison"));
        {
            auto refused = client();
            QSignalSpy errors(refused->manager, &FolderManager::error);
            QVERIFY(refused->signIn());
            QTRY_VERIFY(errors.count() >= 1);
            QTest::qWait(200); // proves that the refused window is not stored later
            // The window's rows went, and so did the mark that would have said they are there.
            QCOMPARE(rows(QStringLiteral("SELECT UIDNext FROM Mailboxes WHERE Name = 'INBOX'")), QStringList { "2" });
            QCOMPARE(refused->manager->reader(QStringLiteral("INBOX"))->storedUidNext(), 2);
        }
        // Once the store takes them, the next run reads them from where the rows end.
        QVERIFY(QSqlQuery(m_mail).exec(QStringLiteral("DROP TRIGGER refuse")));
        auto next = client();
        QVERIFY(next->signIn());
        QTRY_COMPARE(rows(QStringLiteral("SELECT Subject FROM Mails WHERE Mailbox = 'INBOX' ORDER BY UID")),
            (QStringList { "Before", "Fine", "Poison" }));
        QTRY_COMPARE(rows(QStringLiteral("SELECT UIDNext FROM Mailboxes WHERE Name = 'INBOX'")), QStringList { "4" });
    }

    void aFullStoreHoldsTheReadingWithOneErrorUntilItTakesWindowsAgain()
    {
        QVERIFY(firstRun());
        m_server.server.generateMessages(QStringLiteral("alice"), QStringLiteral("INBOX"), 600, 3);
        // The store may not grow past its size now, as on a full disk.
        QSqlQuery pages(m_mail);
        QVERIFY(pages.exec(QStringLiteral("PRAGMA page_count;")) && pages.next());
        QVERIFY(QSqlQuery(m_mail).exec(QStringLiteral("PRAGMA max_page_count = %1;").arg(pages.value(0).toInt() + 8)));
        m_server.server.clearRequests();

        auto full = client();
        QSignalSpy errors(full->manager, &FolderManager::error);
        full->agent->prepareState();
        QTRY_VERIFY_WITH_TIMEOUT(full->manager->reader(QStringLiteral("INBOX"))
                && full->manager->reader(QStringLiteral("INBOX"))->isStoreFailing(),
            15000);
        // A window asked for before the store failed may still be on its way to the server: the
        // count starts once the server has answered everything it was sent.
        const QString session = full->agent->getConnectionInfo()->getSessionId();
        QVERIFY(m_server.server.waitSettled(MaerluneTest::scaledTimeout(10000), session));
        const int browsed = requestCount(QStringLiteral("folderBrowse"));
        QTest::qWait(MailboxReader::StoreRetryFirstMs / 2); // proves that no window is asked for meanwhile
        QCOMPARE(requestCount(QStringLiteral("folderBrowse")), browsed);
        QCOMPARE(errors.count(), 1);

        // Space comes back: after the pause the folder is read on from the stored rows.
        QVERIFY(QSqlQuery(m_mail).exec(QStringLiteral("PRAGMA max_page_count = 1073741823;")));
        QTRY_COMPARE_WITH_TIMEOUT(full->manager->mailboxCount(QStringLiteral("INBOX")), 600, 30000);
        QTRY_COMPARE(full->manager->getMailbox(QStringLiteral("INBOX"))->getState(), Mailbox::Loaded);
        QCOMPARE(rows(QStringLiteral("SELECT count(*), count(DISTINCT UID) FROM Mails WHERE Mailbox = 'INBOX'")),
            QStringList { "600|600" });
        QCOMPARE(errors.count(), 1);
    }

    // The server restarts ---------------------------------------------------------------------------

    void replayFinishesInTheSameRunWhenTheServerRestarts()
    {
        for (int i = 0; i < 6; ++i) {
            deliver(QStringLiteral("INBOX"), QStringLiteral("Flag %1").arg(i));
        }
        QVERIFY(firstRun());
        {
            auto offline = client();
            for (int i = 0; i < 6; ++i) {
                auto* flag = offline->manager->createEmailCommandT<EmailCommandMark>(
                    stored(QStringLiteral("INBOX"), QStringLiteral("Flag %1").arg(i)));
                flag->addFlag(Kestrune::Mail::EMailFlag::Flagged);
                QVERIFY(Fixture::run(flag));
            }
        }
        // The third mark is on its way when the server goes down.
        m_server.server.injectFault(XimssTest::Fault::delay(800).forTag(QStringLiteral("messageMark")).times(3));
        auto online = client();
        QVERIFY(online->signIn());
        QTRY_VERIFY_WITH_TIMEOUT(requestCount(QStringLiteral("messageMark")) >= 3, 10000);
        QVERIFY(restartServer());
        QTRY_COMPARE_WITH_TIMEOUT(journal(), QStringList(), 30000);
        const auto inbox = m_server.server.mailbox(QStringLiteral("alice"), QStringLiteral("INBOX"));
        for (const auto& message : inbox->messages) {
            QVERIFY(message.hasFlag(QStringLiteral("Flagged")));
        }
    }

    // The client ends ---------------------------------------------------------------------------

    void theClientEndsWhileACommandsFailureIsOnItsWay()
    {
        deliver(QStringLiteral("INBOX"), QStringLiteral("Refused late"));
        QVERIFY(firstRun());
        auto online = client();
        QVERIFY(online->signIn());
        // What the sign-in asks for next (the folders' syncs, the settings) is answered first: the
        // mark's failure is then the only answer on its way while this thread handles no events.
        const QString session = online->agent->getConnectionInfo()->getSessionId();
        QVERIFY(m_server.server.waitSettled(MaerluneTest::scaledTimeout(10000), session));
        m_server.server.scriptReply(QStringLiteral("messageMark"), XimssTest::ScriptedReply::error(500, "refused"));
        m_server.server.injectFault(XimssTest::Fault::delay(300).forTag(QStringLiteral("messageMark")));
        auto* flag = online->manager->createEmailCommandT<EmailCommandMark>(
            stored(QStringLiteral("INBOX"), QStringLiteral("Refused late")));
        flag->addFlag(Kestrune::Mail::EMailFlag::Flagged);
        flag->exec();
        QTRY_VERIFY(requestCount(QStringLiteral("messageMark")) == 1);
        // The answer arrives while this thread handles no events: the worker writes the failure
        // down without waiting for this thread, which ends the agent once the server has sent it.
        QDeadlineTimer answered(MaerluneTest::scaledTimeout(10000));
        // Looked at once per turn: a later look may find a request the worker sent meanwhile.
        bool settled = false;
        while (!(settled = m_server.server.isSettled(session)) && !answered.hasExpired()) {
            QThread::msleep(5);
        }
        QVERIFY(settled);
        QElapsedTimer ending;
        ending.start();
        online.reset();
        QVERIFY2(ending.elapsed() < MaerluneTest::scaledTimeout(10000), qPrintable(QString::number(ending.elapsed())));
    }

    // A damaged store ---------------------------------------------------------------------------

    void aDamagedStoreIsReportedKeptAsideAndFilledAgain_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<int>("keptChanges");
        QTest::newRow("overwritten header") << "header" << 0;
        QTest::newRow("cut short") << "truncated" << 0;
        QTest::newRow("a page of the message table") << "page" << 1;
    }
    void aDamagedStoreIsReportedKeptAsideAndFilledAgain()
    {
        QFETCH(QString, damage);
        QFETCH(int, keptChanges);
        // The registry's folder, where the manager opens its store itself.
        QTemporaryDir folder;
        QVERIFY(AgentManager::instance()->init(folder.path(), false));
        const QString file = QDir(folder.path()).filePath(QStringLiteral("alice@example.test_mail.db"));
        for (int i = 0; i < 300; ++i) {
            deliver(QStringLiteral("INBOX"), QStringLiteral("Filler %1 %2").arg(i).arg(QString(200, QLatin1Char('x'))));
        }
        deliver(QStringLiteral("INBOX"), QStringLiteral("Flag me"));
        {
            auto first = std::make_unique<Client>(m_server, *m_accounts);
            QVERIFY(first->signIn());
            QTRY_COMPARE(first->manager->mailboxCount(QStringLiteral("INBOX")), 301);
            first->agent->exit();
        }
        {
            auto offline = std::make_unique<Client>(m_server, *m_accounts);
            QSharedPointer<EMail> email;
            for (const auto& candidate : MailDbProvider(offline->manager->getDbEngine()).selectByMailbox("INBOX")) {
                if (candidate->getSubject() == QLatin1String("Flag me")) {
                    email = candidate;
                }
            }
            QVERIFY(email);
            auto* flag = offline->manager->createEmailCommandT<EmailCommandMark>(email);
            flag->addFlag(Kestrune::Mail::EMailFlag::Flagged);
            QVERIFY(Fixture::run(flag));
            QSqlQuery(offline->manager->getDbEngine()).exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE);"));
        }
        for (const QString& name : QSqlDatabase::connectionNames()) {
            if (name.contains(QLatin1String("_mail"))) {
                QSqlDatabase::database(name, false).close();
            }
        }
        {
            QFile store(file);
            QVERIFY(store.open(QIODevice::ReadWrite));
            const qint64 size = store.size();
            if (damage == QLatin1String("header")) {
                store.write(QByteArray(100, 'X'));
            } else if (damage == QLatin1String("truncated")) {
                QVERIFY(store.resize(size / 3));
            } else {
                // The page that holds one of the filler messages.
                const QByteArray bytes = store.readAll();
                const qint64 at = bytes.indexOf("Filler 150 ");
                QVERIFY(at > 0);
                store.seek((at / 4096) * 4096);
                store.write(QByteArray(4096, '\xff'));
            }
        }

        auto damaged = std::make_unique<Client>(m_server, *m_accounts);
        QSignalSpy errors(damaged->manager, &FolderManager::error);
        const auto notices = [&errors]() {
            QList<NotificationError> found;
            for (const QList<QVariant>& arguments : qAsConst(errors)) {
                const auto error = arguments.first().value<NotificationError>();
                if (error.header().contains(QLatin1String("store"))) {
                    found << error;
                }
            }
            return found;
        };
        // Told once, after the manager was made.
        QTRY_COMPARE(notices().size(), 1);
        const NotificationError notice = notices().first();
        QCOMPARE(notice.header(), QStringLiteral("The mail store was damaged"));
        const QStringList aside = QDir(folder.path()).entryList({ QStringLiteral("*_mail.db.damaged-*") });
        QCOMPARE(aside.filter(QRegularExpression(QStringLiteral("damaged-\\d+-\\d+$"))).size(), 1);
        QVERIFY(notice.text().contains(aside.filter(QRegularExpression(QStringLiteral("\\d$"))).first()));
        const QSqlDatabase store = damaged->manager->getDbEngine();
        QCOMPARE(MailStoreRecovery::check(store), QString());
        QCOMPARE(MailOfflineChangesDbProvider(store).select().size(), keptChanges);

        // Signed in, the store fills again from the server and the kept change is sent.
        QVERIFY(damaged->signIn());
        QTRY_COMPARE(damaged->manager->mailboxCount(QStringLiteral("INBOX")), 301);
        QTRY_COMPARE(MailOfflineChangesDbProvider(store).select().size(), 0);
        QCOMPARE(requestCount(QStringLiteral("messageMark")), keptChanges);
        QCOMPARE(notices().size(), 1);
        damaged.reset();
        AgentManager::instance()->init(QString(), false);
    }
};

QTEST_MAIN(TestOfflineFaults)
#include "tst_offlinefaults.moc"
