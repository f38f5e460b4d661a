#pragma once

// The conversation pane of the chat page: the toolbar (chat header, conference button, undock
// button, chat-list collapse button), the conference bar, the pinned-message bar, the QML
// message feed with the composer under it, and the search results beside the feed. It routes
// the feed's and the composer's requests to the message actions (forward, delete, reply, edit,
// jumps, delivery information, read marking). Without a bridge, a context or a chat it shows
// the empty pane.

#include "ChatV2/Ids.h"
#include "ChatV2/MessageInfoAtom.h"
#include "FeedMessageActions.h"
#include "Forms/ChatV2/ChatItem.h"
#include "Forms/ChatV2/ChatManagerBridge.h"
#include "Forms/ChatV2/MessageItem.h"

#include <LibUi/Widget.h>
#include <QList>
#include <QMetaObject>
#include <QPair>
#include <QPointer>

#include <QWidget>

class ChatGlobalContext;
class ChatQmlConnector;
class MessageInfoModel;
class MessageInfoProxyModel;
class ModelController;
class PagingController;
class ReadTimeoutController;
class WebSnippetController;
class QMediaPlayer;
class QMimeData;

namespace LibUi {
class ToolbarButton;
}

class Ui_ChatFeedWidget;

class ChatFeedWidget : public LibUi::Widget
{
    Q_OBJECT

public:
    explicit ChatFeedWidget(QWidget* parent = nullptr);
    ~ChatFeedWidget() override;

    void setContext(ChatGlobalContext* context);
    void setBridge(ChatManagerBridge* bridge);
    /// Null shows the empty pane.
    void setCurrentChat(ChatItem* chat);
    QString currentChatName() const;
    ChatItem* currentChat() const { return m_chat; }

    void jumpToMessage(ChatV2::MessageId id);
    void jumpToEnd();
    void replyToMessage(ChatV2::MessageId id);
    void editMessage(ChatV2::MessageId id);
    void forwardMessages(const QList<long long>& ids);
    void deleteMessages(const QList<long long>& ids);
    void setForwardMessages(const QList<MessageItem>& messages);
    void setInputText(const QString& text);
    void setButtonCollapseChecked(bool checked);
    LibUi::ToolbarButton* undockButton() const;

    // What the pane owns, for the hosts and the tests.
    ChatQmlConnector* connector() const { return m_connector; }
    PagingController* pagingController() const { return m_paging; }
    ModelController* modelController() const { return m_modelController; }
    ReadTimeoutController* readTimeoutController() const { return m_readTimer; }
    WebSnippetController* webSnippetController() const { return m_snippets; }
    MessageInfoModel* messageInfoModel() const { return m_infoModel; }
    QList<ChatV2::MessageInfoAtom> messageInfoRecords() const;
    /// The last text shown as a floating bubble over the feed.
    QString lastFloatingText() const;
    /// The overlay over the pane (picker, confirmation, delivery view), null when none is open.
    QWidget* overlay() const;
    /// The closed id ranges the last jump read from the database, in the order asked.
    QList<QPair<qint64, qint64>> lastJumpReads() const;
    /// Ids per database read while a jump fills the gap to the loaded messages.
    static constexpr qint64 GapReadSize = FeedMessageActions::GapReadSize;

public Q_SLOTS:
    void onForwardLink(const QString& link);

Q_SIGNALS:
    void startChat(const QString& userName, const QString& text);
    void jumpToOriginalMessage(const ChatV2::ChatName& name, ChatV2::MessageId id);
    void forwardMessagesToChat(const ChatV2::ChatName& name, const QList<MessageItem>& messages);
    void buttonCollapseToggled(bool checked);
    /// The pane needs @p width pixels (the search results opened beside the feed), or gives
    /// back what it asked for (0: they closed); what stands beside it makes the room.
    void widthWanted(int width);
    void showPinnedMessages();
    void showChatInfo(ChatItem* chat);
    void openChat(const ChatV2::ChatName& name);

protected:
    void changeEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private Q_SLOTS:
    void getMessageInfo(ChatV2::MessageId id);
    void showMessageInfo(ChatV2::MessageId id);
    void onHeaderClicked();
    void onMessageEnteredView(ChatV2::MessageId id);
    void onDeleteEditMessage(qlonglong messageId);
    void onEditLastMessage();
    void onJumpToMessageRequested(ChatV2::MessageId id);
    void onJumpToOriginalMessageRquested(const ChatV2::ChatName& name, ChatV2::MessageId id);
    /// The bar follows the chat's pinned list and pinned rows: shown while it has one to show.
    void refreshPinnedBar();
    /// The unread divider goes once nothing is unread any more: the chat read to its end (here
    /// or on another device) or the user's own message written below it.
    void refreshUnreadDivider();
    void showFloatingText(const QString& text);
    void onConferenceChanged();
    void onCreateConference();
    void onJoinConference();

private:
    void setQmlProperties();
    void setQmlImageProviders();
    void showPlaceholders(bool show);
    static bool canDropFiles(const QMimeData* mime);

    Ui_ChatFeedWidget* m_ui = nullptr;
    QWidget* m_dropTip = nullptr;
    QList<QMetaObject::Connection> m_pinnedConnections;
    QMetaObject::Connection m_peersConnection;
    /// The message above which the unread divider stands (-1: none), set when a chat is shown.
    ChatV2::MessageId m_unreadStart = -1;
    QMetaObject::Connection m_bridgeConnection;
    QPointer<ChatItem> m_chat;
    ChatGlobalContext* m_context = nullptr;
    QPointer<ChatManagerBridge> m_bridge;
    ChatQmlConnector* m_connector = nullptr;
    QObject* m_mouseTracker = nullptr;
    QObject* m_focusHandler = nullptr;
    MessageInfoModel* m_infoModel = nullptr;
    MessageInfoProxyModel* m_infoProxy = nullptr;
    WebSnippetController* m_snippets = nullptr;
    ReadTimeoutController* m_readTimer = nullptr;
    PagingController* m_paging = nullptr;
    ModelController* m_modelController = nullptr;
    QMediaPlayer* m_player = nullptr;
    FeedMessageActions* m_actions = nullptr;
};
