#include "Transactions/XmlElementWriter.h"

XmlElementWriter::XmlElementWriter(QXmlStreamWriter& writer, const QString& name)
    : m_writer(writer)
{
    m_writer.writeStartElement(name);
}

XmlElementWriter::XmlElementWriter(QXmlStreamWriter& writer, QStringView name)
    : XmlElementWriter(writer, name.toString())
{
}

XmlElementWriter::~XmlElementWriter()
{
    m_writer.writeEndElement();
}
