#include "PagingController.h"

#include "ChatV2/ChatManager.h"
#include "Forms/ChatV2/ChatGlobalContext.h"
#include "Forms/ChatV2/ChatItem.h"
#include "Forms/ChatV2/ChatManagerBridge.h"
#include "Forms/ChatV2/Database/AsyncMessageDbProvider.h"
#include "Forms/ChatV2/Database/DatabaseService.h"
#include "Forms/ChatV2/Database/SyncJournalDbProviderAsync.h"
#include "Forms/ChatV2/MessageItemModel.h"
#include "Forms/ChatV2/Synchronization/HistoryPage.h"
#include "Transactions/QtPromise/QPromise.h"

#include <QDebug>

#include <algorithm>
#include <utility>

namespace {

QFuture<QList<ChatV2::Message>> finishedEmptyFuture()
{
    QFutureInterface<QList<ChatV2::Message>> interface;
    interface.reportStarted();
    interface.reportFinished();
    interface.cancel();
    return interface.future();
}

} // namespace

PagingController::PagingController(QObject* parent)
    : IPagingController(parent)
    , m_pending(finishedEmptyFuture())
{
}

PagingController::~PagingController()
{
    cancelPending();
}

void PagingController::setChat(ChatItem& chat)
{
    m_chat = &chat;
    cancelPending();
}

void PagingController::clear()
{
    m_chat = nullptr;
    cancelPending();
}

bool PagingController::isLoading() const
{
    return m_loading;
}

void PagingController::cancelPending()
{
    m_gapWanted.reset();
    if (!m_failedGaps.isEmpty()) {
        m_failedGaps.clear();
        Q_EMIT failedGapsChanged();
    }
    ++m_generation;
    m_loading = false;
    m_pending.cancel();
}

qint64 PagingController::storedFloor(const QList<SyncRange>& ranges, qint64 below)
{
    // A range holds the ids above its start up to its end. The id just below the first shown
    // one must lie in a synced range; adjacent synced ranges carry the floor further down.
    const qint64 next = below - 1;
    std::optional<qint64> floor;
    for (const SyncRange& range : ranges) {
        if (range.synced && range.start < next && next <= range.end) {
            floor = range.start;
        }
    }
    if (!floor) {
        return below;
    }
    for (bool extended = true; extended;) {
        extended = false;
        for (const SyncRange& range : ranges) {
            if (range.synced && range.start < *floor && *floor <= range.end) {
                floor = range.start;
                extended = true;
            }
        }
    }
    return *floor;
}

void PagingController::fetch()
{
    // Called at a high rate while the user scrolls near the top: cheapest checks first.
    if (!m_chat || m_loading) {
        return;
    }
    MessageItemModel* model = m_chat->messageModel();
    if (!model) {
        return;
    }
    const MessageItem first = model->firstMessageItem();
    if (first.isNull()) {
        return;
    }
    if (m_chat->info().pointers().oldestId >= first.id()) {
        return; // the oldest message of the chat is shown: the end of paging
    }
    // The chat's context belongs to the account's bridge, which owns the chat database; the
    // chat item only hands it out read-only.
    auto* context = const_cast<ChatGlobalContext*>(m_chat->context());
    ChatManagerBridge* bridge = context ? context->bridge() : nullptr;
    if (!bridge) {
        return;
    }
    AsyncMessageDbProvider* provider = bridge->database().messageProvider(m_chat->chatName());
    SyncJournalDbProviderAsync* journal = bridge->database().syncJournalProvider();
    if (!provider || !journal) {
        return;
    }
    m_loading = true;
    const QPointer<PagingController> self(this);
    const quint64 generation = m_generation;
    const qint64 below = first.id();
    // The database holds what the history sync stored, and also single messages fetched ahead
    // of it (pins, quotes): below the span that the journal marks synced, a stored page could
    // jump over a gap. Such a page comes from the server, which fills the gap as it is reached.
    QtPromise::resolve(journal->select(m_chat->chatName()))
        .then([self, generation, below](const QList<SyncRange>& ranges) {
            if (self && self->m_generation == generation) {
                self->markStored(ranges);
                self->readStored(below, storedFloor(ranges, below));
            }
        })
        .fail([self, generation, below]() {
            if (self && self->m_generation == generation) {
                self->readStored(below, std::nullopt);
            }
        });
}

