/*
 * Runs the local mail store against its real SQLite file and compares what its calls return, which
 * rows they leave and which signals they send. The first slot writes a file at the earlier path
 * before the store is touched, so the store's first use has to move it; the slot after it checks
 * that result and must run before the store is emptied. Most later slots begin with clearStore()
 * and build their mails with mail(), then read back through the store or by direct SQL. The store,
 * its database and the current language are shared by the whole process, so a slot that changes
 * the language sets English again at its end.
 */
#include "Folders/BaseMailboxItem.h"
#include "Mail/Archiving/EmailAttachmentDbProvider.h"
#include "Mail/Archiving/EmailLocalStorageSystem.h"
#include "Mail/MailDbProvider.h"
#include "Mail/MailboxItem.h"
#include "Mail/MailboxItemModel.h"
#include "Mimetic/EMailFactory.h"
#include "Utils/LanguageManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>

#include <thread>

using namespace Kestrune::Mail;

// The local mail archive on its real file (~/.MaerluneLocal/local_mail.db under the test's
// own HOME): folders, mails and attachments with the store's signals.

namespace {

// Prefix of every local folder name; local() puts a slash and the path behind it.
const QString Root = BaseMailboxItem::localMailboxName();

QString local(const QString& path)
{
    return Root + QLatin1Char('/') + path;
}

// The store is one instance for the whole process, and its database() opens the file that all
// slots share.
EmailLocalStorageSystem* store()
{
    return EmailLocalStorageSystem::instance();
}

/// A mail with a text body and @p files attached files ("f1.txt", …).
QSharedPointer<EMail> mail(const QString& folder, const QString& subject, int files = 0)
{
    // The subject also goes into the Message-ID and the attachment bodies, so a row can be traced
    // to its mail: file 2 of "gone" holds "content 2 of gone".
    auto email = QSharedPointer<EMail>::create(folder, Address(QStringLiteral("ann@x.org"), QStringLiteral("Ann")));
    email->setSubject(subject);
    email->setMessageId(QStringLiteral("<%1@x.org>").arg(subject));
    MIME root = MIME::asData(MimeType::Multipart, MimeSubtype::Mixed, {}, QString());
    // The text is part "1", so the files are numbered from "2": f1.txt gets part "2" and f2.txt
    // part "3".
    root.appendChild(MIME::asData(MimeType::Text, MimeSubtype::Plain, subject.toUtf8(), QStringLiteral("utf-8"), 0,
        QString(), QString(), QStringLiteral("1"), QString(), QString(), QString()));
    for (int i = 1; i <= files; ++i) {
        const QByteArray body = QStringLiteral("content %1 of %2").arg(i).arg(subject).toUtf8();
        root.appendChild(MIME::asData(MimeType::Application, MimeSubtype::OctetStream, body, QString(), body.size(),
            QStringLiteral("attachment"), QStringLiteral("f%1.txt").arg(i), QString::number(i + 1), QString(),
            QString(), QString()));
    }
    email->appendMime(root);
    email->setObjectState(Kestrune::Environment::osIgnoreSync);
    return email;
}

// Lists the stored folders as name=state, with the object state as a number, and sorts them so
// that a comparison does not depend on the order of the rows. Expected values can therefore be
// written as local("Archive=7").
QStringList folderNames()
{
    QStringList names;
    for (const auto& folder : store()->selectMailboxes()) {
        names << folder->fullName() + QLatin1Char('=') + QString::number(int(folder->getObjectState()));
    }
    names.sort();
    return names;
}

// Returns the first column of the first row as a number. A query that fails or finds no row gives
// -1, which cannot be mistaken for a count of 0.
int rows(const QString& sql, const QVariant& value = QVariant())
{
    QSqlQuery query(store()->database());
    query.prepare(sql);
    if (value.isValid()) {
        query.addBindValue(value);
    }
    if (!query.exec() || !query.next()) {
        return -1;
    }
    return query.value(0).toInt();
}

// Gives the attachment rows as mail id:name:content. The final sort compares text, not numbers, so
// a row of mail 10 comes before one of mail 9; expected lists with more than one mail have to be
// sorted the same way.
QStringList attachmentRows()
{
    QSqlQuery query(store()->database());
    query.exec(QStringLiteral("SELECT EmailIid, Name, Data FROM Attachments ORDER BY Id;"));
    QStringList list;
    while (query.next()) {
        list << QStringLiteral("%1:%2:%3")
                    .arg(query.value(0).toString(), query.value(1).toString(), query.value(2).toString());
    }
    list.sort();
    return list;
}

// Empties the tables by direct SQL, so the store sends no signals for it. MailboxRoles is cleared
// too, since a role left from an earlier slot would still mark a folder as the archive.
void clearStore()
{
    QSqlQuery query(store()->database());
    query.exec(QStringLiteral("DELETE FROM Attachments;"));
    query.exec(QStringLiteral("DELETE FROM Mails;"));
    query.exec(QStringLiteral("DELETE FROM Mailboxes;"));
    query.exec(QStringLiteral("DELETE FROM MailboxRoles;"));
}

/// The name the folder tree shows for the local folder @p fullName.
QString shownName(const QString& fullName)
{
    // A new item is made for each call, so the name comes from the folder and the current
    // language, not from an item made earlier.
    MailboxItem item(nullptr);
    item.setMailbox(QSharedPointer<Mailbox>::create(fullName));
    return item.displayName();
}

} // namespace

