#pragma once

// Stand-ins of the storage commands the attachment strip runs when it moves large uploads
// into the file storage: they end from the event loop with succeeded() or failed() without
// a server request, and the outcome of each kind can be chosen (setSimulatedFailure). The
// file storage core replaces them.
//
// Below them, the promise wrapper the attachment strip runs commands with. It rejects with
// its own Exceptions::XimssOperationException, a class apart from the transactions'
// XimssOperationException (Transactions/XimssOperationException.h).

#include "Agent/Modules/Storage/StorageBase.h"
#include "Transactions/TransactionErrorInfo.h"

#include <LibCore/Promise.h>
#include <QObject>
#include <QPointer>
#include <QSharedPointer>
#include <exception>

namespace Kestrune::Environment {
class XIMSSAgent;
}

class StorageCommandBase : public QObject
{
    Q_OBJECT

public:
    StorageCommandBase(Kestrune::Environment::XIMSSAgent* agent, QSharedPointer<Kestrune::Storage::StorageBase> entry,
        QObject* parent = nullptr);

    QSharedPointer<Kestrune::Storage::StorageBase> entry() const { return m_entry; }
    Kestrune::Environment::XIMSSAgent* agent() const { return m_agent; }
    TransactionErrorInfo errorInfo() const { return m_errorInfo; }
    /// Ends later with succeeded() or failed(), then deletes itself.
    void exec();

Q_SIGNALS:
    void succeeded();
    void failed();
    void finished();

protected:
    /// The failure chosen for this kind of command; an empty record for success.
    virtual TransactionErrorInfo simulatedOutcome() const = 0;
    virtual void onSucceeded() { }

private:
    Kestrune::Environment::XIMSSAgent* m_agent;
    QSharedPointer<Kestrune::Storage::StorageBase> m_entry;
    TransactionErrorInfo m_errorInfo;
};

/// Stores the data of a finished upload as the entry's file ("fileStore").
class FileStoreCommand : public StorageCommandBase
{
    Q_OBJECT

public:
    using StorageCommandBase::StorageCommandBase;
    void setUploadId(const QString& uploadId) { m_uploadId = uploadId; }
    QString uploadId() const { return m_uploadId; }
    static void setSimulatedFailure(const TransactionErrorInfo& error);

protected:
    TransactionErrorInfo simulatedOutcome() const override;

private:
    QString m_uploadId;
};

/// Shares the entry with an access password.
class StorageCommandShare : public StorageCommandBase
{
    Q_OBJECT

public:
    using StorageCommandBase::StorageCommandBase;
    void setGeneratedPassword(const QString& password) { m_password = password; }
    QString generatedPassword() const { return m_password; }
    static void setSimulatedFailure(const TransactionErrorInfo& error);

protected:
    TransactionErrorInfo simulatedOutcome() const override;
    void onSucceeded() override;

private:
    QString m_password;
};

namespace Exceptions {
/// A server command that failed, with the server's record of it.
class XimssOperationException : public std::exception
{
public:
    explicit XimssOperationException(const TransactionErrorInfo& info)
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
/// Exceptions::XimssOperationException when it fails.
template <typename Command>
LibCore::Promise RunCommandWithPromise(Command* command)
{
    return LibCore::Promise(
        [command](const LibCore::Promise::Resolve& resolve, const LibCore::Promise::Reject& reject) {
            QPointer<Command> guarded(command);
            QObject::connect(command, &Command::succeeded, [resolve]() { resolve(); });
            QObject::connect(command, &Command::failed, [guarded, reject]() {
                reject(std::make_exception_ptr(
                    Exceptions::XimssOperationException(guarded ? guarded->errorInfo() : TransactionErrorInfo())));
            });
            command->exec();
        });
}
