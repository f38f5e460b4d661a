/*
 * Builds a tree of elements held by value and writes it out depth first: open tag, own text,
 * children in order of adding, close tag. Calls can be chained, but addElement() goes on with the
 * new child while the other setters stay on the same element.
 */
#include "Forms/CalendarWidget/MaerluneSdk/DomElement.h"

DomElement::DomElement(const QString& tagName, const QString& content)
    : tag(tagName)
    , text(content)
{
}

DomElement& DomElement::addElement(const QString& tagName, const QString& content)
{
    children.append(DomElement(tagName, content));
    return children.last();
}

DomElement& DomElement::appendCSSStyle(const QString& property, const QString& value)
{
    // Created empty on first use. "color: red" and then "margin: 0" give "color: red; margin: 0;".
    DomAttribute& style = attributes[QStringLiteral("style")];
    style.name = QStringLiteral("style");
    if (!style.value.isEmpty()) {
        style.value += QLatin1Char(' ');
    }
    style.value += QStringLiteral("%1: %2;").arg(property, value);
    return *this;
}

DomElement& DomElement::addAttribute(const QString& name, const QString& value)
{
    attributes[name] = DomAttribute { name, value };
    return *this;
}

QString DomElement::build() const
{
    QString html = QLatin1Char('<') + tag;
    for (const DomAttribute& attribute : attributes) {
        html += QStringLiteral(" %1=\"%2\"").arg(attribute.name, attribute.value);
    }
    html += QLatin1Char('>') + text;
    for (const DomElement& child : children) {
        html += child.build();
    }
    return html + QStringLiteral("</") + tag + QLatin1Char('>');
}
