/*
 * Collapses a run of visible messages into one read command. setMessageId raises the highest id
 * and restarts the single-shot timer, and onTimeout sends that id for the stored chat. setChat
 * resets both, so an id seen in one chat is not sent for the next.
 */
#include "ReadTimeoutController.h"

#include "ChatV2/ChatManager.h"
#include "Forms/ChatV2/ChatGlobalContext.h"
#include "Forms/ChatV2/ChatItem.h"
#include "Forms/ChatV2/ChatManagerBridge.h"

#include <QTimer>

ReadTimeoutController::ReadTimeoutController(QObject* parent)
    : QObject(parent)
    , m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    m_timer->setTimerType(Qt::PreciseTimer); // never before the second is over
    connect(m_timer, &QTimer::timeout, this, &ReadTimeoutController::onTimeout);
}

void ReadTimeoutController::setChat(ChatItem* chat, ChatManagerBridge* bridge)
{
    m_chat = chat;
    m_bridge = bridge;
    // Left as it was, the former chat's highest id would make setMessageId ignore lower ids of the
    // new one.
    m_highest = 0;
    m_timer->stop();
}

bool ReadTimeoutController::isArmed() const
{
    return m_timer->isActive();
}

void ReadTimeoutController::setMessageId(qint64 id)
{
    if (!m_chat) {
        return;
    }
    // With the read mark at 40 and 42 already seen, 41 neither lowers the id nor restarts the
    // wait, while 43 does restart it.
    const qint64 threshold = qMax(m_chat->info().pointers().userReadId, m_highest);
    if (id <= threshold) {
        return;
    }
    // Each newer id restarts the wait: the command carries the newest one only.
    m_highest = id;
    m_timer->start(DelayMs);
}

void ReadTimeoutController::onTimeout()
{
    // The chat is held by a QPointer, which turns null if the chat is deleted during the wait.
    if (!m_chat) {
        return;
    }
    if (m_chat->message(m_highest).isNull()) {
        return; // the message left the model meanwhile
    }
    if (m_bridge) {
        m_bridge->readMessage(m_chat->chatName(), m_highest);
        return;
    }
    const ChatGlobalContext* context = m_chat->context();
    ChatV2::ChatManager* manager = context ? context->manager() : nullptr;
    if (manager) {
        manager->readMessage(m_chat->chatName(), m_highest);
    }
}
