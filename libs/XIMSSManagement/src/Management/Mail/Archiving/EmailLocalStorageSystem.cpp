/*
 * Keeps mail on the user's own machine in one SQLite file with tables for folders, mails,
 * attachments and folder roles. A single main connection is opened at the start and mostly serves
 * as a template: an operation clones it, works on the clone through the table providers and drops
 * the clone at its end. Mails refer to their folder by its full path below the local root name, so
 * a rename has to reach the folders and mails below it too. Attachment rows refer to their mail by
 * IID, which exists once the mail is inserted; mails are therefore written before their
 * attachments. Where several tables must change together, a transaction rolls back unless it is
 * committed.
 */
#include "Mail/Archiving/EmailLocalStorageSystem.h"

#include "Database/DatabaseUtils.h"
#include "Database/ErrorInfo.h"
#include "Database/SqliteCipherDriver.h"
#include "Database/UpdateDbProvider.h"
#include "Folders/BaseMailboxItem.h"
#include "Folders/MailboxDbProvider.h"
#include "Mail/Archiving/EmailAttachmentDbProvider.h"
#include "Mail/MailDbProvider.h"
#include "Utils/FileSystemUtils.h"
#include "Utils/LanguageManager.h"
#include "Utils/Version.h"

#include <LibAssertion/Assert.h>

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

#include <atomic>
#include <mutex>

// Outside any namespace, as Q_INIT_RESOURCE requires: the schema updates of the archive.
static void initLocalMailDatabaseScripts()
{
    // Registers the compiled-in resource explicitly, since Qt's automatic registration can be lost
    // when a resource sits in a static library.
    Q_INIT_RESOURCE(LocalMailDatabase);
}

using Kestrune::Mail::EMail;
using Kestrune::Mail::Mailbox;

namespace ELS::Helpers {

// The bare file name, because adoptEarlierFile() looks for the same name in another folder.
QString databaseName()
{
    return QStringLiteral("local_mail.db");
}

QString databasePath()
{
    return QDir::homePath() + QStringLiteral("/.MaerluneLocal/") + databaseName();
}

// The main connection's name in Qt's registry; database() looks it up there to see whether the
// connection still exists.
QString databaseConnection()
{
    return QStringLiteral("MRLN_LOCAL_MAIL");
}

} // namespace ELS::Helpers

namespace {

// The raw SQL below spells this table name out again, so the two have to change together.
const QString MailboxTable = QStringLiteral("Mailboxes");
/// The folders that have a role in the store, by the role's key and the folder's IID (which
/// survives renames): the archive is found by what it is, not by a name that depends on the
/// language it was made under.
const QString RoleTable = QStringLiteral("MailboxRoles");
// Stored in the file as the key of the role row: with another value, existing archives would look
// as if no role had been recorded for them.
const QString ArchiveRole = QStringLiteral("archive");
const QString SchemaName = QStringLiteral("local_mail");

using Mails = QVector<QSharedPointer<EMail>>;

QString errorText(const QSqlError& error)
{
    return DBErrorInfo(error).toQString();
}

// The root name counts as local, as does everything below it; callers that want the root left out
// compare with it separately.
bool isLocalName(const QString& name)
{
    return name.startsWith(BaseMailboxItem::localMailboxName());
}

/// The bulk writes running (EmailLocalStorageSystem::beginBulkWrite).
std::atomic<int> bulkWriters { 0 };

/// The operation's own connection: a writable clone of the main one, closed and removed
/// when the operation ends.
class OperationConnection
{
public:
    // An invalid main connection gives an invalid clone, for which isOpen() is false.
    explicit OperationConnection(const QSqlDatabase& main)
        : m_name(AppUtils::Database::freshCloneName(main))
        , m_database(main.isValid() ? AppUtils::Database::openCloneDatabase(main, m_name, false) : QSqlDatabase())
    {
        if (main.isValid() && !isOpen()) {
            qCritical().noquote() << QStringLiteral("Open database failed!") << errorText(m_database.lastError());
        }
        // The automatic checkpoint is a setting of the connection, not of the file, so each clone
        // opened during a bulk write has to switch it off for itself. Clones opened before that
        // keep theirs.
        if (isOpen() && bulkWriters.load() > 0) {
            // Copied into the file once, when the bulk write ends.
            QSqlQuery(m_database).exec(QStringLiteral("PRAGMA wal_autocheckpoint = 0;"));
        }
    }
    ~OperationConnection()
    {
        // Qt wants no QSqlDatabase object to refer to a connection that is being removed, so the
        // member lets go first. Queries and providers using db() must be gone by then as well:
        // declare them after the OperationConnection, so that they are destroyed before it.
        m_database = QSqlDatabase();
        AppUtils::Database::removeDbConnections(m_name);
    }
    // A copy would remove the same connection name a second time, under the feet of the other
    // object.
    OperationConnection(const OperationConnection&) = delete;
    OperationConnection& operator=(const OperationConnection&) = delete;

    QSqlDatabase& db() { return m_database; }
    bool isOpen() const { return m_database.isValid() && m_database.isOpen(); }
    /// Logs the connection's last error.
    void logError() const { qCritical().noquote() << errorText(m_database.lastError()); }

private:
    // Declared before m_database, whose initialiser opens the clone under this name; members are
    // initialised in the order of their declaration.
    QString m_name;
    QSqlDatabase m_database;
};

/// One transaction of an operation's connection: rolled back unless committed.
class LocalTransaction
{
public:
    // When the transaction cannot begin, m_open stays false and the destructor has nothing to roll
    // back. Operations ask isOpen() before they write.
    explicit LocalTransaction(QSqlDatabase& db)
        : m_db(db)
        , m_open(db.transaction())
    {
    }
    ~LocalTransaction()
    {
        if (m_open) {
            m_db.rollback();
        }
    }
    LocalTransaction(const LocalTransaction&) = delete;
    LocalTransaction& operator=(const LocalTransaction&) = delete;

