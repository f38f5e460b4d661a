/*
 * Answers from values copied at construction, so a change of role or restrictions needs a new
 * object.
 */
#include "Forms/ChatV2/Capabilities.h"

// Inverting the restrictions turns them into a mask of allowed rights: with none set every bit is
// allowed, and a restricted bit 4 makes allows() false for it.
Capabilities::Capabilities(const ChatV2::ChatInfo& info, const ChatV2::Session& session)
    : m_conferences(session.hasConferences())
    , m_forwarding(!info.forwardProhibited())
    , m_role(quint8(info.role()))
    , m_allowed(~quint32(int(info.restrictions())))
{
}

bool Capabilities::canSendMessage() const
{
    return allows(ChatV2::GroupRight::SendMessage);
}

bool Capabilities::canSendFiles() const
{
    return allows(ChatV2::GroupRight::SendFiles) && allows(ChatV2::GroupRight::SendMessage);
}

bool Capabilities::canEditMessage() const
{
    return allows(ChatV2::GroupRight::EditMessage);
}

bool Capabilities::canDeleteMessage() const
{
    return allows(ChatV2::GroupRight::EditMessage);
}

bool Capabilities::canInviteUsers() const
{
    return allows(ChatV2::GroupRight::InviteUsers);
}

bool Capabilities::canPinMessage() const
{
    return allows(ChatV2::GroupRight::PinMessage);
}
