#pragma once

#include "XimssTestServer/HttpResponse.h"

#include <QString>

namespace XimssTest {

class ServerState;
struct HttpRequest;

/// The login GET on "/XIMSSLogin/" with Basic authorization. Success opens a
/// session and answers its "session" element (with the two-factor offer when
/// the account has one); failure answers 401 with "WWW-Authenticate" and, when
/// the request asks for it with "X-ReasonText", the reason in that header.
HttpResponse handleLogin(ServerState& state, const HttpRequest& request, const QString& peerAddress);

} // namespace XimssTest
