#pragma once

#include "ChatV2/Ids.h"
#include "ChatV2/MessageInfoAtom.h"
#include "Forms/ChatV2/MessageItem.h"

#include <QList>
#include <QMetaObject>
#include <QPair>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

class ChatGlobalContext;
class ChatItem;
class ChatManagerBridge;
class ChatQmlConnector;
class FeedMessageActions;
class InputWidget;
class MessageInfoModel;
class MessageInfoProxyModel;
class ModelController;
class PagingController;
class QLabel;
class QQuickWidget;
class ReadTimeoutController;
class ToolBarButton;
class WebSnippetController;
class Ui_ConferenceChat;

/// The conference window's chat panel: a header with the chat's avatar, name, participant
/// count and a close button, the chat's QML message feed and the composer. It carries the
/// message actions of the feed and the composer (reply, edit, edit the last message, delete,
/// forward, delivery information, jumps, read marks, link previews) over the account's bridge.
/// The window makes it once and keeps it; the panel keeps nothing of the chats it showed before.
class ConferenceChat : public QWidget
{
    Q_OBJECT

public:
    explicit ConferenceChat(QWidget* parent = nullptr);
    ~ConferenceChat() override;

    /// The account's bridge (not owned); also hands its context to setContext.
    void setBridge(ChatManagerBridge* bridge);
    /// The account's chat context (not owned): the composer and the feed's image providers.
    void setContext(ChatGlobalContext* context);
    /// Binds the panel to the conference's chat (not null; owned by the account's chat list).
    void setCurrentChat(ChatItem* chat);
    ChatItem* currentChat() const;

    void replyToMessage(ChatV2::MessageId id);
    void editMessage(ChatV2::MessageId id);
    /// Asks for confirmation, then deletes for the user or, where offered and chosen, for everybody.
    void deleteMessages(const QList<qint64>& ids);
    /// Lets the user pick the target chat, then forwards the messages oldest first.
    void forwardMessages(const QList<qint64>& ids);
    void jumpToMessage(ChatV2::MessageId id);

    // What the panel owns, for the window and the tests.
    InputWidget* inputWidget() const;
    QQuickWidget* feedView() const;
    ChatQmlConnector* connector() const { return m_connector; }
    ReadTimeoutController* readTimeoutController() const { return m_readTimer; }
    WebSnippetController* webSnippetController() const { return m_snippets; }
    MessageInfoModel* messageInfoModel() const { return m_infoModel; }
    QList<ChatV2::MessageInfoAtom> messageInfoRecords() const;
    QLabel* subjectLabel() const;
    QLabel* participantsLabel() const;
    QLabel* avatarLabel() const;
    ToolBarButton* closeButton() const;
    /// The overlay over the panel's window (picker, confirmation, delivery view), null when none is open.
    QWidget* overlay() const;
    /// The last text shown as a floating bubble over the feed.
    QString lastFloatingText() const;
    /// The closed id ranges the last jump read from the database, in the order asked.
    QList<QPair<qint64, qint64>> lastJumpReads() const;

Q_SIGNALS:
    void closeClicked();
    void jumpToOriginalMessage(const ChatV2::ChatName& name, ChatV2::MessageId id);
    void forwardMessagesToChat(const ChatV2::ChatName& name, const QList<MessageItem>& messages);

private Q_SLOTS:
    void onAvatarChanged(const QPixmap& avatar);
    void onDisplayNameChanged(const QString& displayName);
    void onParticipantsChanged(qint64 value);
    void onDeleteEditMessage(qint64 messageId);
    void onEditLastMessage();
    void onMessageEnteredView(ChatV2::MessageId id);
    void onJumpToMessageRequested(ChatV2::MessageId id);
    void onJumpToOriginalMessageRquested(const ChatV2::ChatName& name, ChatV2::MessageId id);
    void getMessageInfo(ChatV2::MessageId id);
    void showMessageInfo(ChatV2::MessageId id);
    void showFloatingText(const QString& text);

private:
    Ui_ConferenceChat* m_ui = nullptr;
    ChatQmlConnector* m_connector = nullptr;
    QObject* m_mouseTracker = nullptr;
    QObject* m_focusHandler = nullptr;
    QPointer<ChatItem> m_chat;
    QPointer<ChatGlobalContext> m_context;
    QPointer<ChatManagerBridge> m_bridge;
    MessageInfoModel* m_infoModel = nullptr;
    MessageInfoProxyModel* m_infoProxy = nullptr;
    WebSnippetController* m_snippets = nullptr;
    ReadTimeoutController* m_readTimer = nullptr;
    PagingController* m_paging = nullptr;
    ModelController* m_modelController = nullptr;
    FeedMessageActions* m_actions = nullptr;
    QList<QMetaObject::Connection> m_chatConnections;
};
