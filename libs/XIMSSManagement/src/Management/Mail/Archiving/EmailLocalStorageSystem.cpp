#include "Mail/Archiving/EmailLocalStorageSystem.h"

#include "Database/DatabaseUtils.h"
#include "Database/SqliteCipherDriver.h"
#include "Folders/BaseMailboxItem.h"
#include "Mail/MailDbProvider.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <algorithm>

namespace ELS::Helpers {

QString databasePath()
{
    return QDir::homePath() + QStringLiteral("/.Maerlune/local_mail.db");
}

} // namespace ELS::Helpers

EmailLocalStorageSystem* EmailLocalStorageSystem::instance()
{
    static EmailLocalStorageSystem* archive = new EmailLocalStorageSystem();
    return archive;
}

QSqlDatabase EmailLocalStorageSystem::database()
{
    const QString name = QStringLiteral("local_mail");
    if (QSqlDatabase::contains(name)) {
        return QSqlDatabase::database(name);
    }
    SqliteCipherDriver::registerDriver();
    QDir().mkpath(QFileInfo(ELS::Helpers::databasePath()).absolutePath());
    QSqlDatabase db = QSqlDatabase::addDatabase(QString::fromLatin1(SqliteCipherDriver::DriverName), name);
    db.setDatabaseName(ELS::Helpers::databasePath());
    if (!db.open()) {
        qCritical().noquote() << QStringLiteral("Failed to open QSqlDatabase with name '%1'!").arg(name);
        return db;
    }
    MailDbProvider(db).prepare();
    return db;
}

QSharedPointer<Kestrune::Mail::EMail> EmailLocalStorageSystem::selectLocalEmail(int iid)
{
    QSqlDatabase clone = AppUtils::Database::openCloneDatabase(database(), true);
    const QString cloneName = clone.connectionName();
    QSharedPointer<Kestrune::Mail::EMail> email;
    if (clone.isValid() && clone.isOpen()) {
        MailDbProvider provider(clone);
        email = provider.select(QList<QVariant> { iid });
        if (provider.isError()) {
            qCritical().noquote() << provider.lastError().text();
            email.reset();
        } else if (email) {
            email->setDetails(provider.loadDetails(email));
        }
    }
    clone = QSqlDatabase();
    AppUtils::Database::removeDbConnections(
        [&cloneName](const QString& connection) { return connection == cloneName; });
    return email;
}

int EmailLocalStorageSystem::selectTotalEmails(const QString& folder)
{
    const QSqlDatabase db = database();
    if (!db.isOpen()) {
        return 0;
    }
    const qint64 count = MailDbProvider(db).selectCount(qMakePair(QStringLiteral("Mailbox"), QVariant(folder)));
    return count < 0 ? 0 : int(count);
}

namespace {

using Kestrune::Mail::Mailbox;

bool isLocalName(const QString& name)
{
    return name == BaseMailboxItem::localMailboxName()
        || name.startsWith(BaseMailboxItem::localMailboxName() + QLatin1Char('/'));
}

/// Exact prefix match of a folder and the folders below it (no LIKE wildcards).
const char* const FolderAndBelow = "(\"Mailbox\" = ? OR substr(\"Mailbox\", 1, length(?) + 1) = ? || '/')";

} // namespace

QVector<QSharedPointer<Mailbox>> EmailLocalStorageSystem::selectMailboxes() const
{
    QMutexLocker locker(&m_lock);
    return m_mailboxes;
}

void EmailLocalStorageSystem::setMailboxes(const QVector<QSharedPointer<Mailbox>>& mailboxes)
{
    QMutexLocker locker(&m_lock);
    m_mailboxes = mailboxes;
}

bool EmailLocalStorageSystem::hasLocalMailbox(const QString& fullName) const
{
    QMutexLocker locker(&m_lock);
    for (const auto& mailbox : m_mailboxes) {
        if (mailbox->fullName() == fullName) {
            return true;
        }
    }
    return false;
}

void EmailLocalStorageSystem::createLocalMailbox(const QString& fullName)
{
    if (fullName.isEmpty()) {
        qCritical().noquote() << QStringLiteral("!mailbox.isEmpty()");
        return;
    }
    if (!isLocalName(fullName) || fullName == BaseMailboxItem::localMailboxName()) {
        qWarning().noquote() << QStringLiteral("Incorrect Mailbox name!");
        return;
    }
    const int slash = fullName.lastIndexOf(QLatin1Char('/'));
    const QString parent = fullName.left(slash);
    if (parent != BaseMailboxItem::localMailboxName() && !hasLocalMailbox(parent)) {
        createLocalMailbox(parent);
    }
    if (hasLocalMailbox(fullName)) {
        return;
    }
    createLocalMailbox(QSharedPointer<Mailbox>::create(fullName));
}

