#pragma once

// One page of a chat's history from the server, waited for a bounded time. The chat service has
// no time-out of its own: a "getHistory" that it never answers would leave whoever waits for it
// (the history sync, the paging of a hole) loading for good. Both ask through here; the chat
// list's look-up of each chat's details is bounded by the same wait (bounded()).

#include "ChatV2/Message.h"
#include "Transactions/QtPromise/QPromise.h"

#include <QException>
#include <QFuture>
#include <QList>
#include <QString>
#include <QTimer>

#include <exception>

namespace ChatV2 {
class ChatManager;
}

namespace HistoryPage {

/// The rejection of a page the server did not answer within timeoutMs().
class TimeoutException : public QException
{
public:
    void raise() const override { throw *this; }
    TimeoutException* clone() const override { return new TimeoutException(*this); }
};

/// How long a page is waited for, in milliseconds: 30 seconds unless set.
int timeoutMs();
/// Sets the wait for the pages asked from now on (the tests shorten it); 0 or less restores it.
void setTimeoutMs(int milliseconds);

/// @p answer waited for timeoutMs(): fulfilled with it, rejected as it is (with the exception's
/// own type, so that callers still tell a refusal by it), or with TimeoutException once the wait
/// is over; an answer after that is dropped. Call it on a thread with an event loop (the wait is
/// a timer of the calling thread).
template <typename T>
QtPromise::QPromise<T> bounded(const QFuture<T>& answer)
{
    return QtPromise::QPromise<T>([answer](const auto& resolve, const auto& reject) {
        // The first of the answer and the end of the wait settles the promise; the other is dropped.
        QtPromise::resolve(answer)
            .then([resolve](const T& value) { resolve(value); })
            .fail([reject](const QException& error) {
                try {
                    error.raise();
                } catch (...) {
                    reject(std::current_exception());
                }
            })
            .fail([reject]() { reject(QtPromise::QPromiseUndefinedException()); });
        QTimer::singleShot(timeoutMs(), [reject]() { reject(TimeoutException()); });
    });
}

/// The chat service's "getHistory" of @p chatName up to @p tillId, at most @p limit messages
/// (after skipping @p skip; -1 starts at @p tillId itself, as one message is looked up):
/// fulfilled with the answer, rejected as the command is (a refusal, a cancelled session), or
/// with TimeoutException once the wait is over. An answer after that is dropped. Call it on a
/// thread with an event loop (the wait is a timer of the calling thread).
QtPromise::QPromise<QList<ChatV2::Message>> request(
    ChatV2::ChatManager& manager, const QString& chatName, qint64 tillId, qint64 limit, qint64 skip = 0);

} // namespace HistoryPage
