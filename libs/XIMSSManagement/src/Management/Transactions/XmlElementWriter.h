#pragma once

#include <QString>
#include <QStringView>
#include <QXmlStreamWriter>

/// A scoped element on a QXmlStreamWriter: the start tag is written when the
/// object is built, the matching end tag when it is destroyed.
class XmlElementWriter
{
public:
    XmlElementWriter(QXmlStreamWriter& writer, const QString& name);
    XmlElementWriter(QXmlStreamWriter& writer, QStringView name);
    ~XmlElementWriter();

    XmlElementWriter(const XmlElementWriter&) = delete;
    XmlElementWriter& operator=(const XmlElementWriter&) = delete;

private:
    QXmlStreamWriter& m_writer;
};
