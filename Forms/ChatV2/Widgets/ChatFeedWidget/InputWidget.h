#pragma once

// The message composer under the conversation feed. Stand-in until the composer arrives: a
// text field that keeps the chat, the message being answered or edited and the messages to
// forward, gives the chat's draft, and sends plain text through the account's bridge on Return.

#include "ChatV2/Draft.h"
#include "Forms/ChatV2/Capabilities.h"
#include "Forms/ChatV2/ChatItem.h"
#include "Forms/ChatV2/MessageItem.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class ChatGlobalContext;
class ChatQmlConnector;
class ChatV2TextEdit;
class QLabel;

class InputWidget : public QWidget
{
    Q_OBJECT

public:
    enum class Mode { Normal, Reply, Edit, Forward };

    explicit InputWidget(QWidget* parent = nullptr);

    void setContext(ChatGlobalContext* context);
    void setQmlConnector(ChatQmlConnector* connector);
    void setChat(ChatItem* chat);
    void setReply(const MessageItem& item);
    void setEdit(const MessageItem& item);
    void setForward(const QList<MessageItem>& items);
    void setText(const QString& text);
    void clear();
    void addAttachment(const QString& path);
    void addImageAttachment(const QPixmap& image);

    /// The chat's draft: empty while an existing message is edited; else the text and the id
    /// of the message being answered.
    ChatV2::Draft getDraft() const;
    bool canSend() const;
    QString currentChatName() const;
    QString currentChatDisplayName() const;

    Mode mode() const { return m_mode; }
    MessageItem replyItem() const { return m_reply; }
    MessageItem editItem() const { return m_edit; }
    QList<MessageItem> forwardItems() const { return m_forward; }
    QStringList attachments() const { return m_attachments; }
    QString text() const;
    ChatV2TextEdit* textEdit() const { return m_textEdit; }

public Q_SLOTS:
    void setCapabilities(const Capabilities& capabilities);
    void onMessagesSelected(const QList<qint64>& ids);
    void onSendClicked();
    void onMessageWidgetCancel();

Q_SIGNALS:
    void forwardMessages(const QList<qint64>& ids);
    void deleteMessages(const QList<qint64>& ids);
    void deleteEditMessage(qint64 id);
    void editLastMessage();
    void error(const QString& text);
    void textChanged();
    void openChat(const QString& chatName);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateBanner();

    ChatGlobalContext* m_context = nullptr;
    QPointer<ChatItem> m_chat;
    ChatQmlConnector* m_connector = nullptr;
    ChatV2TextEdit* m_textEdit = nullptr;
    QLabel* m_banner = nullptr;
    Mode m_mode = Mode::Normal;
    MessageItem m_reply;
    MessageItem m_edit;
    QList<MessageItem> m_forward;
    QStringList m_attachments;
    Capabilities m_capabilities;
};
