// A local mail archive left by an older release, opened by this one: the file as that
// release's schema had it (before the 4.5.0 update, and between 4.5.0 and 4.6.16), holding
// folders, mails with their details and attachment rows. Opening it brings the schema to this
// version; the mails, folders and files are kept, and the archive then works as a new one.
//
// The store opens its file once per process, so each release's file is opened by a run of
// this test of its own, in a home of its own (the row starts it and reads its result).

#include "Folders/BaseMailboxItem.h"
#include "Folders/MailboxDbProvider.h"
#include "Mail/Archiving/EmailAttachmentDbProvider.h"
#include "Mail/Archiving/EmailLocalStorageSystem.h"
#include "Mail/BaseMailDbProvider.h"
#include "Mail/MailDbProvider.h"
#include "Mail/MailboxItemModel.h"
#include "Mimetic/EMailFactory.h"
#include "Utils/Version.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

using namespace Kestrune::Mail;

namespace {

/// Set in the run that opens one release's file: that release.
const char* const ReleaseVariable = "MAERLUNE_LOCAL_MAIL_RELEASE";

// All folder names in this test are built on this root, through local().
const QString Root = BaseMailboxItem::localMailboxName();

// Puts the root in front and nothing else, so it also serves for expected rows: "Archive|7|0"
// becomes the root, a slash and that same text.
QString local(const QString& path)
{
    return Root + QLatin1Char('/') + path;
}

// The first use has to come after writeOldFile() has closed its connection. The store opens its
// file once per process, so a file written later would not be picked up.
EmailLocalStorageSystem* store()
{
    return EmailLocalStorageSystem::instance();
}

// The tables of a release before 4.5.0: folders without a sync id, mails with their preview
// in "Anno". The attachment table has not changed since.
const char* const MailboxesBefore450
    = "CREATE TABLE \"Mailboxes\" (\"IID\" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, \"Name\" TEXT NOT NULL, "
      "\"UIDValidity\" INTEGER NOT NULL DEFAULT 0, \"UIDNext\" INTEGER NOT NULL DEFAULT 0, \"LoadingUID\" INTEGER "
      "NOT NULL DEFAULT 0, \"Unseen\" INTEGER NOT NULL DEFAULT 0, \"SharedRights\" TEXT, \"ACL\" TEXT NOT NULL, "
      "\"ObjectState\" INTEGER NOT NULL DEFAULT 0)";
// 4.5.0 added the sync id; 4.6.16 renamed "Anno".
const char* const MailboxesBefore4616
    = "CREATE TABLE \"Mailboxes\" (\"IID\" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, \"Name\" TEXT NOT NULL, "
      "\"UIDValidity\" INTEGER NOT NULL DEFAULT 0, \"UIDNext\" INTEGER NOT NULL DEFAULT 0, \"LoadingUID\" INTEGER "
      "NOT NULL DEFAULT 0, \"Unseen\" INTEGER NOT NULL DEFAULT 0, \"SharedRights\" TEXT, \"ACL\" TEXT NOT NULL, "
      "\"ObjectState\" INTEGER NOT NULL DEFAULT 0, \"SyncId\" TEXT NOT NULL DEFAULT '0')";
// Both releases use this table. AttachmentHeader and ObjectState are NOT NULL without a default,
// so addMail() has to supply both.
const char* const MailsWithAnno
    = "CREATE TABLE \"Mails\" (\"IID\" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, \"UID\" INTEGER, \"Flags\" TEXT, "
      "\"Mailbox\" TEXT NOT NULL, \"From\" TEXT, \"FromReal\" TEXT, \"To\" TEXT, \"CC\" TEXT, \"BCC\" TEXT, "
      "\"ReplyTo\" TEXT, \"Subject\" TEXT, \"Size\" INTEGER, \"Priority\" INTEGER, \"Date\" DATETIME, \"MessageID\" "
      "TEXT, "
      "\"HasDeliveryNotification\" INTEGER, \"HasReadNotification\" INTEGER, \"ContentType\" TEXT, "
      "\"IsCalendarMessage\" INTEGER, \"AttachmentHeader\" BLOB NOT NULL, \"Anno\" TEXT, \"Details\" TEXT, "
      "\"ObjectState\" INTEGER NOT NULL)";
// Kept as separate statements because OldFile::exec() prepares a single statement at a time.
const char* const MailIndexes[] = {
    "CREATE INDEX \"Mails_Mailbox\" ON \"Mails\" (\"Mailbox\" ASC)",
    "CREATE INDEX \"Mails_Mailbox_UID\" ON \"Mails\" (\"Mailbox\",\"UID\")",
    "CREATE INDEX \"Mails_Date\" ON \"Mails\" (\"Date\")",
};
// Nothing in the schema ties a file to its mail. The link is the EmailIid value, so a mail's row
// must exist and its IID be known before its files are written.
const char* const AttachmentsTable
    = "CREATE TABLE \"Attachments\" (\"Id\" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, \"Mailbox\" TEXT, "
      "\"EmailIid\" INTEGER, \"PartId\" TEXT, \"Name\" TEXT, \"Size\" INTEGER, \"Data\" BLOB)";

/// A mail as the older release stored it: details with a text body and @p files files.
QSharedPointer<EMail> mail(const QString& folder, const QString& subject, int files = 0)
{
    // The subject is reused in the Message-ID and in the text, so the checks can derive what they
    // expect from it: "first" gives the text "The text of first". It goes into the header
    // unencoded and must stay plain ASCII without spaces. The line break before the next boundary
    // belongs to the boundary in MIME, so the text has no trailing newline.
    QByteArray raw = "From: Ann <ann@x.org>\r\nTo: bob@x.org\r\nSubject: " + subject.toUtf8() + "\r\nMessage-ID: <"
        + subject.toUtf8()
        + "@x.org>\r\nDate: Tue, 04 Mar 2025 09:30:00 +0100\r\n"
          "MIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=\"b\"\r\n\r\n--b\r\n"
          "Content-Type: text/plain; charset=utf-8\r\n\r\nThe text of "
        + subject.toUtf8() + "\r\n";
    // Numbering starts at 1, and with no files the loop is skipped and the text part stands alone.
    // For "first", file 1 is f1.bin, whose content decodes to "file 1 of first".
    for (int i = 1; i <= files; ++i) {
        raw += "--b\r\nContent-Type: application/octet-stream\r\nContent-Disposition: attachment; filename=\"f"
            + QByteArray::number(i) + ".bin\"\r\nContent-Transfer-Encoding: base64\r\n\r\n"
            + QStringLiteral("file %1 of %2").arg(i).arg(subject).toUtf8().toBase64() + "\r\n";
    }
    // The closing boundary ends the multipart body, after the text or after the last file.
    raw += "--b--\r\n";
    auto email = QSharedPointer<EMail>::create(EMailFactory::create(raw));
    // The raw message carries no folder, so it is set here; addMail() and the store's calls work
    // with the mail's folder name.
    email->setMailboxName(folder);
    email->setObjectState(Kestrune::Environment::osIgnoreSync);
    return email;
}

// Writes the old file with plain SQL over a connection of its own, so none of the store's schema
// code touches it beforehand. A method that fails returns false and leaves the reason in error,
// which the caller prints. The object holds a handle to the connection and must be gone before
// that connection is removed.
struct OldFile
{
    QSqlDatabase db;
    QString error;

