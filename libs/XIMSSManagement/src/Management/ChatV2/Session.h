#pragma once

#include "ChatV2/SessionSettings.h"
#include "ChatV2/SessionStatus.h"

#include <QMetaType>
#include <QString>
#include <QVersionNumber>

namespace XIMSS {
class XIMSSSessionInfo;
}

namespace ChatV2 {

/// Who the user is in the chat service (address, real name, XIMSS session id), the protocol
/// version the server announced, the session limits and whether conferences are offered.
/// A plain value; the session id never reaches a log but in its short form.
class Session
{
public:
    Session() = default;

    /// The user name, session id and real name of @p info; a null @p info is reported and
    /// gives an empty session.
    static Session create(const XIMSS::XIMSSSessionInfo& info);

    QString peer() const { return m_userName; }
    QString userName() const { return m_userName; }
    void setPeer(const QString& userName) { m_userName = userName; }
    QString realName() const { return m_realName; }
    void setRealName(const QString& realName) { m_realName = realName; }
    QString sessionId() const { return m_sessionId; }
    void setSessionId(const QString& sessionId) { m_sessionId = sessionId; }
    /// The session id shortened for logs.
    QString shortId() const;
    /// The part of the user name after "@"; empty when it has none.
    QString domain() const;

    QVersionNumber version() const { return m_version; }
    /// Parses @p text without its first character (the service writes "v1.0.5"); a text that
    /// does not parse gives an empty version, which compares lower than any real one.
    void setVesion(const QString& text);

    SessionStatus status() const { return m_status; }
    void setStatus(SessionStatus status) { m_status = status; }
    SessionSettings settings() const { return m_settings; }
    void setSettings(SessionSettings settings) { m_settings = settings; }
    bool hasConferences() const { return m_conferencesAvailable; }
    void setConferenceAvailable(bool available) { m_conferencesAvailable = available; }

    /// Both the user name and the session id are empty.
    bool isNull() const { return m_userName.isEmpty() && m_sessionId.isEmpty(); }

private:
    QString m_userName;
    QString m_sessionId;
    QVersionNumber m_version;
    QString m_realName;
    SessionStatus m_status = SessionStatus::Off;
    SessionSettings m_settings;
    bool m_conferencesAvailable = false;
};

} // namespace ChatV2

Q_DECLARE_METATYPE(ChatV2::Session)
