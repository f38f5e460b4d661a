#include "Forms/ChatV2/Synchronization/MissedSync.h"

#include "ChatV2/ChatManager.h"
#include "ChatV2/Manager/ResponseException.h"
#include "Forms/ChatV2/ChatItem.h"
#include "Forms/ChatV2/Database/AsyncMessageDbProvider.h"
#include "Forms/ChatV2/Database/SyncJournalDbProviderAsync.h"
#include "Forms/ChatV2/MessageItemModel.h"
#include "Forms/ChatV2/Synchronization/HistoryPage.h"
#include "Transactions/QtPromise/QPromise.h"

#include <QDebug>
#include <QTimer>

#include <memory>

MissedSync::MissedSync(ChatV2::ChatManager& manager, ChatItem& chat, AsyncMessageDbProvider& messageDb,
    SyncJournalDbProviderAsync& journal, const qint64& lastMessageId, QObject* parent)
    : IMessageSync(parent)
    , m_chat(&chat)
    , m_chatName(chat.chatName())
    , m_manager(&manager)
    , m_messageDb(messageDb)
    , m_journal(journal)
    , m_lastMessageId(lastMessageId)
{
}

MissedSync::~MissedSync() = default;

QList<SyncRange> MissedSync::ranges() const
{
    QList<SyncRange> built;
    for (const Slot& slot : m_slots) {
        if (!slot.gap) {
            built.append(slot.range);
        }
    }
    return built;
}

void MissedSync::start()
{
    const QPointer<MissedSync> self(this);
    auto loaded = std::make_shared<QList<SyncRange>>();
    QtPromise::resolve(m_journal.select(m_chatName))
        .then([loaded](const QList<SyncRange>& ranges) { *loaded = ranges; })
        .finally([self, loaded]() {
            if (!self) {
                return;
            }
            if (!self->m_chat) {
                // The chat went while the journal was read: its rows are gone, none is written.
                Q_EMIT self->finished();
                return;
            }
            for (const SyncRange& range : qAsConst(*loaded)) {
                self->m_slots.append(Slot { range, false });
            }
            // The range below the oldest message covers it: a range holds the ids above its start.
            const qint64 oldest = self->m_chat->info().pointers().oldestId;
            self->buildRanges(oldest > 0 ? oldest - 1 : 0, self->m_lastMessageId);
            self->saveRanges(self->ranges());
            self->fetch();
        });
}

void MissedSync::buildRanges(qint64 lowerBound, qint64 upperBound)
{
    // The loaded ranges, newest first, with the holes between and below them as gaps.
    QList<Slot> planned;
    const qint64 base = m_slots.isEmpty() ? lowerBound : qMax(lowerBound, m_slots.first().range.end);
    if (base < upperBound) {
        planned.append(Slot { SyncRange { m_chatName, base, upperBound, false }, true });
    }
    for (int i = 0; i < m_slots.size(); ++i) {
        const SyncRange& range = m_slots.at(i).range;
        planned.append(m_slots.at(i));
        const qint64 below = i + 1 < m_slots.size() ? m_slots.at(i + 1).range.end : lowerBound;
        if (below < range.start) {
            planned.append(Slot { SyncRange { m_chatName, below, range.start, false }, true });
        }
    }
    m_slots = planned;
    m_cursor = 0;
    if (!m_slots.isEmpty() && m_slots.first().gap) {
        buildBatch();
    }
}

void MissedSync::buildBatch()
{
    const SyncRange gap = m_slots.at(m_cursor).range;
    QList<Slot> batch;
    qint64 top = gap.end;
    while (gap.start < top && batch.size() < RangesPerBatch) {
        const qint64 bottom = top - gap.start > RangeSize ? top - RangeSize : gap.start;
        batch.append(Slot { SyncRange { m_chatName, bottom, top, false }, false });
        top = bottom;
    }
    m_slots.removeAt(m_cursor);
    if (gap.start < top) {
        m_slots.insert(m_cursor, Slot { SyncRange { m_chatName, gap.start, top, false }, true });
    }
    for (int i = batch.size() - 1; i >= 0; --i) {
        m_slots.insert(m_cursor, batch.at(i));
    }
}

void MissedSync::saveRanges(const QList<SyncRange>& ranges)
{
    m_journal.upsert(ranges);
}

void MissedSync::queueFetch()
{
    QMetaObject::invokeMethod(this, "fetch", Qt::QueuedConnection);
}