    // Values are bound by position, so their order must follow the question marks in the
    // statement. On failure the SQL is put in front of the driver's message to show which
    // statement it was.
    bool exec(const QString& sql, const QVariantList& values = {})
    {
        QSqlQuery query(db);
        // SQLite compiles the statement against the current schema here, so a missing table or
        // column already fails at this step.
        if (!query.prepare(sql)) {
            error = sql + QLatin1Char(' ') + query.lastError().text();
            return false;
        }
        for (const QVariant& value : values) {
            query.addBindValue(value);
        }
        if (!query.exec()) {
            error = sql + QLatin1Char(' ') + query.lastError().text();
            return false;
        }
        return true;
    }

    // SyncId is not named, so the same statement fits both Mailboxes tables. In the later one the
    // column takes its default '0'.
    bool addFolder(const QString& name)
    {
        return exec(QStringLiteral("INSERT INTO Mailboxes (Name, UIDValidity, UIDNext, LoadingUID, Unseen, ACL, "
                                   "ObjectState) VALUES (?, 0, -1, -1, 0, '', 7)"),
            { name });
    }

    /// The mail's row with its old preview text, and a row per file; the mail gets its IID.
    bool addMail(const QSharedPointer<EMail>& email)
    {
        const QByteArray header = BaseMailDbProvider::serializeAttachmentHeader(email->getFiles());
        // From and To are SQL keywords and need their quotes. The thirteen bound values follow the
        // column order between the literal UID and ObjectState; columns left out, such as CC, stay
        // NULL. An empty header is replaced by a non-null empty array, because a null one would be
        // bound as NULL and break the NOT NULL rule.
        if (!exec(QStringLiteral("INSERT INTO Mails (UID, Flags, Mailbox, \"From\", FromReal, \"To\", Subject, Size, "
                                 "Date, MessageID, ContentType, AttachmentHeader, Anno, Details, ObjectState) "
                                 "VALUES (-1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 7)"),
                { email->flagsString(), email->getMailboxName(), email->getFrom().getPeer(),
                    email->getFrom().getRealName(), email->getTo().toString(), email->getSubject(), email->size(),
                    email->dateTime(), email->getMessageId(), email->getContentType(),
                    header.isEmpty() ? QByteArray("") : header, QStringLiteral("preview of the older release"),
                    email->getDetails() })) {
            return false;
        }
        // last_insert_rowid() belongs to the connection, so it is asked on the same one, and
        // before the attachment rows are inserted, since those would change it.
        QSqlQuery last(db);
        if (!last.exec(QStringLiteral("SELECT last_insert_rowid()")) || !last.next()) {
            error = last.lastError().text();
            return false;
        }
        email->setIID(last.value(0).toInt());
        // An entry's key is the file name and its value holds the part id and the content. Size is
        // taken from the content, so the two agree.
        for (const auto& file : email->getFiles()) {
            if (!exec(QStringLiteral("INSERT INTO Attachments (Mailbox, EmailIid, PartId, Name, Size, Data) VALUES "
                                     "(?, ?, ?, ?, ?, ?)"),
                    { email->getMailboxName(), email->getIID(), file.second.partID(), file.first,
                        file.second.value().size(), file.second.value() })) {
                return false;
            }
        }
        return true;
    }
};

// Runs a query on the store's own connection and turns a row into one string, with its columns
// joined by a bar, so a whole result compares with a list. Three columns give, for example, a
// folder name followed by "|7|0". NULL is spelled out to keep it apart from empty text.
QStringList values(const QString& sql)
{
    QStringList out;
    QSqlQuery query(store()->database());
    if (!query.exec(sql)) {
        // The error text becomes the sole entry, so a comparison with expected rows fails and
        // shows the SQL error.
        return { query.lastError().text() };
    }
    while (query.next()) {
        QStringList row;
        for (int i = 0; i < query.record().count(); ++i) {
            row << (query.isNull(i) ? QStringLiteral("NULL") : query.value(i).toString());
        }
        out << row.join(QLatin1Char('|'));
    }
    return out;
}

QStringList columnsOf(const QString& table)
{
    return values(QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(table));
}

// Gives entries such as "f1.bin=file 1 of first". They are sorted so that the checks don't depend
// on the order in which the store returns the rows.
QStringList filesOf(const QSharedPointer<EMail>& email)
{
    QStringList files;
    for (const auto& row : store()->localEmailAttachments(email)) {
        files << row->name() + QLatin1Char('=') + QString::fromUtf8(row->data());
    }
    files.sort();
    return files;
}

} // namespace

