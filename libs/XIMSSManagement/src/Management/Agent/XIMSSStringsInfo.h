#pragma once

#include <QString>

/// What the client reads from the domain's strings file: where missed spam and wrongly
/// flagged mail are reported, and whether the first-generation chat may send files.
class XIMSSStringsInfo
{
public:
    QString spamEmail() const { return m_spamEmail; }
    QString notSpamEmail() const { return m_notSpamEmail; }
    bool canAttachFilesChatV1() const { return m_canAttachFilesChatV1; }

    /// Reads "string" elements at any depth; false on an XML error (values read so far stay).
    [[nodiscard]] bool parse(const QString& xml);
    QString toQString() const;

private:
    QString m_spamEmail;
    QString m_notSpamEmail;
    bool m_canAttachFilesChatV1 = true;
};
