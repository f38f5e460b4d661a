#pragma once

// One member of a chat, bound to its chat or, for member lists built before a chat exists,
// to the account's context; presence and the own identity come from the context either way.

#include "ChatV2/Member.h"
#include "ChatV2/MemberRole.h"

#include <QDateTime>
#include <QMetaType>
#include <QPixmap>
#include <QSize>
#include <QString>

class ChatGlobalContext;
class ChatItem;

class ChatMemberItem
{
public:
    ChatMemberItem(const ChatItem& chat, const ChatV2::Member& member);
    ChatMemberItem(const ChatGlobalContext& context, const ChatV2::Member& member);

    QString userName() const { return m_member.userName(); }
    QString displayName() const { return m_member.displayName(); }
    ChatV2::MemberRole role() const { return m_member.role(); }
    void setRole(ChatV2::MemberRole role) { m_member.setRole(role); }
    ChatV2::Member member() const { return m_member; }
    const ChatGlobalContext* context() const;
    bool isOnline() const;
    QDateTime lastOnline() const;
    QPixmap avatar() const;
    QPixmap avatar(const QSize& size) const;
    /// A new item of the same chat, context and member; the caller owns it.
    ChatMemberItem* clone() const;

private:
    ChatMemberItem() = default;

    const ChatItem* m_chat = nullptr;
    const ChatGlobalContext* m_context = nullptr;
    ChatV2::Member m_member;
};

Q_DECLARE_METATYPE(ChatMemberItem*)
