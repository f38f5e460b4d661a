#include "PagingController.h"

#include "Forms/ChatV2/ChatItem.h"

PagingController::PagingController(QObject* parent)
    : IPagingController(parent)
{
}

PagingController::~PagingController() { cancelPending(); }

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

bool PagingController::isLoading() const { return m_pending.isRunning(); }

void PagingController::cancelPending() { m_pending.cancel(); }

void PagingController::fetch() {}
