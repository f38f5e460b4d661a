#include "Database/DatabaseUtils.h"

#include "Database/ErrorInfo.h"
#include "Database/SqliteCipherDriver.h"
#include "LibAssertion/ArgumentWarning.h"

#include <QDebug>
#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QUuid>

#include <mutex>

// Resources of a static library must be pulled in by name, outside any namespace.
static void initDatabaseResources()
{
    static std::once_flag once;
    std::call_once(once, [] {
        SqliteCipherDriver::registerDriver();
        Q_INIT_RESOURCE(XIMSSDatabase);
    });
}

namespace AppUtils::Database {

namespace {

const QString ReadOnlyOption = QStringLiteral("QSQLITE_OPEN_READONLY");
/// How much of the file a read-only clone maps (address space, not memory).
const QString ReadOnlyMapping = QStringLiteral("PRAGMA mmap_size = 268435456;");

QSqlDatabase openedWithSettings(QSqlDatabase database)
{
    if (!database.open()) {
        return QSqlDatabase();
    }
    executeQueriesFromFile(settingsScriptPath(), database);
    return database;
}

} // namespace

QString settingsScriptPath()
{
    initDatabaseResources();
    return QStringLiteral(":/Resources/Database/settings.sql");
}

QString ConnectionNameForCurrentThread(const QSqlDatabase& database)
{
    return QStringLiteral("%1 @ Thread 0x%2")
        .arg(database.databaseName(), QString::number(reinterpret_cast<quintptr>(QThread::currentThread()), 16));
}

QSqlDatabase CloneForCurrentThread(const QSqlDatabase& database)
{
    const QString name = ConnectionNameForCurrentThread(database);
    if (QSqlDatabase::contains(name)) {
        QSqlDatabase existing = QSqlDatabase::database(name, false);
        if (!existing.isValid()) {
            // Left behind by a finished thread whose address this one now has.
            existing = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            return CloneForCurrentThread(database);
        }
        if (existing.isOpen()) {
            return existing;
        }
        // A clone closed by its last user loses its per-connection settings
        // (foreign keys among them): set it up again as it reopens.
        QSqlDatabase reopened = openedWithSettings(existing);
        if (!reopened.isValid()) {
            qWarning() << "Database connection" << name << "failed!";
            qWarning() << "Error:" << existing.lastError().text();
        }
        return reopened;
    }
    QSqlDatabase clone = QSqlDatabase::cloneDatabase(database, name);
    QSqlDatabase opened = openedWithSettings(clone);
    if (!opened.isValid()) {
        qWarning() << "Database connection" << name << "failed!";
        qWarning() << "Error:" << clone.lastError().text();
    }
    return opened;
}

namespace {

QSqlDatabase openedClone(QSqlDatabase clone, const QString& connectionName, bool readOnly)
{
    QString options = clone.connectOptions();
    if (readOnly && !options.contains(ReadOnlyOption)) {
        if (!options.trimmed().endsWith(QLatin1Char(';'))) {
            options += QLatin1Char(';');
        }
        options += QLatin1Char(' ') + ReadOnlyOption;
        clone.setConnectOptions(options);
    }
    QSqlDatabase opened = openedWithSettings(clone);
    if (!opened.isValid()) {
        qCritical().noquote() << QStringLiteral("Failed to open QSqlDatabase with name '%1'!").arg(connectionName);
    } else if (readOnly) {
        // A read-only clone is opened for one reader's run, often a scan of a whole table: it
        // reads the file's pages where the system keeps them instead of copying each into a
        // page cache of its own, whose memory every new connection would take from the system
        // (and fault in) again.
        QSqlQuery(opened).exec(ReadOnlyMapping);
    }
    return opened;
}

} // namespace

QSqlDatabase openCloneDatabase(const QSqlDatabase& database, const QString& connectionName, bool readOnly)
{
    return openedClone(QSqlDatabase::cloneDatabase(database, connectionName), connectionName, readOnly);
}

QSqlDatabase openCloneDatabase(const QString& sourceConnection, const QString& connectionName, bool readOnly)
{
    // Qt's clone by name reads the source's settings under the connections' lock.
    return openedClone(QSqlDatabase::cloneDatabase(sourceConnection, connectionName), connectionName, readOnly);
}

QString freshCloneName(const QSqlDatabase& database)
{
    return freshCloneName(database.connectionName());
}

QString freshCloneName(const QString& sourceConnection)
{
    return sourceConnection + QLatin1Char('-') + QUuid::createUuid().toString().mid(1, 6);
}

QSqlDatabase openCloneDatabase(const QSqlDatabase& database, bool readOnly)
{
    return openCloneDatabase(database, freshCloneName(database), readOnly);
}

QSqlDatabaseCloser::QSqlDatabaseCloser(QSqlDatabase& database)
    : _database(database)
{
}

QSqlDatabaseCloser::~QSqlDatabaseCloser()
{
    if (_database.isOpen()) {
        _database.close();
    }
}

void removeDbConnections(const std::function<bool(const QString&)>& accept)
{
    QStringList removed;
    for (const QString& name : QSqlDatabase::connectionNames()) {
        if (!accept(name)) {
            continue;
        }
        {
            // A connection of another thread (a worker's clone in the middle of its query) is
            // not handed out here: removing it would delete its driver under that thread. Its
            // owner closes and removes it when its run ends.
            QSqlDatabase connection = QSqlDatabase::database(name, false);
            if (!connection.isValid()) {
                continue;
            }
            if (connection.isOpen()) {
                connection.close();
            }
        }
        removed << name;
    }
    for (const QString& name : qAsConst(removed)) {
        QSqlDatabase::removeDatabase(name);
    }
}

void removeDbConnections(const QString& connectionName)
{
    const QString clonePrefix = connectionName + QLatin1Char('-');
    removeDbConnections([&](const QString& name) { return name == connectionName || name.startsWith(clonePrefix); });
}

void removeDbConnections(const QSqlDatabase& database)
{
    removeDbConnections(database.connectionName());
}

bool isPeerConnectionName(const QString& connectionName, const QString& userName)
{
    if (userName.isEmpty()) {
        return false;
    }
    const QRegularExpression pattern(QStringLiteral("\\A(?:%1_[\\w,-]+)\\z").arg(QRegularExpression::escape(userName)),
        QRegularExpression::UseUnicodePropertiesOption);
    return pattern.match(connectionName).hasMatch();
}

void removePeerDbConnections(const QString& userName)
{
    removeDbConnections([&](const QString& name) { return isPeerConnectionName(name, userName); });
}

void executeQueriesFromFile(const QString& filePath, const QSqlDatabase& database)
{
    initDatabaseResources();
    if (filePath.isEmpty()) {
        LibAssertion::warnInputArgument(QStringLiteral("filePath"), "' is null or empty!");
        return;
    }
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning() << "Open file '" << filePath << "' failed!";
        return;
    }
    const bool readOnly = database.connectOptions().contains(ReadOnlyOption);
    while (!file.atEnd()) {
        QString statement;
        while (!file.atEnd()) {
            const QString line = QString::fromUtf8(file.readLine().trimmed());
            const QString text = line.split(QStringLiteral("--")).first();
            if (!text.isEmpty() && !text.startsWith(QLatin1String("DROP"))) {
                statement += text;
            }
            if (text.endsWith(QLatin1Char(';')) || text.startsWith(QLatin1String("COMMIT"))) {
                break;
            }
        }
        // A read-only connection cannot change the file's journal: the writer that made the
        // file set it, and asking again only fails ("attempt to write a readonly database").
        if (readOnly && statement.startsWith(QLatin1String("PRAGMA journal_mode"), Qt::CaseInsensitive)) {
            continue;
        }
        QSqlQuery query(database);
        // A lone ";" after comment lines completes an empty statement: nothing runs.
        if (!QString(statement).remove(QLatin1Char(';')).trimmed().isEmpty()) {
            query.exec(statement);
        }
        const QSqlError error = query.lastError();
        if (error.isValid() && error.type() != QSqlError::NoError) {
            qWarning() << "Execute query from file failed! " << DBErrorInfo(error).toQString();
        }
    }
    file.close();
}

} // namespace AppUtils::Database
