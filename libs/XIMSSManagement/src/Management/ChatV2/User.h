#pragma once

#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <QVariant>

namespace ChatV2 {

/// A user of the chat service: the address and the real name (which may be empty).
class User
{
public:
    User() = default;
    explicit User(const QString& userName)
        : m_userName(userName)
    {
    }
    User(const QString& userName, const QString& realName)
        : m_userName(userName)
        , m_realName(realName)
    {
    }

    QString userName() const { return m_userName; }
    QString realName() const { return m_realName; }
    void setUserName(const QString& userName) { m_userName = userName; }
    void setRealName(const QString& realName) { m_realName = realName; }
    /// The real name, or the user name when the real name is empty.
    QString displayName() const { return m_realName.isEmpty() ? m_userName : m_realName; }

    bool operator==(const User& other) const
    {
        return m_userName == other.m_userName && m_realName == other.m_realName;
    }
    bool operator!=(const User& other) const { return !(*this == other); }

private:
    QString m_userName;
    QString m_realName;
};

/// A user's presence: online, or the time the user was last online.
class UserStatus
{
public:
    UserStatus() = default;
    explicit UserStatus(bool online)
        : m_value(online)
    {
    }
    explicit UserStatus(const QDateTime& lastOnline)
        : m_value(lastOnline)
    {
    }

    /// The held flag; false when a time is held.
    bool isOnline() const { return m_value.userType() == QMetaType::Bool && m_value.toBool(); }
    /// The held time; invalid when a flag is held.
    QDateTime lastOnline() const
    {
        return m_value.userType() == QMetaType::QDateTime ? m_value.toDateTime() : QDateTime();
    }
    /// A flag or a time is held.
    bool isValid() const { return m_value.isValid(); }

private:
    QVariant m_value;
};

} // namespace ChatV2

Q_DECLARE_METATYPE(ChatV2::User)
Q_DECLARE_METATYPE(ChatV2::UserStatus)
