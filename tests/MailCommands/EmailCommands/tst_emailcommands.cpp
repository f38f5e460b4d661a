/*
 * Runs mail commands (mark, move, copy, remove, confirm, redirect, update, send, save) against a
 * scripted test server and checks what they leave behind. A typical case stores a message or draft
 * through the shared fixture, builds a command with the manager's createEmailCommandT, attaches
 * signal spies, runs it, and then compares four places: the requests the server received, the
 * server's mailbox, the journal of offline changes, and the message's own row. One table of cases
 * feeds both the online and the offline test, so each command is checked with its folder loaded
 * and with its folder still loading. The remaining cases cover refusals, signing, merging of
 * queued marks, removal without a command, access rights, file names and the text forms of
 * parameters.
 */
#include "../../Support/MailTestSupport.h"

#include "Agent/AgentManager.h"
#include "Database/OfflineChangesDbProvider.h"
#include "Logging/LoggerSettings.h"
#include "Mail/EmailCommandMark.h"
#include "Mail/EmailCommandRedirect.h"
#include "Mail/EmailCommandSend.h"
#include "Mail/EmailFolderCommands.h"
#include "Mail/MessageTag.h"

#include <functional>

using namespace MailTest;
using Kestrune::Mail::EMailFlag;
using Kestrune::Mail::MessageTag;

