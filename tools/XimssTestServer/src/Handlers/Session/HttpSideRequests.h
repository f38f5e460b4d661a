#pragma once

#include "XimssTestServer/HttpResponse.h"

#include <QString>

namespace XimssTest {

class ServerState;
struct HttpRequest;

/// The chat service's helper page, "POST /sys/imserver.wtlx" with a JSON body
/// { "sessionId": …, "op": …, "params": { … } }. Without a chat service in the
/// fixture (`ServerState::messengerTaskName` null) every request is 404. With
/// one: "getMessengerInfo" answers { "messengerTaskName": … }; another
/// operation answers the service's error object { "errorNum", "errorText" };
/// a body that is not a JSON object is 400; an unknown session 550.
HttpResponse handleChatHelper(ServerState& state, const HttpRequest& request);

/// "GET /SkinFiles/<domain>/Maerlune/<file>": the fixture's skin file of that
/// domain, or 404.
HttpResponse handleSkinFile(const ServerState& state, const QString& path);

} // namespace XimssTest