    bool isOpen() const { return m_open; }
    // A failed commit leaves m_open true, so the destructor still rolls the changes back. After a
    // successful one m_open is false and the destructor does nothing.
    bool commit()
    {
        m_open = !m_db.commit();
        return !m_open;
    }

private:
    // A reference, so the connection must outlive the transaction; the operations declare their
    // OperationConnection first.
    QSqlDatabase& m_db;
    bool m_open;
};

// Runs one statement with its values bound to the question marks in order, so a value that the SQL
// uses three times has to be listed three times. The error text is written on failure only, and
// the pointer must not be null.
bool exec(QSqlDatabase& db, const QString& sql, const QList<QVariant>& values, QString* error)
{
    QSqlQuery query(db);
    if (!query.prepare(sql)) {
        *error = errorText(query.lastError());
        return false;
    }
    for (const QVariant& value : values) {
        query.addBindValue(value);
    }
    if (!query.exec()) {
        *error = errorText(query.lastError());
        return false;
    }
    return true;
}

/// A mail provider that writes and reads "Details" too.
class FullMailDbProvider : public MailDbProvider
{
public:
    explicit FullMailDbProvider(const QSqlDatabase& db)
        : MailDbProvider(db)
    {
        // With no field ignored, the large details text takes part in each read and write. The
        // plain MailDbProvider serves where the details are not needed, or where they are handled
        // by calls of their own as in copyEmails().
        _composer.setIgnoredFields({});
    }
};

/// Drops the bodies of the mail's files that its HTML does not show (they go to the
/// attachment table) and writes the details anew when that changed anything; details
/// without file bodies stay as they came.
void dropFileBodies(EMail& mail)
{
    // The summed size of the file parts tells whether anything was dropped. A 300-byte document
    // and a 50-byte inline image that the HTML shows give 350 before and 50 after, so the details
    // are rebuilt; without file bodies both sums are 0 and the text keeps its original form.
    qint64 before = 0;
    mail.getMIME().forEach([&before](Kestrune::Mail::MIME& part) {
        if (part.isFile()) {
            before += part.value().size();
        }
    });
    mail.clearAttachmentsInDetails();
    qint64 after = 0;
    mail.getMIME().forEach([&after](Kestrune::Mail::MIME& part) {
        if (part.isFile()) {
            after += part.value().size();
        }
    });
    if (after != before) {
        mail.rebuildDetails();
    }
}

/// The stand-in of the archive kept its file as ~/.Maerlune/local_mail.db with only a
/// "Mails" table; its mails move to the archive's own place the first time.
void adoptEarlierFile()
{
    const QString earlier = QDir::homePath() + QStringLiteral("/.Maerlune/") + ELS::Helpers::databaseName();
    const QString path = ELS::Helpers::databasePath();
    // A file already at the archive's own place wins: nothing is moved over it.
    if (!QFile::exists(earlier) || QFile::exists(path)) {
        return;
    }
    // The database file itself comes last. The check above looks at that file, so a move broken
    // off between two renames is taken up again at the next start.
    for (const QString& suffix : { QStringLiteral("-wal"), QStringLiteral("-shm"), QString() }) {
        if (QFile::exists(earlier + suffix) && !QFile::rename(earlier + suffix, path + suffix)) {
            qCritical().noquote() << QStringLiteral("Moving the local mail archive from %1 failed!").arg(earlier);
        }
    }
}

} // namespace

// Double-checked creation: the acquire load pairs with the release store, so a thread that sees
// the pointer also sees the finished object, and the mutex keeps two threads from making one each.
// The constructor runs with that mutex held and the mutex is not recursive, so nothing called from
// the constructor may come back to instance().
EmailLocalStorageSystem* EmailLocalStorageSystem::instance()
{
    static std::atomic<EmailLocalStorageSystem*> created { nullptr };
    static std::mutex creation;
    EmailLocalStorageSystem* store = created.load(std::memory_order_acquire);
    if (store) {
        return store;
    }
    std::lock_guard<std::mutex> guard(creation);
    // Relaxed order is enough here, because the mutex already orders this load after the store of
    // the thread that held it before.
    store = created.load(std::memory_order_relaxed);
    if (!store) {
        store = new EmailLocalStorageSystem();
        created.store(store, std::memory_order_release);
    }
    return store;
}

// The object exists even when the file cannot be opened; database() then tries again on later
// calls. Signals sent from here reach nobody, as no one can have connected to the object yet.
EmailLocalStorageSystem::EmailLocalStorageSystem()
{
    if (open()) {
        createDefaultMailbox();
    }
}

QSqlDatabase EmailLocalStorageSystem::database() const
{
    // Recursive, because open() comes back here on the same thread when it makes the folder of
    // orphaned mails through createLocalMailbox(). The connection is registered and open by then,
    // so the inner call does not open it again.
    static std::recursive_mutex reopening;
    std::lock_guard<std::recursive_mutex> guard(reopening);
    if (!m_database.isValid() || !QSqlDatabase::contains(ELS::Helpers::databaseConnection())) {
        // A caller that closes every connection it finds (a test's clean-up) took it away.
        const_cast<EmailLocalStorageSystem*>(this)->open();
    }
    return m_database;
}

