#include "Forms/SettingsWidget/SettingsTabs/Identities/Identities.h"

#include "Agent/XIMSSAgent.h"
#include "Settings/Preferences/PrefSettingsManager.h"
#include "Types/Agent/XIMSSConnectionInfo.h"

#include <QtCore/QDebug>
#include <QtCore/QXmlStreamReader>
#include <QtCore/QXmlStreamWriter>

using Kestrune::Mail::Address;

namespace {

const QString UserFrom = QStringLiteral("UserFrom");
const QString UserFroms = QStringLiteral("UserFroms");

} // namespace

Identities::Identities(Kestrune::Environment::XIMSSAgent* agent)
    : m_agent(agent)
{
    readIdentities(agent);
}

void Identities::readIdentities(Kestrune::Environment::XIMSSAgent* agent)
{
    m_agent = agent;
    m_addresses.clear();
    m_current = -1;
    if (!agent)
        return;
    const QSharedPointer<XIMSSConnectionInfo> info = agent->getConnectionInfo();
    m_addresses << Address(info ? info->getUserName() : agent->peer(), info ? info->getRealName() : QString());
    m_current = 0;
    auto* prefs = agent->getPlugin<PrefSettingsManager>();
    if (!prefs)
        return;
    const QString from = prefs->value(UserFrom);
    if (!from.isEmpty()) {
        m_addresses << Address::createFrom(from);
        m_current = 1;
    }
    const QString froms = prefs->value(UserFroms);
    if (froms.isEmpty())
        return;
    QXmlStreamReader reader(froms);
    while (!reader.atEnd() && !reader.hasError()) {
        if (reader.readNext() == QXmlStreamReader::Characters && !reader.isWhitespace())
            m_addresses << Address::createFrom(reader.text().toString());
    }
}

QStringList Identities::peers() const
{
    QStringList result;
    for (const Address& address : m_addresses)
        result << address.getPeer();
    return result;
}

void Identities::setCurrentAddress(int index)
{
    if (index < 0 || index >= m_addresses.size()) {
        qWarning() << "invalid current index " << index;
        return;
    }
    m_current = index;
}

void Identities::addAddress(const Address& address)
{
    m_addresses << address;
}

void Identities::setAddress(int index, const Address& address)
{
    if (index < 1 || index >= m_addresses.size()) {
        qWarning() << "invalid update index " << index;
        return;
    }
    m_addresses[index] = address;
}

void Identities::removeAddress(int index)
{
    if (index < 1 || index >= m_addresses.size()) {
        qWarning() << "invalid revoved index " << index;
        return;
    }
    m_addresses.removeAt(index);
    if (index == m_current)
        m_current = 0;
    else if (index < m_current)
        --m_current;
}

Address Identities::chosenIdentity() const
{
    return m_current > 0 && m_current < m_addresses.size() ? m_addresses.at(m_current) : Address();
}

QVector<Address> Identities::furtherIdentities() const
{
    QVector<Address> further;
    for (int i = 1; i < m_addresses.size(); ++i) {
        if (i != m_current)
            further << m_addresses.at(i);
    }
    return further;
}

QString Identities::userFromsXml(const QVector<Address>& addresses)
{
    QString xml;
    QXmlStreamWriter writer(&xml);
    writer.writeStartElement(UserFroms);
    for (const Address& address : addresses)
        writer.writeTextElement(QStringLiteral("subValue"), address.toString());
    writer.writeEndElement();
    return xml;
}
