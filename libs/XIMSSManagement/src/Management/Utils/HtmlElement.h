#pragma once

#include <QList>
#include <QMap>
#include <QString>

#include <utility>

namespace AppUtils::HTML {

/// One element of an HTML fragment built in code, written in one line: "<", the tag, each
/// attribute as ` name="value"` in the order of the names, ">", the text, the children, the
/// closing tag. Nothing is escaped: callers escape every text and value that needs it.
struct Element
{
    Element(QString tagName, QString content = QString())
        : tag(std::move(tagName))
        , text(std::move(content))
    {
    }

    QString tag;
    QString text;
    QMap<QString, QString> attributes;
    QList<Element> children;

    /// Appends @p child and returns it, to fill it further.
    Element& add(Element child)
    {
        children.append(std::move(child));
        return children.last();
    }

    QString build() const
    {
        QString html = QLatin1Char('<') + tag;
        for (auto it = attributes.cbegin(); it != attributes.cend(); ++it) {
            html += QStringLiteral(" %1=\"%2\"").arg(it.key(), it.value());
        }
        html += QLatin1Char('>') + text;
        for (const Element& child : children) {
            html += child.build();
        }
        return html + QStringLiteral("</%1>").arg(tag);
    }
};

} // namespace AppUtils::HTML