bool EmailLocalStorageSystem::open()
{
    const QString path = ELS::Helpers::databasePath();
    // The archive is the user's mail: its folder and files are the user's alone, also those
    // that an earlier release made readable by everyone.
    if (!AppUtils::FileSystem::makeOwnerOnlyFolder(AppUtils::FileSystem::pathWithoutFileName(path))) {
        qCritical().noquote() << QStringLiteral("Failed to create path to ELS database!");
        return false;
    }
    // Has to come before the database is opened, which would create an empty file at the new place
    // and so keep the earlier one from being moved.
    adoptEarlierFile();
    // The rights are set before the open because SQLite gives the -wal and -shm files it creates
    // the permissions of the database file.
    AppUtils::FileSystem::makeOwnerOnlyFile(path);
    initLocalMailDatabaseScripts();
    // addDatabase() finds a driver by its registered name, so the registration has to come first.
    SqliteCipherDriver::registerDriver();
    // Qt drops an existing connection of the same name when one is added, which lets database()
    // call open() again.
    m_database = QSqlDatabase::addDatabase(
        QString::fromLatin1(SqliteCipherDriver::DriverName), ELS::Helpers::databaseConnection());
    // Adds the REGEXP operator to SQL on this connection. Qt reads the options while opening, so
    // they must be set before open().
    m_database.setConnectOptions(QStringLiteral("QSQLITE_ENABLE_REGEXP"));
    m_database.setDatabaseName(path);
    if (!m_database.open()) {
        qCritical().noquote() << QStringLiteral("Open database failed!") << errorText(m_database.lastError());
        return false;
    }
    AppUtils::Database::executeQueriesFromFile(AppUtils::Database::settingsScriptPath(), m_database);

    // A file with a "Mails" table and no version is the earlier stand-in's: its layout is
    // today's, so it takes today's version instead of the updates of older releases.
    const QStringList tables = m_database.tables();
    // Decided before checkUpdate(), which works from the recorded version. A new file has neither
    // table and goes straight to the updater.
    if (tables.contains(QStringLiteral("Mails")) && !tables.contains(QStringLiteral("Version"))) {
        UpdateDbProvider version(m_database);
        auto row = QSharedPointer<Version>::create();
        // A host program need not have set an application version; the library's own version then
        // keeps the row from being written with an empty one.
        row->setVersion(QCoreApplication::applicationVersion().isEmpty() ? Kestrune::applicationVersion()
                                                                         : QCoreApplication::applicationVersion());
        if (!version.prepare() || !version.insert(row)) {
            qCritical().noquote() << errorText(version.lastError());
        }
    }
    if (!UpdateDbProvider(m_database).checkUpdate(SchemaName)) {
        // The updater has said why; the tables are still prepared, so that the archive
        // stays readable, and the update is tried again at the next start.
        qWarning().noquote() << QStringLiteral("The local mail archive's schema update did not finish.");
    }
    // These tables are needed by everything else, so a failure ends open() with false, and the
    // constructor then does not try to make the archive folder.
    if (!MailboxDbProvider(MailboxTable, m_database).prepare() || !MailDbProvider(m_database).prepare()
        || !EmailAttachmentDbProvider(m_database).prepare()) {
        qCritical().noquote() << errorText(m_database.lastError());
        return false;
    }
    // The role is the primary key, so there is at most one folder for each role, and
    // createDefaultMailbox() can point a role to another folder by replacing its row.
    QSqlQuery roles(m_database);
    if (!roles.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS \"%1\" (\"Role\" TEXT PRIMARY KEY NOT NULL, "
                                   "\"MailboxIID\" INTEGER NOT NULL);")
                        .arg(RoleTable))) {
        qCritical().noquote() << errorText(roles.lastError());
        return false;
    }
    // Mails of a folder without its row (the stand-in kept folders in memory only) get
    // their folder back, so that they show in the folder tree.
    QSqlQuery orphans(m_database);
    if (orphans.exec(QStringLiteral("SELECT DISTINCT \"Mailbox\" FROM \"Mails\" WHERE \"Mailbox\" NOT IN "
                                    "(SELECT \"Name\" FROM \"Mailboxes\");"))) {
        // The names are read out in full and the query is finished before a folder is made:
        // createLocalMailbox() writes through a connection of its own, while an unfinished SELECT
        // here would keep its read lock on the file.
        QStringList names;
        while (orphans.next()) {
            names << orphans.value(0).toString();
        }
        orphans.finish();
        for (const QString& name : std::as_const(names)) {
            // The root has no row of its own, and folders outside it do not belong in the local
            // tree.
            if (isLocalName(name) && name != BaseMailboxItem::localMailboxName()) {
                createLocalMailbox(name);
            }
        }
    }
    return true;
}

// A count instead of a flag, so that bulk writes may overlap. It takes effect on the clones opened
// from now on, and each call needs its endBulkWrite(), or automatic checkpoints stay off for new
// clones.
void EmailLocalStorageSystem::beginBulkWrite()
{
    ++bulkWriters;
}

void EmailLocalStorageSystem::endBulkWrite()
{
    const int left = --bulkWriters;
    // More ends than begins: the count goes from 0 to -1 and is put back to 0, so that a stray
    // call does not upset the pairs that follow.
    if (left < 0) {
        ++bulkWriters;
        LIB_ASSERT_NOT_REACHED("endBulkWrite() without beginBulkWrite()");
        return;
    }
    if (left > 0) {
        return;
    }
    // Reached by the last bulk write to end. A passive checkpoint copies what it can from the
    // write-ahead log without waiting for readers or writers; whatever it has to leave stays in
    // the log for a later checkpoint.
    OperationConnection connection(database());
    QSqlQuery checkpoint(connection.db());
    if (connection.isOpen() && !checkpoint.exec(QStringLiteral("PRAGMA wal_checkpoint(PASSIVE);"))) {
        qWarning().noquote() << errorText(checkpoint.lastError());
    }
}

// Translated at each call, so the name follows the current language and cannot serve to recognise
// a stored archive.
QString EmailLocalStorageSystem::archiveDisplayName()
{
    return QCoreApplication::translate(ArchiveNameContext, ArchiveNameSource);
}

// Goes from the role to the folder's IID and from there to the folder. Null stands for a role not
// recorded as well as for a connection or query that failed.
QSharedPointer<Mailbox> EmailLocalStorageSystem::archiveMailbox()
{
    OperationConnection connection(database());
    if (!connection.isOpen()) {
        return nullptr;
    }
    QSqlQuery role(connection.db());
    role.prepare(QStringLiteral("SELECT \"MailboxIID\" FROM \"%1\" WHERE \"Role\" = ?;").arg(RoleTable));
    role.addBindValue(ArchiveRole);
    if (!role.exec()) {
        qCritical().noquote() << errorText(role.lastError());
        return nullptr;
    }
    if (!role.next()) {
        return nullptr;
    }
    // The value is copied out before finish(), which releases the statement and with it the
    // current row.
    const QVariant iid = role.value(0);
    role.finish();
    return MailboxDbProvider(MailboxTable, connection.db()).select(QList<QVariant> { iid });
}