class tst_EmailLocalStorage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Given the earlier stand-in's file (~/.Maerlune/local_mail.db: a "Mails" table
        // only, folders kept in memory), the first start moves it and keeps its mails.
        const QString earlier = QDir::homePath() + QStringLiteral("/.Maerlune/local_mail.db");
        // Both folders have to be in place before the store is first used, because that first use
        // does the move this slot prepares.
        QVERIFY(QDir().mkpath(QDir::homePath() + QStringLiteral("/.Maerlune")));
        // Made as earlier releases made it: readable by everyone.
        QVERIFY(QDir().mkpath(QDir::homePath() + QStringLiteral("/.MaerluneLocal")));
        QVERIFY(QFile::setPermissions(QDir::homePath() + QStringLiteral("/.MaerluneLocal"),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther));
        {
            // The connection handle and the table provider live in this inner scope: Qt wants no
            // copies of a connection left when removeDatabase() is called.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("earlier"));
            db.setDatabaseName(earlier);
            QVERIFY(db.open());
            MailDbProvider table(db);
            QVERIFY(table.prepare());
            auto old = mail(local(QStringLiteral("Old")), QStringLiteral("kept"));
            // insert() is followed by updateDetails(), so the old file holds the details of the
            // mail as well as its row.
            QVERIFY(table.insert(old));
            QVERIFY(table.updateDetails(old));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("earlier"));
        // This is the first call that reaches the store, so the earlier file is found and moved
        // here.
        QVERIFY(store()->database().isOpen());
    }

    // Qt Test runs slots in the order they are declared. This one has to stay first, because it
    // looks at the file as initTestCase() left it, and the next slot empties the tables.
    void firstStartMovesTheEarlierFileAndCreatesTheDefaultFolder()
    {
        QVERIFY(QFile::exists(QDir::homePath() + QStringLiteral("/.MaerluneLocal/local_mail.db")));
        QVERIFY(!QFile::exists(QDir::homePath() + QStringLiteral("/.Maerlune/local_mail.db")));
        // The user's mail is the user's alone: the folder made open before and the moved file too.
        const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
            | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
        // Masking with the group and other bits leaves the owner's rights out of the comparison;
        // they are checked separately.
        QCOMPARE(QFileInfo(QDir::homePath() + QStringLiteral("/.MaerluneLocal")).permissions() & others,
            QFileDevice::Permissions());
        // A folder without the execute right cannot be entered, so taking rights from others must
        // not take this one from the owner.
        QVERIFY(QFileInfo(QDir::homePath() + QStringLiteral("/.MaerluneLocal"))
                    .permissions()
                    .testFlag(QFileDevice::ExeOwner));
        // SQLite may keep recent writes in the -wal file beside the database, so that file holds
        // mail too. It need not exist at this moment, hence the check for existence.
        for (const QString& suffix : { QString(), QStringLiteral("-wal") }) {
            const QFileInfo file(QDir::homePath() + QStringLiteral("/.MaerluneLocal/local_mail.db") + suffix);
            if (file.exists())
                QCOMPARE(file.permissions() & others, QFileDevice::Permissions());
        }
        QVERIFY(QFileInfo(QDir::homePath() + QStringLiteral("/.MaerluneLocal/local_mail.db"))
                    .permissions()
                    .testFlag(QFileDevice::WriteOwner));
        QCOMPARE(ELS::Helpers::databasePath(), QDir::homePath() + QStringLiteral("/.MaerluneLocal/local_mail.db"));
        QCOMPARE(store()->database().connectionName(), QStringLiteral("MRLN_LOCAL_MAIL"));
        const QStringList tables = store()->database().tables();
        for (const char* table : { "Mailboxes", "Mails", "Attachments", "Version" }) {
            QVERIFY2(tables.contains(QLatin1String(table)), table);
        }
        // The stand-in's folder comes back from its mails, beside the default folder.
        QCOMPARE(folderNames(), QStringList({ local(QStringLiteral("Archive=7")), local(QStringLiteral("Old=7")) }));
        QCOMPARE(store()->selectEmails(local(QStringLiteral("Old"))).size(), 1);
        QCOMPARE(store()->selectEmails(local(QStringLiteral("Old"))).first()->getSubject(), QStringLiteral("kept"));

        QSignalSpy added(store(), &EmailLocalStorageSystem::mailboxAdded);
        // The default folder was already made at the first start, so a second request must add
        // nothing and send no signal.
        store()->createDefaultMailbox();
        QCOMPARE(added.count(), 0);
    }

    // Each start makes sure of the archive in the language of that start: the archive is kept
    // by its role, so a start under another language finds the one there is and shows it
    // under the new language's name, instead of adding "Archiv" beside "Archive".
    void theArchiveMadeUnderOneLanguageIsKeptUnderAnother()
    {
        // This also removes the archive role, so the English start below has to make the archive
        // anew.
        clearStore();
        LanguageManager& languages = LanguageManager::instance();
        languages.setCurrentLanguage(QStringLiteral("English"));
        store()->createDefaultMailbox();
        QCOMPARE(folderNames(), QStringList { local(QStringLiteral("Archive=7")) });

        languages.setCurrentLanguage(QStringLiteral("German"));
        QCOMPARE(EmailLocalStorageSystem::archiveDisplayName(), QStringLiteral("Archiv"));
        QSignalSpy added(store(), &EmailLocalStorageSystem::mailboxAdded);
        store()->createDefaultMailbox();
        QCOMPARE(added.count(), 0);
        QCOMPARE(folderNames(), QStringList { local(QStringLiteral("Archive=7")) });
        // The stored name stays "Archive"; what changes with the language is the name shown for
        // it.
        QVERIFY(store()->archiveMailbox());
        QCOMPARE(store()->archiveMailbox()->fullName(), local(QStringLiteral("Archive")));
        QCOMPARE(shownName(local(QStringLiteral("Archive"))), QStringLiteral("Archiv"));

        languages.setCurrentLanguage(QStringLiteral("Russian"));
        store()->createDefaultMailbox();
        QCOMPARE(folderNames(), QStringList { local(QStringLiteral("Archive=7")) });
        QCOMPARE(shownName(local(QStringLiteral("Archive"))), QString::fromUtf8("Архив"));
        // The language belongs to the whole process, so it is set back for the slots that follow
        // and expect the English archive name.
        languages.setCurrentLanguage(QStringLiteral("English"));
    }

    // A folder tree made under one language renames the archive when the language changes, as
    // a client started in the new language shows it (it kept "Archive" until a restart).
    void theArchiveShownBeforeASwitchTakesTheNewLanguagesName()
    {
        clearStore();
        LanguageManager& languages = LanguageManager::instance();
        languages.setCurrentLanguage(QStringLiteral("English"));
        store()->createDefaultMailbox();
        // The same item is kept through all the switches and its folder is not set again, so
        // displayName() has to follow the language by itself.
        MailboxItem item(nullptr);
        item.setMailbox(QSharedPointer<Mailbox>::create(local(QStringLiteral("Archive"))));
        QCOMPARE(item.displayName(), QStringLiteral("Archive"));
        languages.setCurrentLanguage(QStringLiteral("Russian"));
        QCOMPARE(item.displayName(), QString::fromUtf8("Архив"));
        languages.setCurrentLanguage(QStringLiteral("German"));
        QCOMPARE(item.displayName(), QStringLiteral("Archiv"));
        languages.setCurrentLanguage(QStringLiteral("English"));
        QCOMPARE(item.displayName(), QStringLiteral("Archive"));
    }

    // An archive of a file from before the role was kept has the name of the language it was
    // made under: it becomes the archive under any language; a folder of the user's that only
    // looks like one (below another folder) is no archive and shows its own name.
    void anArchiveFromBeforeTheRoleIsFoundUnderAnotherLanguage()
    {
        clearStore();
        LanguageManager& languages = LanguageManager::instance();
        // createLocalMailbox() is used instead of createDefaultMailbox() to get a folder with an
        // archive's name after the roles were cleared.
        store()->createLocalMailbox(local(QStringLiteral("Archiv")));
        store()->createLocalMailbox(local(QStringLiteral("Projects/Archive")));
        // Neither the Russian nor the English name matches "Archiv", so the folder can be
        // recognised only by its name in a language other than the current one.
        languages.setCurrentLanguage(QStringLiteral("Russian"));
        store()->createDefaultMailbox();
        languages.setCurrentLanguage(QStringLiteral("English"));
        store()->createDefaultMailbox();
        // The child sorts before its parent because the names are compared with their suffix:
        // "Projects/" comes before "Projects=", as a slash is lower than an equals sign.
        QCOMPARE(folderNames(),
            QStringList({ local(QStringLiteral("Archiv=7")), local(QStringLiteral("Projects/Archive=7")),
                local(QStringLiteral("Projects=7")) }));
        QCOMPARE(store()->archiveMailbox()->fullName(), local(QStringLiteral("Archiv")));
        QCOMPARE(shownName(local(QStringLiteral("Archiv"))), QStringLiteral("Archive"));
        // In English the user's own folder and the archive show the same text, so the next line
        // asks the store which of them is the archive.
        QCOMPARE(shownName(local(QStringLiteral("Projects/Archive"))), QStringLiteral("Archive"));
        QVERIFY(!store()->isArchiveMailbox(local(QStringLiteral("Projects/Archive"))));

        // A removed archive is made again at the next start.
        const auto archive = store()->archiveMailbox();
        store()->removeLocalMailbox(archive);
        store()->createDefaultMailbox();
        // The new archive is named in the current language, so it is "Archive" this time and not
        // the removed "Archiv".
        QCOMPARE(store()->archiveMailbox()->fullName(), local(QStringLiteral("Archive")));
    }

    void foldersAreCreatedOnceWithTheirParents()
    {
        clearStore();
        QSignalSpy added(store(), &EmailLocalStorageSystem::mailboxAdded);
        store()->createLocalMailbox(local(QStringLiteral("Projects/2023/Q1")));
        // One signal for each level that was missing: Projects, Projects/2023 and
        // Projects/2023/Q1. The deepest folder comes last.
        QCOMPARE(added.count(), 3);
        QCOMPARE(added.last().first().value<QSharedPointer<Mailbox>>()->fullName(),
            local(QStringLiteral("Projects/2023/Q1")));
        QVERIFY(added.last().first().value<QSharedPointer<Mailbox>>()->getIID() > 0);
        QVERIFY(store()->hasLocalMailbox(local(QStringLiteral("Projects/2023"))));
        // Folder names are case-sensitive, so "projects" is not the folder created above.
        QVERIFY(!store()->hasLocalMailbox(local(QStringLiteral("projects"))));

        // An existing name: nothing written, no signal, yet the object is marked local.
        auto again = QSharedPointer<Mailbox>::create(local(QStringLiteral("Projects")));
        store()->createLocalMailbox(again);
        QCOMPARE(added.count(), 3);
        QCOMPARE(again->getObjectState(), Kestrune::Environment::osIgnoreSync);
        // A second row for "Projects" would make this 4.
        QCOMPARE(rows(QStringLiteral("SELECT count() FROM Mailboxes;")), 3);
    }

    void renameMovesTheFolderItsSubfoldersAndTheirMails()
    {
        clearStore();
        // Naming just the child creates "A" as well, which is the folder renamed below. "AB" comes
        // into being when its mail is added.
        store()->createLocalMailbox(local(QStringLiteral("A/C")));
        store()->addEmails({ mail(local(QStringLiteral("A")), QStringLiteral("a1")),
            mail(local(QStringLiteral("A/C")), QStringLiteral("c1")),
            mail(local(QStringLiteral("AB")), QStringLiteral("ab1")) });
        auto folder = store()->selectMailboxes().first();
        // Makes sure that the first folder in the list is "A", since the rest of the slot depends
        // on it.
        QCOMPARE(folder->fullName(), local(QStringLiteral("A")));

        QSignalSpy renamed(store(), &EmailLocalStorageSystem::mailboxRenamed);
        // Names outside the archive change nothing.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("Incorrect Mailbox name!")));
        store()->renameLocalMailbox(folder, QStringLiteral("INBOX/B"));
        QCOMPARE(renamed.count(), 0);
        // The refused rename must leave the passed object as it was, not just the stored row.
        QCOMPARE(folder->fullName(), local(QStringLiteral("A")));

        store()->renameLocalMailbox(folder, local(QStringLiteral("B")));
        QCOMPARE(renamed.count(), 1);
        // The second signal argument is the old name; the folder object already carries the new
        // one.
        QCOMPARE(renamed.first().at(1).toString(), local(QStringLiteral("A")));
        QCOMPARE(folder->fullName(), local(QStringLiteral("B")));
        QCOMPARE(store()->selectTotalEmails(local(QStringLiteral("B"))), 1);
        QCOMPARE(store()->selectTotalEmails(local(QStringLiteral("B/C"))), 1);
        QCOMPARE(store()->selectTotalEmails(local(QStringLiteral("A"))), 0);
        // "AB" only shares the letters: neither the folder nor its mail moved.
        QCOMPARE(store()->selectTotalEmails(local(QStringLiteral("AB"))), 1);
        QVERIFY(store()->hasLocalMailbox(local(QStringLiteral("B/C"))));
        QVERIFY(store()->hasLocalMailbox(local(QStringLiteral("AB"))));
        // A null folder name counts the mails of all folders: one each in B, B/C and AB.
        QCOMPARE(store()->selectTotalEmails(QString()), 3);
    }

    void removingAFolderDeletesExactlyItsMailsAndTheirAttachments()
    {
        clearStore();
        auto kept = mail(local(QStringLiteral("Kept")), QStringLiteral("kept"), 1);
        auto gone = mail(local(QStringLiteral("Gone")), QStringLiteral("gone"), 2);
        store()->addEmails({ kept, gone });
        // One file from "kept" and two from "gone".
        QCOMPARE(attachmentRows().size(), 3);
        // A mail moved into the folder later keeps its attachment rows' old "Mailbox" value:
        // the removal must find those rows by the mail, not by that column.
        auto moved = mail(local(QStringLiteral("Elsewhere")), QStringLiteral("moved"), 1);
        store()->addEmail(moved);
        // The move brings a second mail and a fourth attachment row into play before "Gone" is
        // removed.
        store()->moveEmails({ moved }, local(QStringLiteral("Gone")));

        // The model is built after the mails are stored, so that it has an item for the folder
        // "Gone".
        const auto model = std::unique_ptr<MailboxItemModel>(MailboxItemModel::createMailboxItemModel(nullptr, false));
        BaseMailboxItem* item = model->mailboxItem(local(QStringLiteral("Gone")));
        QVERIFY(item);
        QSignalSpy removed(store(), &EmailLocalStorageSystem::mailboxRemoved);
        store()->removeLocalMailbox(item);
        QCOMPARE(removed.count(), 1);
        QCOMPARE(removed.first().first().toString(), local(QStringLiteral("Gone")));
        // Of the four attachment rows only the one of "kept" may remain; a row of "moved" here
        // would mean that the removal searched by the old folder name.
        QCOMPARE(attachmentRows(), QStringList { QStringLiteral("%1:f1.txt:content 1 of kept").arg(kept->getIID()) });
        QCOMPARE(store()->selectTotalEmails(QString()), 1);
        QVERIFY(!store()->hasLocalMailbox(local(QStringLiteral("Gone"))));
        QVERIFY(store()->hasLocalMailbox(local(QStringLiteral("Kept"))));
    }

    void removingTheRootRemovesEveryFolderButNotTheRoot()
    {
        clearStore();
        store()->createLocalMailbox(local(QStringLiteral("X/Y")));
        store()->createLocalMailbox(local(QStringLiteral("Z")));
        const auto model = std::unique_ptr<MailboxItemModel>(MailboxItemModel::createMailboxItemModel(nullptr, false));
        BaseMailboxItem* root = model->mailboxItem(Root);
        QVERIFY(root);
        QSignalSpy removed(store(), &EmailLocalStorageSystem::mailboxRemoved);
        store()->removeLocalMailbox(root);
        // Removing the root is reported once, with the root's name, and not once for each of X,
        // X/Y and Z.
        QCOMPARE(removed.count(), 1);
        QCOMPARE(removed.first().first().toString(), Root);
        QCOMPARE(folderNames(), QStringList());
    }

    void addedMailsLandBelowTheRootWithTheirAttachments()
    {
        clearStore();
        // The folder name has no root in front; addEmails() has to place it below the root and
        // write the new name back into this object.
        auto sent = mail(QStringLiteral("/Sent"), QStringLiteral("sent"), 2);
        sent->setObjectState(Kestrune::Environment::osIgnoreSync);
        QSignalSpy added(store(), &EmailLocalStorageSystem::emailsAdded);
        store()->addEmails({ sent });
        QCOMPARE(added.count(), 1);
        QCOMPARE(sent->getMailboxName(), local(QStringLiteral("Sent")));
        // The row id is also set on the passed mail, and the attachment rows below refer to it.
        QVERIFY(sent->getIID() > 0);
        QCOMPARE(attachmentRows(),
            QStringList({ QStringLiteral("%1:f1.txt:content 1 of sent").arg(sent->getIID()),
                QStringLiteral("%1:f2.txt:content 2 of sent").arg(sent->getIID()) }));
        QVERIFY(store()->hasLocalAttachments(sent));
        const auto records = store()->localEmailAttachments(sent);
        QCOMPARE(records.size(), 2);
        QCOMPARE(records.first()->mailbox(), local(QStringLiteral("Sent")));

        // The stored mail comes back with its details; the file bodies live in the table.
        const auto stored = store()->selectLocalEmail(sent->getIID());
        QVERIFY(stored);
        QCOMPARE(stored->getSubject(), QStringLiteral("sent"));
        QVERIFY(!stored->getDetails().isEmpty());
        QVERIFY(!stored->getDetails().contains(QStringLiteral("content 1 of sent")));
        QVERIFY(store()->isLocalEmail(stored));
        // An id with no row behind it gives a null pointer.
        QVERIFY(!store()->selectLocalEmail(sent->getIID() + 100));
    }

    void aBulkWriteCopiesItsLogIntoTheFileOnceAtItsEnd()
    {
        // Given a bulk write (nested, as an import inside another would be)
        clearStore();
        const QString path = ELS::Helpers::databasePath();
        // The checkpoint copies everything still in the log into the file and empties the log, so
        // "before" does not miss earlier writes that would later look like growth.
        QSqlQuery(store()->database()).exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE);"));
        const qint64 before = QFileInfo(path).size();
        // Two begins need two ends: the copy into the file is due at the second endBulkWrite(),
        // not at the first.
        store()->beginBulkWrite();
        store()->beginBulkWrite();

        // When mails with 12 MB of files are stored, far past the log's usual 4 MB limit
        QVector<QSharedPointer<EMail>> mails;
        for (int i = 0; i < 3; ++i) {
            auto big = mail(local(QStringLiteral("Bulk")), QStringLiteral("bulk%1").arg(i));
            MIME root = big->getMIME().first();
            // Each mail gets 4 MiB of one letter, a, b or c, so the content read back also shows
            // which mail it belongs to.
            root.appendChild(MIME::asData(MimeType::Application, MimeSubtype::OctetStream,
                QByteArray(4 * 1024 * 1024, char('a' + i)), QString(), 4 * 1024 * 1024, QStringLiteral("attachment"),
                QStringLiteral("big.bin"), QStringLiteral("9"), QString(), QString(), QString()));
            // The changed part tree is handed back to the mail with replaceMime() before the mail
            // is stored.
            big->replaceMime(root);
            mails << big;
        }
        store()->addEmails(mails);

        // Then they are kept at once, in the log: the file has not grown by them,
        QCOMPARE(store()->selectTotalEmails(local(QStringLiteral("Bulk"))), 3);
        // This reads the third mail, all "c", while the bulk write is still open: SQLite reads
        // pages from the log as well as from the file.
        QCOMPARE(store()->localEmailAttachments(mails.at(2)).first()->data(), QByteArray(4 * 1024 * 1024, 'c'));
        // The bound allows some growth but less than one of the three attachments.
        QVERIFY2(
            QFileInfo(path).size() < before + 4 * 1024 * 1024, qPrintable(QString::number(QFileInfo(path).size())));
        // not even when the inner write ends,
        store()->endBulkWrite();
        QVERIFY(QFileInfo(path).size() < before + 4 * 1024 * 1024);
        // and the end of the outer one copies them into the file.
        store()->endBulkWrite();
        // Three attachments of 4 MiB make 12 MiB, the least by which the file must have grown once
        // the log is copied into it.
        QVERIFY2(
            QFileInfo(path).size() >= before + 12 * 1024 * 1024, qPrintable(QString::number(QFileInfo(path).size())));
        QCOMPARE(store()->localEmailAttachments(mails.at(0)).first()->data(), QByteArray(4 * 1024 * 1024, 'a'));
    }

    void aParsedMessageIsStoredWithOneRowPerFile()
    {
        // Given an .eml file as the PST import and the .eml opener parse it
        clearStore();
        QFile file(QStringLiteral(MAERLUNE_TEST_DATA_DIR "/nested-related.eml"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        auto parsed = QSharedPointer<EMail>::create(EMailFactory::create(file.readAll()));
        // A name without the root is accepted here and placed below it, as for any mail that is
        // added; copyEmails() refuses such a name.
        parsed->setMailboxName(QStringLiteral("Imported"));
        store()->addEmail(parsed);
        // Then its inline image and its PDF are one row each, with their decoded bytes.
        QStringList names;
        for (const auto& record : store()->localEmailAttachments(parsed)) {
            // The number is the count of decoded bytes, so content stored still in its transfer
            // encoding would give a different size.
            names << record->name() + QLatin1Char(':') + QString::number(record->data().size());
        }
        names.sort();
        QCOMPARE(names, QStringList({ QStringLiteral("logo.png:29"), QStringLiteral("Übersicht 2024.pdf:16") }));
        QCOMPARE(parsed->getMailboxName(), local(QStringLiteral("Imported")));
        QVERIFY(store()->hasLocalMailbox(local(QStringLiteral("Imported"))));
    }

    void copiesGetNewRowsAndAttachmentRows()
    {
        clearStore();
        auto first = mail(local(QStringLiteral("Src")), QStringLiteral("one"), 1);
        auto second = mail(local(QStringLiteral("Src")), QStringLiteral("two"));
        store()->addEmails({ first, second });
        QSignalSpy added(store(), &EmailLocalStorageSystem::emailsAdded);

        QTest::ignoreMessage(QtCriticalMsg, "Invalid local mailbox name INBOX");
        // A target outside the local root is refused as a whole: no signal, and no folder of that
        // name.
        store()->copyEmails({ first }, QStringLiteral("INBOX"));
        QCOMPARE(added.count(), 0);
        QVERIFY(!store()->hasLocalMailbox(QStringLiteral("INBOX")));

        store()->copyEmails({ first, second }, local(QStringLiteral("Dst")));
        QCOMPARE(added.count(), 1);
        // The signal carries the copies, not the mails passed in; this is how the test gets at
        // their new ids.
        const auto copies = added.first().first().value<QVector<QSharedPointer<EMail>>>();
        QCOMPARE(copies.size(), 2);
        QVERIFY(copies.first()->getIID() != first->getIID());
        QCOMPARE(copies.first()->getMailboxName(), local(QStringLiteral("Dst")));
        QCOMPARE(store()->selectTotalEmails(local(QStringLiteral("Src"))), 2);
        QCOMPARE(store()->selectTotalEmails(local(QStringLiteral("Dst"))), 2);
        // Both rows have the same name and content and differ in the mail id, so copy and source
        // each own a row. They are sorted because attachmentRows() sorts its result as text.
        QStringList expected { QStringLiteral("%1:f1.txt:content 1 of one").arg(first->getIID()),
            QStringLiteral("%1:f1.txt:content 1 of one").arg(copies.first()->getIID()) };
        expected.sort();
        QCOMPARE(attachmentRows(), expected);
        // "two" has no files, so this shows that its details are copied even without attachments.
        QVERIFY(!store()->selectLocalEmail(copies.at(1)->getIID())->getDetails().isEmpty());
    }

    // A move sends one emailRemoved per mail and then a single emailsAdded for all of them. The
    // listeners write both kinds into one list, because separate spies would not show the order
    // between them.
    void moveReportsEachMailRemovedThenAllAdded()
    {
        clearStore();
        auto a = mail(local(QStringLiteral("Src")), QStringLiteral("a"));
        auto b = mail(local(QStringLiteral("Src")), QStringLiteral("b"));
        store()->addEmails({ a, b });
        QStringList events;
        auto c1 = connect(
            store(), &EmailLocalStorageSystem::emailRemoved, this, [&events](const QSharedPointer<EMail>& email) {
                // The mail must still have its old folder name when this signal arrives, so that a
                // listener knows which folder lost it.
                events << QStringLiteral("removed %1 from %2").arg(email->getSubject(), email->getMailboxName());
            });
        auto c2 = connect(store(), &EmailLocalStorageSystem::emailsAdded, this,
            [&events](const QVector<QSharedPointer<EMail>>& emails) {
                events << QStringLiteral("added %1").arg(emails.size());
            });
        store()->moveEmails({ a, b }, local(QStringLiteral("Dst")));
        // The lambdas hold a reference to the local list and would outlive it, as the receiver is
        // the test object. They are disconnected before the comparison, which leaves the slot
        // early if it fails.
        disconnect(c1);
        disconnect(c2);
        QCOMPARE(events,
            QStringList({ QStringLiteral("removed a from %1").arg(local(QStringLiteral("Src"))),
                QStringLiteral("removed b from %1").arg(local(QStringLiteral("Src"))), QStringLiteral("added 2") }));
        QCOMPARE(store()->selectTotalEmails(local(QStringLiteral("Dst"))), 2);
        QVERIFY(store()->hasLocalMailbox(local(QStringLiteral("Dst"))));
    }

    void flagsTagsAndRemovalWriteTheRowAndSignal()
    {
        clearStore();
        auto email = mail(local(QStringLiteral("F")), QStringLiteral("f"), 1);
        store()->addEmail(email);
        QSignalSpy updated(store(), &EmailLocalStorageSystem::emailUpdated);
        QSignalSpy removed(store(), &EmailLocalStorageSystem::emailRemoved);
        store()->addFlags(email, EMailFlag::Flagged);
        QCOMPARE(updated.count(), 1);
        // The mail is read from its row again, so a flag set just on the object in memory would
        // not pass.
        QVERIFY(store()->selectLocalEmail(email->getIID())->getFlags().testFlag(EMailFlag::Flagged));
        store()->removeFlags(email, EMailFlag::Flagged);
        QVERIFY(!store()->selectLocalEmail(email->getIID())->getFlags().testFlag(EMailFlag::Flagged));
        QCOMPARE(updated.count(), 2);

        QVERIFY(store()->removeLocalEmail(email));
        QCOMPARE(removed.count(), 1);
        QCOMPARE(attachmentRows(), QStringList());
        QCOMPARE(store()->selectTotalEmails(QString()), 0);
    }

    void aFailedAttachmentDeletionKeepsTheMail()
    {
        clearStore();
        auto email = mail(local(QStringLiteral("F")), QStringLiteral("f"), 1);
        store()->addEmail(email);
        // Given a trigger that refuses deleting attachment rows
        QSqlQuery(store()->database())
            .exec(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON Attachments BEGIN SELECT RAISE(ABORT, "
                                 "'refused'); END;"));
        QSignalSpy removed(store(), &EmailLocalStorageSystem::emailRemoved);
        QTest::ignoreMessage(QtCriticalMsg, "Remove local attachments failed!");
        QVERIFY(!store()->removeLocalEmail(email));
        // The trigger has to go before the next slot, whose clearStore() deletes from the same
        // table.
        QSqlQuery(store()->database()).exec(QStringLiteral("DROP TRIGGER refuse;"));
        QCOMPARE(removed.count(), 0);
        // Then both rows are still there: nothing half done.
        QCOMPARE(store()->selectTotalEmails(QString()), 1);
        QCOMPARE(attachmentRows().size(), 1);
    }

    void aWorkerThreadStoresMailsAndTheGuiThreadHearsIt()
    {
        clearStore();
        QSignalSpy added(store(), &EmailLocalStorageSystem::emailsAdded);
        QSignalSpy folders(store(), &EmailLocalStorageSystem::mailboxAdded);
        // The worker looks for the folder, creates it and then adds mails with one attachment
        // among them, all through the same store object.
        std::thread worker([] {
            if (!store()->hasLocalMailbox(local(QStringLiteral("Pst")))) {
                store()->createLocalMailbox(local(QStringLiteral("Pst/Inbox")));
            }
            store()->addEmails({ mail(local(QStringLiteral("Pst/Inbox")), QStringLiteral("p1"), 1),
                mail(local(QStringLiteral("Pst/Inbox")), QStringLiteral("p2")) });
        });
        // Waiting for the worker first means that nothing is still being written when the counts
        // are read. The main thread runs no event loop in between, so the signals must be recorded
        // without one.
        worker.join();
        QCOMPARE(added.count(), 1);
        // Two folders for Pst and Pst/Inbox; adding the mails finds them in place and adds none.
        QCOMPARE(folders.count(), 2);
        QCOMPARE(store()->selectTotalEmails(local(QStringLiteral("Pst/Inbox"))), 2);
        QCOMPARE(attachmentRows().size(), 1);
    }

    void attachmentTableFindsRowsByMailAndPart()
    {
        clearStore();
        // The table class is used directly on the store's connection. Mail id 7 has no row in
        // Mails, so the attachment rows here stand without a mail.
        EmailAttachmentDbProvider table(store()->database());
        auto noPart = QSharedPointer<EmailAttachment>::create(QStringLiteral("a.bin"), QByteArray("abc"));
        noPart->setEmailIid(7);
        auto withPart = QSharedPointer<EmailAttachment>::create(QStringLiteral("b.bin"), QByteArray("de"));
        withPart->setEmailIid(7);
        withPart->setPartId(QStringLiteral("2"));
        QVERIFY(table.insert(QVector<QSharedPointer<EmailAttachment>> { noPart, withPart }));
        QVERIFY(noPart->id() > 0);
        // A part id that was not set is stored as NULL, not as an empty text.
        QCOMPARE(rows(QStringLiteral("SELECT count() FROM Attachments WHERE PartId IS NULL;")), 1);
        // In SQL a comparison with NULL using the equals sign matches no row, so looking up a null
        // part id needs its own condition.
        QCOMPARE(table.attachment(7, QString())->name(), QStringLiteral("a.bin"));
        QCOMPARE(table.attachment(7, QStringLiteral("2"))->data(), QByteArray("de"));
        QVERIFY(!table.attachment(7, QStringLiteral("3")));
        QCOMPARE(table.attachments(7).size(), 2);
        QVERIFY(table.hasAttachments(7));
        // Deleting for a mail without attachments counts as success, so a caller can treat false
        // as a real failure.
        QVERIFY(table.removeAttachments(8));
        QVERIFY(!table.hasAttachments(8));

        // Ids of 0 or below are refused with a logged message and an empty result. One
        // ignoreMessage() covers one message, so it is repeated for the second call.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("emailIid > 0")));
        QVERIFY(table.attachments(0).isEmpty());
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("emailIid > 0")));
        QVERIFY(!table.attachment(-1, QStringLiteral("1")));
    }

    void attachmentRecordsFromParts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("message");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain name") << QStringLiteral("report.pdf") << false << QStringLiteral("report.pdf");
        // Each slash becomes an underscore, so "../../.bashrc" turns into ".._.._.bashrc" and
        // names a file instead of a path.
        QTest::newRow("path upwards") << QStringLiteral("../../.bashrc") << false << QStringLiteral(".._.._.bashrc");
        QTest::newRow("absolute path") << QStringLiteral("/etc/passwd") << false << QStringLiteral("_etc_passwd");
        // ".." holds no slash but still means the parent folder, so its dots are replaced instead.
        QTest::newRow("dot dot") << QStringLiteral("..") << false << QStringLiteral("__");
        // A forwarded message often has no file name, so a fixed one is used; the next row shows
        // that a given name is kept.
        QTest::newRow("forwarded message without name") << QString() << true << QStringLiteral("fwd E-Mail.eml");
        QTest::newRow("forwarded message with name")
            << QStringLiteral("offer.eml") << true << QStringLiteral("offer.eml");
    }

    void attachmentRecordsFromParts()
    {
        QFETCH(QString, name);
        QFETCH(bool, message);
        QFETCH(QString, expected);
        // The part is either a forwarded message or plain binary data with the same three bytes,
        // so the rows differ in type and name alone.
        const MIME part = MIME::asData(message ? MimeType::Message : MimeType::Application,
            message ? MimeSubtype::Rfc822 : MimeSubtype::OctetStream, QByteArray("xyz"), QString(), 3,
            QStringLiteral("attachment"), name, QStringLiteral("2"), QString(), QString(), QString());
        const EmailAttachment record(part);
        QCOMPARE(record.name(), expected);
        QVERIFY(!record.name().contains(QLatin1Char('/')));
        // A record made from a part belongs to no stored mail yet: its mail id is -1 and its
        // mailbox is empty, while part id and size already come from the part.
        QCOMPARE(record.emailIid(), -1);
        QVERIFY(record.mailbox().isEmpty());
        QCOMPARE(record.partId(), QStringLiteral("2"));
        QCOMPARE(record.size(), 3);
        QVERIFY(!record.isNull());
        QVERIFY(EmailAttachment().isNull());
    }
};

QTEST_MAIN(tst_EmailLocalStorage)
#include "tst_emaillocalstorage.moc"
