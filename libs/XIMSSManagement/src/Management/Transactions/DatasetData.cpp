#include "Transactions/DatasetData.h"

#include "Transactions/XimssXmlIO.h"
#include "Transactions/XmlElementWriter.h"

DatasetData::DatasetData(const QString& name)
    : m_name(name)
{
}

void DatasetData::add(const QString& key, const QVariant& value)
{
    if (!m_values.contains(key)) {
        m_values.insert(key, value);
    }
}

void DatasetData::toXml(QXmlStreamWriter& writer) const
{
    QList<QPair<QString, QString>> entries;
    entries.reserve(m_values.size());
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it) {
        entries.append({ it.key(), it.value().toString() });
    }
    XmlElementWriter element(writer, QStringLiteral("datasetData"));
    writer.writeAttribute(QStringLiteral("name"), m_name);
    WriteXimssDictionary(writer, entries);
}