QStringList EmailLocalStorageSystem::archiveNames()
{
    // Gathered at the first call and kept for the whole run. The current name is checked anew on
    // each call, since the language may change and its name need not be in the list.
    static const QStringList everyLanguage
        = LanguageManager::instance().textInEveryLanguage(ArchiveNameContext, ArchiveNameSource);
    QStringList names = everyLanguage;
    if (!names.contains(archiveDisplayName())) {
        names << archiveDisplayName();
    }
    return names;
}

// Judges by the name alone, without reading the file: with the root "Local", "Local/Archive" may
// be the archive, "Local/Archive/2020" may not. An ordinary folder of such a name passes too;
// isArchiveMailbox() decides by the recorded role.
bool EmailLocalStorageSystem::mayBeArchiveName(const QString& fullName)
{
    const QString root = BaseMailboxItem::localMailboxName() + QLatin1Char('/');
    if (!fullName.startsWith(root)) {
        return false;
    }
    const QString name = fullName.mid(root.size());
    return !name.contains(QLatin1Char('/')) && archiveNames().contains(name);
}

// Each call opens a connection and reads the role anew, which counts when it is called in a loop.
// Without a recorded archive the answer is false for every name.
bool EmailLocalStorageSystem::isArchiveMailbox(const QString& fullName)
{
    const auto archive = archiveMailbox();
    return archive && archive->fullName() == fullName;
}

// Does nothing once the role leads to a folder. Otherwise it looks for an existing folder under
// the known names, makes one if there is none, and records the role last, when the folder's IID is
// known.
void EmailLocalStorageSystem::createDefaultMailbox()
{
    if (archiveMailbox()) {
        return;
    }
    // An archive made before its role was recorded carries the name "Archive" had in the
    // language of its day: it is taken as the archive, whatever language is current now.
    const QString root = BaseMailboxItem::localMailboxName() + QLatin1Char('/');
    // The current language's name is tried first, so it wins when folders exist under several of
    // the names. Removing it before putting it in front keeps it from being looked up twice:
    // "Archive", "Archiv" with "Archiv" current becomes "Archiv", "Archive".
    QStringList names = archiveNames();
    names.removeAll(archiveDisplayName());
    names.prepend(archiveDisplayName());
    QSharedPointer<Mailbox> archive;
    {
        // The block closes this connection before createLocalMailbox() opens another one to write.
        OperationConnection connection(database());
        if (!connection.isOpen()) {
            return;
        }
        MailboxDbProvider table(MailboxTable, connection.db());
        for (const QString& name : qAsConst(names)) {
            const auto rows = table.selectByName(root + name);
            if (!rows.isEmpty()) {
                archive = rows.first();
                break;
            }
        }
    }
    if (!archive) {
        archive = QSharedPointer<Mailbox>::create(root + archiveDisplayName());
        createLocalMailbox(archive);
        // createLocalMailbox() returns nothing, so the IID that the insert sets shows whether the
        // row was written. Without this check the role could be recorded for a folder that does
        // not exist.
        if (archive->getIID() <= 0) {
            return;
        }
    }
    OperationConnection connection(database());
    QSqlQuery record(connection.db());
    // A role row may still be there with the IID of a folder since removed; replacing it avoids a
    // clash with the primary key.
    record.prepare(
        QStringLiteral("INSERT OR REPLACE INTO \"%1\" (\"Role\", \"MailboxIID\") VALUES (?, ?);").arg(RoleTable));
    record.addBindValue(ArchiveRole);
    record.addBindValue(archive->getIID());
    if (!connection.isOpen() || !record.exec()) {
        qCritical().noquote() << errorText(record.lastError());
    }
}

void EmailLocalStorageSystem::createLocalMailbox(const QString& mailbox)
{
    LIB_ASSERT(!mailbox.isEmpty(), "!mailbox.isEmpty()");
    if (mailbox.isEmpty()) {
        return;
    }
    // The folder tree shows a folder below its parent: missing levels are made first.
    const QString prefix = BaseMailboxItem::localMailboxName() + QLatin1Char('/');
    if (mailbox.startsWith(prefix)) {
        // With the root "Local" the prefix is 6 long. "Local/A/B" has its last slash at 7, so
        // "Local/A" is made first if it is missing; "Local/A" has its slash at 5, where the
        // recursion ends, because the root gets no row.
        const int slash = mailbox.lastIndexOf(QLatin1Char('/'));
        const QString parent = mailbox.left(slash);
        if (slash >= prefix.size() && !hasLocalMailbox(parent)) {
            createLocalMailbox(parent);
        }
    }
    createLocalMailbox(QSharedPointer<Mailbox>::create(mailbox));
}

void EmailLocalStorageSystem::createLocalMailbox(QSharedPointer<Mailbox> mailbox)
{
    LIB_ASSERT(!mailbox.isNull(), "mailbox must be valid!");
    if (!mailbox) {
        return;
    }
    // The mark of local objects: isLocalEmail() tests mails for the same state.
    mailbox->setObjectState(Kestrune::Environment::osIgnoreSync);
    OperationConnection connection(database());
    if (!connection.isOpen()) {
        return;
    }
    MailboxDbProvider table(MailboxTable, connection.db());
    // A folder that already exists is left as it is, without a signal, so callers need not ask
    // first. A negative count means that the query failed; nothing is inserted then either, as the
    // row might exist.
    const qint64 count = table.selectCount(qMakePair(QStringLiteral("Name"), QVariant(mailbox->fullName())));
    if (count != 0) {
        if (count < 0) {
            connection.logError();
        }
        return;
    }
    if (!table.insert(mailbox)) {
        qCritical().noquote() << errorText(table.lastError());
        return;
    }
    // Set before the signal, so that its receivers already see the folder as loaded.
    mailbox->setState(Mailbox::Loaded);
    Q_EMIT mailboxAdded(mailbox);
}

