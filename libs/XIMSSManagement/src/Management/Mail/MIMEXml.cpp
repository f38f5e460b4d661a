// The XIMSS XML forms of a MIME part: the XMLNode writer, the stream writer, the
// XMLNode tree reader and the DOM reader.
#include "Mail/MIME.h"
#include "Mail/MailXml_p.h"

#include "Utils/StringUtils.h"

#include <LibAssertion/Assert.h>

#include <QDebug>
#include <QDomElement>
#include <QTextStream>
#include <QXmlStreamWriter>

namespace Kestrune::Mail {

namespace {

// Maps a type attribute for the XMLNode reader and never yields None: a text outside the list, an
// empty one included, becomes Text. Together with the Data fallback in treeSubtype, this means
// that a part read from a MIME element of the tree is never null.
MimeType treeType(const QString& text)
{
    if (text == QLatin1String("image")) {
        return MimeType::Image;
    }
    if (text == QLatin1String("audio")) {
        return MimeType::Audio;
    }
    if (text == QLatin1String("application")) {
        return MimeType::Application;
    }
    if (text == QLatin1String("message")) {
        return MimeType::Message;
    }
    if (text == QLatin1String("multipart")) {
        return MimeType::Multipart;
    }
    return MimeType::Text;
}

MimeSubtype treeSubtype(const QString& text)
{
    // The tree reader knows every accepted text except "related", "rtf" and "png".
    if (text == QLatin1String("related") || text == QLatin1String("rtf") || text == QLatin1String("png")) {
        return MimeSubtype::Data;
    }
    // An unknown text comes back from the lookup as None and is turned into Data here.
    const MimeSubtype subtype = MIME::subtypeFromString(text);
    return subtype == MimeSubtype::None ? MimeSubtype::Data : subtype;
}

/// Whether the body's last line (after its last line feed, up to a NUL) is empty
/// or whole, correctly padded base64 groups.
bool lastLineIsBase64(const QByteArray& body)
{
    QByteArray data = body;
    const int nul = data.indexOf('\0');
    if (nul >= 0) {
        data.truncate(nul);
    }
    // Only the text after the last line feed counts. "QUJD\n" leaves an empty last line and so
    // passes, as does an empty body, while "<a>\n</a>" is judged by "</a>" alone.
    const int lineFeed = data.lastIndexOf('\n');
    const QByteArray lastLine = lineFeed >= 0 ? data.mid(lineFeed + 1) : data;
    if (lastLine.isEmpty()) {
        return true;
    }
    return StringUtils::testBase64(lastLine.constData(), static_cast<std::size_t>(lastLine.size()));
}

// Cuts at the first NUL, since the callers hand the result on as a C string. A value that starts
// with a NUL gives an empty array, so applyToXML adds no text for it.
QByteArray upToNul(const QByteArray& value)
{
    const int nul = value.indexOf('\0');
    return nul >= 0 ? value.left(nul) : value;
}

// Leaves the attribute out for an empty value, so that optional fields are absent from the element
// instead of present and empty.
void setOnce(XMLNode& element, const char* name, const QString& value)
{
    if (!value.isEmpty()) {
        Xml::addAttribute(element, name, value);
    }
}

} // namespace

// Writes one of three forms, tested in this order: a reference to a part of a stored message, a
// reference to an uploaded or server-side file, or the part itself with its body or children. The
// parent is passed by value, yet the new element appears in the caller's tree; EncodeMime depends
// on that when it serialises its top node afterwards.
void MIME::applyToXML(XMLNode parent) const
{
    // This test has to come first: in a copy reference m_uploadID holds a message UID, which the
    // next branch would write as an upload id.
    if (isCopyMime()) {
        XMLNode element = parent.addChild("copyMIME");
        Xml::addAttribute(element, "folder", m_folderName);
        Xml::addAttribute(element, "UID", m_uploadID);
        setOnce(element, "partID", m_partID);
        return;
    }
    XMLNode element = parent.addChild("MIME");
    // A file reference carries no body, charset or part id. The server path wins over the upload
    // id: with both set, only fileName is written. The displayed name comes from m_uploadName
    // here, but from m_dispositionName in the form with a body.
    if (!m_uploadID.isEmpty() || !m_serverFilePath.isEmpty()) {
        if (m_serverFilePath.isEmpty()) {
            Xml::addAttribute(element, "uploadID", m_uploadID);
        }
        Xml::addAttribute(element, "Disposition-filename", m_uploadName);
        Xml::addAttribute(element, "estimatedSize", QString::number(m_estimatedSize));
        setOnce(element, "contentID", m_contentID);
        setOnce(element, "disposition", m_disposition);
        if (!m_serverFilePath.isEmpty()) {
            Xml::addAttribute(element, "fileName", m_serverFilePath);
        }
        QString type;
        QString subtype;
        // Both PKCS #7 subtypes are written under "application", whatever m_type holds.
        if (m_subtype == MimeSubtype::Pkcs7Signature) {
            type = QStringLiteral("application");
            subtype = QStringLiteral("pkcs7-signature");
        } else if (m_subtype == MimeSubtype::Pkcs7Mime) {
            type = QStringLiteral("application");
            subtype = QStringLiteral("pkcs7-mime");
        } else if (m_subtype == MimeSubtype::Data && (m_type == MimeType::Application || m_type == MimeType::Image)) {
            // Data says nothing specific about the content, so both texts are taken from the file
            // name. Other combinations keep the part's own type and subtype.
            mimeTypeFrom(m_uploadName, type, subtype);
        } else {
            type = typeToString();
            subtype = subtypeToString();
        }
        Xml::addAttribute(element, "type", type);
        Xml::addAttribute(element, "subtype", subtype);
        return;
    }

    Xml::addAttribute(element, "type", typeToString());
    Xml::addAttribute(element, "subtype", subtypeToString());
    // A multipart is only a container: its children are written recursively and in order, and the
    // return leaves out its charset, disposition, ids and value.
    if (m_type == MimeType::Multipart) {
        for (const MIME& child : m_children) {
            child.applyToXML(element);
        }
        return;
    }
    setOnce(element, "charset", m_charset);
    setOnce(element, "disposition", m_disposition);
    setOnce(element, "Disposition-filename", m_dispositionName);
    // Zero stands for an unknown size and is left out here, while the file reference above writes
    // the size even when it is zero.
    if (m_estimatedSize != 0) {
        Xml::addAttribute(element, "estimatedSize", QString::number(m_estimatedSize));
    }
    setOnce(element, "contentID", m_contentID);
    setOnce(element, "partID", m_partID);

    const bool xmlBody = m_subtype == MimeSubtype::Calendar || m_subtype == MimeSubtype::VellixXml
        || m_subtype == MimeSubtype::MaerluneXml;
    // These subtypes carry XML, which is added as a child element rather than as escaped text. A
    // body that passes the base64 test skips this branch and is written as text below. If parsing
    // gives an empty node, the element stays without a body.
    if (xmlBody && !lastLineIsBase64(m_value)) {
        const XMLNode parsed = XMLNode::parseString(upToNul(m_value).constData());
        if (!parsed.isEmpty()) {
            element.addChild(parsed);
        }
        return;
    }
    const QByteArray body = upToNul(m_value);
    if (!body.isEmpty()) {
        element.addText(body.constData());
    }
}

// Needs a copy reference, a server path or an upload id, because this form has no place for a
// body. The type and subtype are derived from the file name; m_type and m_subtype are not
// consulted.
void MIME::applyToXML(QXmlStreamWriter& writer) const
{
    if (isCopyMime()) {
        writer.writeStartElement(QStringLiteral("copyMIME"));
        writer.writeAttribute(QStringLiteral("folder"), m_folderName);
        writer.writeAttribute(QStringLiteral("UID"), m_uploadID);
        writer.writeAttribute(QStringLiteral("partID"), m_partID);
        writer.writeEndElement();
        return;
    }
    QString type;
    QString subtype;
    // The server path is tested before the upload id, as in the tree writer, but the name is taken
    // from m_dispositionName in this case and from m_uploadName for an upload.
    if (!m_serverFilePath.isEmpty()) {
        mimeTypeFrom(m_dispositionName, type, subtype);
        writer.writeStartElement(QStringLiteral("MIME"));
        writer.writeAttribute(QStringLiteral("type"), type);
        writer.writeAttribute(QStringLiteral("subtype"), subtype);
        writer.writeAttribute(QStringLiteral("fileName"), m_serverFilePath);
        writer.writeAttribute(QStringLiteral("Disposition-filename"), m_dispositionName);
        writer.writeEndElement();
        return;
    }
    // With nothing to refer to, the assertion is raised and no element is written, so the caller's
    // document stays balanced.
    if (m_uploadID.isEmpty()) {
        LIB_ASSERT_NOT_REACHED("Assert not reached!");
        return;
    }
    mimeTypeFrom(m_uploadName, type, subtype);
    writer.writeStartElement(QStringLiteral("MIME"));
    writer.writeAttribute(QStringLiteral("type"), type);
    writer.writeAttribute(QStringLiteral("subtype"), subtype);
    writer.writeAttribute(QStringLiteral("uploadID"), m_uploadID);
    writer.writeAttribute(QStringLiteral("Disposition-filename"), m_uploadName);
    writer.writeEndElement();
}

// Reads recursively. Only the outermost part receives the folder and UID, which makes isCopyMime()
// true for it: read with folder "INBOX" and UID 42, it is written again as a copyMIME with UID
// "42".
MIME MIME::fromXML(const XMLNode& element, const QString& folderName, int uid)
{
    const char* name = element.getName();
    if (name == nullptr || qstrcmp(name, "MIME") != 0) {
        return MIME();
    }
    MIME part;
    part.m_type = treeType(Xml::attribute(element, "type"));
    part.m_subtype = treeSubtype(Xml::attribute(element, "subtype"));
    // Direct text takes precedence. Without it, a message or calendar part may hold its content as
    // a nested element, and the first child is turned back into XML text.
    const char* text = element.getText();
    if (text != nullptr) {
        part.m_value = QByteArray(text);
    } else if (part.m_type == MimeType::Message || part.m_subtype == MimeSubtype::Calendar) {
        const XMLNode first = element.getChildNode(0);
        if (!first.isEmpty()) {
            part.m_value = Xml::toText(first, 1).toUtf8();
        }
    }
    part.m_charset = Xml::attribute(element, "charset");
    part.m_disposition = Xml::attribute(element, "disposition");
    // Type-name is used only when Disposition-filename is missing; one that is present but empty
    // is kept.
    part.m_dispositionName = element.isAttributeSet("Disposition-filename")
        ? Xml::attribute(element, "Disposition-filename")
        : Xml::attribute(element, "Type-name");
    part.m_contentID = Xml::attribute(element, "contentID");
    part.m_partID = Xml::attribute(element, "partID");
    // A missing or non-numeric attribute converts to 0.
    part.m_estimatedSize = Xml::attribute(element, "estimatedSize").toLongLong();
    part.m_uploadName = Xml::attribute(element, "Disposition-filename");
    part.m_serverFilePath = Xml::attribute(element, "fileName");
    part.m_folderName = folderName;
    part.m_uploadID = QString::number(uid);
    if (part.m_type == MimeType::Multipart) {
        for (int i = 0; i < element.nChildNode(); ++i) {
            const XMLNode child = element.getChildNode(i);
            const char* childName = child.getName();
            if (qstrcmp(childName, "MIME") == 0) {
                // The empty folder name keeps isCopyMime() false for nested parts.
                const MIME read = fromXML(child, QString(), 0);
                if (!read.isNull()) {
                    part.m_children.append(read);
                }
            } else if (qstrcmp(childName, "SMIMESignature") == 0) {
                // The signature element becomes a childless part without a value, so that queries
                // for Pkcs7Signature on the children find it.
                part.m_children.append(MIME(MimeType::Application, MimeSubtype::Pkcs7Signature, {}, {}));
            }
        }
    }
    return part;
}

MIME MIME::fromXML(const QDomElement& given)
{
    QDomElement element = given;
    if (element.tagName().isEmpty()) {
        element = element.nextSiblingElement();
    }
    if (element.tagName() != QLatin1String("MIME")) {
        qCritical().noquote() << QStringLiteral("Received XML tag doesn't start with MIME, but instead starts with '")
                + element.tagName() + QLatin1Char('\'');
        return MIME();
    }
    MIME part;
    // Unlike the tree reader, this one applies no fallback to Text or Data of its own, so callers
    // have to check the result with isNull().
    part.m_type = typeFromString(element.attribute(QStringLiteral("type")));
    part.m_subtype = subtypeFromString(element.attribute(QStringLiteral("subtype")));
    part.m_charset = element.attribute(QStringLiteral("charset"));
    // The content of these parts is markup, so the first child node is saved as XML instead of
    // being read as text.
    if (part.m_subtype == MimeSubtype::Calendar || part.m_subtype == MimeSubtype::Rfc822Headers
        || part.m_type == MimeType::Message) {
        QString saved;
        QTextStream stream(&saved);
        element.firstChild().save(stream, 0);
        // QTextStream buffers its output; without the flush, the string could still be incomplete
        // when it is read.
        stream.flush();
        part.m_value = saved.trimmed().toUtf8();
    } else {
        // Only the first text node is taken; element children before it are skipped.
        for (QDomNode node = element.firstChild(); !node.isNull(); node = node.nextSibling()) {
            if (node.isText()) {
                part.m_value = node.toText().data().toUtf8();
                break;
            }
        }
    }
    part.m_disposition = element.attribute(QStringLiteral("disposition"));
    part.m_dispositionName = element.attribute(QStringLiteral("Disposition-filename"));
    const QString typeName = element.attribute(QStringLiteral("Type-name"));
    // The longer of the two names wins and a tie keeps Disposition-filename: "a.pdf" (5) gives way
    // to "report.pdf" (10). m_uploadName below still takes Disposition-filename.
    if (typeName.size() > part.m_dispositionName.size()) {
        part.m_dispositionName = typeName;
    }
    part.m_contentID = element.attribute(QStringLiteral("contentID"));
    part.m_partID = element.attribute(QStringLiteral("partID"));
    part.m_estimatedSize = element.attribute(QStringLiteral("estimatedSize")).toLongLong();
    part.m_uploadID = element.attribute(QStringLiteral("uploadID"));
    part.m_uploadName = element.attribute(QStringLiteral("Disposition-filename"));
    part.m_serverFilePath = element.attribute(QStringLiteral("fileName"));
    return part;
}

MIME MIME::fromCopyMime(const QDomElement& element)
{
    MIME part;
    part.m_subtype = MimeSubtype::Data;
    // Folder and UID land in the two fields that isCopyMime() tests, so applyToXML writes the
    // reference out again. If either attribute is missing, the part no longer counts as a copy
    // reference.
    part.m_folderName = element.attribute(QStringLiteral("folder"));
    part.m_uploadID = element.attribute(QStringLiteral("UID"));
    part.m_partID = element.attribute(QStringLiteral("partID"));
    return part;
}

} // namespace Kestrune::Mail
