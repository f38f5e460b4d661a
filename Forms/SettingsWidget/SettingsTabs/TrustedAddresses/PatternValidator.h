#pragma once

#include <QtCore/QSet>
#include <QtCore/QStringList>

/// The check of a typed trusted-address pattern against the known ones: a pattern must hold
/// a dotted name somewhere (so a full address passes by its domain) and must not be known
/// already. Patterns are compared trimmed and in lower case.
class PatternValidator
{
public:
    enum Result { Valid = 0, Invalid = 1, AlreadyExists = 2 };

    PatternValidator() = default;

    void setPatterns(const QStringList& patterns);
    Result validate(const QString& text) const;

private:
    QSet<QString> m_patterns;
};
