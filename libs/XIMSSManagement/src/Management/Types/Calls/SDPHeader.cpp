/*
 * Stores the session-level fields of a call description and converts them to and from the
 * attributes of one "sdp" element. fromXml() starts from a cleared header and sends the attributes
 * it finds through the string setters, so parsed text meets the same checks as values set in code.
 * toXml() writes a valid header and leaves the element open, so the caller has to add the content
 * and close it. The two optional texts may be stored as empty or as "-", and the getters, equal()
 * and toXml() treat both forms alike.
 */
#include "Types/Calls/SDPHeader.h"

#include "Types/Calls/CallHelpers.h"

#include <LibAssertion/Assert.h>

#include <QDebug>
#include <QStringList>

namespace {

const QString Optional = QStringLiteral("-");

} // namespace

// No null check here, unlike setSourceIP(): a session may lack a media address, and isValid() does
// not ask for one.
void SDPHeader::setMediaIP(const QString& value)
{
    m_mediaIP = value == Optional ? QHostAddress() : SDP::getIP(value);
}

QString SDPHeader::sessionUserName() const
{
    return m_sessionUserName.isEmpty() ? Optional : m_sessionUserName;
}

void SDPHeader::setSessionUserName(const QString& value)
{
    setOptionalIfNullOrEmpty(value, m_sessionUserName);
}

void SDPHeader::setSessionID(const QString& value)
{
    LIB_ASSERT(!value.isEmpty(), "Input argument is empty!");
    m_sessionID = value;
}

void SDPHeader::setSessionVersion(const QString& value)
{
    LIB_ASSERT(!value.isEmpty(), "Input argument is empty!");
    m_sessionVersion = value;
}

void SDPHeader::setSourceIP(const QHostAddress& value)
{
    LIB_ASSERT(!value.isNull(), "Input argument is null!");
    m_sourceIP = value;
}

void SDPHeader::setSourceIP(const QString& value)
{
    // Passes through the other overload so that the parsed address meets its null check.
    setSourceIP(SDP::getIP(value));
}

QString SDPHeader::sessionName() const
{
    return m_sessionName.isEmpty() ? Optional : m_sessionName;
}

void SDPHeader::setSessionName(const QString& value)
{
    setOptionalIfNullOrEmpty(value, m_sessionName);
}

// Tests the fields themselves, because sessionUserName() and sessionName() return "-" for an empty
// field. Once either setter has been given an empty string the field holds "-", and the header no
// longer counts as null.
bool SDPHeader::isNull() const
{
    return m_mediaIP.isNull() && m_sourceIP.isNull() && m_sessionUserName.isEmpty() && m_sessionID.isEmpty()
        && m_sessionVersion.isEmpty() && m_sessionName.isEmpty();
}

// The media address, user name and session name are left out because toXml() can write "-" for
// them; the three fields tested here have no such substitute.
bool SDPHeader::isValid() const
{
    return !m_sessionID.isEmpty() && !m_sessionVersion.isEmpty() && !m_sourceIP.isNull();
}

void SDPHeader::clear()
{
    m_mediaIP = QHostAddress();
    m_sessionUserName.clear();
    m_sessionID.clear();
    m_sessionVersion.clear();
    m_sourceIP = QHostAddress();
    m_sessionName.clear();
}

void SDPHeader::toXml(QXmlStreamWriter& writer) const
{
    if (!isValid()) {
        qWarning() << "Current '" << QStringLiteral("SDPHeader") << "' is not valid!";
        return;
    }
    writer.writeStartElement(QStringLiteral("sdp"));
    writer.writeAttribute(QStringLiteral("ip"), m_mediaIP.isNull() ? Optional : SDP::getFormattedIP(m_mediaIP));
    // Read through the getter, as the subject below is, so that a field that was not set still
    // appears as "-".
    writer.writeAttribute(QStringLiteral("origUser"), sessionUserName());
    writer.writeAttribute(QStringLiteral("sessionID"), m_sessionID);
    writer.writeAttribute(QStringLiteral("sessionVersion"), m_sessionVersion);
    writer.writeAttribute(QStringLiteral("origIP"), SDP::getFormattedIP(m_sourceIP));
    writer.writeAttribute(QStringLiteral("subject"), sessionName());
}

