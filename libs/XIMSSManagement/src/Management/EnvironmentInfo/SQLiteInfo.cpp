/*
 * Asks the SQLite library for its version through the caller's connection and hands it to the base
 * class as a single line. The connection is kept as a plain pointer and used at each collect(), so
 * it must outlive this object or at least its last collection.
 */
#include "EnvironmentInfo/SQLiteInfo.h"

#include "Database/ErrorInfo.h"

#include <QDebug>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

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
        qWarning() << "Execute query '" << statement << "' failed! " << DBErrorInfo(query.lastError()).toQString();
        return QString();
    }
    if (!query.next()) {
        return QString();
    }
    return query.value(0).toString();
}

QStringList SQLiteInfo::collectHelper() const
{
    // A null version is still reported: formatValue() then gives "SQLite version: -".
    return { formatValue(QStringLiteral("SQLite version"), sqliteVersion()) };
}
