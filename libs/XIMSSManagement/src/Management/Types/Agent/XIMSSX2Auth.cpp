/*
 * Converts the second-factor offer between XML and objects, in both directions. X2Auth walks the
 * children of the offer element, lets an X2AuthItem parse each one and files the result under its
 * type; writing goes the same way back. In the XML the method, its properties and its address list
 * are all "subKey" elements, told apart by their nesting and their "key" attribute. A child that
 * cannot be read shows up as a null item, which X2Auth logs and skips.
 */
#include "Types/Agent/XIMSSX2Auth.h"

#include "LibAssertion/ArgumentWarning.h"
#include "Types/Agent/ArgumentGuard.h"

#include <QDebug>

namespace XIMSS {

namespace {

// Shared by reading and writing, so a change here alters both directions together.
const QString SubKey = QStringLiteral("subKey");
const QString SubValue = QStringLiteral("subValue");
const QString Key = QStringLiteral("key");

QString orNull(const QString& value)
{
    return value.isEmpty() ? QStringLiteral("'null'") : value;
}

// Builds one property, such as <subKey key="icon">text</subKey>. The element belongs to the
// document but has no parent until the caller appends it.
QDomElement textElement(QDomDocument& document, const QString& key, const QString& text)
{
    QDomElement element = document.createElement(SubKey);
    element.setAttribute(Key, key);
    element.appendChild(document.createTextNode(text));
    return element;
}

} // namespace

int X2AuthItem::indexBy(const QString& address) const
{
    return m_addresses.indexOf(address);
}

bool X2AuthItem::isNull() const
{
    // A type alone is enough to make an item count as present, even without addresses.
    return m_type.isEmpty() && m_addresses.isEmpty() && m_icon.isEmpty() && m_humanTag.isEmpty()
        && m_humanName.isEmpty();
}

void X2AuthItem::reset()
{
    *this = X2AuthItem();
}

void X2AuthItem::fromXml(const QDomNode& node)
{
    reset();
    if (node.isNull()) {
        LibAssertion::warnInputArgument(QStringLiteral("node"), "' is null!", QtCriticalMsg);
        return;
    }
    if (node.nodeName() != SubKey) {
        // The item stays null here, which is how the caller learns that the node was not a method.
        return;
    }
    m_type = node.toElement().attribute(Key);

    const QDomNodeList children = node.childNodes();
    for (int i = 0; i < children.size(); ++i) {
        const QDomElement child = children.at(i).toElement();
        // toElement() gives a null element for text and comment nodes, which carry no key.
        if (child.isNull()) {
            continue;
        }
        const QString key = child.attribute(Key);
        if (key == QLatin1String("icon")) {
            m_icon = child.text();
        } else if (key == QLatin1String("humanTag")) {
            m_humanTag = child.text();
        } else if (key == QLatin1String("humanName")) {
            m_humanName = child.text();
        } else if (key == QLatin1String("address")) {
            // Addresses come in two forms. A single one is the plain text of the element: its one
            // text node is not a "subValue", so child.text() is taken. Several come as "subValue"
            // children, each adding its own text, so children "a" and "b" give the list a, b. An
            // element without children adds nothing.
            const QDomNodeList values = child.childNodes();
            for (int j = 0; j < values.size(); ++j) {
                const QDomNode value = values.at(j);
                m_addresses.append(value.nodeName() == SubValue ? value.toElement().text() : child.text());
            }
        }
    }
}

QDomElement X2AuthItem::toXml(QDomDocument& document) const
{
    QDomElement element = document.createElement(SubKey);
    element.setAttribute(Key, m_type);
    // Mirrors the two forms that fromXml accepts: one address is written as plain text, two or
    // more as "subValue" children in list order, and none leaves the address element out. The
    // order has to be kept, since a position in the list identifies the address.
    if (m_addresses.size() == 1) {
        element.appendChild(textElement(document, QStringLiteral("address"), m_addresses.first()));
    } else if (m_addresses.size() > 1) {
        QDomElement address = document.createElement(SubKey);
        address.setAttribute(Key, QStringLiteral("address"));
        for (const QString& value : m_addresses) {
            QDomElement item = document.createElement(SubValue);
            item.appendChild(document.createTextNode(value));
            address.appendChild(item);
        }
        element.appendChild(address);
    }
    // Empty texts are left out; reading the result back gives empty strings again.
    if (!m_humanName.isEmpty()) {
        element.appendChild(textElement(document, QStringLiteral("humanName"), m_humanName));
    }
    if (!m_humanTag.isEmpty()) {
        element.appendChild(textElement(document, QStringLiteral("humanTag"), m_humanTag));
    }
    if (!m_icon.isEmpty()) {
        element.appendChild(textElement(document, QStringLiteral("icon"), m_icon));
    }
    return element;
}

QString X2AuthItem::toQString() const
{
    const QStringList lines {
        QStringLiteral("Type: %1 ").arg(m_type),
        QStringLiteral("Addresses: %1 ").arg(m_addresses.join(QStringLiteral(", "))),
        QStringLiteral("Icon: %1 ").arg(orNull(m_icon)),
        QStringLiteral("Human tag: %1 ").arg(orNull(m_humanTag)),
        QStringLiteral("Human name: %1 ").arg(orNull(m_humanName)),
    };
    return lines.join(QLatin1Char('\n'));
}

void X2Auth::fromXml(const QString& source)
{
    // The node overload called at the end does not clear, so the old offer has to be dropped here.
    reset();
    QDomDocument document;
    if (!readDocument(source, document)) {
        return;
    }
    const QDomNode root = document.firstChild();
    if (root.isNull()) {
        qCritical() << "Get root node failed!";
        return;
    }
    fromXml(root);
}

void X2Auth::fromXml(const QDomNode& node)
{
    if (node.isNull()) {
        LibAssertion::warnInputArgument(QStringLiteral("node"), "' is null!");
        return;
    }
    const QDomNodeList children = node.childNodes();
    for (int i = 0; i < children.size(); ++i) {
        X2AuthItem item;
        item.fromXml(children.at(i));
        // One unreadable method does not spoil the offer; the remaining ones are still read.
        if (item.isNull()) {
            qCritical() << "Parse x2auth item failed!";
            continue;
        }
        m_items.insert(item.type(), item);
    }
}

QString X2Auth::toXml() const
{
    QDomDocument document;
    QDomElement root = document.createElement(QStringLiteral("x2auth"));
    document.appendChild(root);
    // The map iterates by key, so methods are written sorted by type, not in the order they were
    // received. An empty offer gives a lone "x2auth" element.
    for (const X2AuthItem& item : m_items) {
        root.appendChild(item.toXml(document));
    }
    return document.toString(1);
}

QString X2Auth::toQString() const
{
    QStringList parts;
    for (const X2AuthItem& item : m_items) {
        parts.append(item.toQString());
    }
    return parts.join(QLatin1Char('\n'));
}

} // namespace XIMSS
