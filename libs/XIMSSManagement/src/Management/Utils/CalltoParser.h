#pragma once

#include <QString>

/// Takes the number out of a "tel:" or "callto:" link. Created empty, fed one
/// link with parse(), then read.
class CalltoParser
{
public:
    /// The number is the text after "tel:" or "callto:" (case-sensitive), taken
    /// unchanged: no decoding, no removal of blanks or separators. Returns false,
    /// with an empty number, for another link or one with nothing after the scheme.
    bool parse(const QString& link);

    QString number() const { return m_number; }

private:
    QString m_number;
};
