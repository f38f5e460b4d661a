#pragma once

// One change the user made to chat messages (send, forward, edit, delete) as an offline action:
// it shows its effect at once (applyViewFirst), stores its record so that it survives a
// restart (saveToDatabase), does its server work when executed (exec, called by the bridge's
// queue whenever the chat service is connected, possibly many times) and reports its end once
// through future().
//
// How the future ends:
// - success: finished without exception, after the record is gone;
// - refusal: ChatV2::ResponseException with the server's text, then finished. For a send or a
//   forward the record stays and a later exec() tries again (the user sees the error and may
//   cancel); an edit or a deletion is refused for good: its record goes, its view change is
//   taken back and its message carries the error, and later exec() calls send nothing;
// - cancellation (a send only): CancelException, then finished, after the record is gone;
// - destruction while unfinished: cancelled and finished.
// A failure of the transport (ChatV2::TransportException: the chat core gave the command up
// without an answer from the server) ends nothing and marks nothing. An edit or a deletion (which
// the server applies once however often it is asked) then tries again by itself after a pause
// that doubles from firstRetryDelay() up to maxRetryDelay(); a send or a forward (which could
// arrive twice) waits for the next exec().
//
// Threads: created, executed, cancelled and destroyed on the GUI thread; every continuation
// runs there later from the event loop, never inside exec(), cancel() or a factory. No locks.
//
// Lifetime: every action is a QObject child of its bridge (send and forward actions too), so
// none outlives it; continuations are bound to the action, so none runs after it is gone.

#include "ChatV2/Manager/ResponseException.h"

#include <QException>
#include <QFuture>
#include <QFutureInterface>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>

class ChatManagerBridge;

class IOfflineAction : public QObject
{
    Q_OBJECT

public:
    /// Selects the constructor that makes a new identifier.
    struct GenerateUuid
    {
    };

    /// A send given up by the user.
    class CancelException : public QException
    {
    public:
        void raise() const override { throw *this; }
        CancelException* clone() const override { return new CancelException(*this); }
    };

    ~IOfflineAction() override;

    /// The identifier: a UUID without braces; also the key of the stored record.
    QString uuid() const { return m_uuid; }
    /// A new handle on the one completion state on every call.
    QFuture<void> future() const;
    /// The future has ended (any way).
    bool isFinished() const { return m_promise.isFinished(); }
    /// Nothing more will be sent or shown: done, cancelled, or refused for good (an edit or a
    /// deletion, whose record is gone). A queue may forget such an action whatever its future
    /// says; a refused send or forward is not over (a later exec() tries again).
    virtual bool isOver() const = 0;

    /// Issues the server work; returns at once. May be called many times.
    virtual void exec() = 0;
    /// Gives the action up; only a send does anything.
    virtual void cancel() = 0;
    /// Shows the effect through a new updater; nothing when the action has one already, and
    /// nothing (yet) when its chat is not listed: exec() tries again.
    virtual void applyViewFirst() = 0;
    /// Stores the record (insert or replace by identifier).
    virtual void saveToDatabase() = 0;
    /// Deletes the record.
    virtual void removeFromDatabase() = 0;

    /// A new identifier: 36 characters, lower-case, without braces.
    static QString newUuid();

    /// The pause before the first retry after a failure of the transport, and its ceiling.
    static std::chrono::milliseconds firstRetryDelay();
    static std::chrono::milliseconds maxRetryDelay();
    /// For tests: shorter pauses.
    static void setRetryDelays(std::chrono::milliseconds first, std::chrono::milliseconds max);

Q_SIGNALS:
    /// A refused send or forward that a later exec() or the user's retry brought to its end
    /// (done or cancelled): its future had ended already, so the queue learns it here.
    void endedAfterRefusal();

protected:
    IOfflineAction(const QString& uuid, QObject* parent);
    IOfflineAction(GenerateUuid, QObject* parent);

    /// The bridge, or null once it is gone.
    ChatManagerBridge* bridge() const;
    void setBridge(ChatManagerBridge* bridge);

    /// The future's ends; each does nothing once the future has ended.
    void reportSuccess();
    void reportRefusal(const ChatV2::ResponseException& error);
    void reportCancelled();

    /// Runs exec() again after the current pause, which then doubles (up to the ceiling); one
    /// retry at a time. resetRetry() starts the pauses over (after an answer of the server).
    void retryLater();
    void resetRetry();
    bool retryPending() const { return m_retryTimer.isActive(); }

    /// Watches @p request of a command the server applies once however often it is asked (an
    /// edit, a deletion): an acceptance calls @p accepted, a refusal @p refused, a failure of
    /// the transport retries later; anything else (a cancelled request) is left for the next
    /// exec(). Nothing runs once the action is gone.
    void watchRepeatableRequest(const QFuture<void>& request, std::function<void()> accepted,
        std::function<void(const ChatV2::ResponseException&)> refused);
    /// A request watched above has not been answered yet.
    bool requestPending() const { return m_requestPending; }

private:
    QString m_uuid;
    QFutureInterface<void> m_promise;
    QPointer<ChatManagerBridge> m_bridge;
    QTimer m_retryTimer;
    std::chrono::milliseconds m_retryDelay;
    bool m_requestPending = false;
};
