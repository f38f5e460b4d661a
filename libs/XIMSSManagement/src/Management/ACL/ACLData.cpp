#include "ACL/ACLData.h"

#include "LibAssertion/ArgumentWarning.h"

#include <QDebug>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace Kestrune::Environment {

ACLRecord::Mode ACLData::mode(const QString& pattern) const
{
    const auto found = m_data.constFind(pattern);
    return found == m_data.constEnd() ? ACLRecord::null : found->mode();
}

ACLRecord ACLData::getACL(const QString& pattern) const
{
    return m_data.value(pattern);
}

void ACLData::addData(const QString& pattern, const ACLRecord& record)
{
    m_data.insert(pattern, record);
}

void ACLData::update(const QString& pattern, const ACLRecord& record)
{
    const auto found = m_data.find(pattern);
    if (found == m_data.end()) {
        m_data.insert(pattern, record);
        return;
    }
    found->update(record);
}

void ACLData::update(const ACLData& other)
{
    for (auto it = other.m_data.constBegin(); it != other.m_data.constEnd(); ++it) {
        if (m_data.contains(it.key()) && it->isClear()) {
            m_data.remove(it.key());
            continue;
        }
        update(it.key(), it.value());
    }
}

QString ACLData::toXml(const QString& rootName, const QString& id, const QString& attributeName,
    const QString& attributeValue, bool autoFormatting) const
{
    if (rootName.isEmpty()) {
        LibAssertion::warnInputArgument(QStringLiteral("rootName"), "' is empty!");
        return QString();
    }
    if (id.isEmpty()) {
        LibAssertion::warnInputArgument(QStringLiteral("id"), "' is empty!");
        return QString();
    }
    QString out;
    QXmlStreamWriter writer(&out);
    writer.setAutoFormatting(autoFormatting);
    writer.writeStartElement(rootName);
    writer.writeAttribute(QStringLiteral("id"), id);
    if (!attributeName.isEmpty()) {
        writer.writeAttribute(attributeName, attributeValue);
    }
    for (auto it = m_data.constBegin(); it != m_data.constEnd(); ++it) {
        writer.writeStartElement(QStringLiteral("aclElem"));
        writer.writeAttribute(QStringLiteral("pattern"), it.key());
        if (it->hasMode()) {
            writer.writeAttribute(QStringLiteral("mode"), ACLRecord::toQString(it->mode()));
        }
        const QString letters = it->toQString();
        if (!letters.isEmpty()) {
            writer.writeCharacters(letters);
        }
        writer.writeEndElement();
    }
    writer.writeEndElement();
    return out;
}

QString ACLData::toXml(bool autoFormatting) const
{
    if (m_data.isEmpty()) {
        return QString();
    }
    QString out;
    QXmlStreamWriter writer(&out);
    writer.setAutoFormatting(autoFormatting);
    writer.writeStartElement(QStringLiteral("ACLNote"));
    for (auto it = m_data.constBegin(); it != m_data.constEnd(); ++it) {
        writer.writeStartElement(QStringLiteral("aclElem"));
        if (writer.hasError()) {
            qWarning().noquote() << QStringLiteral("'QXmlStreamWriter' has error! Error text: write failed");
            return QString();
        }
        if (!it.key().isEmpty()) {
            writer.writeAttribute(QStringLiteral("pattern"), it.key());
        }
        if (!it->isNull()) {
            writer.writeCharacters(it->toQString());
        }
        writer.writeEndElement();
    }
    writer.writeEndElement();
    return out;
}

QList<QString> ACLData::receivers(const ACLData& acl)
{
    QList<QString> names;
    for (auto it = acl.m_data.constBegin(); it != acl.m_data.constEnd(); ++it) {
        if (!it->isClear()) {
            names.append(it.key());
        }
    }
    return names;
}

