#include "Tasks/TaskManager.h"

#include "Agent/ModuleDatabase.h"
#include "Agent/XIMSSAgent.h"
#include "Database/DatabaseUtils.h"
#include "Database/ErrorInfo.h"
#include "Tasks/Database/TaskDbProvider.h"
#include "Tasks/Database/TasksDatabaseUpdate.h"
#include "Tasks/TaskReader.h"

#include <LibAssertion/Assert.h>
#include <QMetaType>
#include <QSqlError>
#include <QSqlQuery>

using Kestrune::Environment::XIMSSAgent;

namespace Tasks {

TaskManager::TaskManager(XIMSSAgent* agent, QObject* parent)
    : FolderManager(agent, parent)
    , m_agent(agent)
{
    qRegisterMetaType<Tasks::Task>("Tasks::Task");
    qRegisterMetaType<QList<Tasks::Task>>("QList<Tasks::Task>");
    qRegisterMetaType<QList<qint32>>("QList<qint32>");
}

TaskManager::~TaskManager()
{
    // The agent deletes its plug-ins after its worker has ended: no reader stores any more.
    if (m_database.isValid()) {
        TaskReader::closeThreadConnections(m_database);
    }
}

void TaskManager::registerPlugin()
{
    static const bool registered = [] {
        XIMSSAgent::registerPluginFactory([](XIMSSAgent* agent) -> IBasePlugin* { return new TaskManager(agent); });
        return true;
    }();
    Q_UNUSED(registered)
}

Kestrune::Environment::DomainType TaskManager::domainType() const
{
    LibAssertion::Assert(false, "false", "Not implemented yet", LIBASSERTION_LOCATION);
    return Kestrune::Environment::DomainType(0);
}

QSqlDatabase TaskManager::database()
{
    ensureDatabaseInitialized();
    return m_database;
}

void TaskManager::ensureDatabaseInitialized()
{
    if (m_database.isValid()) {
        return;
    }
    m_database = OpenModuleDatabase(m_agent, dbName());
    if (!m_database.isValid()) {
        // No database folder or user name yet: the module works without a local cache.
        return;
    }
    if (!m_database.isOpen()) {
        const DBErrorInfo info(m_database.lastError());
        qCritical("%s", qPrintable(info.toQString()));
        Q_EMIT error(createDefaultNotifycationDbError(info));
    }
    AppUtils::Database::executeQueriesFromFile(QStringLiteral(":/Resources/Database/settings.sql"), m_database);
    if (m_database.isOpen()) {
        // The schema is brought up to date before the handle goes to anybody: the task bridge
        // asks for it (database()) before the agent initialises its plug-ins, and its pool
        // thread makes its tables at once. An update that ran after them took the new file
        // for an old one and emptied it, or failed for the other connection's writes half-way
        // and left the queued publishes' table without its later columns.
        UpdateDatabase(m_database);
    }
}

void TaskManager::initialize()
{
    ensureDatabaseInitialized();
    if (!m_database.isOpen()) {
        return;
    }
    TaskDbProvider tasks(m_database);
    TaskFileDbProvider files(m_database);
    ParticipantDbProvider participants(m_database);
    QSqlQuery syncState(m_database);
    if (!tasks.prepare() || !files.prepare() || !participants.prepare()
        || !syncState.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS \"TaskSyncState\" "
                                          "(\"Mailbox\" TEXT PRIMARY KEY NOT NULL, \"SyncId\" TEXT NOT NULL);"))) {
        qCritical("Task tables cannot be created");
        return;
    }
    if (m_agent && m_agent->getConnectionInfo()) {
        m_clientId = m_agent->getConnectionInfo()->clientId();
    }
    setDbEngine(m_database);
    createDb();
    m_tablesReady = true;
    FolderManager::initialize();
}

bool TaskManager::processInMessage(QSharedPointer<InMessageBase> message)
{
    return FolderManager::processInMessage(message);
}

void TaskManager::processConnected()
{
    if (m_tablesReady) {
        FolderManager::processConnected();
    }
}

void TaskManager::processRestored()
{
    processConnected();
}

void TaskManager::processDisconnected()
{
    if (m_tablesReady) {
        FolderManager::processDisconnected();
    }
}

void TaskManager::fetchMailboxInfo(const QString& name)
{
    readMailboxList(name);
}

FolderReaderInterface* TaskManager::createReader(QSharedPointer<Kestrune::Mail::Mailbox> mailbox)
{
    // The synchronisation ID the reader stored last (see TaskReader::saveSyncIdToDisk()).
    QSqlQuery query(m_database);
    query.prepare(QStringLiteral("SELECT \"SyncId\" FROM \"TaskSyncState\" WHERE \"Mailbox\" = ?;"));
    query.addBindValue(mailbox->fullName());
    if (query.exec() && query.next()) {
        mailbox->setSyncId(query.value(0).toString());
    }
    auto* reader = new TaskReader(m_agent, mailbox, m_clientId, folderClass(), dbTableName(), m_database, this);
    connect(reader, &TaskReader::add, this, &TaskManager::added);
    connect(reader, &TaskReader::addPackage, this, &TaskManager::addedPackage);
    connect(reader, &FolderReaderV2::removeByUid, this, &TaskManager::removedByUid);
    connect(reader, &TaskReader::update, this, &TaskManager::update);
    connect(reader, &FolderReaderV2::removeByOrigUid, this, &TaskManager::removedByOrigUid);
    connect(reader, &FolderReaderV2::removeByOrigUidPackage, this, &TaskManager::removedByOrigUidPackage);
    connect(reader, &FolderReaderInterface::finished, this, &TaskManager::syncFinished);
    // A list the server will not open is done for this round: the other lists' synchronisation
    // (and the changes that wait for it) does not wait for it for ever.
    connect(reader, &FolderReaderInterface::openRefused, this, &TaskManager::syncFinished);
    return reader;
}

} // namespace Tasks