// The test function plays two roles. Started normally, it runs this same executable again for its
// data row, with the release variable and a fresh HOME set. In that second run the variable is
// found, and the old file is written, opened and checked there. The outer run judges the result by
// the exit status alone.
class tst_LocalMailUpdate : public QObject
{
    Q_OBJECT

    /// Writes the file that @p release left in this run's home.
    void writeOldFile(const QString& release)
    {
        // Asking the store's helper for the path puts the file where the store will look for it.
        // The path must lie in the temporary home, and the check below stops the run if an archive
        // is already there.
        const QString path = ELS::Helpers::databasePath();
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QVERIFY(!QFile::exists(path));
        {
            // The inner block makes sure that the OldFile and its handle are destroyed before
            // removeDatabase() is called, as Qt requires. The connection has its own name, so it
            // doesn't take the place of the default one.
            OldFile file { QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("old release")) };
            file.db.setDatabaseName(path);
            QVERIFY(file.db.open());
            // Compared with the exact text of the data row; any other release gets the later
            // Mailboxes table and the row for Orphan.
            const bool before450 = release == QLatin1String("4.4.0");
            QVERIFY2(file.exec(QStringLiteral("CREATE TABLE \"Version\" (\"Version\" TEXT NOT NULL)")),
                qPrintable(file.error));
            QVERIFY2(file.exec(QStringLiteral("INSERT INTO Version VALUES (?)"), { release }), qPrintable(file.error));
            QVERIFY2(
                file.exec(QLatin1String(before450 ? MailboxesBefore450 : MailboxesBefore4616)), qPrintable(file.error));
            QVERIFY2(file.exec(QLatin1String(MailsWithAnno)), qPrintable(file.error));
            for (const char* index : MailIndexes) {
                QVERIFY2(file.exec(QLatin1String(index)), qPrintable(file.error));
            }
            QVERIFY2(file.exec(QLatin1String(AttachmentsTable)), qPrintable(file.error));
            QVERIFY2(file.addFolder(local(QStringLiteral("Archive"))), qPrintable(file.error));
            QVERIFY2(file.addFolder(local(QStringLiteral("Kept"))), qPrintable(file.error));
            if (!before450) {
                // 4.5.0 gave every folder of the mails a row of its own.
                QVERIFY2(file.addFolder(local(QStringLiteral("Orphan"))), qPrintable(file.error));
            }
            // The rows get the IIDs 1 to 3, and there are three attachment rows: two for "first"
            // and one for "third". With the 4.4.0 file, the folder Orphan appears nowhere but in
            // the mail "third".
            for (const auto& email : { mail(local(QStringLiteral("Kept")), QStringLiteral("first"), 2),
                     mail(local(QStringLiteral("Kept")), QStringLiteral("second")),
                     mail(local(QStringLiteral("Orphan")), QStringLiteral("third"), 1) }) {
                QVERIFY2(file.addMail(email), qPrintable(file.error));
            }
            file.db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("old release"));
    }

    /// The checks of one release's file, in the run of its own.
    void openTheOldFile(const QString& release)
    {
        writeOldFile(release);
        // A failed QVERIFY in writeOldFile() returns from that function only, so the failure has
        // to be asked for here before the store is opened.
        if (QTest::currentTestFailed()) {
            return;
        }
        // When this version opens it
        QVERIFY(store()->database().isOpen());

        // Then the schema is this version's,
        const QString current = QCoreApplication::applicationVersion().isEmpty()
            ? Kestrune::applicationVersion()
            : QCoreApplication::applicationVersion();
        // Comparing the whole list also proves that there is a single row: a version added beside
        // the old one would give two entries.
        QCOMPARE(values(QStringLiteral("SELECT Version FROM Version")), QStringList { current });
        QVERIFY(columnsOf(QStringLiteral("Mailboxes")).contains(QStringLiteral("SyncId")));
        QVERIFY(columnsOf(QStringLiteral("Mails")).contains(QStringLiteral("PlainText")));
        // This would also hold for a missing table, whose column list is empty; the PlainText
        // check before it rules that out.
        QVERIFY(!columnsOf(QStringLiteral("Mails")).contains(QStringLiteral("Anno")));
        // every folder is there once, the one known only from its mails included,
        QCOMPARE(values(QStringLiteral("SELECT Name, ObjectState, SyncId FROM Mailboxes ORDER BY Name")),
            QStringList({ local(QStringLiteral("Archive|7|0")), local(QStringLiteral("Kept|7|0")),
                local(QStringLiteral("Orphan|7|0")) }));
        // the mails keep their fields and details, with the preview this version makes,
        const auto kept = store()->selectEmails(local(QStringLiteral("Kept")));
        QCOMPARE(kept.size(), 2);
        QSharedPointer<EMail> first;
        for (const auto& email : kept) {
            QCOMPARE(email->getFrom().getPeer(), QStringLiteral("ann@x.org"));
            QCOMPARE(email->getFrom().getRealName(), QStringLiteral("Ann"));
            // The message says 09:30 at +0100, which is 08:30 UTC.
            QCOMPARE(email->dateTime(), QDateTime(QDate(2025, 3, 4), QTime(8, 30), Qt::UTC));
            QCOMPARE(email->getPlainText(), QStringLiteral("The text of ") + email->getSubject());
            QVERIFY(!email->getDetails().isEmpty());
            // Picked by subject, so the order of the selected mails doesn't matter.
            if (email->getSubject() == QLatin1String("first")) {
                first = email;
            }
        }
        QVERIFY(first);
        QCOMPARE(first->getFiles().size(), 2);
        // Counts over the whole table, so the mail in Orphan is covered too. The old preview
        // differs from the mail's text, which shows whether it was carried over or made anew.
        QCOMPARE(values(QStringLiteral("SELECT count() FROM Mails WHERE PlainText = 'preview of the older release'")),
            QStringList { QStringLiteral("0") });
        // and so do their files.
        QCOMPARE(filesOf(first),
            QStringList({ QStringLiteral("f1.bin=file 1 of first"), QStringLiteral("f2.bin=file 2 of first") }));
        const auto orphans = store()->selectEmails(local(QStringLiteral("Orphan")));
        QCOMPARE(orphans.size(), 1);
        QCOMPARE(filesOf(orphans.first()), QStringList { QStringLiteral("f1.bin=file 1 of third") });

        // The archive works as a new one: a mail added, copied, moved, a folder renamed and
        // one removed with its mails and their files.
        auto added = mail(local(QStringLiteral("Kept")), QStringLiteral("fourth"), 1);
        store()->addEmails({ added });
        // The store has to write the new row's IID back into the mail passed in; the lookups of
        // this mail below rely on it.
        QVERIFY(added->getIID() > 0);
        QCOMPARE(store()->selectTotalEmails(local(QStringLiteral("Kept"))), 3);
        QCOMPARE(filesOf(added), QStringList { QStringLiteral("f1.bin=file 1 of fourth") });
        QCOMPARE(store()->selectLocalEmail(added->getIID())->getPlainText(), QStringLiteral("The text of fourth"));
        // Copies has no row before this call. The copy needs attachment rows of its own, which the
        // last check depends on once the original is gone.
        store()->copyEmails({ first }, local(QStringLiteral("Copies")));
        const auto copies = store()->selectEmails(local(QStringLiteral("Copies")));
        QCOMPARE(copies.size(), 1);
        QCOMPARE(filesOf(copies.first()), filesOf(first));
        store()->moveEmails({ orphans.first() }, local(QStringLiteral("Kept")));
        // Two old mails, "fourth" and the moved "third" make 4.
        QCOMPARE(store()->selectTotalEmails(local(QStringLiteral("Kept"))), 4);

        // Renaming takes a Mailbox object, so the folder is looked up by its full name and stays
        // null if it isn't listed.
        auto folder = QSharedPointer<Mailbox>();
        for (const auto& mailbox : store()->selectMailboxes()) {
            if (mailbox->fullName() == local(QStringLiteral("Kept"))) {
                folder = mailbox;
            }
        }
        QVERIFY(folder);
        store()->renameLocalMailbox(folder, local(QStringLiteral("Renamed")));
        QCOMPARE(store()->selectTotalEmails(local(QStringLiteral("Renamed"))), 4);
        QCOMPARE(store()->selectTotalEmails(local(QStringLiteral("Kept"))), 0);

        // Removal takes a model item instead of a Mailbox. The model is created after the rename
        // so that it can find the folder by its new name, and it is kept alive while the item is
        // in use.
        const auto model = std::unique_ptr<MailboxItemModel>(MailboxItemModel::createMailboxItemModel(nullptr, false));
        BaseMailboxItem* item = model->mailboxItem(local(QStringLiteral("Renamed")));
        QVERIFY(item);
        store()->removeLocalMailbox(item);
        QVERIFY(!store()->hasLocalMailbox(local(QStringLiteral("Renamed"))));
        // The null folder name stands for the whole archive: three old mails, "fourth" and the
        // copy make 5, and the 4 in Renamed went with it.
        QCOMPARE(store()->selectTotalEmails(QString()), 1);
        // Six attachment rows existed: two of "first", one each of "third" and "fourth", and two
        // of the copy. The four belonging to removed mails must be gone, which leaves two with the
        // copy's IID.
        QCOMPARE(values(QStringLiteral("SELECT EmailIid FROM Attachments ORDER BY Id")),
            QStringList({ QString::number(copies.first()->getIID()), QString::number(copies.first()->getIID()) }));
    }

