#include "ReadTimeoutController.h"

#include "Forms/ChatV2/ChatItem.h"

#include <QTimer>

ReadTimeoutController::ReadTimeoutController(QObject* parent)
    : QObject(parent)
    , m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &ReadTimeoutController::onTimeout);
}

void ReadTimeoutController::setChat(ChatItem* chat)
{
    m_chat = chat;
    m_highest = 0;
    m_timer->stop();
}

bool ReadTimeoutController::isArmed() const { return m_timer->isActive(); }

void ReadTimeoutController::setMessageId(qint64 id) { Q_UNUSED(id) }

void ReadTimeoutController::onTimeout() {}
