#pragma once

#include "ChatV2/Invitation.h"
#include "ChatV2/Member.h"

#include <QList>
#include <QMetaType>
#include <QString>

namespace ChatV2 {

/// A group's settings as the service reports them.
struct Settings
{
    QString subject;
    QString description;
    /// The group's invitation links, in ascending order of their ids.
    QList<InviteLink> invites;
    /// Users invited who have not joined, in ascending order of their names.
    QList<PendingInvitation> invitedUsers;

    bool operator==(const Settings& other) const
    {
        return subject == other.subject && description == other.description && invites == other.invites
            && invitedUsers == other.invitedUsers;
    }
};

/// A change of a group's subject and description, as the settings update sends it.
class SettingsOut
{
public:
    SettingsOut() = default;
    SettingsOut(const QString& subject, const QString& description)
        : m_subject(subject)
        , m_description(description)
    {
    }

    QString subject() const { return m_subject; }
    QString description() const { return m_description; }
    /// The subject, trimmed at both ends, is not empty.
    bool isValid() const { return !m_subject.trimmed().isEmpty(); }

private:
    QString m_subject;
    QString m_description;
};

} // namespace ChatV2

Q_DECLARE_METATYPE(ChatV2::Settings)
