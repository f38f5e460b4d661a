#include "EnvironmentInfo/SQLiteInfo.h"

#include <QDebug>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

const char* errorTypeName(QSqlError::ErrorType type)
{
    switch (type) {
    case QSqlError::NoError:
        return "QSqlError::NoError";
    case QSqlError::ConnectionError:
        return "QSqlError::ConnectionError";
    case QSqlError::StatementError:
        return "QSqlError::StatementError";
    case QSqlError::TransactionError:
        return "QSqlError::TransactionError";
    default:
        return "QSqlError::UnknownError";
    }
}

// The one-line form of a database error, as the database layer writes it.
QString errorText(const QSqlError& error)
{
    const QString empty = QStringLiteral("empty");
    const auto orEmpty = [&empty](const QString& value) { return value.isEmpty() ? empty : value; };
    return QStringLiteral(
        "Error type: '%1'; Database text: '%2'; Driver text: '%3'; Native error code: '%4'; Text: '%5'")
        .arg(QString::fromLatin1(errorTypeName(error.type())), orEmpty(error.databaseText()),
            orEmpty(error.driverText()), orEmpty(error.nativeErrorCode()), orEmpty(error.text()));
}

} // namespace

SQLiteInfo::SQLiteInfo(const QString& name)
    : CollectInfoBase(name)
{
}

SQLiteInfo::SQLiteInfo(const QString& name, QSqlDatabase* database)
    : CollectInfoBase(name)
    , m_database(database)
{
}

SQLiteInfo::SQLiteInfo(QSqlDatabase* database)
    : CollectInfoBase(QString())
    , m_database(database)
{
}

QString SQLiteInfo::sqliteVersion() const
{
    if (!m_database) {
        qCritical() << "QSqlDatabase"
                    << " needed to collect information about SQLite version!";
        return QString();
    }
    const QString statement = QStringLiteral("SELECT sqlite_version();");
    QSqlQuery query(*m_database);
    if (!query.exec(statement)) {
        qWarning() << "Execute query '" << statement << "' failed! " << errorText(query.lastError());
        return QString();
    }
    if (!query.next()) {
        return QString();
    }
    return query.value(0).toString();
}

QStringList SQLiteInfo::collectHelper() const
{
    return { formatValue(QStringLiteral("SQLite version"), sqliteVersion()) };
}
