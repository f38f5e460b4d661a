#pragma once

// Stand-in of the server's known values, reduced to the four name lists; the
// accounts subsystem replaces it and adds the mail-rule actions.

#include <QMetaType>
#include <QString>
#include <QStringList>

namespace XIMSS {

/// The values that the server declares it understands.
class XIMSSKnownValues
{
public:
    /// Resets, then reads the "name" attribute of every "charset", "tzid",
    /// "mailRuleAllowed" and "mailRuleCondition" element of @p source (any depth,
    /// empty names skipped). Empty input and reader errors are logged; what was
    /// read before an error is kept.
    void fromXML(const QString& source);
    void reset();
    bool isNull() const;

    QStringList charsets() const { return m_charsets; }
    QStringList timeZoneIDs() const { return m_timeZoneIds; }
    QStringList mailRuleAllowed() const { return m_mailRuleAllowed; }
    QStringList mailRuleConditions() const { return m_mailRuleConditions; }

private:
    QStringList m_charsets;
    QStringList m_timeZoneIds;
    QStringList m_mailRuleAllowed;
    QStringList m_mailRuleConditions;
};

} // namespace XIMSS

Q_DECLARE_METATYPE(XIMSS::XIMSSKnownValues)
