/*
 * Builds the CBOR maps for outgoing chat commands and for the stored forms of chat records. The
 * writers for drafts, messages and edits nest the maps of their files and text objects through one
 * shared array helper. Incomplete input is not reported as an error: depending on the record, a
 * key is left out, written with an empty value, or the whole map stays empty. The writers hold no
 * state.
 */
#include "ChatV2/ToJson.h"

#include <QCborArray>

namespace ChatV2 {

namespace {

// Keeps the list's order and gives one entry per element, even when an element's map is empty: a
// text object of type none still appears as {} in the array. The overload of toJson is picked by
// the element type.
template <typename List>
QCborArray arrayOf(const List& list)
{
    QCborArray array;
    for (const auto& element : list) {
        array.append(toJson(element));
    }
    return array;
}

} // namespace

QCborMap toJson(const TextObject& object)
{
    QCborMap result;
    const QString word = TextObject::typeToString(object.type);
    // An empty word means type none or a value outside the table; the span is then dropped as a
    // whole, not written without its type.
    if (word.isEmpty()) {
        return result;
    }
    result.insert(QStringLiteral("type"), word);
    if (!object.src.isEmpty()) {
        result.insert(QStringLiteral("src"), object.src);
    }
    result.insert(QStringLiteral("offset"), object.offset);
    result.insert(QStringLiteral("length"), object.length);
    return result;
}

QCborMap toJson(const Draft& draft)
{
    QCborMap result;
    if (!draft.body.isEmpty()) {
        result.insert(QStringLiteral("body"), draft.body);
    }
    if (!draft.objects.isEmpty()) {
        result.insert(QStringLiteral("objects"), arrayOf(draft.objects));
    }
    // Zero stands for no reply here, so a draft with replyId 0 gets no key.
    if (draft.replyId > 0) {
        result.insert(QStringLiteral("replyID"), draft.replyId);
    }
    return result;
}

QCborMap toJson(const Attachment& attachment)
{
    QCborMap result;
    // One missing part is enough to give up: a name without a file id still yields {}, so a reader
    // never gets half a record.
    if (attachment.name.isEmpty() || attachment.fileId.isEmpty()) {
        return result;
    }
    result.insert(QStringLiteral("name"), attachment.name);
    result.insert(QStringLiteral("size"), attachment.size);
    result.insert(QStringLiteral("fileID"), attachment.fileId);
    result.insert(QStringLiteral("type"), attachment.type);
    // Width and height come from one optional, so they are written together or not at all.
    if (attachment.dimensions) {
        result.insert(QStringLiteral("width"), attachment.dimensions->width());
        result.insert(QStringLiteral("height"), attachment.dimensions->height());
    }
    if (attachment.thumbnail) {
        result.insert(QStringLiteral("thumbnail"), attachment.thumbnail->first);
        result.insert(QStringLiteral("thumbnailType"), attachment.thumbnail->second);
    }
    if (attachment.audioMessage) {
        result.insert(QStringLiteral("attr"), QStringLiteral("audioMsg"));
    }
    return result;
}

QCborMap toJson(const Invitation& invitation)
{
    QCborMap result;
    result.insert(QStringLiteral("byUserName"), invitation.inviter.userName());
    result.insert(QStringLiteral("byRealName"), invitation.inviter.realName());
    // The RFC 2822 form has whole seconds, so milliseconds are lost; an invalid time gives an
    // empty text under the key.
    result.insert(QStringLiteral("tInvited"), invitation.invited.toString(Qt::RFC2822Date));
    return result;
}

QCborMap toJson(const AttachmentOut& attachment)
{
    QCborMap result;
    result.insert(QStringLiteral("name"), attachment.name);
    // The upload id wins when both are set, and exactly one of the two keys is written.
    if (!attachment.uploadId.isEmpty()) {
        result.insert(QStringLiteral("uploadID"), attachment.uploadId);
    } else {
        result.insert(QStringLiteral("src"), attachment.source);
    }
    result.insert(QStringLiteral("type"), attachment.mimeType);
    if (attachment.size) {
        result.insert(QStringLiteral("width"), attachment.size->width());
        result.insert(QStringLiteral("height"), attachment.size->height());
    }
    if (attachment.thumbnail) {
        result.insert(QStringLiteral("thumbnail"), attachment.thumbnail->first);
        result.insert(QStringLiteral("thumbnailType"), attachment.thumbnail->second);
    }
    if (attachment.voiceMessage) {
        result.insert(QStringLiteral("attr"), QStringLiteral("audioMsg"));
    }
    return result;
}

QCborMap toJson(const MessageOut& message)
{
    QCborMap result;
    result.insert(QStringLiteral("chatName"), message.chatName);
    result.insert(QStringLiteral("body"), message.body);
    if (!message.senderMessageId.isEmpty()) {
        result.insert(QStringLiteral("senderMsgID"), message.senderMessageId);
    }
    // Presence decides, not the value: a held id of 0 would be written, unlike in a draft.
    if (message.replyId) {
        result.insert(QStringLiteral("replyID"), *message.replyId);
    }
    if (!message.files.isEmpty()) {
        result.insert(QStringLiteral("files"), arrayOf(message.files));
    }
    if (!message.textObjects.isEmpty()) {
        result.insert(QStringLiteral("objects"), arrayOf(message.textObjects));
    }
    return result;
}

QCborMap toJson(const MessageEdit& edit)
{
    QCborMap result;
    result.insert(QStringLiteral("chatName"), edit.chatName());
    result.insert(QStringLiteral("msgID"), edit.id());
    result.insert(QStringLiteral("body"), edit.body());
    // The edit itself answers whether the key is written; the list's length is not looked at here,
    // as it is for a new message.
    if (edit.hasAttachments()) {
        result.insert(QStringLiteral("files"), arrayOf(edit.attachments()));
    }
    if (edit.hasTextObjects()) {
        result.insert(QStringLiteral("objects"), arrayOf(edit.textObjects()));
    }
    return result;
}

} // namespace ChatV2
