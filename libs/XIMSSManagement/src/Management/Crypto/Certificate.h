#pragma once

#include <QMetaType>
#include <QSharedPointer>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>

/// An X.509 certificate kept for S/MIME: a certificate of another person, or (as
/// PrivateCertificate) the account's own one with its private key. Always handled
/// through QSharedPointer<Certificate>.
class Certificate
{
public:
    Certificate() = default;
    /// The first certificate of the PEM text @p pem; null when it holds none.
    explicit Certificate(const QString& pem);
    virtual ~Certificate() = default;

    int iid() const { return m_iid; }
    void setIid(int iid) { m_iid = iid; }
    QSslCertificate cert() const { return m_cert; }
    void setCert(const QSslCertificate& cert) { m_cert = cert; }

    /// The certificate as PEM text; empty for a null certificate.
    QString certificate() const;
    /// Reads the first certificate of the PEM text; a text without one gives a null certificate.
    void setCertificate(const QString& pem);

    /// Equal certificates; the row id is not compared.
    bool equal(const Certificate& other) const { return m_cert == other.m_cert; }
    bool operator==(const Certificate& other) const { return equal(other); }
    bool operator!=(const Certificate& other) const { return !equal(other); }

private:
    int m_iid = -1;
    QSslCertificate m_cert;
};

/// The account's own certificate with its private key and the password that protects the
/// key (the same password unlocks the account's S/MIME key on the server). The password
/// is a pass phrase in UTF-8.
class PrivateCertificate : public Certificate
{
public:
    PrivateCertificate() = default;

    QSslKey key() const { return m_key; }
    void setKey(const QSslKey& key) { m_key = key; }
    QString privateKeyPassword() const { return m_password; }
    void setPrivateKeyPassword(const QString& password) { m_password = password; }

    /// The key as PEM text, encrypted with the password (plain only when the password is
    /// empty, which the tables refuse to store); empty for a null key.
    QString privateKey() const;
    /// Reads a PEM private key, decrypted with the record's password, which must be set
    /// first. A text that cannot be decoded gives a null key.
    void setPrivateKey(const QString& pem);

    bool equal(const PrivateCertificate& other) const
    {
        return Certificate::equal(other) && m_key == other.m_key && m_password == other.m_password;
    }
    bool operator==(const PrivateCertificate& other) const { return equal(other); }
    bool operator!=(const PrivateCertificate& other) const { return !equal(other); }

private:
    QSslKey m_key;
    QString m_password;
};

Q_DECLARE_METATYPE(QSharedPointer<Certificate>)
