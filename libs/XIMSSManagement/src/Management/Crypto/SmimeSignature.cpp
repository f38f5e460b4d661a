/*
 * Finds the signed part of a mail source, checks its signature with OpenSSL and grades the result.
 * The source is first brought to CRLF line endings, which the parsing helpers rely on, and then
 * searched for a multipart/signed entity. check() verifies in two passes, first the content and
 * then the signer's certificate, and last compares the signer's addresses with the sender.
 * reason() turns the stored result into a text for the user.
 */
#include "Crypto/SmimeSignature.h"

#include <QCoreApplication>
#include <QVector>

#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/err.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>

namespace {

// Entities are read at most this deep (multipart inside multipart): a signed part is
// found within a few levels, and hostile nesting costs nothing.
constexpr int MaxDepth = 8;

// The free function is a template argument, so the deleter has no state and the pointers stay as
// small as raw ones. It must return void, which BIO_free_all does and BIO_free does not.
template <typename T, void (*Free)(T*)>
struct Deleter
{
    void operator()(T* object) const { Free(object); }
};
using BioPtr = std::unique_ptr<BIO, Deleter<BIO, BIO_free_all>>;
using CmsPtr = std::unique_ptr<CMS_ContentInfo, Deleter<CMS_ContentInfo, CMS_ContentInfo_free>>;
using StorePtr = std::unique_ptr<X509_STORE, Deleter<X509_STORE, X509_STORE_free>>;
using X509Ptr = std::unique_ptr<X509, Deleter<X509, X509_free>>;

/// The source with every line ending as CRLF: the form a signature covers.
QByteArray canonical(const QByteArray& source)
{
    QByteArray result;
    result.reserve(source.size() + source.size() / 40);
    for (int i = 0; i < source.size(); ++i) {
        const char c = source.at(i);
        // Only a line feed without a carriage return before it gets one: "a\nb\r\n" becomes
        // "a\r\nb\r\n". The test for i == 0 keeps the look-back inside the array.
        if (c == '\n' && (i == 0 || source.at(i - 1) != '\r')) {
            result += '\r';
        }
        result += c;
    }
    return result;
}

struct Entity
{
    QByteArray headers; ///< unfolded, CRLF-separated
    QByteArray body;
};

// Expects CRLF line endings. A leading blank line means an entity without headers; without any
// blank line the whole input counts as headers and the body is empty.
Entity splitEntity(const QByteArray& entity)
{
    if (entity.startsWith("\r\n")) {
        return { QByteArray(), entity.mid(2) };
    }
    const int end = entity.indexOf("\r\n\r\n");
    if (end < 0) {
        return { entity, QByteArray() };
    }
    QByteArray headers = entity.left(end);
    // Joins folded lines so that a header can be read as one line: "multipart/signed;\r\n
    // boundary=x" becomes "multipart/signed; boundary=x". Only this copy of the headers changes;
    // the signed bytes are taken from elsewhere.
    headers.replace("\r\n ", " ");
    headers.replace("\r\n\t", " ");
    return { headers, entity.mid(end + 4) };
}

/// The value of header @p name (lower case), or empty.
QByteArray headerValue(const QByteArray& headers, const QByteArray& name)
{
    // Splitting at the line feed leaves a carriage return at the end of the lines, which trimmed()
    // removes. The first header of that name wins.
    for (const QByteArray& line : headers.split('\n')) {
        const int colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == name) {
            return line.mid(colon + 1).trimmed();
        }
    }
    return QByteArray();
}

struct ContentType
{
    QByteArray type; ///< "multipart/signed", lower case
    QByteArray boundary;
    QByteArray protocol; ///< lower case
};

ContentType contentType(const QByteArray& headers)
{
    const QByteArray value = headerValue(headers, "content-type");
    ContentType result;
    const QList<QByteArray> pieces = value.split(';');
    // Type and protocol are lowered for comparison, but the boundary keeps its case because it is
    // matched byte for byte against the body.
    result.type = pieces.value(0).trimmed().toLower();
    for (int i = 1; i < pieces.size(); ++i) {
        const QByteArray piece = pieces.at(i).trimmed();
        const int equals = piece.indexOf('=');
        if (equals < 0) {
            continue;
        }
        const QByteArray name = piece.left(equals).trimmed().toLower();
        QByteArray parameter = piece.mid(equals + 1).trimmed();
        // The size test keeps a single quote character from counting as both the opening and the
        // closing one.
        if (parameter.size() >= 2 && parameter.startsWith('"') && parameter.endsWith('"')) {
            parameter = parameter.mid(1, parameter.size() - 2);
        }
        if (name == "boundary") {
            result.boundary = parameter;
        } else if (name == "protocol") {
            result.protocol = parameter.toLower();
        }
    }
    return result;
}

