#pragma once

// The storage commands that write an entry's attributes and store uploaded data: the
// access-control list (StorageCommandAcl), the access password of the entry's protected link
// (StorageCommandShare; the empty password takes the link away) and the store of a finished
// HTTP upload as the entry's file (FileStoreCommand). Like every storage command they are
// journalled before they are sent (StorageCommand) and made by
// StorageManager::createStorageCommand only.
//
// Below them, the promise wrapper the attachment strip runs commands with. It rejects with
// its own Exceptions::StorageCommandException, a class apart from the transactions'
// XimssOperationException (Transactions/XimssOperationException.h). It must not share that
// name: a program holding both would merge the two classes' inline code and type records,
// and the task module's failures (XimssOperationException, a QException) would no longer
// be caught as QExceptions.

#include "ACL/ACLData.h"
#include "Storage/StorageCommand.h"
#include "Transactions/TransactionErrorInfo.h"

#include <LibCore/Promise.h>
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

namespace Exceptions {
/// A server command that failed, with the server's record of it.
class StorageCommandException : public std::exception
{
public:
    explicit StorageCommandException(const TransactionErrorInfo& info)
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
/// Exceptions::StorageCommandException when it fails.
template <typename Command>
LibCore::Promise RunCommandWithPromise(Command* command)
{
    return LibCore::Promise(
        [command](const LibCore::Promise::Resolve& resolve, const LibCore::Promise::Reject& reject) {
            QPointer<Command> guarded(command);
            QObject::connect(command, &Command::succeeded, [resolve]() { resolve(); });
            QObject::connect(command, &Command::failed, [guarded, reject]() {
                reject(std::make_exception_ptr(
                    Exceptions::StorageCommandException(guarded ? guarded->errorInfo() : TransactionErrorInfo())));
            });
            command->exec();
        });
}
