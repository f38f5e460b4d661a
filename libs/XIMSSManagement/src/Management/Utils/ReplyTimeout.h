#pragma once

#include "Logging/Logger.h"

#include <QNetworkAccessManager>
#include <QObject>
#include <chrono>

class QNetworkReply;
class QUrl;

/// A watchdog for one HTTP reply. It makes itself a child of the reply (so it
/// dies with it) and, when the reply is still running after the time-out, logs
/// which request to which session timed out and aborts the reply; the reply
/// then finishes with QNetworkReply::OperationCanceledError and its owner's
/// usual finish handling runs. Fires at most once. Create it with new and forget it:
///
///     new ReplyTimeout(networkLogger, reply, std::chrono::milliseconds(60000));
class ReplyTimeout : public QObject
{
    Q_OBJECT

public:
    /// A null @p reply is an assertion failure and arms nothing.
    ReplyTimeout(const Kestrune::Logger& logger, QNetworkReply* reply, std::chrono::milliseconds timeout);
    /// The same, logging to the process's default logger.
    ReplyTimeout(QNetworkReply* reply, std::chrono::milliseconds timeout);

    /// The line a time-out logs for a request of @p operation to @p url, for an owner that
    /// times its requests itself (and aborts them).
    static void logExpiry(const Kestrune::Logger& logger, QNetworkAccessManager::Operation operation, const QUrl& url);

public Q_SLOTS:
    /// Logs and aborts the parent reply if it is still running; otherwise does nothing.
    void timeout();

private:
    Kestrune::Logger m_logger;
};
