#pragma once

// The base of every chat service command: one JSON object that travels, with the command's
// process-wide id as "id", inside an XIMSS "taskSendEvent" request addressed to the chat
// session's server task.
//
// The XIMSS request only tells whether the server took the event; the service's answer comes
// later as a task event that echoes the id. Nothing is retried here: the owner reads
// errorCode() and errorText() in its handler of finished() and decides.
//
// Threads: nextId() may run on any thread. The completion runs where the transaction engine
// (or the one-off launcher) completes the transaction; it stores the error before it emits
// finished(), and the owner reads the error only in its handler.

#include <QCborMap>
#include <QJsonObject>
#include <QObject>
#include <QString>

namespace Kestrune::Environment {
class XIMSSAgent;
}
class Transaction;

namespace ChatV2 {

class TaskSendEvent;

/// Anything that writes itself as a JSON object.
class IJsonConvertible
{
public:
    virtual ~IJsonConvertible() = default;
    virtual QJsonObject toQJsonObject() const = 0;
};

class NetworkCommandBase : public QObject, public IJsonConvertible
{
    Q_OBJECT

public:
    /// @p agent is not owned; @p taskRef may be empty until the session's task is known.
    NetworkCommandBase(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, QObject* parent = nullptr);
    ~NetworkCommandBase() override;

    /// The service's event name of the command.
    virtual QString eventName() const = 0;
    /// The command's body without "id", exactly (64-bit integers included).
    virtual QCborMap body() const = 0;
    /// The body as Qt's JSON object. Qt carries integers above 2^53 through a double here;
    /// the request itself is written from body().
    QJsonObject toQJsonObject() const final;

    /// The decimal text of the number drawn at construction; the same on every execution.
    QString id() const { return m_id; }
    /// That number: commands made later have higher ones, so it is the order they were made in.
    qint64 sequence() const { return m_sequence; }
    QString taskRef() const { return m_taskRef; }
    /// The task reference the next execution addresses.
    void setTaskRef(const QString& taskRef) { m_taskRef = taskRef; }

    /// The compact JSON text of the request: body() with "id".
    QString jsonText() const;

    /// Clears the error, builds a new transaction and sends it: on the account's queue, or
    /// with @p separateConnection on a one-off launcher of its own that deletes itself (and the
    /// transaction) when it has finished.
    void exec(bool separateConnection);
    /// A new transaction carrying the command, for the caller to hand to a sender; with
    /// @p withCallback its completion comes back to onFinished().
    [[nodiscard]] Transaction* prepareTransaction(bool withCallback);

    /// 0, or the response code of the last failed execution.
    int errorCode() const { return m_errorCode; }
    /// Empty, or the response text of the last failed execution.
    QString errorText() const { return m_errorText; }

    /// The completion of a transaction of this command: a failure is stored and logged, then
    /// finished() follows. A null transaction or one of another type changes nothing.
    void onFinished(Transaction* transaction);

    /// The next number of the process-wide command counter; any thread. The counter starts at the
    /// program's start time in microseconds, so that a program started again on the session its
    /// last run left open (a restored XIMSS session) never sends an id of that run again: the
    /// server answers a repeated id with the reply it kept for it.
    qint64 nextId() const;

Q_SIGNALS:
    /// Once per completed execution, after success and failure alike.
    void finished();

private:
    Kestrune::Environment::XIMSSAgent* m_agent;
    QString m_taskRef;
    qint64 m_sequence;
    QString m_id;
    int m_errorCode = 0;
    QString m_errorText;
};

} // namespace ChatV2
