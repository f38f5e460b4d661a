#pragma once

#include "Transactions/OutMessageBase.h"

#include <QPair>
#include <QString>
#include <QVector>
#include <xmlParser/xmlParser.h>

/// A request written by the element hook whose attributes follow "id" in the
/// order in which the request added them. A subclass adds its attributes in
/// its constructor and, when it has children, extends applyToXML().
class AttributeRequest : public OutMessageBase
{
public:
    ~AttributeRequest() override;

    /// Writes the attributes in order; every attribute added is written, also when empty.
    void applyToXML(XMLNode element) const override;

    /// Adds @p value (UTF-8) as the attribute @p name of @p element.
    static void addAttribute(XMLNode& element, const char* name, const QString& value);
    /// Adds a child @p name to @p element whose text is @p text (UTF-8).
    static XMLNode addTextChild(XMLNode& element, const char* name, const QString& text);

protected:
    explicit AttributeRequest(const QString& name);

    /// Appends one attribute after those added before.
    void addAttribute(const char* name, const QString& value);
    /// The whole element of a request without children, as the element hook and the
    /// element writer give it (`<name id="N" a="v"/>`, the same characters escaped), written
    /// straight into @p out: for a whole-element hook of a request sent by the thousand.
    void writeElement(const QString& name, const QString& id, QString& out) const;

private:
    QVector<QPair<const char*, QString>> m_attributes;
};
