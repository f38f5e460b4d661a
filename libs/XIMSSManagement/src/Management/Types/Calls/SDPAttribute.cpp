/*
 * Reads and writes one "attr" element as a name with a text value. Reading clears the old content
 * first, so nothing of it survives a failed read. Writing demands a name but reading does not, so
 * isValid() tells whether fromXml() got a usable attribute.
 */
#include "Types/Calls/SDPAttribute.h"

#include "Types/Calls/CallHelpers.h"

#include <LibAssertion/Assert.h>

#include <QDebug>
#include <QStringList>

SDPAttribute::SDPAttribute(const QString& name)
    : m_name(name)
{
}

SDPAttribute::SDPAttribute(const QString& name, const QString& value)
    : m_name(name)
    , m_value(value)
{
}

void SDPAttribute::setName(const QString& value)
{
    LIB_ASSERT(!value.isEmpty(), "Input argument is empty!");
    m_name = value;
}

void SDPAttribute::clear()
{
    m_name.clear();
    m_value.clear();
}

void SDPAttribute::fromXml(QXmlStreamReader& reader)
{
    clear();
    if (reader.name() != QLatin1String("attr")) {
        return;
    }
    QString name;
    // A missing name brings a warning and leaves m_name empty, while the text is still read. A
    // name that is present but empty goes on to the assertion in setName().
    if (SDP::tryReadAttribute(reader, QStringLiteral("name"), name)) {
        setName(name);
    }
    // This moves the reader to the end element, so the XML attribute has to be read before it. A
    // child element inside "attr" raises an error on the reader.
    m_value = reader.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
}

void SDPAttribute::toXml(QXmlStreamWriter& writer) const
{
    if (!isValid()) {
        qWarning() << "Current '" << QStringLiteral("SDPAttribute") << "' is not valid!";
        return;
    }
    if (m_value.isEmpty()) {
        writer.writeEmptyElement(QStringLiteral("attr"));
        writer.writeAttribute(QStringLiteral("name"), m_name);
        return;
    }
    writer.writeStartElement(QStringLiteral("attr"));
    writer.writeAttribute(QStringLiteral("name"), m_name);
    writer.writeCharacters(m_value);
    writer.writeEndElement();
}

bool SDPAttribute::equal(const SDPAttribute& other) const
{
    return m_name == other.m_name && m_value == other.m_value;
}

QString SDPAttribute::toQString() const
{
    return QStringList { QStringLiteral("SDPAttribute"), QStringLiteral("Name: %1").arg(m_name),
        QStringLiteral("Value: %1").arg(m_value) }
        .join(QLatin1Char('\n'));
}
