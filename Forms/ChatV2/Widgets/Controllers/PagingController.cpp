#include "PagingController.h"

#include "Forms/ChatV2/ChatGlobalContext.h"
#include "Forms/ChatV2/ChatItem.h"
#include "Forms/ChatV2/ChatManagerBridge.h"
#include "Forms/ChatV2/Database/AsyncMessageDbProvider.h"
#include "Forms/ChatV2/Database/DatabaseService.h"
#include "Forms/ChatV2/MessageItemModel.h"
#include "Transactions/QtPromise/QPromise.h"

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
    return m_pending.isRunning();
}

void PagingController::cancelPending()
{
    ++m_generation;
    m_pending.cancel();
}

void PagingController::fetch()
{
    // Called at a high rate while the user scrolls near the top: cheapest checks first.
    if (!m_chat || m_pending.isRunning()) {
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
    if (!provider) {
        return;
    }
    m_pending = provider->selectBefore(first.id(), PageSize);
    const QPointer<PagingController> self(this);
    const quint64 generation = m_generation;
    QtPromise::resolve(m_pending).each([self, generation](const ChatV2::Message& message) {
        if (!self || self->m_generation != generation || !self->m_chat) {
            return;
        }
        if (MessageItemModel* target = self->m_chat->messageModel()) {
            target->createItem(message);
        }
    });
}
