#include "Transactions/XimssXmlIO.h"

#include "Types/Xml/XmlNodeUtils.h"

void WriteXimssDictionary(QXmlStreamWriter& writer, const QList<QPair<QString, QString>>& entries)
{
    for (const auto& entry : entries) {
        writer.writeStartElement(QStringLiteral("subKey"));
        writer.writeAttribute(QStringLiteral("key"), entry.first);
        writer.writeCharacters(entry.second);
        writer.writeEndElement();
    }
}

QList<QString> ReadXimssArray(QXmlStreamReader& reader)
{
    QList<QString> items;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name().compare(QLatin1String("subValue"), Qt::CaseInsensitive) == 0) {
            items.append(reader.readElementText());
        }
    }
    return items;
}

QList<QString> ReadXimssArray(XMLNode node)
{
    const QString text = XmlNodeUtils::toXmlString(node, true);
    QXmlStreamReader reader(text);
    return ReadXimssArray(reader);
}

QList<QString> ReadXimssArray(QStringView text)
{
    QXmlStreamReader reader(text.toString());
    return ReadXimssArray(reader);
}
