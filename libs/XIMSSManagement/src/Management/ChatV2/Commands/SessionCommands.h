#pragma once

// Commands of the chat session and the user's preferences.

#include "ChatV2/Commands/CommandShapes.h"
#include "ChatV2/Commands/NetworkCommandBase.h"
#include "ChatV2/SessionStatus.h"
#include <QMap>

#include <QString>

namespace ChatV2 {

/// "setSessionStatus": "on" or "off".
class SetSessionStatusCommand : public NetworkCommandBase
{
    Q_OBJECT

public:
    SetSessionStatusCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, SessionStatus status);

    QString eventName() const override;
    QCborMap body() const override;

private:
    SessionStatus m_status;
};

/// "pong": the answer to the service's "ping".
class PongCommand : public EmptyBodyCommand
{
    Q_OBJECT

public:
    using EmptyBodyCommand::EmptyBodyCommand;

    QString eventName() const override;
};

/// "getUserPrefs".
class GetUserPrefsCommand : public EmptyBodyCommand
{
    Q_OBJECT

public:
    using EmptyBodyCommand::EmptyBodyCommand;

    QString eventName() const override;
};

/// "updateUserPrefs": one text member per preference.
class UpdateUserPrefsCommand : public NetworkCommandBase
{
    Q_OBJECT

public:
    UpdateUserPrefsCommand(
        Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QMap<QString, QString>& prefs);

    QString eventName() const override;
    QCborMap body() const override;

private:
    QMap<QString, QString> m_prefs;
};

/// "closeSession"; no operation of the client sends it.
class CloseSessionCommand : public EmptyBodyCommand
{
    Q_OBJECT

public:
    using EmptyBodyCommand::EmptyBodyCommand;

    QString eventName() const override;
};

} // namespace ChatV2
