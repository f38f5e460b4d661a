/*
 * Reads the fields of a partial chat update back out of the event's map of variants. Each getter
 * takes the same two steps: the macro reports a missing field and fetches the variant, then the
 * getter converts it to its own type. A missing key gives an invalid variant, so the conversion
 * ends in an empty value or a named fallback.
 */
#include "ChatV2/Events/ChatEvents.h"

#include <LibAssertion/Assert.h>

namespace ChatV2 {

// Reports an absent field under the condition text readers look for.
#define CHAT_UPDATE_FIELD(name)                                                                                        \
    LibAssertion::Assert(hasField(Field::name), "hasField(Field::" #name ")", LIBASSERTION_LOCATION);                  \
    const QVariant stored = m_fields.value(Field::name)

namespace {

// The types without a QVariant accessor of their own go through here. A variant that cannot become
// a T, the invalid one included, gives the caller's fallback, or a value-initialised T when none
// is passed.
template <typename T>
T storedAs(const QVariant& value, T empty = T())
{
    return value.canConvert<T>() ? value.value<T>() : empty;
}

} // namespace

ChatV2::ChatType ChatUpdatedEvent::chatType() const
{
    // The macro expands to two statements and declares the local "stored", so it fits once per
    // function and cannot be the body of an if without braces.
    CHAT_UPDATE_FIELD(Type);
    // The fallback is named because a value-initialised enum is simply its zero value, whichever
    // enumerator that may be.
    return storedAs<ChatV2::ChatType>(stored, ChatV2::ChatType::Dialog);
}

QString ChatUpdatedEvent::subject() const
{
    CHAT_UPDATE_FIELD(Subject);
    return stored.toString();
}

bool ChatUpdatedEvent::isHidden() const
{
    CHAT_UPDATE_FIELD(Hidden);
    return stored.toBool();
}

MessageId ChatUpdatedEvent::clearId() const
{
    CHAT_UPDATE_FIELD(ClearId);
    // An absent field reads as 0, the same as a stored 0; hasField() is what tells them apart.
    return stored.toLongLong();
}

MessageId ChatUpdatedEvent::oldestId() const
{
    CHAT_UPDATE_FIELD(OldestId);
    return stored.toLongLong();
}

MessageId ChatUpdatedEvent::chatReadId() const
{
    CHAT_UPDATE_FIELD(ChatReadId);
    return stored.toLongLong();
}

MessageId ChatUpdatedEvent::chatAckId() const
{
    CHAT_UPDATE_FIELD(ChatAckId);
    return stored.toLongLong();
}

MessageId ChatUpdatedEvent::userReadId() const
{
    CHAT_UPDATE_FIELD(UserReadId);
    return stored.toLongLong();
}

MessageId ChatUpdatedEvent::userAckId() const
{
    CHAT_UPDATE_FIELD(UserAckId);
    return stored.toLongLong();
}

QString ChatUpdatedEvent::photoHash() const
{
    CHAT_UPDATE_FIELD(Photo);
    return stored.toString();
}

ChatV2::ChatState ChatUpdatedEvent::chatState() const
{
    CHAT_UPDATE_FIELD(ChatState);
    return storedAs<ChatV2::ChatState>(stored);
}

MessageIds ChatUpdatedEvent::pinnedMessages() const
{
    CHAT_UPDATE_FIELD(PinnedMessages);
    // An absent list and a stored empty list both come back empty, yet only the stored one means
    // that the update carried the field.
    return storedAs<MessageIds>(stored);
}

bool ChatUpdatedEvent::pinned() const
{
    CHAT_UPDATE_FIELD(Pinned);
    return stored.toBool();
}

bool ChatUpdatedEvent::muted() const
{
    CHAT_UPDATE_FIELD(Muted);
    return stored.toBool();
}

ChatV2::Invitation ChatUpdatedEvent::invitation() const
{
    CHAT_UPDATE_FIELD(Invitation);
    return storedAs<ChatV2::Invitation>(stored);
}

qint64 ChatUpdatedEvent::nUnread() const
{
    CHAT_UPDATE_FIELD(nUnread);
    return stored.toLongLong();
}

qint64 ChatUpdatedEvent::nMembers() const
{
    CHAT_UPDATE_FIELD(nMembers);
    return stored.toLongLong();
}

MemberRole ChatUpdatedEvent::role() const
{
    CHAT_UPDATE_FIELD(Role);
    // As in chatType(), the fallback is named, so an absent role reads as a plain member.
    return storedAs<MemberRole>(stored, MemberRole::Member);
}

bool ChatUpdatedEvent::fwdProhibited() const
{
    CHAT_UPDATE_FIELD(FwdProhibited);
    return stored.toBool();
}

GroupRights ChatUpdatedEvent::restrictions() const
{
    CHAT_UPDATE_FIELD(Restrictions);
    return storedAs<GroupRights>(stored);
}

ConferenceData ChatUpdatedEvent::conferenceData() const
{
    CHAT_UPDATE_FIELD(Conference);
    return storedAs<ConferenceData>(stored);
}

qint64 ChatUpdatedEvent::nPeers() const
{
    CHAT_UPDATE_FIELD(nPeers);
    return stored.toLongLong();
}

#undef CHAT_UPDATE_FIELD

} // namespace ChatV2