/// The body parts of a multipart body, each exactly as it stands between its delimiter
/// lines (the CRLF before a delimiter belongs to the delimiter).
QVector<QByteArray> bodyParts(const QByteArray& body, const QByteArray& boundary)
{
    QVector<QByteArray> parts;
    if (boundary.isEmpty()) {
        return parts;
    }
    const QByteArray delimiter = "--" + boundary;
    // Stays -1 until the first delimiter line, so text before it is not taken for a part. A last
    // part without a delimiter after it is dropped.
    int partStart = -1;
    int lineStart = 0;
    while (lineStart <= body.size()) {
        int lineEnd = body.indexOf("\r\n", lineStart);
        if (lineEnd < 0) {
            lineEnd = body.size();
        }
        if (body.mid(lineStart, delimiter.size()) == delimiter) {
            const QByteArray rest = body.mid(lineStart + delimiter.size(), lineEnd - lineStart - delimiter.size());
            const bool closing = rest.startsWith("--");
            // With the boundary "b", the line "--bc" is ordinary content: after the delimiter only
            // blanks or a closing "--" may follow.
            if (rest.trimmed().isEmpty() || closing) {
                if (partStart >= 0) {
                    // For "--b\r\nX\r\n--b--" the part starts at 5 and the closing line at 8, so
                    // the length is 8 - 2 - 5 = 1, which is "X". Two delimiter lines in a row
                    // would give -2, and mid() would then run to the end of the body; hence the 0.
                    parts.append(body.mid(partStart, qMax(0, lineStart - 2 - partStart)));
                }
                if (closing) {
                    break;
                }
                partStart = lineEnd + 2;
            }
        }
        lineStart = lineEnd + 2;
    }
    return parts;
}

struct SignedParts
{
    QByteArray content;
    QByteArray signature; ///< DER
    bool found = false;
};

SignedParts findSigned(const QByteArray& entity, int depth)
{
    // The message itself is depth 0, so an entity at depth 8 is still read and one at depth 9 is
    // not.
    if (depth > MaxDepth) {
        return {};
    }
    const Entity split = splitEntity(entity);
    const ContentType type = contentType(split.headers);
    if (!type.type.startsWith("multipart/")) {
        return {};
    }
    const QVector<QByteArray> parts = bodyParts(split.body, type.boundary);
    if (type.type == "multipart/signed") {
        // A signed entity needs exactly the content and its signature. Any other shape counts as
        // not found, and its parts are not searched further.
        if (parts.size() != 2
            || (type.protocol != "application/pkcs7-signature" && type.protocol != "application/x-pkcs7-signature")) {
            return {};
        }
        const Entity signature = splitEntity(parts.at(1));
        const QByteArray encoding = headerValue(signature.headers, "content-transfer-encoding").toLower();
        SignedParts result;
        // The content keeps its own headers, since the signature covers them too; passing only the
        // split body would make the check fail.
        result.content = parts.at(0);
        result.signature = encoding == "base64" ? QByteArray::fromBase64(signature.body) : signature.body;
        result.found = true;
        return result;
    }
    // Depth first and in order: the first signed entity found decides the result, and later ones
    // are not looked at.
    for (const QByteArray& part : parts) {
        const SignedParts found = findSigned(part, depth + 1);
        if (found.found) {
            return found;
        }
    }
    return {};
}

BioPtr memoryBio(const QByteArray& bytes)
{
    // The BIO reads the array's memory without copying it, so the array must outlive the BIO and
    // must not be a temporary.
    return BioPtr(BIO_new_mem_buf(bytes.constData(), bytes.size()));
}

QStringList emailsOf(X509* certificate)
{
    QStringList addresses;
    STACK_OF(OPENSSL_STRING)* emails = X509_get1_email(certificate);
    // A certificate without addresses gives a null stack, whose count is -1, so the loop does not
    // run. The list belongs to this function and is freed below.
    for (int i = 0; i < sk_OPENSSL_STRING_num(emails); ++i) {
        addresses << QString::fromUtf8(sk_OPENSSL_STRING_value(emails, i)).trimmed();
    }
    X509_email_free(emails);
    return addresses;
}

} // namespace

