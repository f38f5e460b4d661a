#pragma once

// The storage commands that write an entry's attributes and store uploaded data: the
// access-control list (StorageCommandAcl), the access password of the entry's protected link
// (StorageCommandShare; the empty password takes the link away) and the store of a finished
// HTTP upload as the entry's file (FileStoreCommand). Like every storage command they are
// journalled before they are sent (StorageCommand) and made by
// StorageManager::createStorageCommand only. An access list or a link holds wherever the entry
// is: one refused because another device moved the entry is sent for its new place, one of an
// entry removed there is dropped and the user told (StorageCommand::followsMovedFile()).
//
// Below them, the promise wrapper the attachment strip runs commands with. It rejects with
// Exceptions::StorageOperationException, a class apart from the transactions'
// XimssOperationException (Transactions/XimssOperationException.h); the two must not share
// a name, or one library's objects are handled with the other's virtual functions.

#include "ACL/ACLData.h"
#include "Storage/StorageCommand.h"
#include "Transactions/TransactionErrorInfo.h"

#include <LibCore/Promise.h>
#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QSharedPointer>
#include <exception>

/// Writes the complete access-control list acl() to the entry ("ACL" attribute); on success
/// the entry takes the list.
class StorageCommandAcl : public StorageCommand
{
    Q_OBJECT

public:
    using StorageCommand::StorageCommand;
    void setAcl(const Kestrune::Environment::ACLData& acl) { m_acl = acl; }
    Kestrune::Environment::ACLData acl() const { return m_acl; }
    void onServerCommandFinished(Transaction* transaction) override;

    /// The "ACL" element of @p acl: one "subKey" per grantee in ascending order, with "key"
    /// the grantee and the rights letters as text.
    static XMLNode aclElement(const Kestrune::Environment::ACLData& acl);

protected:
    void serverCommand() override;
    QString command() const override { return QStringLiteral("acl"); }
    bool changesServerEntry() const override { return true; }
    bool followsMovedFile() const override { return true; }
    void sendAt(const QString& path) override;
    QString notMade() const override;
    QString params() const override { return m_acl.toXml(false); }

private:
    Kestrune::Environment::ACLData m_acl;
};

/// Sets the access password of the entry's protected link to generatedPassword(); the empty
/// password takes the link away. On success the entry takes the password the server accepted.
/// The password is the journal row's parameter (the database is the account's own) and never
/// reaches a log.
class StorageCommandShare : public StorageCommand
{
    Q_OBJECT

public:
    using StorageCommand::StorageCommand;
    void setGeneratedPassword(const QString& password) { m_password = password; }
    QString generatedPassword() const { return m_password; }
    void onServerCommandFinished(Transaction* transaction) override;

protected:
    void serverCommand() override;
    QString command() const override { return QStringLiteral("share"); }
    bool changesServerEntry() const override { return true; }
    bool followsMovedFile() const override { return true; }
    void sendAt(const QString& path) override;
    QString notMade() const override;
    QString params() const override { return m_password; }

private:
    QString m_password;
};

/// Stores the data of a finished upload of this session (uploadId()) as the entry's file
/// ("fileStore"). An upload lives as long as its session: a store left in the journal by an
/// earlier session is cleared at the replay, never sent.
class FileStoreCommand : public StorageCommand
{
    Q_OBJECT

public:
    using StorageCommand::StorageCommand;
    void setUploadId(const QString& uploadId) { m_uploadId = uploadId; }
    QString uploadId() const { return m_uploadId; }

protected:
    void serverCommand() override;
    QString command() const override { return QStringLiteral("store"); }
    QString params() const override { return m_uploadId; }

private:
    QString m_uploadId;
};

class FileUploadManager;

