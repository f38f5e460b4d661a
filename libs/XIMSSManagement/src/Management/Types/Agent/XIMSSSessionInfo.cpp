/*
 * Reads the root "session" element of a login reply into fields, logs the reply with a shortened
 * id, and hands any second-factor offer to X2Auth. fromXml works on a DOM document, and each early
 * return happens before a field is filled. Both log forms, the dump in fromXml and toQString, get
 * the id through XimssUtils::shortSessionId.
 */
#include "Types/Agent/XIMSSSessionInfo.h"

#include "Types/Agent/ArgumentGuard.h"
#include "Types/Agent/XimssUtils.h"

#include "Logging/LogMasking.h"

#include <QDebug>
#include <QDomDocument>
#include <QRegularExpression>

namespace XIMSS {

void XIMSSSessionInfo::fromXml(const QString& source)
{
    // Comes first so that isNull() is true after a failed read, even when the object held a
    // session before.
    reset();
    QDomDocument document;
    if (!readDocument(source, document)) {
        return;
    }

    const QDomElement session = document.firstChildElement(QStringLiteral("session"));
    if (session.isNull()) {
        qCritical() << "Read session info failed!";
        return;
    }

    m_sessionId = session.attribute(QStringLiteral("urlID"));
    // Must stay ahead of the dump below, the first message here that is built from text containing
    // the id.
    Kestrune::rememberSessionId(m_sessionId.toStdString());
    m_userName = session.attribute(QStringLiteral("userName"));
    m_realName = session.attribute(QStringLiteral("realName"));
    m_version = session.attribute(QStringLiteral("version"));
    m_random = session.attribute(QStringLiteral("random"));

    // The dump shows the session id only in its short form.
    static const QRegularExpression urlId(QStringLiteral("(urlID\\s*=\\s*[\"'])([^\"']*)([\"'])"));
    QString shortId = m_sessionId.isEmpty() ? QString() : XimssUtils::shortSessionId(m_sessionId);
    shortId.remove(QLatin1Char('\\')); // no back-references from server data
    QString dump = source;
    // Groups 1 and 3 put the attribute name and quotes back, so urlID="12-ab" is logged as
    // urlID="12-". The pattern has only three groups, so a short id that starts with a digit
    // cannot turn \1 into a two-digit reference.
    dump.replace(urlId, QStringLiteral("\\1") + shortId + QStringLiteral("\\3"));
    qDebug().noquote() << "Received session:" << dump;

    // A session without a second-factor offer (the ordinary sign-in) has none to read.
    const QDomNodeList offers = document.elementsByTagName(QStringLiteral("x2auth"));
    // The search covers any depth, and only the first offer counts. This X2Auth::fromXml overload
    // adds to what is there and relies on the reset above.
    if (!offers.isEmpty()) {
        m_x2Auth.fromXml(offers.at(0));
    }
}

void XIMSSSessionInfo::reset()
{
    m_sessionId.clear();
    m_userName.clear();
    m_realName.clear();
    m_version.clear();
    m_x2Auth.reset();
}

bool XIMSSSessionInfo::isNull() const
{
    return m_sessionId.isEmpty() && m_userName.isEmpty() && m_realName.isEmpty() && m_version.isEmpty()
        && m_x2Auth.isNull();
}

QString XIMSSSessionInfo::toQString() const
{
    QStringList lines {
        QStringLiteral("Session id: %1 ")
            .arg(m_sessionId.isEmpty() ? QString() : XimssUtils::shortSessionId(m_sessionId)),
        QStringLiteral("User name: %1 ").arg(m_userName),
        QStringLiteral("Real name: %1 ").arg(m_realName),
        QStringLiteral("XIMSS protocol version: %1 ").arg(m_version),
        QStringLiteral("Random: %1 ").arg(m_random),
    };
    if (!m_x2Auth.isNull()) {
        lines.append(QStringLiteral("x2auth info:\n%1").arg(m_x2Auth.toQString()));
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace XIMSS
