/*
 * Builds the two message kinds that carry data, each from its own copy.
 */
#include "Forms/ChatV2/MessageVariants.h"

#include "Forms/ChatV2/WebSnippet/WebSnippetData.h"

RemoteMessage::RemoteMessage(const ChatV2::Message& message)
    : m_message(message)
    , m_snippet(std::make_unique<WebSnippetData>())
{
}

// Defaulted here, where WebSnippetData.h is included: the unique_ptr needs the complete type to
// delete it.
RemoteMessage::~RemoteMessage() = default;

void RemoteMessage::setWebSnippet(const WebSnippet& snippet) const
{
    m_snippet->setSnippet(snippet);
}

LocalMessage::LocalMessage(
    const ChatV2::MessageOut& message, qint64 id, const ChatV2::User& author, const QDateTime& written)
    : m_message(message)
    , m_id(id)
    , m_author(author)
    , m_date(written.isValid() ? written.toUTC() : QDateTime::currentDateTimeUtc())
{
}