void ACLData::fromXml(DomainType type, const QString& xml)
{
    if (xml.isEmpty()) {
        return;
    }
    m_data.clear();
    QXmlStreamReader reader(xml);
    // atEnd() is also true once the reader has met an error.
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement() || reader.name() != QLatin1String("aclElem")) {
            continue;
        }
        const QXmlStreamAttributes attributes = reader.attributes();
        QString pattern;
        if (attributes.hasAttribute(QLatin1String("pattern"))) {
            pattern = attributes.value(QLatin1String("pattern")).toString();
            if (pattern.isEmpty()) {
                qWarning() << "Attribute '" << QStringLiteral("pattern") << "' value is empty!";
                return;
            }
        }
        QString modeKey;
        const bool hasMode = attributes.hasAttribute(QLatin1String("mode"));
        if (hasMode) {
            modeKey = attributes.value(QLatin1String("mode")).toString();
        }
        // The element's text holds the letters; reading it also moves past the element.
        const QString letters = reader.readElementText(QXmlStreamReader::IncludeChildElements);
        if (!pattern.isEmpty()) {
            ACLRecord record(type);
            record.fromQString(letters);
            m_data.insert(pattern, record);
        }
        if (!hasMode) {
            continue;
        }
        if (modeKey.isEmpty()) {
            qWarning() << "Attribute '" << QStringLiteral("mode") << "' value is empty!";
            return;
        }
        if (pattern.isEmpty()) {
            qWarning() << "Current peer is empty! Set current mode failed!";
            continue;
        }
        ACLRecord::Mode mode = ACLRecord::null;
        ACLRecord::fromQString(modeKey, mode);
        m_data[pattern].setMode(mode);
    }
    if (reader.hasError()) {
        qWarning().noquote() << QString("Read xml failed with error '" + reader.errorString() + "'!");
    }
}

void ACLData::fromXml(const QString& xml)
{
    fromXml(DomainType::NoType, xml);
}

void ACLData::addData(const Map& records)
{
    for (auto it = records.cbegin(); it != records.cend(); ++it) {
        if (!m_data.contains(it.key())) {
            m_data.insert(it.key(), it.value());
        }
    }
}

void ACLData::removeClearRecords()
{
    for (auto it = m_data.begin(); it != m_data.end();) {
        it = it->isClear() ? m_data.erase(it) : std::next(it);
    }
}

void ACLData::setMode(ACLRecord::Mode mode)
{
    for (auto& record : m_data) {
        record.setMode(mode);
    }
}

void ACLData::setType(DomainType type)
{
    for (auto& record : m_data) {
        record.setType(type);
    }
}

void ACLData::setMode(const QString& pattern, ACLRecord::Mode mode)
{
    auto it = m_data.find(pattern);
    if (it != m_data.end()) {
        it->setMode(mode);
    }
}

void ACLData::setType(const QString& pattern, DomainType type)
{
    auto it = m_data.find(pattern);
    if (it != m_data.end()) {
        it->setType(type);
    }
}

void ACLData::sync(const ACLData& server)
{
    QList<QString> missing;
    for (auto it = m_data.cbegin(); it != m_data.cend(); ++it) {
        if (!server.contains(it.key())) {
            missing.append(it.key());
        }
    }
    for (auto it = server.m_data.cbegin(); it != server.m_data.cend(); ++it) {
        update(it.key(), it.value());
    }
    for (const QString& pattern : missing) {
        setMode(pattern, ACLRecord::clear);
    }
}

ACLData ACLData::difference(const ACLData& source, const ACLData& result)
{
    ACLData changes;
    if (source == result) {
        return changes;
    }
    if (source.isEmpty()) {
        return result;
    }
    if (result.isEmpty()) {
        changes = source;
        changes.setMode(ACLRecord::clear);
        return changes;
    }
    for (auto it = result.data().cbegin(); it != result.data().cend(); ++it) {
        if (!source.contains(it.key()) || source.getACL(it.key()) != it.value()) {
            changes.addData(it.key(), it.value());
        }
    }
    for (auto it = source.data().cbegin(); it != source.data().cend(); ++it) {
        if (!result.contains(it.key())) {
            ACLRecord cleared = it.value();
            cleared.setMode(ACLRecord::clear);
            changes.addData(it.key(), cleared);
        }
    }
    return changes;
}

} // namespace Kestrune::Environment