void PagingController::fillGap(qint64 above)
{
    if (!m_chat) {
        return;
    }
    if (!canAskServer()) {
        // Offline the page cannot be had: the line says so rather than load for good (the
        // history sync closes the hole once it has stored its rows; a click asks again).
        MessageItemModel* model = m_chat->messageModel();
        const int row = model ? model->messageItemIndex(above) : -1;
        if (row != -1 && model->hasGapBefore(row)) {
            setGapFailed(above, true);
        }
        return;
    }
    if (m_loading) {
        m_gapWanted = above;
        return;
    }
    MessageItemModel* model = m_chat->messageModel();
    const int row = model ? model->messageItemIndex(above) : -1;
    if (row == -1 || !model->hasGapBefore(row)) {
        setGapFailed(above, false);
        return;
    }
    // Asked again: the line loads again until this page comes or fails.
    setGapFailed(above, false);
    m_loading = true;
    readFromServer(above);
}

QVariantList PagingController::failedGaps() const
{
    QList<qint64> ids = m_failedGaps.values();
    std::sort(ids.begin(), ids.end());
    QVariantList list;
    for (const qint64 id : qAsConst(ids)) {
        list.append(id);
    }
    return list;
}

void PagingController::setGapFailed(qint64 below, bool failed)
{
    const bool changed = failed ? !m_failedGaps.contains(below) : m_failedGaps.contains(below);
    if (!changed) {
        return;
    }
    if (failed) {
        m_failedGaps.insert(below);
    } else {
        m_failedGaps.remove(below);
    }
    Q_EMIT failedGapsChanged();
}

bool PagingController::canAskServer() const
{
    const ChatGlobalContext* context = m_chat ? m_chat->context() : nullptr;
    const ChatManagerBridge* bridge = context ? context->bridge() : nullptr;
    const ChatV2::ChatManager* manager = bridge ? bridge->manager() : nullptr;
    return manager && manager->sessionStatus() == ChatV2::ChatManager::MessengerSessionStatus::Online;
}

void PagingController::readStored(qint64 below, std::optional<qint64> floor)
{
    if (!m_chat) {
        m_loading = false;
        return;
    }
    // Nothing below is known to be stored whole, and the server can tell: ask it.
    if (floor && *floor >= below - 1 && canAskServer()) {
        readFromServer(below);
        return;
    }
    auto* context = const_cast<ChatGlobalContext*>(m_chat->context());
    ChatManagerBridge* bridge = context ? context->bridge() : nullptr;
    AsyncMessageDbProvider* provider = bridge ? bridge->database().messageProvider(m_chat->chatName()) : nullptr;
    if (!provider) {
        m_loading = false;
        return;
    }
    m_pending = provider->selectBefore(below, PageSize);
    const QPointer<PagingController> self(this);
    const quint64 generation = m_generation;
    const bool online = canAskServer();
    QtPromise::resolve(m_pending)
        .then([self, generation, below, floor, online](const QList<ChatV2::Message>& messages) {
            if (!self || self->m_generation != generation || !self->m_chat) {
                return;
            }
            QList<ChatV2::Message> shown;
            for (const ChatV2::Message& message : messages) {
                // Offline, the stored page is all there is; online, a message beyond a gap
                // waits until the gap is filled.
                if (!online || !floor || message.id > *floor) {
                    shown.append(message);
                }
            }
            if (shown.isEmpty() && online && floor) {
                self->readFromServer(below);
                return;
            }
            self->show(shown);
        })
        .fail([self, generation]() {
            if (self && self->m_generation == generation) {
                self->m_loading = false;
            }
        });
}

