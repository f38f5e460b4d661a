#include "ChatV2/Commands/SessionCommands.h"

#include "ChatV2/Commands/CommandJson_p.h"
#include "ChatV2/ToJson.h"

#include <QCborArray>

namespace ChatV2 {

SetSessionStatusCommand::SetSessionStatusCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, SessionStatus status)
    : NetworkCommandBase(agent, taskRef, nullptr)
    , m_status(status)
{
}

SetSessionStatusCommand::~SetSessionStatusCommand() = default;

QString SetSessionStatusCommand::eventName() const
{
    return QStringLiteral("setSessionStatus");
}

QCborMap SetSessionStatusCommand::body() const
{
    QCborMap json;
    json.insert(QStringLiteral("status"), SessionStatusHelper::ToString(m_status));
    return json;
}

PongCommand::PongCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef)
    : NetworkCommandBase(agent, taskRef, nullptr)
{
}

PongCommand::~PongCommand() = default;

QString PongCommand::eventName() const
{
    return QStringLiteral("pong");
}

QCborMap PongCommand::body() const
{
    QCborMap json;
    return json;
}

GetUserPrefsCommand::GetUserPrefsCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef)
    : NetworkCommandBase(agent, taskRef, nullptr)
{
}

GetUserPrefsCommand::~GetUserPrefsCommand() = default;

QString GetUserPrefsCommand::eventName() const
{
    return QStringLiteral("getUserPrefs");
}

QCborMap GetUserPrefsCommand::body() const
{
    QCborMap json;
    return json;
}

UpdateUserPrefsCommand::UpdateUserPrefsCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QMap<QString, QString>& prefs)
    : NetworkCommandBase(agent, taskRef, nullptr)
    , m_prefs(prefs)
{
}

UpdateUserPrefsCommand::~UpdateUserPrefsCommand() = default;

QString UpdateUserPrefsCommand::eventName() const
{
    return QStringLiteral("updateUserPrefs");
}

QCborMap UpdateUserPrefsCommand::body() const
{
    QCborMap json;
    QCborMap prefs;
    for (auto it = m_prefs.cbegin(); it != m_prefs.cend(); ++it) {
        prefs.insert(it.key(), it.value());
    }
    json.insert(QStringLiteral("prefs"), prefs);
    return json;
}

CloseSessionCommand::CloseSessionCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef)
    : NetworkCommandBase(agent, taskRef, nullptr)
{
}

CloseSessionCommand::~CloseSessionCommand() = default;

QString CloseSessionCommand::eventName() const
{
    return QStringLiteral("closeSession");
}

QCborMap CloseSessionCommand::body() const
{
    QCborMap json;
    return json;
}

} // namespace ChatV2
