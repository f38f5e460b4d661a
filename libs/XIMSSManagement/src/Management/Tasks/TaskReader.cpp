#include "Tasks/TaskReader.h"

#include "Folders/MailboxDbProvider.h"
#include "Tasks/Database/TaskDbProvider.h"
#include "Tasks/Parsing/TaskXmlReader.h"
#include "Transactions/OwnThread.h"

#include <LibAssertion/Assert.h>
#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

namespace Tasks {

TaskReader::TaskReader(Kestrune::Environment::XIMSSAgent* agent, QSharedPointer<Kestrune::Mail::Mailbox> mailbox,
    const QString& clientId, const QString& folderClass, const QString& tableName, QSqlDatabase database,
    QObject* parent)
    : FolderReaderV2(agent, std::move(mailbox), clientId, folderClass, parent)
    , m_tableName(tableName)
    , m_database(std::move(database))
{
    setViewFields({ QStringLiteral("UID"), QStringLiteral("ORIGUID") });
}

TaskReader::~TaskReader()
{
    closeGate();
}

QSqlDatabase TaskReader::threadConnection(const QSqlDatabase& database)
{
    const QString name
        = QStringLiteral("%1-store-%2").arg(database.connectionName()).arg(quintptr(QThread::currentThread()), 0, 16);
    if (QSqlDatabase::contains(name)) {
        QSqlDatabase existing = QSqlDatabase::database(name, false);
        if (existing.databaseName() == database.databaseName()) {
            if (!existing.isOpen()) {
                existing.open();
            }
            return existing;
        }
        // A connection left by an earlier database under the same name (a thread address
        // used again): it is replaced.
        existing.close();
        existing = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
    }
    QSqlDatabase connection = QSqlDatabase::cloneDatabase(database, name);
    // The manager writes the folder table on its own connection meanwhile.
    connection.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    if (!connection.open()) {
        qWarning("Tasks database cannot be opened for storing: %s", qPrintable(connection.lastError().text()));
    }
    return connection;
}

void TaskReader::closeThreadConnections(const QSqlDatabase& database)
{
    const QString prefix = database.connectionName() + QStringLiteral("-store-");
    for (const QString& name : QSqlDatabase::connectionNames()) {
        if (name.startsWith(prefix)) {
            QSqlDatabase::removeDatabase(name);
        }
    }
}

bool TaskReader::beginImmediate(QSqlDatabase& database)
{
    return QSqlQuery(database).exec(QStringLiteral("BEGIN IMMEDIATE;"));
}

bool TaskReader::offGuiThread()
{
    const bool off = QThread::currentThread() != QCoreApplication::instance()->thread();
    LibAssertion::Assert(off, "QThread::currentThread() != QCoreApplication::instance()->thread()",
        "Execution in main thread!", LIBASSERTION_LOCATION);
    return off;
}

bool TaskReader::begin(QSqlDatabase& database) const
{
    // Inside a round's transaction (commitRound()) a step joins it: its own begin and commit
    // are then a savepoint and its release.
    if (inRound()) {
        return QSqlQuery(database).exec(QStringLiteral("SAVEPOINT TaskRoundStep;"));
    }
    // Begun immediate: a step reads before it writes (the table layer looks at the schema of
    // a table it writes first), and a deferred transaction's step up from reader to writer
    // fails at once ("database is locked") while another connection writes, where the busy
    // wait cannot help; begun immediate, it waits for that writer and goes on.
    const bool started = beginImmediate(database);
    LibAssertion::Assert(
        started, "_database.transaction()", "Failed to start database transaction!", LIBASSERTION_LOCATION);
    return started;
}

bool TaskReader::end(QSqlDatabase& database) const
{
    if (inRound()) {
        return QSqlQuery(database).exec(QStringLiteral("RELEASE TaskRoundStep;"));
    }
    return database.commit();
}

void TaskReader::rollBack(QSqlDatabase& database) const
{
    const QString error = database.lastError().text();
    if (inRound()) {
        QSqlQuery(database).exec(QStringLiteral("ROLLBACK TO TaskRoundStep;"));
        QSqlQuery(database).exec(QStringLiteral("RELEASE TaskRoundStep;"));
    } else {
        database.rollback();
    }
    qWarning("Database transaction failed!");
    qWarning("%s", qPrintable(error));
}

std::optional<Task> TaskReader::parseTask(const FolderMessagePtr& message, qint32 origUid) const
{
    if (!message) {
        return std::nullopt;
    }
    const XMLNode node = message->rawXml();
    int size = 0;
    char* text = node.createXMLString(1, &size);
    const QString xml = text ? QString::fromUtf8(text, size) : QString();
    XMLNode::freeXMLString(text);
    std::optional<Task> task = FromFolderMessageXml(xml);
    if (!task) {
        qWarning("Task parsing failed!");
        return std::nullopt;
    }
    task->mailbox = folder()->fullName();
    task->origUid = quint32(origUid);
    // The creation time is a required column: a task that lacks one is stored with the
    // time it was last stamped, or now, rather than lost.
    if (!task->createdAt.isValid()) {
        task->createdAt = task->dtStamp.isValid() ? task->dtStamp : QDateTime::currentDateTimeUtc();
    }
    return task;
}

bool TaskReader::insertToDatabase(const QSqlDatabase& database, const Task& task)
{
    TaskDbProvider tasks(database);
    TaskFileDbProvider files(database);
    ParticipantDbProvider participants(database);
    const QString mailbox = task.mailbox;
    const int uid = int(task.uid);
    bool ok = tasks.replace(QSharedPointer<Task>::create(task));
    ok = files.removeByUid(mailbox, uid) && ok;
    TaskFileDbProvider::Vector fileRows;
    for (const File& file : task.files) {
        fileRows << QSharedPointer<File>::create(file);
    }
    ok = files.insert(mailbox, uid, fileRows) && ok;
    ok = participants.removeByUid(mailbox, uid) && ok;
    ParticipantDbProvider::Vector attendees;
    for (const Kestrune::Calendars::Attendee& attendee : task.participants) {
        attendees << QSharedPointer<Kestrune::Calendars::Attendee>::create(attendee);
    }
    ok = participants.insert(mailbox, uid, attendees) && ok;
    return ok;
}

bool TaskReader::removeFromDatabaseByUid(const QSqlDatabase& database, int uid)
{
    const QString mailbox = folder()->fullName();
    bool ok = TaskDbProvider(database).removeByUid(mailbox, uid);
    ok = TaskFileDbProvider(database).removeByUid(mailbox, uid) && ok;
    ok = ParticipantDbProvider(database).removeByUid(mailbox, uid) && ok;
    return ok;
}

bool TaskReader::removeFromDatabaseByOrigUid(const QSqlDatabase& database, int origUid)
{
    const QString mailbox = folder()->fullName();
    // Files and participants are found through their task rows, so those go last.
    bool ok = TaskFileDbProvider(database).removeByOrigUid(mailbox, origUid);
    ok = ParticipantDbProvider(database).removeByOrigUid(mailbox, origUid) && ok;
    ok = TaskDbProvider(database).removeByOrigUid(mailbox, origUid) && ok;
    return ok;
}

qint32 TaskReader::getOrigUidFromUid(qint32 uid)
{
    const auto task = TaskDbProvider(threadConnection(m_database)).selectByMailboxAndUid(folder()->fullName(), uid);
    return task ? qint32(task->origUid) : -1;
}

std::optional<QList<FolderReaderV2::ObjectUid>> TaskReader::storedObjects()
{
    if (!offGuiThread()) {
        return std::nullopt;
    }
    QSqlQuery query(threadConnection(m_database));
    if (!query.prepare(QStringLiteral("SELECT \"ORIGUID\", \"UID\" FROM \"Task\" WHERE \"Mailbox\" = ?;"))) {
        return std::nullopt;
    }
    query.addBindValue(folder()->fullName());
    if (!query.exec()) {
        return std::nullopt;
    }
    QList<ObjectUid> objects;
    while (query.next()) {
        objects.append({ query.value(0).toInt(), query.value(1).toInt() });
    }
    return objects;
}

bool TaskReader::parseAndCacheObject(FolderMessagePtr message, qint32 origUid)
{
    std::optional<Task> task = parseTask(message, origUid);
    if (!task) {
        qWarning("Task parsing failed!");
        return false;
    }
    m_tasks.append(*task);
    return true;
}

bool TaskReader::purgeStaleObjectsFromDisk(const QList<int>& origUids)
{
    if (!offGuiThread()) {
        return false;
    }
    QSqlDatabase database = threadConnection(m_database);
    if (!begin(database)) {
        return false;
    }
    bool ok = true;
    for (const int origUid : origUids) {
        ok = removeFromDatabaseByOrigUid(database, origUid) && ok;
    }
    if (!ok) {
        rollBack(database);
        return false;
    }
    return end(database);
}

bool TaskReader::saveObjectsToDisk()
{
    if (!offGuiThread()) {
        return false;
    }
    QSqlDatabase database = threadConnection(m_database);
    if (!begin(database)) {
        return false;
    }
    // Every task of the round must be stored before the synchronisation ID may move on.
    bool ok = true;
    for (const Task& task : qAsConst(m_tasks)) {
        ok = insertToDatabase(database, task) && ok;
    }
    if (!ok) {
        rollBack(database);
        return false;
    }
    return end(database);
}

bool TaskReader::saveSyncIdToDisk(MailboxPtr mailbox)
{
    if (!offGuiThread()) {
        return false;
    }
    // The ID goes into the list's row and, in the same transaction, into the reader's own
    // table: the folder manager writes the list's row from its thread too, and the manager
    // takes the ID from the reader's table when it makes the reader (TaskManager::createReader).
    QSqlDatabase database = threadConnection(m_database);
    if (!begin(database)) {
        return false;
    }
    MailboxDbProvider folders(m_tableName, database);
    bool ok = folders.update(mailbox);
    QSqlQuery query(database);
    ok = query.prepare(
             QStringLiteral("INSERT OR REPLACE INTO \"TaskSyncState\" (\"Mailbox\", \"SyncId\") VALUES (?, ?);"))
        && ok;
    query.addBindValue(mailbox->fullName());
    query.addBindValue(mailbox->syncId());
    ok = query.exec() && ok;
    if (!ok) {
        rollBack(database);
        return false;
    }
    return end(database);
}

bool TaskReader::commitRound(const std::function<bool()>& steps)
{
    if (!offGuiThread()) {
        return false;
    }
    QSqlDatabase database = threadConnection(m_database);
    // A round reads the stored rows before it writes. Begun deferred, its step up from reader
    // to writer fails at once ("database is locked") while another connection is writing, as
    // the busy wait cannot help there; begun immediate, it waits for the writer like any step.
    if (!beginImmediate(database)) {
        qWarning() << "Failed to start the round's transaction:" << database.lastError().text();
        return false;
    }
    m_roundThread = QThread::currentThread();
    const bool done = steps();
    m_roundThread = nullptr;
    if (!done) {
        rollBack(database);
        return false;
    }
    if (!database.commit()) {
        rollBack(database);
        return false;
    }
    return true;
}

void TaskReader::emitAddedPackage()
{
    if (m_tasks.isEmpty()) {
        return;
    }
    const QList<Task> tasks = m_tasks;
    m_tasks.clear();
    // The tasks, read on the worker, are the reader's to announce only after the hop to its
    // own thread.
    onOwnThread(this, [this, mailbox = folder()->fullName(), tasks]() { Q_EMIT addPackage(mailbox, tasks); });
}

void TaskReader::folderReportAdd(FolderMessagePtr message, qint32 origUid)
{
    storeReported(message, origUid, false);
}

void TaskReader::folderReportUpdate(FolderMessagePtr message, qint32 origUid)
{
    storeReported(message, origUid, true);
}

void TaskReader::storeReported(const FolderMessagePtr& message, qint32 origUid, bool replaces)
{
    if (!offGuiThread()) {
        return;
    }
    const std::optional<Task> task = parseTask(message, origUid);
    if (!task) {
        return;
    }
    QSqlDatabase database = threadConnection(m_database);
    if (!begin(database)) {
        return;
    }
    if ((replaces && !removeFromDatabaseByOrigUid(database, origUid)) || !insertToDatabase(database, *task)) {
        rollBack(database);
        return;
    }
    if (!database.commit()) {
        return;
    }
    // Announced on the reader's own thread, like a package (emitAddedPackage()).
    onOwnThread(this, [this, mailbox = folder()->fullName(), stored = *task, replaces]() {
        if (replaces) {
            Q_EMIT update(mailbox, stored);
        } else {
            Q_EMIT add(mailbox, stored);
        }
    });
}

void TaskReader::folderReportRemoved(qint32 uid)
{
    if (!offGuiThread()) {
        return;
    }
    QSqlDatabase database = threadConnection(m_database);
    if (!begin(database)) {
        return;
    }
    if (!removeFromDatabaseByUid(database, uid)) {
        rollBack(database);
        return;
    }
    if (database.commit()) {
        Q_EMIT removeByUid(folder()->fullName(), uid);
    }
}

} // namespace Tasks
