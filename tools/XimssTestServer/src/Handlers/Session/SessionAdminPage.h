#pragma once

#include "XimssTestServer/HttpResponse.h"

#include <QString>

namespace XimssTest {

class ServerState;
struct HttpRequest;

/// The session administration page ("sessionadmin.wtlx"): form-encoded POSTs
/// with "session" and "op", answered in JSON.
///   op=getSessionsInfo              {"activeSessions": [ … every session of the account … ]}
///   op=setSessionInfo&paramType=json&param={…}   stores the self-description; {}
///   op=removeSessions&id=<id>|*     {"removedSessionIDs": [ … ]}; "*" spares the caller's own session
/// Errors answer an HTTP error status with {"error": "<text>"}.
HttpResponse handleSessionAdmin(ServerState& state, const HttpRequest& request, const QString& pathSessionId);

} // namespace XimssTest
