/*
 * Checks how mails are kept in SQLite: the table and its indexes, the query plans, what a written
 * row gives back, and how MailManager brings a store up to the running version. The tests that
 * need a database share m_db: they open it, then prepare a provider on it or hand it to a
 * MailManager, and check the result through the provider, with plain SQL on the same connection,
 * or both. Preparing comes before other provider calls because it makes the tables. Each test
 * counts on finding an empty database at open, and cleanup closes the one it used. The attachment
 * header tests work on byte arrays alone and open no database.
 */
#include "../../../Support/LogCapture.h"
#include "../../Database/DatabaseTestSupport.h"

#include "Database/UpdateDbProvider.h"
#include "Mail/MailDbProvider.h"
#include "Mail/MailManager.h"

#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

using namespace Kestrune::Mail;
using DatabaseTest::FreshDatabase;

namespace {

// Builds a synced mail whose subject and date follow from its uid. Without a date it is dated uid
// days after 1 January 2024, 10:00 UTC, so uid 1 gives 2 January and uid 8 gives 9 January. Tests
// that filter by date rely on these values lying between their bounds.
QSharedPointer<EMail> message(const QString& mailbox, int uid, const QDateTime& date = QDateTime())
{
    auto email = QSharedPointer<EMail>::create(mailbox, Address(QStringLiteral("ann@x.org"), QStringLiteral("Ann")));
    email->setUID(uid);
    email->setSubject(QStringLiteral("Subject %1").arg(uid));
    email->setDateTime(date.isValid() ? date : QDateTime(QDate(2024, 1, 1), QTime(10, 0), Qt::UTC).addDays(uid));
    email->setObjectState(Kestrune::Environment::osSynced);
    return email;
}

// Turns mails into "mailbox:uid" strings in the order they came, for example "INBOX:1". Comparing
// such a list therefore checks which mails were found and their order at once, and a failure
// prints readable names.
QStringList uids(const MailDbProvider::Mails& mails)
{
    QStringList list;
    for (const auto& mail : mails) {
        list << QStringLiteral("%1:%2").arg(mail->getMailboxName()).arg(mail->uid());
    }
    return list;
}

} // namespace

class tst_MailTables : public QObject
{
    Q_OBJECT

private:
    // Shared by the test functions. m_db.db is used directly in several of them, but only after
    // open() has run in the same test.
    FreshDatabase m_db;

private Q_SLOTS:
    // Qt Test calls this after each test function and each data row, also when a failed check has
    // made the test return early.
    void cleanup() { m_db.close(); }

    void tableLayout()
    {
        MailDbProvider provider(m_db.open());
        QVERIFY(provider.prepare());
        QSqlQuery query(m_db.db);
        // "notnull" is quoted because NOTNULL is an SQLite keyword.
        QVERIFY(query.exec(QStringLiteral("SELECT name, type, \"notnull\" FROM pragma_table_info('Mails');")));
        QStringList columns;
        while (query.next()) {
            // Gives one text per column, with "!" marking NOT NULL: Mailbox becomes "Mailbox
            // TEXT!" and UID becomes "UID INTEGER".
            columns << QStringLiteral("%1 %2%3").arg(query.value(0).toString(), query.value(1).toString(),
                query.value(2).toInt() ? QStringLiteral("!") : QString());
        }
        // The joined text fixes names, types, NOT NULL marks and order, so adding or moving a
        // column in the table means changing this string too.
        QCOMPARE(columns.join(QLatin1Char(',')),
            QStringLiteral("IID INTEGER!,UID INTEGER,Flags TEXT,Mailbox TEXT!,From TEXT,FromReal TEXT,To TEXT,CC TEXT,"
                           "BCC TEXT,ReplyTo TEXT,Subject TEXT,Size INTEGER,Priority INTEGER,Date DATETIME,"
                           "MessageID TEXT,HasDeliveryNotification INTEGER,HasReadNotification INTEGER,"
                           "ContentType TEXT,IsCalendarMessage INTEGER,AttachmentHeader BLOB!,PlainText TEXT,"
                           "Details TEXT,ObjectState INTEGER!"));
        const QVariantList indexes = DatabaseTest::column(m_db.db,
            QStringLiteral(
                "SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = 'Mails' ORDER BY name;"));
        // The outer parentheses keep the commas inside the braces from splitting the macro's
        // arguments. Lists with a single element do without them.
        QCOMPARE(indexes,
            (QVariantList { QStringLiteral("Mails_Date"), QStringLiteral("Mails_Mailbox"),
                QStringLiteral("Mails_Mailbox_Date"), QStringLiteral("Mails_Mailbox_FullFrom"),
                QStringLiteral("Mails_Mailbox_UID") }));
    }

