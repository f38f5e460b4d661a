#pragma once

// The lists of values that the server declares it understands: character sets,
// time-zone identifiers and what mail rules may contain.

#include "Mail/Rules/MailRuleInfo.h"

#include <QList>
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
    /// elements without a name skipped) and every "mailRuleAction" element as an
    /// action entry. Empty input and reader errors are logged; what was read before
    /// an error is kept.
    void fromXML(const QString& source);
    void reset();
    bool isNull() const;

    QStringList charsets() const { return m_charsets; }
    QStringList timeZoneIDs() const { return m_timeZoneIds; }
    QStringList mailRuleAllowed() const { return m_mailRuleAllowed; }
    QStringList mailRuleConditions() const { return m_mailRuleConditions; }
    QList<MailRuleActionInfo> mailRuleActions() const { return m_mailRuleActions; }

    /// The content for logs, one list a line, then one block per action.
    QString toQString() const;

private:
    QStringList m_charsets;
    QStringList m_timeZoneIds;
    QStringList m_mailRuleAllowed;
    QStringList m_mailRuleConditions;
    QList<MailRuleActionInfo> m_mailRuleActions;
};

} // namespace XIMSS

Q_DECLARE_METATYPE(XIMSS::XIMSSKnownValues)
