/*
 * Converts between QHostAddress values and their bracketed text, checks port and payload ranges,
 * and looks up XML attributes of the current element. The formatting functions answer bad input
 * with a warning and a null string. tryReadAttribute() does its lookup through
 * tryReadOptionalAttribute() and adds the warning for a missing attribute. The only state kept
 * between calls is the two compiled patterns.
 */
#include "Types/Calls/CallHelpers.h"

#include <LibAssertion/ArgumentWarning.h>

#include <QDebug>
#include <QRegularExpression>
#include <QXmlStreamAttributes>

namespace SDP {

bool isPortValid(int port)
{
    return port >= 0 && port <= 65535;
}

bool isRemotePortValid(int port)
{
    return port >= 1 && port <= 65535;
}

bool isPayloadTypeValid(int id)
{
    return id >= 0 && id <= 127;
}

QString getFormattedIP(const QHostAddress& ip, int port)
{
    if (ip.isNull()) {
        LibAssertion::warnInputArgument("ip", "' is null or empty!");
        return QString();
    }
    if (!isPortValid(port)) {
        LibAssertion::warnInputArgument("port", "' is not valid!");
        return QString();
    }
    return QStringLiteral("[%1]:%2").arg(ip.toString()).arg(port);
}

QString getFormattedIP(const QHostAddress& ip)
{
    if (ip.isNull()) {
        LibAssertion::warnInputArgument("ip", "' is null!");
        return QString();
    }
    return QStringLiteral("[%1]").arg(ip.toString());
}

void getIPAndPort(const QString& source, QHostAddress& ip, int& port)
{
    // The greedy address part runs to the last "]:" in the text, and the brackets keep the colons
    // of an IPv6 address apart from the port: "[2001:db8::7]:60000" gives "2001:db8::7" and
    // "60000". The pattern is not anchored, so text before the bracket is ignored.
    static const QRegularExpression pattern(QStringLiteral("\\[(?<ip>.*)\\]:(?<port>.*)"));
    const QRegularExpressionMatch match = pattern.match(source);
    if (!match.hasMatch()) {
        return;
    }
    const QString ipText = match.captured(QStringLiteral("ip"));
    if (ipText.isEmpty()) {
        ip = QHostAddress();
        return;
    }
    ip = QHostAddress(ipText);
    bool ok = false;
    const int value = match.captured(QStringLiteral("port")).toInt(&ok, 10);
    // A failed toInt() returns 0, which isPortValid() accepts, so ok must be tested as well. "abc"
    // and "70000" both end as -1.
    port = (ok && isPortValid(value)) ? value : -1;
}

QHostAddress getIP(const QString& source)
{
    if (source.isEmpty()) {
        LibAssertion::warnInputArgument("source", "' is empty!");
        return QHostAddress();
    }
    static const QRegularExpression pattern(QStringLiteral("\\[(?<ip>.*)\\]"));
    const QRegularExpressionMatch match = pattern.match(source);
    if (!match.hasMatch()) {
        return QHostAddress();
    }
    const QString ipText = match.captured(QStringLiteral("ip"));
    if (ipText.isEmpty()) {
        return QHostAddress();
    }
    return QHostAddress(ipText);
}

bool tryReadOptionalAttribute(QXmlStreamReader& reader, const QString& attributeName, QString& value)
{
    if (attributeName.isEmpty()) {
        LibAssertion::warnInputArgument("attributeName", "' is empty!");
        return false;
    }
    const QXmlStreamAttributes attributes = reader.attributes();
    for (const QXmlStreamAttribute& attribute : attributes) {
        // The qualified name includes a namespace prefix, and the comparison is case-sensitive.
        if (attribute.qualifiedName() == attributeName) {
            value = attribute.value().toString();
            return true;
        }
    }
    return false;
}

bool tryReadAttribute(QXmlStreamReader& reader, const QString& attributeName, QString& value)
{
    if (tryReadOptionalAttribute(reader, attributeName, value)) {
        return true;
    }
    // An empty name was already warned about in tryReadOptionalAttribute(), so it is not reported
    // twice.
    if (!attributeName.isEmpty()) {
        qWarning() << "No attribute with name '" << attributeName << "' was found!";
    }
    return false;
}

} // namespace SDP
