#include "Transactions/AttributeRequest.h"

AttributeRequest::AttributeRequest(const QString& name)
    : OutMessageBase(name)
{
}

AttributeRequest::~AttributeRequest() = default;

void AttributeRequest::applyToXML(XMLNode element) const
{
    for (const auto& attribute : m_attributes) {
        addAttribute(element, attribute.first, attribute.second);
    }
}

void AttributeRequest::addAttribute(XMLNode& element, const char* name, const QString& value)
{
    element.addAttribute(name, value.toUtf8().constData());
}

XMLNode AttributeRequest::addTextChild(XMLNode& element, const char* name, const QString& text)
{
    XMLNode child = element.addChild(name);
    child.addText(text.toUtf8().constData());
    return child;
}

void AttributeRequest::addAttribute(const char* name, const QString& value)
{
    m_attributes.append(qMakePair(name, value));
}
