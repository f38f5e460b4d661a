/*
 * Builds an item from a received or an outgoing message and derives from it what the views ask
 * for. The constructor chooses the IMessage class behind the shared pointer, and isNull, toMessage
 * and toMessageOut later recognise the kind by casting to that class. The attachment model exists
 * only when the message has files.
 */
#include "Forms/ChatV2/MessageItem.h"

#include "Forms/ChatV2/ChatGlobalContext.h"
#include "Forms/ChatV2/ChatItem.h"
#include "Forms/ChatV2/DataClasses/File/ChatAttachmentItemModel.h"
#include "Forms/ChatV2/MessageItemHelper.h"
#include "Forms/ChatV2/MessageVariants.h"

// A NullMessage stands in for "no message", so the forwarding getters can use m_message without a
// null test.
MessageItem::MessageItem()
    : m_message(std::make_shared<NullMessage>())
{
}

MessageItem::MessageItem(ChatItem& chat, const ChatV2::Message& message)
    : m_chat(&chat)
{
    // Without files m_files stays null, which is why files(), file() and hasFiles() test it first.
    if (!message.files.isEmpty()) {
        m_files = std::make_shared<ChatAttachmentItemModel>(chat, nullptr);
        m_files->addItems(message.files);
    }
    m_message = std::make_shared<RemoteMessage>(message);
    const QString own = chat.context()->session().userName();
    m_fromMe = own == message.sender.userName();
    QByteArray body;
    for (const ChatV2::TextObject& object : message.objects) {
        if (object.type == ChatV2::TextObject::link) {
            // Only the links the reader sees: a link object outside the text (which the sender
            // chose) shows nothing, and its page must not be fetched for a preview either.
            if (body.isNull()) {
                // Converted at the first link only; a message without link objects skips the UTF-8
                // copy.
                body = message.body.toUtf8();
            }
            if (MessageItemHelper::showsSpan(object, body)) {
                m_links << object.src;
            }
        } else if (object.type == ChatV2::TextObject::mention && !own.isEmpty() && object.src == own) {
            // The test for an empty own name keeps a mention with an empty src from counting as
            // one of the user.
            m_myMention = true;
        }
    }
}

// The Kind argument only selects this overload; its value is not read.
MessageItem::MessageItem(ChatItem& chat, const ChatV2::Message& message, Kind)
    : MessageItem(chat, message)
{
    m_local = true;
}

// Links and mentions are not collected for an outgoing message: links() stays empty and
// hasMyMention() false, so GetMediaType sees only its files.
MessageItem::MessageItem(ChatItem& chat, const ChatV2::MessageOut& out, qint64 id, const QDateTime& written)
    : m_fromMe(true)
    , m_local(true)
    , m_chat(&chat)
{
    const ChatV2::Session session = chat.context()->session();
    const ChatV2::User author(session.userName(), session.realName());
    if (!out.files.isEmpty()) {
        m_files = std::make_shared<ChatAttachmentItemModel>(chat, nullptr);
        m_files->addItems(out.files);
    }
    m_message = std::make_shared<LocalMessage>(out, id, author, written);
}

bool MessageItem::isNull() const
{
    return dynamic_cast<const NullMessage*>(m_message.get()) != nullptr;
}

QList<AttachmentItem> MessageItem::files() const
{
    return m_files ? m_files->items() : QList<AttachmentItem>();
}

AttachmentItem MessageItem::file(const QString& id) const
{
    return m_files ? m_files->item(id) : AttachmentItem();
}

bool MessageItem::hasFiles() const
{
    return m_files && m_files->rowCount() > 0;
}

ChatV2::Message MessageItem::toMessage() const
{
    if (const auto* remote = dynamic_cast<const RemoteMessage*>(m_message.get())) {
        return remote->message();
    }
    return ChatV2::Message();
}

ChatV2::MessageOut MessageItem::toMessageOut() const
{
    if (const auto* local = dynamic_cast<const LocalMessage*>(m_message.get())) {
        return local->message();
    }
    return ChatV2::MessageOut();
}
