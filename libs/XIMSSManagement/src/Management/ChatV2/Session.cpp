/*
 * Fills a session from the XIMSS session info and derives the short id, domain and version from
 * stored or given text.
 */
#include "ChatV2/Session.h"

#include "Types/Agent/XIMSSSessionInfo.h"
#include "Types/Agent/XimssUtils.h"

#include <LibAssertion/Assert.h>

namespace ChatV2 {

Session Session::create(const XIMSS::XIMSSSessionInfo& info)
{
    Session session;
    LIB_ASSERT(!info.isNull(), "SessionInfo cannot be null!");
    // Still needed after the assertion, for when execution continues past it.
    if (info.isNull()) {
        return session;
    }
    session.m_userName = info.userName();
    session.m_sessionId = info.sessionId();
    session.m_realName = info.realName();
    return session;
}

QString Session::shortId() const
{
    return XimssUtils::shortSessionId(m_sessionId);
}

QString Session::domain() const
{
    const int at = m_userName.indexOf(QLatin1Char('@'));
    return at < 0 ? QString() : m_userName.mid(at + 1);
}

void Session::setVesion(const QString& text)
{
    m_version = QVersionNumber::fromString(text.mid(1));
}

} // namespace ChatV2
