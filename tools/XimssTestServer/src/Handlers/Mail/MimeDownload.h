#pragma once

#include "XimssTestServer/HttpResponse.h"

#include <QString>

namespace XimssTest {

class ServerState;
struct Session;

/// Serves a message or one of its parts below "/Session/<id>/MIME/":
/// "<view>/<uid>-<part>-B[.ext]" (the part's decoded body with its media
/// type; without a part id the whole message), "<view>/<uid>-P.txt" (the
/// message's source as text), "<view>/<uid>-<part>-B.eml" (an attached
/// message) and "<view>/<uid>-<part>-R/<content id>". @p rest is the
/// decoded path after "/Session/<id>/". Null response (status 0) when the
/// path is not below "MIME/".
HttpResponse handleMimeDownload(ServerState& state, Session& session, const QString& rest);

} // namespace XimssTest
