/*
 * Supplies the event names and bodies for session status, ping replies, preferences and closing
 * the session. Commands that carry data build their map from stored members whenever the base
 * class writes the request; the others define only a name and inherit their body.
 */
#include "ChatV2/Commands/SessionCommands.h"

#include "ChatV2/Commands/CommandJson_p.h"
#include "ChatV2/ToJson.h"

#include <QCborArray>

namespace ChatV2 {

SetSessionStatusCommand::SetSessionStatusCommand(
    Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, SessionStatus status)
    : NetworkCommandBase(agent, taskRef, nullptr)
    , m_status(status)
{
}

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

QString PongCommand::eventName() const
{
    return QStringLiteral("pong");
}

QString GetUserPrefsCommand::eventName() const
{
    return QStringLiteral("getUserPrefs");
}

UpdateUserPrefsCommand::UpdateUserPrefsCommand(
    Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QMap<QString, QString>& prefs)
    : NetworkCommandBase(agent, taskRef, nullptr)
    , m_prefs(prefs)
{
}

QString UpdateUserPrefsCommand::eventName() const
{
    return QStringLiteral("updateUserPrefs");
}

// The preferences sit one level down, under "prefs": a map of lang to en becomes {"prefs":
// {"lang": "en"}}. An empty map still writes "prefs", as an empty object.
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

QString CloseSessionCommand::eventName() const
{
    return QStringLiteral("closeSession");
}

} // namespace ChatV2
