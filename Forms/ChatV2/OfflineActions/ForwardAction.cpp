/*
 * Forwards a message in a chain of asynchronous steps: read the source from the local database,
 * make sure the target chat exists, send the forward. An accepted request leaves the action open;
 * the message event that carries its sender id ends it, removes the record and takes the local
 * copy away. m_running keeps a second chain from starting, and m_ended stops a chain at its next
 * check. Both the finished read and the chain call showSource(), and the first that can shows the
 * copy.
 */
#include "Forms/ChatV2/OfflineActions/ForwardAction.h"

#include "ChatV2/ChatManager.h"
#include "Forms/ChatV2/ChatItem.h"
#include "Forms/ChatV2/ChatItemModel.h"
#include "Forms/ChatV2/ChatManagerBridge.h"
#include "Forms/ChatV2/MessageItemModel.h"
#include "Forms/ChatV2/OfflineActions/ForwardMessageUpdater.h"
#include "Forms/ChatV2/OfflineActions/RefusalErrors.h"
#include "Transactions/FutureThen.h"

#include <QDebug>

namespace {

QFuture<ChatV2::Message> cancelledRead()
{
    QFutureInterface<ChatV2::Message> read;
    read.reportCanceled();
    read.reportFinished();
    return read.future();
}

} // namespace

// The uid is read from m_record because payload has been moved from by then. The cancelled read
// makes the first readSource() start a real one.
ForwardAction::ForwardAction(ChatManagerBridge* bridge, ForwardActionPayload payload)
    : ForwardJournal(bridge, std::move(payload), bridge)
    , m_senderMessageId(m_record.uid)
    , m_sourceMessage(cancelledRead())
{
}

ForwardAction::~ForwardAction() = default;

ForwardAction* ForwardAction::CreateAndSaveToDatabase(ChatManagerBridge* bridge, ForwardActionPayload payload)
{
    // The uid must be set before construction, which takes both the action's identifier and the
    // sender id from it.
    payload.uid = newUuid();
    return created<ForwardAction>(bridge, std::move(payload));
}

ForwardAction* ForwardAction::Create(ChatManagerBridge* bridge, ForwardActionPayload payload)
{
    return restored<ForwardAction>(bridge, std::move(payload));
}

qint64 ForwardAction::messageId() const
{
    // m_forwardUpdater only borrows the object that m_updater owns. Once the model is gone there
    // is no copy to name, hence 0.
    return m_forwardUpdater && m_model ? m_forwardUpdater->messageId() : 0;
}

void ForwardAction::readSource()
{
    if (!bridge()) {
        return;
    }
    // A read that is running or has delivered is kept. A cancelled one is started again, and so is
    // a failed one, which Qt reports as cancelled too.
    const bool delivered = m_sourceMessage.isFinished() && !m_sourceMessage.isCanceled();
    if (delivered || !m_sourceMessage.isFinished()) {
        return;
    }
    m_sourceMessage = bridge()->database().fetchMessage(m_record.fromChatName, m_record.messageId);
    Futures::Then(
        m_sourceMessage, this, [this](const ChatV2::Message& source) { showSource(source); }, [](const QException*) {});
}

bool ForwardAction::isShown()
{
    // The updater holds a plain reference to the model, so it must go once the model is destroyed,
    // and the borrowed pointer with it.
    if (m_updater && !m_model) {
        m_updater.reset();
        m_forwardUpdater = nullptr;
    }
    return m_updater != nullptr;
}

void ForwardAction::applyViewFirst()
{
    if (isShown()) {
        return;
    }
    readSource();
}