bool EmailLocalStorageSystem::hasLocalMailbox(const QString& mailbox)
{
    LIB_ASSERT(!mailbox.isEmpty(), "!mailbox.isEmpty()");
    if (mailbox.isEmpty()) {
        return false;
    }
    OperationConnection connection(database());
    if (!connection.isOpen()) {
        return false;
    }
    const qint64 count = MailboxDbProvider(MailboxTable, connection.db())
                             .selectCount(qMakePair(QStringLiteral("Name"), QVariant(mailbox)));
    // A failed query gives a negative count and so counts as no folder.
    return count > 0;
}

void EmailLocalStorageSystem::renameLocalMailbox(QSharedPointer<Mailbox> oldMailbox, const QString& newMailboxName)
{
    LIB_ASSERT(!oldMailbox.isNull(), "!oldMailbox.isNull()");
    LIB_ASSERT(!newMailboxName.isEmpty(), "!newMailboxName.isEmpty()");
    if (!oldMailbox || newMailboxName.isEmpty()) {
        return;
    }
    const QString oldName = oldMailbox->fullName();
    if (!isLocalName(oldName) || !isLocalName(newMailboxName)) {
        LIB_ASSERT(false, "Incorrect Mailbox name!");
        return;
    }
    // A folder cannot move below itself: "Local/A" may not become "Local/A/B". The slash in the
    // test still lets it become "Local/AB".
    if (oldName == newMailboxName || newMailboxName.startsWith(oldName + QLatin1Char('/'))) {
        return;
    }
    OperationConnection connection(database());
    if (!connection.isOpen()) {
        return;
    }
    LocalTransaction transaction(connection.db());
    // The provider writes the row from the object, so the object takes the new name first and gets
    // the old one back when any step fails.
    oldMailbox->setFullName(newMailboxName);
    QString error;
    // The folder, then the folders below it and the mails of all of them: a subfolder's
    // name is its parent's and the rest, compared exactly (no LIKE wildcards).
    const QString below = QStringLiteral("substr(%1, 1, length(?) + 1) = ? || '/'");
    // Renaming "Local/A" to "Local/X": for "Local/A/B" the first 8 characters are "Local/A/",
    // which matches, and "Local/X" joined with the rest from character 8, "/B", gives "Local/X/B".
    // "Local/AB" does not match and stays. The values are bound in the order new, old for SET and
    // old, old for WHERE.
    const QString renameBelow = QStringLiteral("? || substr(%1, length(?) + 1)");
    // The chain stops at the first step that fails and the commit stands last, so either folders
    // and mails carry the new name together or the rollback leaves all of them with the old one.
    const bool ok = transaction.isOpen() && MailboxDbProvider(MailboxTable, connection.db()).update(oldMailbox)
        && exec(connection.db(),
            QStringLiteral("UPDATE \"Mailboxes\" SET \"Name\" = %1 WHERE %2;")
                .arg(renameBelow.arg(QStringLiteral("\"Name\"")), below.arg(QStringLiteral("\"Name\""))),
            { newMailboxName, oldName, oldName, oldName }, &error)
        && MailDbProvider(connection.db()).updateMailbox(oldName, newMailboxName)
        && exec(connection.db(),
            QStringLiteral("UPDATE \"Mails\" SET \"Mailbox\" = %1 WHERE %2;")
                .arg(renameBelow.arg(QStringLiteral("\"Mailbox\"")), below.arg(QStringLiteral("\"Mailbox\""))),
            { newMailboxName, oldName, oldName, oldName }, &error)
        && transaction.commit();
    if (!ok) {
        oldMailbox->setFullName(oldName);
        qCritical().noquote() << (error.isEmpty() ? errorText(connection.db().lastError()) : error);
        return;
    }
    // The object already carries the new name, so receivers need the old one to find what they
    // hold under it.
    Q_EMIT mailboxRenamed(oldMailbox, oldName);
}

// Removes this one folder with its mails and their attachments; folders below it stay and no
// signal is sent. The overload for tree items takes care of both.
void EmailLocalStorageSystem::removeLocalMailbox(QSharedPointer<Mailbox> mailbox)
{
    LIB_ASSERT(!mailbox.isNull(), "mailbox must be valid!");
    if (!mailbox) {
        return;
    }
    OperationConnection connection(database());
    if (!connection.isOpen()) {
        return;
    }
    // The row's own name: an object of the tree may still carry a name its parent's rename
    // has since changed.
    QString name = mailbox->fullName();
    // Looked up by IID, which a rename does not change. The object's own name is used when no row
    // is found.
    if (const auto row
        = MailboxDbProvider(MailboxTable, connection.db()).select(QList<QVariant> { mailbox->getIID() })) {
        name = row->fullName();
    }
    LocalTransaction transaction(connection.db());
    QString error;
    // Attachments first, by the IIDs of exactly the mails that go, so that no row of them
    // is left behind and no other mail's is touched.
    const bool ok = transaction.isOpen()
        && exec(connection.db(),
            QStringLiteral("DELETE FROM \"Attachments\" WHERE \"EmailIid\" IN "
                           "(SELECT \"IID\" FROM \"Mails\" WHERE \"Mailbox\" = ?);"),
            { name }, &error)
        && exec(connection.db(), QStringLiteral("DELETE FROM \"Mails\" WHERE \"Mailbox\" = ?;"), { name }, &error)
        && exec(connection.db(), QStringLiteral("DELETE FROM \"Mailboxes\" WHERE \"IID\" = ?;"), { mailbox->getIID() },
            &error)
        && transaction.commit();
    if (!ok) {
        // Only exec() fills the error text. When the transaction could not begin or commit it is
        // empty, and the connection's last error is logged instead.
        qCritical().noquote() << (error.isEmpty() ? errorText(connection.db().lastError()) : error);
    }
}

