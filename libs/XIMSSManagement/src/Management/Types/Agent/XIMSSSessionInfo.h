#pragma once

#include "Types/Agent/XIMSSX2Auth.h"

#include <QMetaType>
#include <QString>

namespace XIMSS {

/// The identity of a logged-in session as the server states it in the "session" element of
/// the login reply, with the second-factor offer when the server demands one.
class XIMSSSessionInfo
{
public:
    /// Resets, then reads the text of a "session" element (the element must be the root).
    void fromXml(const QString& source);
    /// Empties session id, user name, real name and version and the second-factor offer.
    void reset();
    /// True when session id, user name, real name and version are empty and there is no offer.
    bool isNull() const;

    QString sessionId() const { return m_sessionId; }
    QString userName() const { return m_userName; }
    QString realName() const { return m_realName; }
    QString version() const { return m_version; }
    QString random() const { return m_random; }
    X2Auth x2Auth() const { return m_x2Auth; }

    void setSessionId(const QString& value) { m_sessionId = value; }
    void setUserName(const QString& value) { m_userName = value; }
    void setRealName(const QString& value) { m_realName = value; }
    void setVersion(const QString& value) { m_version = value; }

    /// The multi-line form for logs; the session id appears only in its short form.
    QString toQString() const;

private:
    QString m_sessionId;
    QString m_userName;
    QString m_realName;
    QString m_version;
    QString m_random;
    X2Auth m_x2Auth;
};

} // namespace XIMSS

Q_DECLARE_METATYPE(XIMSS::XIMSSSessionInfo)
