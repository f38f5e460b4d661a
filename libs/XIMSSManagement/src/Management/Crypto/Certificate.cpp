/*
 * Converts certificates and private keys between PEM text and Qt's SSL objects. Text that cannot
 * be read leaves a null object, not the earlier value. A private key is encrypted and decrypted
 * with the password its record holds at that moment.
 */
#include "Crypto/Certificate.h"

#include <QList>

namespace {

const int CertificatePointerType = qRegisterMetaType<QSharedPointer<Certificate>>("QSharedPointer<Certificate>");

} // namespace

Certificate::Certificate(const QString& pem)
{
    setCertificate(pem);
}

QString Certificate::certificate() const
{
    return m_cert.isNull() ? QString() : QString::fromLatin1(m_cert.toPem());
}

void Certificate::setCertificate(const QString& pem)
{
    Q_UNUSED(CertificatePointerType)
    const QList<QSslCertificate> certificates = QSslCertificate::fromData(pem.toLatin1(), QSsl::Pem);
    m_cert = certificates.isEmpty() ? QSslCertificate() : certificates.first();
}

QString PrivateCertificate::privateKey() const
{
    if (m_key.isNull()) {
        return QString();
    }
    return QString::fromLatin1(m_key.toPem(m_password.toUtf8()));
}

void PrivateCertificate::setPrivateKey(const QString& pem)
{
    const QByteArray bytes = pem.toLatin1();
    const QByteArray passPhrase = m_password.toUtf8();
    // RSA is what the server issues; keys of other algorithms imported from a file are
    // read back with their own algorithm.
    for (const QSsl::KeyAlgorithm algorithm : { QSsl::Rsa, QSsl::Ec, QSsl::Dsa }) {
        // The key is null when the text does not fit the algorithm: an EC key fails as RSA and is
        // taken on the second pass.
        const QSslKey key(bytes, algorithm, QSsl::Pem, QSsl::PrivateKey, passPhrase);
        if (!key.isNull()) {
            m_key = key;
            return;
        }
    }
    m_key = QSslKey();
}
