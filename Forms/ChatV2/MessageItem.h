#pragma once

// One message of one chat as the views pass it around: the message (received, outgoing or
// none), who wrote it, whether it is only local, whether it mentions the own user, the links
// of its text, its attachment model and the error of a failed send. Copies share the message
// and the attachment model, so an error, preview or transfer state set through one copy is
// seen through all. GUI thread only.

#include "ChatV2/Message.h"
#include "ChatV2/MessageOut.h"
#include "Forms/ChatV2/DataClasses/File/AttachmentItem.h"
#include "Forms/ChatV2/DataClasses/File/FileEnums.h"
#include "Forms/ChatV2/IMessage.h"

#include <QList>
#include <QMetaType>
#include <QString>

#include <memory>

class ChatAttachmentItemModel;
class ChatItem;

class MessageItem
{
public:
    /// Asks for a local item; value 0 is the one used.
    enum Kind { Local = 0 };

    MessageItem();
    MessageItem(ChatItem& chat, const ChatV2::Message& message);
    /// As above, marked local (a forwarded copy the server has not confirmed yet).
    MessageItem(ChatItem& chat, const ChatV2::Message& message, Kind kind);
    /// An outgoing message under its local id, dated when it was written (now when null); from
    /// me and local.
    MessageItem(ChatItem& chat, const ChatV2::MessageOut& out, qint64 id, const QDateTime& written = QDateTime());

    QString chatName() const { return m_message->chatName(); }
    ChatV2::User author() const { return m_message->author(); }
    qint64 id() const { return m_message->id(); }
    QDateTime date() const { return m_message->date(); }
    QString text() const { return m_message->text(); }
    qint64 replyId() const { return m_message->replyId(); }
    ChatV2::User forwardAuthor() const { return m_message->forwardAuthor(); }
    QString originalChatName() const { return m_message->originalChatName(); }
    qint64 originalMessageID() const { return m_message->originalMessageID(); }
    QDateTime editDate() const { return m_message->editDate(); }
    QList<ChatV2::TextObject> objects() const { return m_message->objects(); }
    ChatV2::ServiceOperation serviceOperation() const { return m_message->serviceOperation(); }
    bool isDeleted() const { return m_message->isDeleted(); }
    bool isEdited() const { return m_message->isEdited(); }
    bool isPinned() const { return m_message->isPinned(); }
    bool isForward() const { return m_message->isForward(); }
    bool isServiceMessage() const { return m_message->isServiceMessage(); }
    bool hasReply() const { return m_message->hasReply(); }
    WebSnippetData* webSnippet() const { return m_message->webSnippet(); }
    /// Kept only by a received message.
    void setWebSnippet(const WebSnippet& snippet) { m_message->setWebSnippet(snippet); }

    bool isFromMe() const { return m_fromMe; }
    bool isLocal() const { return m_local; }
    /// A mention object of the text names the own user.
    bool hasMyMention() const { return m_myMention; }
    bool isNull() const;
    /// The addresses of the link objects that the text shows (MessageItemHelper::showsSpan), in
    /// order; a link object outside the text is none of them.
    QList<QString> links() const { return m_links; }
    ChatAttachmentItemModel* fileModel() const { return m_files.get(); }
    QList<AttachmentItem> files() const;
    AttachmentItem file(const QString& id) const;
    bool hasFiles() const;
    /// The received message; an empty one for other items.
    ChatV2::Message toMessage() const;
    /// The outgoing message; an empty one for other items.
    ChatV2::MessageOut toMessageOut() const;
    void setError(const MessageError::Value& error) { m_message->setError(error); }
    MessageError::Value error() const { return m_message->error(); }
    ChatItem* chat() { return m_chat; }
    const ChatItem* chat() const { return m_chat; }

private:
    bool m_fromMe = false;
    bool m_local = false;
    bool m_myMention = false;
    ChatItem* m_chat = nullptr;
    std::shared_ptr<IMessage> m_message;
    std::shared_ptr<ChatAttachmentItemModel> m_files;
    QList<QString> m_links;
};

Q_DECLARE_METATYPE(MessageItem)