namespace {

/// One command run online: how it is made for a message, the request it must send, and
/// what the server must hold afterwards.
struct OnlineCase
{
    // Becomes the data row's name in both the online and the offline test, so it should be unique
    // within the table to tell failures apart.
    const char* name;
    QString folder;
    // Flags the message is stored with before the command is made. They matter to the result: the
    // tag can be removed only because $label1 is set here, and the update case repeats Seen in its
    // request.
    QStringList flags;
    // Builds and configures the command but does not run it, so the caller can attach its spies
    // first.
    std::function<EmailCommand*(MailManager*, QSharedPointer<EMail>)> make;
    // Request name used to filter what the server received. Other traffic, such as detail reads,
    // stays out of the comparison.
    QString tag;
    QString request; ///< with %1 for the view name and %2 for the message's UID
    // Called after the run with the same message object, whose UID may have changed by then. The
    // update case depends on that: it looks for the new copy by e->uid().
    std::function<bool(Fixture&, const QSharedPointer<EMail>&)> serverHolds;
    /// The message leaves its folder: its row goes with the success.
    bool leavesFolder = false;
};

// Searches the raw message text for the subject instead of comparing UIDs, because a moved or
// copied message has no UID known to the test in its new folder. A subject that also occurs in
// another message of that mailbox would match too.
bool inMailbox(Fixture& f, const QString& mailbox, const QString& subject)
{
    for (const auto& message : f.serverMailbox(mailbox).messages) {
        if (message.raw.contains(subject.toUtf8())) {
            return true;
        }
    }
    return false;
}

// Returns the flags the server holds, in the server's order. A missing message gives the marker
// <gone> and not an empty list; otherwise the case that expects no flags after a tag removal would
// also pass if the message had vanished.
QStringList serverFlags(Fixture& f, const QSharedPointer<EMail>& email)
{
    const auto mailbox = f.serverMailbox(email->getMailboxName());
    const auto* message = mailbox.find(email->uid());
    return message ? message->flags : QStringList { QStringLiteral("<gone>") };
}

// The table is built once, on the first call, and lives until the program ends, so references into
// it stay valid. The order of entries matters: the offline test pairs its expected journal rows
// with them by index. A case added here needs its row at the same position there.
const QVector<OnlineCase>& onlineCases()
{
    static const QVector<OnlineCase> cases {
        { "mark Seen and Flagged", QStringLiteral("INBOX"), {},
            [](MailManager* m, QSharedPointer<EMail> e) {
                auto* c = m->createEmailCommandT<EmailCommandMark>(e);
                c->addFlags(EMailFlag::Seen | EMailFlag::Flagged);
                return c;
            },
            QStringLiteral("messageMark"), QStringLiteral("messageMark folder=%1 flags=Seen,Flagged [UID:%2]"),
            [](Fixture& f, const QSharedPointer<EMail>& e) {
                // List equality includes order, so the server must report Seen before Flagged. The
                // same holds for the flags= part of the expected request.
                return serverFlags(f, e) == QStringList { QStringLiteral("Seen"), QStringLiteral("Flagged") };
            } },
        { "mark removes a tag in delete mode", QStringLiteral("INBOX"), { QStringLiteral("$label1") },
            [](MailManager* m, QSharedPointer<EMail> e) {
                auto* c = m->createEmailCommandT<EmailCommandMark>(e);
                c->removeCustomFlag(MessageTag(QStringLiteral("$label1"), Qt::red, QStringLiteral("Important")));
                return c;
            },
            QStringLiteral("messageMark"), QStringLiteral("messageMark folder=%1 flags=$label1 mode=delete [UID:%2]"),
            [](Fixture& f, const QSharedPointer<EMail>& e) { return serverFlags(f, e).isEmpty(); } },
        { "move", QStringLiteral("INBOX"), {},
            [](MailManager* m, QSharedPointer<EMail> e) {
                auto* c = m->createEmailCommandT<EmailCommandMoveTo>(e);
                c->setDestFolder(QStringLiteral("Junk"));
                return c;
            },
            QStringLiteral("messageMove"), QStringLiteral("messageMove folder=%1 targetMailbox=Junk [UID:%2]"),
            [](Fixture& f, const QSharedPointer<EMail>& e) {
                return inMailbox(f, QStringLiteral("Junk"), e->getSubject())
                    && !inMailbox(f, QStringLiteral("INBOX"), e->getSubject());
            },
            true },
        { "copy", QStringLiteral("INBOX"), {},
            [](MailManager* m, QSharedPointer<EMail> e) {
                auto* c = m->createEmailCommandT<EmailCommandCopyTo>(e);
                c->setDestFolder(QStringLiteral("Junk"));
                return c;
            },
            QStringLiteral("messageCopy"), QStringLiteral("messageCopy folder=%1 targetMailbox=Junk [UID:%2]"),
            [](Fixture& f, const QSharedPointer<EMail>& e) {
                // Differs from the move check only in the source folder: after a copy the message
                // must be found in both mailboxes.
                return inMailbox(f, QStringLiteral("Junk"), e->getSubject())
                    && inMailbox(f, QStringLiteral("INBOX"), e->getSubject());
            } },
        { "remove in the trash is immediate", QStringLiteral("Trash"), {},
            [](MailManager* m, QSharedPointer<EMail> e) { return m->createEmailCommandT<EmailCommandRemove>(e); },
            QStringLiteral("messageRemove"), QStringLiteral("messageRemove folder=%1 mode=Immediately [UID:%2]"),
            [](Fixture& f, const QSharedPointer<EMail>& e) {
                return !inMailbox(f, QStringLiteral("Trash"), e->getSubject());
            },
            true },
        { "confirm reading", QStringLiteral("INBOX"), {},
            [](MailManager* m, QSharedPointer<EMail> e) { return m->createEmailCommandT<EmailCommandConfirmRead>(e); },
            QStringLiteral("messageConfirm"), QStringLiteral("messageConfirm folder=%1 uid=%2 type=manual"),
            [](Fixture& f, const QSharedPointer<EMail>& e) {
                // Confirming has two effects on the server: the MDNSent flag on the original
                // message, and a message that was sent out. Checking the flag alone would miss a
                // confirmation that never left.
                return serverFlags(f, e).contains(QStringLiteral("MDNSent"))
                    && !f.server.server.sentMessages().isEmpty();
            } },
        { "redirect", QStringLiteral("INBOX"), {},
            [](MailManager* m, QSharedPointer<EMail> e) {
                auto* c = m->createEmailCommandT<EmailCommandRedirect>(e);
                c->setRecipients({ QStringLiteral("bob@example.test") });
                c->setMarkRedirected(true);
                return c;
            },
            QStringLiteral("messageRedirect"),
            QStringLiteral("messageRedirect folder=%1 uid=%2 markRedirected=yes [To:bob@example.test]"),
            [](Fixture& f, const QSharedPointer<EMail>& e) {
                return serverFlags(f, e).contains(QStringLiteral("Redirected"))
                    && f.server.server.sentMessages().last().recipients
                    == QStringList { QStringLiteral("bob@example.test") };
            } },
        { "update stores the message again in its place", QStringLiteral("INBOX"), { QStringLiteral("Seen") },
            [](MailManager* m, QSharedPointer<EMail> e) { return m->createEmailCommandT<EmailCommandUpdate>(e); },
            QStringLiteral("messageAppend"),
            QStringLiteral("messageAppend folder=%1 mailboxClass= flags=Seen report=uid replacesUID=%2 [EMAIL:]"),
            [](Fixture& f, const QSharedPointer<EMail>& e) {
                // The server's only copy is the new one, and the row names it by its UID.
                const auto inbox = f.serverMailbox(QStringLiteral("INBOX"));
                return inbox.messages.size() == 1 && inbox.find(e->uid())
                    && f.column(e->getIID(), QStringLiteral("UID")).toInt() == e->uid();
            } },
    };
    return cases;
}

} // namespace

// Qt Test runs the private slots as tests, taking rows from the slot of the same name with _data
// added. One fixture serves the whole class: started once, reset by init() before each test and
// each data row, stopped at the end. Anything a case changes in the fixture that reset() does not
// restore would reach the next case.
class TestEmailCommands : public QObject
{
    Q_OBJECT

private:
    Fixture f;

    /// Puts @p name into state Loading: commands on its messages wait.
    void loading(const QString& name) { f.manager->getMailbox(name)->setState(Mailbox::Loading); }

private Q_SLOTS:
    // If this check fails, Qt Test runs none of the test slots, so they can rely on a started
    // fixture.
    void initTestCase() { QVERIFY(f.start()); }
    void init() { f.reset(); }
    void cleanupTestCase() { f.stop(); }

