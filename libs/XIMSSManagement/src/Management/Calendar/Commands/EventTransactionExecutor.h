#pragma once

#include "Transactions/Transaction.h"

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QRecursiveMutex>
#include <QString>
#include <QVector>

#include <functional>

namespace Kestrune::Environment {
class XIMSSAgent;
}

/// Runs calendar requests on a calendar opened for them: it opens the calendar under a handle
/// of its own before a request, holds the request until the open has completed, starts it, and
/// closes the calendar when the last started request has finished.
///
/// Two kinds of bookkeeping share these steps:
/// - the account's executor (the public constructor), for the event commands: the handle is
///   "<view name>2"; the requests of a calendar share its open, and an open answered "calendar
///   has already been opened" counts as done. A request given while the account is not
///   connected, or held for an open that failed, completes at once with an error (its finish
///   callback runs) and is deleted. onConnect() forgets which calendars are open.
/// - one run (run()), for callers that bracket a single request by an open and a close of its
///   own: the open, the request and the close are all sent, in this order, each after the one
///   before has ended, whatever their outcomes; while the account is not connected they wait
///   in the transaction manager like any other request.
///
/// Threads: one recursive mutex guards the bookkeeping. Requests are handed to the agent after
/// it is let go, and no callback runs under it, so a callback (which may come at once, from the
/// start itself, or from the transaction manager's threads) may call back into the executor or
/// wait for the transaction manager without a deadlock.
class EventTransactionExecutor : public QObject
{
    Q_OBJECT

public:
    /// Builds a request addressed to the run's handle that reports to @p receiver through
    /// @p finish (a finish callback runs only while its receiver exists, so the run's requests
    /// are built for it).
    using RequestFactory = std::function<Transaction*(QObject* receiver, Transaction::FinishCallback finish)>;
    /// Hears one finished request of a run, on the thread that completed it.
    using StepCallback = std::function<void(Transaction* finished)>;
    /// Hears the end of a run: @p closed when the close was answered, false when the account
    /// went before.
    using EndCallback = std::function<void(bool closed)>;

    EventTransactionExecutor(Kestrune::Environment::XIMSSAgent* agent, QObject* parent = nullptr);
    ~EventTransactionExecutor() override;

    /// The handle "<view name of @p calendarName><suffix>" under which a calendar is opened.
    static QString calendarHandle(const QString& calendarName, const QString& suffix);
    /// The handle under which the commands open the calendar @p calendarName.
    static QString commandView(const QString& calendarName);

    /// Runs @p transaction (built for the calendar @p calendarName); takes it over.
    void exec(const QString& calendarName, Transaction* transaction);
    /// Called by a request's finish callback: may close the calendar.
    void closeCalendar(const QString& calendarName, Transaction* transaction);
    /// A new connection: every calendar counts as not opened.
    void onConnect();

    /// One run: opens the calendar @p calendarName under calendarHandle(@p calendarName,
    /// @p handleSuffix), runs the request @p makeOperation builds on it and closes the calendar
    /// again. The three requests always go, in this order, each started on the calling thread
    /// after the one before has ended (a failed open does not stop the request, nor a failed
    /// request the close). @p onStep hears each of them when it has finished, except an open
    /// answered "calendar has already been opened" (the session holds it open from an earlier
    /// run, which counts as opened); @p onEnd runs
    /// once on the calling thread after the close has, or when the agent goes first (its
    /// requests then never report). Returns at once; call on a thread with an event loop.
    static void run(Kestrune::Environment::XIMSSAgent& agent, const QString& calendarName, const QString& handleSuffix,
        const RequestFactory& makeOperation, StepCallback onStep, EndCallback onEnd);

private:
    enum class Bookkeeping { Account, OneRun };

    struct CalendarTransactions
    {
        bool opened = false;
        /// An open of the handle is on its way: later requests wait for it (a second open would
        /// be answered "already opened" while the first is still to come back).
        bool opening = false;
        /// A close of the handle is on its way: requests wait for it to end, then open again (an
        /// open sent beside it could be answered "already opened" before the close, and the
        /// requests then found the calendar closed).
        bool closing = false;
        QString calendarName; ///< the calendar the handle opens
        QVector<Transaction*> started;
        QVector<Transaction*> waiting;
    };

    EventTransactionExecutor(
        Kestrune::Environment::XIMSSAgent* agent, QString handleSuffix, Bookkeeping bookkeeping, QObject* parent);

    QString handleOf(const QString& calendarName) const;
    void onCalendarOpenFinish(Transaction* transaction);
    void onCalendarCloseFinish(Transaction* transaction);
    bool isConnected() const;
    /// Hands @p transactions to the agent, in order; called without the lock. A run hands them
    /// over from its own thread, and ends when the agent has gone.
    void start(const QVector<Transaction*>& transactions);
    /// A run is over: its end callback (once), then the executor goes. On the executor's thread.
    void endRun(bool closed);
    /// Completes requests that were never started with @p code and @p text, then deletes them;
    /// called without the lock.
    static void breakAndDelete(const QVector<Transaction*>& transactions, int code, const QString& text);

    QRecursiveMutex m_mutex;
    QPointer<Kestrune::Environment::XIMSSAgent> m_agent;
    const QString m_handleSuffix;
    const Bookkeeping m_bookkeeping;
    QMap<QString, CalendarTransactions> m_calendars;
    /// A run's callbacks; set before its first request goes out.
    StepCallback m_onStep;
    EndCallback m_onEnd;
};