    // The message list's statements find an index that serves them; a folder count or
    // search must not walk the folder in sender order (random reads across the file).
    void queryPlans_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("plan");
        // SQLite uses an index on an expression only when the query spells the same expression, so
        // this text has to stay in step with the one in Mails_Mailbox_FullFrom. The coalesce calls
        // matter because joining with NULL gives NULL.
        const QString sender = QStringLiteral("(coalesce(\"FromReal\", '') || ' ' || coalesce(\"From\", ''))");
        // A LIKE pattern that starts with a wildcard can't narrow an index, so the plan shows the
        // Mailbox equality alone.
        QTest::newRow("folder search") << "SELECT count() FROM Mails WHERE Mailbox = 'INBOX' AND Subject LIKE '%a%'"
                                       << "SEARCH Mails USING INDEX Mails_Mailbox_Date (Mailbox=?)";
        // Asks for the rows after one with date 'x' and IID 1. The bound Date <= 'x' looks
        // redundant beside the OR, but it is what gives the index a range to seek, shown as
        // "Date<?". Walking the index backwards for the newest first yields equal dates with
        // falling IIDs, so the IID ASC part still needs a small sort, the second step of the plan.
        QTest::newRow("folder by date, next page")
            << "SELECT * FROM Mails WHERE Mailbox = 'INBOX' AND Date <= 'x' AND (Date < 'x' OR IID > 1) "
               "ORDER BY Date DESC, IID ASC LIMIT 100"
            << "SEARCH Mails USING INDEX Mails_Mailbox_Date (Mailbox=? AND Date<?)|USE TEMP B-TREE FOR RIGHT PART OF "
               "ORDER BY";
        // Here both sort keys ascend. The index delivers equal senders by rising IID already, so
        // no sorting step may appear. The single arg call fills all three places of the sender
        // expression.
        QTest::newRow("folder by sender, next page")
            << QStringLiteral("SELECT * FROM Mails WHERE Mailbox = 'INBOX' AND %1 >= 'x' AND (%1 > 'x' OR IID > 1) "
                              "ORDER BY %1 ASC, IID ASC LIMIT 100")
                   .arg(sender)
            << "SEARCH Mails USING INDEX Mails_Mailbox_FullFrom (Mailbox=? AND <expr>>?)";
        // With no Mailbox condition the indexes that start with Mailbox don't fit. SQLite treats
        // IS NOT NULL as a range on Date, which the plan prints as "Date>?".
        QTest::newRow("all folders by date")
            << "SELECT * FROM Mails WHERE Date IS NOT NULL ORDER BY Date ASC, IID ASC LIMIT 100"
            << "SEARCH Mails USING INDEX Mails_Date (Date>?)";
    }
    // Runs each statement under EXPLAIN QUERY PLAN, which reports the chosen plan without running
    // the query itself. The table holds no mails, so the plans rest on the schema and not on the
    // data.
    void queryPlans()
    {
        QFETCH(QString, sql);
        QFETCH(QString, plan);
        MailDbProvider provider(m_db.open());
        QVERIFY(provider.prepare());
        QSqlQuery query(m_db.db);
        QVERIFY2(query.exec(QStringLiteral("EXPLAIN QUERY PLAN ") + sql), qPrintable(query.lastError().text()));
        QStringList steps;
        while (query.next()) {
            // Each row is one step of the plan; the steps are joined with "|" below. The wording
            // is SQLite's own and may differ between its releases.
            steps << query.value(QStringLiteral("detail")).toString();
        }
        QCOMPARE(steps.join(QLatin1Char('|')), plan);
    }

    void rowRoundTrip()
    {
        MailDbProvider provider(m_db.open());
        QVERIFY(provider.prepare());
        auto email = message(QStringLiteral("INBOX"), 1);
        // The comma inside the first display name is the point: all recipients share one text
        // column, and the name must not be split into two addresses on reading.
        email->setTo(AddressCollection { Address(QStringLiteral("sd@x.org"), QStringLiteral("Desk, Sales")),
            Address(QStringLiteral("b@x.org"), QString()) });
        email->setFlagsString(QStringLiteral("Seen,$label1"));
        email->setPriority(1);
        QVERIFY(provider.insert(email));
        // insert writes the new row's IID back into the mail object. Later tests use this to
        // address rows by IID.
        QVERIFY(email->getIID() > 0);
        const auto back = provider.selectByUid(QStringLiteral("INBOX"), 1);
        QVERIFY(back);
        QCOMPARE(back->getTo(), email->getTo());
        QCOMPARE(back->flagsString(), QStringLiteral("Seen,$label1"));
        QCOMPARE(back->getFrom(), email->getFrom());
        QCOMPARE(back->dateTime(), email->dateTime());
        QVERIFY(back->getFiles().isEmpty());
        QVERIFY(back->getDetails().isEmpty());
        // AttachmentHeader is NOT NULL, so a mail without files still has to store a value there.
        QCOMPARE(DatabaseTest::column(m_db.db, QStringLiteral("SELECT AttachmentHeader FROM Mails;")),
            QVariantList { QStringLiteral("") });
    }

    void senderColumns_data()
    {
        QTest::addColumn<QVariant>("from");
        QTest::addColumn<QVariant>("fromReal");
        QTest::addColumn<QString>("peer");
        QTest::addColumn<QString>("realName");
        // A null QVariant binds SQL NULL. The first two rows each leave one sender column unset,
        // and the third fills both.
        QTest::newRow("no display name") << QVariant(QStringLiteral("desk")) << QVariant() << "desk"
                                         << "";
        QTest::newRow("no user name") << QVariant() << QVariant(QStringLiteral("Desk")) << ""
                                      << "";
        QTest::newRow("both") << QVariant(QStringLiteral("desk")) << QVariant(QStringLiteral("Desk")) << "desk"
                              << "Desk";
    }
    void senderColumns()
    {
        QFETCH(QVariant, from);
        QFETCH(QVariant, fromReal);
        QFETCH(QString, peer);
        QFETCH(QString, realName);
        MailDbProvider provider(m_db.open());
        QVERIFY(provider.prepare());
        QSqlQuery insert(m_db.db);
        // Plain SQL is used so that the NULL combinations reach the table exactly as given,
        // without passing through an EMail. The columns named here include those that are NOT NULL
        // without being the key.
        insert.prepare(QStringLiteral("INSERT INTO Mails (Mailbox, \"From\", FromReal, AttachmentHeader, ObjectState, "
                                      "IsCalendarMessage) VALUES ('INBOX', ?, ?, '', 5, 1);"));
        insert.addBindValue(from);
        insert.addBindValue(fromReal);
        QVERIFY(insert.exec());
        const auto mails = provider.selectByMailbox(QStringLiteral("INBOX"));
        QCOMPARE(mails.size(), 1);
        QCOMPARE(mails.first()->getFrom().getPeer(), peer);
        QCOMPARE(mails.first()->getFrom().getRealName(), realName);
        // The row was stored with IsCalendarMessage 1, yet the mail read back says no, so reading
        // doesn't carry that column over into the mail.
        QVERIFY(!mails.first()->isCalendarMessage());
    }

    void attachmentHeader_data()
    {
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<QStringList>("files");
        // Elements that aren't objects still count: each number yields one entry with neither a
        // name nor a subtype. A top-level object or broken JSON yields no entries at all.
        QTest::newRow("array of two numbers") << QByteArray("[1, 2]") << QStringList { ":", ":" };
        QTest::newRow("object") << QByteArray("{}") << QStringList();
        QTest::newRow("invalid") << QByteArray("[{") << QStringList();
        // The entry itself survives with its name "s"; just the signed subtype isn't restored.
        QTest::newRow("signed container reads back as none")
            << QByteArray(R"([{"file": "s", "type": "signedSubtype"}])") << QStringList { "s:" };
    }
    void attachmentHeader()
    {
        QFETCH(QByteArray, header);
        QFETCH(QStringList, files);
        QStringList read;
        for (const auto& file : BaseMailDbProvider::deserializeAttachmentHeader(header)) {
            // Each entry is written as name, colon, subtype, so a missing part stays visible in
            // the comparison.
            read << file.first + QLatin1Char(':') + file.second.subtypeToString();
        }
        QCOMPARE(read, files);
    }

    // Pins the stored bytes, including the four-space indent and the final newline, and then reads
    // them back. The JSON holds just "file" and "type", so the file name on the part read back has
    // to come from "file".
    void attachmentHeaderWrittenForm()
    {
        const EMail::Files files { qMakePair(
            QStringLiteral("a.pdf"), MIME::asFile(QStringLiteral("u"), QStringLiteral("a.pdf"))) };
        QCOMPARE(BaseMailDbProvider::serializeAttachmentHeader(files),
            QByteArray("[\n    {\n        \"file\": \"a.pdf\",\n        \"type\": \"data\"\n    }\n]\n"));
        const auto back
            = BaseMailDbProvider::deserializeAttachmentHeader(BaseMailDbProvider::serializeAttachmentHeader(files));
        QCOMPARE(back.size(), 1);
        QCOMPARE(back.first().second.fileName(), QStringLiteral("a.pdf"));
        QVERIFY(back.first().second.isFile());
    }

    // Follows a mail that is first stored without its MIME details and gets them later through
    // updateDetails.
    void detailsAreWrittenApart()
    {
        MailDbProvider provider(m_db.open());
        QVERIFY(provider.prepare());
        auto email = message(QStringLiteral("INBOX"), 1);
        QVERIFY(provider.insert(email));
        // The mail is dated 2 January 2024, after the bound of 2020, and has no details yet, so it
        // is counted. Once updateDetails has run, the same call gives 0.
        QCOMPARE(provider.selectCountFilterByDateAndDetails(QDateTime(QDate(2020, 1, 1), QTime(0, 0), Qt::UTC)), 1);
        email->setDetails(QStringLiteral("<EMAIL><MIME type=\"multipart\" subtype=\"mixed\"><MIME type=\"text\" "
                                         "subtype=\"plain\">Hi</MIME><MIME type=\"application\" subtype=\"data\" "
                                         "disposition=\"attachment\" Disposition-filename=\"x.bin\"/></MIME></EMAIL>"));
        // Besides storing the XML, this fills what is derived from it: the text part becomes the
        // preview "Hi", and the attachment x.bin becomes the one entry in the file list. The
        // checks below see both on a newly selected mail.
        QVERIFY(provider.updateDetails(email));
        QCOMPARE(provider.selectCountFilterByDateAndDetails(QDateTime(QDate(2020, 1, 1), QTime(0, 0), Qt::UTC)), 0);
        const auto back = provider.selectByUid(QStringLiteral("INBOX"), 1);
        QCOMPARE(back->getPlainText(), QStringLiteral("Hi"));
        QCOMPARE(back->getFiles().size(), 1);
        QCOMPARE(provider.loadDetails(back), email->getDetails());
        // A generic update leaves the details alone.
        back->setSubject(QStringLiteral("changed"));
        QVERIFY(provider.update(back));
        QCOMPARE(provider.loadDetails(back), email->getDetails());
        // The name is changed on the object alone and not saved. loadDetails then finds nothing,
        // so it looks the row up by the mail's mailbox as well, and a mail object must carry the
        // stored folder name for its details to load.
        back->setMailboxName(QStringLiteral("Other"));
        QVERIFY(provider.loadDetails(back).isNull());
    }

    // Checks folder matching by name. The last argument of selectByMailboxAndDate decides whether
    // subfolders are included, and the date is an upper limit: 2030 lets all these mails through,
    // 2000 none.
    void folderStatements()
    {
        MailDbProvider provider(m_db.open());
        QVERIFY(provider.prepare());
        const QDateTime late(QDate(2030, 1, 1), QTime(0, 0), Qt::UTC);
        // The names are chosen to catch loose matching. Projects2019 shares the prefix but has no
        // "/", projects/y differs in case, and "_" and "%" are LIKE wildcards. Unescaped,
        // "Pro_ects/%" would also match Projects/2019, and "50%/%" would also match 500/a.
        MailDbProvider::Mails mails { message(QStringLiteral("Projects"), 1),
            message(QStringLiteral("Projects/2019"), 2), message(QStringLiteral("Projects2019"), 3),
            message(QStringLiteral("Pro_ects/x"), 4), message(QStringLiteral("projects/y"), 5),
            message(QStringLiteral("50%"), 6), message(QStringLiteral("50%/a"), 7),
            message(QStringLiteral("500/a"), 8) };
        QVERIFY(provider.insert(mails));
        QCOMPARE(uids(provider.selectByMailboxAndDate(QStringLiteral("Projects"), late, true)),
            (QStringList { "Projects:1", "Projects/2019:2" }));
        QCOMPARE(uids(provider.selectByMailboxAndDate(QStringLiteral("Projects"), late, false)),
            QStringList { "Projects:1" });
        // No mail lies in Pro_ects itself, so the hit comes from the subfolder alone.
        QCOMPARE(uids(provider.selectByMailboxAndDate(QStringLiteral("Pro_ects"), late, true)),
            QStringList { "Pro_ects/x:4" });
        QCOMPARE(uids(provider.selectByMailboxAndDate(QStringLiteral("50%"), late, true)),
            (QStringList { "50%:6", "50%/a:7" }));
        QVERIFY(provider
                    .selectByMailboxAndDate(
                        QStringLiteral("Projects"), QDateTime(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC), true)
                    .isEmpty());

        // Renames exactly the given folder. The mail in Projects/2019 keeps its old name, so
        // subfolders need calls of their own.
        QVERIFY(provider.updateMailbox(QStringLiteral("Projects"), QStringLiteral("Archive/Projects")));
        QCOMPARE(uids(provider.selectByMailbox(QStringLiteral("Projects/2019"))), QStringList { "Projects/2019:2" });
        QCOMPARE(
            uids(provider.selectByMailbox(QStringLiteral("Archive/Projects"))), QStringList { "Archive/Projects:1" });
    }

    // uids 1 to 4 take the four states in list order within INBOX, and uid 5 is a synced mail in
    // another folder.
    void objectStates()
    {
        MailDbProvider provider(m_db.open());
        QVERIFY(provider.prepare());
        MailDbProvider::Mails mails;
        const QList<Kestrune::Environment::ObjectState> states { Kestrune::Environment::osSynced,
            Kestrune::Environment::osWaitServer, Kestrune::Environment::osChanged, Kestrune::Environment::osNew };
        int uid = 0;
        for (const auto state : states) {
            auto email = message(QStringLiteral("INBOX"), ++uid);
            email->setObjectState(state);
            mails << email;
        }
        mails << message(QStringLiteral("Other"), ++uid);
        QVERIFY(provider.insert(mails));
        // Marks the mails of one folder for a new sync. The synced and waiting ones (uids 1 and 2)
        // change state, while the changed and the new one keep theirs, so local edits stay
        // recognisable.
        QVERIFY(provider.updateObjectStateForSync(QStringLiteral("INBOX"), Kestrune::Environment::osNeedSyncServer));
        QCOMPARE(uids(provider.selectObjectState(6)), (QStringList { "INBOX:1", "INBOX:2" }));
        // The other folder's mail is still in its synced state, stored as 5; the update is bound
        // to the folder name.
        QCOMPARE(uids(provider.selectObjectState(QStringLiteral("Other"), 5)), QStringList { "Other:5" });
        // mails.at(2) is uid 3, the changed one. Its IID is known because inserting a list fills
        // in the IIDs of its mails too.
        QVERIFY(provider.updateObjectState(mails.at(2)->getIID(), Kestrune::Environment::osError));
        QCOMPARE(uids(provider.selectObjectState(8)), QStringList { "INBOX:3" });
    }

    // Shows how journal entries relate to mails: they hold an IID and no folder, so working by
    // folder name depends on the mail row still being there.
    void journal()
    {
        QSqlDatabase& db = m_db.open();
        MailDbProvider mails(db);
        QVERIFY(mails.prepare());
        MailOfflineChangesDbProvider journal(db);
        QVERIFY(journal.prepare());
        QCOMPARE(journal.tableName(), QStringLiteral("Mails_OfflineChanges"));
        auto kept = message(QStringLiteral("INBOX"), 1);
        auto gone = message(QStringLiteral("INBOX"), 2);
        QVERIFY(mails.insert(MailDbProvider::Mails { kept, gone }));
        for (const auto& email : { kept, gone }) {
            auto change = QSharedPointer<OfflineChange>::create();
            change->setIid(email->getIID());
            change->setCommand(QStringLiteral("mark"));
            QVERIFY(journal.insert(change));
        }
        // Removing a mail leaves its journal entry in place. From here on the entry for gone is
        // out of reach by folder and can be found and deleted by IID only, which the checks below
        // go through one by one.
        QVERIFY(mails.remove(gone));
        QCOMPARE(journal.selectBy(QStringLiteral("INBOX")).size(), 1);
        QCOMPARE(journal.selectBy(gone->getIID()).size(), 1);
        // Deletes the entry of kept alone; the orphaned one survives until it is deleted by IID.
        QVERIFY(journal.deleteBy(QStringLiteral("INBOX")));
        QCOMPARE(journal.selectBy(kept->getIID()).size(), 0);
        QCOMPARE(journal.selectBy(gone->getIID()).size(), 1);
        QVERIFY(journal.deleteBy(gone->getIID()));
        QCOMPARE(journal.selectCount(), qint64(0));
    }

    // A new store gets its version recorded and nothing else: the update scripts are for files that older
    // versions made, and run over a new store's tables they fail ("no such column: Anno").
    void aFreshStoreRecordsItsVersionAndRunsNoScript()
    {
        // The application version is what the manager records, so it must be set before
        // setDbEngine. It is global to the process and outlives the test.
        QCoreApplication::setApplicationVersion(QStringLiteral("5.0.0"));
        QSqlDatabase& db = m_db.open();
        MailManager manager(nullptr);
        // The spy is attached before setDbEngine because the creation and update work happens
        // inside that call, and errors emitted earlier would go unseen.
        QSignalSpy errors(&manager, &MailManager::error);
        manager.setDbEngine(db);
        QCOMPARE(DatabaseTest::column(db, QStringLiteral("SELECT Version FROM Version;")),
            QVariantList { QStringLiteral("5.0.0") });
        QCOMPARE(errors.count(), 0);
        QVERIFY(db.tables().contains(QStringLiteral("Mails")));
        QVERIFY(db.record(QStringLiteral("Mails")).contains(QStringLiteral("PlainText")));
    }

    // A new store whose tables were made in today's form before its version was ever recorded
    // counts as 3.0.0 and runs the whole chain: each script reaches the current version, with
    // the statements written for the preview's old name ("Anno") run on "PlainText" and the
    // rename that has nothing left to rename skipped, instead of the 3.8.0 script failing with
    // "no such column: Anno" and the store staying at 3.0.0.
    void aStoreMadeInTodaysFormBeforeItsVersionRunsTheWholeChain()
    {
        QCoreApplication::setApplicationVersion(QStringLiteral("5.0.0"));
        QSqlDatabase& db = m_db.open();
        // Using the providers directly makes the tables but no version record, which is the
        // starting state this test needs. The temporaries can go at once, as the tables live in
        // the database.
        QVERIFY(MailDbProvider(db).prepare());
        QVERIFY(MailOfflineChangesDbProvider(db).prepare());
        QVERIFY(MailDbProvider(db).insert(message(QStringLiteral("INBOX"), 7)));
        {
            // Both captures are made before the manager and destroyed after it, so they also cover
            // its construction and destruction.
            TestLog::LogCapture log;
            DatabaseTest::LogCapture databaseLog;
            MailManager manager(nullptr);
            QSignalSpy errors(&manager, &MailManager::error);
            manager.setDbEngine(db);
            QCOMPARE(errors.count(), 0);
            // A script may fail without raising the error signal, so the captured logs have to be
            // empty of errors as well.
            QCOMPARE(log.lines().filter(QRegularExpression(QStringLiteral("^[CF] "))), QStringList());
            QCOMPARE(databaseLog.messagesFrom(spdlog::level::err), QStringList());
        }
        QCOMPARE(DatabaseTest::column(db, QStringLiteral("SELECT Version FROM Version;")),
            QVariantList { QStringLiteral("5.0.0") });
        QVERIFY(db.record(QStringLiteral("Mails")).contains(QStringLiteral("PlainText")));
        QVERIFY(!db.record(QStringLiteral("Mails")).contains(QStringLiteral("Anno")));
        QVERIFY(db.record(QStringLiteral("Mails_OfflineChanges")).contains(QStringLiteral("ErrorInfo")));
        // The mail inserted before the update is still there with its uid, so the chain changed
        // the table without losing its rows.
        QCOMPARE(DatabaseTest::column(db, QStringLiteral("SELECT UID FROM Mails;")), QVariantList { 7 });
    }

    // The message list's indexes reach files made before them through the update scripts,
    // which the mail service brings along itself when it takes the database.
    void plainTextFunctionAndPreviewUpdate()
    {
        QCoreApplication::setApplicationVersion(QStringLiteral("5.0.0"));
        QSqlDatabase& db = m_db.open();
        // A mail database of 4.6.0: the preview column is still called "Anno".
        QSqlQuery query(db);
        // Built by hand with few columns instead of through the provider, whose tables already
        // have PlainText.
        QVERIFY(query.exec(QStringLiteral("CREATE TABLE Mails (IID INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, Mailbox "
                                          "TEXT NOT NULL, \"From\" TEXT, FromReal TEXT, Date DATETIME, Details TEXT, "
                                          "Anno TEXT);")));
        QVERIFY(query.exec(QStringLiteral("CREATE TABLE Version (Version TEXT);")));
        // This version decides where the chain starts: the scripts that follow 4.6.0 are due.
        QVERIFY(query.exec(QStringLiteral("INSERT INTO Version VALUES ('4.6.0');")));
        QVERIFY(
            query.prepare(QStringLiteral("INSERT INTO Mails (Mailbox, Details, Anno) VALUES ('INBOX', ?, 'old');")));
        // The details differ from the stored preview 'old' on purpose, so the update has to
        // compute the preview anew. The line breaks check that white space is reduced to one
        // space: "New\n\npreview" must become "New preview".
        query.addBindValue(
            QStringLiteral("<EMAIL><MIME type=\"text\" subtype=\"plain\">New\n\npreview</MIME></EMAIL>"));
        QVERIFY(query.exec());
        // Without details there is nothing to build a preview from, and the old 'x' must give way
        // to NULL instead of being kept.
        QVERIFY(query.exec(QStringLiteral("INSERT INTO Mails (Mailbox, Details, Anno) VALUES ('INBOX', NULL, 'x');")));
        // Releases the last statement, since SQLite can refuse schema changes while a statement on
        // the connection is still active.
        query.finish();
        {
            MailManager manager(nullptr);
            manager.setDbEngine(db);
        }
        // Compares the last row, so the check holds whether the update replaces the old version or
        // adds a row after it.
        QCOMPARE(DatabaseTest::column(db, QStringLiteral("SELECT Version FROM Version;")).last().toString(),
            QStringLiteral("5.0.0"));
        // Ordering by IID gives the order of insertion, so the first preview belongs to the mail
        // with details.
        const QVariantList previews
            = DatabaseTest::column(db, QStringLiteral("SELECT PlainText FROM Mails ORDER BY IID;"));
        QCOMPARE(previews.size(), 2);
        QCOMPARE(previews.at(0).toString(), QStringLiteral("New preview"));
        QVERIFY(previews.at(1).isNull());
        // The scripts' indexes, beside those the mail table declares itself.
        const QVariantList indexes = DatabaseTest::column(
            db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = 'Mails';"));
        for (const char* name : { "Mails_Date", "Mails_Mailbox_Date", "Mails_Mailbox_FullFrom" })
            QVERIFY2(indexes.contains(QString::fromLatin1(name)), name);
    }
};

// Supplies main and the application object. The moc output has to be included below because the
// Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(tst_MailTables)
#include "tst_mailtables.moc"
