#pragma once

// The job that fetches the messages of one chat that the client has not stored yet. The ids
// between what the sync journal records and the server's last message are cut into ranges of
// at most RangeSize ids, requested newest first and strictly one after another (each in its
// own turn of the event loop); each range's messages are stored, then the range is marked
// synced in the journal, and the messages are shown in the chat's message model. A run that
// did not complete goes on at the next connection with the ranges still missing; when every
// range is synced, the chat's ranges are replaced in the journal by one merged range, in one
// transaction.
//
// A range {start, end} asks for at most end - start messages up to and including id end: it
// covers the ids above start up to end. The span to fetch therefore starts just below the
// chat's oldest message, so that the oldest message itself arrives too.
//
// Ranges are built at most RangesPerBatch at a time, from the top of a span down; the rest of
// the span waits as a gap and is built when the fetch reaches it, so a chat whose ids reach
// far (a server id near 2^62) never builds or stores more than one batch at once. At start,
// every hole that the journal leaves below the newest recorded range (between recorded ranges,
// and down to the oldest message) is such a gap, so an interrupted run leaves no part of the
// history behind.
//
// A range is marked synced only in the transaction that stores its messages. When the disk
// refuses that write (it is full), the range stays unmarked, historyNotStored() tells it (once
// per job), and the same messages are written again every retryInterval() until the write
// succeeds; no further range is fetched meanwhile, so the job never ends over a hole.
//
// When a range stays unfetched (its request failed), the job keeps the journal's ranges apart
// and never ends (the next run requests the range again); it finishes the ranges already built
// but builds no further gap, which the next run finds as a hole. A job whose chat item is gone ends
// at its next step without fetching or writing anything more.

#include "Forms/ChatV2/Database/SyncRange.h"
#include "Forms/ChatV2/Synchronization/IMessageSync.h"

#include "ChatV2/Message.h"

#include <QList>
#include <QPointer>
#include <QString>

class AsyncMessageDbProvider;
class ChatItem;
class SyncJournalDbProviderAsync;
namespace ChatV2 {
class ChatManager;
}

class MissedSync : public IMessageSync
{
    Q_OBJECT

public:
    /// The most ids one range (and so one request) covers.
    static constexpr qint64 RangeSize = 100;
    /// The most ranges built at once.
    static constexpr int RangesPerBatch = 16;

    /// @p lastMessageId is the id of the server's last message of the chat (0 without one).
    MissedSync(ChatV2::ChatManager& manager, ChatItem& chat, AsyncMessageDbProvider& messageDb,
        SyncJournalDbProviderAsync& journal, const qint64& lastMessageId, QObject* parent);
    ~MissedSync() override;

    void start() override;

    /// The job's ranges (built and loaded), newest first; a gap not yet built is not among them.
    QList<SyncRange> ranges() const;

    /// How long a refused write waits before it is tried again (30 s unless set).
    int retryInterval() const { return m_retryInterval; }
    void setRetryInterval(int milliseconds) { m_retryInterval = milliseconds; }

Q_SIGNALS:
    /// The messages of a range could not be stored (the disk refused them); sent once per job.
    void historyNotStored(const QString& chatName);
    /// The run is over with ranges it could not fetch (refused or never answered): the job
    /// does not finish, and the next run asks for them again.
    void historyIncomplete(const QString& chatName);

private:
    /// One place in the job's list: a range, or a span of ids (above start, up to end) whose
    /// ranges are not built yet.
    struct Slot
    {
        SyncRange range;
        bool gap = false;
    };

    /// Plans the span from @p lowerBound up to @p upperBound around the loaded ranges.
    void buildRanges(qint64 lowerBound, qint64 upperBound);
    /// Replaces the gap at the cursor by its next batch of ranges (and what is left of it).
    void buildBatch();
    void saveRanges(const QList<SyncRange>& ranges);
    Q_INVOKABLE void fetch();
    void queueFetch();
    void saveMessages(int index, const QList<ChatV2::Message>& messages);
    void onStored(int index, const QList<ChatV2::Message>& messages, bool stored);
    void compressRanges();

    QPointer<ChatItem> m_chat;
    QString m_chatName;
    QPointer<ChatV2::ChatManager> m_manager;
    AsyncMessageDbProvider& m_messageDb;
    SyncJournalDbProviderAsync& m_journal;
    qint64 m_lastMessageId = 0;
    /// Newest first.
    QList<Slot> m_slots;
    /// The position of the next range to handle.
    int m_cursor = 0;
    /// A range of this run stayed unfetched: no further gap is built.
    bool m_missing = false;
    /// A request of this run was not answered in time: the rest of the run asks for nothing.
    bool m_unanswered = false;
    /// historyNotStored() was sent.
    bool m_toldNotStored = false;
    int m_retryInterval = 30000;
};
