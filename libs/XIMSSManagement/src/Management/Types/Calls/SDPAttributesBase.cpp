/*
 * Keeps a list of attributes in the order they were added and finds them by name. addAttribute()
 * admits only attributes with a name, and lookups use the null attribute to mean "not found".
 */
#include "Types/Calls/SDPAttributesBase.h"

#include <LibAssertion/ArgumentWarning.h>

#include <QDebug>
#include <QStringList>

SDPAttributesBase::~SDPAttributesBase() = default;

void SDPAttributesBase::addAttribute(const SDPAttribute& value)
{
    if (value.isNull() || !value.isValid()) {
        LibAssertion::warnInputArgument("value", "' is null or not valid!");
        return;
    }
    // Equality covers name and value, so the same name with a different value is accepted.
    // getAttributeBy() then returns the one added first.
    if (m_attributes.contains(value)) {
        qWarning() << "SDP attribute already added!";
        return;
    }
    m_attributes.append(value);
}

SDPAttribute SDPAttributesBase::getAttributeBy(const QString& name) const
{
    if (name.isEmpty()) {
        LibAssertion::warnInputArgument("name", "' is empty!");
        return SDPAttribute();
    }
    for (const SDPAttribute& attribute : m_attributes) {
        if (attribute.name() == name) {
            return attribute;
        }
    }
    return SDPAttribute();
}

bool SDPAttributesBase::hasAttribute(const QString& name) const
{
    // An attribute with a name is never null, even when its value is empty, so a flag without a
    // value counts as present.
    return !getAttributeBy(name).isNull();
}

QString SDPAttributesBase::toQString() const
{
    QStringList lines { QStringLiteral("SDPAttributesBase") };
    for (const SDPAttribute& attribute : m_attributes) {
        lines.append(attribute.toQString());
    }
    return lines.join(QLatin1Char('\n'));
}
