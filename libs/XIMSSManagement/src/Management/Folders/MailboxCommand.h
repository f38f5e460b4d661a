#pragma once

#include "Agent/AbstractCommand.h"
#include "Types/Mail/Mailbox.h"

#include <QSharedPointer>
#include <QString>

/// The base of the offline-capable folder commands: a command on one folder record of a
/// module's folder table, journalled in that table's "_OfflineChanges" journal.
///
/// The folder manager builds the commands (FolderManager::createFolderCommand), which sets
/// the table, the folder class and the folder before exec().
class MailboxCommand : public AbstractCommand
{
    Q_OBJECT

public:
    MailboxCommand(Kestrune::Environment::XIMSSAgent* agent, const QSqlDatabase& db, QObject* parent = nullptr);

    /// Requires a table and a non-null folder class, then runs the base exec().
    void exec() override;

    void setTable(const QString& table) { _table = table; }
    QString table() const { return _table; }
    void setMailboxClass(const QString& mailboxClass) { _mailboxClass = mailboxClass; }
    QString mailboxClass() const { return _mailboxClass; }
    /// Sets the folder and gives the command a journal on the table (set the table first).
    void setObject(QSharedPointer<Kestrune::Mail::Mailbox> folder);
    QSharedPointer<Kestrune::Mail::Mailbox> object() const { return _folder; }

    /// Writes the folder's row by its key; a folder not stored yet (IID 0) changes nothing.
    bool updateFolder();
    /// Inserts the folder's row and gives the folder the row's key. A row of the same name
    /// that exists already (the server's list reported the folder first) is reused, so
    /// that the table keeps one row per folder.
    bool insertFolder();

    QString command() const override = 0;

Q_SIGNALS:
    void folderAdded(QSharedPointer<Kestrune::Mail::Mailbox> folder);
    void folderUpdated(const QString& name);

protected:
    qint64 iid() const override;
    QString params() const override { return QString(); }
    /// A folder still waiting for its creation (osNew) keeps that state when changed.
    bool updateRecord(const Kestrune::Environment::ObjectState& state) override;
    NotificationError createDefaultNotificationError(
        const std::variant<TransactionErrorInfo, DBErrorInfo>& details) const override;
    /// Logs, reports and returns false.
    bool failDb(const QSqlError& error);

    QString _table;
    QString _mailboxClass;
    QSharedPointer<Kestrune::Mail::Mailbox> _folder;
};
