#pragma once

#include "Types/Calls/SDPAttribute.h"

#include <QList>
#include <QString>

/// The attribute list of a session or media description, in the order of adding. Through
/// addAttribute() no two entries are equal; one name may occur with different values.
class SDPAttributesBase
{
public:
    SDPAttributesBase() = default;
    virtual ~SDPAttributesBase();
    SDPAttributesBase(const SDPAttributesBase&) = default;
    SDPAttributesBase& operator=(const SDPAttributesBase&) = default;

    /// The list itself; entries added through it bypass the checks of addAttribute().
    QList<SDPAttribute>& attributes() { return m_attributes; }
    const QList<SDPAttribute>& attributes() const { return m_attributes; }

    /// Appends @p value unless it is null, not valid or equal to one in the list.
    void addAttribute(const SDPAttribute& value);
    /// The first attribute named @p name (case-sensitive), or a null attribute.
    SDPAttribute getAttributeBy(const QString& name) const;
    bool hasAttribute(const QString& name) const;
    bool isEmpty() const { return m_attributes.isEmpty(); }
    int attributesCount() const { return m_attributes.size(); }
    void clearAttributes() { m_attributes.clear(); }

    QString toQString() const;

private:
    QList<SDPAttribute> m_attributes;
};
