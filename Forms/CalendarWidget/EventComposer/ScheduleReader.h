#pragma once

// Reads the free/busy information of users from the server.

#include "Calendar/FreeBusyData.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QObject>
#include <QRecursiveMutex>
#include <QSharedPointer>
#include <QString>
#include <QTimeZone>

class InMsg_FreeBusyData;
class Transaction;
namespace Kestrune::Environment {
class XIMSSAgent;
}

/// One "freeBusyRead" per user and period through the account's agent; the answers collect
/// in result() in arrival order and finished() comes once the last request of those started
/// has completed (failed requests count, they only add no result).
///
/// Threads: answers and completions arrive on the transaction engine's threads; the results
/// and the pending requests are guarded by one recursive lock and finished() is emitted on
/// the engine's thread (queued to receivers on the GUI thread).
class ScheduleReader : public QObject
{
    Q_OBJECT

public:
    explicit ScheduleReader(QObject* parent = nullptr);

    /// A null agent is refused with a warning; the previous one stays.
    void setAgent(Kestrune::Environment::XIMSSAgent* agent);
    /// The batch read: started(), results emptied, one request per user for the same period.
    /// Ignored (a debug line) while requests of this reader are pending; an empty list only logs.
    void read(const QList<QString>& users, const QDateTime& from, const QDateTime& till);
    /// Each user for each whole day of @p zone (the events' zone), user by user. Neither emits
    /// started() nor empties the results nor looks at pending requests.
    void read(const QList<QString>& users, const QList<QDate>& days, const QTimeZone& zone);
    /// One request.
    void read(const QString& user, const QDateTime& from, const QDateTime& till);
    QList<Kestrune::Calendars::FreeBusyData> result() const;

Q_SIGNALS:
    void started();
    void finished();

private:
    struct Request
    {
        QString user;
        QDateTime from;
        QDateTime till;
    };

    /// Registers every request of @p requests as pending before the first is handed to the
    /// agent, so that an early answer cannot end the batch.
    void start(const QList<Request>& requests);
    /// Runs on the engine's thread; @p zone is the server's, taken when the request started.
    void onFreeBusyMessage(QSharedPointer<InMsg_FreeBusyData> message, const QTimeZone& zone);
    void onFinished(Transaction* transaction);

    mutable QRecursiveMutex m_mutex;
    Kestrune::Environment::XIMSSAgent* m_agent = nullptr;
    QList<Kestrune::Calendars::FreeBusyData> m_results;
    QMap<QString, Transaction*> m_pending;
};
