#pragma once

// A small HTML element tree for the HTML the client writes itself.

#include <QMap>
#include <QString>
#include <QVector>

struct DomAttribute
{
    QString name;
    QString value;
};

/// One HTML element with its subtree. Text and attribute values are written unchanged:
/// callers escape what must not be read as markup.
class DomElement
{
public:
    explicit DomElement(const QString& tag, const QString& text = QString());

    /// A new child; the reference stays valid until the next child is appended here.
    DomElement& addElement(const QString& tag, const QString& text = QString());
    /// Appends "property: value;" to the "style" attribute.
    DomElement& appendCSSStyle(const QString& property, const QString& value);
    DomElement& addAttribute(const QString& name, const QString& value);
    /// The element as HTML: attributes in name order, never in the self-closing form.
    QString build() const;

    QString tag;
    QString text;
    QVector<DomElement> children;
    QMap<QString, DomAttribute> attributes;
};
