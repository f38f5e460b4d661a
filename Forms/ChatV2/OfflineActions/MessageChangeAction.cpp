/*
 * Carries a change of existing messages from its first display to the server's answer. show()
 * applies an updater once the chat is listed, and send() issues the request and routes the answer
 * to requestAccepted() or refused(). Either end sets m_ended, which blocks further display and
 * sending, and removes the record before the result is reported. A failure of the transport
 * reaches neither and leaves the action open.
 */
#include "Forms/ChatV2/OfflineActions/MessageChangeAction.h"

#include "ChatV2/ChatManager.h"
#include "Forms/ChatV2/ChatItem.h"
#include "Forms/ChatV2/ChatItemModel.h"
#include "Forms/ChatV2/ChatManagerBridge.h"
#include "Forms/ChatV2/MessageItemModel.h"
#include "Forms/ChatV2/OfflineActions/IModelUpdater.h"
#include "Forms/ChatV2/OfflineActions/RefusalErrors.h"

#include <QDebug>

MessageChangeAction::~MessageChangeAction() = default;

void MessageChangeAction::cancel()
{
}

bool MessageChangeAction::isShown()
{
    // The updater refers to the model without owning it, so it is dropped when the chat's model is
    // gone; show() can then make a new one.
    if (m_updater && !m_model) {
        m_updater.reset();
    }
    return m_updater != nullptr;
}

void MessageChangeAction::show(
    const QString& chatName, const std::function<std::unique_ptr<IModelUpdater>(MessageItemModel&)>& makeUpdater)
{
    if (isShown() || m_ended || !bridge()) {
        return;
    }
    ChatItemModel* chats = bridge()->chatModel();
    // Only into a listed chat: the lookup of an unlisted one hands out the model's shared
    // empty item, which must stay empty.
    if (!chats || !chats->hasChatItem(chatName)) {
        return;
    }
    MessageItemModel* model = chats->chatItem(chatName).messageModel();
    if (!model) {
        return;
    }
    // The updater is built before it is applied, so it can save the messages as they were for
    // revert().
    m_updater = makeUpdater(*model);
    m_model = model;
    m_updater->apply();
    chats->updateChat(chatName);
}

void MessageChangeAction::send(
    const QString& chatName, const QList<qint64>& messageIds, const std::function<QFuture<void>()>& request)
{
    if (m_ended || requestPending() || !bridge() || !bridge()->manager()) {
        return;
    }
    // Tries the display again, for a chat that was not listed when the action was made.
    applyViewFirst();
    // The chat name and the ids are captured by value because the answer comes after this call has
    // returned.
    watchRepeatableRequest(
        request(), [this]() { requestAccepted(); },
        [this, chatName, messageIds](const ChatV2::ResponseException& error) { refused(chatName, messageIds, error); });
}

void MessageChangeAction::accepted()
{
    if (m_ended) {
        return;
    }
    m_ended = true;
    removeFromDatabase();
    reportSuccess();
}

void MessageChangeAction::requestAccepted()
{
    accepted();
}

bool MessageChangeAction::isAlreadyDone(const ChatV2::ResponseException&) const
{
    return false;
}

bool MessageChangeAction::askAgainInSteps(const ChatV2::ResponseException&)
{
    return false;
}

void MessageChangeAction::refused(
    const QString& chatName, const QList<qint64>& messageIds, const ChatV2::ResponseException& error)
{
    if (m_ended) {
        return;
    }
    // A refusal that means the change is in place already counts as an acceptance, so this is
    // asked before anything is taken back.
    if (isAlreadyDone(error)) {
        requestAccepted();
        return;
    }
    // True means that the work goes on with other requests: the action stays open and keeps its
    // record and its view change.
    if (askAgainInSteps(error)) {
        return;
    }
    qDebug() << "Change of" << messageIds.size() << "messages in chat" << chatName << "refused:" << error.text();
    // Asking again would be refused again, and the record would bring the change back at every
    // start: the messages show what the server has, with the error.
    m_ended = true;
    m_refused = true;
    removeFromDatabase();
    if (isShown()) {
        // The revert comes before the marking, because an updater may put whole saved messages
        // back and would overwrite an error set earlier.
        m_updater->revert();
        const MessageError::Value mark = OfflineActionErrors::messageError(error.text());
        for (const qint64 id : messageIds) {
            MessageItem item = m_model->messageItem(id);
            // Messages the model does not hold give a null item and are skipped.
            if (!item.isNull()) {
                item.setError(mark);
                m_model->updateMessage(id);
            }
        }
        ChatItemModel* chats = bridge() ? bridge()->chatModel() : nullptr;
        if (chats && chats->hasChatItem(chatName)) {
            chats->updateChat(chatName);
        }
    }
    reportRefusal(error);
}
