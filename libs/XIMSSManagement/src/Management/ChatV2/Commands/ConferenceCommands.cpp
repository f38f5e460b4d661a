/*
 * Builds the commands to join, signal in and leave a chat's conference. Each body starts with the
 * chat name from ChatCommandBase and adds its own members, leaving optional ones out when they do
 * not apply.
 */
#include "ChatV2/Commands/ConferenceCommands.h"

#include "ChatV2/Commands/CommandJson_p.h"
#include "ChatV2/ToJson.h"

#include <QCborArray>

namespace ChatV2 {

JoinConferenceCommand::JoinConferenceCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef,
    const QString& chatName, ConferenceMode mode, const std::optional<QString>& subject)
    : ChatCommandBase(agent, taskRef, chatName)
    , m_mode(mode)
    , m_subject(subject)
{
}

QString JoinConferenceCommand::eventName() const
{
    return QStringLiteral("joinConference");
}

QCborMap JoinConferenceCommand::body() const
{
    QCborMap json = ChatCommandBase::body();
    json.insert(QStringLiteral("mode"), ConferenceModeHelper::ModeToString(m_mode));
    json.insert(QStringLiteral("type"), QStringLiteral("conference"));
    // Presence decides, not content or mode: an empty subject is still written, and so is one
    // given with any mode.
    if (m_subject) {
        json.insert(QStringLiteral("subject"), *m_subject);
    }
    return json;
}

ConfSendEventCommand::ConfSendEventCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef,
    const QString& chatName, const QString& op, const QJsonObject& info)
    : ChatCommandBase(agent, taskRef, chatName)
    , m_info(QCborMap::fromJsonObject(info))
{
    // Set after the caller's data is copied, so the argument wins: data with "op": "a" and "n": 1,
    // sent with op "b", gives "op": "b", "n": 1.
    m_info.insert(QStringLiteral("op"), op);
}

QString ConfSendEventCommand::eventName() const
{
    return QStringLiteral("confSendEvent");
}

QCborMap ConfSendEventCommand::body() const
{
    QCborMap json = ChatCommandBase::body();
    json.insert(QStringLiteral("info"), m_info);
    return json;
}

LeaveConferenceCommand::LeaveConferenceCommand(
    Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& chatName, bool killConference)
    : ChatCommandBase(agent, taskRef, chatName)
    , m_killConference(killConference)
{
}

QString LeaveConferenceCommand::eventName() const
{
    return QStringLiteral("leaveConference");
}

QCborMap LeaveConferenceCommand::body() const
{
    QCborMap json = ChatCommandBase::body();
    // False is expressed by leaving the member out, not by writing false.
    if (m_killConference) {
        json.insert(QStringLiteral("killConference"), true);
    }
    return json;
}

} // namespace ChatV2
