#pragma once

namespace XimssTest {

class HandlerTable;

/// Registers the server's XIMSS behaviour: each area adds its requests with
/// one call here.
void registerBuiltinHandlers(HandlerTable& table);

/// The session's own requests: noop, bye, readSession, session data and
/// options, and the feature list.
void registerSessionRequests(HandlerTable& table);
/// Two-factor login and the password requests.
void registerAccountRequests(HandlerTable& table);

} // namespace XimssTest