void EmailLocalStorageSystem::removeLocalMailbox(BaseMailboxItem* item)
{
    LIB_ASSERT(item, "item must be valid!");
    if (!item) {
        return;
    }
    // Each folder is removed in a transaction of its own, and those below go first, so that a
    // removal broken off midway does not leave subfolders without their parent.
    for (BaseMailboxItem* child : BaseMailboxItem::allChildrenOf(item)) {
        if (child->mailbox()) {
            removeLocalMailbox(child->mailbox());
        }
    }
    // An item without a parent item keeps its own row; just the folders below it go.
    if (item->parentItem() && item->mailbox()) {
        removeLocalMailbox(item->mailbox());
    }
    // One signal stands for the whole subtree; none is sent for the single folders.
    Q_EMIT mailboxRemoved(item->fullName());
}

QVector<QSharedPointer<Mailbox>> EmailLocalStorageSystem::selectMailboxes()
{
    OperationConnection connection(database());
    if (!connection.isOpen()) {
        return {};
    }
    MailboxDbProvider table(MailboxTable, connection.db());
    auto rows = table.select();
    // An empty list is a valid answer, so a failure has to be asked for separately.
    if (table.isError()) {
        qCritical().noquote() << errorText(table.lastError());
        return {};
    }
    for (const auto& row : std::as_const(rows)) {
        row->setState(Mailbox::Loaded);
    }
    return rows;
}

void EmailLocalStorageSystem::addEmail(QSharedPointer<EMail> mail)
{
    addEmails({ mail });
}

// Works on the caller's own objects: they get a local folder name, lose the file bodies that their
// HTML does not show and take the IIDs of their new rows. No entry may be null.
void EmailLocalStorageSystem::addEmails(const Mails& mails)
{
    if (mails.isEmpty()) {
        return;
    }
    // Each folder is listed once, so it is looked up once however many of the mails lie in it.
    QStringList folders;
    for (const auto& mail : mails) {
        renameMailboxNameToLocal(mail);
        if (!folders.contains(mail->getMailboxName())) {
            folders << mail->getMailboxName();
        }
    }
    // A mail without its folder's row would show nowhere.
    for (const QString& folder : std::as_const(folders)) {
        if (folder != BaseMailboxItem::localMailboxName() && !hasLocalMailbox(folder)) {
            createLocalMailbox(folder);
        }
    }
    // The records are taken before the bodies leave the details.
    QVector<QVector<QSharedPointer<EmailAttachment>>> records;
    for (const auto& mail : mails) {
        // The entry at position i belongs to the mail at position i; the loop after the insert
        // relies on that pairing.
        records << emailAttachments(mail);
        dropFileBodies(*mail);
    }
    OperationConnection connection(database());
    if (!connection.isOpen()) {
        return;
    }
    // One commit for the batch: each mail's attachments are still written or lost on their
    // own (the attachment table rolls back only its own insert).
    LocalTransaction transaction(connection.db());
    FullMailDbProvider table(connection.db());
    if (!transaction.isOpen() || !table.insert(mails)) {
        qCritical().noquote() << errorText(transaction.isOpen() ? table.lastError() : connection.db().lastError());
        return;
    }
    EmailAttachmentDbProvider attachments(connection.db());
    for (int i = 0; i < mails.size(); ++i) {
        for (const auto& record : std::as_const(records[i])) {
            // The record was made before the mail had a row, so its IID is filled in here, after
            // the insert has set it.
            record->setEmailIid(mails.at(i)->getIID());
        }
        if (!records.at(i).isEmpty() && !attachments.insert(records.at(i))) {
            qCritical().noquote() << errorText(attachments.lastError());
        }
    }
    if (!transaction.commit()) {
        connection.logError();
        return;
    }
    // Sent after the commit, because receivers that read through a connection of their own could
    // not see the rows earlier.
    Q_EMIT emailsAdded(mails);
}

// The common entry check of copyEmails() and moveEmails(). Besides checking, it makes the target
// folder when that is missing, so both may rely on it being asked for.
bool EmailLocalStorageSystem::readyTarget(const Mails& mails, const QString& mailboxName)
{
    if (mails.isEmpty()) {
        return false;
    }
    if (!isLocalName(mailboxName)) {
        qCritical().noquote() << QStringLiteral("Invalid local mailbox name ") + mailboxName;
        return false;
    }
    createLocalMailbox(mailboxName);
    return true;
}

// Each mail is written on its own, without a transaction around the batch: one that fails is
// logged and skipped, and the signal carries just the copies that were written. The source objects
// stay unchanged.
void EmailLocalStorageSystem::copyEmails(const Mails& mails, const QString& mailboxName)
{
    if (!readyTarget(mails, mailboxName)) {
        return;
    }
    OperationConnection connection(database());
    if (!connection.isOpen()) {
        return;
    }
    MailDbProvider table(connection.db());
    EmailAttachmentDbProvider attachments(connection.db());
    Mails copies;
    for (const auto& source : mails) {
        if (!source) {
            continue;
        }
        auto copy = QSharedPointer<EMail>::create(*source);
        // Mails may have been read without their details; the text is then fetched from the
        // source's row, as the copy has none yet.
        if (copy->getDetails().isEmpty()) {
            copy->setDetails(table.loadDetails(source));
        }
        QVector<QSharedPointer<EmailAttachment>> records;
        // A mail in no table has no attachment rows, so the records are made from its own parts.
        // For a stored mail the rows are read, because its details may no longer hold the file
        // bodies.
        if (source->getIID() == -1) {
            const auto files
                = std::as_const(*copy).getMIME().get([](const Kestrune::Mail::MIME& part) { return part.isFile(); });
            for (const auto& part : files) {
                records << QSharedPointer<EmailAttachment>::create(part);
            }
        } else {
            records = attachments.attachments(qint64(source->getIID()));
        }
        copy->setMailboxName(mailboxName);
        copy->setObjectState(Kestrune::Environment::osIgnoreSync);
        if (!table.insert(copy)) {
            qCritical().noquote() << errorText(table.lastError());
            continue;
        }
        // The plain provider leaves the details out of the insert, so they follow in a second
        // step, which needs the IID of the new row.
        if (!table.updateDetails(copy)) {
            qCritical().noquote() << errorText(table.lastError());
            continue;
        }
        for (const auto& record : std::as_const(records)) {
            // Records read from the source still name the source mail; they are pointed to the
            // copy before they are inserted as new rows.
            record->setEmailIid(copy->getIID());
            record->setMailbox(mailboxName);
            if (!attachments.insert(record)) {
                qCritical().noquote() << errorText(attachments.lastError());
            }
        }
        copies << copy;
    }
    Q_EMIT emailsAdded(copies);
}

