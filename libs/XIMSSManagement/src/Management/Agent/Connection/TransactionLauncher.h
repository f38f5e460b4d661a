#pragma once

#include "Agent/Connection/TransactionErrorCode.h"
#include "Logging/Logger.h"
#include "Transactions/InMessageBase.h"
#include "Types/Agent/XIMSSConnectionInfo.h"

#include <QObject>
#include <QSharedPointer>
#include <QSqlDatabase>
#include <QUrl>

#include <chrono>

class Transaction;
class XIMSSNetworkManager;

/// The direct road for a single request: POSTs one transaction on a transport of its own,
/// hands the reply's messages to it and breaks it when the exchange fails. The launcher never
/// owns the transaction; the caller reads and destroys it after finished().
///
/// A reply that ends without a "response" for the request (an empty "<XIMSS/>", a body that
/// does not parse, only unknown elements, only data messages) breaks the transaction with
/// InvalidResponse: such a reply is never taken for a success.
class TransactionLauncher : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds DefaultResponseTimeout { 20000 };

    TransactionLauncher(QSharedPointer<XIMSSConnectionInfo> info, const QSqlDatabase& db, QObject* parent);
    ~TransactionLauncher() override;

    /// The time-out of the requests started afterwards.
    void setResponseTimeout(std::chrono::milliseconds timeout);
    /// POSTs the request to the session's sync address.
    void start(Transaction* transaction);
    /// POSTs the request to the pre-session address.
    void startPreSession(Transaction* transaction);

    /// Runs a local event loop until @p launcher emits finished() (or has already finished)
    /// or the application is about to quit.
    static void loop(TransactionLauncher* launcher);
    /// Runs one transaction on the session and returns when it has ended.
    static void startBlocking(
        Transaction* transaction, QSharedPointer<XIMSSConnectionInfo> info, const QSqlDatabase& db);
    /// Runs one transaction on the pre-session address and returns when it has ended.
    static void startBlockingPreSession(
        Transaction* transaction, QSharedPointer<XIMSSConnectionInfo> info, const QSqlDatabase& db);

Q_SIGNALS:
    /// The current transaction got a message of the reply, or was broken.
    void finished();

private Q_SLOTS:
    void processReceiveData(QSharedPointer<InMessageBase> message);
    void onTransactionErrorCode(TransactionErrorCode code, const QString& errorText);

private:
    void startCommon(Transaction* transaction, const QUrl& url, const QString& contentType);
    void breakCurrent(int code, const QString& text);
    static bool checkBlockingArguments(Transaction* transaction, const QSharedPointer<XIMSSConnectionInfo>& info);

    QSharedPointer<XIMSSConnectionInfo> m_info;
    XIMSSNetworkManager* m_transport = nullptr;
    Transaction* _currentTransaction = nullptr;
    std::chrono::milliseconds m_responseTimeout = DefaultResponseTimeout;
    Kestrune::Logger m_logger;
    /// The current transaction has ended (a response or a failure); nothing breaks it again.
    bool m_currentEnded = true;
    /// finished() was emitted since the last start.
    bool m_finishedSinceStart = false;
};
