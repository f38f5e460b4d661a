#pragma once

// The chat module's page. It shows the chat bridges of the accounts (ChatV2Bridges, which
// also notifies of new messages and counts the unread chats for the sidebar badge, page or no
// page), follows the current account, and wires the chat list, the conversation pane with its
// pinned-messages list, the invitation tab, the draft keeping, the chat information panel,
// group creation and the conference view. It counts the list's tab counters, tells the bridges
// which chat the user is looking at, and lets other modules open a chat or start a group. GUI
// thread only.

#include "ChatV2/Ids.h"
#include "Forms/ChatV2/MessageItem.h"
#include "Forms/ModulePages/ModuleWidget.h"

#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtGui/QPixmap>

#include <functional>
#include <memory>
#include <optional>

class ChatItem;
class ChatManagerBridge;
class ChatV2Bridges;
class ChatViewController;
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
    /// A page over @p bridges (the main window's, made at start); without them the page makes
    /// and owns bridges of its own, and routes their notification clicks and invitation links
    /// to itself (the main window routes those of its bridges, since the page may not exist).
    explicit ChatV2Widget(QWidget* parent = nullptr, ChatV2Bridges* bridges = nullptr);
    ~ChatV2Widget() override;

    ConferenceWidget* conferenceWidget() const { return m_conferenceWidget; }
    /// The bridge of the current account; null without a current account or its bridge.
    ChatManagerBridge* currentBridge() const;
    /// The bridge of the account @p peer; null when it has none.
    ChatManagerBridge* bridge(const QString& peer) const;
    int bridgeCount() const;
    QThreadPool* threadPool() const;
    ChatV2Bridges* bridges() const { return m_bridges; }
    DraftController* draftController() const { return m_draftController; }
    /// The open information panel and group creation (null when closed).
    ChatViewController* chatViewController() const;
    CreateGroupController* createGroupController() const;
    Ui_ChatV2Widget* ui() const { return m_ui; }

    /// Chats of the current account with unread messages that are neither hidden nor muted.
    int unreadCount() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    /// Whether the page shows the chat @p chatName to the user: the page is visible in the active
    /// application and the list's current chat is that one.
    bool isLookedAt(const QString& chatName) const;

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
    /// A notification of the chat was clicked: the list shows its tab All with the chat chosen.
    void openNotifiedChat(const QString& chatName);
    /// An invitation link asked for the group: it is chosen and the page asks to be shown.
    void openLinkedChat(const QString& chatName);

private Q_SLOTS:
    void onAgentChanged();
    void onBridgeAboutToBeRemoved(ChatManagerBridge* bridge);
    void calculateUnreadChats();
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
    /// Narrows the chat list so that the conversation gets @p width (0: the list gets back the
    /// width it had, unless the user moved the splitter since).
    void makeRoomForConversation(int width);
    void onChatChanged(ChatItem* chat);
    void acceptInvite();
    void declineInvite();
    void openChatAndSelectMessage(const ChatV2::ChatName& name, ChatV2::MessageId id);
    void openChatAndForwardMessages(const ChatV2::ChatName& name, const QList<MessageItem>& messages);
    void openChatAndSendText(const ChatV2::ChatName& name, const QString& text);

private:
    class ListConferences;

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
    /// The bridges shown; owned when the page made them.
    ChatV2Bridges* m_bridges;
    bool m_ownsBridges;
    QList<QMetaObject::Connection> m_connections;
    DraftController* m_draftController = nullptr;
    /// The splitter's sizes before the conversation asked for more room, and what it set then.
    QList<int> m_sizesBeforeRoom;
    QList<int> m_sizesForRoom;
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
};