void ForwardAction::showSource(const ChatV2::Message& source)
{
    ChatManagerBridge* owner = bridge();
    if (isShown() || m_ended || !owner || !owner->chatModel()) {
        return;
    }
    ChatItemModel* chats = owner->chatModel();
    if (!chats->hasChatItem(m_record.targetChatName)) {
        ChatV2::ChatInfo info;
        info.setChatName(m_record.targetChatName);
        info.setDisplayName(m_record.displayName);
        chats->createItem(info);
    }
    // Checked again after createItem(): without a listed chat there is no message model to put the
    // copy in.
    if (!chats->hasChatItem(m_record.targetChatName)) {
        return;
    }
    MessageItemModel* model = chats->chatItem(m_record.targetChatName).messageModel();
    if (!model) {
        return;
    }
    auto updater = std::make_unique<ForwardMessageUpdater>(*model, owner->context().session(), source);
    updater->apply();
    // Taken before the move below, which leaves the local pointer null.
    m_forwardUpdater = updater.get();
    m_updater = std::move(updater);
    m_model = model;
    chats->updateChat(m_record.targetChatName);
}

void ForwardAction::exec()
{
    if (m_ended || m_running || !bridge()) {
        return;
    }
    // Must come before the handlers are attached: it may replace a cancelled m_sourceMessage with
    // a new read, and they have to wait for that one.
    applyViewFirst();
    m_running = true;
    // 1. The source message has been read (the read applyViewFirst started).
    Futures::Then(
        m_sourceMessage, this, [this](const ChatV2::Message& source) { ensureChat(source); },
        [this](const QException*) {
            // A failed read: the next exec() reads again.
            m_running = false;
        });
}

void ForwardAction::ensureChat(const ChatV2::Message& source)
{
    ChatManagerBridge* owner = bridge();
    if (!owner || m_ended) {
        m_running = false;
        return;
    }
    showSource(source);
    // 2. The target chat exists (at once when it is listed).
    Futures::Then(
        owner->createChat(m_record.targetChatName), this,
        [this]() {
            // The echo of an earlier attempt can arrive while the chat is being created, and then
            // nothing more is to be sent.
            if (m_ended) {
                m_running = false;
                return;
            }
            // 3. The forward itself; its echo ends the action.
            Futures::Then(
                doForwardMessage(), this,
                [this]() {
                    m_running = false;
                    resetRetry();
                },
                [this](const QException* error) { onFailure(error); });
        },
        [this](const QException* error) { onFailure(error); });
}

void ForwardAction::onFailure(const QException* error)
{
    m_running = false;
    switch (OfflineActionErrors::failureOf(error)) {
    case OfflineActionErrors::Failure::Refusal:
        onResponseException(*OfflineActionErrors::refusalOf(error));
        break;
    case OfflineActionErrors::Failure::Transient:
    case OfflineActionErrors::Failure::Other:
        // No answer: the forward may have arrived all the same; the next connection's exec()
        // sends it again under the same sender id.
        break;
    }
}

QFuture<void> ForwardAction::doForwardMessage()
{
    ChatV2::ChatManager* manager = bridge() ? bridge()->manager() : nullptr;
    if (!manager) {
        QFutureInterface<void> none;
        none.reportCanceled();
        none.reportFinished();
        return none.future();
    }
    // Connected before the request goes out, so that an echo overtaking the answer is not missed.
    // The connection is kept across attempts, so a late echo of an earlier one still ends the
    // action.
    if (!m_echoConnection) {
        m_echoConnection = connect(manager, &ChatV2::ChatManager::message, this, &ForwardAction::onMessage);
    }
    return manager->forwardMessages(
        m_record.fromChatName, { m_record.messageId }, { m_senderMessageId }, m_record.targetChatName);
}

void ForwardAction::onResponseException(const ChatV2::ResponseException& error)
{
    // The record and m_ended stay untouched, so a later exec() can forward again.
    resetRetry();
    qDebug() << "Forward refused:" << error.text();
    reportRefusal(error);
}

void ForwardAction::onMessage(const ChatV2::MessageEvent& event)
{
    if (m_ended || !event.hasOptional(ChatV2::MessageEvent::Optional::SenderMessageId)
        || event.senderMessageId() != m_senderMessageId) {
        return;
    }
    // Set first, so that no later step shows or sends anything. The local copy is taken back below
    // because the server's own message now stands for it.
    m_ended = true;
    disconnect(m_echoConnection);
    removeFromDatabase();
    if (isShown()) {
        m_updater->revert();
    }
    reportSuccess();
}

void ForwardAction::cancel()
{
}
