#pragma once

// Stand-in of the chat information panel controller until the information panel is built:
// one "Info" page with the chat's name, slid over the conversation, closed by its back
// button. It declares the panel's requests so that the chat page wires them already; the
// stand-in itself never emits them.

#include "ChatV2/Ids.h"
#include "Forms/UtilityClasses/BasePageController.h"

#include <QtCore/QString>

#include <optional>

class ChatItem;

class ChatViewController : public BasePageController
{
    Q_OBJECT

public:
    ChatViewController(ChatItem* chat, QWidget* host, QWidget* pageParent);

Q_SIGNALS:
    void goToMessage(ChatV2::MessageId id);
    void call(QString userName, QString displayName);
    void chat(QString userName, QString displayName);
    void callNumber(QString number);
    void invite();
    void notify(std::optional<int> duration = std::nullopt);
    void leave();
    void sendInviteLink(QString value);

private:
    ChatItem* m_chat;
    QWidget* m_host;
    QWidget* m_pageParent;
};
