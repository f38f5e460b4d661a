#pragma once

#include "XimssTestServer/HttpResponse.h"

#include <QString>

namespace XimssTest {

class ServerState;
struct HttpRequest;

/// The web side of the links that "Share link" hands out, without a session:
/// - "GET /~<account>/<path>": the stored file <path> of the account (its login or its user
///   name), while the file or a folder above it has an access password (its link was shared
///   and not revoked), never a file of the private area;
/// - "GET /~<account>/protected[/<folders>]/pwd/<password>/<name>": the file
///   "private[/<folders>]/<name>", when the password is the access password of that file or
///   of a folder above it;
/// - "GET /filebrowser.wtlx?subDir=~<account>/<path>" (or the protected form above): a small
///   HTML page that lists the folder's files and folders, each file a link of its own.
/// Any other address of these forms is 404; other methods are 405.
HttpResponse handleSharedLink(ServerState& state, const HttpRequest& request);

} // namespace XimssTest
