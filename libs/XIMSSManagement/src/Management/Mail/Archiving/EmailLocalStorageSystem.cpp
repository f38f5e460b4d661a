#include "Mail/Archiving/EmailLocalStorageSystem.h"

#include "Mail/MailDbProvider.h"
#include "SqliteCipherDriver.h"
#include "Utils/DatabaseUtils.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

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
