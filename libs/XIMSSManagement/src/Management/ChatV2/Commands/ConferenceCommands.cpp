#include "ChatV2/Commands/ConferenceCommands.h"

#include "ChatV2/Commands/CommandJson_p.h"
#include "ChatV2/ToJson.h"

#include <QCborArray>

namespace ChatV2 {

JoinConferenceCommand::JoinConferenceCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& chatName, ConferenceMode mode, const std::optional<QString>& subject)
    : NetworkCommandBase(agent, taskRef, nullptr)
    , m_chatName(chatName)
    , m_mode(mode)
    , m_subject(subject)
{
}

JoinConferenceCommand::~JoinConferenceCommand() = default;

QString JoinConferenceCommand::eventName() const
{
    return QStringLiteral("joinConference");
}

QCborMap JoinConferenceCommand::body() const
{
    QCborMap json;
    json.insert(QStringLiteral("chatName"), m_chatName);
    json.insert(QStringLiteral("mode"), ConferenceModeHelper::ModeToString(m_mode));
    json.insert(QStringLiteral("type"), QStringLiteral("conference"));
    if (m_subject) {
        json.insert(QStringLiteral("subject"), *m_subject);
    }
    return json;
}

ConfSendEventCommand::ConfSendEventCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& chatName, const QString& op, const QJsonObject& info)
    : NetworkCommandBase(agent, taskRef, nullptr)
    , m_chatName(chatName)
    , m_info(QCborMap::fromJsonObject(info))
{
    m_info.insert(QStringLiteral("op"), op);
}

ConfSendEventCommand::~ConfSendEventCommand() = default;

QString ConfSendEventCommand::eventName() const
{
    return QStringLiteral("confSendEvent");
}

QCborMap ConfSendEventCommand::body() const
{
    QCborMap json;
    json.insert(QStringLiteral("chatName"), m_chatName);
    json.insert(QStringLiteral("info"), m_info);
    return json;
}

LeaveConferenceCommand::LeaveConferenceCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& chatName, bool killConference)
    : NetworkCommandBase(agent, taskRef, nullptr)
    , m_chatName(chatName)
    , m_killConference(killConference)
{
}

LeaveConferenceCommand::~LeaveConferenceCommand() = default;

QString LeaveConferenceCommand::eventName() const
{
    return QStringLiteral("leaveConference");
}

QCborMap LeaveConferenceCommand::body() const
{
    QCborMap json;
    json.insert(QStringLiteral("chatName"), m_chatName);
    if (m_killConference) {
        json.insert(QStringLiteral("killConference"), true);
    }
    return json;
}

} // namespace ChatV2
