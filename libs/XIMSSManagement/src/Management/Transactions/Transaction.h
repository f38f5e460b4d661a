#pragma once

#include "Transactions/Badge.h"
#include "Transactions/InMessageBase.h"
#include "Transactions/OutMessageBase.h"

#include <QDateTime>
#include <QLatin1String>
#include <QObject>
#include <QPointer>
#include <QSharedPointer>
#include <QString>

#include <atomic>
#include <functional>

class TransactionManager;

/// One XIMSS request in flight with everything that waits for its outcome.
///
/// It owns its request, carries a priority and an end time, records the
/// response code and text that end it, routes the server's messages that carry
/// its request id, and runs its callbacks once when it completes.
///
/// Response codes: 0 success (also before the end); 404 the package failed or
/// the connection went down before sending; 499 cancelled or stopped;
/// 10001-10006 transport failures; any other value is the server's "errorNum".
///
/// Completion runs, in order: onFinished(); the finish callback, only while its
/// receiver exists; the final callback (the transaction manager's, which
/// deletes the transaction, so nothing may touch it afterwards).
///
/// Threads: a transaction has no lock. Its messages and its completion arrive
/// one at a time on whichever thread delivers them; a receiver on another
/// thread must move the result to its own thread itself. The guarded receiver
/// only tells whether the receiver still exists. Only the cancel mark may be set
/// from another thread while the transaction is under way: the response code is
/// an atomic value.
class Transaction
{
public:
    enum Priority : qint32 { Low = 1, Normal = 2, High = 3 };

    using FinishCallback = std::function<void(Transaction*)>;
    using MessageCallback = std::function<void(QSharedPointer<InMessageBase>)>;

    /// Takes ownership of @p request (which may be null).
    Transaction(Priority priority, QObject* receiver, FinishCallback finish, OutMessageBase* request);
    explicit Transaction(OutMessageBase* request);
    Transaction(QObject* receiver, FinishCallback finish, OutMessageBase* request);
    Transaction(Priority priority, OutMessageBase* request);
    virtual ~Transaction();

    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    Priority priority() const { return m_priority; }
    void setPriority(Priority priority) { m_priority = priority; }
    /// "Priority::Low", "Priority::Normal", "Priority::High"; a null string for any other value.
    static QString toQString(Priority priority);
    /// The same text as Latin-1 (an empty one for any other value).
    static QLatin1String priorityText(Priority priority);
    /// The current local time plus @p msecs milliseconds.
    static QDateTime getTransactionEndTime(qint64 msecs);
    /// True once the end time (60 s after construction) has passed.
    bool isExpiried() const;

    OutMessageBase* outMessage() const { return m_request; }
    /// The request's id and stored element name; null strings without a request.
    QString outMessageId() const;
    QString outMessageName() const;
    /// The request's XML text; a null string without a request.
    QString outMessageText() const;
    bool isOutMessageValid() const { return m_request != nullptr; }

    int responseCode() const { return m_responseCode.load(std::memory_order_relaxed); }
    QString responseText() const { return m_responseText; }
    bool isSuccess() const { return responseCode() == 0; }
    bool isCanceled() const { return responseCode() == 499; }
    bool isNetworkProblem() const { return responseCode() == 404; }

    /// The log form "name (id, Priority::X)" with the request's display name.
    QString toQString() const;
    /// True when a finish receiver was given and still exists.
    bool checkFinishReceiver() const;

    void setResponseCode(int code) { m_responseCode.store(code, std::memory_order_relaxed); }
    void setResponseText(const QString& text) { m_responseText = text; }
    /// Marks the transaction cancelled (code 499); the manager acts on the mark later. Any
    /// thread may call it while the transaction lives.
    void cancel();
    /// Code 0 and an empty text.
    void clearError();
    /// Sets code and text, then completes the transaction.
    void breakTransaction(int code, const QString& text);
    /// breakTransaction(499, "Stopped transaction").
    void breakCanceled();

    /// Replaces the finish callback; the receiver stays as it was.
    void setFinishCallback(FinishCallback callback);
    /// Replaces the final callback; only the transaction manager can call it.
    void setFinalCallback(Badge<TransactionManager>, FinishCallback callback);
    /// Non-final messages go to @p callback instead of processInMessageCore().
    void setMessageCallbackOverride(MessageCallback callback);

    /// Hands over one incoming message that carries this transaction's id:
    /// a "response" sets code and text and completes the transaction; any other
    /// message goes to the override when set, else to processInMessageCore().
    void processInMessage(QSharedPointer<InMessageBase> message);
    /// Runs the completion sequence (see the class comment).
    void completeTransaction();

protected:
    /// Reads one non-final message of this request; the base ignores it.
    virtual void processInMessageCore(QSharedPointer<InMessageBase> message);
    /// Runs first when the transaction completes; the base does nothing.
    virtual void onFinished();

    /// Moves the end time (the request's time-out) to @p endTime.
    void setEndTime(const QDateTime& endTime) { m_endTime = endTime; }

private:
    Priority m_priority;
    OutMessageBase* m_request;
    QDateTime m_endTime;
    // Relaxed: the cancel mark carries nothing else with it.
    std::atomic<int> m_responseCode { 0 };
    QString m_responseText;
    MessageCallback m_messageCallback;
    QPointer<QObject> m_receiver;
    FinishCallback m_finish;
    FinishCallback m_final;
};

Q_DECLARE_METATYPE(Transaction::Priority)