void SDPHeader::fromXml(QXmlStreamReader& reader)
{
    clear();
    if (reader.name() != QLatin1String("sdp")) {
        return;
    }
    // One buffer serves all the reads; it is used just after a read has succeeded, so text from
    // the previous attribute is not carried over. A missing attribute leaves its field cleared,
    // and without "sessionID", for example, the header ends up not valid.
    QString value;
    if (SDP::tryReadAttribute(reader, QStringLiteral("ip"), value)) {
        setMediaIP(value);
    }
    if (SDP::tryReadAttribute(reader, QStringLiteral("origUser"), value)) {
        setSessionUserName(value);
    }
    if (SDP::tryReadAttribute(reader, QStringLiteral("sessionID"), value)) {
        setSessionID(value);
    }
    if (SDP::tryReadAttribute(reader, QStringLiteral("sessionVersion"), value)) {
        setSessionVersion(value);
    }
    if (SDP::tryReadAttribute(reader, QStringLiteral("origIP"), value)) {
        setSourceIP(value);
    }
    if (SDP::tryReadAttribute(reader, QStringLiteral("subject"), value)) {
        setSessionName(value);
    }
}

// The optional texts need their own comparison: a header filled in code without a user name holds
// an empty string, while the same header written and read back holds "-". A plain == would call
// them different.
bool SDPHeader::equal(const SDPHeader& other) const
{
    return m_mediaIP == other.m_mediaIP && m_sessionID == other.m_sessionID
        && m_sessionVersion == other.m_sessionVersion && m_sourceIP == other.m_sourceIP
        && equalOptionalValues(m_sessionUserName, other.m_sessionUserName)
        && equalOptionalValues(m_sessionName, other.m_sessionName);
}

QString SDPHeader::toQString() const
{
    if (isNull()) {
        return QString();
    }
    QStringList lines { QStringLiteral("SDPHeader") };
    // Unset fields give no line. An optional text stored as "-" is not empty, so it does appear,
    // as "Session name: -".
    if (!m_mediaIP.isNull()) {
        lines.append(QStringLiteral("Media ip: %1").arg(m_mediaIP.toString()));
    }
    if (!m_sessionUserName.isEmpty()) {
        lines.append(QStringLiteral("Session user name: %1").arg(m_sessionUserName));
    }
    if (!m_sessionID.isEmpty()) {
        lines.append(QStringLiteral("Session id: %1").arg(m_sessionID));
    }
    if (!m_sessionVersion.isEmpty()) {
        lines.append(QStringLiteral("Session version: %1").arg(m_sessionVersion));
    }
    if (!m_sourceIP.isNull()) {
        lines.append(QStringLiteral("Source ip: %1").arg(m_sourceIP.toString()));
    }
    if (!m_sessionName.isEmpty()) {
        lines.append(QStringLiteral("Session name: %1").arg(m_sessionName));
    }
    return lines.join(QLatin1Char('\n'));
}

// After the first call the target is not empty again until clear(), since empty input is stored as
// "-".
void SDPHeader::setOptionalIfNullOrEmpty(const QString& value, QString& target)
{
    target = value.isEmpty() ? Optional : value;
}

bool SDPHeader::isOptional(const QString& value) const
{
    return value == Optional;
}

bool SDPHeader::equalOptionalValues(const QString& first, const QString& second) const
{
    // Covers the mixed pairs; two empty strings or two "-" are already equal under the plain
    // comparison below.
    if ((isOptional(first) && second.isEmpty()) || (first.isEmpty() && isOptional(second))) {
        return true;
    }
    return first == second;
}