private Q_SLOTS:
    void anOlderReleasesArchiveOpensWithItsMail_data()
    {
        // The row's tag matters as well as its value: it is handed to the inner run to select the
        // same row there.
        QTest::addColumn<QString>("release");
        QTest::newRow("before 4.5.0") << QStringLiteral("4.4.0");
        QTest::newRow("between 4.5.0 and 4.6.16") << QStringLiteral("4.6.0");
    }

    void anOlderReleasesArchiveOpensWithItsMail()
    {
        QFETCH(QString, release);
        // This has to come before the process is started, or the inner run would start another one
        // in turn. Just the variable's presence is tested; the release itself comes from the data
        // row.
        if (qEnvironmentVariableIsSet(ReleaseVariable)) {
            openTheOldFile(release);
            return;
        }
        // Given the file of that release in a home of its own, opened by a run of its own
        QTemporaryDir home;
        QVERIFY(home.isValid());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The inner run inherits the rest of the environment. The temporary directory is deleted
        // when home goes out of scope, after the inner run has been waited for.
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QString::fromLatin1(ReleaseVariable), release);
        QProcess run;
        run.setProcessEnvironment(environment);
        run.setProcessChannelMode(QProcess::MergedChannels);
        // Qt Test takes "function:tag" to run a single data row. The tag contains spaces, but it
        // is one entry of the argument list, so it needs no quoting.
        run.start(QCoreApplication::applicationFilePath(),
            { QStringLiteral("anOlderReleasesArchiveOpensWithItsMail:%1")
                    .arg(QString::fromUtf8(QTest::currentDataTag())) });
        // Waits up to two minutes; this also fails if the process could not be started.
        QVERIFY(run.waitForFinished(120000));
        const QByteArray output = run.readAll();
        // Qt Test's exit code is nonzero when a check failed, and the exit status tells a crash
        // apart. The inner run's merged output becomes the failure message, so its failed check
        // can be read here.
        QVERIFY2(run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0, output.constData());
    }
};

// Creates a QCoreApplication, so neither the outer nor the inner run needs a display.
QTEST_GUILESS_MAIN(tst_LocalMailUpdate)
#include "tst_localmailupdate.moc"
