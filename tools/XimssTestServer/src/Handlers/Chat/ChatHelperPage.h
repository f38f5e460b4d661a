#pragma once

#include "XimssTestServer/HttpResponse.h"

namespace XimssTest {

class ServerState;
struct HttpRequest;

/// The chat service's helper page, "/sys/imserver.wtlx": a JSON request
/// { "sessionId": …, "op": …, "params": { … } }, POSTed as the body or, with GET, given as
/// "?request=<Base64 of the JSON>" (where a "Range" header is honoured). Without a chat
/// service (`ServerState::messengerTaskName` null) every request is 404. With one:
///
/// - "getMessengerInfo": { "messengerTaskName": … };
/// - "getChatPhoto" ("chatName"): the group's photo, an empty body when it has none;
/// - "getMsgAttachment" ("chatName", "fileID"): the file's bytes, all of them, or "size" bytes
///   from "offset" when both are given.
///
/// A request that is not a JSON object is 400, an unknown session 550, a chat or file that the
/// session's user cannot see 404; other failures are the service's error object
/// { "errorNum", "errorText" } with status 200. "?join=<code>" answers the invitation link's
/// page.
HttpResponse handleChatHelper(ServerState& state, const HttpRequest& request);

} // namespace XimssTest
