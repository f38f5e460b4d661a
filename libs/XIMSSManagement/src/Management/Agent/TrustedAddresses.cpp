/*
 * Compiles the user's address patterns into expressions and tests addresses against them. The list
 * arrives as the stored preference text through parsePatterns(), or through the changing methods,
 * which do nothing while m_canChange is false. An accepted change writes the whole list back
 * through save().
 */
#include "Agent/TrustedAddresses.h"

#include "Agent/XIMSSAgent.h"
#include "Settings/Preferences/PrefSettingsManager.h"
#include "Utils/StringUtils.h"

#include <LibAssertion/Assert.h>

#include <algorithm>

QRegularExpression CreateRegularExpressionForWildcard(QString pattern)
{
    static const QRegularExpression domain = AppUtils::RegularExpressions::DomainNameExpression();
    if (!pattern.contains(QLatin1Char('@')) && !pattern.contains(QLatin1Char('*'))
        && domain.match(pattern).hasMatch()) {
        pattern.prepend(QStringLiteral("*@"));
    }
    return QRegularExpression(
        QRegularExpression::wildcardToRegularExpression(pattern), QRegularExpression::CaseInsensitiveOption);
}

TrustedAddresses::TrustedAddresses(Kestrune::Environment::XIMSSAgent* agent)
    : m_agent(agent)
{
}

void TrustedAddresses::parsePatterns(Badge<AgentSettings>, const QString& value)
{
    // Empty pieces between commas are dropped. m_canChange is not asked, since it guards the
    // user's changes and not the loading of the stored value.
    processPatterns(value.split(QLatin1Char(','), Qt::SkipEmptyParts));
}

QStringList TrustedAddresses::patterns() const
{
    QStringList result;
    for (const Value& value : m_patterns) {
        result << value.pattern;
    }
    return result;
}

void TrustedAddresses::setPatterns(const QStringList& patterns)
{
    if (!m_canChange) {
        return;
    }
    processPatterns(patterns);
    save();
}

void TrustedAddresses::addPattern(const QString& pattern)
{
    if (!m_canChange || pattern.isEmpty()) {
        return;
    }
    // A pattern already listed in the same spelling is neither added nor saved again.
    for (const Value& value : qAsConst(m_patterns)) {
        if (value.pattern == pattern) {
            return;
        }
    }
    m_patterns.append({ pattern, CreateRegularExpressionForWildcard(pattern) });
    save();
}

void TrustedAddresses::trustAddress(const QString& address)
{
    addPattern(address);
}

void TrustedAddresses::trustDomain(const QString& addressOrDomain)
{
    const QString domain = addressOrDomain.contains(QLatin1Char('@'))
        ? StringUtils::parseServerFromPeer(addressOrDomain)
        : addressOrDomain;
    addPattern(QStringLiteral("*@") + domain);
}

bool TrustedAddresses::hasMatch(const QString& address) const
{
    const int at = address.indexOf(QLatin1Char('@'));
    if (at < 0) {
        return true;
    }
    if (m_agent && m_agent->getConnectionInfo()) {
        const QString userName = m_agent->getConnectionInfo()->getUserName();
        const int ownAt = userName.indexOf(QLatin1Char('@'));
        if (ownAt >= 0 && userName.mid(ownAt + 1).compare(address.mid(at + 1), Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return std::any_of(m_patterns.cbegin(), m_patterns.cend(),
        [&address](const Value& value) { return value.expression.match(address).hasMatch(); });
}

void TrustedAddresses::processPatterns(QStringList patterns)
{
    // Lower-casing must come first, because removeDuplicates() compares exactly: "*@A.org" and
    // "*@a.org" become one entry.
    for (QString& pattern : patterns) {
        pattern = pattern.toLower();
    }
    patterns.removeDuplicates();
    std::sort(patterns.begin(), patterns.end(),
        [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    m_patterns.clear();
    for (const QString& pattern : qAsConst(patterns)) {
        m_patterns.append({ pattern, CreateRegularExpressionForWildcard(pattern) });
    }
}

void TrustedAddresses::save()
{
    if (!m_agent) {
        LIB_ASSERT(false, "_agent");
        return;
    }
    auto* settings = m_agent->getPlugin<PrefSettingsManager>();
    if (!settings) {
        LIB_ASSERT(settings, "settings");
        return;
    }
    // patterns() gives the texts as entered, so a bare domain is stored without the "*@" that only
    // its expression received.
    settings->setValue(QStringLiteral("TrustedAddresses"), patterns().join(QLatin1Char(',')), true);
}
