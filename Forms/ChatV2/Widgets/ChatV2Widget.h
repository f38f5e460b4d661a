#pragma once

// The chat module's page. It keeps one chat bridge per account (all on one database thread),
// follows the current account, and wires the chat list, the conversation pane with its
// pinned-messages list, the invitation tab, the draft keeping, the chat information panel,
// group creation and the conference view. It decides which new messages notify, counts the
// unread chats for the sidebar badge and the list's tab counters, and lets other modules
// open a chat or start a group. GUI thread only.

#include "ChatV2/Ids.h"
#include "Forms/ChatV2/MessageItem.h"
#include "Forms/ModulePages/ModuleWidget.h"

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QPair>
#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>
#include <QtGui/QPixmap>

#include <functional>
#include <memory>
#include <optional>

class ChatItem;
class ChatManagerBridge;
class ChatViewController;
class ChatV2ConferenceProviderFactory;
class GroupInvitationUrlHandler;
class ConferenceWidget;
class CreateGroupController;
class DraftController;
class PinListWidget;
class QThreadPool;
class Ui_ChatV2Widget;

namespace ChatV2 {
class ChatManager;
}

namespace Kestrune::Environment {
class XIMSSAgent;
}

class ChatV2Widget : public ModuleWidget
{
    Q_OBJECT

public:
    explicit ChatV2Widget(QWidget* parent = nullptr);
    ~ChatV2Widget() override;

    ConferenceWidget* conferenceWidget() const { return m_conferenceWidget; }
    /// The bridge of the current account; null without a current account or its bridge.
    ChatManagerBridge* currentBridge() const;
    /// The bridge of the account @p peer; null when it has none.
    ChatManagerBridge* bridge(const QString& peer) const { return m_bridges.value(peer); }
    int bridgeCount() const { return int(m_bridges.size()); }
    QThreadPool* threadPool() const { return m_threadPool; }
    DraftController* draftController() const { return m_draftController; }
    /// The open information panel and group creation (null when closed).
    ChatViewController* chatViewController() const;
    CreateGroupController* createGroupController() const;
    Ui_ChatV2Widget* ui() const { return m_ui; }

    /// Chats of the current account with unread messages that are neither hidden nor muted.
    int unreadCount() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    /// Whether @p message raises a notification (own, muted, hidden, looked at, service kinds).
    bool canShowNotification(ChatV2::ChatManager& manager, const MessageItem& message) const;

Q_SIGNALS:
    void notification(Kestrune::Environment::XIMSSAgent* agent, const QString& title, const QString& subtitle,
        const QPixmap& image, std::function<void()> callback);
    void startCall(const QString& userName, const QString& displayName);
    void callNumber(const QString& number);
    void requestVisibility();

public Q_SLOTS:
    /// Opens the one-to-one chat with @p userName (the session's domain added to a bare name),
    /// creating it on the server if needed; false without a current bridge.
    bool startChat(const QString& userName);
    /// Opens group creation with the users (user name, display name) chosen.
    void startGroup(const QList<QPair<QString, QString>>& users);

private Q_SLOTS:
    void onAgentChanged();
    void onAgentRemoved(const QString& peer);
    void createBridge(Kestrune::Environment::XIMSSAgent* agent, bool offline = false);
    void calculateUnreadChats();
    void onMessage(ChatV2::ChatManager& manager, const MessageItem& message);
    void calculateInvitations();
    void showPinnedMessages();
    void hidePinnedMessages();
    void onShowChatInfo(ChatItem* chat);
    void inviteToChat();
    void leaveCurrentChat();
    void toggleMute(std::optional<int> duration = std::nullopt);
    void onCreateGroup(const QList<QString>& userNames);
    void onJumpToMessage(ChatV2::MessageId id);
    void onEditMessage(ChatV2::MessageId id);
    void onReplyToMessage(ChatV2::MessageId id);
    void onForwardMessages(const ChatV2::MessageIds& ids);
    void onRemoveMessage(const ChatV2::MessageIds& ids);
    void onCollapseList(bool checked);
    void onSplitterMoved(int pos, int index);
    void onChatChanged(ChatItem* chat);
    void acceptInvite();
    void declineInvite();
    void openChatAndSelectMessage(const ChatV2::ChatName& name, ChatV2::MessageId id);
    void openChatAndForwardMessages(const ChatV2::ChatName& name, const QList<MessageItem>& messages);
    void openChatAndSendText(const ChatV2::ChatName& name, const QString& text);

private:
    class ListConferences;

    void prepareNotification(ChatV2::ChatManager& manager, const MessageItem& message);
    void makeNotification(Kestrune::Environment::XIMSSAgent* agent, const QString& title, const QString& subtitle,
        const QPixmap& image, std::function<void()> callback);
    void makeConnections();
    void clearConnections();
    void deleteControllers();
    void loadSettings();
    void saveSettings();
    /// The requests of other parts for the chat just opened: applied, then forgotten.
    void applyPendingValues();
    /// Selects @p chatName in the list, or as soon as @p bridge lists it.
    void selectWhenListed(ChatManagerBridge* bridge, const QString& chatName);
    /// The chat list already shows @p name: applies a pending value at once.
    bool isCurrentChat(const QString& name) const;

    Ui_ChatV2Widget* m_ui;
    PinListWidget* m_pinList;
    QMap<QString, ChatManagerBridge*> m_bridges;
    QList<QMetaObject::Connection> m_connections;
    QThreadPool* m_threadPool;
    DraftController* m_draftController = nullptr;
    std::optional<QList<MessageItem>> m_forwardMessages;
    std::optional<ChatV2::MessageId> m_selectMessageId;
    std::optional<QString> m_inputText;
    QPointer<CreateGroupController> m_createGroupController;
    QPointer<ChatViewController> m_chatViewController;
    ConferenceWidget* m_conferenceWidget = nullptr;
    /// The bridge the chat list and the conversation show (kept when no account is current).
    ChatManagerBridge* m_shownBridge = nullptr;
    std::unique_ptr<ListConferences> m_listConferences;
    /// The message editor of type-to-compose, looked up again whenever it is gone.
    QPointer<QWidget> m_textEdit;
    /// Invitation links opened anywhere, and group chats as conference rooms, for the current account.
    QSharedPointer<GroupInvitationUrlHandler> m_invitationLinks;
    QSharedPointer<ChatV2ConferenceProviderFactory> m_conferenceRooms;
};
