/*
 * Reads the message event values that are kept in variant maps because they may be absent; a
 * missing one is reported and comes back empty or 0.
 */
#include "ChatV2/Events/MessageEvents.h"

#include <LibAssertion/Assert.h>

namespace ChatV2 {

QString MessageEvent::senderMessageId() const
{
    LibAssertion::Assert(
        hasOptional(Optional::SenderMessageId), "hasOptional(Optional::SenderMessageId)", LIBASSERTION_LOCATION);
    return m_optionals.value(Optional::SenderMessageId).toString();
}

qint64 MessageEvent::unreadCount() const
{
    // The constructor stores a 0 under this key and nothing removes it, so the check holds for
    // every event.
    LibAssertion::Assert(hasOptional(Optional::Unread), "hasOptional(Optional::Unread)", LIBASSERTION_LOCATION);
    return m_optionals.value(Optional::Unread).toLongLong();
}

ChatV2::MessageIds MessageRemovedEvent::messageIds() const
{
    LibAssertion::Assert(hasField(Field::MessageIds), "hasField(Field::MessageIds)", LIBASSERTION_LOCATION);
    const QVariant stored = m_fields.value(Field::MessageIds);
    // A missing key gives an invalid variant and so an empty list; for a removal of the whole
    // history, test isRemoveAll() first.
    return stored.canConvert<ChatV2::MessageIds>() ? stored.value<ChatV2::MessageIds>() : ChatV2::MessageIds();
}

} // namespace ChatV2
