#pragma once

// The information panel of a chat beside the conversation: the chat's own page (a group's or
// a person's), and over a group's page the member, editing, invite-links and permissions
// pages. Requests that concern more than the panel go to the owner as signals. The owner
// deletes the controller on finished(). GUI thread only.

#include "ChatV2/Ids.h"
#include "Forms/ChatV2/ChatItem.h"
#include "Forms/ChatV2/ChatMemberItem.h"
#include "Forms/UtilityClasses/BasePageController.h"

#include <QtCore/QPointer>
#include <QtCore/QString>

#include <optional>

class WidgetPage;

class ChatViewController : public BasePageController
{
    Q_OBJECT

public:
    ChatViewController(ChatItem* chat, QWidget* host, QWidget* pageParent);

    void createP2P();
    void createGroup();
    void createGroupEdit();
    void createGroupLinks();
    void createGroupPermissions();
    void createMemberView(ChatMemberItem* member);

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
    /// Wraps @p content in a page of the host's geometry and pushes it.
    /// A page for @p content titled @p title (a source text, kept translated).
    WidgetPage* pushPage(QWidget* content, const char* title);

    // The chat may go with its account while the panel is open (the page closes the panel
    // then, but a queued click may still arrive).
    QPointer<ChatItem> m_chat;
    QWidget* m_host;
    QWidget* m_pageParent;
};