void EmailLocalStorageSystem::moveEmails(const Mails& mails, const QString& mailboxName)
{
    if (!readyTarget(mails, mailboxName)) {
        return;
    }
    OperationConnection connection(database());
    if (!connection.isOpen()) {
        return;
    }
    MailDbProvider table(connection.db());
    for (const auto& mail : mails) {
        // Sent before the folder name changes, so that receivers still find in the mail the folder
        // to take it out of.
        Q_EMIT emailRemoved(mail);
        mail->setMailboxName(mailboxName);
        if (!table.update(mail)) {
            qCritical().noquote() << errorText(table.lastError());
        }
    }
    Q_EMIT emailsAdded(mails);
}

void EmailLocalStorageSystem::updateEmail(const QSharedPointer<EMail>& mail)
{
    LIB_ASSERT(!mail.isNull(), "mail must be valid!");
    if (!mail) {
        return;
    }
    OperationConnection connection(database());
    if (!connection.isOpen()) {
        return;
    }
    // The plain provider does not write the details, so a mail that was read without them does not
    // blank the stored text.
    MailDbProvider table(connection.db());
    if (!table.update(mail)) {
        qCritical().noquote() << errorText(table.lastError());
        return;
    }
    Q_EMIT emailUpdated(mail);
}

// The four flag methods work alike: they change the mail object, then hand it to updateEmail(),
// which writes the row and sends the signal. A null mail is ignored.
void EmailLocalStorageSystem::addFlags(QSharedPointer<EMail> mail, QFlags<Kestrune::Mail::EMailFlag> flags)
{
    if (mail) {
        mail->addFlags(flags);
        updateEmail(mail);
    }
}

void EmailLocalStorageSystem::removeFlags(QSharedPointer<EMail> mail, QFlags<Kestrune::Mail::EMailFlag> flags)
{
    if (mail) {
        mail->removeFlags(flags);
        updateEmail(mail);
    }
}

void EmailLocalStorageSystem::addCustomFlags(
    QSharedPointer<EMail> mail, const QVector<Kestrune::Mail::MessageTag>& tags)
{
    if (mail) {
        mail->addCustomFlags(tags);
        updateEmail(mail);
    }
}

void EmailLocalStorageSystem::removeCustomFlags(
    QSharedPointer<EMail> mail, const QVector<Kestrune::Mail::MessageTag>& tags)
{
    if (mail) {
        mail->removeCustomFlags(tags);
        updateEmail(mail);
    }
}

bool EmailLocalStorageSystem::removeLocalEmail(QSharedPointer<EMail> mail)
{
    LIB_ASSERT(!mail.isNull(), "mail must be valid!");
    if (!mail) {
        return false;
    }
    OperationConnection connection(database());
    if (!connection.isOpen()) {
        return false;
    }
    // Attachments and mail go in one transaction, so a failure at the second step brings the
    // attachments back.
    LocalTransaction transaction(connection.db());
    EmailAttachmentDbProvider attachments(connection.db());
    MailDbProvider table(connection.db());
    if (!transaction.isOpen() || !attachments.removeAttachments(mail->getIID())) {
        qCritical().noquote() << QStringLiteral("Remove local attachments failed!");
        return false;
    }
    // The commit is not tried when the row could not be removed; the transaction's destructor then
    // rolls back.
    if (!table.remove(mail) || !transaction.commit()) {
        qCritical().noquote() << errorText(table.lastError());
        return false;
    }
    Q_EMIT emailRemoved(mail);
    return true;
}

QVector<QSharedPointer<EMail>> EmailLocalStorageSystem::selectEmails(const QString& mailbox)
{
    OperationConnection connection(database());
    if (!connection.isOpen()) {
        return {};
    }
    // The mails come with their details, so they can be shown without a further query for each.
    FullMailDbProvider table(connection.db());
    auto rows = table.selectByMailbox(mailbox);
    if (table.isError()) {
        qCritical().noquote() << errorText(table.lastError());
        return {};
    }
    return rows;
}

int EmailLocalStorageSystem::selectTotalEmails(const QString& mailbox) const
{
    OperationConnection connection(database());
    if (!connection.isOpen()) {
        return 0;
    }
    MailDbProvider table(connection.db());
    // An empty name counts the mails of all folders together.
    const qint64 count = mailbox.isEmpty() ? table.selectCount()
                                           : table.selectCount(qMakePair(QStringLiteral("Mailbox"), QVariant(mailbox)));
    // A failed count comes back as 0, like an empty folder.
    return count < 0 || table.isError() ? 0 : int(count);
}

QSharedPointer<EMail> EmailLocalStorageSystem::selectLocalEmail(int iid)
{
    OperationConnection connection(database());
    if (!connection.isOpen()) {
        return {};
    }
    FullMailDbProvider table(connection.db());
    // Null is returned when the query fails.
    auto mail = table.select(QList<QVariant> { iid });
    if (table.isError()) {
        qCritical().noquote() << errorText(table.lastError());
        return {};
    }
    return mail;
}

