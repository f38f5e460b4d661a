#pragma once

// Reading the server's XIMSS replies in tests: the data elements of a tag,
// the outcome of one request, a child's text.

#include "XimssTestServer/XmlElement.h"

#include <QString>
#include <QVector>

/// The children of a reply with that tag.
inline QVector<XimssTest::XmlElement> elements(const XimssTest::XmlElement& root, const QString& tag)
{
    QVector<XimssTest::XmlElement> found;
    for (const XimssTest::XmlElement& child : root.children()) {
        if (child.name() == tag) {
            found.append(child);
        }
    }
    return found;
}

/// The error number of the response to request @p id ("0" for success, "none" without a response).
inline QString responseOf(const XimssTest::XmlElement& root, const QString& id)
{
    for (const XimssTest::XmlElement& child : root.children()) {
        if (child.name() == QLatin1String("response") && child.attribute(QStringLiteral("id")) == id) {
            return child.attribute(QStringLiteral("errorNum"), QStringLiteral("0"));
        }
    }
    return QStringLiteral("none");
}

/// The error text of the response to request @p id.
inline QString errorTextOf(const XimssTest::XmlElement& root, const QString& id)
{
    for (const XimssTest::XmlElement& child : root.children()) {
        if (child.name() == QLatin1String("response") && child.attribute(QStringLiteral("id")) == id) {
            return child.attribute(QStringLiteral("errorText"));
        }
    }
    return QString();
}

inline QString childText(const XimssTest::XmlElement& element, const QString& name)
{
    const XimssTest::XmlElement* child = element.firstChild(name);
    return child ? child->text() : QString();
}
