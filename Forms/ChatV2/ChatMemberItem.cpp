/*
 * Answers for one chat member from three sources: names from the stored member, presence from the
 * context's status for the user name, and pictures from the AvatarStorage singleton. Presence is
 * looked up on each call, not kept in the item.
 */
#include "Forms/ChatV2/ChatMemberItem.h"

#include "Contacts/Avatars/AvatarStorage.h"
#include "Forms/ChatV2/ChatGlobalContext.h"
#include "Forms/ChatV2/ChatItem.h"

ChatMemberItem::ChatMemberItem(const ChatItem& chat, const ChatV2::Member& member)
    : m_chat(&chat)
    , m_member(member)
{
}

ChatMemberItem::ChatMemberItem(const ChatGlobalContext& context, const ChatV2::Member& member)
    : m_context(&context)
    , m_member(member)
{
}

const ChatGlobalContext* ChatMemberItem::context() const
{
    // The chat takes precedence, and its context is asked for anew each time.
    return m_chat ? m_chat->context() : m_context;
}

bool ChatMemberItem::isOnline() const
{
    const ChatGlobalContext* shared = context();
    return shared && shared->status(userName()).isOnline();
}

QDateTime ChatMemberItem::lastOnline() const
{
    const ChatGlobalContext* shared = context();
    return shared ? shared->status(userName()).lastOnline() : QDateTime();
}

QPixmap ChatMemberItem::avatar() const
{
    return AvatarStorage::instance()->userAvatar(userName(), m_member.realName());
}

QPixmap ChatMemberItem::avatar(const QSize& size) const
{
    return AvatarStorage::instance()->userAvatar(userName(), m_member.realName(), size);
}

ChatMemberItem* ChatMemberItem::clone() const
{
    // Chat and context are copied as bare pointers, so both must outlive the clone as well.
    auto* copy = new ChatMemberItem();
    copy->m_chat = m_chat;
    copy->m_context = m_context;
    copy->m_member = m_member;
    return copy;
}
