#pragma once

#include "ChatV2/MemberRole.h"
#include "ChatV2/User.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace ChatV2 {

/// A member of a group: the user, the role in the group and when the user joined (null
/// when not known).
class Member
{
public:
    Member() = default;
    Member(const QString& userName, MemberRole role)
        : m_user(userName)
        , m_role(role)
    {
    }
    Member(const QString& userName, MemberRole role, const QDateTime& joined)
        : m_user(userName)
        , m_role(role)
        , m_joined(joined)
    {
    }

    QString userName() const { return m_user.userName(); }
    QString realName() const { return m_user.realName(); }
    QString displayName() const { return m_user.displayName(); }
    User user() const { return m_user; }
    MemberRole role() const { return m_role; }
    QDateTime joined() const { return m_joined; }

    void setUserName(const QString& userName) { m_user.setUserName(userName); }
    void setRealName(const QString& realName) { m_user.setRealName(realName); }
    void setRole(MemberRole role) { m_role = role; }
    void setJoined(const QDateTime& joined) { m_joined = joined; }

    /// User name, real name, role and join time all equal.
    bool isEqual(const Member& other) const
    {
        return userName() == other.userName() && realName() == other.realName() && m_role == other.m_role
            && m_joined == other.m_joined;
    }
    bool operator==(const Member& other) const { return isEqual(other); }
    bool operator!=(const Member& other) const { return !isEqual(other); }

private:
    User m_user;
    MemberRole m_role = MemberRole::Member;
    QDateTime m_joined;
};

/// An invitation link of a group: the invitation's id (which removing the link names) and
/// the link's URL as the service gives it.
class InviteLink
{
public:
    InviteLink() = default;

    const QString& id() const { return m_id; }
    const QString& link() const { return m_link; }
    void setId(const QString& id) { m_id = id; }
    void setLink(const QString& link) { m_link = link; }

    bool operator==(const InviteLink& other) const { return m_id == other.m_id && m_link == other.m_link; }

private:
    QString m_id;
    QString m_link;
};

} // namespace ChatV2

Q_DECLARE_METATYPE(ChatV2::Member)
Q_DECLARE_METATYPE(QList<ChatV2::Member>)