    // The column carries an index and not the case itself, since a test column needs a type known
    // to Qt's meta-type system. The test looks the case up again by that index.
    void onlineCommandSendsItsRequestAndSyncs_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < onlineCases().size(); ++i) {
            QTest::newRow(onlineCases().at(i).name) << i;
        }
    }
    void onlineCommandSendsItsRequestAndSyncs()
    {
        QFETCH(int, index);
        const OnlineCase& c = onlineCases().at(index);
        auto email = f.stored(c.folder, c.flags);
        // The UID is read before the run because the expected request names the old one. For the
        // update case, replacesUID must hold the UID from before, while email->uid() afterwards
        // belongs to the new copy.
        const int uid = email->uid();
        EmailCommand* command = c.make(f.manager, email);
        QVERIFY(command);
        // A spy records only what is emitted after it was created, so both must exist before
        // run().
        QSignalSpy succeeded(command, &AbstractCommand::succeeded);
        QSignalSpy errors(command, &AbstractCommand::error);
        // A true result says that the command came to its end, not that it succeeded: the offline
        // test gets true as well, together with a failed signal. Success is therefore checked by
        // the signal counts that follow.
        QVERIFY(f.run(command));
        QCOMPARE(errors.count(), 0);
        QCOMPARE(succeeded.count(), 1);
        // Exactly one request with this tag is expected. The two-argument arg() fills both places
        // in one pass: with UID 7 the move case becomes "messageMove folder=<view>
        // targetMailbox=Junk [UID:7]", and a percent sign in the view name would not be replaced
        // again.
        QCOMPARE(
            f.requests(c.tag), QStringList { c.request.arg(Mailbox::fetchViewName(c.folder), QString::number(uid)) });
        QVERIFY(c.serverHolds(f, email));
        QCOMPARE(f.journal(), QStringList());
        // For move and for remove in the trash the row itself must be gone, which shows as an
        // invalid value for its IID. For the other cases the row stays and must be back in state
        // osSynced.
        if (c.leavesFolder) {
            QVERIFY(!f.column(email->getIID(), QStringLiteral("IID")).isValid());
        } else {
            QCOMPARE(f.state(email->getIID()), int(ObjectState::osSynced));
        }
    }

    void offlineCommandKeepsItsJournalRow_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("row");
        // One entry per online case, in the same order. Each is the command's word, a space and
        // its parameters, so a command without parameters ends in a space, as in "remove ". In a
        // mark, a leading minus means removal: "mark -$label1" takes the tag away.
        const QStringList rows { QStringLiteral("mark Seen,Flagged"), QStringLiteral("mark -$label1"),
            QStringLiteral("moveTo Junk"), QStringLiteral("copyTo Junk\n0"), QStringLiteral("remove "),
            QStringLiteral("confirmRead "),
            QStringLiteral("redirect {\n    \"markRedirected\": true,\n    \"recipients\": [\n        "
                           "\"bob@example.test\"\n    ]\n}\n"),
            QStringLiteral("update ") };
        for (int i = 0; i < onlineCases().size(); ++i) {
            QTest::newRow(onlineCases().at(i).name) << i << rows.at(i);
        }
    }
    void offlineCommandKeepsItsJournalRow()
    {
        QFETCH(int, index);
        QFETCH(QString, row);
        const OnlineCase& c = onlineCases().at(index);
        auto email = f.stored(c.folder, c.flags);
        // The folder is put into Loading after the message is stored and before the command runs,
        // so it is the command that has to wait and not the setup.
        loading(c.folder);
        EmailCommand* command = c.make(f.manager, email);
        QSignalSpy failed(command, &AbstractCommand::failed);
        QSignalSpy errors(command, &AbstractCommand::error);
        QVERIFY(f.run(command));
        // Waiting is signalled as failed but without error: the change is kept for later, and
        // nothing has been refused. The two counts together tell this outcome from a refusal by
        // the server.
        QCOMPARE(failed.count(), 1);
        QCOMPARE(errors.count(), 0);
        QCOMPARE(f.requests(c.tag), QStringList());
        // The journal line starts with the message's IID, so for IID 5 the move case reads "5
        // moveTo Junk".
        QCOMPARE(f.journal(), QStringList { QString::number(email->getIID()) + QLatin1Char(' ') + row });
        QCOMPARE(f.state(email->getIID()), int(ObjectState::osChanged));
    }

    // A refused command leaves its trace in three places, all checked here: the notification sent
    // by the manager, state osError on the message's row, and the journal row, which stays and
    // carries the server's code and text.
    void refusedCommandKeepsTheServerErrorAndState8()
    {
        // The message comes through the folder's view: after a refused move the command looks
        // whether the message is still listed there, and a message put into the table only, that
        // the view has not listed yet, would be taken for gone (under load the view's sync of the
        // new message came after that look).
        f.arrival = Arrival::Synced;
        auto email = f.stored();
        // The setting belongs to the shared fixture. It is put back before the QVERIFY, which
        // leaves the function at once when it fails and would skip a reset placed after it.
        f.arrival = Arrival::Inserted;
        QVERIFY(email);
        // The reply must be scripted before the command runs, as it is meant for the next
        // messageMove the server receives.
        f.server.server.scriptReply(
            QStringLiteral("messageMove"), XimssTest::ScriptedReply::error(500, "mailbox is locked"));
        auto* command = f.manager->createEmailCommandT<EmailCommandMoveTo>(email);
        command->setDestFolder(QStringLiteral("Junk"));
        QSignalSpy managerErrors(f.manager, &MailManager::error);
        QSignalSpy failed(command, &AbstractCommand::failed);
        QVERIFY(f.run(command));
        QCOMPARE(failed.count(), 1);
        // Detail reads of earlier cases' messages may still be answered meanwhile (a message
        // moved away gives "message not found"); only the move's own report counts here.
        QList<NotificationError> moveErrors;
        for (const QList<QVariant>& arguments : qAsConst(managerErrors)) {
            const auto reported = arguments.first().value<NotificationError>();
            if (reported.header() == QStringLiteral("Failed to moveTo"))
                moveErrors.append(reported);
        }
        QCOMPARE(moveErrors.size(), 1);
        const NotificationError notification = moveErrors.first();
        // The notification's text is not what the server said. The server's code travels in
        // transactionError(), and its words are checked on the stored error further down.
        QCOMPARE(notification.text(), QStringLiteral("Report"));
        QCOMPARE(notification.transactionError().responseCode(), 500);
        QCOMPARE(f.state(email->getIID()), int(ObjectState::osError));
        QCOMPARE(f.journal(), QStringList { QString::number(email->getIID()) + QStringLiteral(" moveTo Junk") });
        const auto stored = MailOfflineChangesDbProvider(f.mail).selectTransactionErrorInfo(email->getIID());
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.first().responseCode(), 500);
        // The scripted text was "mailbox is locked"; it is stored with a capital first letter.
        QCOMPARE(stored.first().responseText(), QStringLiteral("Mailbox is locked"));
    }

    // The save folder set on the command goes out as targetMailbox in the same messageSubmit, so
    // the copy in Sent comes from that one request. The test expects one submission, one sent
    // message, the copy in the folder and an empty journal.
    void sendSubmitsAndKeepsACopy()
    {
        auto email = f.draft(QStringLiteral("Sent"));
        auto* command = f.manager->createEmailCommandT<EmailCommandSend>(email);
        command->setSaveFolder(QStringLiteral("Sent"));
        QSignalSpy succeeded(command, &AbstractCommand::succeeded);
        QVERIFY(f.run(command));
        QCOMPARE(succeeded.count(), 1);
        const QStringList submits = f.requests(QStringLiteral("messageSubmit"));
        QCOMPARE(submits.size(), 1);
        // Only the start of the request is fixed; what follows mailboxClass= is left open. On
        // failure the whole request is printed.
        QVERIFY2(submits.first().startsWith(QStringLiteral(
                     "messageSubmit useDSN=no dataset=RecentAddresses targetMailbox=Sent flags=Seen mailboxClass=")),
            qPrintable(submits.first()));
        QCOMPARE(f.server.server.sentMessages().size(), 1);
        QCOMPARE(f.server.server.sentMessages().first().recipients, QStringList { QStringLiteral("bob@example.test") });
        QVERIFY(inMailbox(f, QStringLiteral("Sent"), QStringLiteral("Plan")));
        QCOMPARE(f.journal(), QStringList());
    }

    void sendEndsByTheSubmissionsAnswer_data()
    {
        // A full dataset of recent addresses makes the server object although the message went
        // out, so that case must count as success. The last row uses code 500 with another text to
        // show that the code alone is not enough to be taken as sent.
        QTest::addColumn<bool>("fullDataset");
        QTest::addColumn<int>("scriptedCode");
        QTest::addColumn<bool>("success");
        QTest::newRow("full recent-addresses dataset counts as sent") << true << 0 << true;
        QTest::newRow("another refusal fails") << false << 403 << false;
        QTest::newRow("500 with another text fails") << false << 500 << false;
    }
    void sendEndsByTheSubmissionsAnswer()
    {
        QFETCH(bool, fullDataset);
        QFETCH(int, scriptedCode);
        QFETCH(bool, success);
        f.server.server.withState([fullDataset](XimssTest::ServerState& state) {
            state.findAccount(QStringLiteral("alice"))->recentAddressesFull = fullDataset;
        });
        // A code of 0 means that no reply is scripted and the server answers by its own state,
        // here with the dataset full.
        if (scriptedCode) {
            f.server.server.scriptReply(
                QStringLiteral("messageSubmit"), XimssTest::ScriptedReply::error(scriptedCode, "no"));
        }
        auto email = f.draft(QStringLiteral("Sent"));
        auto* command = f.manager->createEmailCommandT<EmailCommandSend>(email);
        QSignalSpy succeeded(command, &AbstractCommand::succeeded);
        QSignalSpy errors(command, &AbstractCommand::error);
        QVERIFY(f.run(command));
        QCOMPARE(succeeded.count(), success ? 1 : 0);
        // The journal must be empty exactly when the send succeeded. After a refusal the row
        // stays, so the message is still known as unsent.
        QCOMPARE(f.journal().isEmpty(), success);
        if (success) {
            QCOMPARE(f.server.server.sentMessages().size(), 1);
        } else {
            QCOMPARE(errors.count(), 1);
            QCOMPARE(errors.first().first().value<NotificationError>().header(), QStringLiteral("Failed to send"));
            QCOMPARE(f.state(email->getIID()), int(ObjectState::osError));
        }
    }

    // Runs the same signed send twice: first with the folder loading, to see what the journal
    // keeps, then with the folder loaded, to see the order of requests. With the wrong password
    // the sequence has to stop after the unlock, so that nothing is submitted.
    void signedSendUnlocksTheKeyFirst_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("submitted");
        QTest::newRow("right password") << "key-pass" << true;
        QTest::newRow("wrong password") << "wrong" << false;
    }
    void signedSendUnlocksTheKeyFirst()
    {
        QFETCH(QString, password);
        QFETCH(bool, submitted);
        f.server.server.withState([](XimssTest::ServerState& state) {
            auto* alice = state.findAccount(QStringLiteral("alice"));
            alice->smimeKeySet = true;
            alice->smimePassword = QStringLiteral("key-pass");
        });
        auto email = f.draft(QStringLiteral("Sent"));
        loading(QStringLiteral("Sent"));
        auto* offline = f.manager->createEmailCommandT<EmailCommandSend>(email);
        offline->setInfo(MailEncryptionInfo(true, false, password));
        QVERIFY(f.run(offline));
        // The journal keeps the choice, never the password.
        QCOMPARE(f.journal(),
            QStringList { QString::number(email->getIID()) + QStringLiteral(" send <encrypt isSigned=\"yes\"/>") });

        // Without this the second command would wait like the first and no request would go out.
        f.manager->getMailbox(QStringLiteral("Sent"))->setState(Mailbox::Loaded);
        auto* command = f.manager->createEmailCommandT<EmailCommandSend>(email);
        command->setInfo(MailEncryptionInfo(true, false, password));
        QSignalSpy errors(command, &AbstractCommand::error);
        QVERIFY(f.run(command));
        // Collects just the two tags of interest, in the order the server received them. The inner
        // loop is needed because one request can carry several tags.
        QStringList order;
        for (const auto& request : f.server.server.requests()) {
            for (const QString& tag : request.ximssTags()) {
                if (tag == QLatin1String("SMIMEUnlock") || tag == QLatin1String("messageSubmit")) {
                    order << tag;
                }
            }
        }
        if (submitted) {
            // The extra parentheses are required: QCOMPARE is a macro, and the comma inside the
            // braces would otherwise split the list into two macro arguments. The empty journal
            // below also shows that the row left by the waiting command went with the success of
            // the second one.
            QCOMPARE(order, (QStringList { QStringLiteral("SMIMEUnlock"), QStringLiteral("messageSubmit") }));
            QCOMPARE(f.journal(), QStringList());
        } else {
            QCOMPARE(order, QStringList { QStringLiteral("SMIMEUnlock") });
            QCOMPARE(errors.count(), 1);
            QCOMPARE(
                errors.first().first().value<NotificationError>().header(), QStringLiteral("Failed to encrypt email"));
            QCOMPARE(f.state(email->getIID()), int(ObjectState::osError));
        }
    }

    // The first save appends a new message without replacesUID and gives the draft its UID. The
    // second is told that UID and must replace the copy, leaving one message in Drafts with the
    // new subject and a higher UID, which the row has to follow.
    void draftSaveReplacesThePreviousDraft()
    {
        auto email = f.draft();
        auto* first = f.manager->createEmailCommandT<EmailCommandSaveDraft>(email);
        QSignalSpy updated(f.manager, &MailManager::emailUpdated);
        QVERIFY(f.run(first));
        QCOMPARE(f.requests(QStringLiteral("messageAppend")).size(), 1);
        QVERIFY(!f.requests(QStringLiteral("messageAppend")).first().contains(QStringLiteral("replacesUID")));
        // Kept as a number because the second save changes email->uid(), and the two are compared
        // at the end.
        const int firstUid = email->uid();
        QVERIFY(firstUid > 0);
        QCOMPARE(f.column(email->getIID(), QStringLiteral("UID")).toInt(), firstUid);
        QVERIFY(!updated.isEmpty());

        email->setSubject(QStringLiteral("Plan, second take"));
        auto* second = f.manager->createEmailCommandT<EmailCommandSaveDraft>(email);
        // Names the server copy that this save replaces.
        second->setDraftUid(email->uid());
        QVERIFY(f.run(second));
        const auto drafts = f.serverMailbox(QStringLiteral("Drafts"));
        QCOMPARE(drafts.messages.size(), 1);
        QVERIFY(drafts.messages.first().raw.contains("second take"));
        QCOMPARE(drafts.messages.first().flags, (QStringList { QStringLiteral("Seen"), QStringLiteral("Draft") }));
        QVERIFY(email->uid() > firstUid);
        QCOMPARE(f.column(email->getIID(), QStringLiteral("UID")).toInt(), email->uid());
        QCOMPARE(f.journal(), QStringList());
    }

    void saveStoresAnImportedMessage()
    {
        auto email = f.draft(QStringLiteral("Junk"));
        QVERIFY(f.run(f.manager->createEmailCommandT<EmailCommandSave>(email)));
        QVERIFY(inMailbox(f, QStringLiteral("Junk"), QStringLiteral("Plan")));
        // Both sides are cut to the same length, so only the beginning of the request is compared
        // and the flags and options after it are left open.
        QCOMPARE(f.requests(QStringLiteral("messageAppend")).first().left(45),
            QStringLiteral("messageAppend folder=%1 mailboxClass=")
                .arg(Mailbox::fetchViewName(QStringLiteral("Junk")))
                .left(45));
        QCOMPARE(f.journal(), QStringList());
    }

    // Source and destination are the same, as stored() puts the message into INBOX by default. The
    // command has nothing to do, so it reports success, sends no messageMove and leaves no journal
    // row.
    void moveIntoItsOwnFolderSucceedsWithoutARequest()
    {
        auto email = f.stored();
        auto* command = f.manager->createEmailCommandT<EmailCommandMoveTo>(email);
        command->setDestFolder(QStringLiteral("INBOX"));
        QSignalSpy succeeded(command, &AbstractCommand::succeeded);
        QVERIFY(f.run(command));
        QCOMPARE(succeeded.count(), 1);
        QCOMPARE(f.requests(QStringLiteral("messageMove")), QStringList());
        QCOMPARE(f.journal(), QStringList());
    }

    // None of the three changes has any effect: Seen is already set, Recent is dropped although
    // the message does not have it, and Flagged is not there to be removed. The parameters are
    // therefore empty, and the command succeeds without asking the server.
    void markWithNothingToChangeSucceedsWithoutARequest()
    {
        auto email = f.stored(QStringLiteral("INBOX"), { QStringLiteral("Seen") });
        auto* command = f.manager->createEmailCommandT<EmailCommandMark>(email);
        command->addFlag(EMailFlag::Seen);
        command->addFlag(EMailFlag::Recent);
        command->removeFlag(EMailFlag::Flagged);
        QCOMPARE(command->params(), QString());
        QSignalSpy succeeded(command, &AbstractCommand::succeeded);
        QVERIFY(f.run(command));
        QCOMPARE(succeeded.count(), 1);
        QCOMPARE(f.requests(QStringLiteral("messageMark")), QStringList());
    }

    void offlineMarksOfOneMessageAreMergedAndReplayed()
    {
        // Given an unread message with a tag, marked read, then flagged, then untagged while
        // its folder is not loaded.
        auto email = f.stored(QStringLiteral("INBOX"), { QStringLiteral("$label1") });
        loading(QStringLiteral("INBOX"));
        const MessageTag tag(QStringLiteral("$label1"), Qt::red, QStringLiteral("Important"));
        auto* seen = f.manager->createEmailCommandT<EmailCommandMark>(email);
        seen->addFlag(EMailFlag::Seen);
        QVERIFY(f.run(seen));
        auto* flagged = f.manager->createEmailCommandT<EmailCommandMark>(email);
        flagged->addFlag(EMailFlag::Flagged);
        QVERIFY(f.run(flagged));
        auto* untag = f.manager->createEmailCommandT<EmailCommandMark>(email);
        untag->removeCustomFlag(tag);
        QVERIFY(f.run(untag));

        // Then one row holds all three changes, the removal marked as such.
        const QString iid = QString::number(email->getIID());
        QCOMPARE(f.journal(), QStringList { iid + QStringLiteral(" mark Seen,Flagged,-$label1") });

        // When the row is replayed with the folder loaded.
        f.manager->getMailbox(QStringLiteral("INBOX"))->setState(Mailbox::Loaded);
        // Queued changes are read by folder name, which is how the rows of a folder can be found
        // once it is loaded.
        const auto rows = MailOfflineChangesDbProvider(f.mail).selectBy(QStringLiteral("INBOX"));
        QCOMPARE(rows.size(), 1);
        auto* replay = f.manager->createEmailCommandT<EmailCommandMark>(email);
        // The parameters restore the three changes from the row's text, and the row itself is
        // handed over next, so that the command is tied to the journal entry it replays. After
        // success that entry must be gone.
        replay->setParams(rows.first()->param());
        replay->setOfflineChange(rows.first());
        QVERIFY(f.run(replay));

        // Then the server applied the flags and removed the tag.
        QCOMPARE(serverFlags(f, email), (QStringList { QStringLiteral("Seen"), QStringLiteral("Flagged") }));
        // One row becomes two requests, because mode=delete applies to a whole messageMark: Seen
        // and Flagged are added by one, $label1 is deleted by the other.
        QCOMPARE(f.requests(QStringLiteral("messageMark")).size(), 2);
        QCOMPARE(f.journal(), QStringList());
        QCOMPARE(f.state(email->getIID()), int(ObjectState::osSynced));
    }

    void aLaterMarkWinsOverAnEarlierOne()
    {
        auto email = f.stored(QStringLiteral("INBOX"), { QStringLiteral("Seen") });
        loading(QStringLiteral("INBOX"));
        auto* unread = f.manager->createEmailCommandT<EmailCommandMark>(email);
        unread->removeFlag(EMailFlag::Seen);
        QVERIFY(f.run(unread));
        // Makes the message object unread, as the queued change would have it. With Seen still
        // set, the next command would find nothing to change and would not touch the journal.
        email->setFlagsString(QString());
        auto* read = f.manager->createEmailCommandT<EmailCommandMark>(email);
        read->addFlag(EMailFlag::Seen);
        QVERIFY(f.run(read));
        // The merged row holds only the later choice; the removal queued before it leaves no word
        // behind.
        QCOMPARE(f.journal(), QStringList { QString::number(email->getIID()) + QStringLiteral(" mark Seen") });
    }

    // The folder name is changed on the message object to one the manager does not know. The
    // command must then behave as for a folder still loading: it signals failed and leaves one
    // journal row.
    void commandForAnUnknownFolderWaits()
    {
        auto email = f.stored();
        email->setMailboxName(QStringLiteral("Nowhere"));
        auto* command = f.manager->createEmailCommandT<EmailCommandConfirmRead>(email);
        QSignalSpy failed(command, &AbstractCommand::failed);
        QVERIFY(f.run(command));
        QCOMPARE(failed.count(), 1);
        QCOMPARE(f.journal().size(), 1);
    }

    // Decides when a removal needs the server at all. A message that is only local, or whose
    // update or send was refused, is removed on the spot and no command is made. With a mark
    // queued, or an update that is merely waiting and not refused, a command is made and the row
    // stays until it runs.
    void removalRules_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("queued");
        QTest::addColumn<bool>("command");
        QTest::newRow("stored locally only") << int(ObjectState::osNew) << QString() << false;
        QTest::newRow("refused with a mark queued") << int(ObjectState::osError) << "mark" << true;
        QTest::newRow("refused with an update queued") << int(ObjectState::osError) << "update" << false;
        QTest::newRow("refused with a send queued") << int(ObjectState::osError) << "send" << false;
        QTest::newRow("changed with an update queued") << int(ObjectState::osChanged) << "update" << true;
    }
    void removalRules()
    {
        QFETCH(int, state);
        QFETCH(QString, queued);
        QFETCH(bool, command);
        auto email = f.stored();
        if (!queued.isEmpty()) {
            auto change = QSharedPointer<OfflineChange>::create();
            change->setIid(email->getIID());
            change->setCommand(queued);
            QVERIFY(MailOfflineChangesDbProvider(f.mail).insert(change));
        }
        email->setObjectState(static_cast<ObjectState>(state));
        QSignalSpy removed(f.manager, &MailManager::emailRemoved);
        // The factory does the local removal itself and then returns null, so callers must check
        // the pointer before they use it.
        EmailCommandRemove* remove = f.manager->createEmailCommandT<EmailCommandRemove>(email);
        QCOMPARE(remove != nullptr, command);
        if (command) {
            // A message in INBOX starts with mode None, while the trash case in the table sends
            // mode=Immediately.
            QCOMPARE(remove->removeMode(), tran_MessageRemove::None);
            // The command is never run here, so the test deletes it itself. Making it must not
            // have touched the row.
            delete remove;
            QVERIFY(f.column(email->getIID(), QStringLiteral("IID")).isValid());
        } else {
            QCOMPARE(removed.count(), 1);
            QVERIFY(!f.column(email->getIID(), QStringLiteral("IID")).isValid());
            // The queued change goes together with the message; a row left behind would refer to a
            // message that no longer exists.
            QCOMPARE(f.journal(), QStringList());
        }
        QCOMPARE(f.requests(QStringLiteral("messageRemove")), QStringList());
    }

    // The null result seen with removals does not extend to these kinds: a mark on a draft, a move
    // in state osError and a save in state osNew are all made.
    void otherKindsAreMadeWhateverTheState()
    {
        auto email = f.draft();
        QVERIFY(f.manager->createEmailCommandT<EmailCommandMark>(email));
        email->setObjectState(ObjectState::osError);
        QVERIFY(f.manager->createEmailCommandT<EmailCommandMoveTo>(email));
        // A message stored locally only stays so when journalled.
        email->setObjectState(ObjectState::osNew);
        auto* save = f.manager->createEmailCommandT<EmailCommandSave>(email);
        QVERIFY(save->updateRecord(ObjectState::osChanged));
        QCOMPARE(email->getObjectState(), ObjectState::osNew);
    }

    // Checks the text form of marks, which the journal stores. Empty words between commas are
    // skipped, so ",,Seen,,Flagged,," gives two words. A second setParams replaces the first:
    // "Unseen,-$label2,-" gives Unseen as applied and $label2 as removed, the lone minus is
    // dropped, and params() writes back "Unseen,-$label2".
    void markParamsReadBack()
    {
        auto email = f.stored();
        auto* mark = f.manager->createEmailCommandT<EmailCommandMark>(email);
        mark->setParams(QStringLiteral(",,Seen,,Flagged,,"));
        QCOMPARE(mark->appliedWords(), (QStringList { QStringLiteral("Seen"), QStringLiteral("Flagged") }));
        mark->setParams(QStringLiteral("Unseen,-$label2,-"));
        QCOMPARE(mark->appliedWords(), QStringList { QStringLiteral("Unseen") });
        QCOMPARE(mark->removedWords(), QStringList { QStringLiteral("$label2") });
        QVERIFY(mark->removalMode());
        QCOMPARE(mark->params(), QStringLiteral("Unseen,-$label2"));
        delete mark;
    }

    // In the user's own folder even rights of 0 allow a mark. In a shared folder, here one below
    // ~bob, the flag decides which right is needed. When Seen and Deleted come together, the right
    // for Seen is enough, although Deleted alone is refused with the same rights.
    void markRights_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<int>("rights");
        QTest::addColumn<int>("flags");
        QTest::addColumn<bool>("allowed");
        const int lookupReadSeen = 1 | 64 | 2;
        QTest::newRow("own folder, Deleted") << "INBOX" << 0 << int(EMailFlag::Deleted) << true;
        QTest::newRow("shared, Seen with s") << "~bob/INBOX" << lookupReadSeen << int(EMailFlag::Seen) << true;
        QTest::newRow("shared, Deleted without d")
            << "~bob/INBOX" << lookupReadSeen << int(EMailFlag::Deleted) << false;
        QTest::newRow("shared, Flagged without w")
            << "~bob/INBOX" << lookupReadSeen << int(EMailFlag::Flagged) << false;
        QTest::newRow("shared, Seen wins over Deleted")
            << "~bob/INBOX" << lookupReadSeen << int(EMailFlag::Seen) + int(EMailFlag::Deleted) << true;
    }
    void markRights()
    {
        QFETCH(QString, folder);
        QFETCH(int, rights);
        QFETCH(int, flags);
        QFETCH(bool, allowed);
        // The mailbox is made directly and not fetched from the manager, so the check depends on
        // the folder's name and the given rights alone.
        auto mailbox = QSharedPointer<Mailbox>::create(folder);
        mailbox->setSharedRights(Kestrune::Environment::ACLTypes(rights));
        QCOMPARE(EmailCommandMark::hasEnoughACLRights(mailbox, Kestrune::Mail::EMailFlags(flags)), allowed);
    }

    void fileNamesFromTheUserNameStayInTheirFolder_data()
    {
        QTest::addColumn<QString>("userName");
        QTest::addColumn<bool>("usable");
        QTest::newRow("an address") << "alice@example.test" << true;
        QTest::newRow("a slash") << "../../etc/x" << false;
        QTest::newRow("a backslash") << "a\\b" << false;
        QTest::newRow("two dots") << "a..b" << false;
        QTest::newRow("a leading dot") << ".hidden" << false;
        QTest::newRow("a control character") << QStringLiteral("a\nb") << false;
        QTest::newRow("empty") << "" << false;
    }
    void fileNamesFromTheUserNameStayInTheirFolder()
    {
        QFETCH(QString, userName);
        QFETCH(bool, usable);
        QCOMPARE(AgentManager::isUsableFileNamePart(userName), usable);
        QTemporaryDir dir;
        // The log file of the account's network logger is made safe instead.
        const QString log = QString::fromStdString(Kestrune::LoggerSettings::logPathWithName(
            dir.path().toStdString() + "/", QString(QStringLiteral("network-") + userName).toStdString()));
        // Holds for the refused names as well: the slashes in "../../etc/x" would otherwise make
        // part of the name a directory, and the resulting path would differ from the one given.
        QCOMPARE(QFileInfo(log).absolutePath(), QDir(dir.path()).absolutePath());
        QVERIFY(!QFileInfo(log).fileName().startsWith(QLatin1Char('.')));
    }

    // The JSON is compared literally, indentation and final line break included, because the
    // journal keeps this same text as the redirect's parameters. A change of format would also
    // break the expected row in the offline test.
    void redirectJsonRoundTrip()
    {
        auto email = f.stored();
        auto* redirect = f.manager->createEmailCommandT<EmailCommandRedirect>(email);
        redirect->setRecipients({ QStringLiteral("b@x"), QStringLiteral("c@x") });
        redirect->setMarkRedirected(true);
        const QString json = redirect->toJson();
        QCOMPARE(json,
            QStringLiteral("{\n    \"markRedirected\": true,\n    \"recipients\": [\n        \"b@x\",\n        "
                           "\"c@x\"\n    ]\n}\n"));
        // Neither broken nor empty text may be accepted, and a refused text must leave the command
        // as it was: both recipients are still there afterwards.
        QVERIFY(!redirect->fromJson(QStringLiteral("{")));
        QVERIFY(!redirect->fromJson(QString()));
        QCOMPARE(redirect->recipients().size(), 2);
        // Emptied first, so that the two recipients found at the end can only have come from the
        // JSON.
        redirect->setRecipients({});
        QVERIFY(redirect->fromJson(json));
        QCOMPARE(redirect->recipients(), (QStringList { QStringLiteral("b@x"), QStringLiteral("c@x") }));
        delete redirect;
    }
};

// Supplies main(). The moc output is included below because the Q_OBJECT class is defined in this
// source file and not in a header, and it has to come after the class it refers to.
QTEST_MAIN(TestEmailCommands)
#include "tst_emailcommands.moc"