void EmailLocalStorageSystem::createLocalMailbox(QSharedPointer<Mailbox> mailbox)
{
    if (!mailbox) {
        qCritical().noquote() << QStringLiteral("mailbox must be valid!");
        return;
    }
    mailbox->setObjectState(Kestrune::Environment::ObjectState::osIgnoreSync);
    {
        QMutexLocker locker(&m_lock);
        if (hasLocalMailbox(mailbox->fullName())) {
            return;
        }
        mailbox->setState(Mailbox::Loaded);
        m_mailboxes.append(mailbox);
    }
    Q_EMIT mailboxAdded(mailbox);
}

void EmailLocalStorageSystem::addEmails(const QVector<QSharedPointer<Kestrune::Mail::EMail>>& emails)
{
    if (emails.isEmpty()) {
        return;
    }
    for (const auto& email : emails) {
        if (!isLocalName(email->getMailboxName())) {
            QString name = email->getMailboxName();
            if (name.startsWith(QLatin1Char('/'))) {
                name.remove(0, 1);
            }
            email->setMailboxName(BaseMailboxItem::localMailboxName() + QLatin1Char('/') + name);
        }
        if (email->getIID() <= 0) {
            email->setIID(0);
        }
    }
    // A connection of the calling thread's own, removed again at the end.
    const QString name = QStringLiteral("local_mail-") + QUuid::createUuid().toString().mid(1, 8);
    bool stored = false;
    {
        SqliteCipherDriver::registerDriver();
        QDir().mkpath(QFileInfo(ELS::Helpers::databasePath()).absolutePath());
        QSqlDatabase db = QSqlDatabase::addDatabase(QString::fromLatin1(SqliteCipherDriver::DriverName), name);
        db.setDatabaseName(ELS::Helpers::databasePath());
        MailDbProvider provider(db);
        if (db.open() && provider.prepare() && db.transaction()) {
            stored = provider.insert(emails);
            for (const auto& email : emails) {
                stored = stored && (email->getDetails().isEmpty() || provider.updateDetails(email));
            }
            stored = stored && db.commit();
            if (!stored) {
                db.rollback();
            }
        }
        if (!stored) {
            qCritical().noquote() << QStringLiteral("Storing messages in the local archive failed:")
                                  << provider.lastError().text();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    if (stored) {
        Q_EMIT emailsAdded(emails);
    }
}

bool EmailLocalStorageSystem::renameLocalMailbox(QSharedPointer<Mailbox> mailbox, const QString& newFullName)
{
    if (!mailbox || !isLocalName(mailbox->fullName()) || !isLocalName(newFullName)
        || newFullName == BaseMailboxItem::localMailboxName()) {
        qWarning().noquote() << QStringLiteral("Incorrect Mailbox name!");
        return false;
    }
    const QString oldName = mailbox->fullName();
    if (oldName == newFullName || newFullName.startsWith(oldName + QLatin1Char('/'))) {
        return false;
    }
    QSqlDatabase db = database();
    if (!db.isOpen() || !db.transaction()) {
        return false;
    }
    QSqlQuery query(db);
    query.prepare(QStringLiteral("UPDATE Mails SET \"Mailbox\" = ? || substr(\"Mailbox\", length(?) + 1) WHERE %1;")
                      .arg(QLatin1String(FolderAndBelow)));
    for (const QVariant& value :
        { QVariant(newFullName), QVariant(oldName), QVariant(oldName), QVariant(oldName), QVariant(oldName) }) {
        query.addBindValue(value);
    }
    if (!query.exec() || !db.commit()) {
        qCritical().noquote() << query.lastError().text();
        db.rollback();
        return false;
    }
    QMutexLocker locker(&m_lock);
    for (const auto& folder : m_mailboxes) {
        const QString name = folder->fullName();
        if (folder != mailbox && name.startsWith(oldName + QLatin1Char('/'))) {
            folder->setFullName(newFullName + name.mid(oldName.size()));
        }
    }
    mailbox->setFullName(newFullName);
    Q_EMIT mailboxRenamed(mailbox, oldName);
    return true;
}

bool EmailLocalStorageSystem::removeLocalMailbox(BaseMailboxItem* item)
{
    if (!item) {
        qCritical().noquote() << QStringLiteral("item");
        return false;
    }
    const QString name = item->fullName();
    if (!isLocalName(name) || name == BaseMailboxItem::localMailboxName()) {
        return false;
    }
    QSqlDatabase db = database();
    QSqlQuery query(db);
    query.prepare(QStringLiteral("DELETE FROM Mails WHERE %1;").arg(QLatin1String(FolderAndBelow)));
    for (int i = 0; i < 3; ++i) {
        query.addBindValue(name);
    }
    if (!db.isOpen() || !query.exec()) {
        qCritical().noquote() << query.lastError().text();
        return false;
    }
    QMutexLocker locker(&m_lock);
    m_mailboxes.erase(std::remove_if(m_mailboxes.begin(), m_mailboxes.end(),
                          [&name](const QSharedPointer<Mailbox>& folder) {
                              return folder->fullName() == name
                                  || folder->fullName().startsWith(name + QLatin1Char('/'));
                          }),
        m_mailboxes.end());
    Q_EMIT mailboxRemoved(name);
    return true;
}

QVector<QSharedPointer<Kestrune::Mail::EMail>> EmailLocalStorageSystem::selectEmails(const QString& fullName)
{
    const QSqlDatabase db = database();
    QVector<QSharedPointer<Kestrune::Mail::EMail>> emails;
    if (!db.isOpen()) {
        return emails;
    }
    MailDbProvider provider(db);
    for (const auto& email : provider.select(qMakePair(QStringLiteral("Mailbox"), QVariant(fullName)))) {
        email->setDetails(provider.loadDetails(email));
        emails.append(email);
    }
    return emails;
}

bool EmailLocalStorageSystem::storeEmails(
    const QVector<QSharedPointer<Kestrune::Mail::EMail>>& emails, const QString& fullName)
{
    QSqlDatabase db = database();
    if (!db.isOpen() || !isLocalName(fullName) || !db.transaction()) {
        return false;
    }
    MailDbProvider provider(db);
    bool ok = true;
    for (const auto& source : emails) {
        auto copy = QSharedPointer<Kestrune::Mail::EMail>::create(*source);
        copy->setIID(0);
        copy->setMailboxName(fullName);
        copy->setObjectState(Kestrune::Environment::ObjectState::osIgnoreSync);
        if (!provider.insert(copy) || copy->getIID() <= 0
            || (!copy->getDetails().isEmpty() && !provider.updateDetails(copy))) {
            ok = false;
            break;
        }
        // Read back: the copy counts as written only when its row holds what was sent.
        const auto stored = provider.select(QList<QVariant> { copy->getIID() });
        if (!stored || stored->getMessageId() != source->getMessageId()
            || provider.loadDetails(stored) != source->getDetails()) {
            ok = false;
            break;
        }
    }
    if (!ok || !db.commit()) {
        qCritical().noquote() << QStringLiteral("Storing messages in the local archive failed:")
                              << provider.lastError().text();
        db.rollback();
        return false;
    }
    return true;
}

bool EmailLocalStorageSystem::isLocalEmail(QSharedPointer<Kestrune::Mail::EMail> email)
{
    return email && email->getObjectState() == Kestrune::Environment::osIgnoreSync;
}

namespace {

bool writeRow(QSqlDatabase db, const QSharedPointer<Kestrune::Mail::EMail>& email)
{
    MailDbProvider provider(db);
    if (!provider.update(email)) {
        qCritical().noquote() << provider.lastError().text();
        return false;
    }
    return true;
}

} // namespace

bool EmailLocalStorageSystem::removeLocalEmail(QSharedPointer<Kestrune::Mail::EMail> email)
{
    if (!email) {
        return false;
    }
    MailDbProvider provider(database());
    if (!provider.remove(email)) {
        qCritical().noquote() << provider.lastError().text();
        return false;
    }
    return true;
}

bool EmailLocalStorageSystem::addFlags(QSharedPointer<Kestrune::Mail::EMail> email, Kestrune::Mail::EMailFlags flags)
{
    if (!email) {
        return false;
    }
    email->addFlags(flags);
    return writeRow(database(), email);
}

bool EmailLocalStorageSystem::removeFlags(QSharedPointer<Kestrune::Mail::EMail> email, Kestrune::Mail::EMailFlags flags)
{
    if (!email) {
        return false;
    }
    email->removeFlags(flags);
    return writeRow(database(), email);
}

bool EmailLocalStorageSystem::addCustomFlags(
    QSharedPointer<Kestrune::Mail::EMail> email, const QVector<Kestrune::Mail::MessageTag>& tags)
{
    if (!email) {
        return false;
    }
    email->addCustomFlags(tags);
    return writeRow(database(), email);
}

bool EmailLocalStorageSystem::removeCustomFlags(
    QSharedPointer<Kestrune::Mail::EMail> email, const QVector<Kestrune::Mail::MessageTag>& tags)
{
    if (!email) {
        return false;
    }
    email->removeCustomFlags(tags);
    return writeRow(database(), email);
}

bool EmailLocalStorageSystem::moveEmails(
    const QVector<QSharedPointer<Kestrune::Mail::EMail>>& emails, const QString& fullName)
{
    bool ok = true;
    for (const auto& email : emails) {
        if (email) {
            const QString old = email->getMailboxName();
            email->setMailboxName(fullName);
            if (!writeRow(database(), email)) {
                email->setMailboxName(old);
                ok = false;
            }
        }
    }
    return ok;
}

bool EmailLocalStorageSystem::copyEmails(
    const QVector<QSharedPointer<Kestrune::Mail::EMail>>& emails, const QString& fullName)
{
    MailDbProvider provider(database());
    bool ok = true;
    for (const auto& email : emails) {
        if (email) {
            auto copy = QSharedPointer<Kestrune::Mail::EMail>::create(*email);
            copy->setIID(-1);
            copy->setMailboxName(fullName);
            if (!provider.insert(copy)) {
                qCritical().noquote() << provider.lastError().text();
                ok = false;
            }
        }
    }
    return ok;
}
