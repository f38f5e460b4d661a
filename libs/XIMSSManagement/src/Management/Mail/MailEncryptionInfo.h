#pragma once

#include <QString>

/// The S/MIME choices of one outgoing message: sign, encrypt, and the password
/// of the account's private key. The text form carries the password: it is
/// meant for handing the choices to the send command in memory and is never
/// written to the journal, a table or a log (the journal stores
/// serializeWithoutPassword()).
class MailEncryptionInfo
{
public:
    MailEncryptionInfo() = default;
    MailEncryptionInfo(bool isSigned, bool isEncrypted, const QString& password);
    MailEncryptionInfo(bool isSigned, bool isEncrypted);

    bool isSigned() const { return m_signed; }
    bool isEncrypted() const { return m_encrypted; }
    QString password() const { return m_password; }

    /// One empty "encrypt" element with isSigned, isEncrypted and password as they apply.
    QString serialize() const;
    /// The same without the password: the form that may be stored.
    QString serializeWithoutPassword() const;
    /// Replaces the value by what @p text holds; a malformed text logs a warning.
    void deserialize(const QString& text);
    void reset();

    bool operator==(const MailEncryptionInfo& other) const
    {
        return m_signed == other.m_signed && m_encrypted == other.m_encrypted && m_password == other.m_password;
    }

private:
    QString write(bool withPassword) const;

    bool m_signed = false;
    bool m_encrypted = false;
    QString m_password;
};
