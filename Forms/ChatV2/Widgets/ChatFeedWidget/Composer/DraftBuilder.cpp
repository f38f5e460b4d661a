/*
 * Collects a reply and a text document, then assembles them into a draft in build.
 */
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Composer/DraftBuilder.h"

#include "Forms/ChatV2/Widgets/ChatFeedWidget/Composer/TextObjects.h"

#include <QTextDocument>

DraftBuilder::DraftBuilder() = default;
DraftBuilder::~DraftBuilder() = default;

DraftBuilder& DraftBuilder::setChatName(const QString& name)
{
    m_chatName = name;
    return *this;
}

DraftBuilder& DraftBuilder::setReply(const ChatV2::Message& message)
{
    m_reply = message;
    return *this;
}

DraftBuilder& DraftBuilder::setText(const QTextDocument* document)
{
    // The builder owns a clone, so later edits in the field do not reach the draft; null drops the
    // earlier text.
    m_document.reset(document ? document->clone() : nullptr);
    return *this;
}

ChatV2::Draft DraftBuilder::build() const
{
    ChatV2::Draft draft;
    if (m_document) {
        QString text;
        draft.objects = TextObjectGenerator::Generate(*m_document, text);
        // Generate fills the text while producing the objects, so the body is set after it.
        draft.body = text;
    }
    if (!m_reply.chatName.isEmpty() && m_reply.id > 0) {
        draft.replyId = m_reply.id;
    }
    return draft;
}
