#pragma once

#include <QMap>
#include <QObject>
#include <QRecursiveMutex>
#include <QString>
#include <QVector>

class Transaction;

namespace Kestrune::Environment {
class XIMSSAgent;
}

/// Runs the event requests of a calendar on a calendar opened for them: it opens the calendar
/// (under the handle "<view name>2") before the first request, holds the requests until the
/// open has completed, and closes the calendar when the last started request has finished.
///
/// A request given while the account is not connected, or held for an open that failed,
/// completes at once with an error (its finish callback runs) and is deleted.
///
/// Threads: one recursive mutex guards the bookkeeping. Requests are handed to the agent after
/// it is let go, and no finish callback runs under it, so a callback (which may come at once,
/// from the start itself, or from the transaction manager's threads) may call back into the
/// executor or wait for the transaction manager without a deadlock.
class EventTransactionExecutor : public QObject
{
    Q_OBJECT

public:
    EventTransactionExecutor(Kestrune::Environment::XIMSSAgent* agent, QObject* parent = nullptr);
    ~EventTransactionExecutor() override;

    /// The handle under which the commands open the calendar @p calendarName.
    static QString commandView(const QString& calendarName);

    /// Runs @p transaction (built for the calendar @p calendarName); takes it over.
    void exec(const QString& calendarName, Transaction* transaction);
    /// Called by a request's finish callback: may close the calendar.
    void closeCalendar(const QString& calendarName, Transaction* transaction);
    /// A new connection: every calendar counts as not opened.
    void onConnect();

private:
    struct CalendarTransactions
    {
        bool opened = false;
        QVector<Transaction*> started;
        QVector<Transaction*> waiting;
    };

    void onCalendarOpenFinish(Transaction* transaction);
    void onCalendarCloseFinish(Transaction* transaction);
    bool isConnected() const;
    /// Completes requests that were never started with @p code and @p text, then deletes them;
    /// called without the lock.
    static void breakAndDelete(const QVector<Transaction*>& transactions, int code, const QString& text);

    QRecursiveMutex m_mutex;
    Kestrune::Environment::XIMSSAgent* m_agent;
    QMap<QString, CalendarTransactions> m_calendars;
};