// All or nothing: the mails are stored as new copies in one transaction, and the first failure
// undoes the whole batch. The source objects are not changed and no emailsAdded() is sent, so a
// caller that shows the folder has to refresh it. An empty list succeeds.
bool EmailLocalStorageSystem::storeEmails(
    const Mails& emails, const QString& fullName, const QVector<QList<EmailAttachment>>& files)
{
    if (!isLocalName(fullName)) {
        qCritical().noquote() << QStringLiteral("Invalid local mailbox name ") + fullName;
        return false;
    }
    createLocalMailbox(fullName);
    OperationConnection connection(database());
    if (!connection.isOpen()) {
        return false;
    }
    LocalTransaction transaction(connection.db());
    FullMailDbProvider table(connection.db());
    EmailAttachmentDbProvider attachments(connection.db());
    bool ok = transaction.isOpen();
    for (auto it = emails.cbegin(); ok && it != emails.cend(); ++it) {
        const auto& source = *it;
        auto copy = QSharedPointer<EMail>::create(*source);
        // The copy must get a row of its own, so it drops the source's IID, and with the UID its
        // tie to a server folder.
        copy->setIID(-1);
        copy->setUID(-1);
        copy->setMailboxName(fullName);
        copy->setObjectState(Kestrune::Environment::osIgnoreSync);
        QVector<QSharedPointer<EmailAttachment>> records;
        const int position = int(it - emails.cbegin());
        // The files are matched by position, and the list may be shorter than the mails. With
        // three mails and one non-empty list, the first mail takes the files given, while the
        // other two take those found in their own parts.
        if (position < files.size() && !files.at(position).isEmpty()) {
            for (const EmailAttachment& file : files.at(position)) {
                auto record = QSharedPointer<EmailAttachment>::create(file);
                record->setMailbox(fullName);
                records << record;
            }
        } else {
            records = emailAttachments(copy);
        }
        // Comes after the records are made, because emailAttachments() reads the bodies that are
        // dropped here.
        dropFileBodies(*copy);
        ok = table.insert(copy) && copy->getIID() > 0;
        for (const auto& record : std::as_const(records)) {
            record->setEmailIid(copy->getIID());
            ok = ok && attachments.insert(record);
        }
        // Read back: the copy counts as written only when its row holds what was sent.
        const auto stored = ok ? table.select(QList<QVariant> { copy->getIID() }) : QSharedPointer<EMail>();
        // The details are compared with the copy's, since dropping file bodies may have rewritten
        // them, and the message ID with the source's. The number of attachment rows must match
        // too. All of this is read inside the transaction, so a mismatch can still be rolled back.
        ok = stored && stored->getMessageId() == source->getMessageId() && stored->getDetails() == copy->getDetails()
            && attachments.attachments(qint64(copy->getIID())).size() == records.size();
    }
    if (!ok || !transaction.commit()) {
        qCritical().noquote() << QStringLiteral("Storing messages in the local archive failed:")
                              << errorText(table.lastError());
        return false;
    }
    return true;
}

// Builds the records from the mail's own parts and writes nothing; localEmailAttachments() is the
// one that reads stored rows.
QVector<QSharedPointer<EmailAttachment>> EmailLocalStorageSystem::emailAttachments(QSharedPointer<EMail> mail) const
{
    QVector<QSharedPointer<EmailAttachment>> records;
    if (!mail) {
        return records;
    }
    QStringList partIds;
    for (const auto& file : mail->getAllFiles()) {
        const Kestrune::Mail::MIME& part = file.second;
        if (part.type() == MimeType::Text && part.subtype() == MimeSubtype::AttachmentLink) {
            continue;
        }
        // An inline image that is also listed as a file is one part: one row.
        if (part.hasPartID()) {
            // Parts without an ID cannot be told apart this way, so each of them gets its own row.
            if (partIds.contains(part.partID())) {
                continue;
            }
            partIds << part.partID();
        }
        auto record = QSharedPointer<EmailAttachment>::create(part);
        // May still be -1 for a mail that has no row; addEmails() and storeEmails() set the real
        // IID after their insert.
        record->setEmailIid(mail->getIID());
        record->setMailbox(mail->getMailboxName());
        records << record;
    }
    return records;
}

QVector<QSharedPointer<EmailAttachment>> EmailLocalStorageSystem::localEmailAttachments(QSharedPointer<EMail> mail)
{
    OperationConnection connection(database());
    if (!connection.isOpen()) {
        return {};
    }
    return EmailAttachmentDbProvider(connection.db()).attachments(mail);
}

QSharedPointer<EmailAttachment> EmailLocalStorageSystem::localEmailAttachment(qint64 emailIid, const QString& partId)
{
    OperationConnection connection(database());
    // Stored rows have positive IIDs, and -1 marks a mail in no table, so there is nothing to look
    // up below 1.
    if (!connection.isOpen() || emailIid <= 0) {
        return {};
    }
    return EmailAttachmentDbProvider(connection.db()).attachment(emailIid, partId);
}

bool EmailLocalStorageSystem::hasLocalAttachments(QSharedPointer<EMail> mail)
{
    OperationConnection connection(database());
    return connection.isOpen() && EmailAttachmentDbProvider(connection.db()).hasAttachments(mail);
}

// Goes by the object's state, not by its folder name; copyEmails() and storeEmails() set that
// state on the copies they write.
bool EmailLocalStorageSystem::isLocalEmail(QSharedPointer<EMail> mail)
{
    return mail && mail->getObjectState() == Kestrune::Environment::osIgnoreSync;
}

void EmailLocalStorageSystem::renameMailboxNameToLocal(QSharedPointer<EMail> mail)
{
    if (!mail || isLocalName(mail->getMailboxName())) {
        return;
    }
    QString name = mail->getMailboxName();
    // With the root "Local", both "/INBOX/Work" and "INBOX/Work" become "Local/INBOX/Work". Left
    // in place, the leading slash would give a double slash and so an empty level in the path.
    if (name.startsWith(QLatin1Char('/'))) {
        name.remove(0, 1);
    }
    mail->setMailboxName(QStringLiteral("%1/%2").arg(BaseMailboxItem::localMailboxName(), name));
}
