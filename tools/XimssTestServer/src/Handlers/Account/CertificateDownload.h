#pragma once

#include "XimssTestServer/HttpResponse.h"

#include <QString>

namespace XimssTest {

struct Account;
struct HttpRequest;
struct Session;

/// "GET /Session/<id>/CertAndKey.pfx?PFXPassword=<password>": the account's S/MIME
/// certificate and private key as one PKCS#12 file protected by the given password. Only
/// while the session has the key unlocked ("SMIMEUnlock" or "SMIMESet"), else 403; 404 when
/// the account has no key. The certificate (subject: the real name and the address) and key
/// are made with the openssl command the first time they are asked for and then kept.
/// A response with status 0 when @p rest names another resource.
HttpResponse handleCertificateDownload(
    Account& account, const Session& session, const QString& rest, const HttpRequest& request);

} // namespace XimssTest
