#pragma once

#include <xmlParser/xmlParser.h>

#include <QByteArray>
#include <QString>

namespace Kestrune::Mail::Xml {

/// The element as XML text (formatted with @p format != 0), decoded as UTF-8.
inline QString toText(const XMLNode& node, int format = 1)
{
    XMLSTR text = node.createXMLString(format);
    if (text == nullptr) {
        return QString();
    }
    const QString result = QString::fromUtf8(text);
    XMLNode::freeXMLString(text);
    return result;
}

inline QString attribute(const XMLNode& node, const char* name)
{
    const char* value = node.getAttribute(name);
    return value ? QString::fromUtf8(value) : QString();
}

inline QString text(const XMLNode& node)
{
    const char* value = node.isEmpty() ? nullptr : node.getText();
    return value ? QString::fromUtf8(value) : QString();
}

inline void addAttribute(XMLNode& node, const char* name, const QString& value)
{
    node.addAttribute(name, value.toUtf8().constData());
}

inline void addText(XMLNode& node, const QString& value)
{
    node.addText(value.toUtf8().constData());
}

/// Appends a child element holding @p value as its text (an empty element for an empty value).
inline XMLNode addTextChild(XMLNode& parent, const char* name, const QString& value)
{
    XMLNode child = parent.addChild(name);
    if (!value.isEmpty()) {
        addText(child, value);
    }
    return child;
}

} // namespace Kestrune::Mail::Xml
