#pragma once

#include "Transactions/Badge.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QVector>

class AgentSettings;

namespace Kestrune::Environment {
class XIMSSAgent;
}

/// A wildcard pattern as a case-insensitive, anchored expression; a bare domain name
/// (neither "@" nor "*") stands for every address of that domain.
QRegularExpression CreateRegularExpressionForWildcard(QString pattern);

/// The user's trusted address patterns, kept in the server preference "TrustedAddresses"
/// (the patterns joined with ","). Mail and event views ask hasMatch() whether an address
/// of a foreign domain needs a warning. GUI thread only; no lock.
class TrustedAddresses
{
public:
    struct Value
    {
        QString pattern;
        QRegularExpression expression;
    };

    explicit TrustedAddresses(Kestrune::Environment::XIMSSAgent* agent);

    bool canChange() const { return m_canChange; }
    void setCanChange(Badge<AgentSettings>, bool canChange) { m_canChange = canChange; }
    /// Takes the stored preference value; nothing is saved.
    void parsePatterns(Badge<AgentSettings>, const QString& value);

    QStringList patterns() const;
    /// Only when the user may change the list: replaces and saves it.
    void setPatterns(const QStringList& patterns);
    void addPattern(const QString& pattern);
    void trustAddress(const QString& address);
    /// Trusts every address of the domain of @p addressOrDomain.
    void trustDomain(const QString& addressOrDomain);
    bool hasMatch(const QString& address) const;

private:
    void processPatterns(QStringList patterns);
    void save();

    Kestrune::Environment::XIMSSAgent* m_agent;
    bool m_canChange = false;
    QVector<Value> m_patterns;
};
