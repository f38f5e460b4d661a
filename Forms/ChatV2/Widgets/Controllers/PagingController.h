#pragma once

// Paging of a QML message feed. The feed calls fetch() (deferred, many times in a row while the
// user scrolls near the top); PagingController then loads one page of 25 older messages of the
// open chat from the account's local chat database, one page at a time, until the chat's oldest
// message is reached. A feed that must not page gets NullPagingController.

#include "ChatV2/Message.h"

#include <QFuture>
#include <QList>
#include <QObject>
#include <QPointer>

class ChatItem;

class IPagingController : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    Q_INVOKABLE virtual void fetch() = 0;
};

class NullPagingController : public IPagingController
{
    Q_OBJECT

public:
    using IPagingController::IPagingController;

    void fetch() override { }
};

class PagingController : public IPagingController
{
    Q_OBJECT

public:
    static constexpr int PageSize = 25;

    explicit PagingController(QObject* parent = nullptr);
    ~PagingController() override;

    /// Stores the chat and cancels the pending page.
    void setChat(ChatItem& chat);
    /// Forgets the chat and cancels the pending page.
    void clear();

    void fetch() override;

    /// Whether a page is being read (for the tests and the feed's indicator).
    bool isLoading() const;

private:
    void cancelPending();

    QPointer<ChatItem> m_chat;
    QFuture<QList<ChatV2::Message>> m_pending;
    // Counts the chat changes: a page that comes back after one belongs to no shown chat.
    quint64 m_generation = 0;
};
