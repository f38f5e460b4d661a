/*
 * Turns the text of a "features" element into plain fields and renders those fields as text for
 * logs. fromXml starts from a reset object and walks the XML as a flat stream, so elements are
 * recognised by name at whatever depth they occur. Elements with other names are passed over. The
 * getters and toQString then work on whatever was gathered, and a field the server did not mention
 * keeps its default.
 */
#include "Types/Agent/XIMSSFeatures.h"

#include "LibAssertion/ArgumentWarning.h"
#include "Types/Agent/ArgumentGuard.h"

#include <QDebug>
#include <QXmlStreamReader>

void XIMSSFeatures::fromXml(const QString& source)
{
    reset();
    if (source.isEmpty()) {
        LibAssertion::warnInputArgument(QStringLiteral("source"), "' is empty!");
        return;
    }

    QXmlStreamReader reader(source);
    // atEnd() also becomes true after a parse error, so malformed text ends the loop and is
    // reported once below it.
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement()) {
            continue;
        }
        const QStringRef name = reader.name();
        if (name == QLatin1String("features")) {
            if (reader.attributes().hasAttribute(QLatin1String("domain"))) {
                m_domain = reader.attributes().value(QLatin1String("domain")).toString();
            }
        } else if (name == QLatin1String("sasl")) {
            // "sasl" may occur several times, and each occurrence adds an entry in document order.
            // For the other text elements the last occurrence wins.
            m_sasl.append(reader.readElementText());
        } else if (name == QLatin1String("starttls")) {
            // The presence of the element is the whole message; its content is not looked at.
            m_startTls = true;
        } else if (name == QLatin1String("nonce")) {
            m_nonce = reader.readElementText();
        } else if (name == QLatin1String("language")) {
            m_language = reader.readElementText();
        } else if (name == QLatin1String("signup")) {
            m_signUp = true;
        } else if (name == QLatin1String("connect")) {
            // Attributes have to be taken before readElementText(), which moves the reader on to
            // the end tag.
            const QXmlStreamAttributes attributes = reader.attributes();
            if (attributes.hasAttribute(QLatin1String("protocol"))) {
                m_protocol = attributes.value(QLatin1String("protocol")).toString();
            }
            if (attributes.hasAttribute(QLatin1String("port"))) {
                bool ok = false;
                const int port = attributes.value(QLatin1String("port")).toInt(&ok);
                // "5222" is stored as 5222, while "70000", "0" and "abc" all give -1. Without the
                // attribute the port is left as it was, which is -1 after the reset.
                m_port = (ok && port >= 1 && port <= 65535) ? port : -1;
            }
            m_connect = reader.readElementText();
        }
    }
    // Values read before a malformed spot stay set.
    if (reader.hasError()) {
        qWarning().noquote() << "Read xml failed! Error string:" << reader.errorString();
    }
}

void XIMSSFeatures::reset()
{
    *this = XIMSSFeatures();
}

QString XIMSSFeatures::toQString() const
{
    const auto yesNo = [](bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); };
    // "English" stands in for an empty language only in this text; language() still returns the
    // empty string.
    const QStringList lines {
        QStringLiteral("Domain: %1").arg(m_domain),
        QStringLiteral("SASL: %1").arg(m_sasl.join(QStringLiteral(", "))),
        QStringLiteral("Has 'starttls': %1").arg(yesNo(m_startTls)),
        QStringLiteral("Nonce: %1").arg(m_nonce),
        QStringLiteral("Language: %1").arg(m_language.isEmpty() ? QStringLiteral("English") : m_language),
        QStringLiteral("Has 'signup': %1").arg(yesNo(m_signUp)),
        QStringLiteral("Connect: %1").arg(m_connect),
        QStringLiteral("Protocol: %1").arg(m_protocol),
        QStringLiteral("Port: %1").arg(m_port),
    };
    return lines.join(QLatin1Char('\n'));
}
