#pragma once

#include "ACL/DomainType.h"
#include "Agent/IBasePlugin.h"
#include "Folders/FolderManager.h"
#include "Tasks/Task.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace Kestrune::Environment {
class XIMSSAgent;
}

namespace Tasks {

/// The account's task module: the folder manager of its task lists (folders of class
/// "IPF.Task", the table "Folder" of the account's "tasks" database) with one TaskReader per
/// list, and the owner of the "tasks" database with its task tables. It re-emits what its
/// readers store; the signals come from the account's worker thread, so GUI receivers
/// connect queued or automatic (the task types are registered as meta-types).
///
/// The agent creates one per account (registerPlugin()) and holds it as a plug-in.
class TaskManager : public FolderManager, public IBasePlugin
{
    Q_OBJECT

public:
    explicit TaskManager(Kestrune::Environment::XIMSSAgent* agent, QObject* parent = nullptr);
    ~TaskManager() override;

    /// Makes every account agent created from now on hold a task manager. Idempotent.
    static void registerPlugin();

    // FolderManager
    QString dbName() const override { return QStringLiteral("tasks"); }
    QString dbTableName() const override { return QStringLiteral("Folder"); }
    QString folderClass() const override { return QStringLiteral("IPF.Task"); }
    QString mailboxClass() const { return folderClass(); }
    /// Access-rights domains are not supported for task lists (an assertion, and 0).
    Kestrune::Environment::DomainType domainType() const override;

    // IBasePlugin
    bool processInMessage(QSharedPointer<InMessageBase> message) override;
    void processConnected() override;
    void processRestored() override;
    void processDisconnected() override;
    AgentModules::Module module() const override { return AgentModules::Module::Tasks; }
    void initialize() override;
    QSqlDatabase moduleDatabase() const override { return m_database; }

    /// The tasks database, opened and brought up to this version's schema first when it is
    /// not yet, so that tables made on it afterwards, on any connection, meet that schema. A
    /// connection of the GUI thread: other threads open their own
    /// (TaskReader::threadConnection()).
    QSqlDatabase database();
    void ensureDatabaseInitialized();
    /// Reads the task list @p name from the server again.
    void fetchMailboxInfo(const QString& name);

Q_SIGNALS:
    void added(const QString& mailbox, const Tasks::Task& task);
    void addedPackage(const QString& mailbox, const QList<Tasks::Task>& tasks);
    void update(const QString& mailbox, const Tasks::Task& task);
    void removedByUid(const QString& mailbox, int uid);
    void removedByOrigUid(const QString& mailbox, int origUid);
    void removedByOrigUidPackage(const QString& mailbox, const QList<int>& origUids);
    void syncFinished(const QString& mailbox);

protected:
    FolderReaderInterface* createReader(QSharedPointer<Kestrune::Mail::Mailbox> mailbox) override;

private:
    Kestrune::Environment::XIMSSAgent* m_agent;
    QString m_clientId;
    QSqlDatabase m_database;
    bool m_tablesReady = false;
};

} // namespace Tasks
