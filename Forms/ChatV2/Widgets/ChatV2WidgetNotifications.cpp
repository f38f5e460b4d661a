// The muting of the current chat (the notifications of new messages are the bridges', ChatV2Bridges).

#include "ChatV2Widget.h"

#include "Forms/ChatV2/Widgets/ChatListWidget/ChatListWidget.h"
#include "Ui_ChatV2Widget.h"

#include "ChatV2/ChatManager.h"
#include "ChatV2/Manager/ResponseException.h"
#include "Forms/ChatV2/ChatGlobalContext.h"
#include "Forms/ChatV2/ChatItem.h"
#include "Transactions/QtPromise/QPromise.h"

#include <QtCore/QDebug>

// Asks for the opposite of the chat's present state: a muted chat is sent false, an unmuted one
// true. The duration is passed on unchanged in both cases.
void ChatV2Widget::toggleMute(std::optional<int> duration)
{
    ChatItem* chat = m_ui->chatListWidget->currentChatItem();
    if (!chat) {
        qWarning() << "ChatItem pointer is not valid!";
        return;
    }
    // The manager comes from the chat's own context, not from the current bridge; without either
    // there is nothing to ask.
    ChatV2::ChatManager* manager = chat->context() ? chat->context()->manager() : nullptr;
    if (!manager) {
        return;
    }
    QtPromise::resolve(manager->muteChat(chat->chatName(), !chat->isMuted(), duration))
        .then([]() { qDebug() << "mute toggle success"; })
        .fail([](const ChatV2::ResponseException& error) { qDebug() << error.text(); })
        .fail([]() {});
}