void PagingController::readFromServer(qint64 below)
{
    auto* context = const_cast<ChatGlobalContext*>(m_chat->context());
    ChatManagerBridge* bridge = context ? context->bridge() : nullptr;
    ChatV2::ChatManager* manager = bridge ? bridge->manager() : nullptr;
    if (!manager) {
        m_loading = false;
        return;
    }
    const QPointer<PagingController> self(this);
    const quint64 generation = m_generation;
    const QString chatName = m_chat->chatName();
    HistoryPage::request(*manager, chatName, below - 1, PageSize)
        .then([self, generation, below](const QList<ChatV2::Message>& answer) {
            if (self && self->m_generation == generation && self->m_chat) {
                self->storeAnswer(below, answer);
            }
        })
        .fail([self, generation, below, chatName](const HistoryPage::TimeoutException&) {
            qDebug().nospace() << "PagingController [" << chatName << "]: no answer for the messages under " << below;
            if (self && self->m_generation == generation) {
                self->failPage(below);
            }
        })
        .fail([self, generation, below]() {
            if (self && self->m_generation == generation) {
                self->failPage(below);
            }
        });
}

void PagingController::storeAnswer(qint64 below, const QList<ChatV2::Message>& answer)
{
    // An answer with a row that was not asked for (at or above `below`, or no message id at
    // all) is not the page under `below`: nothing in it tells what the hole holds.
    const QList<ChatV2::Message>& rows = answer;
    qint64 lowest = below;
    for (const ChatV2::Message& message : rows) {
        if (message.id < 1 || message.id >= below) {
            qDebug().nospace() << "PagingController [" << m_chat->chatName() << "]: the answer for the messages under "
                               << below << " held the message " << message.id;
            failPage(below);
            return;
        }
        lowest = qMin(lowest, message.id);
    }
    // The server answered the ids under `below` whole: down to its oldest message, or to the
    // start of the chat when it had fewer than asked.
    const qint64 bottom = rows.size() < PageSize ? 0 : lowest - 1;
    const qint64 top = below - 1;
    auto* context = const_cast<ChatGlobalContext*>(m_chat->context());
    ChatManagerBridge* bridge = context ? context->bridge() : nullptr;
    AsyncMessageDbProvider* provider
        = bridge && !rows.isEmpty() ? bridge->database().messageProvider(m_chat->chatName()) : nullptr;
    const auto close = [this, bottom, top, rows]() {
        if (MessageItemModel* model = m_chat->messageModel()) {
            model->markComplete(bottom, top);
        }
        show(rows);
    };
    if (!provider) {
        close();
        return;
    }
    // The hole closes once its rows are stored: a hole closed over rows that are not there
    // would stay missing for good.
    const QPointer<PagingController> self(this);
    const quint64 generation = m_generation;
    QtPromise::resolve(provider->upsert(rows))
        .then([self, generation, below, close](bool stored) {
            if (!self || self->m_generation != generation || !self->m_chat) {
                return;
            }
            if (stored) {
                close();
            } else {
                self->failPage(below);
            }
        })
        .fail([self, generation, below]() {
            if (self && self->m_generation == generation) {
                self->failPage(below);
            }
        });
}

void PagingController::failPage(qint64 below)
{
    m_loading = false;
    setGapFailed(below, true);
    if (const std::optional<qint64> wanted = std::exchange(m_gapWanted, std::nullopt)) {
        fillGap(*wanted);
    }
}

void PagingController::markStored(const QList<SyncRange>& ranges)
{
    if (MessageItemModel* model = m_chat ? m_chat->messageModel() : nullptr) {
        for (const SyncRange& range : ranges) {
            if (range.synced) {
                model->markComplete(range.start, range.end);
            }
        }
    }
}

void PagingController::show(const QList<ChatV2::Message>& messages)
{
    m_loading = false;
    if (MessageItemModel* target = m_chat ? m_chat->messageModel() : nullptr) {
        for (const ChatV2::Message& message : messages) {
            target->createItem(message);
        }
    }
    if (const std::optional<qint64> wanted = std::exchange(m_gapWanted, std::nullopt)) {
        fillGap(*wanted);
    }
}
