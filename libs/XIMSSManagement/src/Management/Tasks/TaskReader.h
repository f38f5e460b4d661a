#pragma once

#include <QThread>

#include <atomic>

#include "Tasks/Sync/FolderReaderV2.h"
#include "Tasks/Task.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace Tasks {

/// The incremental reader of one task list: parses each fetched object as a VTODO, writes
/// the task with its participants and files into the task tables, stores the list's
/// synchronisation ID in the folder table, and announces what changed.
///
/// Threads: every storing step runs on the account's worker thread (on the GUI thread it
/// refuses, with an assertion). It stores through a connection of its own to the tasks
/// database, opened on the thread that stores, never through the manager's connection.
/// A round's removals, its writes and its synchronisation ID are one transaction; a write
/// that fails rolls the round back, and the ID stays where it was.
/// The tasks stored are announced (add(), addPackage(), update()) on the reader's own thread,
/// handed there through the one hand-over after their commit.
class TaskReader : public FolderReaderV2
{
    Q_OBJECT

public:
    /// @p database names the tasks database; it is cloned, not used, by the reader.
    TaskReader(Kestrune::Environment::XIMSSAgent* agent, QSharedPointer<Kestrune::Mail::Mailbox> mailbox,
        const QString& clientId, const QString& folderClass, const QString& tableName, QSqlDatabase database,
        QObject* parent);
    ~TaskReader() override;

    QString folderClass() const override { return QStringLiteral("IPF.Task"); }

    /// The connection on which the calling thread stores, opened on first use; one per
    /// thread and tasks database, shared by the readers of that database.
    static QSqlDatabase threadConnection(const QSqlDatabase& database);
    /// Closes and forgets the connections threadConnection() opened for @p database. For the
    /// owner of the database, when its readers and their threads are gone.
    static void closeThreadConnections(const QSqlDatabase& database);

Q_SIGNALS:
    void add(const QString& mailbox, const Tasks::Task& task);
    void addPackage(const QString& mailbox, const QList<Tasks::Task>& tasks);
    void update(const QString& mailbox, const Tasks::Task& task);

protected:
    void folderReportAdd(FolderMessagePtr message, qint32 origUid) override;
    void folderReportUpdate(FolderMessagePtr message, qint32 origUid) override;
    void folderReportRemoved(qint32 uid) override;
    qint32 getOrigUidFromUid(qint32 uid) override;
    std::optional<QList<ObjectUid>> storedObjects() override;
    bool parseAndCacheObject(FolderMessagePtr message, qint32 origUid) override;
    bool purgeStaleObjectsFromDisk(const QList<int>& origUids) override;
    bool saveObjectsToDisk() override;
    bool saveSyncIdToDisk(MailboxPtr mailbox) override;
    bool commitRound(const std::function<bool()>& steps) override;
    void emitAddedPackage() override;
    void discardCachedObjects() override { m_tasks.clear(); }

private:
    /// The task of a folder message, stamped with this list; nothing when it cannot be parsed.
    std::optional<Task> parseTask(const FolderMessagePtr& message, qint32 origUid) const;
    /// Stores a reported task in one transaction (replacing the row of @p origUid when
    /// @p replaces), then announces it as added or updated.
    void storeReported(const FolderMessagePtr& message, qint32 origUid, bool replaces);
    bool insertToDatabase(const QSqlDatabase& database, const Task& task);
    bool removeFromDatabaseByUid(const QSqlDatabase& database, int uid);
    bool removeFromDatabaseByOrigUid(const QSqlDatabase& database, int origUid);
    /// Begins a transaction that holds the write lock from its start, waiting (the busy
    /// timeout) while another connection writes.
    static bool beginImmediate(QSqlDatabase& database);
    /// False (with the assertion) on the GUI thread.
    static bool offGuiThread();
    /// Starts a transaction on @p database; false (with the assertion) when it cannot.
    /// A step's transaction; inside a round on this thread, a savepoint of the round's.
    bool begin(QSqlDatabase& database) const;
    /// Commits what begin() began.
    bool end(QSqlDatabase& database) const;
    void rollBack(QSqlDatabase& database) const;
    bool inRound() const { return m_roundThread.load() == QThread::currentThread(); }

    QString m_tableName;
    QSqlDatabase m_database;
    QList<Task> m_tasks;
    /// The thread whose round's transaction is open (commitRound()); null while none is.
    std::atomic<QThread*> m_roundThread { nullptr };
};

} // namespace Tasks