/// Uploads the local file filePath() as the entry's file (a file of the local tree, new or
/// marked changed, whose parent is the target folder). The journal row keeps the local path;
/// the entry's own name is the name it is stored under, also when the upload is replayed
/// after a restart. The running upload (uploader(), owned by the storage manager) decides:
///  - stored: succeeded() (the row goes, the entry is in step);
///  - stopped by the user, or its local file gone: abandoned(), then failed(); the row goes
///    and the manager takes the entry back to what the server holds;
///  - a lasting refusal of its "fileStore": the error state, like any refused command;
///  - a network failure: the row stays and the command waits, for the user's Repeat on the
///    transfer strip or the replay at the next connection (restart()).
class StorageCommandUpload : public StorageCommand
{
    Q_OBJECT

public:
    using StorageCommand::StorageCommand;
    void setFilePath(const QString& path) { m_filePath = path; }
    QString filePath() const { return m_filePath; }
    /// The name asked for; the entry's own name is what the file is stored under.
    void setRemoteName(const QString& name) { m_remoteName = name; }
    QString remoteName() const { return m_remoteName; }
    /// The parent of the uploader the command makes (the storage manager).
    void setUploaderOwner(QObject* owner) { m_owner = owner; }
    /// Null until the command runs while connected.
    FileUploadManager* uploader() const;
    /// The upload failed on the way and waits to be started again.
    bool isWaiting() const { return m_waiting; }
    /// Starts the waiting upload again (a new connection's replay); false when it is not
    /// waiting or cannot start. Asked while a run is still on its way (a new connection came
    /// before the request to the server that went had failed), it starts once more as soon
    /// as that run fails.
    bool restart();
    /// Lets the upload go without touching the journal or the entry (a newer upload of the
    /// same entry takes its place).
    void supersede();

Q_SIGNALS:
    void complete(const QString& uploadId, const QString& localPath, const QString& remotePath, const QString& url);
    void updateProgress(qint64 sent, qint64 total);
    void started(const QString& filePath);
    /// The upload ends without a stored file and without a journal row.
    void abandoned();

protected:
    void serverCommand() override;
    QString command() const override { return QStringLiteral("upload"); }
    QString params() const override { return m_filePath; }

private:
    void abandon(const QString& reason);
    void onStoreRefused(const TransactionErrorInfo& info);

    QString m_filePath;
    QString m_remoteName;
    QPointer<QObject> m_owner;
    QPointer<FileUploadManager> m_uploader;
    bool m_waiting = false;
    bool m_ended = false;
    /// restart() came while a run was on its way.
    bool m_restartWanted = false;
};

namespace Exceptions {
/// A server command that failed, with the server's record of it.
class StorageOperationException : public std::exception
{
public:
    explicit StorageOperationException(const TransactionErrorInfo& info)
        : m_info(info)
    {
    }
    const TransactionErrorInfo& errorInfo() const { return m_info; }
    const char* what() const noexcept override { return "XIMSS operation failed"; }

private:
    TransactionErrorInfo m_info;
};
} // namespace Exceptions

/// Starts @p command; the promise is fulfilled when it succeeds and rejected with an
/// Exceptions::StorageOperationException when it fails or goes without either.
///
/// A command reports its server's answer on the account's worker thread, while the promise
/// belongs to the thread that made it: the outcome is handed over through a relay living on
/// that thread, so the promise is never touched from two threads at once.
template <typename Command>
LibCore::Promise RunCommandWithPromise(Command* command)
{
    return LibCore::Promise(
        [command](const LibCore::Promise::Resolve& resolve, const LibCore::Promise::Reject& reject) {
            QPointer<Command> guarded(command);
            auto* relay = new QObject;
            QObject::connect(command, &Command::succeeded, relay, [resolve, relay]() {
                resolve();
                relay->deleteLater();
            });
            QObject::connect(command, &Command::failed, relay, [guarded, reject, relay]() {
                reject(std::make_exception_ptr(
                    Exceptions::StorageOperationException(guarded ? guarded->errorInfo() : TransactionErrorInfo())));
                relay->deleteLater();
            });
            // A command that goes without an outcome must not leave its waiter waiting for ever.
            // The outcome may already be on its way to the relay (posted by the worker just
            // before the command went): the end without one is posted behind it.
            QObject::connect(command, &QObject::destroyed, relay, [reject, relay]() {
                QMetaObject::invokeMethod(
                    relay,
                    [reject, relay]() {
                        const TransactionErrorInfo info(-1,
                            QCoreApplication::translate("StorageCommand", "The operation ended without a result."),
                            QString());
                        reject(std::make_exception_ptr(Exceptions::StorageOperationException(info)));
                        relay->deleteLater();
                    },
                    Qt::QueuedConnection);
            });
            command->exec();
        });
}
