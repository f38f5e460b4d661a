/*
 * Tracks the latest conference widget in one static pointer and remembers which chat a create or
 * join request named.
 */
#include "ConferenceWidget.h"

#include "Forms/ChatV2/ChatItem.h"

namespace {
QPointer<ConferenceWidget>& currentInstance()
{
    // QPointer resets itself to null when the widget is destroyed, so instance() cannot return a
    // dangling pointer.
    static QPointer<ConferenceWidget> value;
    return value;
}
} // namespace

ConferenceWidget::ConferenceWidget(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ConferenceWidget"));
    currentInstance() = this;
}

ConferenceWidget::~ConferenceWidget() = default;

ConferenceWidget* ConferenceWidget::instance()
{
    return currentInstance().data();
}

void ConferenceWidget::setBridge(ChatManagerBridge* bridge)
{
    m_bridge = bridge;
}

void ConferenceWidget::createConference(ChatItem* chat)
{
    // A null chat clears the remembered name.
    m_lastRequestedChat = chat ? chat->chatName() : QString();
}

void ConferenceWidget::joinToConference(ChatItem* chat)
{
    m_lastRequestedChat = chat ? chat->chatName() : QString();
}
