#pragma once

#include "ChatV2/Attachment.h"
#include "ChatV2/Ids.h"
#include "ChatV2/TextObject.h"

#include <QList>
#include <QMetaType>
#include <QString>

namespace ChatV2 {

/// The new content of a sent message: the text, the attachments the message keeps (in their
/// stored form) and the text objects. Its producer sets the id before use.
class MessageEdit
{
public:
    QString chatName() const { return m_chatName; }
    MessageId id() const { return m_id; }
    QString body() const { return m_body; }
    QList<Attachment> attachments() const { return m_attachments; }
    QList<TextObject> textObjects() const { return m_textObjects; }

    void setChat(const QString& chatName) { m_chatName = chatName; }
    void setId(MessageId id) { m_id = id; }
    void setBody(const QString& body) { m_body = body; }
    /// Replaces the text objects.
    void setTextObjects(const QList<TextObject>& objects) { m_textObjects = objects; }
    /// Appends copies of @p attachments, in their order, to those already held.
    void setAttachments(QList<Attachment> attachments) { m_attachments.append(attachments); }

    bool hasAttachments() const { return !m_attachments.isEmpty(); }
    bool hasTextObjects() const { return !m_textObjects.isEmpty(); }
    /// A chat is named and the id is above 0.
    bool isValid() const { return !m_chatName.isEmpty() && m_id > 0; }

private:
    QString m_chatName;
    MessageId m_id = 0;
    QString m_body;
    QList<Attachment> m_attachments;
    QList<TextObject> m_textObjects;
};

} // namespace ChatV2

Q_DECLARE_METATYPE(ChatV2::MessageEdit)
