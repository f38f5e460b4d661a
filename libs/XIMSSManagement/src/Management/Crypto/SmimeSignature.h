#pragma once

#include <QByteArray>
#include <QList>
#include <QSslCertificate>
#include <QString>

/// The S/MIME signature of a received message, checked on the message's source (RFC 8551:
/// a multipart/signed message whose first part is the signed content and whose second is
/// the detached CMS signature).
///
/// A signature counts only when all of this holds: the signature verifies over the content
/// exactly as it was sent, the signer's certificate chains up to a trusted certificate (the
/// system's certificate authorities, or the certificates the user trusts) and is valid now,
/// and the certificate names the message's sender. Anything less is a signature that is
/// not valid, with the reason why.
class SmimeSignature
{
public:
    enum class Result {
        Valid,
        NotSigned, ///< the source is no multipart/signed message with an S/MIME signature
        Unreadable, ///< the signature part does not hold a signature
        Tampered, ///< the content is not what was signed
        Untrusted, ///< the signer's certificate does not chain up to a trusted one
        Expired, ///< the signer's certificate is not valid now
        OtherSigner, ///< signed by an address other than the sender's
    };

    /// Where the certificates that a signer's chain may end in come from.
    struct Trust
    {
        /// The system's certificate authorities.
        bool systemAuthorities = true;
        /// Certificates the user trusts; each is trusted as it is, also when it was
        /// issued by nobody the system knows.
        QList<QSslCertificate> certificates;
    };

    /// Checks the message @p source (its headers and body as sent, line ends LF or CRLF)
    /// as signed by @p senderAddress.
    static SmimeSignature check(const QByteArray& source, const QString& senderAddress, const Trust& trust);

    Result result() const { return m_result; }
    bool isValid() const { return m_result == Result::Valid; }
    /// The addresses the signer's certificate names (when the signature could be read).
    QStringList signerAddresses() const { return m_signerAddresses; }
    /// Why the signature is not valid, for the user; empty when it is.
    QString reason() const;

private:
    Result m_result = Result::NotSigned;
    QStringList m_signerAddresses;
};
