/*
 * Exercises the mail manager's message services against local databases with the account signed
 * out, so work meant for the server shows up as rows in a journal. One data directory serves the
 * whole run, while init() builds an agent, the tables and the folder preferences before each test
 * and cleanup() takes them away again. A test makes a bare mail, announces a folder where the
 * service needs its reader, calls the service, and then looks at the mail itself, the Mails table,
 * the journal or the reader. Failures are observed through the manager's error signal.
 */
#include "Agent/AgentManager.h"
#include "Agent/XIMSSAgent.h"
#include "Mail/Archiving/EmailLocalStorageSystem.h"
#include "Mail/MIME.h"
#include "Mail/MailDbProvider.h"
#include "Mail/MailManager.h"
#include "Mail/MailboxReader.h"
#include "Settings/Preferences/PrefSettingsManager.h"
#include "Storage/StorageManager.h"
#include "Types/Agent/XIMSSConnectionInfo.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QtTest>

using Kestrune::Environment::DomainType;
using Kestrune::Environment::XIMSSAgent;
using Kestrune::Mail::EMail;
using Kestrune::Mail::Mailbox;
using Kestrune::Mail::MIME;

namespace {

// init() stores this name as the SentBox preference, so it is the folder in which the copies made
// by sendACLMail() are looked up.
const QString Sent = QStringLiteral("Sent Items");

// Gives a mail with just a sender and a subject. Tests add the folder, the ids and the parts they
// need, so a value they did not set must have come from the manager or the database.
QSharedPointer<EMail> newMail(const QString& subject = QStringLiteral("Hello"))
{
    return MailManager::createMail(Kestrune::Mail::Address(QStringLiteral("alice@example.test"), QString()), subject);
}

// Builds a new value on each call. removingAnAttachment() relies on this: it names the part to
// remove with an equal description, not with the object that sits in the message.
MIME attachment(const QString& partId, const QString& name)
{
    return MIME::asData(MimeType::Application, MimeSubtype::Data, QByteArray("data"), QString(), 4,
        QStringLiteral("attachment"), name, partId, QString(), QString(), QString());
}

MIME plainText(const QString& text)
{
    return MIME::asData(MimeType::Text, MimeSubtype::Plain, text.toUtf8(), QStringLiteral("utf-8"));
}

} // namespace

class TestMailMessageServices : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dataDir;
    std::unique_ptr<XIMSSAgent> m_agent;
    // Obtained from the agent and not deleted here; cleanup() clears it together with the agent it
    // belongs to.
    MailManager* m_mail = nullptr;

    // Returns -1 when the query fails, so a missing table cannot pass for an empty folder, which
    // gives 0.
    int mailRows(const QString& folder) const
    {
        QSqlQuery query(m_mail->getDbEngine());
        query.prepare(QStringLiteral("SELECT count(*) FROM \"Mails\" WHERE \"Mailbox\" = ?"));
        query.addBindValue(folder);
        return query.exec() && query.next() ? query.value(0).toInt() : -1;
    }

    /// Makes @p name known to the manager as the folder list would; returns its reader.
    MailboxReader* addFolder(const QString& name)
    {
        // The reader is looked up right after the signal, with no turn of the event loop between,
        // so whatever the signal sets up has to be in place when the emit returns.
        Q_EMIT m_mail->mailboxAdded(QSharedPointer<Mailbox>::create(name));
        return m_mail->reader(name);
    }

    /// "IID Command Param" of every journal row, in row order.
    QStringList journal() const
    {
        QStringList rows;
        QSqlQuery query(m_mail->getDbEngine());
        query.exec(QStringLiteral("SELECT IID, Command, Param FROM Mails_OfflineChanges ORDER BY ID;"));
        while (query.next()) {
            // An empty Param leaves the blank before it, so an update of mail 3 reads "3 update "
            // with a trailing space; the expected strings must keep that space. The three-argument
            // arg() fills all places in one pass, so a percent sign inside a value is not taken
            // for a place marker.
            rows << QStringLiteral("%1 %2 %3")
                        .arg(query.value(0).toString(), query.value(1).toString(), query.value(2).toString());
        }
        return rows;
    }

