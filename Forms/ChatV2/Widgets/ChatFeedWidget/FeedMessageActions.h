#pragma once

// The message actions of a QML message feed with its composer, shared by the chat page's
// conversation pane and the conference window's chat panel: reply, edit, edit the last
// message, delete (with the rules for deleting for everybody), delete while editing, forward
// through the target picker, delivery information, jumps (the window around the target read
// from the chat database, then the gap to the loaded messages), the jump to a forward's
// source, read marking only while the host is seen, link previews and floating texts. The
// host owns the parts and hands them over once; the actions keep no chat logic of their own.

#include "ChatV2/Ids.h"
#include "ChatV2/MessageInfoAtom.h"
#include "Forms/ChatV2/MessageItem.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>

#include <functional>

class ChatGlobalContext;
class ChatItem;
class ChatManagerBridge;
class ChatQmlConnector;
class InputWidget;
class MessageInfoModel;
class QWidget;
class ReadTimeoutController;
class WebSnippetController;

class FeedMessageActions : public QObject
{
    Q_OBJECT

public:
    /// What the host owns and the actions work with (none may be null).
    struct Parts
    {
        QWidget* host = nullptr; ///< the pane or panel: overlays cover its window, read marks need it seen
        QWidget* feed = nullptr; ///< the feed's view: floating texts are centred on it
        ChatQmlConnector* connector = nullptr;
        InputWidget* input = nullptr;
        ReadTimeoutController* readTimer = nullptr;
        WebSnippetController* snippets = nullptr;
        MessageInfoModel* infoModel = nullptr;
    };

    FeedMessageActions(const Parts& parts, QObject* parent);

    /// The composer's and the feed's requests straight to the actions: the composer's forward,
    /// delete, delete-while-editing and edit-last, then the feed's reply, forward, remove, edit,
    /// seen, jumps, source jump and delivery information.
    void connectComposerAndFeed();

    void setBridge(ChatManagerBridge* bridge) { m_bridge = bridge; }
    void setContext(ChatGlobalContext* context) { m_context = context; }
    void setChat(ChatItem* chat) { m_chat = chat; }

    void replyToMessage(ChatV2::MessageId id);
    void editMessage(ChatV2::MessageId id);
    /// The model's last editable message, unless there is none or it is not on the server yet.
    void editLastMessage();
    void deleteMessages(const QList<qint64>& ids);
    /// The composer's edited message was emptied: asks, then deletes it for everybody.
    void deleteEditMessage(qint64 messageId);
    void forwardMessages(const QList<qint64>& ids);
    void jumpToMessage(ChatV2::MessageId id);
    void jumpToOriginalMessage(const ChatV2::ChatName& name, ChatV2::MessageId id);
    void getMessageInfo(ChatV2::MessageId id);
    void showMessageInfo(ChatV2::MessageId id);
    void messageEnteredView(ChatV2::MessageId id);
    void showFloatingText(const QString& text);
    /// The chat picker over the host's window; @p chosen runs with the pick, then the picker closes.
    void openForwardPicker(std::function<void(const QString&, const QString&)> chosen);

    QWidget* overlay() const { return m_overlay; }
    QString lastFloatingText() const { return m_lastFloatingText; }
    QList<ChatV2::MessageInfoAtom> messageInfoRecords() const { return m_infoRecords; }
    QList<QPair<qint64, qint64>> lastJumpReads() const { return m_jumpReads; }

    /// Ids on each side of the target that a jump reads first.
    static constexpr qint64 JumpWindow = 20;
    /// Ids per database read while a jump fills the gap to the loaded messages.
    static constexpr qint64 GapReadSize = 2000;

Q_SIGNALS:
    void originalMessageRequested(const ChatV2::ChatName& name, ChatV2::MessageId id);
    void forwardMessagesToChat(const ChatV2::ChatName& name, const QList<MessageItem>& messages);

private:
    bool checkBridgeAndContext() const;
    void showOverlay(QWidget* content, bool stretchWidth);
    void closeOverlay();
    void fillGap(QPointer<ChatItem> chat, qint64 from, qint64 to);

    Parts m_parts;
    QPointer<ChatItem> m_chat;
    QPointer<ChatGlobalContext> m_context;
    QPointer<ChatManagerBridge> m_bridge;
    QList<ChatV2::MessageInfoAtom> m_infoRecords;
    QPointer<QWidget> m_overlay;
    QString m_lastFloatingText;
    QList<QPair<qint64, qint64>> m_jumpReads;
};
