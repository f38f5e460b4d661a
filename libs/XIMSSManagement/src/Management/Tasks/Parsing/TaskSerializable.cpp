#include "Tasks/Parsing/TaskSerializable.h"

#include "Tasks/Parsing/TaskXmlWriter.h"

#include <QXmlStreamReader>

namespace Tasks {

namespace {

/// Parses @p text and adds it as the last child of @p node; nothing for an empty or
/// malformed text.
void addParsed(XMLNode node, const QString& text)
{
    if (text.isEmpty()) {
        return;
    }
    const QByteArray utf8 = text.toUtf8();
    const XMLNode parsed = XMLNode::parseString(utf8.constData());
    if (!parsed.isEmpty()) {
        node.addChild(parsed);
    }
}

/// Adds the attachment parts of @p files (WriteFiles) as further children of @p node.
void addParts(XMLNode node, const std::optional<Kestrune::Mail::MimeCollection>& files)
{
    QString parts;
    {
        QXmlStreamWriter writer(&parts);
        WriteFiles(writer, files);
    }
    if (parts.isEmpty()) {
        return;
    }
    // The kit parses one root element: the parts are wrapped and then added one by one.
    const QByteArray wrapped = (QStringLiteral("<parts>") + parts + QStringLiteral("</parts>")).toUtf8();
    const XMLNode root = XMLNode::parseString(wrapped.constData());
    for (int i = 0; i < root.nChildNode(); ++i) {
        node.addChild(root.getChildNode(i));
    }
}

} // namespace

TaskSerializable::TaskSerializable(const Task& task)
    : TaskSerializable(task, Method::Publish, std::nullopt)
{
}

TaskSerializable::TaskSerializable(const Task& task, Method method)
    : TaskSerializable(task, method, std::nullopt)
{
}

TaskSerializable::TaskSerializable(const Task& task, const std::optional<Kestrune::Mail::MimeCollection>& files)
    : TaskSerializable(task, Method::Publish, files)
{
}

TaskSerializable::TaskSerializable(
    const Task& task, Method method, const std::optional<Kestrune::Mail::MimeCollection>& files)
{
    setStreamWriter([task, method, files](QXmlStreamWriter& writer) { WriteTaskToXml(writer, task, method, files); });
    setNodeWriter([task, method, files](XMLNode node) {
        QString text;
        {
            QXmlStreamWriter writer(&text);
            WriteTaskToXml(writer, task, method, std::nullopt);
        }
        addParsed(node, text);
        addParts(node, files);
    });
}

TaskSerializable::TaskSerializable(QString xml, std::optional<Kestrune::Mail::MimeCollection> files)
{
    xml.remove(QLatin1Char('\n'));
    setStreamWriter([xml, files](QXmlStreamWriter& writer) {
        QXmlStreamReader reader(xml);
        while (!reader.atEnd()) {
            reader.readNext();
            if (reader.hasError()) {
                break;
            }
            if (reader.tokenType() != QXmlStreamReader::StartDocument
                && reader.tokenType() != QXmlStreamReader::EndDocument) {
                writer.writeCurrentToken(reader);
            }
        }
        WriteFiles(writer, files);
    });
    setNodeWriter([xml, files](XMLNode node) {
        addParsed(node, xml);
        addParts(node, files);
    });
}

} // namespace Tasks