void MissedSync::fetch()
{
    if (!m_chat) {
        // The chat is gone: nothing of it is fetched or written any more.
        Q_EMIT finished();
        return;
    }
    if (m_cursor < m_slots.size() && m_slots.at(m_cursor).gap) {
        if (m_missing) {
            // A range of this run stayed unfetched: the gap is left for the next run, which
            // finds it as a hole in the journal. A server that refuses every request therefore
            // costs one batch of ranges per run, never a walk down a far span.
            compressRanges();
            return;
        }
        const int first = m_cursor;
        buildBatch();
        QList<SyncRange> built;
        for (int i = first; i < m_slots.size() && !m_slots.at(i).gap; ++i) {
            built.append(m_slots.at(i).range);
        }
        saveRanges(built);
    }
    if (m_cursor >= m_slots.size()) {
        compressRanges();
        return;
    }
    const int index = m_cursor++;
    const SyncRange range = m_slots.at(index).range;
    if (range.synced || !m_manager || m_unanswered) {
        m_missing = m_missing || !range.synced;
        queueFetch();
        return;
    }
    const QPointer<MissedSync> self(this);
    HistoryPage::request(*m_manager, m_chatName, range.end, range.end - range.start)
        .then([self, index](const QList<ChatV2::Message>& messages) {
            if (self) {
                self->saveMessages(index, messages);
            }
        })
        .fail([self](const ChatV2::ResponseException& error) {
            qDebug() << error.text();
            if (self) {
                self->m_missing = true;
                self->queueFetch();
            }
        })
        .fail([self, range](const HistoryPage::TimeoutException&) {
            // Unanswered: the range stays unsynced, as a refused one, for the next run, and so
            // do the others of this run, unasked: a server that answers nothing would otherwise
            // cost the whole wait once per range.
            if (self) {
                qDebug().nospace() << "MissedSync [" << self->m_chatName << "]: no answer for the messages up to "
                                   << range.end;
                self->m_unanswered = true;
                self->m_missing = true;
                self->queueFetch();
            }
        })
        .fail([self]() {
            if (self) {
                self->m_missing = true;
                self->queueFetch();
            }
        });
}

void MissedSync::saveMessages(int index, const QList<ChatV2::Message>& messages)
{
    // A late answer for a chat that is gone writes nothing: its rows were deleted with it.
    if (!m_chat) {
        Q_EMIT finished();
        return;
    }
    SyncRange marked = m_slots.at(index).range;
    marked.synced = true;
    const QPointer<MissedSync> self(this);
    // The messages and the range's mark commit together: the next turn comes only once they
    // did, and a refused write is tried again with the same messages until it succeeds.
    QtPromise::resolve(m_messageDb.upsertSynced(messages, marked))
        .then([self, index, messages](bool stored) {
            if (self) {
                self->onStored(index, messages, stored);
            }
        })
        .fail([self, index, messages]() {
            // Cancelled: the chat database has no worker (it is gone or never opened), so
            // nothing of the chat is kept, journal included; the messages are shown and the
            // job goes on as if they were stored.
            if (self) {
                self->onStored(index, messages, true);
            }
        });
}

void MissedSync::onStored(int index, const QList<ChatV2::Message>& messages, bool stored)
{
    if (!m_chat) {
        Q_EMIT finished();
        return;
    }
    if (!stored) {
        if (!m_toldNotStored) {
            m_toldNotStored = true;
            qWarning().nospace() << "MissedSync [" << m_chatName << "]: the messages up to "
                                 << m_slots.at(index).range.end << " were not stored; trying again";
            Q_EMIT historyNotStored(m_chatName);
        }
        const QPointer<MissedSync> self(this);
        QTimer::singleShot(m_retryInterval, this, [self, index, messages]() {
            if (self) {
                self->saveMessages(index, messages);
            }
        });
        return;
    }
    m_slots[index].range.synced = true;
    if (m_chat->messageModel()) {
        // The span is stored whole: the feed's hole over it closes as its messages come in.
        m_chat->messageModel()->markComplete(m_slots.at(index).range.start, m_slots.at(index).range.end);
        for (const ChatV2::Message& message : messages) {
            m_chat->messageModel()->createItem(message);
        }
    }
    queueFetch();
}

void MissedSync::compressRanges()
{
    const QList<SyncRange> all = ranges();
    if (all.isEmpty()) {
        Q_EMIT finished();
        return;
    }
    for (const SyncRange& range : all) {
        if (!range.synced) {
            qDebug().nospace() << "MissedSync [" << m_chatName << "]: Compression failed";
            // The run is over all the same: whoever shows the chat stops waiting for it.
            Q_EMIT historyIncomplete(m_chatName);
            return;
        }
    }
    const SyncRange merged { m_chatName, all.last().start, all.first().end, true };
    const QPointer<MissedSync> self(this);
    QtPromise::resolve(m_journal.replace(all, merged)).finally([self]() {
        if (self) {
            Q_EMIT self->finished();
        }
    });
}
