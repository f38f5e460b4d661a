/*
 * Keeps the known patterns as a trimmed, lower-case set and normalises typed text the same way
 * before looking it up. Empty text is invalid, a known pattern is reported as existing, and other
 * text needs a domain name match.
 */
#include "Forms/SettingsWidget/SettingsTabs/TrustedAddresses/PatternValidator.h"

#include "Utils/StringUtils.h"

#include <QtCore/QRegularExpression>

void PatternValidator::setPatterns(const QStringList& patterns)
{
    m_patterns.clear();
    for (const QString& pattern : patterns)
        m_patterns.insert(pattern.trimmed().toLower());
}

PatternValidator::Result PatternValidator::validate(const QString& text) const
{
    static const QRegularExpression domainName = AppUtils::RegularExpressions::DomainNameExpression();
    const QString pattern = text.trimmed().toLower();
    if (pattern.isEmpty())
        return Invalid;
    if (m_patterns.contains(pattern))
        return AlreadyExists;
    return domainName.match(pattern).hasMatch() ? Valid : Invalid;
}
