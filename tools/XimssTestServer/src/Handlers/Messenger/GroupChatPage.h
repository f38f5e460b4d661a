#pragma once

#include "XimssTestServer/HttpResponse.h"

namespace XimssTest {

class ServerState;
struct HttpRequest;

/// The chat administration page, "GET /sys/chatadmin.wtlx?session=<id>&op=create&type=xml":
/// makes a new group chat room "chatgroup-<n>@conference.<domain>" of the room service, owned
/// by the session's user, and answers
/// <chatAdmin><result><subKey key="roomName">room address</subKey></result></chatAdmin>.
/// The user enters the room as any other (a "presenceSet" to it). Other methods are 405, an
/// unknown or ended session 550, another "op" or "type" 400.
HttpResponse handleGroupChatAdmin(ServerState& state, const HttpRequest& request);

} // namespace XimssTest
