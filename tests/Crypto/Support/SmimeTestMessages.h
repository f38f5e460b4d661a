#pragma once

// S/MIME signed messages for the tests, made at run time with OpenSSL: certificate
// authorities, signers (valid, expired, of another address) and multipart/signed messages
// whose detached CMS signature covers their first part.

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtNetwork/QSslCertificate>

#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>

namespace SmimeTest {

struct KeyFree
{
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertificateFree
{
    void operator()(X509* certificate) const { X509_free(certificate); }
};

/// A key and its certificate.
struct Identity
{
    std::shared_ptr<EVP_PKEY> key;
    std::shared_ptr<X509> certificate;

    bool isNull() const { return !key || !certificate; }
    QSslCertificate qt() const
    {
        unsigned char* der = nullptr;
        const int size = i2d_X509(certificate.get(), &der);
        const QByteArray bytes(reinterpret_cast<const char*>(der), size);
        OPENSSL_free(der);
        return QSslCertificate(bytes, QSsl::Der);
    }
};

inline bool addExtension(X509* certificate, X509* issuer, int nid, const char* value)
{
    X509V3_CTX context;
    X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    if (!extension)
        return false;
    const bool added = X509_add_ext(certificate, extension, -1) == 1;
    X509_EXTENSION_free(extension);
    return added;
}

/// A certificate for @p commonName (and @p email, when given) issued by @p issuer, or
/// self-signed without one; valid from @p fromDays to @p untilDays days from now.
inline Identity makeIdentity(const QString& commonName, const QString& email, const Identity* issuer, bool authority,
    long fromDays = -1, long untilDays = 30)
{
    static long serial = 1000;
    Identity identity;
    identity.key.reset(EVP_EC_gen("P-256"), KeyFree());
    identity.certificate.reset(X509_new(), CertificateFree());
    X509* certificate = identity.certificate.get();
    X509_set_version(certificate, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), ++serial);
    X509_gmtime_adj(X509_getm_notBefore(certificate), fromDays * 86400);
    X509_gmtime_adj(X509_getm_notAfter(certificate), untilDays * 86400);
    X509_set_pubkey(certificate, identity.key.get());
    X509_NAME* name = X509_get_subject_name(certificate);
    const QByteArray cn = commonName.toUtf8();
    X509_NAME_add_entry_by_txt(
        name, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(cn.constData()), -1, -1, 0);
    X509* issuerCertificate = issuer ? issuer->certificate.get() : certificate;
    X509_set_issuer_name(certificate, X509_get_subject_name(issuerCertificate));
    bool ok = addExtension(certificate, issuerCertificate, NID_basic_constraints,
                  authority ? "critical,CA:TRUE" : "critical,CA:FALSE")
        && addExtension(certificate, issuerCertificate, NID_key_usage,
            authority ? "critical,keyCertSign,cRLSign" : "critical,digitalSignature,nonRepudiation")
        && addExtension(certificate, issuerCertificate, NID_subject_key_identifier, "hash");
    if (!authority)
        ok = ok && addExtension(certificate, issuerCertificate, NID_ext_key_usage, "emailProtection");
    if (!email.isEmpty())
        ok = ok
            && addExtension(certificate, issuerCertificate, NID_subject_alt_name,
                QStringLiteral("email:%1").arg(email).toUtf8().constData());
    EVP_PKEY* signingKey = issuer ? issuer->key.get() : identity.key.get();
    if (!ok || X509_sign(certificate, signingKey, EVP_sha256()) == 0)
        return Identity();
    return identity;
}

/// The first part of the test messages, exactly as it is signed (no line end after it:
/// the line end before the next boundary belongs to the boundary).
inline QByteArray signedContent(const QByteArray& text = "Hello, this message is signed.")
{
    return "Content-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: 7bit\r\n\r\n" + text;
}

/// The DER of a detached signature of @p content by @p signer.
inline QByteArray detachedSignature(const Identity& signer, const QByteArray& content)
{
    BIO* in = BIO_new_mem_buf(content.constData(), content.size());
    CMS_ContentInfo* cms
        = CMS_sign(signer.certificate.get(), signer.key.get(), nullptr, in, CMS_DETACHED | CMS_BINARY | CMS_NOSMIMECAP);
    BIO_free(in);
    if (!cms)
        return QByteArray();
    unsigned char* der = nullptr;
    const int size = i2d_CMS_ContentInfo(cms, &der);
    const QByteArray bytes(reinterpret_cast<const char*>(der), size);
    OPENSSL_free(der);
    CMS_ContentInfo_free(cms);
    return bytes;
}

/// A whole message from @p from whose first part is @p content and whose signature part
/// holds @p signature (as base64 lines).
inline QByteArray signedMessage(const QByteArray& from, const QByteArray& content, const QByteArray& signature,
    const QByteArray& subject = "Signed report")
{
    QByteArray base64;
    const QByteArray encoded = signature.toBase64();
    for (int i = 0; i < encoded.size(); i += 76)
        base64 += encoded.mid(i, 76) + "\r\n";
    return "From: " + from + "\r\nTo: alice@example.test\r\nSubject: " + subject + "\r\nMessage-ID: <"
        + QByteArray::number(qHash(content + signature)) + "@signed.test>"
        + "\r\nDate: Mon, 8 Jan 2024 11:00:00 +0100\r\nMIME-Version: 1.0\r\n"
          "Content-Type: multipart/signed; protocol=\"application/pkcs7-signature\"; micalg=sha-256;\r\n"
          " boundary=\"----sig-b1\"\r\n\r\nThis is an S/MIME signed message.\r\n"
          "------sig-b1\r\n"
        + content
        + "\r\n------sig-b1\r\n"
          "Content-Type: application/pkcs7-signature; name=\"smime.p7s\"\r\n"
          "Content-Transfer-Encoding: base64\r\n"
          "Content-Disposition: attachment; filename=\"smime.p7s\"\r\n\r\n"
        + base64 + "\r\n------sig-b1--\r\n";
}

/// A message from @p from signed by @p signer over @p content.
inline QByteArray signedMessage(
    const QByteArray& from, const Identity& signer, const QByteArray& content = signedContent())
{
    return signedMessage(from, content, detachedSignature(signer, content));
}

} // namespace SmimeTest