SmimeSignature SmimeSignature::check(const QByteArray& source, const QString& senderAddress, const Trust& trust)
{
    SmimeSignature signature;
    const SignedParts parts = findSigned(canonical(source), 0);
    if (!parts.found) {
        return signature;
    }
    // OpenSSL's error queue belongs to the thread. It is emptied before the work and after
    // expected failures, so that stale entries do not mislead later OpenSSL calls.
    ERR_clear_error();
    BioPtr signatureBio = memoryBio(parts.signature);
    CmsPtr cms(d2i_CMS_bio(signatureBio.get(), nullptr));
    if (!cms) {
        ERR_clear_error();
        signature.m_result = Result::Unreadable;
        return signature;
    }
    // First the signature over the content alone: a failure here is a changed message
    // (or a signature that does not belong to it), whoever signed it.
    BioPtr content = memoryBio(parts.content);
    // The content is already in CRLF form, so CMS_BINARY keeps OpenSSL from converting it again.
    // Leaving out the signer's certificate check is what allows the null store here.
    if (CMS_verify(cms.get(), nullptr, nullptr, content.get(), nullptr, CMS_BINARY | CMS_NO_SIGNER_CERT_VERIFY) != 1) {
        ERR_clear_error();
        signature.m_result = Result::Tampered;
        return signature;
    }
    STACK_OF(X509)* signers = CMS_get0_signers(cms.get());
    X509* signer = sk_X509_num(signers) > 0 ? sk_X509_value(signers, 0) : nullptr;
    // Frees only the stack: the certificates in it belong to the CMS object, so the signer stays
    // usable as long as cms lives. The call needs a successful CMS_verify() before it.
    sk_X509_free(signers);
    if (!signer) {
        signature.m_result = Result::Unreadable;
        return signature;
    }
    signature.m_signerAddresses = emailsOf(signer);

    StorePtr store(X509_STORE_new());
    if (trust.systemAuthorities) {
        X509_STORE_set_default_paths(store.get());
    }
    for (const QSslCertificate& certificate : trust.certificates) {
        const QByteArray der = certificate.toDer();
        const unsigned char* data = reinterpret_cast<const unsigned char*>(der.constData());
        // d2i_X509 moves the pointer it is given, hence the separate variable. The store takes its
        // own reference, so each certificate can be released at the end of its turn; one that does
        // not parse is skipped.
        X509Ptr x509(d2i_X509(nullptr, &data, der.size()));
        if (x509) {
            X509_STORE_add_cert(store.get(), x509.get());
        }
    }
    // A certificate the user trusts is an anchor of its own, issuer or not.
    X509_STORE_set_flags(store.get(), X509_V_FLAG_PARTIAL_CHAIN);
    // The first pass read the old BIO to its end, so the second one needs a fresh one over the
    // same bytes.
    content = memoryBio(parts.content);
    if (CMS_verify(cms.get(), nullptr, store.get(), content.get(), nullptr, CMS_BINARY) != 1) {
        ERR_clear_error();
        // A signer's certificate whose end has passed or whose start is still ahead gives Expired,
        // even if its issuer is unknown too. Only the signer's own dates are looked at: an
        // outdated issuer leads to Untrusted.
        const bool outOfDate = X509_cmp_current_time(X509_get0_notAfter(signer)) <= 0
            || X509_cmp_current_time(X509_get0_notBefore(signer)) >= 0;
        signature.m_result = outOfDate ? Result::Expired : Result::Untrusted;
        return signature;
    }
    const QString sender = senderAddress.trimmed();
    bool bySender = false;
    for (const QString& address : qAsConst(signature.m_signerAddresses)) {
        // One matching address is enough, compared as a whole and without regard to case. An empty
        // sender matches nothing and so ends as OtherSigner.
        bySender = bySender || (!sender.isEmpty() && address.compare(sender, Qt::CaseInsensitive) == 0);
    }
    signature.m_result = bySender ? Result::Valid : Result::OtherSigner;
    return signature;
}

QString SmimeSignature::reason() const
{
    // The switch has no default, so that a compiler can warn when a new result is left without a
    // text.
    switch (m_result) {
    case Result::Valid:
        return QString();
    case Result::NotSigned:
        return QCoreApplication::translate("SmimeSignature", "The signature could not be checked.");
    case Result::Unreadable:
        return QCoreApplication::translate("SmimeSignature", "The signature cannot be read.");
    case Result::Tampered:
        return QCoreApplication::translate("SmimeSignature", "The message was changed after it was signed.");
    case Result::Untrusted:
        return QCoreApplication::translate("SmimeSignature", "The signer's certificate is not trusted.");
    case Result::Expired:
        return QCoreApplication::translate("SmimeSignature", "The signer's certificate is not valid at this time.");
    case Result::OtherSigner:
        return QCoreApplication::translate("SmimeSignature", "The message was signed by %1, not by its sender.")
            .arg(m_signerAddresses.isEmpty() ? QCoreApplication::translate("SmimeSignature", "somebody else")
                                             : m_signerAddresses.join(QStringLiteral(", ")));
    }
    return QString();
}
