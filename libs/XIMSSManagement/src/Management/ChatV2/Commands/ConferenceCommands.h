#pragma once

// Commands of the conferences inside a chat.

#include "ChatV2/Commands/CommandShapes.h"
#include "ChatV2/Commands/NetworkCommandBase.h"
#include "ChatV2/ConferenceMode.h"
#include <QJsonObject>
#include <optional>

#include <QString>

namespace ChatV2 {

/// "joinConference": produce starts a conference (with an optional subject), consume joins it.
class JoinConferenceCommand : public ChatCommandBase
{
    Q_OBJECT

public:
    JoinConferenceCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& chatName,
        ConferenceMode mode, const std::optional<QString>& subject);

    QString eventName() const override;
    QCborMap body() const override;

private:
    ConferenceMode m_mode;
    std::optional<QString> m_subject;
};

/// "confSendEvent": the conference signalling; "info" is the given data with "op" set to the
/// operation word (replacing one the data has).
class ConfSendEventCommand : public ChatCommandBase
{
    Q_OBJECT

public:
    ConfSendEventCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& chatName,
        const QString& op, const QJsonObject& info);

    QString eventName() const override;
    QCborMap body() const override;

private:
    QCborMap m_info;
};

/// "leaveConference": "killConference" only when the conference ends for everyone.
class LeaveConferenceCommand : public ChatCommandBase
{
    Q_OBJECT

public:
    LeaveConferenceCommand(
        Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& chatName, bool killConference);

    QString eventName() const override;
    QCborMap body() const override;

private:
    bool m_killConference;
};

} // namespace ChatV2
