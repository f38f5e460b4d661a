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