private Q_SLOTS:
    // QtTest calls this once, ahead of the first init(). The plugins are registered before any
    // agent exists, because init() asks its agent for both the mail manager and the preferences.
    void initTestCase()
    {
        StorageManager::registerPlugin();
        MailManager::registerPlugin();
        QVERIFY(AgentManager::instance()->init(m_dataDir.path(), false));
    }
    // QtTest calls this before each test function. A QVERIFY that fails here makes QtTest skip the
    // test function itself.
    void init()
    {
        auto info = QSharedPointer<XIMSSConnectionInfo>::create();
        info->setAuthData(QStringLiteral("mail.example.test"), QStringLiteral("alice"), QStringLiteral("pw"), 11024);
        info->setUserName(QStringLiteral("alice@example.test"));
        info->setRealName(QStringLiteral("Alice Example"));
        m_agent = std::make_unique<XIMSSAgent>(AgentManager::instance()->dbEngine(), info);
        m_agent->initializeAccountData(info);
        m_mail = MailManager::of(m_agent.get());
        QVERIFY(m_mail);
        QVERIFY(m_mail->getDbEngine().isOpen());
        // The previous cleanup() dropped the tables, so they have to be prepared again before a
        // test inserts anything.
        QVERIFY(MailDbProvider(m_mail->getDbEngine()).prepare());
        auto* prefs = m_agent->getPlugin<PrefSettingsManager>();
        QVERIFY(prefs);
        prefs->setValue(QStringLiteral("SentBox"), Sent, false);
        prefs->setValue(QStringLiteral("DraftsBox"), QStringLiteral("Drafts"), false);
        prefs->setValue(QStringLiteral("TrashBox"), QStringLiteral("Trash"), false);
        prefs->setValue(QStringLiteral("JunkBox"), QStringLiteral("Junk"), false);
        // Turns the event loop until the mail settings show the preference, so a test cannot start
        // while the Sent folder still has another name.
        QTRY_COMPARE(m_mail->getSettings()->getSentboxName(), Sent);
    }
    void cleanup()
    {
        // Only the test of the access notices creates this trigger, hence the IF EXISTS. The
        // statements here still need the manager's database, so they run before the pointer and
        // the agent are given up.
        QSqlQuery(m_mail->getDbEngine()).exec(QStringLiteral("DROP TRIGGER IF EXISTS full_after_one"));
        // The data directory outlives a single test, so rows would be carried over if the tables
        // stayed. A table may already be gone: the first test drops Mails itself.
        for (const char* table : { "Mails", "Mails_OfflineChanges", "Mailboxes", "Mailboxes_OfflineChanges" }) {
            QSqlQuery(m_mail->getDbEngine()).exec(QStringLiteral("DROP TABLE IF EXISTS \"%1\"").arg(table));
        }
        m_mail = nullptr;
        m_agent.reset();
    }

    void storeLocalNeedsAnOpenFolderAndGivesANewMessageId()
    {
        auto email = newMail();
        email->setMessageId(QStringLiteral("<old@example.test>"));
        email->setMailboxName(QStringLiteral("Elsewhere"));
        // Id, folder and state all get values that a successful store would replace, which makes
        // any partial change by the refused store visible below.
        email->setObjectState(Kestrune::Environment::osSynced);

        // Without the folder's reader nothing changes.
        QVERIFY(!m_mail->tryStoreMailLocal(email, QStringLiteral("Drafts")));
        QCOMPARE(email->getMessageId(), QStringLiteral("<old@example.test>"));
        QCOMPARE(email->getMailboxName(), QStringLiteral("Elsewhere"));
        QCOMPARE(email->getObjectState(), Kestrune::Environment::osSynced);
        QCOMPARE(mailRows(QStringLiteral("Drafts")), 0);

        MailboxReader* drafts = addFolder(QStringLiteral("Drafts"));
        QVERIFY(drafts);
        email->appendMime(plainText(QStringLiteral("body")));
        email->rebuildDetails();
        QVERIFY(m_mail->tryStoreMailLocal(email, QStringLiteral("Drafts")));
        // The new id is 36 characters of lowercase hex digits and dashes, the length of a UUID
        // without braces, followed by the host name that init() put into the account data. The old
        // id must not survive the store.
        QVERIFY(QRegularExpression(QStringLiteral("^<[0-9a-f-]{36}@mail\\.example\\.test>$"))
                    .match(email->getMessageId())
                    .hasMatch());
        QCOMPARE(email->getMailboxName(), QStringLiteral("Drafts"));
        // The state goes from osSynced to osNew, and the mail object passed in receives the key of
        // its row, which later lookups use.
        QCOMPARE(email->getObjectState(), Kestrune::Environment::osNew);
        QVERIFY(email->getIID() > 0);
        QCOMPARE(mailRows(QStringLiteral("Drafts")), 1);
        QVERIFY(drafts->hasOfflineEmails());
        QCOMPARE(drafts->filesCount(), 1);

        // A database failure is reported with the module's database notification.
        QSignalSpy errors(m_mail, &MailManager::error);
        // With the table gone the next insert has to fail, while the folder's reader is still
        // known; this separates a database failure from the missing-reader case above, which is
        // refused as well.
        QVERIFY(QSqlQuery(m_mail->getDbEngine()).exec(QStringLiteral("DROP TABLE \"Mails\"")));
        QVERIFY(!m_mail->tryStoreMailLocal(newMail(), QStringLiteral("Drafts")));
        QCOMPARE(errors.count(), 1);
        QCOMPARE(
            errors.at(0).at(0).value<NotificationError>().header(), QStringLiteral("Failed db operation in mailbox"));
        // The count stays at 1 from the earlier store, so a mail that was not written is not
        // counted by the reader either.
        QCOMPARE(drafts->filesCount(), 1);
    }

    void mimeCollectionFromStoredDetails()
    {
        // Details stored with the message are read back from the table when the message has none.
        QVERIFY(addFolder(QStringLiteral("Drafts")));
        auto stored = newMail();
        stored->appendMime(plainText(QStringLiteral("first")));
        stored->appendMime(attachment(QStringLiteral("2"), QStringLiteral("a.pdf")));
        stored->rebuildDetails();
        QVERIFY(m_mail->tryStoreMailLocal(stored, QStringLiteral("Drafts")));
        // This mail carries nothing but the row's key and folder, so any part it yields can come
        // only from the stored details.
        auto bare = newMail();
        bare->setIID(stored->getIID());
        bare->setMailboxName(QStringLiteral("Drafts"));
        const auto parts = m_mail->createMimeCollection(bare);
        // The two parts were appended side by side with no container, yet they come back as one
        // multipart/mixed part that holds both in the order they were appended.
        QCOMPARE(parts.size(), 1);
        QCOMPARE(parts.at(0).subtype(), MimeSubtype::Mixed);
        QCOMPARE(parts.at(0).children().size(), 2);
        QCOMPARE(parts.at(0).children().at(0).value(), QByteArray("first"));
        QCOMPARE(parts.at(0).children().at(1).dispositionName(), QStringLiteral("a.pdf"));

        // Parts before an "EMail" element stay; the walk goes on inside it.
        const QString detailsText = stored->getDetails();
        // Cuts the leaf parts out of the stored text. The type must be text or application and the
        // content may hold no further element, so the enclosing multipart element does not match
        // and exactly two elements remain.
        const auto mimes = QRegularExpression(QStringLiteral("<MIME type=\"(?:text|application)\"[^>]*>[^<]*</MIME>"))
                               .globalMatch(detailsText);
        QStringList elements;
        for (auto it = mimes; it.hasNext();) {
            elements << it.next().captured(0);
        }
        QCOMPARE(elements.size(), 2);
        auto nested = newMail();
        // With A for the text part and B for the attachment this reads A, an unrelated element,
        // then B inside EMail. Both must be found, A first, so entering the inner element must not
        // discard what was collected before it.
        nested->setDetails(QStringLiteral("<folderMessage>%1<other/><EMail>%2</EMail></folderMessage>")
                               .arg(elements.at(0), elements.at(1)));
        const auto walked = m_mail->createMimeCollection(nested);
        QCOMPARE(walked.size(), 2);
        QCOMPARE(walked.at(1).dispositionName(), QStringLiteral("a.pdf"));

        // Text that is not XML gives nothing, and is no database error.
        QSignalSpy errors(m_mail, &MailManager::error);
        auto broken = newMail();
        broken->setDetails(QStringLiteral("<EMAIL><MIME"));
        QVERIFY(m_mail->createMimeCollection(broken).isEmpty());
        QCOMPARE(errors.count(), 0);
    }

    void removingAnAttachment()
    {
        // A server message whose parts sit in a multipart/mixed part.
        auto email = newMail();
        // The server's id is set by hand, since no server takes part; the folder name is needed
        // for the reference checked further down.
        email->setUID(42);
        email->setMailboxName(QStringLiteral("INBOX"));
        MIME mixed = MIME::asData(MimeType::Multipart, MimeSubtype::Mixed, QByteArray(), QString());
        mixed.appendChild(plainText(QStringLiteral("see attached")));
        mixed.appendChild(attachment(QStringLiteral("2"), QStringLiteral("a.pdf")));
        mixed.appendChild(attachment(QStringLiteral("3"), QStringLiteral("b.pdf")));
        email->appendMime(mixed);
        // The insert gives the mail its key, which the expected journal text in the next line is
        // built from, so the order of these two lines matters.
        QVERIFY(MailDbProvider(m_mail->getDbEngine()).insert(email));
        const QString update = QStringLiteral("%1 update ").arg(email->getIID());

        // A part that is not in the message: nothing is queued.
        m_mail->removeAttachment(email, attachment(QStringLiteral("9"), QStringLiteral("z.pdf")));
        QCOMPARE(journal(), QStringList());
        // All three children are still there, so an unknown part leaves the tree alone as well as
        // the journal.
        QCOMPARE(email->getMIME().first().children().size(), 3);

        // Removing one: the other becomes a reference to the stored part, the tree stays.
        m_mail->removeAttachment(email, attachment(QStringLiteral("2"), QStringLiteral("a.pdf")));
        // Signed out, the update waits in the journal for the folder's next opening.
        QCOMPARE(journal(), QStringList { update });
        const auto tree = email->getMIME();
        QCOMPARE(tree.size(), 1);
        // Of the three children, the text and b.pdf are left. The text keeps its place at index 0,
        // so index 1 is b.pdf, now held as a reference.
        QCOMPARE(tree.first().children().size(), 2);
        const MIME reference = tree.first().children().at(1);
        QVERIFY(reference.isCopyMime());
        // The reference names the folder by its view name, not by the plain mailbox name, so the
        // two must be compared through fetchViewName().
        QCOMPARE(reference.folderName(), Mailbox::fetchViewName(QStringLiteral("INBOX")));

        // The last stored attachment of a fresh message: its mixed part's children remain.
        auto single = newMail();
        single->setUID(43);
        single->setMailboxName(QStringLiteral("INBOX"));
        // The row is written before the parts are appended, so the tree used for the removal
        // exists only in the mail object.
        QVERIFY(MailDbProvider(m_mail->getDbEngine()).insert(single));
        MIME onlyMixed = MIME::asData(MimeType::Multipart, MimeSubtype::Mixed, QByteArray(), QString());
        onlyMixed.appendChild(plainText(QStringLiteral("text")));
        onlyMixed.appendChild(attachment(QStringLiteral("2"), QStringLiteral("a.pdf")));
        single->appendMime(onlyMixed);
        m_mail->removeAttachment(single, attachment(QStringLiteral("2"), QStringLiteral("a.pdf")));
        // Here no attachment is left to justify the container: mixed(text, a.pdf) becomes just the
        // text part at the top level. In the first message the container stayed because b.pdf was
        // still in it.
        QCOMPARE(single->getMIME().size(), 1);
        QCOMPARE(single->getMIME().first().subtype(), MimeSubtype::Plain);
        // Both updates are kept, in the order they were made, because they belong to different
        // mails.
        QCOMPARE(journal(), (QStringList { update, QStringLiteral("%1 update ").arg(single->getIID()) }));
    }

    void accessNoticesGoThroughTheSentFolder()
    {
        MailboxReader* sent = addFolder(Sent);
        QVERIFY(sent);

        // A recipient that gives no mail is passed over; the others are kept in Sent and
        // queued as plain (not signed, not encrypted) sends. Their going out, and the local
        // copy leaving Sent then, is shown against the server in tst_mailmanager.
        m_mail->sendACLMail(DomainType::Calendar, QStringLiteral("Team"),
            { QStringLiteral("bob"), QString(), QStringLiteral("carol@elsewhere.test") });
        const auto rows = MailDbProvider(m_mail->getDbEngine()).selectByMailbox(Sent);
        QCOMPARE(rows.size(), 2);
        QStringList to;
        QStringList expectedJournal;
        for (const auto& row : rows) {
            to << row->getTo().toStringList().join(QString());
            expectedJournal << QStringLiteral("%1 send <encrypt/>").arg(row->getIID());
        }
        // Only the recipients are sorted. The expected journal keeps the order of the selected
        // rows, so mails must be queued in the order in which they are stored.
        to.sort();
        QCOMPARE(to, (QStringList { "bob@mail.example.test", "carol@elsewhere.test" }));
        QCOMPARE(journal(), expectedJournal);
        QCOMPARE(sent->filesCount(), 2);

        // When a copy cannot be kept, the remaining recipients get nothing.
        QSqlQuery trigger(m_mail->getDbEngine());
        QVERIFY(trigger.exec(
            QStringLiteral("CREATE TRIGGER full_after_one BEFORE INSERT ON \"Mails\" WHEN "
                           "(SELECT count(*) FROM \"Mails\") >= 3 BEGIN SELECT RAISE(ABORT, 'full'); END")));
        // Sent already holds 2 mails. The trigger counts before each insert: for dave it sees 2
        // and lets the row in, for erin it sees 3 and aborts, and the sending stops there. One
        // more mail and one more journal row make 3 of each.
        m_mail->sendACLMail(DomainType::Mail, QStringLiteral("Projects"),
            { QStringLiteral("dave"), QStringLiteral("erin"), QStringLiteral("frank") });
        QCOMPARE(journal().size(), 3);
        QCOMPARE(MailDbProvider(m_mail->getDbEngine()).selectByMailbox(Sent).size(), 3);

        // Without a kind or a path nothing happens.
        QTest::ignoreMessage(QtWarningMsg, "Input argument ' type ' is not valid!");
        m_mail->sendACLMail(DomainType::NoType, QStringLiteral("x"), { QStringLiteral("bob") });
        // An announced message that does not arrive fails the test, so the two ignoreMessage()
        // calls also prove that each refused argument is reported.
        QTest::ignoreMessage(QtWarningMsg, "Input argument ' fullPath ' is empty!");
        m_mail->sendACLMail(DomainType::Mail, QString(), { QStringLiteral("bob") });
        QCOMPARE(journal().size(), 3);
    }

    void newMailsAndTotals()
    {
        // This overload is given no sender; it takes address and real name from the account that
        // init() set up for the agent.
        const auto email = MailManager::createMail(QStringLiteral("Hi"), 2, m_agent.get());
        QVERIFY(email);
        QCOMPARE(email->getFrom().getPeer(), QStringLiteral("alice@example.test"));
        QCOMPARE(email->getFrom().getRealName(), QStringLiteral("Alice Example"));
        QCOMPARE(email->getSubject(), QStringLiteral("Hi"));
        QCOMPARE(email->getPriority(), 2);
        QTest::ignoreMessage(QtWarningMsg, "Input argument ' \"from\" ' is null!");
        QVERIFY(MailManager::createMail(Kestrune::Mail::Address(), QStringLiteral("x")).isNull());

        // Totals: the archive's messages of the folder plus its reader's.
        QCOMPARE(m_mail->totalEmails(QStringLiteral("INBOX")), 0);
        // The rows are inserted before the folder is announced, so the reader has to find them in
        // the table; nobody hands them over.
        for (const auto& [folder, count] : { qMakePair(QStringLiteral("INBOX"), 5), qMakePair(Sent, 2) }) {
            for (int i = 0; i < count; ++i) {
                auto row = newMail();
                row->setMailboxName(folder);
                QVERIFY(MailDbProvider(m_mail->getDbEngine()).insert(row));
            }
            QVERIFY(addFolder(folder));
        }
        EMail archived;
        archived.setMailboxName(QStringLiteral("INBOX"));
        // The archive is a database of its own, apart from the agent's, so this mail is in no row
        // that the folder's reader counts.
        QVERIFY(MailDbProvider(EmailLocalStorageSystem::instance()->database())
                    .insert(QSharedPointer<EMail>::create(archived)));
        // INBOX has 5 mails in the agent's table and 1 in the archive, together 6; Sent has 2 and
        // nothing archived.
        QCOMPARE(m_mail->totalEmails(QStringLiteral("INBOX")), 6);
        QCOMPARE(m_mail->totalEmails(Sent), 2);
        // The 5 and 2 rows of the two folders make 7; the archived mail is not part of this count.
        QCOMPARE(m_mail->mailboxCount(QString()), 7);
    }
};

// A Q_OBJECT class declared in a .cpp file needs its generated .moc included at the end of that
// file, or the program does not link.
QTEST_GUILESS_MAIN(TestMailMessageServices)
#include "tst_mailmessageservices.moc"
