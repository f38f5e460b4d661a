#pragma once

// Paging of a QML message feed. The feed calls fetch() (deferred, many times in a row while the
// user scrolls near the top); PagingController then loads one page of 25 older messages of the
// open chat, one page at a time, until the chat's oldest message is reached. A page comes from
// the account's local chat database down to where the sync journal marks the history stored
// whole; below that (the history sync has not reached it yet, and the database may hold single
// messages fetched ahead of it, as pins) the page comes from the server while the chat session
// is up, and is stored, so that the feed never shows islands with gaps between them. Offline
// the stored page is all there is. A feed that must not page gets NullPagingController.
//
// A page from the server is waited for a bounded time (HistoryPage). A hole closes only once the
// rows that fill it are stored; a hole whose page did not come (no answer, a refusal, rows that
// were not asked for, a write that failed) is listed in failedGaps until it is asked for again,
// so that the feed says so instead of loading for good.

#include "ChatV2/Message.h"
#include "Forms/ChatV2/Database/SyncRange.h"

#include <QFuture>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QVariantList>

#include <optional>

class ChatItem;

class IPagingController : public QObject
{
    Q_OBJECT
    /// The ids of the messages under holes whose page could not be had; the feed's line there
    /// says so and asks again when clicked.
    Q_PROPERTY(QVariantList failedGaps READ failedGaps NOTIFY failedGapsChanged)

public:
    using QObject::QObject;

    Q_INVOKABLE virtual void fetch() = 0;
    /// The feed shows the loading line of a hole below the message @p above: fill it.
    Q_INVOKABLE virtual void fillGap(qint64 above) { Q_UNUSED(above) }
    virtual QVariantList failedGaps() const { return {}; }

Q_SIGNALS:
    void failedGapsChanged();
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
    /// Reads the page under the message @p above from the server (and stores it) while the feed
    /// has a hole there and the session is up; asked again once the page being read has come.
    /// The history sync fills holes too, but only while it runs.
    void fillGap(qint64 above) override;
    QVariantList failedGaps() const override;

    /// Whether a page is being read (for the tests and the feed's indicator).
    bool isLoading() const;

    /// The lowest id above which, from @p below down, the journal @p ranges mark every id
    /// stored; @p below itself when the id under it is not marked.
    static qint64 storedFloor(const QList<SyncRange>& ranges, qint64 below);

private:
    void cancelPending();
    bool canAskServer() const;
    void readStored(qint64 below, std::optional<qint64> floor);
    void readFromServer(qint64 below);
    /// Stores what the server answered for the ids under @p below and closes the span it covers.
    void storeAnswer(qint64 below, const QList<ChatV2::Message>& answer);
    /// The page under @p below did not come: the hole stays, and is listed as failed.
    void failPage(qint64 below);
    void setGapFailed(qint64 below, bool failed);
    void show(const QList<ChatV2::Message>& messages);
    /// Tells the chat's feed which spans the journal marks stored whole.
    void markStored(const QList<SyncRange>& ranges);

    QPointer<ChatItem> m_chat;
    bool m_loading = false;
    QFuture<QList<ChatV2::Message>> m_pending;
    // Counts the chat changes: a page that comes back after one belongs to no shown chat.
    quint64 m_generation = 0;
    // A hole asked for while a page was being read.
    std::optional<qint64> m_gapWanted;
    QSet<qint64> m_failedGaps;
};
