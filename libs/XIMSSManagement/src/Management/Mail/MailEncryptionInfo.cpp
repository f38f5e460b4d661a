/*
 * Turns the signing and encryption choices of a message into one XML element and back. Both public
 * writers go through write() and differ in whether the password may appear. Reading starts with
 * reset(), and flags are written when set, so a missing attribute reads back as false and nothing
 * of an earlier value survives.
 */
#include "Mail/MailEncryptionInfo.h"

#include <QDebug>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

MailEncryptionInfo::MailEncryptionInfo(bool isSigned, bool isEncrypted, const QString& password)
    : m_signed(isSigned)
    , m_encrypted(isEncrypted)
    , m_password(password)
{
}

MailEncryptionInfo::MailEncryptionInfo(bool isSigned, bool isEncrypted)
    : MailEncryptionInfo(isSigned, isEncrypted, QString())
{
}

QString MailEncryptionInfo::write(bool withPassword) const
{
    QString text;
    QXmlStreamWriter writer(&text);
    writer.writeEmptyElement(QStringLiteral("encrypt"));
    if (m_signed) {
        writer.writeAttribute(QStringLiteral("isSigned"), QStringLiteral("yes"));
    }
    if (m_encrypted) {
        writer.writeAttribute(QStringLiteral("isEncrypted"), QStringLiteral("yes"));
    }
    // An empty password leaves the attribute out; deserialize() then yields an empty password
    // again, so the round trip holds.
    if (withPassword && !m_password.isEmpty()) {
        writer.writeAttribute(QStringLiteral("password"), m_password);
    }
    // Ending the document closes the element; the line break it adds is not part of the form.
    writer.writeEndDocument();
    while (text.endsWith(QLatin1Char('\n'))) {
        text.chop(1);
    }
    return text;
}

QString MailEncryptionInfo::serialize() const
{
    return write(true);
}

QString MailEncryptionInfo::serializeWithoutPassword() const
{
    return write(false);
}

void MailEncryptionInfo::deserialize(const QString& text)
{
    reset();
    QXmlStreamReader reader(text);
    while (!reader.atEnd()) {
        reader.readNext();
        // Values taken from an element before the error are kept.
        if (reader.hasError()) {
            break;
        }
        if (!reader.isStartElement() || reader.name() != QLatin1String("encrypt")) {
            continue;
        }
        const QXmlStreamAttributes attributes = reader.attributes();
        // The comparison is exact: "Yes" or "1" reads as false. A later encrypt element overrides
        // just the attributes it has itself.
        if (attributes.hasAttribute(QStringLiteral("isSigned"))) {
            m_signed = attributes.value(QStringLiteral("isSigned")) == QLatin1String("yes");
        }
        if (attributes.hasAttribute(QStringLiteral("isEncrypted"))) {
            m_encrypted = attributes.value(QStringLiteral("isEncrypted")) == QLatin1String("yes");
        }
        if (attributes.hasAttribute(QStringLiteral("password"))) {
            m_password = attributes.value(QStringLiteral("password")).toString();
        }
    }
    // Text that ends too early is an error too, so an empty string logs this warning and leaves
    // the value reset.
    if (reader.hasError()) {
        qWarning().noquote() << QStringLiteral("Read xml failed with error '%1'!").arg(reader.errorString());
    }
}

void MailEncryptionInfo::reset()
{
    m_signed = false;
    m_encrypted = false;
    m_password.clear();
}
